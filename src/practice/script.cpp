/*
 * Builds the text a page is given: practice.js followed by a call with one JSON object. Setup
 * gathers that object from the key table, the bar table, the texts and the clicks, and BoundKeys
 * adds the student's own bindings. The JSON is put together from the inside out: Add takes a value
 * that is JSON already, so strings go through Quote first and inner objects are closed with Text.
 * Nothing is kept between calls, so the tables are read anew for each page load.
 */
#include "practice/script.h"

#include "core/json.h"
#include "practice/keys.h"
#include "practice/rules.h"
#include "practice/texts.h"

namespace corvanta::practice {
namespace {

// Each binding of the keys file as the page looks its key up: by the names
// its keyboard events give the key (after "Ctrl+", and "Shift+" for a key
// with a name of more than one letter), or by the legacy code.
std::string BoundKeys(const Bindings& bindings) {
  // One object per binding, in the order of the bindings. A key with several names gives several
  // lookups, while its code is a single string.
  return json::ArrayOf(bindings.bindings, [](const Binding& b) {
    std::vector<std::string> lookups;
    for (const std::string& name : b.key.names) {
      // A one-character name gets no "Shift+", because a keyboard event already names the shifted
      // character. With ctrl and shift held, "PageDown" becomes "Ctrl+Shift+PageDown", but "R"
      // becomes "Ctrl+R". The order, Ctrl before Shift, is part of the string the page has to
      // match.
      lookups.push_back(std::string(b.key.ctrl ? "Ctrl+" : "") +
                        (b.key.shift && name.size() > 1 ? "Shift+" : "") + name);
    }
    // The marks stand on either side of the number, so each combination has its own string: code
    // 34 gives "34", with shift "34s", with ctrl "c34", with both "c34s".
    const std::string code =
        std::string(b.key.ctrl ? "c" : "") + std::to_string(b.key.code) + (b.key.shift ? "s" : "");
    // An action is passed on as the first key of its table row, so a row that can be bound must
    // have at least one key: front() on an empty one is undefined.
    return json::Object()
        .Add("lookups", json::ArrayOf(lookups, json::Quote))
        .Add("code", json::Quote(code))
        .Add("hold", b.hold ? "true" : "false")
        // The key the action is pressed with: the page reports it as if
        // that had been pressed. None: the key is the page's own.
        .Add("key", b.action ? json::Quote(std::string(1, RowOf(*b.action).keys.front())) : "null")
        .Text();
  });
}

std::string Setup(int load, const std::string& pageUrl, const ClickSounds& clicks,
                  const Bindings& bindings) {
  std::string keys;
  // One entry per key, not per row: a row with two keys gives two entries that differ in key,
  // names, code and modifiers but share the action, label and the rest.
  for (const KeyRow& row : KeyTable()) {
    for (const char key : row.keys) {
      const std::optional<PageKey> page = PageKeyOf(key);
      // A key without a page counterpart is left out of the list; page is dereferenced below, so
      // this has to come first.
      if (!page) continue;
      // The comma goes before an entry and depends on what is already written, not on the loop's
      // position, so a skipped key leaves no stray comma, even when it is the first.
      keys += (keys.empty() ? "" : ",") +
              json::Object()
                  .Add("key", json::Quote(std::string(1, key)))
                  .Add("names", json::ArrayOf(page->names, json::Quote))
                  .Add("code", json::Number(page->code))
                  .Add("shift", page->shift ? "true" : "false")
                  .Add("ctrl", page->ctrl ? "true" : "false")
                  .Add("action", json::Quote(row.name))
                  .Add("label", json::Quote(row.label))
                  .Add("shown", json::Quote(KeyShown(row)))
                  .Add("onlyInFullScreen", row.onlyInFullScreen ? "true" : "false")
                  .Text();
    }
  }
  // A button's part is the plain word "button", and its action tells it from the others; an item
  // of another kind has its own name as its part. An item without an action gets null, not an
  // empty string.
  const std::string bar = json::ArrayOf(BarTable(), [](const BarItem& item) {
    return json::Object()
        .Add("name", json::Quote(BarName(item)))
        .Add("part", json::Quote(item.part == BarPart::kButton ? "button" : BarName(item)))
        .Add("action", item.action ? json::Quote(RowOf(*item.action).name) : "null")
        .Add("icon", json::Quote(item.icon))
        .Add("iconPlaying", json::Quote(item.iconPlaying))
        .Add("lights", json::Quote(item.lights))
        .Add("givesWay", json::Number(item.givesWay))
        .Add("staysWhileLit", item.staysWhileLit ? "true" : "false")
        .Add("shows",
             json::Quote(item.shows == BarItem::Shows::kInPlaceOfControls ? "inPlaceOfControls"
                         : item.shows == BarItem::Shows::kWithoutControls ? "withoutControls"
                                                                          : "always"))
        .Text();
  });
  // The script can show only the texts listed here, under these names, so a new one needs its
  // line. WithKeys runs before Quote, so whatever it puts into a text is escaped with the rest.
  // Marks such as {time} are for the script to fill in.
  const std::string textList = json::Object()
                                   .Add("bar", json::Quote(WithKeys(texts::kBarName)))
                                   .Add("speed", json::Quote(WithKeys(texts::kSpeed)))
                                   .Add("loopNone", json::Quote(WithKeys(texts::kLoopNone)))
                                   .Add("loopFrom", json::Quote(WithKeys(texts::kLoopFrom)))
                                   .Add("loopSpan", json::Quote(WithKeys(texts::kLoopSpan)))
                                   .Add("play", json::Quote(WithKeys(texts::kPlay)))
                                   .Add("pause", json::Quote(WithKeys(texts::kPause)))
                                   .Add("position", json::Quote(WithKeys(texts::kPosition)))
                                   .Add("section", json::Quote(WithKeys(texts::kSection)))
                                   .Add("sectionNamed", json::Quote(WithKeys(texts::kSectionNamed)))
                                   .Add("chapterMark", json::Quote(WithKeys(texts::kChapterMark)))
                                   .Add("chapterNow", json::Quote(WithKeys(texts::kChapterNow)))
                                   .Add("noteAt", json::Quote(WithKeys(texts::kNoteAt)))
                                   .Add("noteMark", json::Quote(WithKeys(texts::kNoteMark)))
                                   .Add("notesList", json::Quote(WithKeys(texts::kNotesList)))
                                   .Add("noNotes", json::Quote(WithKeys(texts::kNoNotes)))
                                   .Add("chartName", json::Quote(WithKeys(texts::kChartName)))
                                   .Add("chartMinutes", json::Quote(WithKeys(texts::kChartMinutes)))
                                   .Add("tunerCents", json::Quote(WithKeys(texts::kTunerCents)))
                                   .Add("takesList", json::Quote(WithKeys(texts::kTakesList)))
                                   .Add("noTakes", json::Quote(WithKeys(texts::kNoTakes)))
                                   .Add("removeTake", json::Quote(WithKeys(texts::kRemoveTake)))
                                   .Add("chartDays", json::Quote(WithKeys(texts::kChartDays)))
                                   .Add("noteTooLong", json::Quote(WithKeys(texts::kNoteTooLong)))
                                   .Add("pauseNone", json::Quote(WithKeys(texts::kPauseNone)))
                                   .Add("pauseSeconds", json::Quote(WithKeys(texts::kPauseSeconds)))
                                   .Add("tempo", json::Quote(WithKeys(texts::kTempo)))
                                   .Add("tempoNone", json::Quote(WithKeys(texts::kTempoNone)))
                                   .Add("countInOn", json::Quote(WithKeys(texts::kCountInOn)))
                                   .Add("countInOff", json::Quote(WithKeys(texts::kCountInOff)))
                                   .Add("zoomLevel", json::Quote(WithKeys(texts::kZoomLevel)))
                                   .Add("wholePicture", json::Quote(WithKeys(texts::kWholePicture)))
                                   .Text();
  // The keys were gathered as bare entries, so their brackets are added here, and no entries still
  // give a valid "[]". The other lists come from ArrayOf and go in as they are.
  return json::Object()
      .Add("load", json::Number(load))
      .Add("page", json::Quote(pageUrl))
      .Add("keys", "[" + keys + "]")
      .Add("bound", BoundKeys(bindings))
      .Add("holdMs", json::Number(kHoldMs))
      .Add("bar", bar)
      .Add("texts", textList)
      .Add("longestNote", json::Number(static_cast<double>(kLongestNote)))
      .Add("clicks", json::Object()
                         .Add("accentData", json::Quote(clicks.accentData))
                         .Add("data", json::Quote(clicks.data))
                         .Add("accentUrl", json::Quote(clicks.accentUrl))
                         .Add("url", json::Quote(clicks.url))
                         .Text())
      .Text();
}

}  // namespace

std::string PageScript(int load, const std::string& page, const ClickSounds& clicks,
                       const Bindings& bindings) {
  // The "(" calls the function that practice.js evaluates to, so that text must end as an
  // expression: after a closing semicolon the object would stand alone and the function would not
  // run.
  return std::string(PageScriptText()) + "(" + Setup(load, page, clicks, bindings) + ");\n";
}

}  // namespace corvanta::practice
