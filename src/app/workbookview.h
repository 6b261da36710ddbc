#pragma once

#include <string>

namespace corvanta {

// What the main window may do with the workbook window: send it a lesson's
// page, show or hide it, and take it along when minimised.
class WorkbookView {
 public:
  virtual ~WorkbookView() = default;
  virtual void ShowPage(const std::string& absolutePath) = 0;
  // Shown, or to be shown as soon as its page is there.
  virtual bool IsShownOrOpening() const = 0;
  virtual void ShowWorkbook(bool show) = 0;
  // The main window was minimised (true) or restored.
  virtual void OwnerIconized(bool iconized) = 0;
};

}  // namespace corvanta
