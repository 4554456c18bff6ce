/*
 * Reads a text thesaurus, chooses the entries that fit and writes them as a binary thesaurus
 * image; it can also write entries back as text. Selection works by trial: FillSpec turns a choice
 * into a complete spec, WriteThesaurus builds the image in memory, and a failed write means the
 * choice was too big. The writer puts all words into one letter trie with shared endings, and
 * contexts and lists refer to words by node number. Trials overwrite the same spec, kept entries,
 * image and layout, so the last one before the report has to match the final choice.
 */
#include "tools/writers/thesaurus_writer.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <tuple>
#include <unordered_map>

#include "thesaurus/thesaurus_file.h"
#include "tools/writers/short_quote.h"
#include "tools/writers/thesaurus_ranking.h"

namespace writers {

const char kAdtSignature[] = "QuorSpell thesaurus data file\r\n";

namespace {

// Appends the low 16 bits, low byte first: 0x1234 becomes 34 12. Higher bits are dropped silently,
// so a value's range has to be checked before it gets here.
void PutU16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void PutU32(std::string& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

bool Fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

bool PutShortText(std::string& out, const AnsiString& text, std::string* error) {
  if (text.size() > 255) return Fail(error, "title longer than 255 bytes: " + Quote(text));
  out += static_cast<char>(text.size());
  out += text;
  return true;
}

// One letter of the trie while it is built. parent and children are indices into the trie vector,
// where 0 is the root; number is the place in the file's node table and stays -1 for nodes that a
// tail replaces.
struct TrieNode {
  std::uint8_t letter = 0;
  int parent = -1;
  std::map<std::uint8_t, int> children;
  int word = -1;        // index of the word ending here
  int chain_word = -1;  // the only word below, when the subtree is a bare chain to it
  bool tail = false;    // HasTail: the chain below comes from the tail pool
  int number = -1;
};

// Tail chains, shared between words that end alike. A chain is its first letter and the
// chain after it, so equal ends are found one letter at a time from the last letter on:
// no recursion and no copies of the suffixes, however long a word is.
struct TailPool {
  struct Node {
    std::uint8_t letter;
    int next;  // pool index, -1 at the last letter
  };
  std::vector<Node> nodes;
  std::map<std::pair<std::uint8_t, int>, int> index;  // (letter, next) -> pool index

  // Works from the last letter back and returns the index of the first one. In an empty pool "at"
  // makes t as 0 and a as 1 and returns 1; "hat" then adds just h as 2, pointing to 1. An empty
  // suffix gives -1.
  int Intern(std::string_view suffix) {
    int next = -1;
    for (std::size_t i = suffix.size(); i-- > 0;) {
      const auto letter = static_cast<std::uint8_t>(suffix[i]);
      auto [it, inserted] = index.emplace(std::make_pair(letter, next), static_cast<int>(nodes.size()));
      if (inserted) nodes.push_back({letter, next});
      next = it->second;
    }
    return next;
  }
};

struct WordInfo {
  std::vector<std::uint16_t> links;
  std::uint16_t node = 0;
};

}  // namespace

// Gathers words and links, builds the trie, marks tails, numbers the nodes, then encodes records,
// contexts and the file. Numbers must be final before a record is encoded, since records name
// children and parents by number, and the context table needs the node of each word. out and
// layout are assigned at the very end, so a false return leaves both as they were.
bool WriteThesaurus(const ThesaurusSpec& spec, std::string& out, AdtLayout* layout,
                    std::string* error) {
  std::map<AnsiString, int> word_index;
  std::vector<WordInfo> words;
  std::vector<const AnsiString*> word_texts;
  auto add_word = [&](const AnsiString& w) -> int {
    auto [it, inserted] = word_index.emplace(w, static_cast<int>(words.size()));
    if (inserted) {
      words.emplace_back();
      word_texts.push_back(&it->first);
    }
    return it->second;
  };
  for (const ThesaurusContextSpec& c : spec.contexts) {
    add_word(c.head);
    for (const auto& list : c.lists)
      for (const AnsiString& w : list) add_word(w);
  }
  for (const AnsiString& w : spec.words) add_word(w);
  for (const ThesaurusLinkSpec& l : spec.links) {
    if (l.context < 0 || static_cast<std::size_t>(l.context) >= spec.contexts.size())
      return Fail(error, "link of " + Quote(l.word) + " to a context that does not exist");
    if (l.kind < 0 || l.kind >= lexium::kThesaurusKinds)
      return Fail(error, "kind out of range for " + Quote(l.word));
    // Packs context and kind into 16 bits: context 2 with kind 3 gives 13. Context 13,107 reaches
    // 65,535 with kind 0, so a higher kind there fails the test below.
    const std::uint32_t value = static_cast<std::uint32_t>(l.context) * 5 + l.kind;
    if (value > 0xFFFF) return Fail(error, "context beyond 13,107 cannot be linked");
    WordInfo& info = words[add_word(l.word)];
    if (info.links.size() == 255) return Fail(error, "more than 255 links for " + Quote(l.word));
    info.links.push_back(static_cast<std::uint16_t>(value));
  }
  if (word_index.count("")) return Fail(error, "the empty word cannot be stored");

  // The letter trie.
  std::vector<TrieNode> trie(1);
  for (const auto& [text, index] : word_index) {
    int at = 0;
    for (char ch : text) {
      const auto letter = static_cast<std::uint8_t>(ch);
      auto it = trie[at].children.find(letter);
      if (it == trie[at].children.end()) {
        trie.push_back({});
        trie.back().letter = letter;
        trie.back().parent = at;
        it = trie[at].children.emplace(letter, static_cast<int>(trie.size()) - 1).first;
      }
      at = it->second;
    }
    trie[at].word = index;
  }
  // Children are made after their parents, so going backwards visits children first.
  for (std::size_t i = trie.size(); i-- > 1;) {
    // A leaf passes its word up through parents that have one child and end no word. With "cat"
    // alone, t, a and c get it; adding "ca" stops it at t.
    TrieNode& n = trie[i];
    if (n.children.empty())
      n.chain_word = n.word;
    else if (n.children.size() == 1 && n.word < 0)
      n.chain_word = trie[n.children.begin()->second].chain_word;
  }
  auto tail_candidate = [&](int i) {
    const TrieNode& n = trie[i];
    return i != 0 && n.word < 0 && n.children.size() == 1 && n.chain_word >= 0;
  };
  TailPool pool;
  std::vector<int> tail_of(trie.size(), -1);  // pool index of the tail's first letter
  if (spec.use_tails) {
    for (std::size_t i = 1; i < trie.size(); ++i) {
      // The topmost node of a chain alone becomes the tail holder. Candidates below it are passed
      // over, as their letters are already in its suffix.
      if (!tail_candidate(static_cast<int>(i)) || tail_candidate(trie[i].parent)) continue;
      trie[i].tail = true;
      std::string suffix;
      for (int c = trie[i].children.begin()->second;; c = trie[c].children.begin()->second) {
        suffix += static_cast<char>(trie[c].letter);
        if (trie[c].children.empty()) break;
      }
      // "bat" and "cat" take the root, b and c plus the shared pool letters a and t: 5 nodes,
      // where the plain trie has 7.
      tail_of[i] = pool.Intern(suffix);
    }
  }

  // Numbering: the trie breadth first (without what lies below a tail), then the pool.
  std::vector<int> order{0};
  // order grows inside the loop and serves as the queue, so a node's place in it is its number,
  // and the root gets 0.
  for (std::size_t k = 0; k < order.size(); ++k) {
    TrieNode& n = trie[order[k]];
    n.number = static_cast<int>(k);
    if (n.tail) continue;
    for (const auto& [letter, child] : n.children) order.push_back(child);
  }
  const std::size_t pool_base = order.size();
  const std::size_t node_total = pool_base + pool.nodes.size();
  if (node_total > kAdtMaxNodes)
    return Fail(error, "needs " + std::to_string(node_total) + " nodes; the format holds " +
                           std::to_string(kAdtMaxNodes));

  std::string links;
  std::unordered_map<std::string, std::uint32_t> record_offsets;
  std::vector<std::uint32_t> records(node_total);
  // Encodes one node. The variable part goes to the link area: the child count unless it is one,
  // child numbers, parent number, link count and links. The table entry holds that record's
  // offset, the flags and, in the top 8 bits, the letter.
  auto place = [&](std::size_t number, std::uint8_t letter, const std::vector<int>& children,
                   int parent, const std::vector<std::uint16_t>* context_links,
                   std::uint32_t flags) -> bool {
    if (children.size() > 255) return Fail(error, "a node with more than 255 children");
    std::string record;
    if (children.size() == 1) {
      flags |= lexium::kNodeSingleChild;
    } else {
      record += static_cast<char>(children.size());
    }
    for (int child : children) PutU16(record, static_cast<std::uint32_t>(child));
    // Parent 0 means that none is stored: children of the root leave the field out, and so do pool
    // nodes.
    if (parent > 0) {
      flags |= lexium::kNodeHasParent;
      PutU16(record, static_cast<std::uint32_t>(parent));
    }
    if (context_links) {
      record += static_cast<char>(context_links->size());
      for (std::uint16_t l : *context_links) PutU16(record, l);
    }
    // Equal records are stored once and share an offset. Flags are not part of the key, as they
    // live in the table entry.
    auto [it, inserted] = record_offsets.emplace(record, static_cast<std::uint32_t>(links.size()));
    if (inserted) {
      if (links.size() > kAdtMaxLinkOffset)
        return Fail(error, "link area beyond 1 MiB: too many words or links");
      links += record;
    }
    records[number] = it->second | flags | (static_cast<std::uint32_t>(letter) << 24);
    return true;
  };
  for (int i : order) {
    const TrieNode& n = trie[i];
    std::vector<int> children;
    if (n.tail) {
      children.push_back(static_cast<int>(pool_base) + tail_of[i]);
    } else {
      for (const auto& [letter, child] : n.children) children.push_back(trie[child].number);
    }
    // A tail node carries the word its chain leads to. The links thus sit at the top of the chain,
    // and the pool nodes below can serve several words.
    const int word = n.tail ? n.chain_word : n.word;
    std::uint32_t flags = 0;
    if (n.tail)
      flags |= lexium::kNodeHasTail;
    else if (n.word >= 0)
      flags |= lexium::kNodeWordEnd;
    if (word >= 0) words[word].node = static_cast<std::uint16_t>(n.number);
    const int parent = n.parent > 0 ? trie[n.parent].number : 0;
    if (!place(n.number, n.letter, children, parent, word >= 0 ? &words[word].links : nullptr,
               flags))
      return false;
  }
  for (std::size_t p = 0; p < pool.nodes.size(); ++p) {
    std::vector<int> children;
    if (pool.nodes[p].next >= 0)
      children.push_back(static_cast<int>(pool_base) + pool.nodes[p].next);
    // Pool nodes get neither parent nor links, because one pool letter can belong to several
    // words.
    if (!place(pool_base + p, pool.nodes[p].letter, children, 0, nullptr, 0)) return false;
  }

  std::string contexts, lists;
  if (spec.contexts.size() > 0xFFFF) return Fail(error, "more than 65,535 contexts");
  for (const ThesaurusContextSpec& c : spec.contexts) {
    PutU16(contexts, words[word_index[c.head]].node);
    for (const auto& list : c.lists) {
      if (list.size() > 0xFFFF) return Fail(error, "a list longer than 65,535 words");
      PutU16(contexts, static_cast<std::uint32_t>(list.size()));
    }
    // Byte offset of the context's first word, taken before its words are appended. If the first
    // context lists 5 words, the second one gets 10.
    PutU32(contexts, static_cast<std::uint32_t>(lists.size()));
    for (const auto& list : c.lists)
      for (const AnsiString& w : list) PutU16(lists, words[word_index[w]].node);
  }

  std::string file(lexium::kThesaurusHeaderSize, '\0');
  file.replace(0, sizeof kAdtSignature - 1, kAdtSignature);
  if (!PutShortText(file, spec.title, error)) return false;
  for (const AnsiString& t : spec.kind_titles)
    if (!PutShortText(file, t, error)) return false;
  AdtLayout where;
  where.node_table = file.size();
  PutU32(file, static_cast<std::uint32_t>(node_total));
  for (std::uint32_t r : records) PutU32(file, r);
  where.link_area = file.size();
  PutU32(file, static_cast<std::uint32_t>(links.size()));
  file += links;
  where.context_table = file.size();
  PutU16(file, static_cast<std::uint32_t>(spec.contexts.size()));
  file += contexts;
  where.word_list_area = file.size();
  PutU32(file, static_cast<std::uint32_t>(lists.size()));
  file += lists;
  where.end = file.size();
  where.node_total = static_cast<std::uint32_t>(node_total);
  where.tail_nodes = static_cast<std::uint32_t>(pool.nodes.size());
  where.link_area_size = links.size();
  where.word_list_area_size = lists.size();
  if (layout) {
    for (const auto& [text, index] : word_index) where.word_nodes[text] = words[index].node;
    *layout = std::move(where);
  }
  out = std::move(file);
  return true;
}

namespace {

// The parts are views into text, which has to outlive them. There is at least one part, and
// neighbouring separators give empty ones: "a||b" splits into a, an empty part and b.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::string_view Trim(std::string_view s) { return platform::TrimControlChars(s); }

// The number indexes the lists of an entry; the link kind is this number plus 1, as kind 0 is the
// head word's own link. kPartsOfSpeech in FormatTextThesaurus must keep the same order.
int ListOfPartOfSpeech(std::string_view pos) {
  if (pos == "(noun)") return 0;
  if (pos == "(verb)") return 1;
  if (pos == "(adj)") return 2;
  if (pos == "(adv)") return 3;
  return -1;
}

// What one sense's mention of a term adds to its weight within the entry: a plain
// synonym most, then a related term, a similar term, a generic term least.
constexpr int kClassWeight[4] = {4, 3, 2, 1};
// A mention in the first sense weighs kSenseScale times its class weight, one in the last
// of n senses about kSenseScale / n times.
constexpr std::size_t kSenseScale = 100;

// A word that finds the entry's context without being one of its synonyms.
constexpr std::string_view kLinkedNote = "linked term";
constexpr int kLinkedClass = 4;

// Order of a term within its list: plain synonyms, then related, similar, generic terms.
// -1 drops the term (antonyms are no synonyms).
int TermClass(std::string_view& term) {
  const std::size_t open = term.rfind(" (");
  if (open == std::string_view::npos || term.back() != ')') return 0;
  // For "car (related term)" open is 3 and the size 18, so the note is the 12 characters from
  // index 5.
  const std::string_view note = term.substr(open + 2, term.size() - open - 3);
  term = Trim(term.substr(0, open));
  if (note == "antonym") return -1;
  // A term with a second note is no word a user types; kept, it would read back as a
  // different word once its first note is gone.
  if (!term.empty() && term.back() == ')' && term.find(" (") != std::string_view::npos) return -1;
  if (note == "related term") return 1;
  if (note == "similar term") return 2;
  if (note == kLinkedNote) return kLinkedClass;
  return 3;
}

}  // namespace

// Reads an encoding line, then entries made of a "word|count" line and count sense lines. Each
// finished entry is appended at once, so after a false return entries still holds those before the
// bad line. stats is touched on success alone, and is added to, not reset.
bool ParseTextThesaurus(std::string_view text, std::vector<TextThesaurusEntry>& entries,
                        std::string* error, TextThesaurusStats* stats) {
  std::vector<std::string_view> lines = Split(text, '\n');
  for (auto& line : lines)
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (lines.empty() || Trim(lines[0]).empty()) return Fail(error, "line 1: no encoding line");
  const bool utf8 = Trim(lines[0]) == "UTF-8";
  TextThesaurusStats counted;
  std::string why;
  // A word in the engine code page; false when it cannot be stored as it stands.
  auto decode = [&](std::string_view s, AnsiString& word) {
    word = utf8 ? platform::Utf8ToAnsi(s) : AnsiString(s);
    if (utf8 && platform::AnsiToUtf8(word) != s) {
      why = Quote(s) + " is not UTF-8 that the engine code page holds";
      return false;
    }
    if (word.size() > kAdtMaxWordBytes) {
      why = Quote(s) + " is longer than the " + std::to_string(kAdtMaxWordBytes) +
            " letters a word of the file can have";
      return false;
    }
    return true;
  };
  auto at = [](std::size_t i) { return "line " + std::to_string(i + 1) + ": "; };
  for (std::size_t i = 1; i < lines.size();) {
    if (lines[i].empty()) {
      ++i;
      continue;
    }
    const std::size_t head_line = i;
    // The last bar splits, so "a|b|2" has the head a|b and the count 2. A bar at 0 would leave no
    // head word.
    const std::size_t bar = lines[i].rfind('|');
    if (bar == std::string_view::npos || bar == 0)
      return Fail(error, at(i) + "\"word|count\" expected, not " + Quote(lines[i]));
    const std::string_view count_text = lines[i].substr(bar + 1);
    std::size_t count = 0;
    // Six digits at most keep count below 1,000,000, so neither the sum below nor the cast to int
    // overflows.
    if (count_text.empty() || count_text.size() > 6)
      return Fail(error, at(i) + "bad count " + Quote(count_text));
    for (char c : count_text) {
      if (c < '0' || c > '9') return Fail(error, at(i) + "bad count " + Quote(count_text));
      count = count * 10 + static_cast<std::size_t>(c - '0');
    }
    TextThesaurusEntry entry;
    if (!decode(lines[i].substr(0, bar), entry.head)) return Fail(error, at(i) + why);
    entry.senses = static_cast<int>(count);
    entry.line = head_line + 1;
    struct Mention {
      AnsiString word;
      int weight;
    };
    // Terms are gathered by list and class across the senses first, so that a plain synonym of a
    // late sense still comes before a related term of the first.
    std::array<std::array<std::vector<Mention>, 5>, 4> classes;  // [list][class]
    ++i;
    // i moves along with k, also when a part of speech is skipped, so after the loop it stands on
    // the line behind the entry.
    for (std::size_t k = 0; k < count; ++k, ++i) {
      if (i >= lines.size() || lines[i].empty() || lines[i][0] != '(')
        return Fail(error, at(i) + "sense line " + std::to_string(k + 1) + " of " +
                               std::to_string(count) + " of the entry on line " +
                               std::to_string(head_line + 1) + " expected" +
                               (i < lines.size() ? ", not " + Quote(lines[i]) : ""));
      std::vector<std::string_view> terms = Split(lines[i], '|');
      const int list = ListOfPartOfSpeech(terms[0]);
      if (list < 0) {
        ++counted.unknown_senses;
        continue;
      }
      for (std::size_t t = 1; t < terms.size(); ++t) {
        std::string_view term = Trim(terms[t]);
        const int cls = TermClass(term);
        if (cls < 0 || term.empty()) continue;
        AnsiString word;
        if (!decode(term, word)) return Fail(error, at(i) + why);
        // Senses come most frequent first: an earlier sense's mention weighs more.
        const auto earlier = static_cast<int>((count - k) * kSenseScale / count);
        // With 3 senses the factors are 100, 66 and 33: a plain synonym in the first adds 400, a
        // generic term in the last 33. Beyond 100 senses the division can reach 0, which max lifts
        // to 1.
        classes[list][cls].push_back({std::move(word), (cls < kLinkedClass ? kClassWeight[cls] : 0) *
                                                           std::max(1, earlier)});
      }
    }
    for (int list = 0; list < 4; ++list) {
      // SIZE_MAX marks a word without a place in the list. The head is entered first, so its own
      // mentions are passed over.
      std::map<AnsiString, std::size_t> place{{entry.head, SIZE_MAX}};
      for (int cls = 0; cls < kLinkedClass; ++cls)
        for (const Mention& term : classes[list][cls]) {
          // The first mention fixes the place, later ones just add weight. A word that is plain in
          // the first of 2 senses and related in the second weighs 4 * 100 + 3 * 50 = 550.
          auto [it, inserted] = place.emplace(term.word, entry.lists[list].size());
          if (inserted) {
            entry.lists[list].push_back(term.word);
            entry.weights[list].push_back(0);
          }
          if (it->second != SIZE_MAX) entry.weights[list][it->second] += term.weight;
        }
      // Linked terms come last, so a word already listed, or the head itself, is not linked as
      // well.
      for (const Mention& term : classes[list][kLinkedClass])
        if (place.emplace(term.word, SIZE_MAX).second) entry.linked[list].push_back(term.word);
    }
    entries.push_back(std::move(entry));
  }
  if (stats) {
    stats->unknown_senses += counted.unknown_senses;
  }
  return true;
}

namespace {

// Makes one context from each chosen entry, in the order of entries, and the links that lead words
// to it. spec.contexts and kept grow in step, so one index serves both. Node and size limits are
// left to WriteThesaurus.
void FillSpec(const std::vector<TextThesaurusEntry>& entries, const std::vector<bool>& chosen,
              const SelectionOptions& options, ThesaurusSpec& spec,
              std::vector<TextThesaurusEntry>& kept) {
  spec = ThesaurusSpec();
  spec.title = "English Thesaurus (WordNet)";
  spec.kind_titles = {"synonyms", "noun", "verb", "adjective", "adverb"};
  kept.clear();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!chosen[i]) continue;
    // A copy, since the lists are cut to max_per_list here and the caller's entries must stay
    // whole for the next trial.
    TextThesaurusEntry entry = entries[i];
    ThesaurusContextSpec context;
    context.head = entry.head;
    for (int l = 0; l < 4; ++l) {
      if (entry.lists[l].size() > options.max_per_list) entry.lists[l].resize(options.max_per_list);
      if (entry.weights[l].size() > entry.lists[l].size()) entry.weights[l].resize(entry.lists[l].size());
      context.lists[l] = entry.lists[l];
    }
    spec.links.push_back({entry.head, static_cast<int>(spec.contexts.size()), 0});
    spec.contexts.push_back(std::move(context));
    kept.push_back(std::move(entry));
  }
  // Related links: (place in the list, context, list) of every listed word, nearest first.
  struct Place {
    std::size_t position;
    int context;
    int list;
    // Position decides first: a word at position 0 in context 7 and position 2 in context 3 is
    // linked to 7 before 3. Equal positions go to the earlier context.
    bool operator<(const Place& o) const {
      return std::tie(position, context, list) < std::tie(o.position, o.context, o.list);
    }
  };
  std::map<AnsiString, std::vector<Place>> places;
  for (std::size_t c = 0; c < spec.contexts.size(); ++c)
    for (int l = 0; l < 4; ++l)
      for (std::size_t p = 0; p < spec.contexts[c].lists[l].size(); ++p)
        places[spec.contexts[c].lists[l][p]].push_back({p, static_cast<int>(c), l});
  // Linked words find their contexts first; FillSpec gives them no other link.
  for (std::size_t c = 0; c < kept.size(); ++c)
    for (int l = 0; l < 4; ++l)
      for (const AnsiString& w : kept[c].linked[l])
        if (c * 5 + l + 1 <= 0xFFFF) spec.links.push_back({w, static_cast<int>(c), l + 1});
  for (auto& [word, at] : places) {
    std::sort(at.begin(), at.end());
    // Allows one link per context, with the nearest place giving the kind. The head word's own
    // link and those of linked words do not count towards max_related.
    std::set<int> linked;
    for (const Place& p : at) {
      if (linked.size() == options.max_related) break;
      // The last linkable context takes kind 0 only: ContextLink is 16 bits.
      if (static_cast<std::uint32_t>(p.context) * 5 + p.list + 1 > 0xFFFF) continue;
      if (linked.insert(p.context).second) spec.links.push_back({word, p.context, p.list + 1});
    }
  }
}

}  // namespace

// Sorts out unusable entries, orders the rest and takes as many as WriteThesaurus accepts. With a
// ranking, ChooseByRank picks both words and contexts; without one, head words are taken from the
// front of the order. On success spec and kept describe the image that the report measures.
bool SelectThesaurus(const std::vector<TextThesaurusEntry>& entries,
                     const SelectionOptions& options, ThesaurusSpec& spec,
                     std::vector<TextThesaurusEntry>& kept, SelectionReport& report,
                     std::string* error) {
  report = SelectionReport();
  std::vector<std::size_t> ranked;
  std::set<AnsiString> heads;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!QueryReachable(entries[i].head)) {
      ++report.unreachable;
      continue;
    }
    if (options.max_per_list == 0 ||
        std::all_of(entries[i].lists.begin(), entries[i].lists.end(),
                    [](const auto& list) { return list.empty(); })) {
      ++report.empty;
      continue;
    }
    // For a repeated head word the first usable entry stands; later usable ones enter neither
    // ranked nor the report's counts.
    if (heads.insert(entries[i].head).second) ranked.push_back(i);
  }
  report.candidates = ranked.size();
  std::string image;
  AdtLayout layout;
  std::vector<bool> chosen(entries.size(), false);
  if (options.ranking) {
    // The ranked choice makes whole contexts itself; ThesaurusSpec takes them as they are.
    SelectionOptions as_given = options;
    as_given.max_per_list = SIZE_MAX;
    // Separate from kept on purpose: fits lets FillSpec clear kept before it reads its candidate,
    // so passing kept itself would empty the input.
    std::vector<TextThesaurusEntry> choice;
    auto fits = [&](const std::vector<TextThesaurusEntry>& candidate) {
      FillSpec(candidate, std::vector<bool>(candidate.size(), true), as_given, spec, kept);
      return WriteThesaurus(spec, image, &layout, nullptr);
    };
    ChooseByRank(entries, ranked, options, *options.ranking, fits, choice);
    std::set<AnsiString> heads_kept;
    for (const TextThesaurusEntry& e : choice) heads_kept.insert(e.head);
    // Built once more because the search may have ended on a trial of another size, while spec,
    // kept, image and layout have to belong to this choice.
    if (!fits(choice)) return Fail(error, "the ranked choice does not fit");  // never: it was tried
    for (std::size_t i : ranked) chosen[i] = heads_kept.count(entries[i].head) > 0;
    report.coverage = RankingCoverage(*options.ranking, spec);
  } else {
    std::unordered_map<AnsiString, int> listed;  // how many entries list a word
    for (const TextThesaurusEntry& e : entries) {
      std::set<AnsiString> words;
      for (const auto& list : e.lists) words.insert(list.begin(), list.end());
      for (const AnsiString& w : words) ++listed[w];
    }
    auto listed_count = [&](std::size_t i) {
      auto it = listed.find(entries[i].head);
      return it == listed.end() ? 0 : it->second;
    };
    std::stable_sort(ranked.begin(), ranked.end(), [&](std::size_t a, std::size_t b) {
      if (entries[a].senses != entries[b].senses) return entries[a].senses > entries[b].senses;
      const int la = listed_count(a), lb = listed_count(b);
      if (la != lb) return la > lb;
      return entries[a].head.size() < entries[b].head.size();
    });
    // The largest count of top-ranked head words whose file can be written.
    auto fits = [&](std::size_t n, std::string* why) {
      std::fill(chosen.begin(), chosen.end(), false);
      for (std::size_t k = 0; k < n; ++k) chosen[ranked[k]] = true;
      FillSpec(entries, chosen, options, spec, kept);
      return WriteThesaurus(spec, image, &layout, why);
    };
    // Halving relies on a smaller count fitting whenever a larger one does. With room for 5 of 10,
    // the trials are 10, 5, 7 and 6, and lo ends at 5.
    std::size_t lo = 0, hi = std::min(ranked.size(), options.max_contexts);
    // An empty thesaurus must be writable at least. This trial passes error on, and its success
    // makes lo = 0 a valid start.
    if (!fits(0, error)) return false;
    if (!fits(hi, nullptr)) {
      while (lo + 1 < hi) {  // fits(lo), !fits(hi)
        const std::size_t mid = lo + (hi - lo) / 2;
        (fits(mid, nullptr) ? lo : hi) = mid;
      }
      hi = lo;
      // The last trial may be one that failed, so the size found is built again for the report and
      // the caller.
      fits(hi, nullptr);
    }
  }
  report.kept = kept.size();
  report.nodes = layout.node_total;
  report.tail_nodes = layout.tail_nodes;
  report.contexts = spec.contexts.size();
  report.words = layout.word_nodes.size();
  report.link_area = layout.link_area_size;
  report.word_list_area = layout.word_list_area_size;
  report.file_size = image.size();
  {
    // Where the nodes go: the head words alone against the whole.
    ThesaurusSpec heads_only;
    for (const ThesaurusContextSpec& c : spec.contexts) heads_only.words.push_back(c.head);
    std::string unused;
    AdtLayout heads_layout;
    if (WriteThesaurus(heads_only, unused, &heads_layout, nullptr))
      report.head_nodes = heads_layout.node_total;
  }
  // chosen goes by entry index, so ranked can be reordered here for the dropped list. Without a
  // ranking it is still in the order of choice.
  if (options.ranking)  // most common first
    std::stable_sort(ranked.begin(), ranked.end(), [&](std::size_t a, std::size_t b) {
      const int ta = options.ranking->TierOf(entries[a].head), tb = options.ranking->TierOf(entries[b].head);
      return ta != tb ? ta < tb : entries[a].senses > entries[b].senses;
    });
  for (std::size_t i : ranked)
    if (!chosen[i]) report.dropped.push_back(entries[i].head);
  return true;
}

// An empty text, a blank or a capital rules a word out. Both ways of choosing need this test: for
// head words here, and in ChooseByRank for the words to be linked.
bool QueryReachable(const AnsiString& word) {
  return !word.empty() && word.find(' ') == AnsiString::npos && word == platform::AnsiLowerCase(word);
}

// Writes one sense line per list that has words, in the form ParseTextThesaurus reads. Classes and
// weights are not written: listed words carry no note and so read back as plain synonyms, and
// senses becomes the number of lines.
std::string FormatTextThesaurus(const std::vector<TextThesaurusEntry>& entries) {
  static const char* const kPartsOfSpeech[4] = {"(noun)", "(verb)", "(adj)", "(adv)"};
  std::string out = "UTF-8\n";
  for (const TextThesaurusEntry& e : entries) {
    int lines = 0;
    // The parser expects exactly this many sense lines, so the test has to agree with the one that
    // skips lists below. Two nouns and one linked verb give 2.
    for (int l = 0; l < 4; ++l) lines += e.lists[l].empty() && e.linked[l].empty() ? 0 : 1;
    out += platform::AnsiToUtf8(e.head);
    out += '|';
    out += std::to_string(lines);
    out += '\n';
    for (int l = 0; l < 4; ++l) {
      if (e.lists[l].empty() && e.linked[l].empty()) continue;
      out += kPartsOfSpeech[l];
      for (const AnsiString& w : e.lists[l]) {
        out += '|';
        out += platform::AnsiToUtf8(w);
      }
      for (const AnsiString& w : e.linked[l]) {
        out += '|';
        out += platform::AnsiToUtf8(w);
        out += " (";
        out += kLinkedNote;
        out += ')';
      }
      out += "\n";
    }
  }
  return out;
}

}  // namespace writers
