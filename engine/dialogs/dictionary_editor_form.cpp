#include "engine/dialogs/dictionary_editor_form.h"

#include "engine/dialogs/configuration_dialog_ctrl.h"
#include "engine/custom_dictionary.h"
#include "engine/dialogs/spell_dialogs.h"
#include "engine/dialogs/ui_strings.h"
#include "platform/control_builder.h"
#include "platform/message_box.h"
#include "platform/paths.h"

namespace lexium {

using platform::NewControl;
using platform::TButton;

namespace {

struct Kind {
  char kind;
  TSpellLanguageString caption;
};
constexpr Kind kKinds[] = {
    {kIgnoreEntry, lsAddedWordsKind},
    {kExcludeEntry, lsExcludedWordsKind},
    {kAutoCorrectEntry, lsAutoCorrectKind},
};

}  // namespace

TDictionaryEditDialog::TDictionaryEditDialog(platform::TComponent* AOwner, char kind)
    : TForm(AOwner), kind_(kind) {
  SetName("DictionaryEditDialog");
  Position = platform::poScreenCenter;
  DialogCtrl = AddDialogCtrl(*this);
  DialogCtrl->OnCustomDictionaryAvailable = [this](platform::TObject*) {
    if (model_ || !DialogCtrl->LexiumSpell()) return;
    spell_ = DialogCtrl->LexiumSpell();
    model_ = std::make_unique<TDictionaryEditorModel>(*spell_, *DialogCtrl->CustomDictionary());
    Build();
  };
}

TDictionaryEditDialog::~TDictionaryEditDialog() = default;

void TDictionaryEditDialog::Build() {
  TCustomDictionary& dictionary = model_->Dictionary();
  Caption =
      UIText(*spell_, lsEditDictionaryTitle, platform::ExtractFileName(dictionary.FilePath()));
  kinds_ = NewControl<platform::TListBox>(this, this, "ListBoxKinds",
                                          FieldCaption(*spell_, lsEntryKindLabel));
  for (const Kind& k : kKinds) kinds_->Items.Add(UIText(*spell_, k.caption));
  list_ = NewControl<platform::TListBox>(this, this, "ListBoxEntries",
                                         FieldCaption(*spell_, lsEntriesLabel));
  word_ = NewControl<platform::TEdit>(this, this, "EditWord", FieldCaption(*spell_, lsWordLabel));
  replacement_ = NewControl<platform::TEdit>(this, this, "EditReplacement",
                                             FieldCaption(*spell_, lsReplacementLabel));
  auto* add = NewControl<TButton>(this, this, "ButtonAdd", UIText(*spell_, lsAddButton));
  auto* change = NewControl<TButton>(this, this, "ButtonChange", UIText(*spell_, lsChangeButton));
  auto* remove = NewControl<TButton>(this, this, "ButtonRemove", UIText(*spell_, lsRemoveButton));
  auto* close = NewControl<TButton>(this, this, "ButtonClose", UIText(*spell_, lsClose));
  close->ModalResult = platform::mrOk;

  kinds_->OnClick = [this](platform::TObject*) {
    if (kinds_->ItemIndex >= 0) ShowKind(kKinds[kinds_->ItemIndex].kind);
  };
  list_->OnClick = [this](platform::TObject*) {
    const int at = list_->ItemIndex;
    if (at < 0) return;
    word_->SetText(entries_[static_cast<std::size_t>(at)].Word);
    replacement_->SetText(entries_[static_cast<std::size_t>(at)].Replacement);
  };
  add->OnClick = [this](platform::TObject*) {
    const AnsiString error = model_->Add(kind_, word_->Text(), replacement_->Text());
    Report(error);
    if (error.empty()) {
      word_->SetText(AnsiString());
      replacement_->SetText(AnsiString());
    }
    ShowEntries();
  };
  change->OnClick = [this](platform::TObject*) {
    Report(model_->Change(kind_, SelectedWord(), word_->Text(), replacement_->Text()));
    ShowEntries();
  };
  remove->OnClick = [this](platform::TObject*) {
    const AnsiString word = SelectedWord();
    Report(word.empty() ? UIText(*spell_, lsNoEntrySelected) : model_->Remove(kind_, word));
    ShowEntries();
  };
  ShowKind(kind_);
}

void TDictionaryEditDialog::ShowKind(char kind) {
  kind_ = kIgnoreEntry;
  kinds_->ItemIndex = 0;
  for (std::size_t i = 0; i < std::size(kKinds); ++i) {
    if (kKinds[i].kind != kind) continue;
    kind_ = kind;
    kinds_->ItemIndex = static_cast<int>(i);
  }
  replacement_->Visible = kind_ == kAutoCorrectEntry;
  word_->SetText(AnsiString());
  replacement_->SetText(AnsiString());
  list_->ItemIndex = -1;
  ShowEntries();
}

void TDictionaryEditDialog::ShowEntries() {
  const AnsiString selected = SelectedWord();
  entries_ = model_->Entries(kind_);
  list_->Items.Clear();
  list_->ItemIndex = -1;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const TDictionaryEntry& e = entries_[i];
    list_->Items.Add(kind_ == kAutoCorrectEntry ? e.Word + " -> " + e.Replacement : e.Word);
    if (!selected.empty() && e.Word == selected) list_->ItemIndex = static_cast<int>(i);
  }
}

AnsiString TDictionaryEditDialog::SelectedWord() const {
  const int at = list_->ItemIndex;
  if (at < 0 || at >= static_cast<int>(entries_.size())) return AnsiString();
  return entries_[static_cast<std::size_t>(at)].Word;
}

void TDictionaryEditDialog::Report(const AnsiString& error) {
  if (!error.empty()) platform::ShowMessage(error);
}

}  // namespace lexium
