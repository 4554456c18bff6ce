/*
 * Shows one questionable word at a time and turns the user's answer into a command on the bridge
 * control. The constructor creates the controls and their handlers; after that, each prompt from
 * DialogCtrl runs PromptWord, which refills the form. PromptWord also records the word, its line,
 * its position and whether it is a repetition. The button handlers and Change rely on this record,
 * so it has to describe the word on display. For a repeated word the form offers deletion in place
 * of suggestions and a replacement.
 */
#include "engine/dialogs/spell_dialog.h"

#include "engine/dialogs/ui_strings.h"
#include "platform/string_list.h"

namespace lexium {
namespace {

template <class T>
T* Make(platform::TComponent* owner, const char* name, const AnsiString& caption) {
  auto* control = new T(owner);
  control->SetName(name);
  control->Caption = caption;
  return control;
}

// Cuts spaces and control characters, codes up to 32, from the end. The cast matters where char is
// signed: a byte such as 0xE9 would be -23 there, count as below 32, and an accented letter at the
// end would be lost.
AnsiString TrimTrailingControls(AnsiString line) {
  while (!line.empty() && static_cast<unsigned char>(line.back()) <= 32) line.pop_back();
  return line;
}

}  // namespace

TSpellDialog::TSpellDialog(TComponent* Owner) : TForm(Owner) {
  SetName("SpellDialog");
  // DialogCtrl is not created yet at this point, so DialogText finds the component through the
  // form's owner.
  Caption = DialogText(lsSpelling);
  DialogCtrl = new TConfigurationDialogCtrl(this);
  DialogCtrl->SetName("DialogCtrl");
  DialogCtrl->OnPromptWord = [this](TObject*, const AnsiString& Word, bool Repeated) {
    PromptWord(Word, Repeated);
  };
  LabelKind = Make<platform::TLabel>(this, "LabelKind", DialogText(lsNotInDictionaryLabel));
  EditLine = Make<platform::TEdit>(this, "EditLine", DialogText(lsSentenceLabel));
  ListSuggestions =
      Make<platform::TListBox>(this, "ListSuggestions", DialogText(lsSuggestionsLabel));
  EditChangeTo = Make<platform::TEdit>(this, "EditChangeTo", DialogText(lsChangeToLabel));
  ButtonIgnoreOnce =
      Make<platform::TButton>(this, "ButtonIgnoreOnce", DialogText(lsIgnoreOnceButton));
  ButtonIgnoreAll = Make<platform::TButton>(this, "ButtonIgnoreAll", DialogText(lsIgnoreAllButton));
  ButtonAdd = Make<platform::TButton>(this, "ButtonAdd", DialogText(lsAddToDictionaryButton));
  ButtonChange = Make<platform::TButton>(this, "ButtonChange", DialogText(lsChangeButton));
  ButtonChangeAll = Make<platform::TButton>(this, "ButtonChangeAll", DialogText(lsChangeAllButton));
  ButtonAutoCorrect =
      Make<platform::TButton>(this, "ButtonAutoCorrect", DialogText(lsAutoCorrectButton));
  ButtonUndo = Make<platform::TButton>(this, "ButtonUndo", DialogText(lsUndoButton));
  ButtonCancel = Make<platform::TButton>(this, "ButtonCancel", DialogText(lsCancel));

  ListSuggestions->OnClick = [this](TObject*) {
    // The index is -1 when nothing is selected and must not be used to read Items.
    if (ListSuggestions->ItemIndex >= 0)
      EditChangeTo->SetText(ListSuggestions->Items[ListSuggestions->ItemIndex]);
  };
  // One button serves both kinds of prompt, but a repeated word needs a different command from an
  // unknown one.
  ButtonIgnoreOnce->OnClick = [this](TObject*) {
    if (repeated_) {
      DialogCtrl->CommandIgnoreOnce();
    } else {
      DialogCtrl->CommandIgnore();
    }
  };
  ButtonIgnoreAll->OnClick = [this](TObject*) { DialogCtrl->CommandIgnoreAll(); };
  ButtonAdd->OnClick = [this](TObject*) { DialogCtrl->CommandAdd(); };
  ButtonChange->OnClick = [this](TObject*) { Change(); };
  // Without a replacement no command is sent, so the prompt stays as it is; the AutoCorrect button
  // follows the same rule.
  ButtonChangeAll->OnClick = [this](TObject*) {
    if (!ChosenReplacement().empty()) DialogCtrl->CommandChangeAll(ChosenReplacement());
  };
  ButtonAutoCorrect->OnClick = [this](TObject*) {
    if (!ChosenReplacement().empty()) DialogCtrl->CommandAutoCorrect(ChosenReplacement());
  };
  ButtonUndo->OnClick = [this](TObject*) { DialogCtrl->CommandUndo(); };
  ButtonCancel->OnClick = [this](TObject*) { DialogCtrl->CommandCancel(); };
  // The title bar's close button cancels the check, as Cancel does.
  OnClose = [this](TObject*, platform::TCloseAction&) { DialogCtrl->CommandCancel(); };
}

void TSpellDialog::PromptWord(const AnsiString& Word, bool Repeated) {
  word_ = Word;
  repeated_ = Repeated;
  // Reset first, because without a current parser the lines below are skipped and the values of
  // the previous word would remain.
  shown_line_.clear();
  word_start_ = 0;
  if (TControlParser* parser = DialogCtrl->CurrentParser()) {
    parser->CurrentLine(shown_line_);
    shown_line_ = TrimTrailingControls(shown_line_);
    // word_start_ counts from 0 in both cases. For a word that begins at the fifth character, the
    // window parser gives 4, which is kept, and the string parser gives 5, which becomes 4.
    std::int32_t x = 0, y = 0;
    parser->CursorPosition(x, y);
    // The window parser numbers line positions from 0, the string parser from 1.
    word_start_ = dynamic_cast<TControlParser2*>(parser) ? x : x - 1;
  }
  LabelKind->Caption = DialogText(Repeated ? lsRepeatedWordLabel : lsNotInDictionaryLabel);
  // Enabled first: a list left disabled by a repeated word would refuse the choice.
  ListSuggestions->Enabled = !Repeated;
  EditChangeTo->Enabled = !Repeated;
  EditLine->SetText(shown_line_);
  // The selection is set after the text it refers to, and marks the word inside its line.
  EditLine->SetSel(word_start_, static_cast<int>(Word.size()));
  ListSuggestions->Items.Clear();
  ListSuggestions->ItemIndex = -1;
  // Emptied before the suggestions are fetched, so a word without any does not inherit the
  // replacement of the word before.
  EditChangeTo->SetText("");
  if (!Repeated) {
    DialogCtrl->GetSuggestions(Word, ListSuggestions->Items);
    if (!ListSuggestions->Items.Empty()) ListSuggestions->Select(0);
  }
  ButtonChange->Caption = DialogText(Repeated ? lsDeleteButton : lsChangeButton);
  UpdateButtons();
}

// Looks for a component in two places, the bridge control and then the form's owner, and falls
// back to the English table when neither gives one.
AnsiString TSpellDialog::DialogText(TSpellLanguageString id) {
  // Made by the component it serves, before its bridge control knows it.
  TLexiumSpellBase* spell = DialogCtrl ? DialogCtrl->LexiumSpell() : nullptr;
  if (!spell) spell = dynamic_cast<TLexiumSpellBase*>(Owner());
  return spell ? UIText(*spell, id) : LanguageTableText(ltEnglish, id);
}

// Each command is tested as one bit of the component's masks: a command with value 3 is governed
// by bit 3. Without a component all bits are set, so only the usable column restricts the buttons.
// That column can disable a button but never enable one that the component has disabled.
void TSpellDialog::UpdateButtons() {
  TLexiumSpellBase* spell = DialogCtrl->LexiumSpell();
  const TSpellDialogCommands visible = spell ? spell->CommandsVisible() : ~0u;
  const TSpellDialogCommands enabled = spell ? spell->CommandsEnabled() : ~0u;
  const struct {
    platform::TButton* button;
    TSpellDialogCommand command;
    bool usable;
  } buttons[] = {
      {ButtonIgnoreOnce, sdcIgnore, true},
      {ButtonIgnoreAll, sdcIgnoreAll, !repeated_},
      {ButtonAdd, sdcAdd, !repeated_},
      {ButtonChange, sdcChange, true},
      {ButtonChangeAll, sdcChangeAll, !repeated_},
      {ButtonAutoCorrect, sdcAutoCorrect, !repeated_},
      {ButtonUndo, sdcUndo, DialogCtrl->CanUndo()},
      {ButtonCancel, sdcCancel, true},
  };
  for (const auto& b : buttons) {
    b.button->Visible = (visible >> b.command) & 1u;
    b.button->Enabled = ((enabled >> b.command) & 1u) && b.usable;
  }
}

void TSpellDialog::Change() {
  if (repeated_) {
    DialogCtrl->CommandDeleteRepeated();
    return;
  }
  const AnsiString& edited = EditLine->Text();
  if (edited != shown_line_) {
    // The word corrected in its line is a change of the word; anything else changed in
    // the line is an edited line.
    const AnsiString head = shown_line_.substr(0, static_cast<std::size_t>(word_start_));
    // Limited to the length of the line, because substr throws when it starts beyond the end; a
    // word that reaches the end gives an empty tail.
    const std::size_t tail_at = std::min(shown_line_.size(), head.size() + word_.size());
    const AnsiString tail = shown_line_.substr(tail_at);
    // The length is tested first, since head and tail must not overlap. With "aa" as both, the
    // text "aaa" begins and ends correctly but is shorter than 4, and the unsigned subtraction for
    // the middle would wrap around.
    const bool same_frame = edited.size() >= head.size() + tail.size() &&
                            edited.compare(0, head.size(), head) == 0 &&
                            edited.compare(edited.size() - tail.size(), tail.size(), tail) == 0;
    if (same_frame) {
      DialogCtrl->CommandChange(edited.substr(head.size(), edited.size() - head.size() - tail.size()));
    } else {
      DialogCtrl->CommandChangeEdited(edited);
    }
    return;
  }
  // Reached only when the line is unchanged; an empty replacement then does nothing.
  if (!ChosenReplacement().empty()) DialogCtrl->CommandChange(ChosenReplacement());
}

}  // namespace lexium
