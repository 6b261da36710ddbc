#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvanta::wincompat {

// Course files are authored on Windows, where an 8-bit text is in the ANSI
// code page (Windows-1252 for the publishers we know of). Inside the program
// every text is UTF-8; these turn a file's bytes into that form.

bool IsValidUtf8(std::string_view bytes);
// Appends a code point as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);
// The length of the valid UTF-8 sequence at bytes[i]; 0 when there is none.
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t i);

std::string Windows1252ToUtf8(std::string_view bytes);

// Unpaired surrogates become U+FFFD; an odd trailing byte is dropped.
std::string Utf16LeToUtf8(std::string_view bytes);

// How a course's text file is read: UTF-16LE with its byte-order mark,
// UTF-8 (byte-order mark skipped) when the bytes are valid UTF-8, and
// Windows-1252 otherwise.
enum class CourseEncoding { kUtf16Le, kUtf8, kUtf8WithBom, kWindows1252 };
CourseEncoding DetectCourseEncoding(std::string_view bytes);

// The text in UTF-8, read as DetectCourseEncoding says.
std::string DecodeCourseText(std::string_view bytes);
// The same, keeping the bytes' own buffer where they are UTF-8 already.
std::string DecodeCourseText(std::string&& bytes);

// Cuts to at most maxChars code points without splitting a sequence.
std::string_view TruncateUtf8(std::string_view text, std::size_t maxChars);

// Case folding as Windows compares file and key names: ASCII, Latin-1 and
// Latin Extended-A letters; other characters compare as they are.
std::string FoldCase(std::string_view utf8);

}  // namespace corvanta::wincompat
