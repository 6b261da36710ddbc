#pragma once

// What screen readers learn of the windows beyond wxWidgets' own: names,
// labels and the rows' descriptions. Each platform's answer is in a file of
// its own.
#include <string>

class wxDataViewCtrl;
class wxWindow;

namespace corvanta::forms {

// `label` names `control` for screen readers, and its access key moves the
// keyboard focus to `control`.
void LabelFor(wxWindow* label, wxWindow* control);

// The name a screen reader gives `window` (a picture, say).
void SetAccessibleName(wxWindow* window, const std::string& name);

// What a screen reader says of `row` besides its text ("" for nothing).
void SetRowDescription(wxDataViewCtrl* list, unsigned row, const std::string& description);

}  // namespace corvanta::forms
