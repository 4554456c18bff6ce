/*
 * Turns a list of entries into the bytes of a user dictionary. Each entry goes into a text pool,
 * and a hash table of positions in that pool leads from a word to its entry.
 * MakeCustomDictionaryImage grows pool, table and totals together; Bytes then writes them in file
 * order without comparing them.
 */
#include "tools/writers/custom_dictionary_writer.h"

#include "engine/code_page_conversion.h"
#include "engine/custom_dictionary.h"
#include "engine/word_hash.h"

namespace writers {
namespace {

// Zero marks a free slot, and probing needs one to end. Words are not compared, so a duplicate
// gets a slot of its own.
void Place(std::vector<std::int32_t>& table, const AnsiString& word, std::int32_t ref) {
  const auto size = static_cast<std::int32_t>(table.size());
  std::int32_t i = lexium::HashWord(word.c_str(), size);
  if (table[i] > 0) {
    const std::int32_t step = lexium::ProbeStep(i);
    do i = (i + step) % size;
    while (table[i] != 0);
  }
  table[i] = ref;
}

std::string Encode(std::uint32_t code_page, const AnsiString& text) {
  std::string out(text.size() * 3 + 2, '\0');
  const int n = lexium::TextToCodePage(static_cast<int>(code_page), out.data(), out.size(), text);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

}  // namespace

std::string CustomDictionaryImage::Bytes() const {
  std::string out = header;
  for (const std::int32_t v :
       {ignore_total, exclude_total, auto_correct_total, word_total, table_size})
    lexium::AppendFileI32(out, v);
  for (const std::int32_t slot : table) lexium::AppendFileI32(out, slot);
  lexium::AppendFileI32(out, pool_length);
  return out + pool;
}

CustomDictionaryImage MakeCustomDictionaryImage(const std::vector<CustomDictionaryEntry>& entries,
                                                std::uint32_t code_page) {
  CustomDictionaryImage image;
  image.header = lexium::UserDictionaryBanner(code_page);
  image.header += std::string("\0\x1A", 2);
  for (const CustomDictionaryEntry& e : entries) {
    // Counting from one keeps zero for free slots; used as a plain offset, the same number skips
    // the kind byte and points at the word. An 'I' entry "cat" fills five bytes, so the next ref
    // is 6.
    const auto ref = static_cast<std::int32_t>(image.pool.size()) + 1;
    image.pool += e.kind;
    image.pool += Encode(code_page, e.word) + '\0';
    if (e.kind == 'A') image.pool += Encode(code_page, e.replacement) + '\0';
    (e.kind == 'I'   ? image.ignore_total
     : e.kind == 'E' ? image.exclude_total
                     : image.auto_correct_total)++;
    ++image.word_total;
    // The engine's growth rule: a new table whenever live words reach a quarter of it.
    if (static_cast<std::int64_t>(image.word_total) * 4 >= image.table_size) {
      image.table_size = lexium::NextTableSize(image.table_size);
      std::vector<std::int32_t> old(static_cast<std::size_t>(image.table_size), 0);
      old.swap(image.table);
      // Slots depend on the table size, so every earlier word is read back from the pool and
      // placed again. The new entry is not in the old table and follows after the loop.
      for (const std::int32_t r : old)
        if (r > 0)
          Place(image.table,
                lexium::CodePageToText(static_cast<int>(code_page), image.pool.c_str() + r), r);
    }
    Place(image.table, e.word, ref);
  }
  image.pool_length = static_cast<std::int32_t>(image.pool.size());
  return image;
}

std::string CustomDictionaryBytes(const std::vector<CustomDictionaryEntry>& entries,
                                  std::uint32_t code_page) {
  return MakeCustomDictionaryImage(entries, code_page).Bytes();
}

}  // namespace writers
