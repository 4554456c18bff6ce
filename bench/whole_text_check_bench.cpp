// The whole-text check's speed in words per second over a large text whose every word is
// accepted (so the check never stops): the word count, a silent CheckString, and beside
// them the tokenizer alone on the same text. Run from the build folder (it reads dict/
// there) or set QS_DICT_DIR.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/parsing_engine.h"
#include "engine/spell_base.h"
#include "engine/string_parser.h"
#include "platform/paths.h"

namespace {

using platform::AnsiString;

std::string SourceDir() {
  std::string here = __FILE__;
  return here.substr(0, here.rfind("/bench/"));
}

// Lower-case words of the word list, each once, in a sentence-like text of about 200,000
// words (no word next to itself, so no repeated-word stop either).
const AnsiString& Text() {
  static const AnsiString text = [] {
    std::vector<std::string> words;
    std::ifstream in(SourceDir() + "/data/american/american-english");
    for (std::string line; std::getline(in, line);) {
      bool plain = line.size() >= 2 && line.size() <= 12;
      for (char c : line) plain = plain && c >= 'a' && c <= 'z';
      if (plain) words.push_back(line);
    }
    AnsiString out;
    for (std::size_t i = 0; !words.empty() && i < 200000; ++i) {
      out += words[(i * 7919) % words.size()];
      out += (i % 12 == 11) ? ".\r\n" : " ";
    }
    return out;
  }();
  return text;
}

// A component with only the main dictionary, no stored configuration and no dialog.
lexium::TLexiumSpellBase* Spell(benchmark::State& state) {
  static lexium::TLexiumSpellBase* spell = [] {
    auto* s = new lexium::TLexiumSpellBase(nullptr);
    s->ChangeConfigStorage(lexium::csNone);
    const char* dir = std::getenv("QS_DICT_DIR");
    platform::TStringList folders;
    folders.Add(platform::FromNativePath(dir ? dir : QS_DICT_DIR));
    s->ChangeConfigDictionaryDir(folders);
    s->ChangeSuggestionsLearning(false);
    s->SetUIType(lexium::suiSilent);
    return s;
  }();
  if (!spell->AcceptsWord("house") || Text().empty())
    state.SkipWithError("American.adm or the word list not found; set QS_DICT_DIR");
  return spell;
}

void Rate(benchmark::State& state, std::int64_t words) {
  state.counters["words/s"] =
      benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate);
}

void BM_WordCountOfString(benchmark::State& state) {
  lexium::TLexiumSpellBase* spell = Spell(state);
  std::int64_t words = 0;
  for (auto _ : state) words += spell->WordCountOfString(Text());
  Rate(state, words);
}
BENCHMARK(BM_WordCountOfString)->Unit(benchmark::kMillisecond);

void BM_SilentCheckString(benchmark::State& state) {
  lexium::TLexiumSpellBase* spell = Spell(state);
  std::int64_t words = 0;
  for (auto _ : state) {
    AnsiString text = Text();
    spell->CheckString(text);
    words += spell->CheckedWordCount;
    if (spell->CheckCancelled || text != Text()) state.SkipWithError("the check stopped or changed the text");
  }
  Rate(state, words);
}
BENCHMARK(BM_SilentCheckString)->Unit(benchmark::kMillisecond);

void BM_TokenizerOnTheSameText(benchmark::State& state) {
  AnsiString text = Text();
  lexium::TMainParsingEngine engine;
  lexium::TStringParser parser;
  std::int64_t words = 0;
  for (auto _ : state) {
    parser.AttachSource(&text);
    engine.StartParse(&parser, 2);
    AnsiString word;
    for (engine.NextWord(&parser, word); !word.empty(); engine.NextWord(&parser, word)) ++words;
  }
  Rate(state, words);
}
BENCHMARK(BM_TokenizerOnTheSameText)->Unit(benchmark::kMillisecond);

}  // namespace
