/*
 * Answers synonym look-ups from a thesaurus file held in memory as four flat tables: trie nodes,
 * their links, context records and word lists. SetSourceFile picks the file, and the first look-up
 * loads it. A look-up walks the letter trie down to the word's node, splits each of that node's
 * links into a context and a kind, and reads the context's lists of node numbers. NodeText turns
 * those numbers back into words by climbing towards the root. The walks share one decode budget
 * per look-up, and offsets taken from the file are checked against the tables before use.
 */
#include "thesaurus/thesaurus_file.h"

#include <algorithm>
#include <memory>

#include "platform/file_services.h"

namespace lexium {
namespace {

// Node decodes one look-up may spend. A sound file needs a few per letter of each result
// word; a crafted file could otherwise make one look-up rebuild millions of long words.
constexpr std::uint64_t kLookupDecodeBudget = std::uint64_t{1} << 22;

// Node numbers are 16-bit, so no sound walk through the trie is longer than this.
constexpr std::uint64_t kMaxNodeNumbers = 65536;

// Little-endian: bytes 34 12 give 0x1234. On failure value keeps what it had, so a caller must
// test the result unless it has checked the range already.
bool ReadU16(const TMemoryBlock& block, std::uint64_t offset, std::uint16_t& value) {
  if (offset + 2 > block.size()) return false;
  value = static_cast<std::uint16_t>(block[offset] | (block[offset + 1] << 8));
  return true;
}

bool ReadU32(const TMemoryBlock& block, std::uint64_t offset, std::uint32_t& value) {
  if (offset + 4 > block.size()) return false;
  value = static_cast<std::uint32_t>(block[offset]) |
          (static_cast<std::uint32_t>(block[offset + 1]) << 8) |
          (static_cast<std::uint32_t>(block[offset + 2]) << 16) |
          (static_cast<std::uint32_t>(block[offset + 3]) << 24);
  return true;
}

// Reads the file image front to back; every read is checked against what is left.
class FileCursor {
 public:
  // Holds a reference, not a copy: the string must outlive the cursor, as the local one in
  // LoadData does.
  explicit FileCursor(const std::string& data) : data_(data) {}

  std::uint64_t Left() const { return data_.size() - pos_; }
  // Comparing n with what is left, instead of adding it to pos_ first, cannot overflow. A refused
  // skip does not move the cursor.
  bool Skip(std::uint64_t n) {
    if (n > Left()) return false;
    pos_ += n;
    return true;
  }
  bool Byte(std::uint8_t& value) {
    if (Left() < 1) return false;
    value = static_cast<std::uint8_t>(data_[pos_++]);
    return true;
  }
  bool U16(std::uint16_t& value) {
    std::uint8_t lo = 0, hi = 0;
    if (Left() < 2) return false;
    Byte(lo);
    Byte(hi);
    value = static_cast<std::uint16_t>(lo | (hi << 8));
    return true;
  }
  bool U32(std::uint32_t& value) {
    // Checked once for the whole number, so the Byte calls below cannot fail and a refused read
    // consumes nothing.
    if (Left() < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) {
      std::uint8_t b = 0;
      Byte(b);
      value |= static_cast<std::uint32_t>(b) << (8 * i);
    }
    return true;
  }
  // A 1-byte length, then that many bytes; what there is of a cut text is kept.
  bool ReadShortText(AnsiString& text) {
    std::uint8_t length = 0;
    text.clear();
    if (!Byte(length)) return false;
    // With a length of 10 and 4 bytes left, 4 bytes are copied, the cursor stands at the end and
    // the result is false.
    const std::uint64_t have = std::min<std::uint64_t>(length, Left());
    text.assign(data_, pos_, have);
    pos_ += have;
    return have == length;
  }
  // count records of size bytes into block; the count is checked against the file before
  // anything is allocated.
  bool Block(std::uint64_t count, std::uint64_t size, TMemoryBlock& block) {
    const std::uint64_t bytes = count * size;  // at most 2^32 * 14: no overflow
    if (bytes > Left()) return false;
    block.assign(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
                 data_.begin() + static_cast<std::ptrdiff_t>(pos_ + bytes));
    pos_ += bytes;
    return true;
  }

 private:
  const std::string& data_;
  std::uint64_t pos_ = 0;
};

// Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
void FreeBlock(TMemoryBlock& block) { TMemoryBlock().swap(block); }

}  // namespace

// Unpacks a 32-bit record into flags, letter and link offset, then finds the parent number behind
// the children. ChildNode is written only for a single child and ParentNode only when HasParent is
// set; in a reused object they otherwise keep old values, so test the flags first.
bool TReverseNode::ReadNode(std::uint16_t node, const TMemoryBlock& node_table,
                            const TMemoryBlock& link_area) {
  std::uint32_t record = 0;
  if (!ReadU32(node_table, std::uint64_t{node} * 4, record)) return false;
  LinkOffset = record & kNodeLinkOffsetMask;
  SingleChild = (record & kNodeSingleChild) != 0;
  HasParent = (record & kNodeHasParent) != 0;
  HasTail = (record & kNodeHasTail) != 0;
  WordEnd = (record & kNodeWordEnd) != 0;
  Letter = static_cast<std::uint8_t>(record >> kNodeLetterShift);
  std::uint64_t at = LinkOffset;
  // A single child is stored as a bare 2-byte number. Otherwise a count byte comes first: 3
  // children take 1 + 2 * 3 = 7 bytes.
  if (SingleChild) {
    if (!ReadU16(link_area, at, ChildNode)) return false;
    at += 2;
  } else {
    if (at >= link_area.size()) return false;
    at += 1 + 2 * std::uint64_t{link_area[at]};
  }
  // Reading the parent number, which lies behind the children, also proves that the children are
  // inside the area. Without a parent that needs a check of its own.
  if (HasParent) {
    if (!ReadU16(link_area, at, ParentNode)) return false;
  } else if (at > link_area.size()) {
    return false;  // the children run past the link area
  }
  return true;
}

// Goes over the same links again, this time collecting them. It relies on the base call having
// checked the range of the children, so that call must come first.
bool TForwardNode::ReadNode(std::uint16_t node, const TMemoryBlock& node_table,
                            const TMemoryBlock& link_area) {
  if (!TReverseNode::ReadNode(node, node_table, link_area)) return false;
  ChildNodes.clear();
  ContextLinks.clear();
  std::uint64_t at = LinkOffset;
  std::uint64_t children = 1;
  if (!SingleChild) children = link_area[at++];  // in range: checked by the base
  for (std::uint64_t i = 0; i < children; ++i, at += 2) {
    std::uint16_t child = 0;
    ReadU16(link_area, at, child);  // in range: checked by the base
    ChildNodes.push_back(child);
  }
  // Nodes that neither end a word nor start a tail have no context links, not even a count byte;
  // reading on would take another node's bytes for links.
  if (!WordEnd && !HasTail) return true;
  // Steps over the parent number, which the base has read already.
  if (HasParent) at += 2;
  if (at >= link_area.size()) return false;
  const std::uint64_t links = link_area[at++];
  for (std::uint64_t i = 0; i < links; ++i, at += 2) {
    std::uint16_t link = 0;
    if (!ReadU16(link_area, at, link)) return false;
    ContextLinks.push_back(link);
  }
  return true;
}

bool TEntry::ReadContext(std::uint16_t context, const TMemoryBlock& context_table,
                         const TMemoryBlock& word_lists) {
  // A record is the head node (2 bytes), four list lengths (2 bytes each) and, at byte 10, the
  // offset of the first list. The kind is not in it: the caller sets KindIndex from the link.
  const std::uint64_t record = std::uint64_t{context} * kContextRecordSize;
  if (record + kContextRecordSize > context_table.size()) return false;
  std::uint16_t lengths[kThesaurusWordLists] = {};
  std::uint32_t list_offset = 0;
  ReadU16(context_table, record, HeadNode);
  for (int i = 0; i < kThesaurusWordLists; ++i)
    ReadU16(context_table, record + 2 + 2 * static_cast<std::uint64_t>(i), lengths[i]);
  ReadU32(context_table, record + 10, list_offset);
  std::uint64_t at = list_offset;
  // The lists lie back to back. With offset 100 and lengths 2, 0, 1, 0, list 0 is at bytes 100 to
  // 103 and list 2 at 104 to 105.
  for (int i = 0; i < kThesaurusWordLists; ++i) {
    if (at + 2 * std::uint64_t{lengths[i]} > word_lists.size()) return false;
    NodeLists[i].clear();
    for (std::uint16_t j = 0; j < lengths[i]; ++j, at += 2) {
      std::uint16_t node = 0;
      ReadU16(word_lists, at, node);
      NodeLists[i].push_back(node);
    }
  }
  return true;
}

TThesaurusFile::~TThesaurusFile() { UnloadData(); }

void TThesaurusFile::LoadData() {
  try {
    std::string data;
    const platform::FileReadResult read = platform::Files().ReadFile(source_file_, data);
    // Returns ahead of the unload and without a report, so tables already in memory stay.
    if (read == platform::FileReadResult::Missing) return;
    UnloadData();  // a failed load leaves the data unloaded, never half replaced
    if (read != platform::FileReadResult::Ok) {
      ReportProblem(source_file_, ReadProblem(source_file_));
      return;
    }
    FileCursor in(data);
    if (!in.Skip(kThesaurusHeaderSize)) return;
    // A title's position is its kind number. Titles left by an earlier load that broke off would
    // shift the new ones.
    kind_titles_.Clear();
    if (!in.ReadShortText(thesaurus_title_)) return;
    for (int i = 0; i < kThesaurusKinds; ++i) {
      AnsiString title;
      const bool whole = in.ReadShortText(title);
      kind_titles_.Add(title);
      if (!whole) return;
    }
    std::uint32_t nodes = 0, links = 0, words = 0;
    std::uint16_t contexts = 0;
    // The node and context counts are in records, the link and word list counts in bytes.
    if (!in.U32(nodes) || !in.Block(nodes, 4, node_table_)) return;
    node_total_ = nodes;
    if (!in.U32(links) || !in.Block(links, 1, link_area_)) return;
    link_area_size_ = links;
    if (!in.U16(contexts) || !in.Block(contexts, kContextRecordSize, context_table_)) return;
    context_count_ = contexts;
    if (!in.U32(words) || !in.Block(words, 1, word_list_area_)) return;
    word_list_area_size_ = words;
    // Set last: a return at any step above leaves the flag off, and look-ups then refuse to use
    // the tables.
    data_loaded_ = true;
  } catch (...) {
    // Out of memory: stays unloaded; the next look-up tries again.
  }
}

// Frees the four tables only. The titles, the source name and the results of the last look-up
// stay.
void TThesaurusFile::UnloadData() {
  if (!data_loaded_) return;
  FreeBlock(node_table_);
  FreeBlock(link_area_);
  FreeBlock(context_table_);
  FreeBlock(word_list_area_);
  data_loaded_ = false;
}

// Passing true is a request that can fail without notice; test data_loaded_ afterwards, as the
// look-up does.
void TThesaurusFile::SetDataLoaded(bool value) {
  if (value == data_loaded_) return;
  if (value)
    LoadData();
  else
    UnloadData();
}

void TThesaurusFile::ReportProblem(const AnsiString& path, FileProblem problem) {
  ReportFileProblem("thesaurus file", path, problem, "no synonyms can be looked up", told_problem_);
}

// A name that does not exist changes nothing: the earlier file stays in use. When no data is
// loaded, a new name is just stored and reading waits for a look-up.
void TThesaurusFile::SetSourceFile(const AnsiString& name) {
  if (name == source_file_) return;
  if (!platform::FileExists(name)) {
    if (platform::Files().IsSpecialFile(name))
      ReportProblem(name, FileProblem::NotAFile);
    return;
  }
  source_file_ = name;
  if (data_loaded_) {
    // Needed although LoadData unloads too: it returns before that when the file has vanished, and
    // the old file's words would then answer under the new name.
    UnloadData();
    LoadData();
  }
}

// False means either a spent budget or a node out of range; a caller tells them apart by
// decode_budget_ being 0. Outside a look-up nothing is counted.
bool TThesaurusFile::Decode(TReverseNode& decoded, std::uint16_t node) {
  if (budget_active_) {
    if (decode_budget_ == 0) return false;
    --decode_budget_;
  }
  return decoded.ReadNode(node, node_table_, link_area_);
}

// Joins the letters above the node, its own letter and its tail, the chain of single children
// below it. For "cafe" stored as c, then a with the tail "fe", node a gives "afe", the climb adds
// "c". text is set only on success.
bool TThesaurusFile::NodeText(std::uint16_t node, AnsiString& text) {
  const std::uint64_t max_steps = std::min<std::uint64_t>(node_total_, kMaxNodeNumbers);
  TReverseNode decoded;
  if (!Decode(decoded, node)) return false;
  AnsiString word(1, static_cast<char>(decoded.Letter));
  if (decoded.HasTail) {
    // The tail walk overwrites decoded, so the starting node's parent is kept here and put back
    // for the climb.
    const bool has_parent = decoded.HasParent;
    const std::uint16_t parent = decoded.ParentNode;
    // The step limit ends the walk when the links of a bad file form a circle.
    for (std::uint64_t steps = 0; decoded.SingleChild; ++steps) {
      if (steps >= max_steps || !Decode(decoded, decoded.ChildNode)) return false;
      word += static_cast<char>(decoded.Letter);
    }
    decoded.HasParent = has_parent;
    decoded.ParentNode = parent;
  }
  AnsiString prefix;  // letters above the node, nearest first
  // Node 0 is the root and adds no letter, so the climb stops below it.
  for (std::uint64_t steps = 0; decoded.HasParent && decoded.ParentNode != 0; ++steps) {
    if (steps >= max_steps || !Decode(decoded, decoded.ParentNode)) return false;
    prefix += static_cast<char>(decoded.Letter);
  }
  std::reverse(prefix.begin(), prefix.end());
  text = prefix + word;
  return true;
}

// Matches byte by byte, so case counts. For a word with a tail the result is the node where the
// tail starts, not that of the last letter, because the context links hang there.
bool TThesaurusFile::FindWordNode(const AnsiString& word, std::uint16_t& node) {
  if (word.empty()) return false;
  TForwardNode current;
  std::uint16_t current_number = 0;
  if (!Decode(current, 0)) return false;
  for (std::size_t pos = 0; pos < word.size();) {
    if (current.ChildNodes.empty()) return false;
    TReverseNode child;
    bool matched = false;
    for (std::uint16_t number : current.ChildNodes) {
      if (!Decode(child, number)) return false;
      if (child.Letter == static_cast<std::uint8_t>(word[pos])) {
        current_number = number;
        matched = true;
        break;
      }
    }
    // The children were tried as reverse nodes, which build no lists. The one that matched is
    // decoded again to get its own children and links.
    if (!matched || !Decode(current, current_number)) return false;
    ++pos;
    if (current.WordEnd && pos == word.size()) {
      node = current_number;
      return true;
    }
    // A tail does not branch, so the remaining letters either equal it or the word is not there.
    // If no letters remain, the first tail letter already makes the two differ.
    if (current.HasTail) {
      if (current.ChildNodes.empty()) return false;
      const std::string_view rest = std::string_view(word).substr(pos);
      TReverseNode tail;
      if (!Decode(tail, current.ChildNodes[0])) return false;
      AnsiString collected(1, static_cast<char>(tail.Letter));
      // A tail longer than the rest cannot equal it: stopping there also bounds the walk.
      while (tail.SingleChild && collected.size() <= rest.size()) {
        if (!Decode(tail, tail.ChildNode)) return false;
        collected += static_cast<char>(tail.Letter);
      }
      // For the rest "fe" and the tail "ferry", collecting stops at "fer", which is enough to
      // refuse it.
      if (collected != rest) return false;
      node = current_number;
      return true;
    }
  }
  return false;  // the rest ran out at a node that ends no word
}

// Give it a fresh result, since words are appended to its lists. One unreadable node fails the
// whole context and leaves result partly filled, so the caller must drop it. A kind without a
// title leaves KindTitle as it was.
bool TThesaurusFile::BuildContext(const TEntry& entry, TThesaurusEntry& result) {
  if (!NodeText(entry.HeadNode, result.HeadWord)) return false;
  result.KindIndex = entry.KindIndex;
  if (entry.KindIndex >= 0 && entry.KindIndex < kind_titles_.Count())
    result.KindTitle = kind_titles_[entry.KindIndex];
  for (int i = 0; i < kThesaurusWordLists; ++i)
    for (std::uint16_t node : entry.NodeLists[i]) {
      AnsiString text;
      if (!NodeText(node, text)) return false;
      result.WordLists[i].Add(text);
    }
  return true;
}

// For the query "HAPPY", "glad" becomes "GLAD"; for "Happy" it becomes "Glad"; for "hAPPY" it
// stays. The one-letter query "A" counts as all capitals.
void MatchQueryCase(const AnsiString& query, AnsiString& word) {
  if (query == platform::AnsiUpperCase(query)) {
    word = platform::AnsiUpperCase(word);
  } else if (!query.empty() && !word.empty() && platform::AnsiUpperChar(query[0]) == query[0]) {
    word[0] = platform::AnsiUpperChar(word[0]);
  }
}

void TThesaurusFile::MatchContextCase(const AnsiString& query, TThesaurusEntry& entry) {
  MatchQueryCase(query, entry.HeadWord);
  for (TStringList& list : entry.WordLists)
    for (int i = 0; i < list.Count(); ++i) {
      AnsiString word = list[i];
      MatchQueryCase(query, word);
      list.Put(i, word);
    }
}

// Switches the budget off on each way out, so the early returns of the unguarded part need not do
// it and a later decode outside a look-up is not refused.
bool TThesaurusFile::LookupContexts(const AnsiString& word) {
  try {
    const bool found = LookupContextsUnguarded(word);
    budget_active_ = false;
    return found;
  } catch (...) {
    budget_active_ = false;
    context_list_.Clear();  // never leave a half-built entry
    return false;
  }
}

// True means that the word is in the trie, not that there are results: contexts that cannot be
// read are skipped, so the list may still be empty.
bool TThesaurusFile::LookupContextsUnguarded(const AnsiString& word) {
  SetDataLoaded(true);
  if (!data_loaded_) {
    context_list_.Clear();  // no synonyms of the previous word when the data is missing
    return false;
  }
  context_list_.Clear();
  query_word_ = word;
  budget_active_ = true;
  // One allowance covers both searches for the word and the building of its contexts.
  decode_budget_ = kLookupDecodeBudget;
  std::uint16_t node = 0;
  bool lowered = false;
  if (!FindWordNode(word, node)) {
    // The exact spelling goes first, so a capitalised entry wins over its lower-case twin. lowered
    // records that the results must be brought back to the query's case.
    if (!case_fallback_ || !FindWordNode(platform::AnsiLowerCase(word), node)) return false;
    lowered = true;
  }
  TForwardNode found;
  if (!Decode(found, node)) return true;
  // A link packs two numbers as context * kinds + kind: with five kinds, link 13 would be context
  // 2, kind 3.
  for (std::uint16_t link : found.ContextLinks) {
    TEntry entry;
    // A context outside the table is left out; the others still come.
    if (!entry.ReadContext(static_cast<std::uint16_t>(link / kThesaurusKinds), context_table_,
                           word_list_area_))
      continue;
    entry.KindIndex = link % kThesaurusKinds;
    // Owned here until it is complete, so a failed build or an exception frees it and the list
    // receives whole entries.
    auto result = std::make_unique<TThesaurusEntry>();
    if (!BuildContext(entry, *result)) {
      // With the budget spent no further context could be decoded, so the loop ends and keeps what
      // it has. Any other failure costs just this context.
      if (budget_active_ && decode_budget_ == 0) break;
      continue;
    }
    if (lowered) MatchContextCase(query_word_, *result);
    context_list_.Add(result.release());
  }
  return true;
}

}  // namespace lexium
