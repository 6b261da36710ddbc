#pragma once

// Every text of the practice room that a student reads, in one place: the
// page script gets the bar's texts when it is injected. "{...}" marks what
// the script fills in (a time as the student reads it, a speed, a
// section's number); "{key.loop}" is the key of the action that the key
// table names "loop", so that no text names a key by hand.
#include <string_view>

namespace corvanta::practice::texts {

// The list of keys in the program (F1), as --help gives it.
inline constexpr std::string_view kKeyListTitle = "Practice keys";
inline constexpr std::string_view kKeyListClose = "Close";

// --help, before the keys.
inline constexpr std::string_view kKeysHeading =
    "Practice keys, over a lesson's video (not while typing in a page):";

// Over the video when a lesson picks up where it was left.
inline constexpr std::string_view kContinuing =
    "Continuing from {time}: press {key.fromStart} to start from the beginning";
// Over the video when the lesson was chosen at a chapter or a note that
// search found.
inline constexpr std::string_view kPlayingFrom = "Playing from {time}, where search found it";

// The bar. Its buttons are named in the key table; these name the state
// they show.
inline constexpr std::string_view kBarName = "Practice";
inline constexpr std::string_view kSpeed = "Speed {speed} %";
inline constexpr std::string_view kLoopNone =
    "Loop: press {key.loop} at its start, then at its end";
inline constexpr std::string_view kLoopFrom = "Loop from {start}: press {key.loop} at its end";
inline constexpr std::string_view kLoopSpan = "Loop {start} to {end}: press {key.loop} to end it";
inline constexpr std::string_view kPlay = "Play";
inline constexpr std::string_view kPause = "Pause";
inline constexpr std::string_view kPosition = "Position";
// A section's mark on the bar; one saved from a chapter has its title.
inline constexpr std::string_view kSection = "Section {number}: {start} to {end}";
inline constexpr std::string_view kSectionNamed = "Section {number}, {name}: {start} to {end}";
// A chapter's mark on the position slider, and the chapter the video is in.
inline constexpr std::string_view kChapterMark = "Chapter: {title}, {start} to {end}";
inline constexpr std::string_view kChapterNow = "Chapter: {title}";
inline constexpr std::string_view kPauseNone = "Pause before each repeat: none";
inline constexpr std::string_view kPauseSeconds = "Pause before each repeat: {seconds} s";
// The count-in's part of the bar: its name, and its tooltip.
inline constexpr std::string_view kTempo = "Tempo {tempo}";
inline constexpr std::string_view kTempoNone = "Tempo: a click a second";
inline constexpr std::string_view kCountInOn = "count-in before each repeat, {beats} beats a bar";
inline constexpr std::string_view kCountInOff = "count-in off, {beats} beats a bar";
inline constexpr std::string_view kTapOn = "Tap {key.tapTempo} on each beat, 2 to 8 times";
inline constexpr std::string_view kZoomLevel = "Zoom {zoom}\u00d7: drag the picture to look around";
inline constexpr std::string_view kWholePicture = "Zoom: the whole picture";

// The student's notes: the field that takes one, a note's mark on the bar,
// the list of a lesson's notes.
inline constexpr std::string_view kNoteAt = "Note at {time}";
inline constexpr std::string_view kNoteMark = "Note at {time}: {text}";
inline constexpr std::string_view kNotesList = "Notes";
// The lesson's chart (its accessible summary is the log's own words):
// its name, the minutes' axis, and a day without practice.
inline constexpr std::string_view kChartName = "Practice of this lesson";
inline constexpr std::string_view kChartMinutes = "{minutes} min";
// The tuner: the unit under its needle, and what the bar says when there is
// no microphone.
inline constexpr std::string_view kTunerCents = "cents";
inline constexpr std::string_view kNoMicrophone = "No microphone found";
// A take (the key r): the badge while it waits for its pass and while it
// records, and what the note says after; each followed by the take's span
// and speed ("0:12–0:20 at 80 %").
inline constexpr std::string_view kTakeArmed = "Your take records from the next pass: ";
inline constexpr std::string_view kRecordingTake = "Recording your take of ";
inline constexpr std::string_view kTakeKept = "Take kept: ";
inline constexpr std::string_view kTakeCut = "The take stopped at 10 minutes and is kept: ";
inline constexpr std::string_view kTakeNotKept = "The take is not kept: ";
inline constexpr std::string_view kTakeDisarmed = "No take";
// Hearing a take (Shift+R) and the list of takes (Shift+T).
inline constexpr std::string_view kHearingTake = "Your take of ";
inline constexpr std::string_view kHearingInTurn = "The lesson and your take in turn: ";
inline constexpr std::string_view kNoTakeHere =
    "No take of this section yet: {key.take} records one";
inline constexpr std::string_view kTakesList = "Your takes of this lesson";
inline constexpr std::string_view kNoTakes =
    "No takes of this lesson yet: loop a passage and press {key.take}";
inline constexpr std::string_view kRemoveTake =
    "Remove this take? Enter removes it, any other key keeps it";
inline constexpr std::string_view kTakeRemoved = "Take removed";
inline constexpr std::string_view kTakeMissing = "This take's file is missing: ";
inline constexpr std::string_view kTakeDamaged = "This take's file is damaged: ";
// After a row of the list whose file is not as it was kept.
inline constexpr std::string_view kTakeFileMissing = " (file missing)";
inline constexpr std::string_view kTakeFileDamaged = " (file damaged)";
inline constexpr std::string_view kChartDays = "the last 28 days";
inline constexpr std::string_view kNoNotes = "No notes yet: press {key.addNote} to add one";
inline constexpr std::string_view kNoteTooLong =
    "A note holds at most {most} characters: this one has {count}";

// A keys file's line that is no binding, told on stderr after the file's
// name and the line's number.
inline constexpr std::string_view kBindingIsTwoWords =
    "a binding is a key and an action, as \"PageDown playPause\"";
inline constexpr std::string_view kBindingNoKey = " is no key the program knows";
inline constexpr std::string_view kBindingNoAction =
    " is no action of the key table (--keys names them)";
// The keys file's bindings, before the key table's keys.
inline constexpr std::string_view kYourKeysHeading = "Your keys (keys.conf):";
inline constexpr std::string_view kTableKeysHeading =
    "The program's keys (a keys file names an action as here):";
inline constexpr std::string_view kIgnoredKey = "nothing: the page's own key";
// In --keys, for an action whose every key the keys file took.
inline constexpr std::string_view kKeyTakenByFile = "(none)";

// The metronome turned on and off.
inline constexpr std::string_view kMetronomeOn =
    "Metronome on: a click a beat while the video plays ({key.tapTempo} taps the tempo)";
inline constexpr std::string_view kMetronomeOff = "Metronome off";

// What the bar says when a key cannot do what it asks.
inline constexpr std::string_view kSetLoopFirst = "Set a loop with {key.loop} first";
inline constexpr std::string_view kSectionsFull =
    "Nine sections are kept: remove one first ({key.removeSection} while it loops)";
inline constexpr std::string_view kNoSuchSection =
    "There is no section {number}: save a loop with {key.saveSection}";
inline constexpr std::string_view kAlreadySection = "This loop is section {number} already";
inline constexpr std::string_view kNoSectionForTarget =
    "No section loops: start one with its number, then {key.setTarget} makes the speed now its "
    "target";
// The speed follows it.
inline constexpr std::string_view kTargetSet = "Section {number}'s target speed: ";
inline constexpr std::string_view kNoChapters = "This video has no chapters";
inline constexpr std::string_view kNotesFull =
    "{most} notes are kept for a lesson: remove one from the list ({key.showNotes}) first";
inline constexpr std::string_view kNoSectionLoops =
    "No section loops: {key.removeSection} removes the one that loops (start it with its "
    "number)";

// Over a lesson's video that cannot play, in place of an empty box.
inline constexpr std::string_view kVideoWebmOnWindows =
    "WebM does not play in Windows' page engine: the course should offer MP4 (H.264)";
inline constexpr std::string_view kVideoNoMediaOnWindows =
    "This video cannot play: Windows' media components are missing (editions N of Windows "
    "need the Media Feature Pack), or the course offers no format that Windows plays";
inline constexpr std::string_view kVideoNoDecoderOnLinux =
    "This video cannot play: no installed GStreamer package decodes it (H.264 needs "
    "gstreamer1.0-libav, WebM gstreamer1.0-plugins-good)";
// (The file as the page names it, from the course's folder.)
inline constexpr std::string_view kVideoMissing =
    "This video cannot play: its file is not in the course ({file})";
inline constexpr std::string_view kVideoDamaged =
    "This video cannot play: its file is damaged or could not be read";

}  // namespace corvanta::practice::texts
