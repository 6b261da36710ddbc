/*
 * Translates between the JSON reports of a page's script and PageEvent, and from Command to the
 * script call that carries it out. ReadPageEvent picks the kind first, then reads what that kind
 * needs, then the load and the video's state common to all kinds; a missing essential refuses the
 * report, while a bad common field falls back to a default. Reports reach it as single texts, or
 * out of the array that TakeScript fetches and ReadQueuedEvents splits. CommandScript writes just
 * the fields a command sets, so what it leaves out is not mentioned to the page. VideoErrorText
 * chooses the message for a video that fails.
 */
#include "practice/protocol.h"

#include <cmath>

#include "core/json.h"
#include "practice/keys.h"
#include "practice/texts.h"

namespace corvanta::practice {
namespace {

// The script's object in every page.
constexpr std::string_view kScriptObject = "window.__corvantaPractice";

// Nothing both for a member that is absent and for one that is no number; the callers choose the
// default or refuse the report.
std::optional<double> NumberOf(const json::Value& event, std::string_view name) {
  const json::Value* value = event.Member(name);
  return value != nullptr ? value->Number() : std::nullopt;
}

// An absent member, or one that is not a boolean, reads as false.
bool FlagOf(const json::Value& event, std::string_view name) {
  const json::Value* value = event.Member(name);
  return value != nullptr && value->Bool().value_or(false);
}

// An absent member and one that is not a string both read as "", so a caller can't tell them from
// an empty text.
std::string TextOf(const json::Value& event, std::string_view name) {
  const json::Value* value = event.Member(name);
  const std::string* text = value != nullptr ? value->String() : nullptr;
  return text != nullptr ? *text : std::string();
}

// JSON's own words, added to an object as they stand; quoted, they would reach the page as
// strings, and "false" would count as true there.
std::string Flag(bool on) { return on ? "true" : "false"; }

// A point of the picture a page sends: both numbers from 0 to 1.
std::optional<PicturePoint> PointOf(const json::Value* value) {
  if (value == nullptr) return std::nullopt;
  const std::optional<double> x = NumberOf(*value, "x");
  const std::optional<double> y = NumberOf(*value, "y");
  // The edges 0 and 1 are allowed. A point outside is refused, not moved to the nearest edge.
  if (!x || !y || *x < 0 || *x > 1 || *y < 0 || *y > 1) return std::nullopt;
  return PicturePoint{.x = *x, .y = *y};
}

// Builds a conditional expression, so that a page without the script's object yields the text 'no
// script' instead of throwing on the member call.
std::string Call(std::string_view call) {
  return std::string(kScriptObject) + " ? " + std::string(kScriptObject) + "." + std::string(call) +
         " : 'no script'";
}

}  // namespace

std::optional<PageEvent> ReadPageEvent(std::string_view text) {
  const std::optional<json::Value> parsed = json::Parse(text);
  // A kind that is present but not a string passes here, reads as "" and is refused by the last
  // branch below.
  if (!parsed || parsed->Member("kind") == nullptr) return std::nullopt;
  const json::Value& o = *parsed;
  PageEvent event;
  const std::string kind = TextOf(o, "kind");
  if (kind == "ready") {
    event.kind = PageEvent::Kind::kReady;
  } else if (kind == "key") {
    event.kind = PageEvent::Kind::kKey;
    const std::string key = TextOf(o, "key");
    // The length is tested first, so key[0] is there to read; then the character must be one that
    // KeyOf knows.
    if (key.size() != 1 || KeyOf(key[0]) == nullptr) return std::nullopt;
    event.key = key[0];
  } else if (kind == "pass") {
    event.kind = PageEvent::Kind::kPass;
  } else if (kind == "passStart") {
    // (Told with the moment it began by the page's clock: without it, it
    // is no start a take can be lined up with.)
    event.kind = PageEvent::Kind::kPassStart;
    const std::optional<double> at = NumberOf(o, "at");
    // The moment is only checked here; it is stored further down, together with that of a key.
    if (!at || !std::isfinite(*at) || *at < 0) return std::nullopt;
  } else if (kind == "progress") {
    event.kind = PageEvent::Kind::kProgress;
  } else if (kind == "error") {
    event.kind = PageEvent::Kind::kError;
    // A media error's code is a small whole number; anything else a page
    // sends is no code.
    const double code = NumberOf(o, "code").value_or(0);
    // The range is tested before the cast, because converting a double that an int can't hold is
    // undefined. A code of 2.5 or 7 becomes 0.
    event.errorCode =
        code >= 0 && code <= 4 && code == std::floor(code) ? static_cast<int>(code) : 0;
    event.source = TextOf(o, "source");
  } else if (kind == "fill") {
    event.kind = PageEvent::Kind::kFill;
    event.on = FlagOf(o, "on");
  } else if (kind == "view") {
    event.kind = PageEvent::Kind::kView;
    // For a view, x and y are members of the report itself; the pointer below is an object of its
    // own.
    const std::optional<PicturePoint> centre = PointOf(&o);
    if (!centre) return std::nullopt;
    event.centre = *centre;
  } else if (kind == "note" || kind == "removeNote") {
    // Both kinds must carry the note's time; after it, one reads the text and the other the place
    // in the list.
    event.kind = kind == "note" ? PageEvent::Kind::kNote : PageEvent::Kind::kRemoveNote;
    const std::optional<double> time = NumberOf(o, "time");
    if (!time) return std::nullopt;
    event.time = *time;
    if (event.kind == PageEvent::Kind::kNote) {
      event.text = TextOf(o, "text");
    } else {
      // A missing index becomes -1 and is refused, so it can't be taken for the first note. The
      // upper limit only keeps the cast in range; whether the list has such a place is left to the
      // caller.
      const double index = NumberOf(o, "index").value_or(-1);
      if (index < 0 || index > 1e6 || index != std::floor(index)) return std::nullopt;
      event.index = static_cast<std::size_t>(index);
    }
  } else if (kind == "hearTake" || kind == "removeTake") {
    event.kind = kind == "hearTake" ? PageEvent::Kind::kHearTake : PageEvent::Kind::kRemoveTake;
    const double id = NumberOf(o, "id").value_or(0);
    // The limit lies just below 2^53, up to which a double holds every whole number exactly, so an
    // accepted id is not rounded to a neighbouring take's.
    if (id < 1 || id > 9e15 || id != std::floor(id)) return std::nullopt;
    event.take = static_cast<std::int64_t>(id);
  } else {
    return std::nullopt;
  }
  // A page load is named by a whole number the program gave; anything else
  // names none.
  const double load = NumberOf(o, "load").value_or(0);
  // The limit of 1e9 fits an int of 32 bits. A bad load does not refuse the report; it gives 0,
  // which names no load.
  event.load = load >= 1 && load <= 1e9 && load == std::floor(load) ? static_cast<int>(load) : 0;
  if (event.kind == PageEvent::Kind::kReady) {
    event.page = TextOf(o, "page");
    event.chapters = TextOf(o, "chapters");
    event.tuning = TextOf(o, "tuning");
  }
  // A missing or negative position counts as the video's start.
  const double position = NumberOf(o, "position").value_or(0);
  // Filled for every kind, so each report also tells where the video stands. The duration is
  // passed on as sent and may be absent.
  event.video = {.position = position > 0 ? position : 0,
                 .duration = NumberOf(o, "duration"),
                 .paused = FlagOf(o, "paused"),
                 .ended = FlagOf(o, "ended"),
                 .pointer = PointOf(o.Member("pointer"))};
  if (event.kind == PageEvent::Kind::kKey || event.kind == PageEvent::Kind::kPassStart) {
    const std::optional<double> at = NumberOf(o, "at");
    // A key without a usable moment is still accepted and just leaves the field unset here; a pass
    // start without one was refused above.
    if (at && std::isfinite(*at) && *at >= 0) event.video.at = *at;
  }
  return event;
}

std::vector<std::string> ReadQueuedEvents(std::string_view text) {
  std::vector<std::string> events;
  const std::optional<json::Value> parsed = json::Parse(text);
  // Text that is no JSON, and JSON that is no array, both end as a null pointer and give an empty
  // list.
  const json::Array* items = parsed ? parsed->Items() : nullptr;
  if (items == nullptr) return events;
  for (const json::Value& item : *items) {
    // An item that is not a string is skipped and the rest kept. The texts are not checked here;
    // that is ReadPageEvent's work.
    if (const std::string* event = item.String()) events.push_back(*event);
  }
  return events;
}

std::string CommandScript(const Command& c, int load) {
  json::Object fields;
  // The load goes with every command, even an otherwise empty one, so that the page can tell
  // whether the command is meant for it.
  fields.Add("load", json::Number(load));
  if (c.speed) fields.Add("speed", json::Number(*c.speed));
  // A loop that is set but empty is sent with both ends null, which differs from sending no loop
  // at all.
  if (c.loop) {
    fields.Add("loop", json::Object()
                           .Add("start", c.loop->start ? json::Number(*c.loop->start) : "null")
                           .Add("end", c.loop->end ? json::Number(*c.loop->end) : "null")
                           .Text());
  }
  if (c.trainer) fields.Add("trainer", Flag(*c.trainer));
  if (c.mirrored) fields.Add("mirrored", Flag(*c.mirrored));
  if (c.watched) fields.Add("watched", Flag(*c.watched));
  if (c.fill) fields.Add("fill", Flag(*c.fill));
  // An empty list is still sent when the command sets it. A section's target speed is not among
  // the fields, and its name is there only when it has one.
  if (c.sections) {
    fields.Add("sections", json::ArrayOf(*c.sections, [](const Section& section) {
                 json::Object one;
                 one.Add("number", json::Number(section.number))
                     .Add("start", json::Number(section.start))
                     .Add("end", json::Number(section.end));
                 if (!section.name.empty()) one.Add("name", json::Quote(section.name));
                 return one.Text();
               }));
  }
  if (c.chapters) {
    fields.Add("chapters", json::ArrayOf(*c.chapters, [](const Chapter& chapter) {
                 return json::Object()
                     .Add("start", json::Number(chapter.start))
                     .Add("end", json::Number(chapter.end))
                     .Add("title", json::Quote(chapter.title))
                     .Text();
               }));
  }
  if (c.looping) fields.Add("looping", json::Number(*c.looping));
  if (c.notes) {
    fields.Add("notes", json::ArrayOf(*c.notes, [](const Note& note) {
                 return json::Object()
                     .Add("time", json::Number(note.time))
                     .Add("text", json::Quote(note.text))
                     .Text();
               }));
  }
  if (c.askNote) fields.Add("askNote", json::Number(*c.askNote));
  // A plain flag, sent only when true: there is no command to the contrary, unlike the fields
  // written with Flag, which can also say false.
  if (c.showNotes) fields.Add("showNotes", "true");
  if (c.closeChart) fields.Add("closeChart", "true");
  if (c.chart) {
    const auto text = [](const std::string& t) { return json::Quote(t); };
    const auto number = [](double n) { return json::Number(n); };
    // The chart travels whole in one field. In the tops of a span, null holds the place of a
    // missing speed, so the entries after it keep their positions.
    fields.Add(
        "chart",
        json::Object()
            .Add("days", json::ArrayOf(c.chart->days, text))
            .Add("seconds", json::ArrayOf(c.chart->seconds, number))
            .Add("spans", json::ArrayOf(c.chart->spans,
                                        [](const ChartSpan& span) {
                                          return json::Object()
                                              .Add("label", json::Quote(span.label))
                                              .Add("tops",
                                                   json::ArrayOf(span.tops,
                                                                 [](std::optional<int> t) {
                                                                   return t ? json::Number(*t)
                                                                            : "null";
                                                                 }))
                                              .Text();
                                        }))
            .Add("takes", json::ArrayOf(c.chart->takes, [](bool taken) { return Flag(taken); }))
            .Add("today", json::Number(c.chart->today))
            .Add("streak", json::Number(c.chart->streak))
            .Add("summary", json::Quote(c.chart->summary))
            .Text());
  }
  if (c.tunerOn) fields.Add("tunerOn", Flag(*c.tunerOn));
  if (c.recording) fields.Add("recording", json::Quote(*c.recording));
  if (c.hearing) fields.Add("hearing", json::Quote(*c.hearing));
  if (c.muted) fields.Add("muted", Flag(*c.muted));
  if (c.takes) {
    fields.Add("takes", json::ArrayOf(*c.takes, [](const TakeRow& row) {
                 return json::Object()
                     .Add("id", json::Number(static_cast<double>(row.id)))
                     .Add("text", json::Quote(row.text))
                     .Text();
               }));
  }
  if (c.tuner) {
    fields.Add("tuner", json::Object()
                            .Add("hearing", Flag(c.tuner->hearing))
                            .Add("note", json::Quote(c.tuner->note))
                            .Add("cents", json::Number(c.tuner->cents))
                            .Add("said", json::Quote(c.tuner->said))
                            .Add("strings",
                                 json::ArrayOf(c.tuner->strings,
                                               [](const std::string& s) { return json::Quote(s); }))
                            .Add("lit", json::Number(c.tuner->lit))
                            .Text());
  }
  if (c.pause) fields.Add("pause", json::Number(*c.pause));
  // The count-in is sent as a whole; a null tempo says that none was tapped.
  if (c.countIn) {
    fields.Add("countIn",
               json::Object()
                   .Add("on", Flag(c.countIn->on))
                   .Add("tempo", c.countIn->tempo ? json::Number(*c.countIn->tempo) : "null")
                   .Add("beats", json::Number(c.countIn->beats))
                   .Add("beat", json::Number(c.countIn->beat))
                   .Add("beatAfterPass", json::Number(c.countIn->beatAfterPass))
                   .Text());
  }
  if (c.countInFirst) fields.Add("countInFirst", "true");
  if (c.metronome) fields.Add("metronome", Flag(*c.metronome));
  if (c.view) {
    // The page keeps a dragged view inside the range the rules give.
    const CentreRange range = CentreRangeAt(c.view->zoom);
    // At zoom 2 the range sent is 0.25 to 0.75, the same one ClampCentre uses, so page and program
    // agree on how far the picture can be dragged.
    fields.Add("view", json::Object()
                           .Add("zoom", json::Number(c.view->zoom))
                           .Add("x", json::Number(c.view->centre.x))
                           .Add("y", json::Number(c.view->centre.y))
                           .Add("low", json::Number(range.low))
                           .Add("high", json::Number(range.high))
                           .Text());
  }
  if (c.videoSource) fields.Add("videoSource", json::Quote(*c.videoSource));
  if (c.seekTo) fields.Add("seekTo", json::Number(*c.seekTo));
  if (c.seekBy) fields.Add("seekBy", json::Number(*c.seekBy));
  if (c.play) fields.Add("play", Flag(*c.play));
  // The time, number and limit belong to the note's text and are left out with it, even if the
  // command sets them.
  if (!c.note.empty()) {
    fields.Add("note", json::Quote(c.note));
    if (c.noteTime) fields.Add("noteTime", json::Number(*c.noteTime));
    if (c.noteNumber) fields.Add("noteNumber", json::Number(*c.noteNumber));
    if (c.noteMost) fields.Add("noteMost", json::Number(*c.noteMost));
    // 3000 milliseconds for a passing note; 0 marks one that stays.
    fields.Add("noteMs", c.noteStays ? "0" : "3000");
  }
  if (c.restore) fields.Add("restore", "true");
  // The object's JSON is placed in the call as a JavaScript literal, so every free text in it must
  // have gone through json::Quote; a bare quote mark would end the string early.
  return Call("apply(" + fields.Text() + ")");
}

// Does not use Call, because the answer is parsed: '[]' reads as no reports, where 'no script'
// would not be JSON.
std::string TakeScript() {
  return std::string(kScriptObject) + " ? " + std::string(kScriptObject) + ".take() : '[]'";
}

std::string KeyScript(char key, int load) {
  // Quoted as JSON so that a quote mark or backslash can't break the call.
  return Call("key(" + json::Quote(std::string(1, key)) + "," + json::Number(load) + ")");
}

std::string VideoErrorText(bool windowsEngine, std::string_view source, int code,
                           const VideoFile& file) {
  // Asked first, since a missing file explains the failure whatever code the engine gave.
  if (file.found == VideoFile::Found::kMissing) {
    std::string text(texts::kVideoMissing);
    // The 6 is the length of "{file}". The text must contain it: with no match, replace would
    // throw std::out_of_range.
    text.replace(text.find("{file}"), 6, file.name);
    return text;
  }
  std::string lower(source);
  // Lowers ASCII letters only, whatever the locale, so that ".WEBM" is found as well.
  for (char& ch : lower) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
  const bool webm = lower.find(".webm") != std::string::npos;
  // Code 4: no source in a format the engine plays; the others are the
  // network's and the decoder's errors.
  if (windowsEngine) {
    // Comes before the code is looked at, so a WebM source gets its own message on Windows for
    // every error.
    if (webm) return std::string(texts::kVideoWebmOnWindows);
    return std::string(code == 4 ? texts::kVideoNoMediaOnWindows : texts::kVideoDamaged);
  }
  // An unknown code, 0, is told as a damaged video, like codes 1 to 3.
  return std::string(code == 4 ? texts::kVideoNoDecoderOnLinux : texts::kVideoDamaged);
}

}  // namespace corvanta::practice
