/*
 * Turns a Plan into plain lines, JSON, an HTML table or a one-line count, with small helpers that
 * keep the wording alike between them. Nothing here decides what is due: items come out in the
 * order they have in `due`. The table's links carry an item's position in that list, written by
 * DrillLink and read back by DrillOf, so a link has meaning only against the plan it was made
 * from.
 */
#include "plan/print.h"

#include <charconv>

#include "core/json.h"
#include "practice/keys.h"
#include "practice/log_summary.h"
#include "practice/notes_export.h"
#include "practice/practice_page.h"

namespace corvanta::plan {
namespace {

constexpr std::string_view kDrillScheme = "courseware-drill:";

// The no-break space keeps the number and its sign together where the text wraps.
std::string Percent(int speed) { return std::to_string(speed) + "\u00a0%"; }

std::string SectionsToday(std::size_t count) {
  return count == 0   ? std::string("No section to practise today")
         : count == 1 ? std::string("1 section to practise today")
                      : std::to_string(count) + " sections to practise today";
}

// The en dash stands for a section that has had no day with a whole pass, practised or not.
std::string LastTop(const Schedule& schedule) {
  return schedule.lastTopSpeed ? Percent(*schedule.lastTopSpeed) : std::string("\u2013");
}

// What is said when nothing is due: no section saved yet, or the day the
// next one is.
std::string NothingDue(const Plan& plan) {
  // PlanFor counts a section before it tests the date, so zero means that none is saved, while an
  // empty `due` with a count above zero means that all of them lie ahead.
  if (plan.sections == 0) {
    return practice::WithKeys(
        "No sections are saved: a loop saved as a section ({key.saveSection}) is planned here.");
  }
  return "Nothing is due today" +
         (plan.next ? ": the next section is due on " + practice::DayText(*plan.next) + "."
                    : std::string("."));
}

}  // namespace

std::string SectionText(const practice::Section& section) {
  const std::string span = practice::SpanText(SpanOf(section));
  return section.name.empty() ? span : section.name + " (" + span + ")";
}

std::string PlanText(const Plan& plan, practice::Day today) {
  std::string out = practice::DayText(today) + ": ";
  if (plan.due.empty()) return out + NothingDue(plan) + "\n";
  out += SectionsToday(plan.due.size()) + "\n";
  for (const PlanItem& item : plan.due) {
    // The line tells three states apart: a known top speed, practice without a whole pass, and no
    // practice at all. "due since" is added only once the day has gone by: a section due on day 98
    // gets it on day 100, but not on day 98 itself.
    const Schedule& s = item.schedule;
    out += practice::VisibleText(item.title) + "\n  section " +
           std::to_string(item.section.number) + ", " +
           practice::VisibleText(SectionText(item.section)) + ": " +
           (s.lastTopSpeed
                ? "last top speed " + Percent(*s.lastTopSpeed)
                : std::string(s.lastPractised ? "no whole pass yet" : "not practised yet")) +
           ", today at " + Percent(item.suggestedSpeed) +
           (s.lastPractised && s.due < today ? ", due since " + practice::DayText(s.due)
                                             : std::string()) +
           "\n";
  }
  return out;
}

std::string PlanJson(const Plan& plan, practice::Day today) {
  // A missing day becomes a bare null, not a quoted string, so a reader can tell it from a date.
  const auto day = [](std::optional<practice::Day> d) {
    return d ? json::Quote(practice::DayText(*d)) : std::string("null");
  };
  const std::string due = json::ArrayOf(plan.due, [&](const PlanItem& item) {
    const Schedule& s = item.schedule;
    json::Object o;
    o.Add("row", json::Number(static_cast<double>(item.row)));
    o.Add("title", json::Quote(item.title));
    o.Add("lesson", json::Quote(item.lesson));
    o.Add("section", json::Number(item.section.number));
    o.Add("name", json::Quote(item.section.name));
    o.Add("start", json::Number(item.section.start));
    o.Add("end", json::Number(item.section.end));
    o.Add("lastPractised", day(s.lastPractised));
    o.Add("lastTopSpeed", s.lastTopSpeed ? json::Number(*s.lastTopSpeed) : "null");
    o.Add("target", json::Number(item.section.target));
    o.Add("suggestedSpeed", json::Number(item.suggestedSpeed));
    o.Add("due", day(s.due));
    // Days are subtracted as numbers: due on 98 with today 100 gives 2. PlanFor keeps later
    // sections out of `due`, so with the same `today` this is not below 0, and it is 0 for a
    // section never practised.
    o.Add("daysOverdue", json::Number(today - s.due));
    return o.Text();
  });
  json::Object out;
  out.Add("today", json::Quote(practice::DayText(today)));
  out.Add("sections", json::Number(plan.sections));
  out.Add("due", due);
  out.Add("next", day(plan.next));
  return out.Text() + "\n";
}

std::string PlanHtml(const Plan& plan) {
  if (plan.sections == 0) return "";
  std::string out = "<h2>Today</h2>";
  if (plan.due.empty()) {
    return out + "<p class=\"plan\">" + practice::HtmlText(NothingDue(plan)) + "</p>";
  }
  out += "<table class=\"plan\" aria-label=\"" +
         practice::HtmlText(SectionsToday(plan.due.size())) +
         "\"><thead><tr><th>Lesson</th><th>Section</th><th>Last top speed</th><th>Suggested "
         "speed</th></tr></thead><tbody>";
  for (std::size_t i = 0; i < plan.due.size(); ++i) {
    const PlanItem& item = plan.due[i];
    const std::string section = SectionText(item.section);
    // `i` is the position in `due`, not the catalogue row, since one lesson can have several
    // sections due. Titles and section names go through HtmlText; the link is only the fixed
    // scheme and digits, so it is put in as it is.
    out += "<tr><td><a href=\"" + DrillLink(i) + "\" title=\"" +
           practice::HtmlText("Drill " + section + " at " + Percent(item.suggestedSpeed)) + "\">" +
           practice::HtmlText(item.title) + "</a></td><td>" + practice::HtmlText(section) +
           "</td><td class=\"number\">" + practice::HtmlText(LastTop(item.schedule)) +
           "</td><td class=\"number\">" + practice::HtmlText(Percent(item.suggestedSpeed)) +
           "</td></tr>";
  }
  return out + "</tbody></table>";
}

std::string DrillLink(std::size_t index) {
  return std::string(kDrillScheme) + std::to_string(index);
}

std::optional<std::size_t> DrillOf(std::string_view url) {
  // The index is not compared with a plan here, as none is at hand: the caller has to check it
  // against the size of `due`.
  if (!url.starts_with(kDrillScheme)) return std::nullopt;
  const std::string_view digits = url.substr(kDrillScheme.size());
  std::size_t index = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  // from_chars stops at the first character that is no digit, so the end must be reached too: "12"
  // gives 12, while "12x", "-1", an empty rest and a number too large for size_t give none.
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
    return std::nullopt;
  }
  return index;
}

std::string DueLine(const Plan& plan) {
  // An empty line means that no section is saved; with some saved but none due, the line says so
  // in words.
  return plan.sections == 0 ? std::string() : SectionsToday(plan.due.size());
}

}  // namespace corvanta::plan
