#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace corvanta {

// The one error type the program raises. Its message is what the user is
// shown; details, when there are any, go below it.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& summary, std::string details = {})
      : std::runtime_error(summary), details_(std::move(details)) {}
  const std::string& details() const { return details_; }

 private:
  std::string details_;
};

// The text of the application error box: the message, with a full stop added
// unless it is empty or already ends in a character at or below '.'.
std::string ApplicationErrorText(std::string_view message);

// The message of a failed page view request: the engine's description less
// trailing blanks, control characters and full stops; failing that, the
// system's text for the status; failing that, "OLE error" and the status.
std::string NavigationErrorMessage(std::string_view engineDescription, std::string_view systemText,
                                   std::uint32_t status);

}  // namespace corvanta
