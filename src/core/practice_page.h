#pragma once

// What passes between the program and the practice script in a lesson's
// page: the page's reports, read from their JSON, and the program's
// commands, written as the script call that carries them out.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/practice_session.h"

namespace corvanta::practice {

struct PageEvent {
  enum class Kind { kReady, kKey, kPass, kProgress, kError };
  Kind kind = Kind::kReady;
  std::optional<Key> key = {};  // kKey
  VideoReport video = {};
  int errorCode = 0;        // kError: the media error's code
  std::string source = {};  // kError: the source the engine tried
};

// One report, as the script sends it; nothing for text it does not send.
std::optional<PageEvent> ReadPageEvent(std::string_view json);

// The reports that waited in the page, as its take() gives them (a JSON
// array of their texts) where the engine has no messages; none for text
// that is not such an array.
std::vector<std::string> ReadQueuedEvents(std::string_view json);

// The script call that carries `command` out in the page.
std::string CommandScript(const Command& command);

// What the student reads over a video that cannot play: the reason where it
// is known, for the desktop the program runs on.
std::string VideoErrorText(bool windows, std::string_view source, int code);

}  // namespace corvanta::practice
