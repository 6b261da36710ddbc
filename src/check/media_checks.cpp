// Video and audio: which of the program's page engines plays each element
// of a page, told from the files' own headers, and content that needs a
// plug-in.
#include <algorithm>

#include "check/course_check.h"

namespace corvanta::check {
namespace {

constexpr std::string_view kPlaysEverywhere = "H.264 MP4 (AAC audio) plays on Linux and on Windows";

}  // namespace

// Each file is looked into once and the answer kept under its path, however many pages use it.
// Callers hold on to the result: ReportPage stores its address until JudgeMedia runs, so formats
// must be a container whose elements stay where they are as it grows.
const MediaFormat& FormatOf(CourseCheck& check, const std::string& path) {
  if (const auto it = check.formats.find(path); it != check.formats.end()) return it->second;
  const ReadAt read = [&check, &path](std::uint64_t offset, std::size_t count) {
    return check.fs.ReadPart(path, offset, count);
  };
  return check.formats.emplace(path, SniffMedia(read, check.fs.SizeOf(path))).first->second;
}

void NoteUnknownMedia(CourseCheck& check, const MediaFormat& format, const std::string& where,
                      const std::string& page, int lesson) {
  check.Add({.kind = Kind::kMediaUnknown,
             .lesson = lesson,
             .path = page,
             .message = where + " is in a format the checker does not know (" + format.name +
                        "): " + std::string(kPlaysEverywhere)});
}

// Where an element plays is where any of its sources plays: the engine
// takes the first one it can.
void JudgeMedia(CourseCheck& check, const MediaElement& element, const std::string& page,
                int lesson) {
  // Empty when each source was missing, unknown or not media; the first two already have a finding
  // of their own.
  if (element.sources.empty()) return;
  bool onLinux = false, onWindows = false;
  std::string sources;
  // A Linux-only source beside a Windows-only one sets both flags, and the element passes with no
  // finding, though neither source plays on both.
  for (const auto& [value, format] : element.sources) {
    onLinux = onLinux || format->onLinux;
    onWindows = onWindows || format->onWindows;
    sources += (sources.empty() ? "" : ", ") + value + " is " + format->name;
  }
  if (onLinux && onWindows) return;
  // An unjudged source is a missing file or an unknown format, which might be the one that plays.
  if (element.unjudged && !onLinux && !onWindows) return;  // told of already
  const std::string what =
      page + ": <" + (element.element.empty() ? "video" : element.element) + ">";
  if (!onLinux && !onWindows) {
    check.Add({.kind = Kind::kMediaUnplayable,
               .lesson = lesson,
               .path = page,
               .message = what + " plays on no desktop: neither page engine plays its sources (" +
                          sources +
                          "): use H.264 MP4 (AAC audio), which plays on Linux and on Windows"});
    return;
  }
  // The unjudged source might serve the other desktop, so nothing is claimed about it.
  if (element.unjudged) return;
  // Just one of the flags is true by now, so onLinux alone decides both names.
  const std::string desktop = onLinux ? "Linux" : "Windows";
  const std::string other = onLinux ? "Windows' page engine (Internet Explorer)" : "WebKitGTK";
  check.Add({.kind = Kind::kMediaNotEverywhere,
             .lesson = lesson,
             .path = page,
             .message = what + " plays on " + desktop + " only: " + other +
                        " plays none of its sources (" + sources +
                        "): offer H.264 MP4 (AAC audio) as well, which plays on both"});
}

void CheckPlugin(CourseCheck& check, const PageReference& ref, const std::string& path,
                 const std::string& where, const std::string& page, int lesson) {
  // ReportPage sends here what exists, is no folder or track and belongs to no media element; of
  // that, only these two tags are looked at.
  if (ref.element != "object" && ref.element != "embed") return;
  const std::string ext = ExtensionOf(path);
  if (ext == "htm" || ext == "html" || ext == "svg") return;
  const MediaFormat& format = FormatOf(check, path);
  // Anything but kNotMedia is reported, an unknown format included.
  if (format.playback == Playback::kNotMedia) return;
  check.Add({.kind = Kind::kPluginContent,
             .lesson = lesson,
             .path = page,
             .message = where + " (" + format.name +
                        ") needs a plug-in, and the page view runs none: use a <video> or <audio> "
                        "element with H.264 MP4 (AAC audio), which plays on Linux and on "
                        "Windows"});
}

}  // namespace corvanta::check
