/*
 * Turns a word list into the bytes of a main dictionary. BuildMainDictionary converts, sorts and
 * merges the words, GraphBuilder makes a graph in which equal word endings share nodes, and
 * ImageBuilder folds, numbers and encodes that graph into an image. Numbering has to be complete
 * before encoding, because child references hold final indexes and their width depends on the node
 * total. Serialize and Layout work from the image alone and must agree on the order and size of
 * each section.
 */
#include "tools/writers/main_dictionary_writer.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/main_dictionary.h"
#include "platform/code_page.h"

namespace writers {
namespace {

constexpr std::uint32_t kRefLimit = 1u << 20;      // 20-bit refs in the node word
constexpr std::uint32_t kWideRefLimit = 1u << 23;  // 3-byte references, top bit clear
constexpr std::size_t kMaxWordBytes = 512;
constexpr std::size_t kMaxChain = 8;

void PutU32(std::string& out, std::uint32_t v) {
  const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                         static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
  out.append(bytes, 4);
}

// The word's bytes in the file: UTF-8 as given for 4.1, the engine code page for 4.0.
// Either way the engine must be able to hold it, or no look-up could ever reach it.
std::string FileBytes(const std::string& word, int format_minor) {
  const std::string ansi = platform::Utf8ToAnsi(word);
  if (platform::AnsiToUtf8(ansi) != word)
    throw MainDictionaryError("word \"" + word + "\" is not UTF-8 the engine code page can hold");
  // The cast matters where char is signed: é is 0xE9, which would be negative there and count as
  // below 0x20.
  for (char c : ansi)
    if (static_cast<std::uint8_t>(c) < 0x20)
      throw MainDictionaryError("word \"" + word + "\" holds a control character");
  std::string bytes = format_minor >= 1 ? word : ansi;
  // The limit applies to the form written: 300 times é is 600 bytes in version 4.1 and refused,
  // but 300 bytes in 4.0 and accepted.
  if (bytes.size() > kMaxWordBytes)
    throw MainDictionaryError("word \"" + word + "\" is longer than 512 bytes in the file");
  return bytes;
}

struct GraphNode {
  std::uint8_t character = 0;
  bool end_of_word = false;
  std::vector<int> children;  // ascending by character
};

// A trie of the sorted words, then merged bottom-up into the minimal graph.
class GraphBuilder {
 public:
  explicit GraphBuilder(const std::vector<std::string>& sorted_words) {
    trie_.emplace_back();
    for (const std::string& w : sorted_words) {
      int at = 0;
      for (char ch : w) {
        const auto c = static_cast<std::uint8_t>(ch);
        std::vector<int>& kids = trie_[static_cast<std::size_t>(at)].children;
        // In sorted input a shared prefix can only run through the child added last, so one
        // comparison is enough. Unsorted words could give a node two children with the same
        // character.
        if (!kids.empty() && trie_[static_cast<std::size_t>(kids.back())].character == c) {
          at = kids.back();
        } else {
          trie_.push_back(GraphNode{c, false, {}});
          const int added = static_cast<int>(trie_.size() - 1);
          // The push_back above may move the nodes and leave kids dangling, so the parent is
          // looked up again by its position.
          trie_[static_cast<std::size_t>(at)].children.push_back(added);
          at = added;
        }
      }
      trie_[static_cast<std::size_t>(at)].end_of_word = true;
    }
    graph_.emplace_back();  // the root, never merged with another node
    // Merging grows graph_, so this relies on the right side being evaluated before the left, as
    // C++17 guarantees.
    graph_[0].children = MergeChildren(0);
  }
  std::vector<GraphNode>& Graph() { return graph_; }

 private:
  std::vector<int> MergeChildren(int trie_node) {
    std::vector<int> kids;
    for (int child : trie_[static_cast<std::size_t>(trie_node)].children) kids.push_back(Merge(child));
    return kids;
  }
  // Children are merged before the key is built, so equal subtrees already have equal ids and
  // comparing one level covers everything below it. With "cat" and "rat", the second t finds the
  // first, then the second a, having the same child id, finds the first a; c and r stay apart.
  // Recursion goes one level per byte, so the limit on word length bounds its depth.
  int Merge(int trie_node) {
    GraphNode node;
    node.character = trie_[static_cast<std::size_t>(trie_node)].character;
    node.end_of_word = trie_[static_cast<std::size_t>(trie_node)].end_of_word;
    node.children = MergeChildren(trie_node);
    std::string key;
    key.push_back(static_cast<char>(node.character));
    key.push_back(node.end_of_word ? 1 : 0);
    for (int k : node.children) PutU32(key, static_cast<std::uint32_t>(k));
    const auto found = registry_.find(key);
    if (found != registry_.end()) return found->second;
    graph_.push_back(std::move(node));
    const int id = static_cast<int>(graph_.size() - 1);
    registry_.emplace(std::move(key), id);
    return id;
  }

  std::vector<GraphNode> trie_;
  std::vector<GraphNode> graph_;
  std::unordered_map<std::string, int> registry_;
};

// A node as written: its own character, the chain folded into it, its final children.
struct OutNode {
  std::uint8_t character = 0;
  bool end_of_word = false;
  std::string chain;
  std::vector<int> children;  // graph ids of written nodes
  std::uint32_t index = 0;
};

class ImageBuilder {
 public:
  ImageBuilder(std::vector<GraphNode>& graph, const MainDictionaryOptions& options)
      : graph_(graph), options_(options) {}

  void Build(MainDictionaryImage& image) {
    CountParents();
    Fold();
    Number();
    // Node records in global order, padding at the end of class 0.
    image.nodes.resize(total_);
    for (auto& entry : out_) {
      OutNode& node = entry.second;
      RawNode& raw = image.nodes[node.index];
      raw.chain = node.chain;
      raw.word = EncodeChildren(node, image.linkage);
    }
    for (std::uint32_t i = padding_from_; i < padding_from_ + padding_; ++i)
      image.nodes[i].word = MakeNodeWord(0, kNoChildren, 0, false);
    image.node_total = total_;
    // The entries use the list offsets recorded while encoding, so they can be filled only after
    // the nodes have their words.
    for (int first : graph_[0].children) FillFirstLetter(first, image);
  }

 private:
  void CountParents() {
    parents_.assign(graph_.size(), 0);
    first_level_.assign(graph_.size(), false);
    for (const GraphNode& n : graph_)
      for (int k : n.children) ++parents_[static_cast<std::size_t>(k)];
    for (int k : graph_[0].children) first_level_[static_cast<std::size_t>(k)] = true;
  }

  // Top-down, so that a node absorbs the longest run below it. A node joins its parent's
  // chain only when nothing else refers to it; the first level never gets a chain, since
  // the first-letter table lists the second bytes directly.
  void Fold() {
    std::vector<int> todo{0};
    while (!todo.empty()) {
      const int id = todo.back();
      todo.pop_back();
      if (out_.count(id)) continue;
      const GraphNode& g = graph_[static_cast<std::size_t>(id)];
      OutNode node;
      node.character = g.character;
      node.end_of_word = g.end_of_word;
      node.children = g.children;
      const bool may_chain = options_.chains && id != 0 && !first_level_[static_cast<std::size_t>(id)];
      // Each round takes the only child into the chain and goes on with that child's children. A
      // word end stops it, since a chain byte has no end-of-word bit, and so does a second parent,
      // which needs an index to refer to. With "cat" and "catalogue", the node t takes "alogu" and
      // stops at e, which ends a word: one record of 9 bytes in place of six of 4.
      while (may_chain && node.chain.size() < kMaxChain && node.children.size() == 1) {
        const auto next = static_cast<std::size_t>(node.children[0]);
        if (graph_[next].end_of_word || parents_[next] != 1 || first_level_[next]) break;
        node.chain.push_back(static_cast<char>(graph_[next].character));
        node.children = graph_[next].children;
      }
      // Pushed in reverse so that the stack yields children in ascending order, which fixes order_
      // and with it the numbering.
      for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) todo.push_back(*it);
      order_.push_back(id);
      out_.emplace(id, std::move(node));
    }
  }

  // Indexes run through the chain lengths from 0 to 8, as the records lie in the file. The root
  // comes first in order_ and has no chain, so it gets index 0. Padding nodes have no chain either
  // and close class 0, so only chained nodes move up: three plain and two chained nodes with a
  // minimum of 10 put padding at 3 to 7 and the chained nodes at 8 and 9.
  void Number() {
    std::uint32_t index = 0;
    for (std::size_t k = 0; k <= kMaxChain; ++k) {
      for (int id : order_) {
        OutNode& n = out_.at(id);
        if (n.chain.size() == k) n.index = index++;
      }
      if (k == 0) {
        padding_from_ = index;
        const std::uint32_t real = static_cast<std::uint32_t>(out_.size());
        padding_ = options_.min_node_total > real ? options_.min_node_total - real : 0;
        index += padding_;
      }
    }
    total_ = index;
  }

  bool Counted(std::size_t count) const {
    switch (options_.child_lists) {
      case ChildListForm::kCompact: return count > 7;
      case ChildListForm::kCountByte: return count > 1;
      case ChildListForm::kAllInLinkage: return count > 0;
    }
    return true;
  }

  std::uint32_t IndexOf(int id) const { return out_.at(id).index; }

  // Stores the list (sharing an equal one when allowed); answers its linkage offset.
  std::uint32_t StoreList(const std::string& bytes, std::string& linkage) {
    if (options_.share_lists) {
      const auto found = lists_.find(bytes);
      if (found != lists_.end()) return found->second;
    }
    const std::size_t offset = linkage.size();
    if (offset >= kRefLimit)
      throw MainDictionaryError("the child lists pass 1 MiB, beyond a 20-bit offset");
    linkage += bytes;
    lists_.emplace(bytes, static_cast<std::uint32_t>(offset));
    return static_cast<std::uint32_t>(offset);
  }

  std::uint32_t EncodeChildren(OutNode& node, std::string& linkage) {
    const std::size_t count = node.children.size();
    if (count == 0) return MakeNodeWord(node.character, kNoChildren, 0, node.end_of_word);
    if (count > 255) throw MainDictionaryError("a node has more than 255 children");
    if (!Counted(count) && count == 1) {
      const std::uint32_t child = IndexOf(node.children[0]);
      if (child >= kRefLimit)
        throw MainDictionaryError("node index " + std::to_string(child) + " does not fit 20 bits");
      return MakeNodeWord(node.character, child, 1, node.end_of_word);
    }
    std::string bytes;
    const bool counted = Counted(count);
    if (counted) bytes.push_back(static_cast<char>(count));
    for (int k : node.children) bytes += EncodeChildRef(IndexOf(k), total_, options_.short_wide_refs);
    const std::uint32_t offset = StoreList(bytes, linkage);
    // A counted list leaves 0 in the node word's count, as a node without children does. The
    // offset alone tells them apart, so it must not equal kNoChildren.
    if (counted && offset == kNoChildren)
      throw MainDictionaryError("a counted child list falls on the offset that means none");
    // A first-letter entry carries its own count, so its offset skips the count byte and points at
    // the first reference.
    list_offsets_[node.index] = counted ? offset + 1 : offset;
    return MakeNodeWord(node.character, offset, counted ? 0 : static_cast<unsigned>(count),
                        node.end_of_word);
  }

  void FillFirstLetter(int id, MainDictionaryImage& image) {
    const OutNode& node = out_.at(id);
    FirstLetterEntry& e = image.first_letters[node.character];
    e.flag = node.end_of_word ? 1 : 0;
    e.count = static_cast<std::uint8_t>(node.children.size());
    // A single child is given by index even when its node stores a list. Two or more children
    // always have a stored list, so the look-up of the offset succeeds.
    if (e.count == 1)
      e.ref = IndexOf(node.children[0]);
    else if (e.count > 1)
      e.ref = list_offsets_.at(node.index);
  }

  std::vector<GraphNode>& graph_;
  const MainDictionaryOptions& options_;
  std::vector<int> parents_;
  std::vector<bool> first_level_;
  std::map<int, OutNode> out_;
  std::vector<int> order_;
  std::uint32_t total_ = 0, padding_from_ = 0, padding_ = 0;
  std::map<std::string, std::uint32_t> lists_;
  std::unordered_map<std::uint32_t, std::uint32_t> list_offsets_;  // node index → first reference
};

std::u16string Title(const std::string& utf8) {
  const std::string ansi = platform::Utf8ToAnsi(utf8);
  if (platform::AnsiToUtf8(ansi) != utf8)
    throw MainDictionaryError("title \"" + utf8 + "\" is not UTF-8 the engine code page can hold");
  std::u16string title = platform::AnsiToUtf16(ansi);
  if (title.size() > 255) throw MainDictionaryError("title longer than 255 characters");
  return title;
}

}  // namespace

std::uint32_t MakeNodeWord(std::uint8_t character, std::uint32_t ref, unsigned count, bool end_of_word) {
  // Bits of ref and count beyond their fields are dropped silently, so callers check the range
  // first. Character 'a' (0x61) with ref 5, count 1 and a word end gives 0x90000561.
  return character | ((ref & 0xFFFFF) << 8) | ((count & 7u) << 28) | (end_of_word ? 0x80000000u : 0);
}

// Files under 65535 nodes use two bytes, low byte first. In larger ones the high byte comes first
// and its top bit tells two bytes from three: index 300 is 2C 01 in a small file and 81 2C in a
// large one with short references, while 40000 is 00 9C 40 there.
std::string EncodeChildRef(std::uint32_t index, std::uint32_t node_total, bool short_wide_refs) {
  std::string out;
  if (node_total < 65535) {
    out.push_back(static_cast<char>(index & 0xFF));
    out.push_back(static_cast<char>(index >> 8));
  } else if (short_wide_refs && index < 32768) {
    out.push_back(static_cast<char>(0x80 | (index >> 8)));
    out.push_back(static_cast<char>(index & 0xFF));
  } else {
    if (index >= kWideRefLimit)
      throw MainDictionaryError("node index " + std::to_string(index) + " does not fit 23 bits");
    out.push_back(static_cast<char>(index >> 16));
    out.push_back(static_cast<char>((index >> 8) & 0xFF));
    out.push_back(static_cast<char>(index & 0xFF));
  }
  return out;
}

// Computes where Serialize puts each section, so a change to one must be matched in the other.
// With a five-character title the class counts start at 1024 + 1 + 10 + 2 + 12 = 1049 and the
// nodes, after nine 4-byte counts, at 1085.
MainDictionaryLayout MainDictionaryImage::Layout() const {
  MainDictionaryLayout l;
  l.node_counts = 1024 + 1 + 2 * title.size() + 2 + 12;
  l.node_arrays = l.node_counts + 36;
  std::uint64_t at = l.node_arrays;
  std::array<std::uint64_t, 9> counts{};
  for (const RawNode& n : nodes) ++counts[std::min<std::size_t>(n.chain.size(), kMaxChain)];
  for (std::size_t k = 0; k < 9; ++k) {
    l.class_start[k] = at;
    at += counts[k] * (4 + k);
  }
  l.linkage_length = at;
  l.linkage = at + 4;
  l.first_letters = l.linkage + linkage.size();
  l.tail = l.first_letters + 2048;
  l.size = l.tail + 1024;
  return l;
}

std::string MainDictionaryImage::Serialize() const {
  std::string out = lexium::MainDictionaryBanner(format_minor);
  out.resize(1024, '\0');
  if (title.size() > 255) throw MainDictionaryError("title longer than 255 characters");
  out.push_back(static_cast<char>(title.size()));
  for (char16_t u : title) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
  out.append(2, '\0');
  PutU32(out, language);
  PutU32(out, word_total);
  PutU32(out, node_total);
  std::array<std::uint32_t, 9> counts{};
  std::size_t last_class = 0;
  for (const RawNode& n : nodes) {
    if (n.chain.size() > kMaxChain) throw MainDictionaryError("a chain longer than 8 bytes");
    // A record does not hold its chain length. The class counts written below supply it, which
    // works only when records of equal length lie together.
    if (n.chain.size() < last_class) throw MainDictionaryError("nodes are not in class order");
    last_class = n.chain.size();
    ++counts[last_class];
  }
  for (std::uint32_t c : counts) PutU32(out, c);
  std::size_t node_bytes = 0;
  for (const RawNode& n : nodes) node_bytes += 4 + n.chain.size();
  out.reserve(out.size() + node_bytes + 4 + linkage.size() + 8 * first_letters.size() + 1024);
  for (const RawNode& n : nodes) {
    PutU32(out, n.word);
    if (!n.chain.empty()) out += n.chain;
  }
  PutU32(out, static_cast<std::uint32_t>(linkage.size()));
  out += linkage;
  for (const FirstLetterEntry& e : first_letters) {
    out.push_back(static_cast<char>(e.flag));
    out.push_back(static_cast<char>(e.count));
    out.append(2, '\0');
    PutU32(out, e.ref);
  }
  out.append(1024, '\0');
  return out;
}

MainDictionaryImage BuildMainDictionary(const std::vector<std::string>& words,
                                        const MainDictionaryOptions& options) {
  if (options.format_minor != 0 && options.format_minor != 1)
    throw MainDictionaryError("format version must be 4.0 or 4.1");
  std::vector<std::string> bytes;
  bytes.reserve(words.size());
  for (const std::string& w : words)
    if (!w.empty()) bytes.push_back(FileBytes(w, options.format_minor));
  // Sorting has to follow the conversion, because the order can change: é (C3 A9) comes before €
  // (E2 82 AC) in UTF-8, but after it in Windows-1252, where they are E9 and 80.
  std::sort(bytes.begin(), bytes.end());  // std::string orders by unsigned byte
  bytes.erase(std::unique(bytes.begin(), bytes.end()), bytes.end());

  MainDictionaryImage image;
  image.format_minor = options.format_minor;
  image.title = Title(options.title);
  image.language = options.language;
  image.word_total = static_cast<std::uint32_t>(bytes.size());
  GraphBuilder graph(bytes);
  ImageBuilder(graph.Graph(), options).Build(image);
  return image;
}

}  // namespace writers
