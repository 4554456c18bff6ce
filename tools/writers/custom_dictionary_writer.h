// Builds user dictionary files (.adu/.adl) byte by byte for lexc and for test fixtures.
// The image keeps every part of the file open to change, so that tests can make corrupt
// files of any kind. The engine's reader and writer are in engine/custom_dictionary.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/code_page.h"

namespace writers {

using platform::AnsiString;

struct CustomDictionaryEntry {
  char kind;               // 'I', 'E' or 'A'
  AnsiString word;         // engine code page
  AnsiString replacement;  // 'A' only
};

// The parts of a file; Bytes() writes them as they stand, consistent or not.
struct CustomDictionaryImage {
  std::string header;  // banner, zero byte and 0x1A
  std::int32_t ignore_total = 0, exclude_total = 0, auto_correct_total = 0, word_total = 0;
  std::int32_t table_size = 0;
  std::vector<std::int32_t> table;
  std::int32_t pool_length = 0;
  std::string pool;
  std::string Bytes() const;
};

// The entries added in order, laid out as the engine lays them out; code page 0 gives a
// version 4.0 file with texts unconverted, 65001 a version 4.1 file in UTF-8.
CustomDictionaryImage MakeCustomDictionaryImage(const std::vector<CustomDictionaryEntry>& entries,
                                                std::uint32_t code_page = 65001);
std::string CustomDictionaryBytes(const std::vector<CustomDictionaryEntry>& entries,
                                  std::uint32_t code_page = 65001);

}  // namespace writers
