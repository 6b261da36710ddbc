// The microphone as the system gives it, on a desktop whose default source
// is a virtual one: what a test plays into the sink "mic" is what the
// program hears. The tuner's readings are measured through it, a take is
// recorded from it, it is open only while it is used, and no microphone is
// told as such.
#include "platform/microphone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "synth.h"
#include "takes/wav.h"
#include "test_support.h"
#include "tuner/note.h"
#include "tuner/pitch.h"
#include "tuner/tuning.h"
#include "virtual_microphone.h"

namespace corvanta {
namespace {

constexpr double kRate = platform::kMicrophoneRate;
constexpr std::size_t kSecond = platform::kMicrophoneRate;  // samples

// What the microphone heard, gathered from its thread.
class Heard {
 public:
  platform::OnSamples Taker() {
    return [this](std::span<const float> samples, platform::HeardAt) {
      std::lock_guard lock(mutex_);
      samples_.insert(samples_.end(), samples.begin(), samples.end());
      changed_.notify_all();
    };
  }
  // Waits (a minute at most) until `enough` holds of what was heard.
  bool WaitFor(const std::function<bool(const std::vector<float>&)>& enough) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return enough(samples_); });
  }
  std::vector<float> Samples() {
    std::lock_guard lock(mutex_);
    return samples_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<float> samples_;
};

// Plays `sound` into the virtual microphone's sink, as a student plays
// into a microphone; returns once it has all been handed to the server.
void PlayIntoMicrophone(const std::vector<float>& sound) {
  testing::TempDir dir;
  const std::string raw = (dir.path() / "sound.raw").string();
  {
    std::ofstream out(raw, std::ios::binary);
    out.write(reinterpret_cast<const char*>(sound.data()),
              static_cast<std::streamsize>(sound.size() * sizeof(float)));
  }
  const std::string command =
      "pacat --playback --device=mic --format=float32le --rate=48000 --channels=1 "
      "--latency-msec=20 '" +
      raw + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The index of the first sample louder than -40 dBFS.
std::size_t Onset(const std::vector<float>& samples) {
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) > 0.01f) return i;
  }
  return samples.size();
}

class MicrophoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("PULSE_SERVER") == nullptr) {
      FAIL() << "the tests' desktop gives each test a sound server (scripts/with-desktop.sh)";
    }
  }
};

TEST_F(MicrophoneTest, ASteadyToneReadsWithinACentAndSilenceReadsNoNote) {
  auto microphone = platform::SystemMicrophone();
  Heard heard;
  std::string detail;
  ASSERT_EQ(microphone->Open(heard.Taker(), detail), "") << detail;
  EXPECT_TRUE(microphone->IsOpen());
  // Nothing played: half a second of silence is no note.
  ASSERT_TRUE(heard.WaitFor([](const auto& s) { return s.size() >= kSecond / 2; }));
  {
    tuner::PitchTracker tracker(kRate);
    const std::vector<float> quiet = heard.Samples();
    tracker.Feed(quiet);
    EXPECT_FALSE(tracker.Reading().has_value()) << tracker.Reading()->hz;
  }
  std::thread player([] { PlayIntoMicrophone(synth::Tone(110.0, kRate, 2.0, 0.5)); });
  ASSERT_TRUE(heard.WaitFor([](const auto& s) {
    const std::size_t onset = Onset(s);
    return onset < s.size() && s.size() - onset >= kSecond * 3 / 2;
  }));
  player.join();
  microphone->Close();
  const std::vector<float> all = heard.Samples();
  const std::size_t onset = Onset(all);
  tuner::PitchTracker tracker(kRate);
  int readings = 0;
  // From a quarter second after the tone starts, every reading is A2 within a cent.
  const std::size_t from = onset + static_cast<std::size_t>(kRate / 4);
  const std::size_t to = onset + static_cast<std::size_t>(kRate * 1.5);
  tracker.Feed(std::span(all).subspan(0, from));
  for (std::size_t at = from; at + 1200 <= to; at += 1200) {
    tracker.Feed(std::span(all).subspan(at, 1200));
    ASSERT_TRUE(tracker.Reading().has_value()) << static_cast<double>(at - onset) / kRate;
    const auto note = tuner::NearestNote(tracker.Reading()->hz);
    EXPECT_EQ(tuner::NoteName(note->midi), "A2");
    EXPECT_NEAR(note->cents, 0, 1.0) << static_cast<double>(at - onset) / kRate << " s";
    ++readings;
  }
  EXPECT_GT(readings, 40);
}

TEST_F(MicrophoneTest, EachOpenStringPluckedReadsItsNoteWithinHalfASecond) {
  auto microphone = platform::SystemMicrophone();
  Heard heard;
  std::string detail;
  ASSERT_EQ(microphone->Open(heard.Taker(), detail), "") << detail;
  // The six strings one after another, a second apart.
  std::vector<float> plucks;
  for (const int string : tuner::kStandardTuning) {
    const std::vector<float> pluck =
        synth::Pluck(tuner::NoteHz(string), kRate, 1.0, static_cast<unsigned>(string));
    plucks.insert(plucks.end(), pluck.begin(), pluck.end());
  }
  const std::vector<float> silence = synth::Silence(kRate, 0.3);
  plucks.insert(plucks.end(), silence.begin(), silence.end());
  std::thread player([&] { PlayIntoMicrophone(plucks); });
  ASSERT_TRUE(heard.WaitFor([&](const auto& s) {
    const std::size_t onset = Onset(s);
    return onset < s.size() && s.size() - onset >= plucks.size();
  }));
  player.join();
  microphone->Close();
  const std::vector<float> all = heard.Samples();
  const std::size_t onset = Onset(all);
  for (std::size_t i = 0; i < tuner::kStrings; ++i) {
    const int string = tuner::kStandardTuning[i];
    SCOPED_TRACE(tuner::NoteName(string));
    const std::size_t start = onset + i * static_cast<std::size_t>(kRate);
    tuner::PitchTracker tracker(kRate);
    tracker.Feed(std::span(all).subspan(start, static_cast<std::size_t>(kRate / 2)));
    ASSERT_TRUE(tracker.Reading().has_value());
    EXPECT_NEAR(tuner::CentsBetween(tracker.Reading()->hz, tuner::NoteHz(string)), 0, 3.0);
    EXPECT_EQ(tuner::NearestString(tuner::kStandardTuning, tracker.Reading()->hz), i);
  }
}

TEST_F(MicrophoneTest, ATakeRecordedFromItReadsBackAsWhatWasPlayed) {
  testing::TempDir dir;
  const std::string path = (dir.path() / "take.wav").string();
  std::string error;
  auto writer = takes::WavWriter::Create(path, {.rate = platform::kMicrophoneRate}, error);
  ASSERT_NE(writer, nullptr) << error;
  std::mutex mutex;
  std::size_t written = 0;
  auto microphone = platform::SystemMicrophone();
  std::string detail;
  ASSERT_EQ(microphone->Open(
                [&](std::span<const float> samples, platform::HeardAt) {
                  std::lock_guard lock(mutex);
                  if (writer->Write(samples).empty()) written += samples.size();
                },
                detail),
            "")
      << detail;
  PlayIntoMicrophone(synth::Tone(196.0, kRate, 1.0, 0.5));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    {
      std::lock_guard lock(mutex);
      if (written >= kSecond * 6 / 5) break;
    }
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the microphone went quiet";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  microphone->Close();
  ASSERT_EQ(writer->Finish(), "");
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  const takes::WavReading reading = takes::ReadWav(bytes);
  ASSERT_TRUE(reading.sound.has_value()) << reading.error;
  const std::vector<float>& samples = reading.sound->samples;
  const std::size_t onset = Onset(samples);
  ASSERT_LT(onset + kSecond / 2, samples.size());
  tuner::PitchTracker tracker(kRate);
  tracker.Feed(std::span(samples).subspan(onset, static_cast<std::size_t>(kRate / 2)));
  ASSERT_TRUE(tracker.Reading().has_value());
  EXPECT_NEAR(tuner::CentsBetween(tracker.Reading()->hz, 196.0), 0, 1.0);
}

// Each sample comes with the moment it was heard, from the first on: a
// click played at a known moment is heard then, no earlier, and hardly
// later (the sound server's buffer). The sound server's own clock told the
// first second's samples up to 400 ms early.
TEST_F(MicrophoneTest, EachSampleComesWithTheMomentItWasHeard) {
  std::mutex mutex;
  std::vector<std::int64_t> heardUs;  // each click's
  bool inClick = false;
  auto microphone = platform::SystemMicrophone();
  std::string detail;
  ASSERT_EQ(microphone->Open(
                [&](std::span<const float> samples, platform::HeardAt at) {
                  std::lock_guard lock(mutex);
                  for (std::size_t i = 0; i < samples.size(); ++i) {
                    const bool loud = std::abs(samples[i]) > 0.4f;
                    if (loud && !inClick) {
                      heardUs.push_back(at + static_cast<std::int64_t>(i) * 1'000'000 /
                                                 platform::kMicrophoneRate);
                    }
                    inClick = loud || (inClick && std::abs(samples[i]) > 0.01f);
                  }
                },
                detail),
            "")
      << detail;
  testing::ClickFeeder clicks;
  ASSERT_TRUE(clicks.Feeding());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    {
      std::lock_guard lock(mutex);
      if (heardUs.size() >= 12) break;
    }
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no clicks heard";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  microphone->Close();
  std::string told;
  for (const std::int64_t at : heardUs) {
    const double n = std::round(static_cast<double>(at - clicks.ClickUs(0)) /
                                (testing::ClickFeeder::kEveryMs * 1000.0));
    const double late =
        static_cast<double>(at - clicks.ClickUs(static_cast<std::int64_t>(n))) / 1000;
    told += std::to_string(late) + " ";
    EXPECT_GE(late, -2.0) << "heard before it was played";
    // (The virtual microphone's own buffer: 4 to 25 ms here.)
    EXPECT_LE(late, 40.0) << "heard long after it was played";
  }
  std::cout << "clicks heard after they were played, ms: " << told << "\n";
}

TEST_F(MicrophoneTest, ItIsOpenOnlyWhileItIsUsed) {
  ASSERT_EQ(testing::Recordings(), 0) << "no program here records yet";
  auto microphone = platform::SystemMicrophone();
  Heard heard;
  std::string detail;
  ASSERT_EQ(microphone->Open(heard.Taker(), detail), "") << detail;
  ASSERT_TRUE(heard.WaitFor([](const auto& s) { return !s.empty(); }));
  EXPECT_EQ(testing::Recordings(), 1);
  microphone->Close();
  EXPECT_FALSE(microphone->IsOpen());
  EXPECT_EQ(testing::Recordings(), 0);
  // Open again, and closed by its end.
  ASSERT_EQ(microphone->Open(heard.Taker(), detail), "") << detail;
  EXPECT_EQ(testing::Recordings(), 1);
  microphone.reset();
  EXPECT_EQ(testing::Recordings(), 0);
}

TEST_F(MicrophoneTest, NoMicrophoneIsToldAsSuch) {
  // A desktop without a sound server, on a machine without sound devices
  // (ALSA told of none, whatever this machine has).
  testing::TempDir dir;
  dir.Write("asound.conf", "");
  ::setenv("PULSE_SERVER", "unix:/nonexistent/native", 1);
  ::setenv("ALSA_CONFIG_PATH", (dir.path() / "asound.conf").c_str(), 1);
  auto microphone = platform::SystemMicrophone();
  Heard heard;
  std::string detail;
  EXPECT_EQ(microphone->Open(heard.Taker(), detail), platform::kNoMicrophone);
  EXPECT_FALSE(microphone->IsOpen());
  microphone->Close();
}

}  // namespace
}  // namespace corvanta
