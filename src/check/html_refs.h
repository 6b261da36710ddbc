#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvanta::check {

// A file that a page names in one of its elements.
struct PageReference {
  std::string element;    // "video", "source", "img", ...
  std::string attribute;  // "src", "href", "data"
  std::string value;      // as written
  std::string type;       // the element's type attribute, if any
  // For a <video> or <audio> and the <source> and <track> elements inside
  // it: which media element of the page it belongs to (0, 1, ... in
  // document order); -1 for every other element.
  int mediaElement = -1;
  // A <track>'s kind attribute as written ("chapters", "subtitles", ...).
  std::string kind = {};
};

// Every src and href of video, audio, source, track, img, link, script, iframe,
// object (and its data) and embed in the page, in document order, read by a
// real HTML parser: the page as the engine sees it, comments and scripts'
// text excluded.
std::vector<PageReference> FindReferences(std::string_view html);

// What the checker reads of a page: its references, as FindReferences
// gives them, and the content of each <meta name="guitar-tuning"> (its
// name in any letter case), in document order.
struct PageFacts {
  std::vector<PageReference> references;
  std::vector<std::string> tunings;
};
PageFacts ReadPageFacts(std::string_view html);

// The local file a reference names, as a path relative to the page's
// folder ('/'-separated, %-escapes decoded, query and fragment dropped);
// "" for web addresses, data: and other schemes, and in-page anchors.
// A file: URL gives its absolute path.
std::string LocalTarget(std::string_view value);

}  // namespace corvanta::check
