#pragma once

// What passes between the program and the practice script in a lesson's
// page: the page's reports, read from their JSON, and the program's
// commands, written as the script call that carries them out. Any page of
// a course can send a report, so the reader takes any text at all.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "practice/lesson_session.h"
#include "practice/video_file.h"

namespace corvanta::practice {

struct PageEvent {
  enum class Kind {
    kReady,
    kKey,
    kPass,
    kPassStart,
    kProgress,
    kError,
    kFill,
    kView,
    kNote,
    kRemoveNote,
    kHearTake,
    kRemoveTake
  };
  Kind kind = Kind::kReady;
  // The page load that sent it, as the program named it when it gave the
  // page its script (0: none named); and, with kReady, the page's address.
  int load = 0;
  std::string page = {};
  // kReady: the address of the chapters file its video's track names
  // (<track kind="chapters">), as the page resolved it; "" for none.
  std::string chapters = {};
  // kReady: the content of the page's <meta name="guitar-tuning">, if any.
  std::string tuning = {};
  char key = 0;  // kKey: the practice key, as keys.h names it
  VideoReport video = {};
  int errorCode = 0;         // kError: the media error's code (1 to 4; 0 when not known)
  std::string source = {};   // kError: the source the engine tried
  bool on = false;           // kFill: the video fills the window now, or no longer
  PicturePoint centre = {};  // kView: the point the student dragged to the middle
  double time = 0;           // kNote, kRemoveNote: the note's time
  std::string text = {};     // kNote: what the student wrote
  std::size_t index = 0;     // kRemoveNote: the note's place in the list
  std::int64_t take = 0;     // kHearTake, kRemoveTake: the take's id, as the list had it
};

// One report, as the script sends it; nothing for text it does not send.
std::optional<PageEvent> ReadPageEvent(std::string_view json);

// The reports that waited in the page, as its take() gives them (a JSON
// array of their texts) where the engine has no messages; none for text
// that is not such an array.
std::vector<std::string> ReadQueuedEvents(std::string_view json);

// The script call that carries `command` out in the page of the page load
// `load`; a page of any other load leaves it.
std::string CommandScript(const Command& command, int load);

// Asks the page for what it has queued for the program.
std::string TakeScript();

// A key that the window took while the page had no focus, given to the
// page of the page load `load`, which reports it back as if it had been
// pressed there.
std::string KeyScript(char key, int load);

// What the student reads over a video that cannot play: the reason where it
// is known, for the engine the program shows its pages with; a file that is
// missing is named, and no decoder blamed for it.
std::string VideoErrorText(bool windowsEngine, std::string_view source, int code,
                           const VideoFile& file = {});

}  // namespace corvanta::practice
