/*
 * Turns an input file into checked words: the bytes are read whole and cut into lines, and each
 * non-empty line is converted to the engine code page and kept with its line number. The first bad
 * line ends the work with a message on standard error. CheckNoBlanks is a separate pass over the
 * words ReadWordList produced, so a caller that allows blanks can leave it out.
 */
#include "tools/lexc/input_text.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "platform/code_page.h"
#include "tools/writers/short_quote.h"

namespace lexc {

bool ReadInputFile(const std::string& path, std::string& data, std::string* why) {
  std::error_code ec;
  // A folder is ruled out first because on some systems a stream opens on one and only reading it
  // fails.
  if (std::filesystem::is_directory(path, ec)) {
    if (why) *why = "is a folder, not a file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (in) data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in || in.bad()) {
    if (why) *why = std::filesystem::exists(path, ec) ? "cannot be read" : "does not exist";
    return false;
  }
  return true;
}

// The views point into text, which must outlive them. "a\r\n\nb" gives "a", "" and "b"; a line end
// at the very end adds no empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    // The clamp matters for a last line without LF, where end + 1 would pass the end of the view.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

bool CheckWord(std::string_view utf8, std::string& ansi, std::string& why) {
  ansi = platform::Utf8ToAnsi(utf8);
  // Converting back must give the same bytes; a character lost or replaced on the way shows up as
  // a difference.
  if (platform::AnsiToUtf8(ansi) != utf8) {
    why = Quote(utf8) + " is not UTF-8 that the engine code page holds";
    return false;
  }
  // The cast is needed where char is signed: "é", 0xE9, would be negative there and count as a
  // control character.
  for (char c : ansi)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') {
      why = "a control character in " + Quote(utf8);
      return false;
    }
  return true;
}

void InputError(const char* command, const std::string& path, std::size_t line,
                const std::string& message) {
  std::cerr << "lexc " << command << ": " << path << ": ";
  if (line) std::cerr << "line " << line << ": ";
  std::cerr << message << "\n";
}

bool ReadWordList(const char* command, const std::string& path, std::string_view text,
                  std::vector<WordLine>& words) {
  const std::vector<std::string_view> lines = SplitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    // Empty lines are skipped but counted, so the number matches the one an editor shows.
    WordLine word{std::string(lines[i]), {}, i + 1};
    std::string why;
    if (!CheckWord(word.utf8, word.ansi, why)) {
      InputError(command, path, word.line, why);
      return false;
    }
    words.push_back(std::move(word));
  }
  if (words.empty()) {
    InputError(command, path, 0, "no words in it");
    return false;
  }
  return true;
}

bool CheckNoBlanks(const char* command, const std::string& path, const std::vector<WordLine>& words) {
  for (const WordLine& w : words) {
    const std::size_t blank = w.utf8.find(' ');
    if (blank == std::string::npos) continue;
    // The first blank alone does not decide: in "a b " it is at 1, but the last character is a
    // blank too.
    const bool at_end = blank == 0 || w.utf8.back() == ' ';
    InputError(command, path, w.line,
               Quote(w.utf8) + (at_end ? " has blanks at its ends" : " holds a blank") +
                   ": a word list holds one word a line, without blanks");
    return false;
  }
  return true;
}

const char kWordListHelp[] =
    "The word list is a UTF-8 text file with one word a line, as Debian's /usr/share/dict\n"
    "lists are: LF or CR LF line ends, a leading byte-order mark skipped, empty lines skipped.\n"
    "Each word is taken as written, case included (\"London\" is found only with its capital);\n"
    "a line with a blank, a control character or a character that Windows-1252 cannot hold\n"
    "is refused with its line number, and nothing is written.\n";

// Signs, spaces, trailing characters as in "12x" and values too large for size_t are refused.
// After "12x" value is already 12, so it means nothing when the answer is false.
bool ParseCount(std::string_view text, std::size_t& value) {
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value);
  return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

}  // namespace lexc
