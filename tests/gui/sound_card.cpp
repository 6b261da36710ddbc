#include "sound_card.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <thread>

extern char** environ;

namespace corvanta::testing {

SoundCardRecording::SoundCardRecording() {
  char name[] = "/tmp/courseware-card-XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd < 0) return;
  ::close(fd);
  file_ = name;
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, file_.c_str(), O_WRONLY | O_TRUNC, 0600);
  std::vector<std::string> argv = {"parec",          "--device=courseware.monitor",
                                   "--format=s16le", "--rate=48000",
                                   "--channels=1",   "--latency-msec=5"};
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  if (::posix_spawnp(&pid_, args[0], &files, nullptr, args.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&files);
  // (The recorder is on once its stream writes; a few samples of silence
  // show that.)
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(file_, std::ios::binary | std::ios::ate);
    if (in && in.tellg() > 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

SoundCardRecording::~SoundCardRecording() {
  Stop();
  if (!file_.empty()) std::remove(file_.c_str());
}

std::vector<std::int16_t> SoundCardRecording::SoFar() const { return RawSamples(file_); }

std::vector<std::int16_t> SoundCardRecording::Stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGINT);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  return RawSamples(file_);
}

MicrophonePlayer::MicrophonePlayer(const std::vector<float>& samples) {
  char name[] = "/tmp/courseware-mic-XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd < 0) return;
  file_ = name;
  const auto* bytes = reinterpret_cast<const char*>(samples.data());
  for (std::size_t done = 0, size = samples.size() * sizeof(float); done < size;) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  std::vector<std::string> argv = {
      "pacat",        "--playback",   "--device=mic", "--format=float32le",
      "--rate=48000", "--channels=1", file_};
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  if (::posix_spawnp(&pid_, args[0], nullptr, nullptr, args.data(), environ) != 0) pid_ = -1;
}

MicrophonePlayer::~MicrophonePlayer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (!file_.empty()) std::remove(file_.c_str());
}

std::vector<std::int16_t> RawSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                           (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return samples;
}

double Peak(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (const std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak / 32767.0;
}

std::vector<HeardSound> HeardSounds(const std::vector<std::int16_t>& samples) {
  const int threshold = static_cast<int>(0.02 * 32767);
  const std::size_t quiet = kCardRate * 30 / 1000;
  std::vector<HeardSound> heard;
  std::size_t silentFor = quiet;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const bool loud = std::abs(static_cast<int>(samples[i])) > threshold;
    if (!loud) {
      ++silentFor;
      continue;
    }
    if (silentFor >= quiet) {
      // The sound's full level, and where it first reaches half of it.
      const std::size_t end = std::min(samples.size(), i + kCardRate * 60 / 1000);
      int peak = 0;
      for (std::size_t k = i; k < end; ++k) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[k])));
      }
      std::size_t onset = i;
      while (onset < end && std::abs(static_cast<int>(samples[onset])) * 2 < peak) ++onset;
      int crossings = 0;
      for (std::size_t k = onset + 1; k < std::min(end, onset + kCardRate / 100); ++k) {
        crossings += (samples[k - 1] < 0) != (samples[k] < 0);
      }
      heard.push_back({static_cast<double>(onset) / kCardRate, peak / 32767.0, crossings});
    }
    silentFor = 0;
  }
  return heard;
}

}  // namespace corvanta::testing
