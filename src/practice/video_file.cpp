/*
 * Turns a video's address into a path and sorts it into four outcomes: no file, there, there under
 * another letter case, or missing.
 */
#include "practice/video_file.h"

#include "core/file_url.h"

namespace corvanta::practice {

VideoFile FindVideoFile(std::string_view source, const std::string& courseFolder,
                        platform::FileSystem& files) {
  const std::string path = PathFromFileUrl(source);
  if (path.empty()) return {};
  VideoFile file;
  if (files.Exists(path)) {
    const std::string onDisk = files.Expand(path);
    file.found =
        onDisk == path || onDisk.empty() ? VideoFile::Found::kThere : VideoFile::Found::kOtherCase;
    if (file.found == VideoFile::Found::kOtherCase) file.address = FileUrlFromPath(onDisk);
    return file;
  }
  const std::string folder = files.Expand(courseFolder);
  std::string name = path;
  // The size test leaves at least one character after the separator, and the separator test keeps
  // "/course2/a.mp4" from passing as inside "/course".
  if (!folder.empty() && path.size() > folder.size() + 1 && path.starts_with(folder) &&
      (path[folder.size()] == '/' || path[folder.size()] == '\\')) {
    name = path.substr(folder.size() + 1);
  }
  file.found = VideoFile::Found::kMissing;
  file.name = name;
  return file;
}

}  // namespace corvanta::practice
