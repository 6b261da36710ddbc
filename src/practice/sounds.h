#pragma once

// The count-in's clicks, which the program carries: an accented one for a
// bar's first beat and a plain one for the others, as MP3 (the one format
// both page engines play in a page's own audio). Made with
//   ffmpeg -fflags +bitexact -f lavfi
//     -i "aevalsrc='A*sin(2*PI*F*t)*exp(-t*70)':d=0.08:s=44100"
//     -map_metadata -1 -id3v2_version 0 -ac 1 -c:a libmp3lame -b:a 64k FILE
// with A 0.9, F 2000 for click-accent.mp3 and A 0.6, F 1300 for click.mp3.
#include <string>
#include <string_view>

namespace corvanta::practice {

inline constexpr std::string_view kAccentClick = "click-accent.mp3";
inline constexpr std::string_view kClick = "click.mp3";

// The bytes of the sound of that file name; none for a name it does not
// carry.
std::string_view EmbeddedSound(std::string_view name);

// What the page script gets of the clicks: their bytes in base64 (an
// engine with Web Audio decodes them), and where an engine without it
// finds them as files ("" where none were written).
struct ClickSounds {
  std::string accentData;
  std::string data;
  std::string accentUrl;
  std::string url;
};
ClickSounds EmbeddedClicks(std::string accentUrl = {}, std::string url = {});

std::string Base64(std::string_view bytes);

}  // namespace corvanta::practice
