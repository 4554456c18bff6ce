// Choosing a thesaurus by how common its words are: ranking lists (the most common words
// first, then the next list, ...) decide which head words and listed words the format's
// node and context budget is spent on, and the order of the synonyms in each list.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/writers/thesaurus_writer.h"

namespace writers {

// Words by commonness: a word's tier is the first list that holds it (0 the most common).
class WordRanking {
 public:
  void AddList(const std::string& name, const std::vector<AnsiString>& words);
  bool Empty() const { return lists_.empty(); }
  int Tiers() const { return static_cast<int>(lists_.size()); }
  // Tiers() for a word no list holds.
  int TierOf(const AnsiString& word) const;

  struct List {
    std::string name;
    std::vector<AnsiString> words;
  };
  const std::vector<List>& Lists() const { return lists_; }

 private:
  std::vector<List> lists_;
  std::unordered_map<AnsiString, int> tier_;
};

// Answers whether these kept entries, each a context, still make a file the format holds.
using KeptEntriesFit = std::function<bool(const std::vector<TextThesaurusEntry>& kept)>;

// Orders each list of the candidates (indices into entries) by commonness, then admits
// words in the order a user is most likely to type them, tier by tier (head words first,
// then listed words), as many as fit: a candidate whose head word is admitted becomes a
// context (as long as contexts are left), listing only admitted words, at most
// options.max_per_list of each list. kept receives the contexts in the text's order.
void ChooseByRank(const std::vector<TextThesaurusEntry>& entries,
                  const std::vector<std::size_t>& candidates, const SelectionOptions& options,
                  const WordRanking& ranking, const KeptEntriesFit& fits,
                  std::vector<TextThesaurusEntry>& kept);

// How many words of each ranking list a query finds a context for: of the lower-case
// words without blanks or apostrophes (what a user types and the launcher passes on).
std::vector<ListCoverage> RankingCoverage(const WordRanking& ranking, const ThesaurusSpec& spec);

}  // namespace writers
