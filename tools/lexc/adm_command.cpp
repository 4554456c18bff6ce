// lexc adm: a word list (UTF-8, one word a line) into a main dictionary; lexc adm --words
// lists a main dictionary's words; lexc dump shows its header and sections.
#include <charconv>
#include <iostream>

#include "engine/main_dictionary.h"
#include "platform/code_page.h"
#include "platform/file_services.h"
#include "tools/lexc/commands.h"
#include "tools/writers/main_dictionary_writer.h"

namespace lexc {
namespace {

using lexium::TMainDictionary;

// Counted in stored bytes, not letters, and exactly 512 still passes. The error message in Adm and
// the help text repeat the number, so they change with it.
constexpr std::size_t kMaxWordBytes = 512;  // what the format's walk holds

// Reads decimal, or hexadecimal after 0x, so 1033 and 0x0409 give the same value. An empty text, a
// bare 0x, a sign, trailing characters or a number above 32 bits gives false; value may already
// have changed when trailing characters are the reason.
bool ParseNumber(const std::string& text, std::uint32_t& value) {
  int base = 10;
  std::size_t skip = 0;
  if (text.starts_with("0x") || text.starts_with("0X")) base = 16, skip = 2;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data() + skip, end, value, base);
  return r.ec == std::errc() && r.ptr == end && text.size() > skip;
}

// Lowest byte first: 09 04 00 00 gives 0x0409. There is no range check, so the caller must know
// that four bytes exist at the offset.
std::uint32_t Le32(const std::string& data, std::uint64_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(data[at + static_cast<std::uint64_t>(i)]);
  return v;
}

// An independent walk over the file's graph from node 0, bounded like the engine's.
class WordLister {
 public:
  // Keeps a reference, so the string must outlive the lister.
  explicit WordLister(const std::string& data) : data_(data) {}

  // Works out where each section starts, then walks. The size checks come before the first word is
  // printed, so a file that fails them yields no partial list.
  bool Run(std::ostream& out) {
    TMainDictionary::Header h;
    if (!TMainDictionary::ParseHeader(data_, h)) return false;
    code_page_ = h.format_minor >= 1 ? lexium::kCodePageUtf8 : lexium::kCodePageAnsi;
    node_total_ = h.node_total;
    // The node arrays follow the title, which takes two bytes a character. With a 20-character
    // title they start at 1115; 100 nodes of class 0, four bytes each, then put class 1 at 1515.
    std::uint64_t at = 1075 + 2 * std::uint64_t{h.title.size()};
    for (std::size_t k = 0; k < 9; ++k) {
      start_[k] = at;
      first_[k + 1] = first_[k] + h.counts[k];
      at += std::uint64_t{h.counts[k]} * (4 + k);
    }
    if (data_.size() <= at + 4) return false;
    linkage_ = at + 4;
    linkage_length_ = Le32(data_, at);
    // After the linkage area come 2048 bytes of first-letter table and 1024 more for the tail
    // table. The walk uses neither but requires them to be present.
    if (data_.size() < linkage_ + linkage_length_ + 3072) return false;
    out_ = &out;
    std::string word;
    Walk(0, word, true);
    return true;
  }

 private:
  // Node numbers run on through the nine classes, and class k stores k chain bytes after its
  // 4-byte word. If class 2 starts at offset 1200 with node 10, node 13 lies at 1200 + 3 * 6 =
  // 1218. The index is checked against both totals because the header's node count and the class
  // counts can disagree.
  bool Node(std::uint64_t index, std::uint32_t& word, std::string& chain) const {
    if (index >= node_total_ || index >= first_[9]) return false;
    std::size_t k = 0;
    while (k < 8 && index >= first_[k + 1]) ++k;
    const std::uint64_t at = start_[k] + (index - first_[k]) * (4 + k);
    word = Le32(data_, at);
    chain = data_.substr(at + 4, k);
    return true;
  }

  // The word holds the letter in bits 0-7, a reference in bits 8-27, a child count in bits 28-30
  // and the word-end mark in bit 31. With count 1 the reference is the child's own number; with 2
  // to 7 it is the linkage offset of the list; with 0 a count byte precedes the list there. A list
  // running past the area is cut at its end.
  std::vector<std::uint64_t> Children(std::uint32_t word) const {
    std::vector<std::uint64_t> kids;
    const std::uint32_t ref = (word >> 8) & 0xFFFFF, count = (word >> 28) & 7;
    if (count == 1) return {ref};
    std::uint64_t at = ref, n = count;
    if (count == 0) {
      if (ref == writers::kNoChildren || ref >= linkage_length_) return kids;
      n = static_cast<std::uint8_t>(data_[linkage_ + ref]);
      at = ref + 1;
    }
    // Narrow references are two bytes, low byte first. Wide ones are high byte first: a set top
    // bit marks a 2-byte form for numbers below 32768, so 81 02 is 258, while 01 00 00 is 65536.
    const bool wide = node_total_ >= 65535;
    auto byte = [&](std::uint64_t i) { return static_cast<std::uint8_t>(data_[linkage_ + i]); };
    for (std::uint64_t i = 0; i < n && at + 2 <= linkage_length_; ++i) {
      if (!wide) {
        kids.push_back(byte(at) | (byte(at + 1) << 8));
        at += 2;
      } else if (byte(at) & 0x80) {
        kids.push_back(((byte(at) & 0x7F) << 8) | byte(at + 1));
        at += 2;
      } else if (at + 3 <= linkage_length_) {
        kids.push_back((byte(at) << 16) | (byte(at + 1) << 8) | byte(at + 2));
        at += 3;
      } else {
        break;
      }
    }
    return kids;
  }

  // Depth first, with one shared prefix that grows on the way down. A node reached from two
  // parents is walked under each, as each path spells a different word. Node 0 adds no letter of
  // its own.
  void Walk(std::uint64_t index, std::string& prefix, bool root) {
    std::uint32_t word = 0;
    std::string chain;
    // Bounds the total work when damaged references form a cycle or branch endlessly.
    if (++visits_ > kVisitLimit || !Node(index, word, chain)) return;
    const std::size_t mark = prefix.size();
    if (!root) {
      prefix.push_back(static_cast<char>(word & 0xFF));
      // Printed before the chain is added, because the mark means a word ends at the letter
      // itself. Node c with chain a and child t gives c, if marked, and then cat.
      if (word & 0x80000000u) *out_ << platform::AnsiToUtf8(lexium::CodePageToText(code_page_, prefix.c_str())) << "\n";
      prefix += chain;
    }
    // Every level below the root adds at least one byte, so this limit also bounds the recursion
    // depth.
    if (prefix.size() < TMainDictionary::kWalkBufferSize - 1)
      for (std::uint64_t child : Children(word)) Walk(child, prefix, false);
    // Takes off this node's letter and chain so that the next sibling starts from the parent's
    // text.
    prefix.resize(mark);
  }

  static constexpr std::uint64_t kVisitLimit = 1u << 24;
  const std::string& data_;
  std::ostream* out_ = nullptr;
  int code_page_ = 0;
  std::uint32_t node_total_ = 0;
  // File offset of each class's array, and the number of its first node; first_[9] is the sum of
  // the nine counts.
  std::uint64_t start_[9] = {}, first_[10] = {};
  std::uint64_t linkage_ = 0, linkage_length_ = 0;
  std::uint64_t visits_ = 0;
};

int ListWords(const std::string& path) {
  std::string data;
  if (!ReadInput("adm", path, data)) return 1;
  if (!WordLister(data).Run(std::cout)) {
    std::cerr << "lexc adm: " << path << " is no main dictionary (or is cut short)\n";
    return 1;
  }
  return 0;
}

// Returns 2 for wrong arguments and 1 when reading, checking or writing fails. The output is
// written last, after every word has passed.
int Adm(const Args& arguments) {
  Args args = arguments;
  std::string output;
  if (!TakeOutputOption(args, output)) {
    std::cerr << "lexc adm: -o needs a file\n";
    return 2;
  }
  // Handled before the check for an output name, since listing goes to standard output.
  if (args.size() == 2 && args[0] == "--words") return ListWords(args[1]);
  writers::MainDictionaryOptions options;
  std::string input;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == "--title" && has_value) {
      options.title = args[++i];
    } else if (a == "--language" && has_value) {
      if (!ParseNumber(args[++i], options.language)) {
        std::cerr << "lexc adm: --language needs a LANGID such as 0x0409, not " << args[i] << "\n";
        return 2;
      }
    } else if (a == "--version" && has_value) {
      const std::string& v = args[++i];
      if (v != "4.0" && v != "4.1") {
        std::cerr << "lexc adm: --version is 4.0 or 4.1, not " << v << "\n";
        return 2;
      }
      options.format_minor = v == "4.1" ? 1 : 0;
    } else if (input.empty() && !a.starts_with("--")) {
      input = a;
    } else {
      std::cerr << "lexc adm: unexpected argument " << a << "\n";
      return 2;
    }
  }
  if (input.empty() || output.empty()) {
    std::cerr << "usage: lexc adm WORDLIST -o FILE [--title TEXT] [--language LANGID] [--version 4.0|4.1]\n";
    return 2;
  }
  std::string text;
  if (!ReadInput("adm", input, text)) return 1;
  std::vector<WordLine> lines;
  if (!ReadWordList("adm", input, text, lines) || !CheckNoBlanks("adm", input, lines)) return 1;
  std::vector<std::string> words;
  for (const WordLine& w : lines) {
    // Measured in the encoding the chosen version stores, since an accented letter may take two
    // bytes in UTF-8 and one in the code page. The writer is given UTF-8 in both cases.
    if ((options.format_minor >= 1 ? w.utf8 : w.ansi).size() > kMaxWordBytes) {
      InputError("adm", input, w.line, Quote(w.utf8) + " is longer than 512 bytes in the file");
      return 1;
    }
    words.push_back(w.utf8);
  }
  const writers::MainDictionaryImage image = writers::BuildMainDictionary(words, options);
  if (!WriteOutputFile(output, image.Serialize())) {
    std::cerr << "lexc adm: cannot write " << output << "\n";
    return 1;
  }
  std::cout << "lexc adm: " << image.word_total << " words, " << image.node_total << " nodes, "
            << image.Layout().size << " bytes into " << output << "\n";
  return 0;
}

// The header alone decides, so a file cut short later is still accepted and Dump can tell where it
// ends.
bool Recognises(const std::string& data) {
  TMainDictionary::Header h;
  return TMainDictionary::ParseHeader(data, h);
}

// Prints what it can before each size check, so a damaged file still shows its header; the result
// is then 1.
int Dump(const std::string& data, std::ostream& out) {
  TMainDictionary::Header h;
  if (!TMainDictionary::ParseHeader(data, h)) return 1;
  out << "main dictionary, format 4." << h.format_minor << " ("
      << (h.format_minor >= 1 ? "UTF-8" : "engine code page") << ")\n";
  // The shown title stops at the first null, or runs to the end if there is none. The offsets
  // below use the full stored length.
  const std::size_t end = h.title.find(u'\0');
  out << "title: " << platform::AnsiToUtf8(platform::Utf16ToAnsi(std::u16string_view(h.title).substr(0, end)))
      << "\n";
  char language[16];
  std::snprintf(language, sizeof language, "0x%04X", h.language);
  out << "language: " << language << "\nwords: " << h.word_total << "\nnodes: " << h.node_total
      << (h.node_total >= 65535 ? " (wide child references)" : " (2-byte child references)") << "\n";
  std::uint64_t at = 1075 + 2 * std::uint64_t{h.title.size()}, sum = 0;
  for (std::size_t k = 0; k < 9; ++k) {
    if (h.counts[k]) out << "  class " << k << ": " << h.counts[k] << " nodes at offset " << at << "\n";
    at += std::uint64_t{h.counts[k]} * (4 + k);
    sum += h.counts[k];
  }
  // Only a warning, because the offsets come from the class counts and not from the node total.
  if (sum != h.node_total) out << "warning: the class counts add up to " << sum << "\n";
  out << "file size: " << data.size() << "\n";
  if (data.size() <= at + 4) {
    out << "cut short inside the node arrays\n";
    return 1;
  }
  const std::uint64_t linkage = Le32(data, at);
  out << "linkage area: " << linkage << " bytes at offset " << at + 4 << "\n";
  // 3076 is the 4-byte linkage length plus the 3072 bytes of tables, the same bound as in
  // WordLister::Run.
  if (data.size() < at + linkage + 3076) {
    out << "cut short before the end of the tables\n";
    return 1;
  }
  out << "first-letter table at offset " << at + 4 + linkage << ", tail table at "
      << at + 4 + linkage + 2048 << "\n";
  out << "(lexc adm --words FILE lists the words)\n";
  return 0;
}

const std::string kAdmHelpText = std::string(
    "Builds a main dictionary (.adm) from a word list, or lists the words of one (--words).\n"
    "\n"
    "Options:\n"
    "  -o FILE            the main dictionary to write (written whole, or not at all)\n"
    "  --title TEXT       the title kept in the file\n"
    "  --language LANGID  the language identifier, a number (1033 or 0x0409: American English)\n"
    "  --version 4.0|4.1  4.1 (the default) stores UTF-8, 4.0 the engine code page\n"
    "\n") + kWordListHelp + "A word is at most 512 bytes in the file.\n";
// Must stay below kAdmHelpText and above kAdm: objects in one file are initialised in order, and
// this pointer is valid only once the string is built.
const char* const kAdmHelp = kAdmHelpText.c_str();

const RegisterCommand kAdm({"adm",
                            "adm WORDLIST -o FILE [--title TEXT] [--language LANGID] [--version 4.0|4.1]"
                            "\n  adm --words FILE    list a main dictionary's words",
                            Adm, kAdmHelp});
const RegisterDumper kAdmDumper({"main dictionary", Recognises, Dump});

}  // namespace
}  // namespace lexc
