// "lexc adu WORDLIST -o FILE": a user dictionary of added words from a UTF-8 word list, one
// word per line; and the "lexc dump" view of a user dictionary, which reads the file as it
// stands, checking every size and reference, so that a corrupt file can be looked at too.
#include <iostream>

#include "engine/code_page_conversion.h"
#include "engine/custom_dictionary.h"
#include "engine/word_hash.h"
#include "platform/paths.h"
#include "tools/lexc/commands.h"

namespace lexc {
namespace {

// Exit codes are 2 for bad usage and 1 for input or output that fails. The list is read and its
// encoding and blanks are checked whole before the dictionary is filled, and a refusal at any line
// comes before the output path is touched.
int BuildUserDictionary(const Args& arguments) {
  Args args = arguments;
  std::string output;
  // Without -o, TakeOutputOption still answers true and leaves output empty, so output.empty() is
  // what makes the option compulsory. What remains in args must then be the word list alone.
  if (!TakeOutputOption(args, output) || output.empty() || args.size() != 1) {
    std::cerr << "usage: lexc adu WORDLIST -o FILE\n";
    return 2;
  }
  std::string text;
  if (!ReadInput("adu", args[0], text)) return 1;
  std::vector<WordLine> words;
  if (!ReadWordList("adu", args[0], text, words) || !CheckNoBlanks("adu", args[0], words)) return 1;
  lexium::TCustomDictionary dict;  // in memory: nothing is written until the end
  long added = 0, repeated = 0;
  for (const WordLine& w : words) {
    // The limit counts characters of the engine code page, so ansi is measured: "é" is two bytes
    // in utf8 but one here.
    if (w.ansi.size() > lexium::kMaxEntryChars) {
      InputError("adu", args[0], w.line,
                 Quote(w.utf8) + " is longer than " + std::to_string(lexium::kMaxEntryChars) +
                     " characters");
      return 1;
    }
    // A false answer counts the word as repeated and does not stop the build.
    if (dict.AddIgnore(w.ansi))
      ++added;
    else
      ++repeated;
  }
  // The path test prints its own reason and, when it fails, keeps SaveDictionary from being
  // called.
  if (!OutputPathFits(output) || !dict.SaveDictionary(platform::FromNativePath(output))) {
    std::cerr << "lexc adu: cannot write " << output << "\n";
    return 1;
  }
  std::cerr << "lexc adu: " << added << " words written to " << output;
  if (repeated) std::cerr << ", " << repeated << " repeated words left out";
  std::cerr << "\n";
  return 0;
}

// compare stops at the end of data, so a file shorter than a banner simply fails to match.
bool IsUserDictionary(const std::string& data) {
  for (const std::uint32_t cp : {0u, 65001u}) {
    const std::string& banner = lexium::UserDictionaryBanner(cp);
    if (data.compare(0, banner.size(), banner) == 0) return true;
  }
  return false;
}

// The zero-terminated text at offset in the pool as UTF-8; false when it runs off the end.
bool PoolText(const std::string& pool, std::int64_t offset, std::uint32_t cp, std::string& text,
              std::int64_t& next) {
  // This also refuses an offset equal to the pool size, which is what next becomes when a text's
  // zero is the pool's last byte.
  if (offset < 0 || offset >= static_cast<std::int64_t>(pool.size())) return false;
  const std::size_t zero = pool.find('\0', static_cast<std::size_t>(offset));
  if (zero == std::string::npos) return false;
  const std::string bytes = pool.substr(static_cast<std::size_t>(offset), zero - offset);
  text = platform::AnsiToUtf8(lexium::CodePageToText(static_cast<int>(cp), bytes.c_str()));
  next = static_cast<std::int64_t>(zero) + 1;
  return true;
}

// Expects data that IsUserDictionary accepted: whatever lacks the first banner is taken as UTF-8
// without another test. Answers 1 when the counts, table or pool length cannot be read or a
// reference is bad, after printing what could be read.
int DumpUserDictionary(const std::string& data, std::ostream& out) {
  const std::uint32_t cp =
      data.compare(0, lexium::UserDictionaryBanner(0).size(), lexium::UserDictionaryBanner(0)) == 0
          ? 0u
          : 65001u;
  out << "user dictionary, " << (cp == 0 ? "Version 4.0 (engine code page)" : "Version 4.1 (UTF-8)")
      << ", " << data.size() << " bytes\n";
  std::size_t pos = lexium::UserDictionaryHeaderSize(cp);
  std::int32_t counts[5];
  static const char* names[] = {"ignore total", "exclude total", "auto-correct total", "word total",
                                "table size"};
  // names and counts run in parallel, in file order. Only the last, the table size, steers the
  // reading; the other four are shown and not compared with the entries found.
  for (int i = 0; i < 5; ++i) {
    if (!lexium::ReadFileI32(data, pos, counts[i])) {
      out << "file ends in the counts\n";
      return 1;
    }
    out << names[i] << ": " << counts[i] << "\n";
  }
  const std::int64_t size = counts[4];
  // The product is formed in 64 bits, where no 32-bit size can overflow it. The test also bounds
  // the vector allocated next by the file's own length, and is why the reads that fill it go
  // unchecked.
  if (size < 0 || size * 4 > static_cast<std::int64_t>(data.size() - pos)) {
    out << "table size does not fit the file\n";
    return 1;
  }
  std::vector<std::int32_t> table(static_cast<std::size_t>(size));
  for (std::int32_t& v : table) lexium::ReadFileI32(data, pos, v);
  std::int32_t length = 0;
  if (!lexium::ReadFileI32(data, pos, length) || length < 0) {
    out << "no valid pool length\n";
    return 1;
  }
  // A pool cut short is still searched: slots whose texts lie in the part present are listed, the
  // others are reported as bad.
  const std::int64_t available = std::min<std::int64_t>(length, data.size() - pos);
  out << "pool length: " << length;
  if (available < length) out << " (only " << available << " bytes present)";
  out << "\n";
  const std::string pool = data.substr(pos, static_cast<std::size_t>(available));
  long live = 0, deleted = 0, bad = 0;
  for (std::size_t slot = 0; slot < table.size(); ++slot) {
    const std::int32_t v = table[slot];
    if (v == 0) continue;
    if (v == -1) {
      ++deleted;
      continue;
    }
    std::string word, replacement;
    std::int64_t next = 0, after = 0;
    // A reference points one past the kind letter. With the pool "Aab\0cd\0" and v = 1, kind is
    // 'A' at 0, word is "ab" with its zero at 3, next is 4 and replacement is "cd". A value below
    // -1 or beyond the pool gives kind 0, which is no known letter.
    const char kind = v > 0 && v <= available ? pool[static_cast<std::size_t>(v - 1)] : 0;
    const bool ok = (kind == 'I' || kind == 'E' || kind == 'A') &&
                    PoolText(pool, v, cp, word, next) &&
                    (kind != 'A' || PoolText(pool, next, cp, replacement, after));
    if (!ok) {
      ++bad;
      out << "slot " << slot << ": bad reference " << v << "\n";
      continue;
    }
    ++live;
    out << kind << " " << word;
    if (kind == 'A') out << " -> " << replacement;
    out << "\n";
  }
  out << live << " entries, " << deleted << " deleted slots, " << bad << " bad references\n";
  return bad ? 1 : 0;
}

// This string and kAduHelp must stay above kAdu: objects in one file are initialised in the order
// they are defined, and the command keeps a pointer into this text.
const std::string kAduHelpText =
    std::string("Builds a user dictionary (.adu) whose added words are those of a word list; a word\n"
                "listed twice is added once.\n\n") +
    kWordListHelp;
const char* const kAduHelp = kAduHelpText.c_str();

// The constructor runs during start-up and copies the entry into the command list; the object
// itself holds nothing.
const RegisterCommand kAdu({"adu",
                            "adu WORDLIST -o FILE   user dictionary of the words (UTF-8 list)",
                            BuildUserDictionary, kAduHelp});
const RegisterDumper kAduDump({"user dictionary", IsUserDictionary, DumpUserDictionary});

}  // namespace
}  // namespace lexc
