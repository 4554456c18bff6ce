// Main dictionaries: any file bytes open, look up and walk without a crash or a runaway
// walk; a dictionary written from any word list finds exactly its words, and its phonetic
// walk answers only words it holds, never a word asked about that it does not hold.
#include <set>

#include "engine/main_dictionary.h"
#include "engine/phonetics.h"
#include "fuzz/fuzz_input.h"
#include "platform/fake_file_services.h"
#include "tools/writers/main_dictionary_writer.h"

namespace {

using platform::AnsiString;

const char kPath[] = "C:\\dict\\American.adm";

// A map of the class given, with the rules of a language (English 0x0409, the class map 0),
// made once.
template <typename Map>
Map& Rules(int language) {
  static Map* maps[2] = {};
  Map*& map = maps[language == 0];
  if (map == nullptr) {
    map = new Map;
    map->LoadLanguageRules(language);
  }
  return *map;
}

// Encodes as the plain map does, word by word: a walk with it always goes through the graph.
class WordByWordMap : public lexium::TPhoneticsMap {};

std::vector<AnsiString> WalkWith(lexium::TMainDictionary& dict, const AnsiString& word, lexium::TPhoneticsMap& map) {
  platform::TStringList list;
  dict.CollectPhoneticMatches(word, map, list);
  std::vector<AnsiString> out;
  for (int i = 0; i < list.Count(); ++i) {
    fuzzing::Check(!list[i].empty() && list[i].size() <= 512, "a walk answers words", list[i]);
    out.push_back(list[i]);
  }
  return out;
}

// A walk again, from the record of the first, answers the same; in a dictionary that
// holds what its header declares, that is what a walk that weighs word by word answers.
// (In a damaged one, walks that prune in different ways meet its bound at different words.)
// Under the class map too, whose record of a start takes the English record's texts.
std::vector<AnsiString> Walk(lexium::TMainDictionary& dict, const AnsiString& word, bool sound = false) {
  std::vector<AnsiString> english;
  for (const int language : {0x0409, 0}) {
    auto& map = Rules<lexium::TPhoneticsMap>(language);
    const std::vector<AnsiString> first = WalkWith(dict, word, map);
    for (int again = 0; again < 2; ++again)
      fuzzing::Check(WalkWith(dict, word, map) == first, "a walk again answers the same", word);
    if (sound)
      fuzzing::Check(WalkWith(dict, word, Rules<WordByWordMap>(language)) == first,
                     "a recorded walk answers as the graph does", word);
    if (language != 0) english = first;
  }
  return english;
}

// A word in the engine code page: mostly letters, now and then any byte of 0xC0 to 0xFF.
AnsiString Word(fuzzing::FuzzInput& in) {
  AnsiString w;
  const std::size_t n = 1 + in.Below(12);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t b = in.Byte();
    if (b >= 0xC0) w += static_cast<char>(b);
    else w += static_cast<char>((b & 0x80 ? 'A' : 'a') + b % 26);
  }
  return w;
}

void AnyFile(const std::string& bytes) {
  platform::ScopedFakeFiles files;
  files.fake.files[kPath] = bytes;
  lexium::TMainDictionary dict;
  dict.OpenDictionaryFile(kPath);
  if (dict.FilePath() != kPath) return;
  for (const char* w : {"a", "the", "receive", "recieve", "Tomorrow", "quixotic", "e\xE9"})
    dict.ContainsWord(w);
  dict.ContainsWord(AnsiString(600, 'a'));
  // The walk answers dictionary words; a word it does not hold is never among them.
  for (const char* w : {"recieve", "tomorow", "jonsen", "aaaaaaaa"}) {
    const bool held = dict.ContainsWord(w);
    for (const AnsiString& m : Walk(dict, w))
      if (!held) fuzzing::Check(m != w, "a word not held is never its own phonetic match", m);
  }
  dict.SetMapped(false);
  dict.ContainsWord("the");
}

void WordList(fuzzing::FuzzInput& in) {
  const std::uint8_t flags = in.Byte();
  // A padded image (wide references) costs twenty small ones to write and read, and most of
  // the target's time went to them at one list in four: one in sixteen.
  const bool padded = (flags & 64) && (flags & 128) && in.Below(4) == 0;
  std::set<AnsiString> words;
  const std::size_t count = 1 + in.Below(40);
  for (std::size_t i = 0; i < count && !in.empty(); ++i) words.insert(Word(in));
  writers::MainDictionaryOptions options;
  options.format_minor = flags & 1;
  options.chains = flags & 2;
  options.child_lists = static_cast<writers::ChildListForm>((flags >> 2) % 3);
  options.share_lists = flags & 16;
  options.short_wide_refs = flags & 32;
  if (padded) options.min_node_total = 65535;
  std::vector<std::string> utf8;
  for (const AnsiString& w : words) utf8.push_back(platform::AnsiToUtf8(w));
  std::string image;
  try {
    image = writers::BuildMainDictionary(utf8, options).Serialize();
  } catch (const writers::MainDictionaryError&) {
    return;
  }
  platform::ScopedFakeFiles files;
  files.fake.files[kPath] = image;
  lexium::TMainDictionary dict;
  dict.OpenDictionaryFile(kPath);
  fuzzing::Check(dict.FilePath() == kPath, "a written dictionary opens");
  for (const AnsiString& w : words) {
    fuzzing::Check(dict.ContainsWord(w), "every word written is found", w);
    const AnsiString other = w + "q";
    if (!words.count(other)) fuzzing::Check(!dict.ContainsWord(other), "a word not written is not found", other);
    const AnsiString asked = w + "e";
    for (const AnsiString& m : Walk(dict, asked, true)) {
      fuzzing::Check(words.count(m) != 0, "a phonetic match is a word of the dictionary", m);
      if (!words.count(asked)) fuzzing::Check(m != asked, "a word not held is never its own phonetic match", m);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzzing::FuzzInput in(bytes, size);
  if (size > 0 && bytes[0] == 'W') {
    in.Byte();
    WordList(in);
  } else {
    AnyFile(std::string(reinterpret_cast<const char*>(bytes), size));
  }
  return 0;
}
