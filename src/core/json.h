#pragma once

// JSON, written and read: the checker's report for build servers and what
// passes between the program and the practice script in a lesson's page.
// The reader takes whatever text it is given (a page may send anything)
// and answers nothing for what is not one whole JSON value.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace corvanta::json {

// A JSON string: the text between quotes, escaped. Bytes that are not
// UTF-8 (a file name from elsewhere) become U+FFFD, so that the document
// stays valid.
std::string Quote(std::string_view text);

// A JSON number, the shortest text that reads back as the same double;
// "null" for a value JSON has no number for (NaN, infinity). The progress
// file writes its numbers with it too.
std::string Number(double value);

// Writes one object, its members in the order they are added.
class Object {
 public:
  // `json` is a value already written: Quote(...), Number(...), "true", an
  // Object's Text(), ...
  Object& Add(std::string_view name, std::string_view json);
  std::string Text() const { return "{" + members_ + "}"; }

 private:
  std::string members_;
};

// Writes an array of `items`, each written by `write` (an item to its JSON).
template <typename Items, typename Write>
std::string ArrayOf(const Items& items, Write write) {
  std::string out = "[";
  for (const auto& item : items) {
    if (out.size() > 1) out += ",";
    out += write(item);
  }
  return out + "]";
}

// A value as read.
struct Value;
using Array = std::vector<Value>;
using Members = std::map<std::string, Value, std::less<>>;
struct Value {
  std::variant<std::nullptr_t, bool, double, std::string, Array, Members> data = nullptr;

  bool IsNull() const { return std::holds_alternative<std::nullptr_t>(data); }
  // The value when it is of that kind; nothing otherwise.
  std::optional<bool> Bool() const;
  std::optional<double> Number() const;  // always finite
  const std::string* String() const;
  const Array* Items() const;
  // A member of an object; nothing when this is no object or has none.
  const Value* Member(std::string_view name) const;
};

// Arrays and objects nest at most this deep in what is read; deeper text
// is not read (a page cannot make the reader recurse without end).
inline constexpr int kMaxDepth = 32;

// One JSON value that is the whole text (blanks around it aside): strings
// decoded to UTF-8 (lone surrogates become U+FFFD), numbers that overflow
// a double refused. A name given twice in an object keeps its last value.
std::optional<Value> Parse(std::string_view text);

}  // namespace corvanta::json
