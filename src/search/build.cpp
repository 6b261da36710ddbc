#include "search/build.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace corvanta::search {
namespace {

// Lessons go to the index in batches (a transaction each: FTS5 writes a
// segment a transaction) of at most so many, or so many bytes of text.
constexpr std::size_t kBatchLessons = 1024;
constexpr std::size_t kBatchBytes = 8u << 20;
// The lessons read and not yet written wait within this many bytes: the
// readers wait beyond it.
constexpr std::size_t kMostWaiting = 32u << 20;

std::size_t BytesOf(const Index::Entry& entry) {
  std::size_t bytes = entry.text.page.size();
  for (const PreparedText& c : entry.columns) {
    bytes += c.text.size() + c.folded.size() + c.tokens.size() * sizeof c.tokens[0];
  }
  return bytes;
}

}  // namespace

void BuildIndex(Index& index, const CourseLessons& lessons, unsigned threads,
                const std::function<void(std::size_t done)>& progress,
                const std::function<bool()>& stop) {
  // What the index held is read meanwhile.
  std::future<std::vector<Index::Held>> heldBefore =
      std::async(std::launch::async, [&index] { return index.HeldLessons(); });
  // Each key once, in the catalogue's order, with its rows (and what the
  // index held under it).
  struct Lesson {
    std::vector<std::size_t> rows;
    const Index::Held* held = nullptr;
  };
  std::unordered_map<std::string, Lesson> lessonOf;
  lessonOf.reserve(lessons.count);
  std::vector<std::pair<const std::string*, Lesson*>> keys;
  for (std::size_t row = 0; row < lessons.count; ++row) {
    auto [at, added] = lessonOf.try_emplace(lessons.key(row));
    if (added) keys.emplace_back(&at->first, &at->second);
    at->second.rows.push_back(row);
  }
  // What the index held is found at once, checked while it is shown: those
  // rows are in from the start.
  const std::vector<Index::Held> held = heldBefore.get();
  std::size_t heldRows = 0;
  {
    std::vector<std::pair<std::int64_t, const std::vector<std::size_t>*>> places;
    places.reserve(held.size());
    for (const Index::Held& h : held) {
      const auto at = lessonOf.find(h.key);
      if (at == lessonOf.end()) continue;
      at->second.held = &h;
      places.emplace_back(h.id, &at->second.rows);
      heldRows += at->second.rows.size();
    }
    index.Place(places);
  }

  std::mutex mutex;
  std::condition_variable changed;
  // What the readers read waits for the writer of its file.
  std::vector<std::deque<Index::Entry>> waiting(Index::kShards);
  std::size_t waitingBytes = 0;
  const auto noneWaits = [&] {
    return std::all_of(waiting.begin(), waiting.end(), [](const auto& w) { return w.empty(); });
  };
  unsigned reading = std::max(1u, threads);
  std::size_t done = heldRows, told = 0;
  if (heldRows > 0) progress(told = heldRows);
  const auto tell = [&](std::size_t rows) {
    // (Under the lock.)
    done += rows;
    if (done > told) progress(told = done);
  };

  // A write that fails (a full disk) ends the build as a stop does, and is
  // told when the readers are done.
  std::atomic<bool> failed{false};
  std::exception_ptr failure;  // the first
  const auto halted = [&] { return failed.load() || stop(); };

  std::atomic<std::size_t> next{0};
  const auto read = [&] {
    for (std::size_t i; !halted() && (i = next.fetch_add(1)) < keys.size();) {
      const std::string& key = *keys[i].first;
      const std::vector<std::size_t>& rows = keys[i].second->rows;
      const Index::Held* h = keys[i].second->held;
      const Stamp before = lessons.stamp(rows[0], h != nullptr ? h->stamp.chaptersFile : "");
      if (h != nullptr && before == h->stamp) continue;
      Index::Entry entry;
      entry.key = key;
      entry.rows = rows;
      entry.text = lessons.read(rows[0]);
      // The page as it was before it was read: changed meanwhile, it is
      // read again next time.
      entry.stamp = lessons.stamp(rows[0], entry.text.chaptersFile);
      entry.stamp.page = before.page;
      entry.columns = Index::PrepareColumns(entry.text);
      // The page's text goes in as its column's: not kept twice meanwhile.
      std::string().swap(entry.text.page);
      const std::size_t bytes = BytesOf(entry);
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return noneWaits() || waitingBytes < kMostWaiting || halted(); });
      waitingBytes += bytes;
      waiting[Index::ShardFor(entry.key)].push_back(std::move(entry));
      changed.notify_all();
    }
    const std::lock_guard lock(mutex);
    --reading;
    changed.notify_all();
  };
  std::vector<std::jthread> readers;
  for (unsigned i = 0; i < std::max(1u, threads); ++i) readers.emplace_back(read);

  // A writer for each file, side by side.
  const auto write = [&](std::size_t n) {
    std::deque<Index::Entry>& mine = waiting[n];
    for (;;) {
      std::vector<Index::Entry> batch;
      std::size_t rows = 0;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !mine.empty() || reading == 0 || halted(); });
        if (mine.empty() || halted()) break;
        std::size_t bytes = 0;
        while (!mine.empty() && batch.size() < kBatchLessons && bytes < kBatchBytes) {
          const std::size_t size = BytesOf(mine.front());
          bytes += size;
          waitingBytes -= size;
          // A lesson held and read again was in already.
          if (lessonOf.at(mine.front().key).held == nullptr) rows += mine.front().rows.size();
          batch.push_back(std::move(mine.front()));
          mine.pop_front();
        }
        changed.notify_all();
      }
      try {
        index.Put(batch);
      } catch (...) {
        const std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        failed = true;
        changed.notify_all();
        break;
      }
      const std::lock_guard lock(mutex);
      tell(rows);
    }
  };
  {
    std::vector<std::jthread> writers;
    for (std::size_t n = 1; n < Index::kShards; ++n) writers.emplace_back(write, n);
    write(0);
  }
  {
    // Stopped: the readers are let go of what they wait for.
    const std::lock_guard lock(mutex);
    changed.notify_all();
  }
  readers.clear();
  if (failure) std::rethrow_exception(failure);
  if (stop()) return;
  {
    const std::lock_guard lock(mutex);
    if (done > told) progress(told = done);
  }
  std::unordered_set<std::string> kept;
  for (const auto& [key, lesson] : keys) kept.insert(*key);
  index.KeepOnly(kept);
}

CourseLessons LessonsRead(std::size_t rows, std::function<LessonText(std::size_t row)> read) {
  return {.count = rows,
          .key = [](std::size_t row) { return "row " + std::to_string(row); },
          .stamp = [](std::size_t, const std::string&) { return Stamp{}; },
          .read = std::move(read)};
}

}  // namespace corvanta::search
