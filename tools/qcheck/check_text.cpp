#include "tools/qcheck/check_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace qcheck {

namespace {

// Where the run of plain ASCII other than LF that begins at `at` ends, read eight bytes at
// a time.
std::size_t AsciiRunEnd(std::string_view bytes, std::size_t at) {
  constexpr std::uint64_t kHigh = 0x8080808080808080u, kOnes = 0x0101010101010101u;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t w = 0;
    std::memcpy(&w, bytes.data() + at, 8);
    const std::uint64_t lf = w ^ (kOnes * '\n');  // a zero byte where a LF was
    if ((w & kHigh) != 0 || ((lf - kOnes) & ~lf & kHigh) != 0) break;
  }
  while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80 && bytes[at] != '\n') ++at;
  return at;
}

// One walk over the file's bytes from `at`: each run of plain ASCII (its own engine
// characters), other character and line break goes to the sink in order. False with a
// message saying where, at the first byte that is no UTF-8 or no engine character.
template <class Sink>
bool WalkText(std::string_view bytes, std::size_t at, Sink& sink, std::string& error) {
  std::size_t line = 1, column = 1;
  while (at < bytes.size()) {
    std::size_t run = AsciiRunEnd(bytes, at);
    if (run > at) {
      sink.Run(at, run - at);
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
      sink.Break(at + length);
      ++line;
      column = 1;
    } else {
      char c = 0;
      if (!platform::UnicodeToAnsiChar(cp, c)) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
        error = "line " + std::to_string(line) + ", column " + std::to_string(column) +
                ": the character " + code + " (" + std::string(bytes.substr(at, length)) +
                ") is outside the Windows-1252 characters the speller knows";
        return false;
      }
      sink.Char(c, at + length);
      ++column;
    }
    at += length;
  }
  return true;
}

}  // namespace

bool DecodeTextInPlace(std::string& buffer, TextForm& form, std::string& error) {
  form = TextForm();
  std::size_t at = 0;
  if (buffer.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    form.byte_order_mark = true;
    at = 3;
  }
  // First walk: check and measure, nothing written.
  struct Count {
    std::string_view bytes;
    TextForm& form;
    std::size_t length = 0, ahead = 0;
    bool after_cr = false;
    void Grew(std::size_t read) { ahead = std::max(ahead, length > read ? length - read : 0); }
    void Run(std::size_t from, std::size_t n) {
      length += n;
      after_cr = bytes[from + n - 1] == '\r';
      Grew(from + n);
    }
    void Char(char c, std::size_t read) {
      ++length;
      after_cr = c == '\r';
      Grew(read);
    }
    void Break(std::size_t read) {
      form.crlf.push_back(after_cr);
      length += after_cr ? 1 : 2;  // a CR before it becomes the break's own
      after_cr = false;
      Grew(read);
    }
  } count{buffer, form};
  if (!WalkText(buffer, at, count, error)) return false;
  // Second walk over the bytes moved up by that room: the text written from the start
  // never overtakes what is still to be read.
  const std::size_t size = buffer.size(), room = count.ahead;
  buffer.resize(size + room);
  std::memmove(buffer.data() + room, buffer.data(), size);
  struct Write {
    char* out;
    const char* in;
    std::size_t length = 0;
    void Run(std::size_t from, std::size_t n) {
      std::memmove(out + length, in + from, n);
      length += n;
    }
    void Char(char c, std::size_t) { out[length++] = c; }
    void Break(std::size_t) {
      if (length > 0 && out[length - 1] == '\r') --length;
      out[length++] = '\r';
      out[length++] = '\n';
    }
  } write{buffer.data(), buffer.data() + room};
  std::string unused;
  WalkText(std::string_view(buffer).substr(room), at, write, unused);
  buffer.resize(write.length);
  return true;
}

bool DecodeText(const std::string& bytes, platform::AnsiString& text, TextForm& form,
                std::string& error) {
  // Room for every LF to become CR LF, so that the decoding in place needs no other copy.
  text.clear();
  text.reserve(bytes.size() + static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
  text.assign(bytes);
  if (DecodeTextInPlace(text, form, error)) return true;
  text.clear();
  return false;
}

std::string EncodeText(const platform::AnsiString& text, const TextForm& form) {
  const auto crlfs = std::count(form.crlf.begin(), form.crlf.end(), true);
  // CR LF needs a strict majority: one out of two gives 2 > 2, so added breaks become LF, as they
  // do when the file had none.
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
