// The state of the last search and the result items worked out from it on demand.
#include "plugin/adv_config_form.h"
#include "plugin/engines.h"
#include "plugin/helper_funcs.h"
#include "plugin/plugin_state.h"
#include "plugin/triggers.h"

namespace quorspell {

using namespace platform;

namespace {

// The order must match entry.WordLists, since LookupThesaurus indexes both with k - 1.
const char* const kKindTags[4] = {"n.", "v.", ".adj", ".adv"};

// A word list as one line: its entries joined by CR LF, trimmed, CR LF turned into ",".
AnsiString JoinWordList(const TStringList& list) {
  AnsiString s;
  for (int i = 0; i < list.Count(); ++i) {
    if (i) s += "\r\n";
    s += list[i];
  }
  // Trimming has to come before the commas go in, so empty entries at the ends leave none behind:
  // "", "big", "" becomes CR LF big CR LF, then "big".
  s = TrimControl(s);
  ReplaceAllText(s, "\r\n", ",");
  return s;
}

// A suggestion or synonym searches again for its word when the box is checked at this
// moment, else it pastes the word.
void ResearchOrPaste(const TCheckBox& box, const AnsiString& restart, const AnsiString& word,
                     AnsiString& launch, int& entry_type) {
  // Into launch's own room: it is asked for item after item.
  if (box.Checked) {
    launch.assign(restart).append(" ").append(word);
    entry_type = 0;
  } else {
    launch.assign("paste ").append(word);
    entry_type = 6;
  }
}

}  // namespace

// The lists are tested here because this can run before they exist; the other methods reach them
// only once Initialized is true.
void TAdvConfigForm::ClearResults() {
  if (SuggestionList) SuggestionList->Clear();
  if (ThesaurusList) ThesaurusList->Clear();
  WordCorrect = false;
  CurrentWord.clear();
}

bool TAdvConfigForm::CheckWord(const AnsiString& word, const AnsiString& typed) {
  CurrentAlias = AliasBuffer;
  RestartCommand = "restartsearch " + CurrentAlias;
  CurrentWord = word;
  NoSuggestions = false;
  // Before the start-up there is nothing to judge with: no results.
  if (!Initialized) return WordCorrect = false;
  WordCorrect = LexiumSpell->AcceptsWord(word);
  // "london" is no word but "London" is: never call it misspelt and offer it as its own fix.
  if (!WordCorrect && !typed.empty() && typed != word && LexiumSpell->AcceptsWord(typed)) {
    CurrentWord = typed;
    WordCorrect = true;
  }
  if (!WordCorrect) {
    LexiumSpell->GetSuggestions(word, *SuggestionList);
    if (SuggestionList->Count() == 0) NoSuggestions = true;
  }
  return WordCorrect;
}

// Stores lines as "word|caption", which GetResultItem later cuts at the first "|". Context entries
// with a KindIndex outside 0 to 4 add nothing.
bool TAdvConfigForm::LookupThesaurus(const AnsiString& word) {
  if (!Initialized) return true;
  lexium::TThesaurusFile& file = *LexiumThesaurus->ThesaurusFile();
  file.LookupContexts(word);
  const int count = file.ContextList().Count();
  for (int e = 0; e < count; ++e) {
    const lexium::TThesaurusEntry& entry = *file.ContextList()[e];
    // Kind 0 makes an item of each synonym: "run,see walk" in WordLists[1] yields just "run|(v.
    // syn.): run".
    if (entry.KindIndex == 0) {
      for (int k = 1; k <= 4; ++k) {
        AnsiString s = JoinWordList(entry.WordLists[k - 1]);
        if (s.empty()) continue;
        AnsiString token;
        while (SplitFirstToken(s, token, ",", false)) {
          if (token.size() >= 4 && token.compare(0, 4, "see ") == 0) continue;
          ThesaurusList->Add(token + "|(" + kKindTags[k - 1] + " syn.): " + token);
        }
      }
    } else if (entry.KindIndex >= 1 && entry.KindIndex <= 4) {
      AnsiString s = JoinWordList(entry.WordLists[entry.KindIndex - 1]);
      // One item holds the whole list: head word "big", title "Adj" and words "large,huge" give
      // "big|Adj: big (large,huge)". An empty list leaves out the brackets.
      if (!s.empty()) s = " (" + s + ")";
      ThesaurusList->Add(entry.HeadWord + "|" + entry.KindTitle + ": " + entry.HeadWord + s);
    }
  }
  return true;
}

int TAdvConfigForm::GetResultCount() const {
  if (!Initialized) return 0;
  const int n = SuggestionList->Count() + ThesaurusList->Count();
  // The extra item is the "CORRECT" line, which GetResultItem puts ahead of both lists.
  if (WordCorrect) return n + 1;
  if (n == 0 && NoSuggestions) return 1;
  return n;
}

bool TAdvConfigForm::GetResultItem(int index, AnsiString& caption, AnsiString& launch,
                                   AnsiString& group, int& entry_type) const {
  caption.clear();
  launch.clear();
  group.clear();
  // An index the launcher should not ask for answers empty texts.
  if (index < 0 || index >= GetResultCount()) return true;
  const AnsiString& w = CurrentWord;
  const int s_count = SuggestionList->Count();
  // For a correct word, index 0 becomes -1, the "CORRECT" line, and the lists start at index 1.
  // With no suggestions and two thesaurus lines, index 2 gives i = 1, the second line.
  int i = WordCorrect ? index - 1 : index;
  if (NoSuggestions) {
    --i;
    if (i == -1) {
      if (w.find(' ') == AnsiString::npos) {
        caption = "NOT FOUND (click for web search): " + w;
        launch = AnsiString(kWebSearchAddress) + "\"" + w + "\"";
        // The group text also names the icon: the item export appends ".ico" to it, so renaming a
        // group needs a matching icon file.
        group = "Not Found";
      } else {
        caption = w;
        launch = "paste " + w;
        group = "Phrase";
      }
      entry_type = 0;
      return true;
    }
  }
  if (i == -1) {
    caption = "CORRECT: " + w;
    launch = "paste " + w;
    group = "Spelled Correctly";
    entry_type = 6;
  } else if (i >= 0 && i < s_count) {
    const AnsiString& s = (*SuggestionList)[i];
    caption = s;
    group = "Spellcheck";
    ResearchOrPaste(*CheckBoxTriggerSpellingResearch, RestartCommand, s, launch, entry_type);
  } else if (i >= s_count && i - s_count < ThesaurusList->Count()) {
    // A copy, because SplitFirstToken cuts it in place: word takes the part before "|" and line
    // keeps the caption.
    AnsiString line = (*ThesaurusList)[i - s_count];
    AnsiString word;
    SplitFirstToken(line, word, "|", false);
    caption = line;
    group = "Thesaurus";
    ResearchOrPaste(*CheckBoxTriggerThesaurusResearch, RestartCommand, word, launch, entry_type);
  }
  return true;
}

}  // namespace quorspell
