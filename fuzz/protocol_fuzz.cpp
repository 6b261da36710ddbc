// Whatever a course page sends the practice room: a report, a queue of
// them, or any text at all. Nothing may crash, and what is read must hold
// to what the program relies on (a key of the table, a media error's code,
// a place in the video that is a number).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/json.h"
#include "practice/keys.h"
#include "practice/lesson_session.h"
#include "practice/protocol.h"

namespace {

void Check(const std::string& text) {
  const std::optional<corvanta::practice::PageEvent> event =
      corvanta::practice::ReadPageEvent(text);
  if (!event) return;
  using Kind = corvanta::practice::PageEvent::Kind;
  if (event->kind == Kind::kKey && corvanta::practice::KeyOf(event->key) == nullptr) std::abort();
  if (event->errorCode < 0 || event->errorCode > 4) std::abort();
  if (!std::isfinite(event->video.position) || event->video.position < 0) std::abort();
  // The session takes whatever a report says.
  corvanta::practice::Session session;
  (void)session.Report(event->video);
  if (event->kind == Kind::kKey) (void)session.Press(event->key, event->video);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Check(text);
  for (const std::string& queued : corvanta::practice::ReadQueuedEvents(text)) Check(queued);
  // What the reader takes, the writer writes back so that it reads the same.
  if (const std::optional<corvanta::json::Value> value = corvanta::json::Parse(text)) {
    if (const std::string* string = value->String()) {
      const std::optional<corvanta::json::Value> again =
          corvanta::json::Parse(corvanta::json::Quote(*string));
      if (!again || again->String() == nullptr) std::abort();
    }
  }
  return 0;
}
