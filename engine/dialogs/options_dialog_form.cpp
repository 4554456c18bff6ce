/*
 * Connects the controls of the options dialog to a TOptionsDialogModel, which is made when the
 * bridge control reports a configuration. The build methods then create the controls once, and
 * their handlers pass each choice to the model. After a change to the dictionaries, RefreshLists
 * reads the rows back from the model, so the lists show its state and keep none of their own.
 * Sub-dialogs work on the store or on an opened dictionary instead, and the lists are refreshed
 * when they return. Nothing here confirms the model: OK and Cancel only set a modal result.
 */
#include "engine/dialogs/options_dialog_form.h"

#include <memory>

#include "engine/configuration.h"
#include "engine/dialogs/configuration_dialog_ctrl.h"
#include "engine/custom_dictionary.h"
#include "engine/dialogs/folder_picker_model.h"
#include "engine/dialogs/spell_dialogs.h"
#include "engine/dialogs/ui_strings.h"
#include "platform/control_builder.h"
#include "platform/message_box.h"
#include "platform/user_path.h"

namespace lexium {

using platform::NewControl;
using platform::TButton;
using platform::TCheckBox;
using platform::TEdit;
using platform::TGroupBox;
using platform::TLabel;
using platform::TListBox;

namespace {

// The check box of each option is named after it: "CheckBoxNumbers".
constexpr const char* kOptionNames[] = {
    "LiveSpelling", "LiveCorrect", "Upcase",        "Numbers",     "HTML",
    "Internet",     "Quoted",      "Abbreviations", "PrimaryOnly", "Repeated",
    "DUalCaps",     "User1",       "User2",         "User3",       "User4",
};
// BuildOptions indexes the table by the option's value, so the names must stand in enum order. The
// assertion catches a missing or extra name, but not two that are swapped.
static_assert(std::size(kOptionNames) == soUser4 + 1, "one name per option");

}  // namespace

TSpellCheckConfigDialog::TSpellCheckConfigDialog(platform::TComponent* AOwner) : TForm(AOwner) {
  SetName("SpellCheckConfigDialog");
  Position = platform::poScreenCenter;
  DialogCtrl = AddDialogCtrl(*this);
  DialogCtrl->OnConfigurationAvailable = [this](platform::TObject*) {
    // The model holds the user's unconfirmed choices, so a later notification must neither replace
    // it nor build the controls again.
    if (model_) return;
    spell_ = DialogCtrl->LexiumSpell();
    model_ = std::make_unique<TOptionsDialogModel>(*spell_);
    Caption = UIText(*spell_, lsConfigSpellingOptions);
    BuildOptions();
    BuildDictionaries();
    BuildButtons();
    // Comes last, since it needs the list boxes and the folder label that BuildDictionaries
    // creates.
    RefreshLists();
  };
}

TSpellCheckConfigDialog::~TSpellCheckConfigDialog() = default;

void TSpellCheckConfigDialog::BuildOptions() {
  auto* group =
      NewControl<TGroupBox>(this, this, "GroupBoxOptions", UIText(*spell_, lsOptionsGroup));
  for (TSpellOption option : model_->OfferedOptions()) {
    auto* box = NewControl<TCheckBox>(this, group, AnsiString("CheckBox") + kOptionNames[option],
                                      OptionCaption(*spell_, option));
    box->Checked = model_->Option(option);
    // The box and the option are captured by value, because both loop variables are gone by the
    // time of a click.
    box->OnClick = [this, box, option](platform::TObject*) {
      model_->SetOption(option, box->Checked);
    };
  }
  auto* quotes =
      NewControl<TEdit>(this, group, "EditQuoteChars", FieldCaption(*spell_, lsQuotedLinesLabel));
  quotes->SetText(model_->QuoteChars);
  quotes->OnChange = [this, quotes](platform::TObject*) { model_->QuoteChars = quotes->Text(); };
}

void TSpellCheckConfigDialog::BuildDictionaries() {
  struct Section {
    // Refers to one of the dialog's three list members, so the address of the list tells the code
    // below which kind of dictionary it handles.
    DictionaryList& list;
    const char* name;
    TSpellLanguageString label;
  };
  const Section sections[] = {
      {main_, "Main", lsMainDictionariesLabel},
      {custom_, "Custom", lsCustomDictionariesLabel},
      {msword_, "MSWord", lsMSWordDictionariesLabel},
  };
  for (const Section& s : sections) {
    // When this section is skipped, msword_.List stays null, which ShowRows and Selected test for.
    if (&s.list == &msword_ && !model_->MSWordOffered()) continue;
    // Binds to the dialog's member and not to the local table, so the reference captured by the
    // handlers stays valid after this method returns.
    DictionaryList& list = s.list;
    list.List = NewControl<TListBox>(this, this, AnsiString("ListBox") + s.name,
                                     FieldCaption(*spell_, s.label));
    list.Use = NewControl<TButton>(this, this, AnsiString("Button") + s.name + "Use",
                                   UIText(*spell_, lsUseButton));
    // Keeps the button's caption in step with the selected row: "stop using" for a row in use,
    // "use" for another row or for no selection. ShowRows also calls this handler directly.
    list.List->OnClick = [this, &list](platform::TObject*) {
      const int at = list.List->ItemIndex;
      const bool in_use = at >= 0 && list.Rows[static_cast<std::size_t>(at)].InUse;
      list.Use->Caption = UIText(*spell_, in_use ? lsStopUsingButton : lsUseButton);
    };
    list.Use->OnClick = [this, &list](platform::TObject*) {
      const int at = list.List->ItemIndex;
      if (at < 0) {
        platform::ShowMessage(UIText(*spell_, lsNoDictionarySelected));
        return;
      }
      // The button toggles the row: one shown as in use is passed on with false, any other with
      // true. Only the model changes here; RefreshLists then rebuilds the rows, where the
      // dictionary may have moved, as those in use come first.
      const TDictionaryRow row = list.Rows[static_cast<std::size_t>(at)];
      if (&list == &main_) model_->SetMainInUse(row.Name, !row.InUse);
      if (&list == &custom_) model_->SetCustomInUse(row.Name, !row.InUse);
      if (&list == &msword_) model_->SetMSWordInUse(row.Name, !row.InUse);
      RefreshLists();
    };
    // Only custom dictionaries can be active, so the extra button is made for this section alone.
    if (&list == &custom_) {
      auto* active = AddButton("ButtonMakeActive", lsMakeActiveButton, sdcCustomDictionary);
      active->OnClick = [this](platform::TObject*) {
        const AnsiString name = Selected(custom_);
        const AnsiString error =
            name.empty() ? UIText(*spell_, lsNoDictionarySelected) : model_->MakeActive(name);
        if (!error.empty()) platform::ShowMessage(error);
        RefreshLists();
      };
    }
  }
  folders_ = NewControl<TLabel>(this, this, "LabelFolders", "");
}

TButton* TSpellCheckConfigDialog::AddButton(const char* name, TSpellLanguageString caption,
                                            TSpellDialogCommand command) {
  auto* button = NewControl<TButton>(this, this, name, UIText(*spell_, caption));
  ApplyDialogCommand(*spell_, *button, command);
  return button;
}

void TSpellCheckConfigDialog::BuildButtons() {
  AddButton("ButtonCustomDictionaries", lsCustomDictionariesButton, sdcCustomDictionaries)
      ->OnClick = [this](platform::TObject*) {
    // The names and the active dictionary are copied before the dialog opens, since it may change
    // both in the store. TakeOverCustomChanges compares the copies with the store afterwards, and
    // so can tell that dialog's changes from the unconfirmed ones made here.
    const TStringList names = *spell_->ConfigStore->GetCustomList();
    const AnsiString active = spell_->ConfigStore->ActiveName;
    spell_->ShowCustomDictionariesDialog();
    model_->TakeOverCustomChanges(names, active);
    RefreshLists();
  };
  AddButton("ButtonEditDictionary", lsEditDictionaryButton, sdcConfigEditDictionaryButton)
      ->OnClick = [this](platform::TObject*) { EditDictionary(kIgnoreEntry); };
  AddButton("ButtonEditAdded", lsAddedEditButton, sdcAddedEdit)->OnClick =
      [this](platform::TObject*) { EditDictionary(kIgnoreEntry); };
  AddButton("ButtonEditAutoCorrect", lsAutoCorrectEditButton, sdcAutoCorrectEdit)->OnClick =
      [this](platform::TObject*) { EditDictionary(kAutoCorrectEntry); };
  AddButton("ButtonEditExcluded", lsExcludedEditButton, sdcExcludedEdit)->OnClick =
      [this](platform::TObject*) { EditDictionary(kExcludeEntry); };
  AddButton("ButtonAddFolder", lsAddFolderButton, sdcMainDictFolderBrowse)->OnClick =
      [this](platform::TObject*) {
        spell_->ShowAddDictionaryDir();
        RefreshLists();
      };
  AddButton("ButtonOk", lsOK, sdcConfigOK)->ModalResult = platform::mrOk;
  AddButton("ButtonCancel", lsCancel, sdcConfigCancel)->ModalResult = platform::mrCancel;
}

// Replaces the rows and keeps the selection by name, not by position. If B is selected in A, B and
// the new rows are B, A, the index goes from 1 to 0. If the name is gone, nothing is selected.
void TSpellCheckConfigDialog::ShowRows(DictionaryList& list, std::vector<TDictionaryRow> rows) {
  if (!list.List) return;
  // Must be read before Rows is replaced, because Selected looks the index up in the old rows.
  const AnsiString selected = Selected(list);
  list.Rows = std::move(rows);
  list.List->Items.Clear();
  list.List->ItemIndex = -1;
  for (std::size_t i = 0; i < list.Rows.size(); ++i) {
    list.List->Items.Add(DictionaryRowText(*spell_, list.Rows[i]));
    if (!selected.empty() && list.Rows[i].Name == selected)
      list.List->ItemIndex = static_cast<int>(i);
  }
  // Called directly so that the caption of the Use button matches the row now selected, whose use
  // may just have changed.
  if (list.List->OnClick) list.List->OnClick(list.List);
}

AnsiString TSpellCheckConfigDialog::Selected(const DictionaryList& list) {
  if (!list.List) return AnsiString();
  const int at = list.List->ItemIndex;
  // The index is checked against Rows as well as for -1, so it cannot read past the end of the
  // vector.
  if (at < 0 || at >= static_cast<int>(list.Rows.size())) return AnsiString();
  return list.Rows[static_cast<std::size_t>(at)].Name;
}

// Needs the model and the folder label, so it may be called only after the bridge control is
// bound.
void TSpellCheckConfigDialog::RefreshLists() {
  ShowRows(main_, model_->MainRows());
  ShowRows(custom_, model_->CustomRows());
  ShowRows(msword_, model_->MSWordRows());
  ShowSearchFolders();
}

void TSpellCheckConfigDialog::ShowSearchFolders() {
  folders_->Caption = SearchFoldersText(*spell_);
}

void TSpellCheckConfigDialog::EditDictionary(char kind) {
  AnsiString name = Selected(custom_);
  // Without a selection the active row supplies the name; a selected dictionary takes precedence
  // even when another is active.
  for (const TDictionaryRow& row : custom_.Rows)
    if (name.empty() && row.Active) name = row.Name;
  if (name.empty()) {
    platform::ShowMessage(UIText(*spell_, lsNoDictionarySelected));
    return;
  }
  std::unique_ptr<TCustomDictionary> dictionary(spell_->OpenCustomDictionary(name));
  if (!dictionary) {
    platform::ShowMessage(UIText(*spell_, lsCannotOpenDictionary, platform::UserPath(name)));
    return;
  }
  // The call that shows the editor takes no entry kind, so the kind is left in the component
  // beforehand. A component of another type shows the editor without it.
  if (auto* dialogs = dynamic_cast<TLexiumSpellDialogs*>(spell_)) dialogs->EditorEntryKind = kind;
  spell_->ShowEditCustomDictionaryDialog(dictionary.get());
  // The dictionary is owned here and only lent to the editor, so it is released after that call
  // returns and before the lists are read again.
  dictionary.reset();
  RefreshLists();
}

}  // namespace lexium
