// Writer of main dictionary files (.adm), the mirror image of engine/main_dictionary.h:
// a word list becomes a minimal letter graph with chains, child lists and the first-letter
// table. MainDictionaryImage is the file's raw content, so tests can bend it into corrupt
// variants before serialising it; BuildMainDictionary fills one from words.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace writers {

// A word or a limit of the format that cannot be written; the message names it.
class MainDictionaryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr std::uint32_t kNoChildren = 0xFFFFF;  // ref of a node without children

// The 4-byte node word: character, 20-bit ref, child count 0 to 7, end-of-word bit.
std::uint32_t MakeNodeWord(std::uint8_t character, std::uint32_t ref, unsigned count, bool end_of_word);

// One child reference as the linkage area stores it for a file of node_total nodes.
std::string EncodeChildRef(std::uint32_t index, std::uint32_t node_total, bool short_wide_refs);

struct RawNode {
  std::uint32_t word = 0;
  std::string chain;  // 0 to 8 bytes; its length is the node's class
};

struct FirstLetterEntry {
  std::uint8_t flag = 0;   // the one-byte word is in the dictionary
  std::uint8_t count = 0;  // children of the first byte
  std::uint32_t ref = 0;   // single child's index, or linkage offset of count references
};

// Byte offsets of the sections of a serialised image.
struct MainDictionaryLayout {
  std::uint64_t header = 1024;  // title length byte
  std::uint64_t node_counts = 0;
  std::uint64_t node_arrays = 0;
  std::uint64_t linkage_length = 0;  // E
  std::uint64_t linkage = 0;
  std::uint64_t first_letters = 0;
  std::uint64_t tail = 0;
  std::uint64_t size = 0;
  std::array<std::uint64_t, 9> class_start{};  // offset of each class array
};

struct MainDictionaryImage {
  int format_minor = 1;  // 1: version 4.1, UTF-8; 0: version 4.0, engine code page
  std::u16string title;
  std::uint32_t language = 0x0409;
  std::uint32_t word_total = 0;
  std::uint32_t node_total = 0;  // as written in the header; Build sets the true total
  std::vector<RawNode> nodes;    // global order: by class, class 0 first
  std::string linkage;
  std::array<FirstLetterEntry, 256> first_letters{};

  // The file's bytes; nodes must be in class order.
  std::string Serialize() const;
  MainDictionaryLayout Layout() const;
};

// How a node's children are written; every form reads back the same.
enum class ChildListForm {
  kCompact,        // one child by index, 2 to 7 counted by the node word, more with a count byte
  kCountByte,      // one child by index, two and more with a count byte in the linkage area
  kAllInLinkage,   // every non-empty list with a count byte in the linkage area
};

struct MainDictionaryOptions {
  int format_minor = 1;
  std::string title;  // UTF-8; at most 255 UTF-16 code units
  std::uint32_t language = 0x0409;
  bool chains = true;               // fold runs of single children into chain bytes
  ChildListForm child_lists = ChildListForm::kCompact;
  bool share_lists = true;          // identical child lists stored once
  bool short_wide_refs = true;      // in the wide mode, indexes below 32768 take 2 bytes
  std::uint32_t min_node_total = 0; // pad with unreachable nodes (65535 forces the wide mode)
};

// Words are UTF-8, one entry each; empty entries are skipped and duplicates merged.
// Throws MainDictionaryError naming the word or limit that does not fit.
MainDictionaryImage BuildMainDictionary(const std::vector<std::string>& words,
                                        const MainDictionaryOptions& options);

}  // namespace writers
