/*
 * Keeps the lessons' texts in SQLite FTS5 tables, split over a fixed number of shards, and answers
 * which catalogue rows match a query and where in the lesson. Put chooses a shard by the key's
 * sum, writes lesson, parts and search row in one transaction, then records in memory the rows the
 * lesson is shown at. Those row maps are not stored, so lessons found by HeldLessons after a
 * restart must go through Place before a search returns them. Rows asks both shards and translates
 * ids to rows; Describe goes from a row back to its lesson and rereads that one lesson's texts.
 * Each shard has its own lock for its connection, and the row maps have another.
 */
#include "search/index.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <future>
#include <iterator>
#include <mutex>
#include <unordered_map>

#include "core/error.h"
#include "platform/fold.h"
#include "search/index_schema.h"
#include "search/tokenizer.h"
#include "search/words.h"
#include "sqlite/sqlite.h"

namespace corvanta::search {
namespace {

// The parts of a lesson said where it matched, in the order they are told.
enum Part { kTitlePart = 0, kChapterPart = 1, kNotePart = 2 };

// Around a match on the page, the words FTS5 shows, and at most these
// bytes of them before and after the match (a "word" may be a long run
// of letters with no blank).
constexpr int kSnippetWords = 16;
// Both limits are counted from the first byte of the match, so kMostAfter includes the matched
// word itself.
constexpr std::size_t kMostBefore = 60;
constexpr std::size_t kMostAfter = 100;

// Marks FTS5 puts around the words matched: control characters, which no
// page's text holds (PageText leaves them out).
constexpr char kMatchOpens = '\x01';
constexpr char kMatchCloses = '\x02';

// Moves `at` back to the first byte of the UTF-8 character it falls in, so that a cut there splits
// no character. Continuation bytes have the form 10xxxxxx: with a two-byte letter at bytes 4 and
// 5, 5 becomes 4 and 4 stays. Zero and the text's end are returned as they are.
std::size_t BackToCharacter(const std::string& text, std::size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

// The snippet without its marks, cut to a few words' bytes around the
// first match.
std::string AroundTheMatch(const std::string& snippet) {
  const std::size_t opens = snippet.find(kMatchOpens);
  std::string text;
  std::size_t match = 0;
  for (const char c : snippet) {
    // `opens` is an offset in the marked snippet, but nothing is dropped before the first mark, so
    // it is also the match's offset in `text`. Later opening marks come after the matched word's
    // bytes, when `text` is already longer than `opens`, and so don't move `match`.
    if (c == kMatchOpens && text.size() <= opens) match = text.size();
    if (c != kMatchOpens && c != kMatchCloses) text += c;
  }
  if (opens == std::string::npos) match = 0;
  const std::string ellipsis = "\u2026";
  std::size_t from = 0;
  // With the match at byte 200 of 400, the piece kept runs from 140 to 300, each end then moved
  // back to a character's start. A match within the first 60 bytes keeps the text from its
  // beginning.
  if (match > kMostBefore) {
    from = BackToCharacter(text, match - kMostBefore);
  }
  std::size_t to = text.size();
  if (to > match + kMostAfter) to = BackToCharacter(text, match + kMostAfter);
  if (from == 0 && to == text.size()) return text;
  std::string out = text.substr(from, to - from);
  // FTS5 may already have put its own ellipsis at this end, and a cut can land right beside it;
  // the check keeps two from standing together. SnippetOf must go on asking for the same
  // character.
  if (from > 0 && !out.starts_with(ellipsis)) out = ellipsis + out;
  if (to < text.size() && !out.ends_with(ellipsis)) out += ellipsis;
  return out;
}

// The index's columns: the title, the chapters' titles, the notes, the
// page, the workbook page.
constexpr int kColumns = 5;
// Positions in the FTS5 table as MakeTables declares it, counted from 0. That declaration, the
// order ColumnTexts returns and the INSERT in Put must change together, or a text lands in another
// column and snippets come from the wrong one.
constexpr int kPageColumn = 3;
constexpr int kWorkbookColumn = 4;
std::vector<std::string> ColumnTexts(const LessonText& t) {
  std::string chapters, notes;
  // The line break keeps the last word of one title from joining the first word of the next.
  for (const practice::Chapter& c : t.chapters) chapters += c.title + "\n";
  for (const practice::Note& n : t.notes) notes += n.text + "\n";
  return {t.title, std::move(chapters), std::move(notes), t.page, t.workbook};
}

std::string SnippetOf(int column) {
  // char(1) and char(2) are kMatchOpens and kMatchCloses, which AroundTheMatch looks for. The
  // first parameter is the FTS5 query, the second the lesson's id within its shard.
  return "SELECT snippet(search, " + std::to_string(column) + ", char(1), char(2), '\u2026', " +
         std::to_string(kSnippetWords) + ") FROM search WHERE search MATCH ? AND rowid = ?";
}

// Each word's first word of `text` that it begins, folded ("" for a word
// it has none of); how many words it has.
std::size_t FirstWordsBegun(const std::string& text, const std::vector<std::string>& words,
                            std::vector<std::string>& begun) {
  begun.assign(words.size(), std::string());
  std::size_t found = 0;
  ForEachToken(text, [&](std::string_view token, std::size_t, std::size_t) {
    if (found == words.size()) return;
    for (std::size_t w = 0; w < words.size(); ++w) {
      // One token may serve several words: for "an" and "and", the token "android" fills both and
      // counts twice. A word already filled keeps its first token, so `found` reaches words.size()
      // just when each word has one.
      if (begun[w].empty() && token.starts_with(words[w])) {
        begun[w] = token;
        ++found;
      }
    }
  });
  return found;
}

struct Part2 {
  // Read back from the number stored in the parts table, so the values of Part belong to the
  // file's format. Renumbering them needs a new kIndexVersion, or old files would tell chapters as
  // notes.
  Part kind;
  std::optional<double> time;
  std::string text;
};

}  // namespace

namespace {

// FNV-1a: the same sum of the same bytes on every run and system.
constexpr std::uint64_t kFnvStart = 14695981039346656037ull;
void AddToSum(std::uint64_t& sum, const void* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    sum = (sum ^ static_cast<const unsigned char*>(bytes)[i]) * 1099511628211ull;
  }
}

}  // namespace

std::uint64_t NotesSum(const practice::Notes& notes) {
  // Each note's time (its bits) and text.
  std::uint64_t sum = kFnvStart;
  const auto add = [&sum](const void* bytes, std::size_t n) { AddToSum(sum, bytes, n); };
  for (const practice::Note& note : notes) {
    // The time goes in by its bits, so the slightest change of it changes the sum. The order of
    // the notes counts too, and no notes at all give kFnvStart.
    const auto bits = std::bit_cast<std::uint64_t>(note.time);
    add(&bits, sizeof bits);
    add(note.text.data(), note.text.size());
    // One closing byte per note marks where its text ends and the next note's time begins.
    add("", 1);
  }
  return sum;
}

namespace {

// One of the index's files (or databases in memory), written by a thread
// of its own while the others are: a lesson lives in the one its key's
// sum names, under an id of that file's.
struct Shard {
  explicit Shard(const std::string& file) : path(file), db(OpenIndex(file)) {}

  // Runs `work` under the file's lock, noting damage in what it met.
  template <typename Work>
  auto Guarded(Work&& work) {
    // The mutex is not recursive: `work` must not call Guarded on the same shard again. Code that
    // uses the shard's connection or its kept statements belongs inside such a call.
    const std::lock_guard lock(mutex);
    try {
      return work();
    } catch (const Error&) {
      // Damage is just noted here and the error passed on; the file is removed when the Index is
      // destroyed, once its connection is closed.
      if (sqlite::LastFailureIsDamage(*db)) damaged = true;
      throw;
    }
  }

  // Call it under Guarded, as it uses a shared statement. The order by kind gives the title first,
  // then the chapters, then the notes, and Describe relies on that to report the earliest part
  // that matches.
  std::vector<Part2> PartsOf(std::int64_t id) {
    std::vector<Part2> parts;
    parts_.Bind(1, id);
    while (parts_.Step()) {
      parts.push_back({static_cast<Part>(parts_.Int(0)),
                       parts_.IsNull(1) ? std::nullopt : std::optional<double>(parts_.Real(1)),
                       parts_.Text(2)});
    }
    parts_.Reset();
    return parts;
  }

  std::mutex mutex;  // the connection and its statements
  std::string path;
  // Must stay declared before the statements: members are built in this order and destroyed in
  // reverse, so the statements are prepared on an open database and gone before it closes.
  std::unique_ptr<sqlite::Database> db;
  bool damaged = false;
  sqlite::Statement parts_ =
      db->Prepare("SELECT kind, time, text FROM parts WHERE lesson = ? ORDER BY kind, place");
  sqlite::Statement pageText_ = db->Prepare("SELECT page, workbook FROM search WHERE rowid = ?");
  sqlite::Statement page_ = db->Prepare(SnippetOf(kPageColumn));
  sqlite::Statement workbook_ = db->Prepare(SnippetOf(kWorkbookColumn));
  sqlite::Statement rows_ = db->Prepare("SELECT rowid FROM search WHERE search MATCH ?");
};

// The file of shard `n` beside the first: "x-search.sqlite", "x-search-2.sqlite".
std::string ShardPath(const std::string& path, std::size_t n) {
  // Shard 0 keeps the path as given, and shard 1 of "cache" becomes "cache-2". An empty path stays
  // empty, which gives each shard a separate database in memory.
  if (path.empty() || n == 0) return path;
  const std::string suffix = ".sqlite";
  const std::string number = "-" + std::to_string(n + 1);
  return path.ends_with(suffix) ? path.substr(0, path.size() - suffix.size()) + number + suffix
                                : path + number;
}

// A lesson's id among all the files', and back.
std::int64_t Global(std::int64_t id, std::size_t shard) {
  // With two shards, id 5 of shard 1 becomes 5 * 2 + 1 = 11; 11 % 2 gives back the shard and 11 /
  // 2 the id. SQLite numbers these lessons from 1, so no global id is 0, which leaves 0 free to
  // mean an empty row in idOf.
  return id * static_cast<std::int64_t>(Index::kShards) + static_cast<std::int64_t>(shard);
}
std::size_t ShardOfId(std::int64_t global) {
  return static_cast<std::size_t>(global % static_cast<std::int64_t>(Index::kShards));
}
std::int64_t Local(std::int64_t global) {
  return global / static_cast<std::int64_t>(Index::kShards);
}

}  // namespace

struct Index::Impl {
  explicit Impl(const std::string& path) {
    for (std::size_t n = 0; n < kShards; ++n) {
      shards.push_back(std::make_unique<Shard>(ShardPath(path, n)));
    }
  }

  // (Under the rows' lock.) Shows lesson `id` at `rows` and nowhere else.
  void Show(std::int64_t id, const std::vector<std::size_t>& rows) {
    // Keeps three things in step: idOf[row] is `id` exactly when rowsOf[id] lists the row, and
    // `placed` counts the rows of idOf that aren't 0. The lesson's old rows are given up first,
    // then the new ones taken.
    auto& at = rowsOf[id];
    for (const std::uint32_t row : at) {
      if (row < idOf.size() && idOf[row] == id) {
        idOf[row] = 0;
        --placed;
      }
    }
    at.clear();
    for (const std::size_t row : rows) {
      if (idOf.size() <= row) idOf.resize(row + 1, 0);
      if (idOf[row] != 0) {
        // The row passes from one lesson to another, so `placed` stays as it is. If lesson 7 holds
        // row 0 and lesson 9 is shown at 0 and 2, 7 loses row 0 and `placed` goes from 1 to 2. A
        // row listed twice finds itself here, is erased and added again, and ends up listed once.
        // The reference `at` survives this lookup, as unordered_map never moves its elements.
        auto& before = rowsOf[idOf[row]];
        before.erase(std::remove(before.begin(), before.end(), row), before.end());
      } else {
        ++placed;
      }
      idOf[row] = id;
      at.push_back(static_cast<std::uint32_t>(row));
    }
  }

  std::vector<std::unique_ptr<Shard>> shards;
  std::mutex rowsMutex;  // taken after a shard's lock, never before
  std::unordered_map<std::int64_t, std::vector<std::uint32_t>> rowsOf;
  std::vector<std::int64_t> idOf;  // by row; 0 for none
  std::size_t placed = 0;
};

std::size_t Index::ShardFor(std::string_view key) {
  // The result decides which file a key is looked for in on later runs as well. With another sum
  // or another kShards, a lesson already held could be put again in the other file, since a key is
  // unique only within one file.
  std::uint64_t sum = kFnvStart;
  AddToSum(sum, key.data(), key.size());
  return static_cast<std::size_t>(sum % kShards);
}

Index::Index() : impl_(std::make_unique<Impl>("")) {}
Index::Index(const std::string& path) : impl_(std::make_unique<Impl>(path)) {}
Index::~Index() {
  // The paths are copied out first because reset() destroys the shards that hold them, and the
  // files are removed after it because the connections must be closed by then. A sound shard's
  // file is kept.
  std::vector<std::string> damaged;
  for (const auto& shard : impl_->shards) {
    if (shard->damaged && !shard->path.empty()) damaged.push_back(shard->path);
  }
  impl_.reset();
  // Found damaged in use: the next search makes it anew.
  for (const std::string& path : damaged) RemoveIndex(path);
}

std::vector<Index::Held> Index::HeldLessons() const {
  // Each file on a thread of its own.
  std::vector<std::vector<Held>> of(kShards);
  const auto read = [this, &of](std::size_t n) {
    Shard& shard = *impl_->shards[n];
    shard.Guarded([&] {
      sqlite::Statement lessons = shard.db->Prepare(
          "SELECT id, key, page_size, page_time, chapters_file, chapters_size, chapters_time,"
          " notes_sum, workbook_size, workbook_time FROM lessons");
      while (lessons.Step()) {
        of[n].push_back({.id = Global(lessons.Int(0), n),
                         .key = lessons.Text(1),
                         .stamp = {.page = {lessons.Int(2), lessons.Int(3)},
                                   .chaptersFile = lessons.Text(4),
                                   .chapters = {lessons.Int(5), lessons.Int(6)},
                                   .notes = static_cast<std::uint64_t>(lessons.Int(7)),
                                   .workbook = {lessons.Int(8), lessons.Int(9)}}});
      }
    });
  };
  std::vector<std::future<void>> others;
  for (std::size_t n = 1; n < kShards; ++n)
    others.push_back(std::async(std::launch::async, read, n));
  // Shard 0 is read on the calling thread. Each thread fills only its own element of `of`, so the
  // results need no lock. If this read throws, the futures' destructors wait for the other threads
  // while `of` and `read` still exist; get() below rethrows what another thread threw.
  read(0);
  for (auto& other : others) other.get();
  std::vector<Held> held = std::move(of[0]);
  for (std::size_t n = 1; n < kShards; ++n) {
    held.insert(held.end(), std::make_move_iterator(of[n].begin()),
                std::make_move_iterator(of[n].end()));
  }
  return held;
}

void Index::Place(
    const std::vector<std::pair<std::int64_t, const std::vector<std::size_t>*>>& places) {
  // Touches the row maps alone, not the database. The ids are the global ones HeldLessons returns,
  // and the pointed-to row lists need to last only for this call.
  const std::lock_guard lock(impl_->rowsMutex);
  impl_->rowsOf.reserve(impl_->rowsOf.size() + places.size());
  for (const auto& [id, rows] : places) impl_->Show(id, *rows);
}

void Index::Put(const std::vector<Entry>& entries) {
  std::vector<std::vector<const Entry*>> of(kShards);
  for (const Entry& entry : entries) of[ShardFor(entry.key)].push_back(&entry);
  for (std::size_t n = 0; n < kShards; ++n) {
    // Each shard commits by itself: if a later one throws, the lessons put in the earlier one
    // remain.
    if (!of[n].empty()) Put(n, of[n]);
  }
}

void Index::Put(std::size_t shardNumber, const std::vector<const Entry*>& entries) {
  const std::size_t n = shardNumber;
  Shard& shard = *impl_->shards[n];
  std::vector<std::int64_t> ids;
  shard.Guarded([&] {
    sqlite::Database& db = *shard.db;
    sqlite::Transaction putting(db);
    sqlite::Statement lesson = db.Prepare(
        "INSERT INTO lessons(key, page_size, page_time, chapters_file, chapters_size,"
        " chapters_time, notes_sum, workbook_size, workbook_time)"
        " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT(key) DO UPDATE SET page_size = excluded.page_size,"
        " page_time = excluded.page_time, chapters_file = excluded.chapters_file,"
        " chapters_size = excluded.chapters_size, chapters_time = excluded.chapters_time,"
        " notes_sum = excluded.notes_sum, workbook_size = excluded.workbook_size,"
        " workbook_time = excluded.workbook_time RETURNING id");
    sqlite::Statement unsearch = db.Prepare("DELETE FROM search WHERE rowid = ?");
    sqlite::Statement unpart = db.Prepare("DELETE FROM parts WHERE lesson = ?");
    sqlite::Statement search = db.Prepare(
        "INSERT INTO search(rowid, title, chapters, notes, page, workbook)"
        " VALUES(?, ?, ?, ?, ?, ?)");
    sqlite::Statement part =
        db.Prepare("INSERT INTO parts(lesson, kind, place, time, text) VALUES(?, ?, ?, ?, ?)");
    for (const Entry* each : entries) {
      const Entry& entry = *each;
      const Stamp& s = entry.stamp;
      lesson.Bind(1, entry.key)
          .Bind(2, s.page.size)
          .Bind(3, s.page.time)
          .Bind(4, s.chaptersFile)
          .Bind(5, s.chapters.size)
          .Bind(6, s.chapters.time)
          .Bind(7, static_cast<std::int64_t>(s.notes))
          .Bind(8, s.workbook.size)
          .Bind(9, s.workbook.time);
      // The upsert returns the id whether the key is new or known, and a known key keeps its old
      // id, so the row maps stay right. One step does the whole write; the reset readies the
      // statement for the next entry.
      if (!lesson.Step()) throw Error("the search's index kept no lesson");
      const std::int64_t id = lesson.Int(0);
      lesson.Reset();
      // As the id may be an old one, its former texts must go first, or the inserts below would
      // clash with the same rowid and the same (lesson, kind, place).
      unsearch.Bind(1, id).Run();
      unpart.Bind(1, id).Run();
      const LessonText& t = entry.text;
      // Counts on through the kinds: with two chapters the title is 0, the chapters 1 and 2, and
      // the first note 3.
      int place = 0;
      part.Bind(1, id).Bind(2, kTitlePart).Bind(3, place++).BindNull(4).Bind(5, t.title).Run();
      for (const practice::Chapter& c : t.chapters) {
        part.Bind(1, id).Bind(2, kChapterPart).Bind(3, place++).Bind(4, c.start).Bind(5, c.title);
        part.Run();
      }
      for (const practice::Note& note : t.notes) {
        part.Bind(1, id).Bind(2, kNotePart).Bind(3, place++).Bind(4, note.time).Bind(5, note.text);
        part.Run();
      }
      search.Bind(1, id);
      if (entry.columns.size() == kColumns) {
        // FTS5 splits the texts into tokens inside Run, so `tokens` has to live until it returns.
        // Parameter 1 is the rowid, hence the columns start at 2.
        const UsingPrepared tokens(entry.columns);
        for (int c = 0; c < kColumns; ++c) search.Bind(c + 2, entry.columns[c].text);
        search.Run();
      } else {
        const std::vector<std::string> columns = ColumnTexts(t);
        for (int c = 0; c < kColumns; ++c) search.Bind(c + 2, columns[c]);
        search.Run();
      }
      ids.push_back(Global(id, n));
    }
    putting.Commit();
  });
  // Reached only after the commit, so a failed write leaves the row maps unchanged. A search in
  // between may find the new lesson's id, but Rows drops ids with no rows. ids[i] belongs to
  // entries[i]; if a key comes twice, the later entry's text and rows hold.
  const std::lock_guard lock(impl_->rowsMutex);
  for (std::size_t i = 0; i < entries.size(); ++i) impl_->Show(ids[i], entries[i]->rows);
}

std::vector<PreparedText> Index::PrepareColumns(const LessonText& text) {
  std::vector<PreparedText> columns;
  // Uses no index state, so the tokens can be made on any thread before Put takes the shard's
  // lock.
  for (std::string& column : ColumnTexts(text)) columns.push_back(Prepare(std::move(column)));
  return columns;
}

void Index::KeepOnly(const std::unordered_set<std::string>& keys) {
  for (std::size_t n = 0; n < kShards; ++n) {
    Shard& shard = *impl_->shards[n];
    std::vector<std::int64_t> gone;
    shard.Guarded([&] {
      sqlite::Database& db = *shard.db;
      {
        // The ids are collected first and this statement ended by its block, so that nothing is
        // deleted from a table still being read. With no keys given, every lesson goes.
        sqlite::Statement lessons = db.Prepare("SELECT id, key FROM lessons");
        while (lessons.Step()) {
          if (!keys.contains(lessons.Text(1))) gone.push_back(lessons.Int(0));
        }
      }
      if (gone.empty()) return;
      sqlite::Transaction forgetting(db);
      for (const char* sql :
           {"DELETE FROM search WHERE rowid = ?", "DELETE FROM parts WHERE lesson = ?",
            "DELETE FROM lessons WHERE id = ?"}) {
        sqlite::Statement statement = db.Prepare(sql);
        for (const std::int64_t id : gone) statement.Bind(1, id).Run();
      }
      forgetting.Commit();
    });
    const std::lock_guard lock(impl_->rowsMutex);
    for (const std::int64_t id : gone) {
      impl_->Show(Global(id, n), {});
      // SQLite may give a deleted lesson's id to a later one, so the entry is dropped as well;
      // left behind, it could lead the new lesson to the old rows.
      impl_->rowsOf.erase(Global(id, n));
    }
  }
}

void Index::Add(std::size_t row, const LessonText& lesson) {
  std::vector<Entry> entries(1);
  // Adding the same row again makes the same key, so the new text replaces the old.
  entries[0].key = "row " + std::to_string(row);
  entries[0].rows = {row};
  entries[0].text = lesson;
  Put(entries);
}

std::vector<std::size_t> Index::Rows(std::string_view query) const {
  const std::vector<std::string> words = WordsOf(platform::Fold(query));
  {
    // Nothing to find before a lesson is placed: the build waits for no query.
    const std::lock_guard lock(impl_->rowsMutex);
    if (words.empty() || impl_->placed == 0) return {};
  }
  std::vector<std::int64_t> ids;
  for (std::size_t n = 0; n < kShards; ++n) {
    Shard& shard = *impl_->shards[n];
    shard.Guarded([&] {
      sqlite::Statement& found = shard.rows_;
      found.Bind(1, QueryOf(words));
      while (found.Step()) ids.push_back(Global(found.Int(0), n));
      found.Reset();
    });
  }
  std::vector<std::size_t> rows;
  {
    const std::lock_guard lock(impl_->rowsMutex);
    for (const std::int64_t id : ids) {
      const auto it = impl_->rowsOf.find(id);
      // Lessons held but not placed have no rows and are left out. The ids come shard by shard,
      // which is why the rows are sorted at the end.
      if (it != impl_->rowsOf.end()) rows.insert(rows.end(), it->second.begin(), it->second.end());
    }
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::optional<Match> Index::Describe(std::size_t row, std::string_view query) const {
  const std::vector<std::string> words = WordsOf(platform::Fold(query));
  if (words.empty()) return std::nullopt;
  std::int64_t global = 0;
  {
    const std::lock_guard lock(impl_->rowsMutex);
    if (row >= impl_->idOf.size() || impl_->idOf[row] == 0) return std::nullopt;
    global = impl_->idOf[row];
  }
  Shard& shard = *impl_->shards[ShardOfId(global)];
  const std::int64_t id = Local(global);
  return shard.Guarded([&]() -> std::optional<Match> {
    // Told from the lesson's own texts, not from a query of the whole
    // index (a word's beginning there gathers every lesson's words first).
    const std::vector<Part2> parts = shard.PartsOf(id);
    std::vector<std::string> folded;
    for (const Part2& part : parts) folded.push_back(platform::Fold(part.text));
    sqlite::Statement& pageOf = shard.pageText_;
    std::string page, workbook;
    // If the lesson was forgotten since its row was looked up, there is no page and no parts, and
    // the first word checked below ends in no match.
    if (pageOf.Bind(1, id).Step()) {
      page = pageOf.Text(0);
      workbook = pageOf.Text(1);
    }
    pageOf.Reset();
    std::vector<std::string> onPage, inWorkbook;
    const std::size_t found = FirstWordsBegun(page, words, onPage);
    const std::size_t foundInWorkbook = FirstWordsBegun(workbook, words, inWorkbook);
    for (std::size_t w = 0; w < words.size(); ++w) {
      // A word may be met in the page, the workbook or any part; one met nowhere means the lesson
      // doesn't match. Only past this loop is it certain that some answer will be given.
      if (!onPage[w].empty() || !inWorkbook[w].empty()) continue;
      if (std::none_of(folded.begin(), folded.end(),
                       [&](const std::string& f) { return BeginsWordsOf(f, {words[w]}); })) {
        return std::nullopt;
      }
    }
    for (std::size_t p = 0; p < parts.size(); ++p) {
      if (!BeginsWordsOf(folded[p], words)) continue;
      const Part2& part = parts[p];
      if (part.kind == kTitlePart) return Match{.row = row, .where = Match::Where::kTitle};
      return Match{
          .row = row,
          .where = part.kind == kChapterPart ? Match::Where::kChapter : Match::Where::kNote,
          .time = part.time,
          .text = part.text};
    }
    // FTS5 shows the words around those found, each asked for whole.
    const auto around = [&](sqlite::Statement& snippet, const char* column,
                            const std::vector<std::string>& begun, Match::Where where) {
      // The column filter limits the match to the page or the workbook. The query is made of the
      // full words found there: for "gui" typed, "guitar" if that came first.
      snippet.Bind(1, std::string(column) + " : (" + QueryOf(begun, false) + ")").Bind(2, id);
      Match match{.row = row, .where = where, .text = {}};
      if (snippet.Step()) match.text = AroundTheMatch(snippet.Text(0));
      snippet.Reset();
      return match;
    };
    if (found == words.size()) return around(shard.page_, "page", onPage, Match::Where::kPage);
    if (foundInWorkbook == words.size()) {
      return around(shard.workbook_, "workbook", inWorkbook, Match::Where::kWorkbook);
    }
    // Or the words are spread over its fields: the title stands for the lesson.
    return Match{.row = row, .where = Match::Where::kTitle};
  });
}

std::vector<Match> Index::Find(std::string_view query) const {
  std::vector<Match> matches;
  for (const std::size_t row : Rows(query)) {
    // No lock spans Rows and Describe, so a lesson may change or lose its row between them; such a
    // row is skipped.
    if (std::optional<Match> match = Describe(row, query)) matches.push_back(std::move(*match));
  }
  return matches;
}

std::size_t Index::Size() const {
  // A lesson shown at two rows counts twice, and one held but not yet placed doesn't count.
  const std::lock_guard lock(impl_->rowsMutex);
  return impl_->placed;
}

}  // namespace corvanta::search
