/*
 * Registers with FTS5 a tokenizer that cuts text into words and folds them, and lets that folding
 * be done ahead. ForEachToken does the cutting and folding, both for Tokenize, which FTS5 calls,
 * and for Prepare, which stores the tokens. While a UsingPrepared lives, its thread's pointer
 * leads Tokenize to those stored tokens. AddFoldTokenizer must have run on a connection before its
 * tables use the tokenizer.
 */
#include "search/tokenizer.h"

#include <sqlite3.h>

#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/error.h"
#include "platform/fold.h"
#include "search/words.h"
#include "sqlite/sqlite.h"

namespace corvanta::search {
namespace {

// The tokenizer keeps no state: any pointer but null stands for it.
int theTokenizer = 0;

int Create(void*, const char**, int, Fts5Tokenizer** out) {
  *out = reinterpret_cast<Fts5Tokenizer*>(&theTokenizer);
  return SQLITE_OK;
}

// The handle is the address of a static, so there is nothing to free.
void Delete(Fts5Tokenizer*) {}

thread_local const std::vector<PreparedText>* prepared = nullptr;

const PreparedText* PreparedFor(std::string_view text) {
  if (prepared == nullptr) return nullptr;
  for (const PreparedText& p : *prepared) {
    if (p.text.size() == text.size() && std::memcmp(p.text.data(), text.data(), text.size()) == 0) {
      return &p;
    }
  }
  return nullptr;
}

int Tokenize(Fts5Tokenizer*, void* context, int flags, const char* text, int size,
             int (*token)(void*, int, const char*, int, int, int)) {
  int status = SQLITE_OK;
  // Only text being indexed is looked up among the prepared; a query's text is always folded here.
  if ((flags & FTS5_TOKENIZE_DOCUMENT) != 0) {
    if (const PreparedText* p =
            PreparedFor(std::string_view(text, static_cast<std::size_t>(size)))) {
      for (const auto& [at, length, start, end] : p->tokens) {
        status = token(context, 0, p->folded.data() + at, length, start, end);
        if (status != SQLITE_OK) break;
      }
      return status;
    }
  }
  try {
    ForEachToken(std::string_view(text, static_cast<std::size_t>(size)),
                 [&](std::string_view folded, std::size_t start, std::size_t end) {
                   // ForEachToken cannot be stopped midway, so after a failure the remaining words
                   // are passed over and the first error is kept.
                   if (status != SQLITE_OK) return;
                   status = token(context, 0, folded.data(), static_cast<int>(folded.size()),
                                  static_cast<int>(start), static_cast<int>(end));
                 });
  } catch (const std::bad_alloc&) {
    // An exception must not unwind through SQLite's C frames, so it becomes a result code.
    return SQLITE_NOMEM;
  }
  return status;
}

fts5_tokenizer kMethods = {Create, Delete, Tokenize};

fts5_api* Fts5Of(sqlite3* db) {
  // FTS5 hands out its interface through a pointer bound to this query.
  fts5_api* api = nullptr;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &statement, nullptr) != SQLITE_OK) {
    // Finalizing a null statement does nothing, so a failed prepare needs no case of its own.
    sqlite3_finalize(statement);
    return nullptr;
  }
  sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
  sqlite3_step(statement);
  sqlite3_finalize(statement);
  return api;
}

}  // namespace

void AddFoldTokenizer(sqlite::Database& db) {
  fts5_api* api = Fts5Of(db.Handle());
  if (api == nullptr || api->iVersion < 2 ||
      api->xCreateTokenizer(api, kFoldTokenizer, nullptr, &kMethods, nullptr) != SQLITE_OK) {
    throw Error("SQLite has no full-text search (FTS5)");
  }
}

void ForEachToken(std::string_view text,
                  const std::function<void(std::string_view, std::size_t, std::size_t)>& token) {
  std::string lower;
  std::vector<std::string_view> words;
  for (std::size_t i = 0; i < text.size();) {
    if (!WordCharacter(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::size_t end = i;
    bool ascii = true;
    // "Ab, c" gives "ab" with bytes 0 to 2 and "c" with bytes 4 to 5; `end` is one past the word.
    // The views handed to `token` last only for that call, since their buffer is reused or freed
    // afterwards.
    for (; end < text.size() && WordCharacter(static_cast<unsigned char>(text[end])); ++end) {
      ascii = ascii && static_cast<unsigned char>(text[end]) < 0x80;
    }
    const std::string_view word = text.substr(i, end - i);
    if (ascii) {
      lower.assign(word);
      for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      }
      token(lower, i, end);
    } else {
      // A folded letter may be one that parts words (a wide bracket's is a
      // bracket): each word of the folding is a token of its own, at the
      // place of the whole.
      const std::string folded = platform::Fold(word);
      words.clear();
      WordsIn(folded, words);
      for (const std::string_view part : words) token(part, i, end);
    }
    i = end;
  }
}

PreparedText Prepare(std::string text) {
  PreparedText p{.text = std::move(text), .folded = {}, .tokens = {}};
  ForEachToken(p.text, [&p](std::string_view folded, std::size_t start, std::size_t end) {
    // Places are kept as offsets because `folded` may move as it grows: "Ab cd" gives "abcd" with
    // {0, 2, 0, 2} and {2, 2, 3, 5}.
    p.tokens.push_back({static_cast<int>(p.folded.size()), static_cast<int>(folded.size()),
                        static_cast<int>(start), static_cast<int>(end)});
    p.folded += folded;
  });
  return p;
}

// Keeps the address, not a copy: the vector must outlive this object. The earlier pointer is put
// back at the end, so nested uses must end in reverse order, on the same thread.
UsingPrepared::UsingPrepared(const std::vector<PreparedText>& p) : before_(prepared) {
  prepared = &p;
}

UsingPrepared::~UsingPrepared() { prepared = before_; }

}  // namespace corvanta::search
