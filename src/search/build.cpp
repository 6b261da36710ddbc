#include "search/build.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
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
  // Each key once, in the catalogue's order, with its rows.
  std::vector<std::string> keys;
  std::unordered_map<std::string, std::vector<std::size_t>> rowsOf;
  for (std::size_t row = 0; row < lessons.count; ++row) {
    auto [at, added] = rowsOf.try_emplace(lessons.key(row));
    if (added) keys.push_back(at->first);
    at->second.push_back(row);
  }
  // What the index held is found at once, checked while it is shown: those
  // rows are in from the start.
  std::unordered_map<std::string, Index::Held> held;
  std::size_t heldRows = 0;
  {
    std::vector<std::pair<std::int64_t, std::vector<std::size_t>>> places;
    for (Index::Held& h : index.HeldLessons()) {
      const auto rows = rowsOf.find(h.key);
      if (rows == rowsOf.end()) continue;
      places.emplace_back(h.id, rows->second);
      heldRows += rows->second.size();
      std::string key = h.key;
      held.emplace(std::move(key), std::move(h));
    }
    index.Place(places);
  }

  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Index::Entry> waiting;
  std::size_t waitingBytes = 0;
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
  std::exception_ptr failure;
  const auto halted = [&] { return failed.load() || stop(); };

  std::atomic<std::size_t> next{0};
  const auto read = [&] {
    for (std::size_t i; !halted() && (i = next.fetch_add(1)) < keys.size();) {
      const std::string& key = keys[i];
      const std::vector<std::size_t>& rows = rowsOf.at(key);
      const auto h = held.find(key);
      const std::string was = h != held.end() ? h->second.stamp.chaptersFile : std::string();
      const Stamp before = lessons.stamp(rows[0], was);
      if (h != held.end() && before == h->second.stamp) continue;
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
      changed.wait(lock,
                   [&] { return waiting.empty() || waitingBytes < kMostWaiting || halted(); });
      waitingBytes += bytes;
      waiting.push_back(std::move(entry));
      changed.notify_all();
    }
    const std::lock_guard lock(mutex);
    --reading;
    changed.notify_all();
  };
  std::vector<std::jthread> readers;
  for (unsigned i = 0; i < std::max(1u, threads); ++i) readers.emplace_back(read);

  // This thread writes what the readers read.
  for (;;) {
    std::vector<Index::Entry> batch;
    std::size_t rows = 0;
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return !waiting.empty() || reading == 0; });
      if (waiting.empty() || halted()) break;
      std::size_t bytes = 0;
      while (!waiting.empty() && batch.size() < kBatchLessons && bytes < kBatchBytes) {
        const std::size_t size = BytesOf(waiting.front());
        bytes += size;
        waitingBytes -= size;
        // A lesson held and read again was in already.
        if (!held.contains(waiting.front().key)) rows += waiting.front().rows.size();
        batch.push_back(std::move(waiting.front()));
        waiting.pop_front();
      }
      changed.notify_all();
    }
    try {
      index.Put(batch);
    } catch (...) {
      failure = std::current_exception();
      failed = true;
      break;
    }
    const std::lock_guard lock(mutex);
    tell(rows);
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
  index.KeepOnly({keys.begin(), keys.end()});
}

CourseLessons LessonsRead(std::size_t rows, std::function<LessonText(std::size_t row)> read) {
  return {.count = rows,
          .key = [](std::size_t row) { return "row " + std::to_string(row); },
          .stamp = [](std::size_t, const std::string&) { return Stamp{}; },
          .read = std::move(read)};
}

}  // namespace corvanta::search
