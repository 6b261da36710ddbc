#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace corvanta::check {

// Whether the page view plays a media file on every desktop the program
// runs on (WebKitGTK with GStreamer on Linux, the Windows engines).
enum class Playback {
  kEverywhere,     // H.264 or AAC in MP4, WebM, MP3, WAV
  kNotEverywhere,  // plays on some desktops only (Ogg, Matroska, HEVC, MPEG-4 Part 2)
  kNowhere,        // needs a plug-in or a player of its own (Windows Media, Flash, ...)
  kNotMedia,       // an image, a page, a script: not the page view's media
  kUnknown,        // nothing the checker knows
};

struct MediaFormat {
  std::string name;  // "MP4 (H.264, AAC)", "Windows Media (ASF)", ...
  Playback playback = Playback::kUnknown;
};

// Reads `size` bytes of the file from `offset`; fewer at its end.
using ReadAt = std::function<std::string(std::uint64_t offset, std::size_t size)>;

// Tells the format of a media file by its contents, never by its name. For
// MP4 and QuickTime files the codecs of the tracks are read too.
MediaFormat SniffMedia(const ReadAt& read, std::uint64_t fileSize);

}  // namespace corvanta::check
