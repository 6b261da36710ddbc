#include "practice/keys.h"

#include <array>
#include <cctype>

#include "practice/texts.h"

namespace corvanta::practice {
namespace {

constexpr std::string_view kSpeedHelp =
    "slower or faster by 5 points, from 25 % to 200 %; the pitch stays";
constexpr std::string_view kFrameHelp = "one frame back or forward, while paused";

constexpr std::array kRows = {
    KeyRow{Action::kSlower, "[", "slower", "Slower", kSpeedHelp},
    KeyRow{Action::kFaster, "]", "faster", "Faster", kSpeedHelp},
    KeyRow{Action::kNormalSpeed, "\b", "normal", "Normal speed", "normal speed"},
    KeyRow{Action::kLoop, "l", "loop", "Loop",
           "first the loop's start, then its end (the loop begins), then no loop"},
    KeyRow{Action::kTrainer, "t", "trainer", "Speed trainer",
           "the speed trainer: each pass of the loop 5 points faster, up to 100 %"},
    KeyRow{Action::kMirror, "h", "mirror", "Mirror", "the picture mirrored, and back"},
    KeyRow{Action::kFrameBack, ",", "frameBack", "", kFrameHelp},
    KeyRow{Action::kFrameForward, ".", "frameForward", "", kFrameHelp},
    KeyRow{Action::kPlayPause, "k", "playPause", "Play or pause", "play or pause"},
    KeyRow{Action::kFromTheStart, "0", "fromStart", "", "from the beginning"},
    KeyRow{Action::kWatched, "w", "watched", "Watched", "the lesson marked watched, or not"},
    KeyRow{Action::kFullScreen, "f", "fullScreen", "Full screen",
           "the video full screen, and back"},
    KeyRow{Action::kLeaveFullScreen, "\x1b", "leaveFullScreen", "", "out of full screen"},
};

// A key's name where it types no character of its own.
std::string_view NameOf(char key) {
  switch (key) {
    case '\b':
      return "Backspace";
    case '\x1b':
      return "Esc";
    default:
      return {};
  }
}

// The keys of a row, each as `quote` writes it: a key that types itself, or
// one known by its name (`named`).
template <typename Quote>
std::string Shown(const KeyRow& row, Quote quote) {
  std::string out;
  for (const char key : row.keys) {
    if (!out.empty()) out += ' ';
    const std::string_view name = NameOf(key);
    out += name.empty() ? quote(std::string_view(&key, 1), false) : quote(name, true);
  }
  return out;
}

// The rows, those next to each other with the same help told as one: the
// keys as `quote` shows them, and the help.
template <typename Quote>
std::vector<std::pair<std::string, std::string_view>> Told(Quote quote) {
  std::vector<std::pair<std::string, std::string_view>> told;
  for (const KeyRow& row : kRows) {
    if (!told.empty() && told.back().second == row.help) {
      told.back().first += " " + Shown(row, quote);
    } else {
      told.emplace_back(Shown(row, quote), row.help);
    }
  }
  return told;
}

}  // namespace

std::span<const KeyRow> KeyTable() { return kRows; }

const KeyRow* KeyOf(char key) {
  for (const KeyRow& row : kRows) {
    if (row.keys.find(key) != std::string_view::npos) return &row;
  }
  return nullptr;
}

std::optional<PageKey> PageKeyOf(char key) {
  if (KeyOf(key) == nullptr) return std::nullopt;
  switch (key) {
    case '\b':
      return PageKey{key, {"Backspace"}, 8, false};
    case '\x1b':
      return PageKey{key, {"Escape", "Esc"}, 27, false};
    case '[':
      return PageKey{key, {"["}, 219, false};
    case ']':
      return PageKey{key, {"]"}, 221, false};
    case ',':
      return PageKey{key, {","}, 188, false};
    case '.':
      return PageKey{key, {"."}, 190, false};
    default:
      break;
  }
  static const std::string_view kTyped =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const std::size_t at = kTyped.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  const auto upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
  return PageKey{key, {kTyped.substr(at, 1)}, upper, key >= 'A' && key <= 'Z'};
}

std::string KeysHelp() {
  std::string out = std::string(texts::kKeysHeading) + "\n";
  for (const auto& [keys, help] :
       Told([](std::string_view key, bool) { return std::string(key); })) {
    std::string line = "  " + keys;
    line.resize(std::max<std::size_t>(line.size() + 2, 13), ' ');
    out += line + std::string(help) + "\n";
  }
  return out;
}

std::string KeysMarkdown() {
  std::string out = "| key | what it does |\n|---|---|\n";
  for (const auto& [keys, help] : Told([](std::string_view key, bool named) {
         return named ? std::string(key) : "`" + std::string(key) + "`";
       })) {
    out += "| " + keys + " | " + std::string(help) + " |\n";
  }
  return out;
}

std::string KeysRoff() {
  std::string out;
  for (const auto& [keys, help] :
       Told([](std::string_view key, bool) { return "\\fB" + std::string(key) + "\\fR"; })) {
    std::string sentence(help);
    sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    out += ".TP\n" + keys + "\n" + sentence + ".\n";
  }
  return out;
}

}  // namespace corvanta::practice
