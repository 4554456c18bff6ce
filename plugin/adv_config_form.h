// The plug-in's options window: its only window and the owner of the two engines and of
// the state of the last search. Its result items are worked out in advconfig_quorspell.cpp,
// its options file is read and written in options_file.cpp.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "platform/forms.h"
#include "platform/string_list.h"

namespace lexium {
class TLexiumSpell;
class TLexiumThesaurus;
}  // namespace lexium

namespace platform {
class TMemIniFile;
}

namespace quorspell {

using platform::AnsiString;

class TAdvConfigForm : public platform::TForm {
 public:
  explicit TAdvConfigForm(platform::TComponent* owner);
  ~TAdvConfigForm() override;

  // One-time start-up from _PluginFunc_DoInit; later calls do nothing.
  void StartUp();
  void SetEnginePaths();
  void ShowSpellCheckerOptions();
  // What is wrong with the configured main dictionaries (missing, unreadable, damaged), for
  // people; empty when every one can be used. Loads the configuration when it is not.
  AnsiString MainDictionaryWarning();
  void WarnWhenMainDictionaryUnusable();

  // Handlers named in the form resource.
  void ButtonOkClick(platform::TObject* Sender);
  void FormClose(platform::TObject* Sender, platform::TCloseAction& Action);
  void ButtonConfigSpellCheckerOptionsClick(platform::TObject* Sender);

  // The search state and the result items.
  void ClearResults();
  // `typed` is the word before lower-casing: accepted as typed (a proper noun), it is correct.
  bool CheckWord(const AnsiString& word, const AnsiString& typed = {});
  bool LookupThesaurus(const AnsiString& word);
  int GetResultCount() const;
  bool GetResultItem(int index, AnsiString& caption, AnsiString& launch, AnsiString& group,
                     int& entry_type) const;

  // The options file.
  bool LoadOptions();
  bool ReadOptions(platform::TMemIniFile& ini);
  bool SaveOptions();
  bool WriteOptions(platform::TMemIniFile& ini);
  AnsiString OptionsFileName() const;

  bool Initialized = false;
  bool WordCorrect = false;
  AnsiString CurrentWord;
  AnsiString CurrentAlias;
  AnsiString RestartCommand;
  bool NoSuggestions = false;
  std::unique_ptr<platform::TStringList> SuggestionList;
  std::unique_ptr<platform::TStringList> ThesaurusList;

  // Published controls and components, owned through the component tree.
  platform::TButton* ButtonOk = nullptr;
  platform::TPageControl* PageControlOptions = nullptr;
  platform::TTabSheet* TabSheetInternal = nullptr;
  platform::TCheckBox* CheckBoxFirstUse = nullptr;
  platform::TTabSheet* TabSheetMainOptions = nullptr;
  lexium::TLexiumSpell* LexiumSpell = nullptr;
  lexium::TLexiumThesaurus* LexiumThesaurus = nullptr;
  platform::TGroupBox* GroupBoxSpellCheckerOptions = nullptr;
  platform::TBitBtn* ButtonConfigSpellCheckerOptions = nullptr;
  platform::TLabel* Label1 = nullptr;
  platform::TGroupBox* GroupBox1 = nullptr;
  platform::TCheckBox* CheckBoxTriggerSpellingResearch = nullptr;
  platform::TCheckBox* CheckBoxTriggerThesaurusResearch = nullptr;
  platform::TCheckBox* CheckBoxTriggerPasteIntoActiveWindow = nullptr;

 private:
  void ReadFormResource();
  // FirstUse and the three option boxes, in the order of the options file.
  std::array<bool, 4> OptionBoxes() const;

  // The boxes as the options file held them when this window last read or wrote it; a
  // save writes only the ones changed since. None before the first read: all are written.
  std::optional<std::array<bool, 4>> saved_boxes_;
};

}  // namespace quorspell
