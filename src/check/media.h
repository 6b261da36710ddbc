#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvanta::check {

// What a file is, for the page view.
enum class Playback {
  kMedia,     // sound or video: which engines play it is told beside
  kNotMedia,  // an image, a page, a script: not the page view's media
  kUnknown,   // nothing the checker knows
};

struct MediaFormat {
  std::string name;  // "MP4 (avc1, mp4a)", "Windows Media (ASF: WMV or WMA)", ...
  Playback playback = Playback::kUnknown;
  // Where the program's page engines play it: WebKitGTK with the GStreamer
  // plug-ins the Linux package brings, and the Windows build's Internet
  // Explorer engine (IE 11 mode), which plays H.264 and AAC in MP4, and MP3.
  bool onLinux = false;
  bool onWindows = false;
  // How long it plays, where the file says (an MP4's movie header).
  std::optional<double> seconds = {};
};

// Reads `size` bytes of the file from `offset`; fewer at its end.
using ReadAt = std::function<std::string(std::uint64_t offset, std::size_t size)>;

// Tells the format of a media file by its contents, never by its name. For
// MP4 and QuickTime files the codecs of the tracks are read too.
MediaFormat SniffMedia(const ReadAt& read, std::uint64_t fileSize);

}  // namespace corvanta::check
