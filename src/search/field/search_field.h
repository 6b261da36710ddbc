#pragma once

#include <wx/event.h>
#include <wx/timer.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search/course_search.h"

class wxSearchCtrl;
class wxStaticText;
class wxWindow;

namespace corvanta {

// The search field of the main window (the toolkit's own search control,
// with its clear button) and the line that goes with it. It stays out of
// sight until the student first searches; the search's index is made then
// (by `makeSearch`), never before. As the student types, and as more pages
// are read, it tells which lessons match (`filtered`); it hands Enter, Down
// and Esc in the field to the window.
class SearchField {
 public:
  SearchField(wxWindow* parent, std::function<std::unique_ptr<search::CourseSearch>()> makeSearch);
  ~SearchField();
  SearchField(const SearchField&) = delete;
  SearchField& operator=(const SearchField&) = delete;

  wxSearchCtrl* Field() const { return field_; }
  // The window that takes the keys typed in the field: the field itself
  // where the system has a search entry, its text part where the toolkit
  // draws one of its own.
  wxWindow* TypingPart() const { return typing_; }
  // The line that says how far the pages are read, or what was found.
  wxStaticText* Status() const { return status_; }

  // Shows the field (and the line) with the keyboard focus in it, its text
  // selected; the search is made the first time.
  void Open();
  // Hides them and empties the field: every lesson shows again.
  void Close();
  bool IsOpen() const { return open_; }
  bool HasFocus() const;
  // The index is to be made anew the next time the field opens (the
  // student's notes changed, say).
  void Outdated() { outdated_ = true; }

  std::string Query() const;
  // The lesson that `where` tells of has changed: the line is told anew.
  void Retell() { Refresh(); }
  // Where the lesson of `row` (the catalogue's) matches what is typed.
  std::optional<search::Match> Where(std::size_t row) const;
  const search::CourseSearch* Search() const { return search_.get(); }

  // The lessons to show, or every lesson (none).
  std::function<void(std::optional<std::vector<std::size_t>> rows)> filtered;
  std::function<void()> enter;   // Enter in the field
  std::function<void()> down;    // Down in the field
  std::function<void()> escape;  // Esc in the field
  // Where the lesson the window points at (among those found) matched, for
  // the line under the list, under the count; "" for none. Asked once the
  // lessons found are shown.
  std::function<std::string()> where;

 private:
  // Asks the index again: what is typed now, the pages read so far.
  void Refresh();

  std::function<std::unique_ptr<search::CourseSearch>()> makeSearch_;
  std::unique_ptr<search::CourseSearch> search_;
  wxSearchCtrl* field_ = nullptr;
  wxWindow* typing_ = nullptr;
  wxStaticText* status_ = nullptr;
  wxEvtHandler timers_;
  wxTimer reading_;  // while the pages are read: the results grow
  bool open_ = false;
  bool outdated_ = false;
  std::size_t readBefore_ = 0;
  std::optional<std::vector<std::size_t>> shown_;  // told last
  bool told_ = false;
};

}  // namespace corvanta
