#include "tools/qcheck/check_text.h"

#include <algorithm>
#include <cstdio>

namespace qcheck {

bool DecodeText(const std::string& bytes, platform::AnsiString& text, TextForm& form,
                std::string& error) {
  text.clear();
  form = TextForm();
  std::size_t at = 0;
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    form.byte_order_mark = true;
    at = 3;
  }
  std::size_t line = 1, column = 1;
  text.reserve(bytes.size() - at + static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
  while (at < bytes.size()) {
    // Plain ASCII other than a line break is its own engine character: copied in runs.
    std::size_t run = at;
    while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80 && bytes[run] != '\n')
      ++run;
    if (run > at) {
      text.append(bytes, at, run - at);
      column += run - at;
      at = run;
      continue;
    }
    char32_t cp = 0;
    const std::size_t length = platform::DecodeUtf8(bytes, at, cp);
    if (length == 0) {
      error = "line " + std::to_string(line) + ", column " + std::to_string(column) +
              ": the text is not valid UTF-8";
      return false;
    }
    if (cp == '\n') {
      const bool crlf = !text.empty() && text.back() == '\r';
      if (crlf) text.pop_back();
      form.crlf.push_back(crlf);
      text += "\r\n";
      ++line;
      column = 1;
    } else {
      char c = 0;
      if (!platform::UnicodeToAnsiChar(cp, c)) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
        error = "line " + std::to_string(line) + ", column " + std::to_string(column) +
                ": the character " + code + " (" + bytes.substr(at, length) +
                ") is outside the Windows-1252 characters the speller knows";
        return false;
      }
      text += c;
      ++column;
    }
    at += length;
  }
  return true;
}

std::string EncodeText(const platform::AnsiString& text, const TextForm& form) {
  const auto crlfs = std::count(form.crlf.begin(), form.crlf.end(), true);
  const bool most_crlf = crlfs * 2 > static_cast<std::ptrdiff_t>(form.crlf.size());
  std::string out = form.byte_order_mark ? "\xEF\xBB\xBF" : "";
  std::size_t start = 0, breaks = 0;
  for (;;) {
    const std::size_t end = text.find("\r\n", start);
    out += platform::AnsiToUtf8(std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    const bool crlf = breaks < form.crlf.size() ? form.crlf[breaks] : most_crlf;
    out += crlf ? "\r\n" : "\n";
    ++breaks;
    start = end + 2;
  }
  return out;
}

}  // namespace qcheck
