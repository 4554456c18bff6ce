// The tokenizer and the ignore rules over any text, any option set, any word character set
// and any language: every run of NextWord ends, hands out only non-empty words made of the
// text's bytes and never byte 0, and the rules answer for each word without a crash.
#include "engine/configuration.h"
#include "engine/parsing_engine.h"
#include "engine/spell_base.h"
#include "engine/string_parser.h"
#include "fuzz/fuzz_input.h"

namespace {

using platform::AnsiString;

void Cut(lexium::TParsingEngine& engine, lexium::TLexiumSpellBase* spell, const AnsiString& text, int mode) {
  AnsiString source = text;
  lexium::TStringParser parser;
  parser.AttachSource(&source);
  engine.StartParse(&parser, mode);
  // Each word takes at least one byte of the text, and hooks may skip but never go back.
  const std::size_t bound = text.size() + 2;
  for (std::size_t n = 0;; ++n) {
    fuzzing::Check(n <= bound, "NextWord comes to the end of the text", text);
    AnsiString word;
    engine.NextWord(&parser, word);
    if (word.empty()) break;
    fuzzing::Check(word.find('\0') == AnsiString::npos, "a word holds no byte 0", word);
    for (char c : word)
      fuzzing::Check(text.find(c) != AnsiString::npos, "a word is made of the text's bytes", word);
    if (spell) spell->IgnorePostWord(word, &parser);
  }
  fuzzing::Check(source == text, "tokenizing leaves the text as it was");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzzing::FuzzInput in(bytes, size);
  const std::uint8_t kind = in.Byte();
  const int mode = in.Byte() % 4;
  if (kind & 1) {
    // The component's tokenizer with its ignore rules.
    const auto options = static_cast<lexium::TSpellOptions>(in.Byte() | in.Byte() << 8);
    lexium::TLexiumSpellBase spell(nullptr);
    spell.ChangeSuggestionsLearning(false);
    spell.ChangeConfigStorage(lexium::csNone);
    spell.ChangeConfigDefaultMain(platform::TStringList());
    spell.ChangeConfigDefaultCustom(platform::TStringList());
    spell.SetConfigDefaultActiveCustom("");
    spell.SetConfigDefaultOptions(options);
    spell.ConfigStore->SetLoaded(true);
    const AnsiString text = in.Rest();
    Cut(*spell.Tokenizer, &spell, text, mode);
    for (std::size_t start = 0; start < text.size(); start += 64) {
      std::size_t end = text.find('\n', start);
      spell.IgnoreLine(text.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start));
    }
  } else {
    // The tokenizer alone with a character set and a language of the input's choice.
    lexium::TMainParsingEngine engine;
    const int language = in.Byte() | in.Byte() << 8;
    engine.SetLanguage(language);
    engine.SetFrenchRules(kind & 2);
    engine.KeepPartialLastWord = kind & 4;
    if (kind & 8) engine.SetCharSet(in.Piece('\0'));
    Cut(engine, nullptr, in.Rest(), mode);
  }
  return 0;
}
