#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace corvanta::wincompat {

// An index from text keys to positions in a table kept elsewhere. Course
// catalogues can name tens of thousands of files and sections; open slots
// of 8 bytes (a hash fragment and a position) stay in the processor's cache
// far better than a node per key, which at that size decides the speed.
// `KeyOf(position)` gives the key stored at a position.
template <typename KeyOf>
class FlatIndex {
 public:
  explicit FlatIndex(KeyOf keyOf) : keyOf_(std::move(keyOf)) {}

  // Adds a position; several positions may share a key.
  void Add(std::size_t position) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    Place(Hash(keyOf_(position)), position);
    ++count_;
  }

  // Calls `visit(position)` for each position whose key is `key`, in no
  // particular order.
  template <typename Visit>
  void ForEach(std::string_view key, Visit visit) const {
    if (slots_.empty()) return;
    const std::uint32_t h = Hash(key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = h & mask; slots_[at] != 0; at = (at + 1) & mask) {
      if ((slots_[at] >> 32) != h) continue;
      const std::size_t position = (slots_[at] & 0xFFFFFFFFu) - 1;
      if (keyOf_(position) == key) visit(position);
    }
  }

  // The first position added with this key, if any.
  bool Find(std::string_view key, std::size_t& position) const {
    bool found = false;
    ForEach(key, [&](std::size_t p) {
      if (!found || p < position) position = p;
      found = true;
    });
    return found;
  }

 private:
  static std::uint32_t Hash(std::string_view key) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
  }

  void Place(std::uint32_t h, std::size_t position) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = h & mask;
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = (std::uint64_t{h} << 32) | (position + 1);
  }

  void Grow() {
    std::vector<std::uint64_t> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, 0);
    for (const std::uint64_t slot : old) {
      if (slot != 0) Place(static_cast<std::uint32_t>(slot >> 32), (slot & 0xFFFFFFFFu) - 1);
    }
  }

  KeyOf keyOf_;
  std::vector<std::uint64_t> slots_;  // 0: empty; else hash << 32 | (position + 1)
  std::size_t count_ = 0;
};

}  // namespace corvanta::wincompat
