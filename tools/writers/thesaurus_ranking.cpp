#include "tools/writers/thesaurus_ranking.h"

#include <algorithm>
#include <climits>
#include <tuple>
#include <unordered_set>

namespace writers {

void WordRanking::AddList(const std::string& name, const std::vector<AnsiString>& words) {
  const int tier = Tiers();
  for (const AnsiString& w : words) tier_.emplace(w, tier);
  lists_.push_back({name, words});
}

int WordRanking::TierOf(const AnsiString& word) const {
  auto it = tier_.find(word);
  return it == tier_.end() ? Tiers() : it->second;
}

namespace {

// A word's tier for the choice: words with capitals (names, mostly) count as unranked, as
// a lower-case query never finds them and few users look for them among synonyms.
int Commonness(const WordRanking& ranking, const AnsiString& word) {
  return word == platform::AnsiLowerCase(word) ? ranking.TierOf(word) : ranking.Tiers();
}

// One list of a candidate, most useful word first.
using OrderedLists = std::array<std::vector<AnsiString>, 4>;

struct WordCandidate {
  AnsiString text;
  int tier = 0;
  bool head = false;
  int senses = 0;  // as a head word
  int listed = 0;  // lists of candidates that hold it
  auto Key() const { return std::make_tuple(tier, !head, -senses, -listed, text.size()); }
};

}  // namespace

void ChooseByRank(const std::vector<TextThesaurusEntry>& entries,
                  const std::vector<std::size_t>& candidates, const SelectionOptions& options,
                  const WordRanking& ranking, const KeptEntriesFit& fits,
                  std::vector<TextThesaurusEntry>& kept) {
  // Each list: the words most users know first (by tier), then those the head word's
  // senses name most often and most plainly, then in the text's order.
  std::vector<OrderedLists> ordered(candidates.size());
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    const TextThesaurusEntry& e = entries[candidates[c]];
    for (int l = 0; l < 4; ++l) {
      auto weight = [&](std::size_t k) { return k < e.weights[l].size() ? e.weights[l][k] : 0; };
      std::vector<std::tuple<int, int, std::size_t>> keys;
      for (std::size_t k = 0; k < e.lists[l].size(); ++k)
        keys.emplace_back(Commonness(ranking, e.lists[l][k]), -weight(k), k);
      std::sort(keys.begin(), keys.end());
      for (const auto& key : keys) ordered[c][l].push_back(e.lists[l][std::get<2>(key)]);
    }
  }

  // Every word that could be stored, in the order it is admitted.
  std::unordered_map<AnsiString, std::size_t> index;
  std::vector<WordCandidate> words;
  auto add = [&](const AnsiString& w) -> WordCandidate& {
    auto [it, inserted] = index.emplace(w, words.size());
    if (inserted) words.push_back({w, Commonness(ranking, w), false, 0, 0});
    return words[it->second];
  };
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    WordCandidate& head = add(entries[candidates[c]].head);
    head.head = true;
    head.senses = entries[candidates[c]].senses;
  }
  for (const OrderedLists& lists : ordered)
    for (const auto& list : lists)
      for (const AnsiString& w : list) ++add(w).listed;
  std::vector<std::size_t> order(words.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return words[a].Key() < words[b].Key(); });
  std::vector<std::size_t> admitted_at(words.size());  // place in the admission order
  for (std::size_t k = 0; k < order.size(); ++k) admitted_at[order[k]] = k;
  std::unordered_map<AnsiString, std::size_t> head_candidate;
  for (std::size_t c = 0; c < candidates.size(); ++c) head_candidate.emplace(entries[candidates[c]].head, c);
  // Head words in admission order: contexts go to the first ones.
  std::vector<std::size_t> by_priority(candidates.size());
  for (std::size_t c = 0; c < by_priority.size(); ++c) by_priority[c] = c;
  auto head_place = [&](std::size_t c) { return admitted_at[index.at(entries[candidates[c]].head)]; };
  std::stable_sort(by_priority.begin(), by_priority.end(),
                   [&](std::size_t a, std::size_t b) { return head_place(a) < head_place(b); });

  // Where each word stands in the ordered lists: (candidate, list, place).
  struct Place {
    std::size_t candidate;
    int list;
    std::size_t place;
  };
  std::vector<std::vector<Place>> places(words.size());
  for (std::size_t c = 0; c < candidates.size(); ++c)
    for (int l = 0; l < 4; ++l)
      for (std::size_t p = 0; p < ordered[c][l].size(); ++p)
        places[index.at(ordered[c][l][p])].push_back({c, l, p});
  for (auto& at : places)  // nearest the front first
    std::stable_sort(at.begin(), at.end(), [](const Place& a, const Place& b) { return a.place < b.place; });

  // The contexts when the first n words of the admission order are admitted.
  auto choose = [&](std::size_t n, std::vector<TextThesaurusEntry>& out) {
    auto admitted = [&](const AnsiString& w) { return admitted_at[index.at(w)] < n; };
    std::vector<int> context_of(candidates.size(), -1);  // into chosen
    std::vector<TextThesaurusEntry> chosen;
    std::vector<bool> placed(words.size(), false);
    for (std::size_t c : by_priority) {
      if (chosen.size() == options.max_contexts || head_place(c) >= n) break;
      const TextThesaurusEntry& e = entries[candidates[c]];
      TextThesaurusEntry entry;
      entry.head = e.head;
      entry.senses = e.senses;
      entry.line = e.line;
      bool any = false;
      for (int l = 0; l < 4; ++l) {
        for (const AnsiString& w : ordered[c][l]) {
          if (entry.lists[l].size() == options.max_per_list) break;
          if (admitted(w)) entry.lists[l].push_back(w);
        }
        any = any || !entry.lists[l].empty();
      }
      if (!any) continue;
      placed[index.at(e.head)] = true;
      for (const auto& list : entry.lists)
        for (const AnsiString& w : list) placed[index.at(w)] = true;
      context_of[c] = static_cast<int>(chosen.size());
      chosen.push_back(std::move(entry));
    }
    // An admitted word a query can reach but no context lists is linked to the context of
    // its most common synonym that has one, or else to a context that lists it further
    // down: it is found, and the context's own list stays as it was.
    auto link = [&](std::size_t w, std::size_t c, int l) {
      if (context_of[c] < 0) return false;
      chosen[context_of[c]].linked[l].push_back(words[w].text);
      placed[w] = true;
      return true;
    };
    for (std::size_t k = 0; k < n && k < order.size(); ++k) {
      const std::size_t w = order[k];
      if (placed[w] || !QueryReachable(words[w].text)) continue;
      bool done = false;
      if (words[w].head) {
        const std::size_t own = head_candidate.at(words[w].text);
        for (int l = 0; l < 4 && !done; ++l)
          for (const AnsiString& synonym : ordered[own][l]) {
            auto it = head_candidate.find(synonym);
            if (it != head_candidate.end() && (done = link(w, it->second, l))) break;
          }
      }
      for (std::size_t p = 0; p < places[w].size() && !done; ++p)
        done = link(w, places[w][p].candidate, places[w][p].list);
    }
    std::vector<std::size_t> text_order(chosen.size());
    for (std::size_t c = 0; c < candidates.size(); ++c)
      if (context_of[c] >= 0) text_order[context_of[c]] = c;
    std::vector<std::size_t> by_text(chosen.size());
    for (std::size_t k = 0; k < by_text.size(); ++k) by_text[k] = k;
    std::sort(by_text.begin(), by_text.end(),
              [&](std::size_t a, std::size_t b) { return text_order[a] < text_order[b]; });
    out.clear();
    for (std::size_t k : by_text) out.push_back(std::move(chosen[k]));
  };

  // The most words whose contexts still fit.
  std::vector<TextThesaurusEntry> trial;
  std::size_t lo = 0, hi = words.size();
  choose(hi, trial);
  if (!fits(trial)) {
    while (lo + 1 < hi) {  // fits(lo), !fits(hi)
      const std::size_t mid = lo + (hi - lo) / 2;
      choose(mid, trial);
      (fits(trial) ? lo : hi) = mid;
    }
    hi = lo;
  }
  choose(hi, kept);
}

std::vector<ListCoverage> RankingCoverage(const WordRanking& ranking, const ThesaurusSpec& spec) {
  std::unordered_set<AnsiString> linked;
  for (const ThesaurusLinkSpec& l : spec.links) linked.insert(l.word);
  std::vector<ListCoverage> coverage;
  for (const WordRanking::List& list : ranking.Lists()) {
    ListCoverage c;
    c.name = list.name;
    std::unordered_set<AnsiString> seen;
    for (const AnsiString& w : list.words) {
      if (w.empty() || w.find_first_of(" '") != AnsiString::npos ||
          w != platform::AnsiLowerCase(w) || !seen.insert(w).second)
        continue;
      ++c.words;
      c.found += linked.count(w);
    }
    coverage.push_back(std::move(c));
  }
  return coverage;
}

}  // namespace writers
