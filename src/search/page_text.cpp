// The text of a lesson's page as a student reads it, with the HTML parser
// the course checker uses: the engine's own reading of the page.
#include "search/page_text.h"

#include "html/parse.h"
#include "search/words.h"
#include "wincompat/text.h"

namespace corvanta::search {

namespace {

// gumbo writes a numeric reference past Unicode's last character
// ("&#2222222222…") as a byte that is no UTF-8: such a byte reads as
// U+FFFD, as a browser shows it.
std::string AsValidUtf8(std::string text) {
  if (wincompat::IsValidUtf8(text)) return text;
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = wincompat::Utf8SequenceAt(text, i);
    if (n == 0) {
      out += "\uFFFD";
      ++i;
    } else {
      out.append(text, i, n);
      i += n;
    }
  }
  return out;
}

bool IsChaptersTrack(const GumboElement& element) {
  if (element.tag != GUMBO_TAG_TRACK) return false;
  const GumboAttribute* kind = gumbo_get_attribute(&element.attributes, "kind");
  if (kind == nullptr) return false;
  std::string value = kind->value;
  for (char& c : value) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return value == "chapters";
}

}  // namespace

std::string PageText(std::string_view html) { return ReadPage(html).text; }

PageRead ReadPage(std::string_view html) {
  PageRead read;
  // The parse errors a page has are no search's business: not kept.
  const std::optional<html::ParsedPage> page = html::Parse(html, 0);
  if (!page) return read;
  std::string text;
  // Without recursion, as deep as a page may be.
  std::vector<const GumboNode*> todo = {page->Root()};
  while (!todo.empty()) {
    const GumboNode* node = todo.back();
    todo.pop_back();
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
        node->type == GUMBO_NODE_CDATA) {
      // A control character, C0 or C1 (written as a reference: gumbo reads
      // a raw one as U+FFFD), is nothing a student reads.
      for (const char* c = node->v.text.text; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        const auto next = static_cast<unsigned char>(c[1]);
        if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
          ++c;  // U+0080 to U+009F
          continue;
        }
        if ((byte >= 0x20 && byte != 0x7f) || byte == '\t' || byte == '\n' || byte == '\r' ||
            byte == '\f') {
          text += *c;
        }
      }
      continue;
    }
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) continue;
    const GumboTag tag = node->v.element.tag;
    if (read.chapters.empty() && IsChaptersTrack(node->v.element)) {
      const GumboAttribute* src = gumbo_get_attribute(&node->v.element.attributes, "src");
      if (src != nullptr) read.chapters = src->value;
    }
    // An element's text stands apart from the next one's, as do the words
    // on either side of one whose text is left out.
    text += ' ';
    if (tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_NOSCRIPT ||
        tag == GUMBO_TAG_TEMPLATE || tag == GUMBO_TAG_HEAD) {
      continue;
    }
    const GumboVector& children = node->v.element.children;
    for (unsigned i = children.length; i-- > 0;) {
      todo.push_back(static_cast<const GumboNode*>(children.data[i]));
    }
  }
  read.text = OneBlankEach(AsValidUtf8(std::move(text)));
  return read;
}

}  // namespace corvanta::search
