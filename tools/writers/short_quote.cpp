/*
 * Cuts a text to a short piece and makes it printable: Quote settles the cut first, then walks the
 * piece, copying whole sequences and escaping other bytes one at a time.
 */
#include "tools/writers/short_quote.h"

namespace writers {

namespace {
constexpr std::size_t kQuoteBytes = 40;
}

std::string Quote(std::string_view text) {
  std::size_t cut = text.size();
  if (cut > kQuoteBytes) {
    cut = kQuoteBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8
  }
  std::string out = "\"";
  static const char kHex[] = "0123456789ABCDEF";
  auto escape = [&](unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  };
  for (std::size_t i = 0; i < cut;) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // A whole UTF-8 sequence is shown as it is; control characters and stray bytes never
    // reach the terminal raw.
    const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
    // A sequence that would run past the cut counts as broken, and its bytes are then escaped
    // singly.
    bool whole = length > 0 && i + length <= cut;
    for (std::size_t k = 1; whole && k < length; ++k)
      whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (!whole || byte < 0x20 || byte == 0x7F) {
      escape(byte);
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  // A 100-byte ASCII text shows its first 40 bytes, then ..." (100 bytes).
  out += cut < text.size() ? "...\" (" + std::to_string(text.size()) + " bytes)" : "\"";
  return out;
}

}  // namespace writers
