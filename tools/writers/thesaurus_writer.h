// Writer of thesaurus data files (.adt), the mirror image of thesaurus/thesaurus_file.h:
// a thesaurus given as contexts and word links becomes the letter trie, link area, context
// table and word lists of the file. Also reads the text thesaurus "word|count" followed by
// "(pos)|synonym|..." lines and picks the head words that fit the format's limits.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"

namespace writers {

using platform::AnsiString;

// The first bytes of the 165-byte header our files carry; the reader never examines it.
extern const char kAdtSignature[];

constexpr std::size_t kAdtMaxNodes = 65536;
// ContextLink = context * 5 + kind must fit 16 bits: contexts 0 to 13,107.
constexpr std::size_t kAdtMaxContexts = 13108;
constexpr std::uint32_t kAdtMaxLinkOffset = (1u << 20) - 1;
// A word is a path of nodes below the root, one letter each.
constexpr std::size_t kAdtMaxWordBytes = kAdtMaxNodes - 1;

struct ThesaurusContextSpec {
  AnsiString head;
  std::array<std::vector<AnsiString>, 4> lists;  // lists 1 to 4
};

struct ThesaurusLinkSpec {
  AnsiString word;
  int context = 0;
  int kind = 0;  // 0 to 4
};

struct ThesaurusSpec {
  AnsiString title;
  std::array<AnsiString, 5> kind_titles;
  std::vector<ThesaurusContextSpec> contexts;
  // A word's links are stored in the order given here.
  std::vector<ThesaurusLinkSpec> links;
  // Words stored with no context link.
  std::vector<AnsiString> words;
  // Store a word's unshared end as a tail chain (shared between words with the same end).
  bool use_tails = true;
};

// Where things landed, for tests that patch a file.
struct AdtLayout {
  std::size_t node_table = 0;      // offset of the u32 NodeTotal
  std::size_t link_area = 0;       // offset of the u32 LinkAreaSize
  std::size_t context_table = 0;   // offset of the u16 ContextCount
  std::size_t word_list_area = 0;  // offset of the u32 WordListAreaSize
  std::size_t end = 0;
  std::uint32_t node_total = 0;
  std::uint32_t tail_nodes = 0;  // of node_total, the shared tail chains
  std::size_t link_area_size = 0;
  std::size_t word_list_area_size = 0;
  std::map<AnsiString, std::uint16_t> word_nodes;  // each word's WordEnd or HasTail node
};

// Builds the file image; false with a reason when the thesaurus exceeds the format.
bool WriteThesaurus(const ThesaurusSpec& spec, std::string& out, AdtLayout* layout,
                    std::string* error);

// One head word of the text thesaurus with its senses merged into four lists
// (nouns, verbs, adjectives, adverbs).
struct TextThesaurusEntry {
  AnsiString head;
  int senses = 0;                                // the count of its "word|count" line
  std::size_t line = 0;                          // where that line stands in its text
  std::array<std::vector<AnsiString>, 4> lists;  // synonyms first, then related,
                                                 // similar and generic terms; no antonyms
  // Beside each listed word: how strongly the senses tie it to the head word, summed over
  // the senses that name it: 4 as a plain synonym, 3 as a related term, 2 as a similar
  // term, 1 as a generic term, times more for an earlier (more frequent) sense.
  std::array<std::vector<int>, 4> weights;
  // Words that find this context under the list's kind without being listed in it (a
  // common word the budget gives no context of its own); written " (linked term)".
  std::array<std::vector<AnsiString>, 4> linked;
};

struct TextThesaurusStats {
  std::size_t unknown_senses = 0;  // sense lines of a part of speech other than the four
};

// Reads the text thesaurus (first line its encoding: "UTF-8" or an 8-bit code page);
// appends to entries. False with a reason that names the line on a malformed file, a
// word that is not UTF-8 the engine code page holds, or one longer than a file holds.
bool ParseTextThesaurus(std::string_view text, std::vector<TextThesaurusEntry>& entries,
                        std::string* error, TextThesaurusStats* stats = nullptr);

class WordRanking;

struct SelectionOptions {
  // Words by commonness (see thesaurus_ranking.h); without it head words are ranked by
  // their number of senses and lists keep the text's order.
  const WordRanking* ranking = nullptr;
  std::size_t max_contexts = kAdtMaxContexts;
  std::size_t max_per_list = 6;  // words kept of each list
  // Contexts a listed word is also linked to under the list's kind (1 to 4), those that
  // list it nearest their front first; it then finds the head words it is a synonym of.
  std::size_t max_related = 3;
};

struct ListCoverage {
  std::string name;
  std::size_t words = 0;  // lower-case words without blanks or apostrophes
  std::size_t found = 0;  // of those, words a look-up finds contexts for
};

struct SelectionReport {
  std::size_t candidates = 0;   // head words a query can reach
  std::size_t unreachable = 0;  // head words with capitals or blanks, never queried
  std::size_t empty = 0;        // head words with no synonym left (see max_per_list)
  std::size_t kept = 0;
  std::vector<AnsiString> dropped;  // candidates left out, most common first
  std::uint32_t nodes = 0;
  std::uint32_t tail_nodes = 0;      // of nodes, those of the shared tail chains
  std::uint32_t head_nodes = 0;      // of nodes, those the head words alone would need
  std::size_t contexts = 0;
  std::size_t words = 0;             // words stored, each with its context links
  std::size_t link_area = 0;         // bytes, of kAdtMaxLinkOffset + 1
  std::size_t word_list_area = 0;    // bytes
  std::size_t file_size = 0;
  std::vector<ListCoverage> coverage;  // one per ranking list
};

// A head word a lower-case query can find: no capitals, no blanks.
bool QueryReachable(const AnsiString& word);

// Picks the head words and builds the thesaurus of those, in the text's order: one context
// per head word, linked from it under kind 0, the related links of the listed words and
// the links of its linked words. With options.ranking the choice is ChooseByRank's
// (thesaurus_ranking.h); without it head words are ranked by their number of senses
// (common words have more), then by how many other entries list them, then shorter
// first, their lists are cut to max_per_list, and as many are kept as the format holds.
// Text written by FormatTextThesaurus from the kept entries builds the same file again.
bool SelectThesaurus(const std::vector<TextThesaurusEntry>& entries,
                     const SelectionOptions& options, ThesaurusSpec& spec,
                     std::vector<TextThesaurusEntry>& kept, SelectionReport& report,
                     std::string* error);

// The kept entries as text thesaurus again (UTF-8), one line per non-empty list.
std::string FormatTextThesaurus(const std::vector<TextThesaurusEntry>& entries);

}  // namespace writers
