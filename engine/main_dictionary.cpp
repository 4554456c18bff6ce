#include "engine/main_dictionary.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/case_table.h"
#include "engine/main_dictionary_walk.h"
#include "engine/util.h"
#include "engine/suggestions_generator.h"
#include "engine/word_distance.h"
#include "platform/file_services.h"

namespace lexium {

using namespace walk_detail;

namespace {

constexpr std::size_t kBannerBlock = 1024;
constexpr std::uint64_t kHeaderFixed = 1075;  // header bytes up to the node arrays, title aside
constexpr std::uint64_t kMaxWordBytes = 512;
// A real dictionary's walk visits at most every prefix of its words once; a corrupt graph
// whose lists share nodes could double its paths at every level. So a walk meets no more
// word ends than the header declares words, and visits no more nodes than prefixes of
// that many words (or nodes, for a header that declares no words) could have. A graph
// that is no dictionary's (a cycle, or two children of one letter) is walked as if each
// node lay on one path only: no more visits than the file holds nodes (a damaged header
// may declare many more).
constexpr std::uint64_t kWalkVisitLimit = std::uint64_t{1} << 22;
// A sound file's walk weighs each of its words whole at most once, and its words' bytes
// are a few times its own size even where they share most of their nodes. A damaged
// graph that leads its walks down long words on shared paths is stopped at this many
// bytes weighed whole for every byte of the file.
constexpr std::uint64_t kWholeWeighedPerByte = 64;

const char kBanner41[] =
    "Lexium Dictionary Compiler, Version 4.1\r\n"
    "Lexium Software dictionary data.\r\n"
    "https://www.lexium-software.test/\r\n"
    "helpdesk@lexium-software.test\r\n"
    "\r\n";
const char kBanner40[] =
    "Lexium Dictionary Compiler, Version 4.0\r\n"
    "Lexium Software dictionary data.\r\n"
    "www.lexium-software.test/\r\n"
    "sales@lexium.test\r\n"
    "\r\n";
static_assert(sizeof kBanner41 - 1 == 143 && sizeof kBanner40 - 1 == 123);

std::uint32_t U32At(const std::string& data, std::uint64_t at) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(data.data() + at);
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

AnsiString MainDictionaryBanner(int format_minor) { return format_minor >= 1 ? kBanner41 : kBanner40; }

TMainDictionary::TMainDictionary() { WalkBuffer_ = WalkStorage_.data(); }

TMainDictionary::~TMainDictionary() { SetMapped(false); }

bool TMainDictionary::ParseHeader(const std::string& data, Header& header) {
  if (data.size() <= kBannerBlock) return false;
  const std::size_t text = strnlen(data.data(), kBannerBlock);
  const std::string_view banner(data.data(), text);
  if (banner.starts_with(kBanner41))
    header.format_minor = 1;
  else if (banner.starts_with(kBanner40))
    header.format_minor = 0;
  else
    return false;
  const std::uint64_t n = static_cast<std::uint8_t>(data[kBannerBlock]);
  // A header cut short is no dictionary: nothing of it could be trusted.
  if (data.size() < kHeaderFixed + 2 * n) return false;
  header.title.clear();
  for (std::uint64_t i = 0; i < n; ++i) {
    const std::uint64_t at = kBannerBlock + 1 + 2 * i;
    header.title.push_back(static_cast<char16_t>(static_cast<std::uint8_t>(data[at]) |
                                                 (static_cast<std::uint8_t>(data[at + 1]) << 8)));
  }
  const std::uint64_t fields = kBannerBlock + 1 + 2 * n + 2;
  header.language = U32At(data, fields);
  header.word_total = U32At(data, fields + 4);
  header.node_total = U32At(data, fields + 8);
  for (std::size_t k = 0; k < 9; ++k) header.counts[k] = U32At(data, fields + 12 + 4 * k);
  return true;
}

void TMainDictionary::OpenDictionaryFile(const AnsiString& path) {
  std::string data;
  if (platform::Files().ReadFile(path, data) != platform::FileReadResult::Ok) return;
  HitCount_ = 0;
  const bool was_mapped = Mapped_;
  SetMapped(false);
  Header header;
  if (!ParseHeader(data, header)) return;

  Header_ = header;
  FormatMinor_ = header.format_minor;
  DictCodePage_ = FormatMinor_ >= 1 ? kCodePageUtf8 : kCodePageAnsi;
  const std::size_t end = header.title.find(u'\0');
  DictTitle_ = platform::Utf16ToAnsi(std::u16string_view(header.title).substr(0, end));
  Language_ = header.language;
  WordTotal_ = header.word_total;
  NodeTotal_ = header.node_total;
  NodeClassCounts_ = header.counts;
  // In 64 bits: nine counts of up to 2^32 records cannot wrap the sums.
  NodeClassStart_[0] = kHeaderFixed + 2 * header.title.size();
  NodeClassFirst_[0] = 0;
  for (std::size_t k = 1; k <= 9; ++k) {
    NodeClassStart_[k] = NodeClassStart_[k - 1] + std::uint64_t{NodeClassCounts_[k - 1]} * (3 + k);
    NodeClassFirst_[k] = NodeClassFirst_[k - 1] + NodeClassCounts_[k - 1];
  }
  FilePath_ = path;
  if (was_mapped) Bind(std::move(data));
}

void TMainDictionary::SetMapped(bool flag) {
  if (flag == Mapped_ || FilePath_.empty()) return;
  if (!flag) {
    Release();
    return;
  }
  std::string data;
  if (platform::Files().ReadFile(FilePath_, data) == platform::FileReadResult::Ok) Bind(std::move(data));
}

bool TMainDictionary::Bind(std::string data) {
  // The file may have changed since it was opened: the fields below come from its header.
  Header header;
  if (!ParseHeader(data, header) || !(header == Header_)) return false;
  const std::uint64_t size = data.size();
  const std::uint64_t e = NodeClassStart_[9];
  if (size <= e + 4) return false;
  const std::uint32_t linkage_length = U32At(data, e);
  if (size < e + linkage_length + 3076) return false;

  Data_ = std::move(data);
  const auto* base = reinterpret_cast<const std::uint8_t*>(Data_.data());
  LinkageLength_ = linkage_length;
  Linkage_ = base + e + 4;
  std::memcpy(FirstLetterTable_.data(), base + e + 4 + linkage_length, FirstLetterTable_.size());
  for (std::size_t k = 0; k < 9; ++k) NodeArrays_[k] = base + NodeClassStart_[k];
  // Every node's character, so that a search through a child list reads one byte a child.
  const std::uint64_t nodes = std::min<std::uint64_t>(NodeTotal_, NodeClassFirst_[9]);
  NodeLimit_ = nodes;
  NodeChars_.resize(static_cast<std::size_t>(nodes));
  std::array<bool, 256> held{};  // the bytes of nodes and their chains
  // The bytes that follow a lead byte of UTF-8 in some node, chain or child: a character of
  // several bytes is held only where its first two bytes follow one another.
  TLeadFollowers followers{};
  auto follow = [&followers](std::uint8_t lead, std::uint8_t next) {
    if (lead >= 0xC0 && next >= 0x80 && next < 0xC0) followers[lead - 0xC0] |= std::uint64_t{1} << (next - 0x80);
  };
  std::vector<std::uint32_t> lead_ends;  // nodes whose last byte is a lead byte: their children follow it
  for (std::size_t k = 0; k < 9; ++k) {
    const std::uint8_t* record = NodeArrays_[k];
    for (std::uint64_t i = NodeClassFirst_[k]; i < NodeClassFirst_[k + 1] && i < nodes; ++i, record += 4 + k) {
      NodeChars_[static_cast<std::size_t>(i)] = record[0];
      held[record[0]] = true;
      std::uint8_t last = record[0];
      for (std::size_t j = 0; j < k; ++j) {
        held[record[4 + j]] = true;
        follow(last, record[4 + j]);
        last = record[4 + j];
      }
      if (last >= 0xC0) lead_ends.push_back(static_cast<std::uint32_t>(i));
    }
  }
  for (const std::uint32_t index : lead_ends) {
    Node node;
    if (!NodeAt(index, node)) continue;
    const std::uint8_t last = node.chain_length > 0 ? node.chain[node.chain_length - 1] : node.Character();
    const ChildList list = ChildrenOf(node);
    std::uint64_t offset = list.offset;
    for (std::uint32_t c = 0; c < list.count; ++c) {
      std::uint32_t child = list.single;
      if (!list.direct && !ReadLinkRef(offset, child)) break;
      if (child < nodes) follow(last, NodeChars_[child]);
    }
  }
  NoteUnheldChars(held, followers);
  std::vector<std::uint8_t>().swap(RefChars_);  // made once the look-ups are many
  Lookups_ = 0;
  FreshWalks_ = 0;
  NoteUnstartedChars();
  Trail_.valid = false;
  WalkRecords_.clear();
  Mapped_ = true;
  Assessed_ = false;  // at the first walk, or the first long word
  return true;
}

void TMainDictionary::AssessGraph() {
  Assessed_ = true;
  // Depth-first passes without recursion, from the root and from every first-letter
  // entry's children: a node met again while it is still on the path closes a cycle. Once
  // a node is done, the longest word from its character on is known from its children's.
  GraphSound_ = true;
  LongestLookup_ = kMaxWordBytes;
  const std::uint64_t total = NodeLimit_;
  if (total == 0) {
    LongestLookup_ = 1;  // only the first-letter flags answer
    return;
  }
  enum : std::uint8_t { kUnseen, kOnPath, kDone };
  std::vector<std::uint8_t> mark(static_cast<std::size_t>(total), kUnseen);
  std::vector<std::uint16_t> longest(static_cast<std::size_t>(total), 0);  // 0: no word
  struct Frame {
    std::uint32_t index;
    ChildList list;
    std::uint64_t offset;
    std::uint32_t next;
    std::uint32_t chain;
    unsigned most;             // the longest word from the node's character, so far
    std::uint64_t seen[4];     // the letters of the children met
  };
  std::vector<Frame> path;
  auto enter = [&](std::uint32_t index) {
    Node node;
    NodeAt(index, node);
    mark[index] = kOnPath;
    const ChildList list = ChildrenOf(node);
    path.push_back({index, list, list.offset, 0, node.chain_length, node.EndOfWord() ? 1u : 0u, {}});
  };
  auto below = [](Frame& frame, unsigned further) {
    if (further > 0) frame.most = std::max(frame.most, 1 + frame.chain + further);
  };
  // False when the pass met a cycle, or (from the root) two children of one letter.
  auto explore = [&](std::uint32_t start, bool root) {
    if (start >= total || mark[start] == kDone) return true;
    enter(start);
    while (!path.empty()) {
      Frame& frame = path.back();
      if (frame.next == frame.list.count) {
        // Other paths may meet the node again: words share their endings.
        const unsigned most = std::min(frame.most, 0xFFFFu);
        longest[frame.index] = static_cast<std::uint16_t>(most);
        mark[frame.index] = kDone;
        path.pop_back();
        if (!path.empty()) below(path.back(), most);
        continue;
      }
      std::uint32_t index = frame.list.single;
      if (!frame.list.direct && !ReadLinkRef(frame.offset, index)) {
        frame.next = frame.list.count;  // a list cut short: its end is a dead end
        continue;
      }
      ++frame.next;
      if (index >= total) continue;  // a dead end, as the walk treats it
      if (root && !frame.list.direct) {
        // Look-ups take the first child of a letter, so a second one is no dictionary's.
        const std::uint8_t letter = NodeChars_[index];
        const std::uint64_t bit = std::uint64_t{1} << (letter & 63);
        if (frame.seen[letter >> 6] & bit) return false;
        frame.seen[letter >> 6] |= bit;
      }
      if (mark[index] == kOnPath) return false;
      if (mark[index] == kDone)
        below(frame, longest[index]);
      else
        enter(index);
    }
    return true;
  };
  GraphSound_ = explore(0, true);
  if (!GraphSound_) return;  // look-ups keep their own bound
  // The longest word a look-up can find: its first byte, and a word from a child of it.
  std::size_t most = 1;
  for (std::size_t byte = 0; byte < 256; ++byte) {
    const std::uint8_t* entry = FirstLetterTable_.data() + 8 * byte;
    const std::uint32_t count = entry[1];
    const std::uint32_t ref = entry[4] | (entry[5] << 8) | (entry[6] << 16) | (static_cast<std::uint32_t>(entry[7]) << 24);
    std::uint64_t offset = ref;
    for (std::uint32_t c = 0; c < count; ++c) {
      std::uint32_t index = ref;
      if (count > 1 && !ReadLinkRef(offset, index)) break;
      path.clear();
      if (!explore(index, false)) return;
      if (index < total && longest[index] > 0) most = std::max<std::size_t>(most, 1 + longest[index]);
    }
  }
  LongestLookup_ = most;
}

void TMainDictionary::Release() {
  std::string().swap(Data_);
  Linkage_ = nullptr;
  LinkageLength_ = 0;
  NodeArrays_.fill(nullptr);
  NodeLimit_ = 0;
  std::vector<std::uint8_t>().swap(NodeChars_);
  std::vector<std::uint8_t>().swap(RefChars_);
  WalkRecords_.clear();
  Trail_.valid = false;
  Mapped_ = false;
}

namespace {

// The UTF-8 form of every engine character, as TextToCodePage encodes it.
struct Utf8Table {
  std::uint8_t length[256];
  char bytes[256][3];
  Utf8Table() {
    for (int c = 0; c < 256; ++c) {
      const char16_t u = platform::AnsiCharToUtf16(static_cast<char>(c));
      char* b = bytes[c];
      if (u < 0x80) {
        b[0] = static_cast<char>(u);
        length[c] = 1;
      } else if (u < 0x800) {
        b[0] = static_cast<char>(0xC0 | (u >> 6));
        b[1] = static_cast<char>(0x80 | (u & 0x3F));
        length[c] = 2;
      } else {
        b[0] = static_cast<char>(0xE0 | (u >> 12));
        b[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        b[2] = static_cast<char>(0x80 | (u & 0x3F));
        length[c] = 3;
      }
    }
  }
};

}  // namespace

void TMainDictionary::MakeRefChars() {
  RefChars_.assign(NodeTotal_ < 65535 && LinkageLength_ > 0 ? LinkageLength_ : 0, 0);
  const std::size_t nodes = NodeChars_.size();
  for (std::size_t at = 0; at + 1 < RefChars_.size(); ++at) {
    const std::uint32_t index = Linkage_[at] | (Linkage_[at + 1] << 8);
    if (index < nodes) RefChars_[at] = NodeChars_[index];
  }
}

const std::array<bool, 256>* TMainDictionary::UnheldChars() {
  if (!Mapped_) SetMapped(true);
  return Mapped_ ? &UnheldChars_ : nullptr;
}

TMainDictionary::ChildList TMainDictionary::FirstLetterChildren(std::uint8_t byte) const {
  const std::uint8_t* entry = FirstLetterTable_.data() + 8 * byte;
  ChildList list;
  list.count = entry[1];
  const std::uint32_t ref = entry[4] | (entry[5] << 8) | (entry[6] << 16) | (static_cast<std::uint32_t>(entry[7]) << 24);
  list.direct = list.count == 1;
  list.single = ref;
  list.offset = ref;
  return list;
}

void TMainDictionary::NoteUnstartedChars() {
  static const Utf8Table utf8;
  for (int c = 0; c < 256; ++c) {
    std::uint8_t b[3] = {static_cast<std::uint8_t>(c), 0, 0};
    std::size_t length = 1;
    if (DictCodePage_ != kCodePageAnsi) {
      length = utf8.length[c];
      std::memcpy(b, utf8.bytes[c], 3);
    }
    const std::uint8_t* entry = FirstLetterTable_.data() + 8 * b[0];
    // A one-letter word has the entry's flag; a longer one is below its children.
    bool starts = entry[0] != 0 || entry[1] != 0;
    if (starts && length >= 2) {
      const ChildList list = FirstLetterChildren(b[0]);
      Node child;
      starts = list.count > 0 && FindChild(list, b[1], child);
    }
    UnstartedChars_[static_cast<std::size_t>(c)] = !starts;
  }
}

namespace {

// Whether rest ends in an English possessive's "'s" (with possessives on), and its stem.
bool PossessiveStem(std::string_view rest, bool possessives, std::string_view& stem) {
  const std::size_t r = rest.size();
  if (!possessives || r < 2 || (rest[r - 1] != 's' && rest[r - 1] != 'S') ||
      (rest[r - 2] != '\'' && rest[r - 2] != '\x92'))
    return false;
  stem = rest.substr(0, r - 2);
  return true;
}

}  // namespace

bool TMainDictionary::MarkFollowers(std::string_view Prefix, std::string_view Rest, bool Possessives,
                                    std::array<bool, 256>& Follows) {
  if (!Mapped_) SetMapped(true);
  if (!Mapped_ || HasHighByte(Prefix)) return false;
  if (Prefix.empty()) return MarkFirstLetters(Rest, Possessives, Follows);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(Prefix.data());
  const std::size_t length = Prefix.size();
  // What must come after an ASCII character c for Prefix, c and Rest to be a word: Rest's
  // first byte next, or (Rest empty) a word's end at c. A possessive's stem may end at c.
  const bool rest_ascii = Rest.empty() || static_cast<unsigned char>(Rest[0]) < 0x80;
  const auto rest0 = static_cast<std::uint8_t>(Rest.empty() ? 0 : Rest[0]);
  const bool stem_may_end = Rest.empty() || (Possessives && Rest.size() == 2 && (Rest[0] == '\'' || Rest[0] == '\x92') &&
                                             (Rest[1] == 's' || Rest[1] == 'S'));
  // Where Rest is plain ASCII, its bytes are the file's: it is read to its end, so that only a
  // character that makes a word (or a possessive's stem) is marked.
  std::string_view stem;
  const bool possessive = PossessiveStem(Rest, Possessives, stem);
  const bool read_whole = !HasHighByte(Rest);
  auto makes_word = [&](const Node& node, std::uint32_t chain_read) {
    return EndsWordAfter(node, chain_read, Rest) || (possessive && EndsWordAfter(node, chain_read, stem));
  };
  std::array<bool, 256> next{};  // the bytes that follow
  bool high = false;
  auto mark = [&](std::uint8_t c) {
    next[c] = true;
    high = high || c >= 0x80;
  };
  // An engine character follows where its first byte in the file does.
  auto answer = [&] {
    AddMarks(Follows, next, 0x80);
    if (!high) return true;
    static const Utf8Table utf8;
    for (std::size_t c = 0x80; c < 256; ++c) {
      const auto first = DictCodePage_ == kCodePageAnsi ? static_cast<std::uint8_t>(c)
                                                        : static_cast<std::uint8_t>(utf8.bytes[c][0]);
      Follows[c] = Follows[c] || next[first];
    }
    return true;
  };
  // Whether rest0 follows in a child list.
  auto in_list = [this, rest0](const ChildList& list) {
    Node found;
    return list.count > 0 && FindChild(list, rest0, found);
  };
  ChildList list = FirstLetterChildren(bytes[0]);
  // As LookupWord goes: a child's character, then its whole chain, then its children.
  for (std::size_t at = 1;;) {
    if (at == length) {
      std::uint64_t offset = list.offset;
      for (std::uint32_t c = 0; c < list.count; ++c) {
        std::uint32_t index = list.single;
        if (!list.direct && !ReadLinkRef(offset, index)) break;
        if (index >= NodeChars_.size()) continue;
        const std::uint8_t character = NodeChars_[index];
        Node child;
        if (character >= 0x80 || !rest_ascii || !NodeAt(index, child)) {
          mark(character);
          continue;
        }
        if (read_whole) {
          if (makes_word(child, 0)) mark(character);
          continue;
        }
        // A word ends at the child's own character, whatever its chain; else Rest goes on
        // into the chain or, without one, into the children.
        const bool goes_on = !Rest.empty() && (child.chain_length > 0 ? child.chain[0] == rest0 : in_list(ChildrenOf(child)));
        if (goes_on || (stem_may_end && child.EndOfWord())) mark(character);
      }
      return answer();
    }
    Node child;
    if (list.count == 0 || !FindChild(list, bytes[at], child)) return true;
    ++at;
    for (std::uint32_t j = 0; j < child.chain_length; ++j, ++at) {
      if (at == length) {
        // No word ends inside a chain: Rest must go on through it.
        const std::uint8_t character = child.chain[j];
        if (character >= 0x80 || !rest_ascii) {
          mark(character);
        } else if (read_whole) {
          if (makes_word(child, j + 1)) mark(character);
        } else if (!Rest.empty()) {
          const bool goes_on = j + 1 < child.chain_length ? child.chain[j + 1] == rest0 : in_list(ChildrenOf(child));
          if (goes_on) mark(character);
        }
        return answer();
      }
      if (bytes[at] != child.chain[j]) return true;
    }
    list = ChildrenOf(child);
  }
}

bool TMainDictionary::MarkFirstLetters(std::string_view Rest, bool Possessives, std::array<bool, 256>& Follows) {
  if (HasHighByte(Rest)) return false;
  std::string_view stem;
  const bool possessive = PossessiveStem(Rest, Possessives, stem);
  // A word that begins with byte c and goes on with rest, as LookupWord reads it.
  auto word = [this](std::uint8_t c, std::string_view rest) {
    if (rest.empty()) return FirstLetterTable_[8 * std::size_t{c}] != 0;
    const ChildList list = FirstLetterChildren(c);
    Node child;
    return list.count > 0 && FindChild(list, static_cast<std::uint8_t>(rest[0]), child) &&
           EndsWordAfter(child, 0, rest.substr(1));
  };
  // A capital first letter is looked up in small letters too (the allowed cases), and a
  // possessive's stem on its own; each first byte is read once.
  const TCaseTable& cases = CaseTable();
  std::array<std::int8_t, 256> known;
  known.fill(-1);
  auto marks = [&](std::uint8_t first) {
    std::int8_t& k = known[first];
    if (k < 0) k = word(first, Rest) || (possessive && word(first, stem)) ? 1 : 0;
    return k != 0;
  };
  for (std::size_t c = 0; c < 0x80; ++c) {
    const auto b = static_cast<std::uint8_t>(c);
    const auto small = static_cast<std::uint8_t>(cases.Lower(static_cast<char>(b)));
    Follows[c] = Follows[c] || marks(b) || (small != b && marks(small));
  }
  // Characters beyond ASCII begin with other bytes in some files: they are tried.
  for (std::size_t c = 0x80; c < 256; ++c) Follows[c] = true;
  return true;
}

bool TMainDictionary::EndsWordAfter(Node node, std::uint32_t chain_read, std::string_view rest) const {
  // As LookupWord reads a word: no word ends inside a chain or at its end.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(rest.data());
  std::size_t at = 0;
  for (;;) {
    if (chain_read == 0 && at == rest.size()) return node.EndOfWord();
    for (std::uint32_t j = chain_read; j < node.chain_length; ++j, ++at)
      if (at >= rest.size() || bytes[at] != node.chain[j]) return false;
    if (at >= rest.size()) return false;
    const ChildList list = ChildrenOf(node);
    Node child;
    if (list.count == 0 || !FindChild(list, bytes[at], child)) return false;
    node = child;
    chain_read = 0;
    ++at;
  }
}

void TMainDictionary::NoteUnheldChars(const std::array<bool, 256>& held, const TLeadFollowers& followers) {
  static const Utf8Table utf8;
  for (int c = 0; c < 256; ++c) {
    bool all = held[static_cast<std::size_t>(c)];
    if (DictCodePage_ != kCodePageAnsi) {
      const auto* b = reinterpret_cast<const std::uint8_t*>(utf8.bytes[c]);
      all = true;
      for (std::size_t i = 0; i < utf8.length[c]; ++i) all = all && held[b[i]];
      if (utf8.length[c] >= 2 && b[0] >= 0xC0 && b[1] >= 0x80 && b[1] < 0xC0)
        all = all && ((followers[b[0] - 0xC0] >> (b[1] - 0x80)) & 1) != 0;
    }
    UnheldChars_[static_cast<std::size_t>(c)] = !all;
  }
}

namespace {

// The UTF-8 form of a word that is not plain ASCII, into the buffer; null when it is too
// long, or holds a character no word of the file can hold.
[[gnu::noinline]] const std::uint8_t* Utf8Bytes(const AnsiString& word, const std::array<bool, 256>& unheld,
                                                 char* buffer, std::size_t& length) {
  static const Utf8Table utf8;
  std::size_t n = 0;
  for (const char c : word) {
    const auto u = static_cast<unsigned char>(c);
    // A character whose bytes no node holds is in no word, but a first one: its first byte
    // is read from the first-letter table, not from a node. Most near misses with such a
    // character are given up here.
    if (unheld[u] && n > 0) return nullptr;
    const std::size_t k = utf8.length[u];
    if (n + k > kMaxWordBytes) return nullptr;
    std::memcpy(buffer + n, utf8.bytes[u], 3);  // the buffer has room past its end for it
    n += k;
  }
  length = n;
  return reinterpret_cast<const std::uint8_t*>(buffer);
}

}  // namespace

inline const std::uint8_t* TMainDictionary::FileBytes(const AnsiString& word, char* buffer,
                                                      std::size_t& length) const {
  length = word.size();
  if (length > kMaxWordBytes || length == 0) return nullptr;  // too long in any form: no such word
  // Plain ASCII is the same in UTF-8, and a code page 0 file holds the engine's bytes: the
  // word is its own form.
  if (DictCodePage_ == kCodePageAnsi || !HasHighByte(word)) return reinterpret_cast<const std::uint8_t*>(word.data());
  return Utf8Bytes(word, UnheldChars_, buffer, length);
}

bool TMainDictionary::LookupWord(const AnsiString& word) {
  if (!Mapped_) SetMapped(true);
  if (!Mapped_) return false;
  // Deliberately never matched by its first 512 bytes alone. A long word is looked for
  // only when the graph holds one as long: it takes at least a byte a character.
  constexpr std::size_t kLongWord = 32;
  if (word.size() > kLongWord) {
    if (!Assessed_) AssessGraph();
    if (word.size() > LongestLookup_) return false;
  }
  // A process that asks a few words (a one-shot query) reads child lists reference by
  // reference; one that asks many reads their characters from a table, made once.
  if (++Lookups_ == kLookupsBeforeRefChars) MakeRefChars();
  char buffer[kWalkBufferSize + 2];
  std::size_t length = 0;
  const std::uint8_t* bytes = FileBytes(word, buffer, length);
  if (bytes == nullptr) return false;

  const std::uint8_t* entry = FirstLetterTable_.data() + 8 * bytes[0];
  if (length == 1) return entry[0] != 0;

  // Words looked up one after another (the near misses of one word) share their
  // beginnings: the search goes on from the last child list that the beginning they share
  // with the previous word decides, and the same word again is answered at once.
  TLookupTrail& trail = Trail_;
  std::size_t shared = 0;
  if (trail.valid) {
    shared = SharedLength(std::string_view(reinterpret_cast<const char*>(trail.bytes.data()), trail.length),
                          std::string_view(reinterpret_cast<const char*>(bytes), length));
    if (shared == length && length == trail.length) return trail.found;
  }
  std::size_t step = trail.valid ? trail.steps : 0;
  // A list serves when the bytes before the one it was searched for are shared, and the
  // word has that byte.
  const std::size_t last = std::min(shared, length - 1);
  while (step > 0 && trail.at[step - 1] > last) --step;
  std::memcpy(trail.bytes.data() + shared, bytes + shared, length - shared);
  trail.length = length;
  trail.valid = true;

  ChildList list;
  std::size_t at;
  if (step > 0) {
    --step;
    list = trail.lists[step];
    at = trail.at[step];
  } else {
    list = FirstLetterChildren(bytes[0]);
    at = 1;
  }
  auto answer = [&trail](bool found) {
    trail.found = found;
    return found;
  };
  for (;;) {
    trail.lists[step] = list;
    trail.at[step] = static_cast<std::uint16_t>(at);
    trail.steps = ++step;
    if (list.count == 0) return answer(false);
    Node child;
    if (!FindChild(list, bytes[at], child)) return answer(false);
    if (at == length - 1) return answer(child.EndOfWord());
    ++at;
    // The word must run through the whole chain and go on after it.
    for (std::uint32_t j = 0; j < child.chain_length; ++j, ++at)
      if (at >= length || bytes[at] != child.chain[j]) return answer(false);
    if (at >= length) return answer(false);
    list = ChildrenOf(child);
  }
}

// Plain ASCII reads the same in every dictionary code page, so it needs no conversion.
void walk_detail::ToEngineText(int code_page, const char* bytes, AnsiString& text) {
  const std::size_t length = std::strlen(bytes);
  if (!HasHighByte(std::string_view(bytes, length)))
    text.assign(bytes, length);
  else
    text = CodePageToText(code_page, bytes);
}


// The path down to a node, weighed as far as its characters go: the code they settle, its
// distances from the word's code, and the path's distances from the word.
struct TMainDictionary::TWalkState {
  TCodeProgress code;
  TDistanceColumn code_column;  // has read the code's characters up to code_read
  TDistanceColumn word_column;  // has read the path
  bool stepwise = false;  // false: words below are weighed whole
  bool dead = false;      // no word below can have a similar code
};

void TMainDictionary::ReadIntoCode(TWalkState& state, std::size_t from, std::size_t to) const {
  const TCaseTable& cases = CaseTable();
  const TWalkAids& aids = *WalkAids_;
  if (!state.stepwise) return;
  for (std::size_t i = from; i < to; ++i) {
    const char c = WalkBuffer_[i];
    if (WeighedWhole(c)) {
      state.stepwise = false;
      return;
    }
    aids.word.Step(state.word_column, c);
    WalkAids_->lowered[i] = cases.Lower(c);
  }
  const std::size_t had = state.code.length;
  WalkMap_->AdvanceCode(state.code, aids.lowered, to);
  if (state.code.overflow) {
    state.stepwise = false;
    return;
  }
  if (state.code.length == had) return;
  const std::string_view settled = state.code.View();
  for (std::size_t i = had; i < settled.size(); ++i) aids.code.Step(state.code_column, settled[i]);
  const std::string_view target = aids.code.Pattern();
  if (state.code.complete) {
    // Every word below has exactly this code.
    state.dead = !SimilarCode(settled, target, aids.code.Finish(state.code_column, settled));
    return;
  }
  // Any code that begins with the settled one is at least the column's least value away,
  // less the swaps WordDistance may still take off: those it finds within the settled
  // part, and one for every two positions after it up to the word code's end.
  const std::size_t m = settled.size(), l = target.size(), known = std::min(m, l);
  int swaps = 0;
  std::size_t p = 2;
  while (p <= known) {
    if (settled[p - 1] == target[p - 2] && settled[p - 2] == target[p - 1] &&
        settled[p - 1] != settled[p - 2]) {
      ++swaps;
      p += 2;
    } else {
      ++p;
    }
  }
  if (m < l && p <= l) swaps += static_cast<int>((l - p) / 2 + 1);
  // The least value is at most the distance from the whole code: mostly that decides.
  state.dead = state.code_column.score - swaps > aids.threshold &&
               aids.code.Least(state.code_column) - swaps > aids.threshold;
}

void TMainDictionary::CollectPhoneticMatches(const AnsiString& word, TPhoneticsMap& map,
                                             platform::TStrings& list, std::vector<int>* distances) {
  AnsiString current = word;
  const int before = list.Count();
  const std::size_t first_distance = distances ? distances->size() : 0;
  // The aids' room is kept from walk to walk; a walk inside a walk makes its own.
  std::unique_ptr<TWalkAids> owned = KeptAids_ ? std::move(KeptAids_) : std::make_unique<TWalkAids>();
  TWalkAids& aids = *owned;
  aids.index.Bind(&list);
  aids.ended = false;
  aids.distances = distances;
  // On every path, a failure's too, the walk's fields go back as they were.
  struct Restore {
    TMainDictionary& dictionary;
    TWalkAids* const outer;
    std::unique_ptr<TWalkAids>& owned;
    ~Restore() {
      owned->distances = nullptr;
      dictionary.WalkList_ = nullptr;
      dictionary.WalkMap_ = nullptr;
      dictionary.WalkAids_ = outer;
      if (!dictionary.KeptAids_) dictionary.KeptAids_ = std::move(owned);
    }
  } restore{*this, WalkAids_, owned};
  WalkAids_ = &aids;
  for (int pass = 0; pass < 2 && !aids.ended; ++pass) {
    WalkWord_ = current;
    WalkCode_ = map.EncodeWord(current);
    WalkCodeLength_ = static_cast<std::int32_t>(WalkCode_.size());
    if (WalkCodeLength_ < 2) break;
    aids.code.Prepare(WalkCode_);
    aids.word.Prepare(current);
    // A descendant's map may encode in its own way: its codes are made word by word.
    aids.stepwise = typeid(map) == typeid(TPhoneticsMap) && aids.code.Stepwise() &&
                    aids.word.Stepwise();
    aids.threshold = WalkCodeLength_ == 2 ? 1 : WalkCodeLength_ - 2;
    aids.from_word = pass == 0;
    WalkList_ = &list;
    WalkMap_ = &map;
    WalkFromPrefix(current);
    // A lower-case word is walked once more capitalised, so that names can match.
    if (pass == 1 || current.empty() || current != platform::AnsiLowerCase(current)) break;
    const char upper = platform::AnsiUpperChar(current[0]);
    if (upper == current[0]) break;
    current[0] = upper;
  }
  // A word with a character the engine code page cannot hold (a system code page other
  // than the file's) came out with '?' in its place: it is no word to offer.
  if (UnheldChars_[static_cast<unsigned char>('?')])
    for (int i = list.Count() - 1; i >= before; --i)
      if (list[i].find('?') != AnsiString::npos) {
        list.Delete(i);
        if (distances) distances->erase(distances->begin() + static_cast<std::ptrdiff_t>(first_distance + (i - before)));
      }
}

void TMainDictionary::AddMatch(std::string_view text, int distance) {
  TWalkAids& aids = *WalkAids_;
  if (aids.index.AddMissing(*WalkList_, text) && aids.distances) aids.distances->push_back(aids.from_word ? distance : -1);
}

void TMainDictionary::WalkFromPrefix(const AnsiString& word) {
  const int depth = WalkMap_->Depth();
  if (depth < 1 || word.size() <= static_cast<std::size_t>(depth)) return;
  const AnsiString prefix = word.substr(0, static_cast<std::size_t>(depth));
  const int written = TextToCodePage(static_cast<int>(DictCodePage_), WalkBuffer_, kWalkBufferSize, prefix);
  DescendToPrefix(written > 0 ? static_cast<std::size_t>(written) : 0);
}

void TMainDictionary::DescendToPrefix(std::size_t length) {
  if (!Mapped_) SetMapped(true);
  if (!Mapped_ || length == 0) return;
  const auto* prefix = reinterpret_cast<const std::uint8_t*>(WalkBuffer_);
  struct Step {
    Node node;
    std::size_t position;  // of the node's character in the buffer
  };
  std::vector<Step> path;
  Node node;
  if (!NodeAt(0, node)) return;
  path.push_back({node, 0});
  std::size_t i = 0;
  auto enumerate = [this](const Step& start) {
    // The prefix above the start node begins every word's code.
    TWalkState state;
    state.stepwise = WalkAids_->stepwise;
    WalkMap_->StartCode(state.code);
    WalkAids_->code.Start(state.code_column);
    WalkAids_->word.Start(state.word_column);
    ReadIntoCode(state, 0, start.position);
    WalkVisits_ = 0;
    WalkWordEnds_ = 0;
    WalkWholeBytes_ = 0;
    // A start walked before is recorded, and weighed from its record from then on.
    if (WalkRecordable()) {
      TWalkRecord* record = FindWalkRecord(start.node.index, start.position);
      if (record != nullptr && record->recorded) return ReplayWalk(*record);
      // Most walks of a sound graph visit fewer nodes than it has: only a walk that visits
      // more needs to know whether the graph is sound.
      WalkVisitBound_ = Assessed_ ? SoundWalkBound() : NodeLimit_ + 1;
      if (record != nullptr && record->usable && RecordWalk(*record, start.node, start.position)) return;
      if (record == nullptr) {
        AddWalkRecord(start.node.index, start.position);
        // A process past its first few walks stays loaded (a launcher, a whole-text check): a
        // start met for the first time is recorded at once rather than walked first.
        if (++FreshWalks_ > kPlainFreshWalks && RecordWalk(*WalkRecords_.back(), start.node, start.position))
          return;
      }
    }
    WalkVisits_ = 0;
    WalkWholeBytes_ = 0;
    WalkVisitBound_ = NodeLimit_ + 1;
    if (Assessed_ && GraphSound_) WalkVisitBound_ = SoundWalkBound();
    EnumerateWords(start.node, start.position, state);
  };
  while (i < length) {
    Node child;
    if (!FindChild(ChildrenOf(node), prefix[i], child)) return;
    path.push_back({child, i});
    node = child;
    const std::size_t k = child.chain_length, after = length - 1 - i;
    if (k > 0 && after > k) {
      if (std::memcmp(prefix + i + 1, child.chain, k) != 0) return;
      i += k;
    } else if (k > 0) {
      // The prefix ends inside the chain or at its end; the byte facing the chain's last
      // byte is deliberately not compared.
      for (std::size_t j = 0; j < after; ++j)
        if (j != k - 1 && prefix[i + 1 + j] != child.chain[j]) return;
      path.pop_back();
      while (!path.empty() && path.back().node.chain_length > 0) path.pop_back();
      if (path.empty() || path.back().node.index == 0) return;
      enumerate(path.back());
      return;
    }
    if (ChildrenOf(child).count == 0) return;
    ++i;
  }
  enumerate(path.back());
}

void TMainDictionary::EnumerateWords(const Node& node, std::size_t position,
                                     const TWalkState& above) {
  TWalkAids& aids = *WalkAids_;
  // A path longer than the buffer's 512 bytes is not enumerated.
  if (aids.ended || (++WalkVisits_ > WalkVisitBound_ && !RaiseWalkBound()) || position + 1 >= kWalkBufferSize)
    return;
  WalkBuffer_[position] = static_cast<char>(node.Character());
  WalkBuffer_[position + 1] = 0;
  TWalkState state = above;
  ReadIntoCode(state, position, position + 1);
  if (state.dead) return;
  if (node.EndOfWord()) {
    if (WordTotal_ > 0 && ++WalkWordEnds_ > WordTotal_) {
      aids.ended = true;  // more words than the file holds: its graph is damaged
      return;
    }
    if (EmitPhoneticCandidate(state, position + 1)) return;
  }
  const std::size_t next = position + 1 + node.chain_length;
  if (next >= kWalkBufferSize) return;
  if (node.chain_length > 0) {  // most nodes hold no chain: no copy called for nothing
    std::memcpy(WalkBuffer_ + position + 1, node.chain, node.chain_length);
    WalkBuffer_[next] = 0;
    ReadIntoCode(state, position + 1, next);
    if (state.dead) return;
  }
  const ChildList list = ChildrenOf(node);
  std::uint64_t offset = list.offset;
  for (std::uint32_t c = 0; c < list.count && WalkVisits_ <= WalkVisitBound_ && !aids.ended; ++c) {
    std::uint32_t index = list.single;
    if (!list.direct && !ReadLinkRef(offset, index)) return;
    Node child;
    if (NodeAt(index, child)) EnumerateWords(child, next, state);
  }
}

bool TMainDictionary::EmitPhoneticCandidate(const TWalkState& state, std::size_t length) {
  TWalkAids& aids = *WalkAids_;
  AnsiString& candidate = aids.text;
  TCodeProgress finished;
  bool stepwise = state.stepwise;
  if (stepwise) {
    finished = state.code;
    WalkMap_->FinishCode(finished, aids.lowered, length);
    stepwise = !finished.overflow;
  }
  std::string_view code;
  int a;
  if (stepwise) {
    code = finished.View();
    TDistanceColumn column = state.code_column;
    for (std::size_t i = state.code.length; i < code.size(); ++i) aids.code.Step(column, code[i]);
    a = aids.code.Finish(column, code);
  } else {
    if (!CountWeighedWhole(length)) {
      aids.ended = true;  // a damaged graph's long words on shared paths
      return true;
    }
    ToEngineText(static_cast<int>(DictCodePage_), WalkBuffer_, candidate);
    WalkMap_->EncodeWord(candidate, CandidateCode_);
    code = CandidateCode_.View();
    a = aids.code.DistanceTo(code);
  }
  const int l = WalkCodeLength_;
  const int code_length = static_cast<int>(code.size());
  if (!SimilarCode(code, WalkCode_, a)) return code_length > l;
  if (WalkList_->Count() > kWalkListLimit) {
    aids.ended = true;
    return true;
  }
  const std::string_view text = stepwise ? std::string_view(WalkBuffer_, length) : std::string_view(candidate);
  const int b = stepwise ? aids.word.Finish(state.word_column, text) : WordDistance(WalkWord_, text);
  const int n = static_cast<int>(text.size());
  if (FarMatch(b, n, a, l)) return false;
  if (stepwise) candidate.assign(text);
  AddMatch(candidate, b);
  return false;
}

std::uint64_t TMainDictionary::SoundWalkBound() const {
  const std::uint64_t size = std::max<std::uint64_t>(WordTotal_, NodeLimit_);
  return std::min(kWalkVisitLimit, (size + 1) * kMaxWordBytes);
}

bool TMainDictionary::CountWeighedWhole(std::size_t length) {
  WalkWholeBytes_ += length;
  return WalkWholeBytes_ <= kWholeWeighedPerByte * Data_.size();
}

bool TMainDictionary::RaiseWalkBound() {
  if (Assessed_) return false;
  AssessGraph();
  if (GraphSound_) WalkVisitBound_ = SoundWalkBound();
  return WalkVisits_ <= WalkVisitBound_;
}

}  // namespace lexium
