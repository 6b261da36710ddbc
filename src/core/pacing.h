#pragma once

#include <chrono>
#include <optional>

namespace corvanta {

// How often the page views follow the lesson list while its selection
// races: a held arrow key moves it thirty rows a second, and a page sent
// each time would only be thrown away by the next one, each leaving its
// garbage in the engine.
inline constexpr std::chrono::milliseconds kPagePace{100};

// How long a lesson chosen at `now` waits before its pages are sent: not
// at all when the last pages went out at least `pace` ago (or none have),
// otherwise until `pace` after them. Whatever is chosen by then is what is
// sent, so the views always end on the last lesson chosen.
inline std::chrono::milliseconds PageDelay(
    std::chrono::steady_clock::time_point now,
    std::optional<std::chrono::steady_clock::time_point> lastSent,
    std::chrono::milliseconds pace = kPagePace) {
  if (!lastSent || now < *lastSent || now - *lastSent >= pace) return std::chrono::milliseconds(0);
  return std::chrono::ceil<std::chrono::milliseconds>(*lastSent + pace - now);
}

}  // namespace corvanta
