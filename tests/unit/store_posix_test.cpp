// The course's database between processes, as the system has them: a
// program killed in the middle of its saves, two programs on one course
// saving at once, and a disk that fills up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "store/course_store.h"
#include "test_support.h"

namespace corvanta::store {
namespace {

using practice::DayOfDate;

const practice::Day kToday = DayOfDate(2027, 1, 3);

// A store whose every warning is a failure of the process it is in.
std::unique_ptr<CourseStore> Quiet(const std::string& folder) {
  return std::make_unique<CourseStore>(folder, "/c", [](const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    ::_exit(3);
  });
}

// Saves over and over, telling `out` the number of each save that has
// returned; never returns.
[[noreturn]] void SaveForEver(const std::string& folder, int out) {
  auto store = Quiet(folder);
  for (std::int32_t n = 1;; ++n) {
    LessonProgress lesson =
        store->Progress().lessons.count("a") ? store->Progress().lessons.at("a") : LessonProgress{};
    lesson.position = n;
    if (lesson.notes.size() < 150) lesson.notes.push_back({.time = n * 1.0, .text = "note"});
    store->Update("a", lesson);
    store->AddTime("a", kToday, 1);
    if (!store->Save()) ::_exit(4);
    if (::write(out, &n, sizeof n) != sizeof n) ::_exit(5);
  }
}

// Killed at random moments while it saves: the database opens whole and
// holds every save that had returned.
TEST(StoreProcessTest, AProgramKilledWhileItSavesLosesNoSaveThatReturned) {
  testing::TempDir dir;
  const std::string folder = dir.str() + "/state";
  std::mt19937 random(20270103);
  for (int kill = 0; kill < 12; ++kill) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe[0]);
      SaveForEver(folder, pipe[1]);
    }
    ::close(pipe[1]);
    // A few saves, then the kill at a moment of its own.
    std::int32_t n = 0;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(::read(pipe[0], &n, sizeof n), sizeof n);
    std::int32_t returned = n;  // this run's last save that returned
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving program failed: " << WEXITSTATUS(status);
    while (::read(pipe[0], &n, sizeof n) == sizeof n) returned = n;
    ::close(pipe[0]);
    auto store = Quiet(folder);
    ASSERT_TRUE(store->Progress().lessons.count("a"));
    // Each run counts from 1 again: the place is at least this run's last
    // returned save.
    EXPECT_GE(store->Progress().lessons.at("a").position, returned) << "kill " << kill;
  }
}

// Two programs on one course, each saving notes in many lessons and its
// practice time: every note and every second of both are there.
TEST(StoreProcessTest, TwoProgramsSavingAtOnceKeepAllOfBoth) {
  testing::TempDir dir;
  const std::string folder = dir.str() + "/state";
  constexpr int kLessons = 20, kSaves = 60;
  std::vector<pid_t> children;
  for (const char* who : {"one", "two"}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = Quiet(folder);
      for (int n = 0; n < kSaves; ++n) {
        const std::string lesson = "data/l" + std::to_string(n % kLessons) + ".htm";
        LessonProgress kept = store->Progress().lessons.count(lesson)
                                  ? store->Progress().lessons.at(lesson)
                                  : LessonProgress{};
        kept.notes.push_back({.time = n * 1.0, .text = std::string(who) + " " + std::to_string(n)});
        kept.position = n;  // both write the place of the same lessons
        store->Update(lesson, kept);
        store->AddTime(lesson, kToday, 1.5);
        if (!store->Save()) ::_exit(4);
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  auto store = Quiet(folder);
  double seconds = 0;
  std::size_t notes = 0;
  for (const auto& [key, lesson] : store->Progress().lessons) notes += lesson.notes.size();
  for (const auto& [key, lesson] : store->Log().lessons) seconds += lesson.days.at(kToday).seconds;
  EXPECT_EQ(notes, 2u * kSaves);
  EXPECT_EQ(seconds, 2 * kSaves * 1.5);
  for (int n = 0; n < kSaves; ++n) {
    const auto& lesson =
        store->Progress().lessons.at("data/l" + std::to_string(n % kLessons) + ".htm");
    for (const char* who : {"one", "two"}) {
      const practice::Note note{.time = n * 1.0,
                                .text = std::string(who) + " " + std::to_string(n)};
      EXPECT_NE(std::find(lesson.notes.begin(), lesson.notes.end(), note), lesson.notes.end())
          << note.text;
    }
  }
}

// A disk that fills up (the process may write no more than the database
// has now): one line, the save tried again, nothing saved before lost, and
// all of it written once there is room.
TEST(StoreProcessTest, AFullDiskCostsOneLineAndLosesNothing) {
  testing::TempDir dir;
  const std::string folder = dir.str() + "/state";
  {
    auto store = Quiet(folder);
    store->Update("a", {.position = 5, .notes = {{.time = 1, .text = "kept"}}});
    ASSERT_TRUE(store->Save());
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> told;
    CourseStore store(folder, "/c", [&told](const std::string& line) { told.push_back(line); });
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t room = limit.rlim_cur;
    limit.rlim_cur = 64 * 1024;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
    LessonProgress lesson = store.Progress().lessons.at("a");
    for (int n = 0; n < 199; ++n)
      lesson.notes.push_back({.time = n + 2.0, .text = std::string(500, 'x')});
    for (int l = 0; l < 30; ++l) store.Update("b" + std::to_string(l), lesson);
    if (store.Save()) ::_exit(11);  // past the room there is
    if (store.Save()) ::_exit(12);
    if (told.size() != 1 || told[0].find("tried again") == std::string::npos) ::_exit(13);
    limit.rlim_cur = room;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(14);
    if (!store.Save()) ::_exit(15);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  ASSERT_EQ(WEXITSTATUS(status), 0);
  auto store = Quiet(folder);
  EXPECT_EQ(store->Progress().lessons.at("a").notes.front().text, "kept");
  EXPECT_EQ(store->Progress().lessons.at("b29").notes.size(), 200u);
}

}  // namespace
}  // namespace corvanta::store
