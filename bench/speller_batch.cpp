// The spelling component as a batch speller for bench/compare_spellers.sh, which runs it
// beside hunspell and aspell. Usage: speller_batch DICT_FOLDER < words
// Reads UTF-8 words, one a line; writes one line per word, UTF-8, tab-separated: the word,
// "ok" or "bad", and for a bad word up to 10 suggestions, best first. Each line is flushed
// at once, so a driver may feed one word and wait for its answer. The registry stand-in
// goes to a temporary folder unless QUOR_REGISTRY_DIR is set.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "bench/scratch_registry.h"
#include "engine/spell.h"
#include "platform/code_page.h"
#include "platform/component.h"
#include "platform/paths.h"
#include "platform/string_list.h"

namespace {

constexpr int kShownSuggestions = 10;

// The settings the plug-in's start-up gives the component, with DICT_FOLDER in the place
// of its own dict folder; everything else keeps the form resource's values, which are
// the component's defaults.
void SetEnginePaths(lexium::TLexiumSpell& spell, const platform::AnsiString& dict) {
  spell.ConfigDictionaryDir()->Add(dict);
  spell.ChangeConfigFilename(dict + "\\Spell.cfg");
  spell.ChangeSuggestionsLearningDict(dict + "\\%UserName%_sp.adl");
}

void Answer(lexium::TLexiumSpell& spell, const std::string& utf8, std::string& line) {
  const platform::AnsiString word = platform::Utf8ToAnsi(utf8);
  line = utf8;
  if (spell.AcceptsWord(word)) {
    line += "\tok\n";
    return;
  }
  line += "\tbad";
  platform::TStringList suggestions;
  spell.GetSuggestions(word, suggestions);
  for (int i = 0; i < suggestions.Count() && i < kShownSuggestions; ++i) {
    line += '\t';
    line += platform::AnsiToUtf8(suggestions[i]);
  }
  line += '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: speller_batch DICT_FOLDER < words\n");
    return 2;
  }
  std::ios::sync_with_stdio(false);
  const bench_support::ScratchRegistry registry("speller_batch");
  auto* spell = new lexium::TLexiumSpell(nullptr);
  int status = 0;
  try {
    SetEnginePaths(*spell, platform::FromNativePath(argv[1]));
    std::string utf8, line;
    while (std::getline(std::cin, utf8)) {
      if (!utf8.empty() && utf8.back() == '\r') utf8.pop_back();
      Answer(*spell, utf8, line);
      std::cout << line << std::flush;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "speller_batch: %s\n", e.what());
    status = 1;
  }
  // Frees the dictionaries and saves the configuration, as the plug-in's unload does.
  platform::FreeComponent(spell);
  return status;
}
