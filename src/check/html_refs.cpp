/*
 * Finds the files and guitar tunings an HTML page names, and turns a written reference into a
 * local path. FindReferences and ReadPageFacts both parse the page and hand its root to Collect,
 * the one walk that fills the lists; the first passes no list for tunings. Values come out as
 * written, so a caller puts each through LocalTarget, whose empty result means there is no local
 * file to look for. No state is kept between calls.
 */
#include "check/html_refs.h"

#include <array>
#include <memory>
#include <unordered_map>

#include "core/file_url.h"
#include "html/parse.h"
#include "tuner/tuning.h"

namespace corvanta::check {
namespace {

constexpr std::array<std::string_view, 10> kElements = {
    "video", "audio", "source", "track", "img", "link", "script", "iframe", "object", "embed"};

bool Named(const GumboElement& element, std::string_view name) {
  const char* tag = gumbo_normalized_tagname(element.tag);
  if (element.tag == GUMBO_TAG_UNKNOWN) return false;
  return tag != nullptr && name == tag;
}

std::string Attribute(const GumboElement& element, const char* name) {
  const GumboAttribute* a = gumbo_get_attribute(&element.attributes, name);
  // An absent attribute and an empty one both give "", which Collect passes over for references.
  return a != nullptr && a->value != nullptr ? a->value : "";
}

// Walks the tree without recursion: a page of a million nested elements
// must not take the stack with it.
bool SameAsciiBlind(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

void Collect(const GumboNode* root, std::vector<PageReference>& out,
             std::vector<std::string>* tunings) {
  std::vector<const GumboNode*> todo = {root};
  // The media elements met so far; a parent is met before its children.
  std::unordered_map<const GumboNode*, int> media;
  while (!todo.empty()) {
    const GumboNode* node = todo.back();
    todo.pop_back();
    // Only these two node types hold an element in Gumbo's union, so v.element must not be read
    // for text or comments. The root has to be one of them too, or nothing is collected.
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) continue;
    const GumboElement& element = node->v.element;
    int mediaElement = -1;
    if (Named(element, "video") || Named(element, "audio")) {
      // The size before the insertion is the next free number: 0 for the first media element, 1
      // for the second, with or without a src.
      mediaElement = static_cast<int>(media.size());
      media.emplace(node, mediaElement);
    } else if ((Named(element, "source") || Named(element, "track")) && node->parent != nullptr) {
      // Only the direct parent counts: a source inside a picture element keeps -1.
      if (const auto parent = media.find(node->parent); parent != media.end()) {
        mediaElement = parent->second;
      }
    }
    if (tunings != nullptr && Named(element, "meta") &&
        SameAsciiBlind(Attribute(element, "name"), tuner::kTuningMetaName)) {
      tunings->push_back(Attribute(element, "content"));
    }
    for (const std::string_view name : kElements) {
      if (!Named(element, name)) continue;
      const std::string type = Attribute(element, "type");
      const std::string kind = name == "track" ? Attribute(element, "kind") : std::string();
      for (const char* attribute : {"src", "href", "data"}) {
        if (std::string_view(attribute) == "data" && name != "object") continue;
        std::string value = Attribute(element, attribute);
        if (!value.empty()) {
          out.push_back({std::string(name), attribute, std::move(value), type, mediaElement, kind});
        }
      }
    }
    // Pushed last to first, so that the first child is popped next and its whole subtree comes out
    // before its sibling: document order.
    for (unsigned i = element.children.length; i-- > 0;) {
      todo.push_back(static_cast<const GumboNode*>(element.children.data[i]));
    }
  }
}

std::string_view TrimSpace(std::string_view s) {
  const auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
  };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<PageReference> FindReferences(std::string_view html) {
  std::vector<PageReference> out;
  const std::optional<html::ParsedPage> parsed = html::Parse(html);
  if (parsed) Collect(parsed->Root(), out, nullptr);
  return out;
}

PageFacts ReadPageFacts(std::string_view html) {
  PageFacts facts;
  const std::optional<html::ParsedPage> parsed = html::Parse(html);
  if (parsed) Collect(parsed->Root(), facts.references, &facts.tunings);
  return facts;
}

std::string LocalTarget(std::string_view value) {
  value = TrimSpace(value);
  // Cut before decoding, so that an escaped %23 or %3F stays part of the file name. "#top" leaves
  // nothing and gives "".
  value = value.substr(0, value.find_first_of("?#"));
  if (value.empty() || value.starts_with("//")) return "";
  // A scheme: letters, digits, + - . before a colon. A drive letter ("C:")
  // is a path, not a scheme.
  const std::size_t colon = value.find(':');
  // A colon after a slash belongs to the path, as in "a/b:c"; in "C:/x" it stands at 1 and fails
  // the test below.
  const std::size_t slash = value.find_first_of("/\\");
  if (colon != std::string_view::npos && colon > 1 &&
      (slash == std::string_view::npos || colon < slash)) {
    std::string scheme(value.substr(0, colon));
    for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (scheme != "file") return "";
    value.remove_prefix(colon + 1);
    // file:///path and file://localhost/path name a local path.
    if (value.starts_with("//")) {
      value.remove_prefix(2);
      const std::size_t pathStart = value.find('/');
      if (pathStart == std::string_view::npos) return "";
      const std::string_view host = value.substr(0, pathStart);
      if (!host.empty() && host != "localhost") return "";
      value.remove_prefix(pathStart);
    }
    // file:///C:/... on Windows.
    if (value.size() >= 3 && value[0] == '/' && value[2] == ':') value.remove_prefix(1);
  }
  return PercentDecoded(value);
}

}  // namespace corvanta::check
