#pragma once
// Generated courses of a given size, in which half of the lessons have
// their files; made once per size and removed when the benchmark ends.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace courseware_bench {

namespace fs = std::filesystem;

// The boxes of an MP4 file with one H.264 track, as far as a reader of its
// format needs them.
inline std::string H264Mp4() {
  const auto box = [](std::string_view type, const std::string& body) {
    const auto size = static_cast<std::uint32_t>(body.size() + 8);
    return std::string{static_cast<char>(size >> 24), static_cast<char>(size >> 16),
                       static_cast<char>(size >> 8), static_cast<char>(size)} +
           std::string(type) + body;
  };
  const std::string stsd =
      box("stsd", std::string(7, '\0') + '\1' + box("avc1", std::string(16, '\0')));
  return box("ftyp", std::string("isom") + std::string(4, '\0')) +
         box("moov", box("trak", box("mdia", box("minf", box("stbl", stsd)))));
}

// kHalfMissing: every lesson has pages of its own, and half of the lessons
// lack all three files. kComplete: a course ready to ship, whose lessons
// share 500 pages (each with a video, its poster and a chord chart).
enum class Shape { kHalfMissing, kComplete };

struct Courses {
  std::map<std::pair<int, Shape>, fs::path> dirs;
  ~Courses() {
    std::error_code ec;
    for (const auto& [size, dir] : dirs) fs::remove_all(dir, ec);
  }
};

inline const fs::path& CourseFor(int lessons, Shape shape = Shape::kHalfMissing) {
  static Courses courses;
  auto [it, inserted] = courses.dirs.try_emplace({lessons, shape});
  if (!inserted) return it->second;
  std::string dir = (fs::temp_directory_path() / "courseware-bench-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) std::abort();
  const fs::path root = dir;
  it->second = root;
  fs::create_directories(root / "data");
  fs::create_directories(root / "workbook");
  for (const char* page :
       {"data/welcome.htm", "workbook/welcome.htm", "data/buy.htm", "workbook/nopage.htm"}) {
    std::ofstream(root / page) << "<p>x</p>";
  }
  constexpr int kShared = 500;
  if (shape == Shape::kComplete) {
    for (int p = 0; p < kShared; ++p) {
      const std::string id = std::to_string(p);
      std::ofstream(root / "data" / ("v" + id + ".htm"))
          << "<!DOCTYPE html><html><head><link rel=stylesheet href=course.css></head><body>"
             "<h1>Lesson</h1><video controls poster=v"
          << id << ".png><source src=v" << id << ".mp4 type=video/mp4></video></body></html>";
      std::ofstream(root / "data" / ("v" + id + ".mp4"), std::ios::binary) << H264Mp4();
      std::ofstream(root / "data" / ("v" + id + ".png"), std::ios::binary) << "\x89PNG\r\n";
      std::ofstream(root / "workbook" / ("h" + id + ".htm"))
          << "<!DOCTYPE html><html><body><h1>Exercises</h1><img src=../data/v" << id
          << ".png></body></html>";
      std::ofstream(root / "workbook" / ("w" + id + ".odt")) << "PK";
    }
    std::ofstream(root / "data" / "course.css") << "body{}";
  }
  std::ofstream ini(root / "data" / "lessons.ini", std::ios::binary);
  ini << "[lessons]\r\ncount=" << lessons << "\r\n";
  for (int n = 1; n <= lessons; ++n) {
    const std::string id = std::to_string(n);
    const std::string file = shape == Shape::kComplete ? std::to_string(n % kShared) : id;
    ini << "[l" << id << "]\r\ntitle=Lesson " << id << "\r\nvsource=.\\data\\v" << file
        << ".htm\r\nhsource=.\\workbook\\h" << file << ".htm\r\nwsource=.\\workbook\\w" << file
        << ".odt\r\n";
    if (shape == Shape::kHalfMissing && n % 2 == 0) {
      for (const fs::path& f :
           {root / "data" / ("v" + id + ".htm"), root / "workbook" / ("h" + id + ".htm"),
            root / "workbook" / ("w" + id + ".odt")}) {
        std::ofstream(f) << "x";
      }
    }
  }
  return it->second;
}

}  // namespace courseware_bench
