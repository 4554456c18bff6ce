/*
 * Runs the check as a loop that takes each stop's word into a buffer, answers Ignore, and writes
 * the buffer out in blocks.
 */
#include "tools/qcheck/check_text_list.h"

#include <string>

namespace qcheck {

bool ListMisspeltWords(lexium::TLexiumSpellBase& spell, platform::TCustomEdit& memo,
                       std::ostream& out) {
  spell.SetUIType(lexium::suiSilent);
  spell.SetSynchronousCheck(false);  // each stop comes back here to be answered
  spell.SetMaxUndo(0);               // a listing takes nothing back
  spell.ChangeOnWordCheck([&spell](platform::TObject*, const platform::AnsiString& word,
                                   lexium::TWordCheckType& verdict, platform::AnsiString&) {
    // Turned from corrected to denied, such a word becomes a stop the loop below can list.
    if (verdict == lexium::wcCorrected && !spell.AcceptsWord(word)) verdict = lexium::wcDenied;
  });
  spell.CheckEditControl(&memo, 2);
  std::string words;
  while (spell.CheckRunning) {
    if (!spell.RepeatPrompt) {
      words += platform::AnsiToUtf8(spell.CheckedWord);
      words += '\n';
    }
    if (words.size() >= 65536) {
      if (!out.write(words.data(), static_cast<std::streamsize>(words.size()))) {
        spell.CommandCancel();
        return false;
      }
      words.clear();
    }
    // Repeated words need this answer too, or the loop would stay at the same stop.
    spell.CommandIgnore();
  }
  out.write(words.data(), static_cast<std::streamsize>(words.size()));
  // A failed last write leaves the stream bad, so this one test covers it as well.
  return static_cast<bool>(out.flush());
}

}  // namespace qcheck
