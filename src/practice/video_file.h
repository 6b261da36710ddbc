#pragma once

// Where the file of a video that cannot play stands, before its decoder is
// blamed: a page written on Windows may name the file in another letter
// case than the disk has it (found, as the course's other references are),
// or name a file the course lacks.
#include <string>
#include <string_view>

#include "platform/paths.h"

namespace corvanta::practice {

struct VideoFile {
  enum class Found {
    kNoFile,     // the source is no file's address (a web address, none)
    kThere,      // the file is there as named: the fault is in its bytes or the decoder
    kOtherCase,  // there, its name in another letter case: at `address`
    kMissing,    // no such file
  };
  Found found = Found::kNoFile;
  std::string address = {};  // kOtherCase: the file's address with its name as on disk
  // kMissing: the file as the page names it, from the course's folder where
  // it is inside it.
  std::string name = {};
};

// The file behind `source` (the address the engine tried), with course
// paths' rules (`files`) against the course folder.
VideoFile FindVideoFile(std::string_view source, const std::string& courseFolder,
                        platform::FileSystem& files);

}  // namespace corvanta::practice
