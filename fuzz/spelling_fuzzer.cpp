// AcceptsWord and GetSuggestions of the spelling component over any word, on a main
// dictionary made by lexc and a learning dictionary: no crash, answers that do not change
// when asked again, and a word is never its own suggestion.
#include <map>

#include "engine/configuration.h"
#include "engine/custom_dictionary.h"
#include "engine/spell_base.h"
#include "fuzz/fuzz_spell.h"
#include "platform/fake_file_services.h"
#include "platform/fake_system_services.h"

namespace {

using platform::AnsiString;

struct Engine {
  Engine() {
    platform::SetFileServices(&files);
    platform::SetSystemServices(&system);
    files.folders.insert("C:\\dict");
    files.files["C:\\dict\\American.adm"] = fuzzing::ReadBuildFile("American.adm");
    spell = fuzzing::NewFuzzSpell(stored, "C:\\dict\\%UserName%_sp.adl");
    fuzzing::Check(spell->AcceptsWord("house"), "the fuzz dictionary is in use");
  }
  ~Engine() {
    platform::FreeComponent(spell);
    platform::SetSystemServices(nullptr);
    platform::SetFileServices(nullptr);
  }
  platform::FakeFileServices files;
  platform::FakeSystemServices system;
  std::map<std::string, std::string> stored;
  lexium::TLexiumSpellBase* spell = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Engine engine;
  fuzzing::FuzzInput in(bytes, size);
  const std::uint8_t flags = in.Byte();
  const AnsiString word = in.Piece('\0');
  if (word.size() > 128) return 0;
  lexium::TLexiumSpellBase& spell = *engine.spell;
  // What was learnt stays small, so that one input costs what the next does.
  static int runs = 0;
  if (++runs % 1000 == 0 && spell.LearningDictionary) spell.LearningDictionary->ClearDictionary();
  const bool accepted = spell.AcceptsWord(word);
  fuzzing::Check(spell.AcceptsWord(word) == accepted, "AcceptsWord answers the same twice", word);
  platform::TStringList list;
  spell.GetSuggestions(word, list);
  for (int i = 0; i < list.Count(); ++i) {
    fuzzing::Check(list[i] != word, "a word is never its own suggestion", word);
    fuzzing::Check(!list[i].empty(), "no suggestion is empty", word);
  }
  // A correction the user chose is learnt, and offered again for the word.
  if ((flags & 1) && list.Count() > 0 && !word.empty()) {
    const AnsiString choice = list[static_cast<int>(in.Below(static_cast<std::size_t>(list.Count())))];
    spell.LearnCorrection(word, choice);
    platform::TStringList again;
    spell.GetSuggestions(word, again);
    for (int i = 0; i < again.Count(); ++i) fuzzing::Check(again[i] != word, "a word is never its own suggestion", word);
  }
  return 0;
}
