// The moments a recording's samples were heard, from pieces told late by
// however long the sound system was busy.
#include "platform/stream_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>

namespace corvanta::platform {
namespace {

constexpr int kRate = 48000;
constexpr std::int64_t kPiece = 480;  // 10 ms
constexpr std::int64_t kStart = 5'000'000;

// The moment the sample at `place` really was heard, on a sound card whose
// clock runs `ppm` parts a million fast.
std::int64_t Truth(std::int64_t place, double ppm = 0) {
  return kStart +
         static_cast<std::int64_t>(static_cast<double>(place) * 1e6 / kRate / (1 + ppm * 1e-6));
}

TEST(StreamClockTest, PiecesToldLateMoveNothing) {
  StreamClock clock(kRate);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> busy(0, 30'000);
  for (std::int64_t piece = 0; piece < 1000; ++piece) {
    const std::int64_t place = piece * kPiece;
    // Now and then a piece comes back at once; most are late.
    const std::int64_t late = piece % 25 == 3 ? 0 : busy(random);
    const std::int64_t heard = clock.HeardAt(place, Truth(place) + late);
    EXPECT_GE(heard, Truth(place)) << "never before it was heard: piece " << piece;
    if (piece > 3) {
      EXPECT_LE(heard - Truth(place), 1) << "piece " << piece;
    }
  }
}

TEST(StreamClockTest, APauseOfTheSystemAndTheBurstAfterIt) {
  StreamClock clock(kRate);
  for (std::int64_t piece = 0; piece < 500; ++piece) {
    const std::int64_t place = piece * kPiece;
    // Pieces 200 to 229 held back, then handed over together.
    const std::int64_t told = piece >= 200 && piece < 230 ? Truth(230 * kPiece) : Truth(place);
    EXPECT_EQ(clock.HeardAt(place, told), Truth(place)) << "piece " << piece;
  }
}

TEST(StreamClockTest, ASoundCardsClockDriftingIsFollowed) {
  for (const double ppm : {-200.0, 200.0}) {
    StreamClock clock(kRate);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> busy(0, 20'000);
    // Ten minutes: the cards' clocks part by 120 ms over it.
    for (std::int64_t piece = 0; piece < 60'000; ++piece) {
      const std::int64_t place = piece * kPiece;
      const std::int64_t late = piece % 10 == 0 ? 0 : busy(random);
      const std::int64_t heard = clock.HeardAt(place, Truth(place, ppm) + late);
      EXPECT_LE(std::abs(heard - Truth(place, ppm)), 1'000) << ppm << " ppm, piece " << piece;
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace corvanta::platform
