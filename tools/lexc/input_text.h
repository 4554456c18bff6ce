// What every lexc command does with its input: read a file (a folder is no file), split a
// word list into lines, check a line's encoding, parse a count, and quote a short piece
// of a bad line in an error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/writers/short_quote.h"

namespace lexc {

using writers::Quote;

// Reads a whole input file; false with the reason ("is a folder", "cannot be read").
bool ReadInputFile(const std::string& path, std::string& data, std::string* why = nullptr);

// The lines of a text: a leading byte-order mark is skipped, CR LF ends like LF.
std::vector<std::string_view> SplitLines(std::string_view text);

// A word in UTF-8 that the engine code page holds, without control characters; false
// with the reason otherwise. ansi receives it in the engine code page.
bool CheckWord(std::string_view utf8, std::string& ansi, std::string& why);

// "lexc COMMAND: PATH: line N: message" on standard error (no line part when line is 0).
void InputError(const char* command, const std::string& path, std::size_t line,
                const std::string& message);

struct WordLine {
  std::string utf8;  // as the list holds it
  std::string ansi;  // in the engine code page
  std::size_t line = 0;
};

// The non-empty lines of a UTF-8 word list, each checked by CheckWord. False, with the
// error shown, on the first bad line or when the list holds no word at all.
bool ReadWordList(const char* command, const std::string& path, std::string_view text,
                  std::vector<WordLine>& words);

// Every word of a word list without blanks: a line "  spaced  " would be stored with them
// and never match a word. False, with the first such line shown, otherwise.
bool CheckNoBlanks(const char* command, const std::string& path, const std::vector<WordLine>& words);

// What "lexc help adm" and "lexc help adu" say of the word list they read.
extern const char kWordListHelp[];

// A whole non-negative decimal number.
bool ParseCount(std::string_view text, std::size_t& value);

}  // namespace lexc
