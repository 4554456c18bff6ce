// The dialog side of the whole-text check on TLexiumSpellBase: the spelling dialog made,
// shown (modeless or modal), moved and given up, its bridge control bound, the handlers
// hooked into its form, and the end message.
#include <string>
#include <utility>

#include "engine/configuration.h"
#include "engine/dialogs/configuration_dialog_ctrl.h"
#include "engine/spell_base.h"
#include "engine/dialogs/spell_dialog.h"
#include "engine/dialogs/ui_strings.h"
#include "platform/forms.h"
#include "platform/message_box.h"

namespace lexium {
namespace {

// The check's handlers on a dialog form, each calling the form's own first. They are
// known again by their type, so a form kept by the application and handed out again is
// hooked once, and given back with its own handlers when the component lets it go.
template <void (TLexiumSpellBase::*Handler)(platform::TObject*)>
struct FormHook {
  TLexiumSpellBase* spell;
  platform::TNotifyEvent own;
  void operator()(platform::TObject* Sender) const {
    // Either call may take this hook off the form, which frees it: nothing of it is read
    // after the first call.
    TLexiumSpellBase* const target = spell;
    if (own) {
      platform::TNotifyEvent first = own;
      first(Sender);
    }
    (target->*Handler)(Sender);
  }
};
using ShowHook = FormHook<&TLexiumSpellBase::SpellDialogShow>;
using ActivateHook = FormHook<&TLexiumSpellBase::SpellDialogActivate>;

template <class Hook>
void SetHook(platform::TNotifyEvent& event, TLexiumSpellBase* spell) {
  if (const Hook* hook = event.target<Hook>(); hook && hook->spell == spell) return;
  event = Hook{spell, std::move(event)};
}

template <class Hook>
void RemoveHook(platform::TNotifyEvent& event, TLexiumSpellBase* spell) {
  if (const Hook* hook = event.target<Hook>(); hook && hook->spell == spell) {
    platform::TNotifyEvent own = hook->own;
    event = std::move(own);
  }
}

}  // namespace

TConfigurationDialogCtrl* TLexiumSpellBase::AttachDialogControl(TComponent* Form,
                                                                TCustomDictionary* Dictionary) {
  if (!Form) return nullptr;
  for (int i = 0; i < Form->ComponentCount(); ++i) {
    if (auto* control = dynamic_cast<TConfigurationDialogCtrl*>(Form->Components(i))) {
      control->SetLexiumSpell(this);
      control->SetCustomDictionary(Dictionary);
      return control;
    }
  }
  return nullptr;
}

void TLexiumSpellBase::CreateSpellDialog() {
  if (SpellDialogForm) return;
  TObject* form = nullptr;
  if (OnCreateSpellDialog) {
    DoCreateSpellDialog(form, true);
  } else {
    form = new TSpellDialog(this);
  }
  SpellDialogForm = form;
}

void TLexiumSpellBase::PositionDialogInitially() {
  auto* form = dynamic_cast<platform::TForm*>(SpellDialogForm);
  if (!form) return;
  if (OnPositionDialog) {
    OnPositionDialog(this);
  } else if (FDialogInitialPos == ipLastUserPos && ConfigStore->GetDialogX() >= 0 &&
             ConfigStore->GetDialogY() >= 0) {
    form->Left = ConfigStore->GetDialogX();
    form->Top = ConfigStore->GetDialogY();
  }
}

void TLexiumSpellBase::ShowSpellDialog() {
  if (FUIType == suiSilent) return;
  CreateSpellDialog();
  auto* form = dynamic_cast<platform::TForm*>(SpellDialogForm);
  if (!form) return;
  if (!DialogControl) DialogControl = AttachDialogControl(form, nullptr);
  if (!SpellDialogShowing) {
    if (OnSpellDialogShow) OnSpellDialogShow(this);
    PositionDialogInitially();
    SpellDialogShowing = true;
    SetHook<ShowHook>(form->OnShow, this);
    SetHook<ActivateHook>(form->OnActivate, this);
    if (FDialogShowModal) {
      ++ModalDialogShows;
      TBusyScope busy(*this);
      try {
        form->ShowModal();  // returns once HideSpellDialog has ended it
      } catch (...) {
        SpellDialogShowing = false;
        throw;
      }
      SpellDialogShowing = false;
      return;  // the form may be gone
    }
    form->Show();
  }
  MoveDialogOffSelection();
}

void TLexiumSpellBase::SpellDialogShow(TObject*) {
  if (!FDialogShowModal) return;
  if (FDialogShowImmediate) {
    CheckNextWords();
  } else if (CommandsAct()) {
    PromptWord();
  }
}

void TLexiumSpellBase::SpellDialogActivate(TObject*) {
  if (!SpellDialogShowing || FDialogShowModal) return;
  if (OnDialogActivate) OnDialogActivate(this);
  CommandResume();
}

void TLexiumSpellBase::SpellDialogDeactivate(TObject*) {
  if (OnDialogDeactivate) OnDialogDeactivate(this);
}

void TLexiumSpellBase::HideSpellDialog() {
  TObject* dialog = SpellDialogForm;
  if (!dialog) return;
  auto* form = dynamic_cast<platform::TForm*>(dialog);
  if (form && FDialogInitialPos == ipLastUserPos) {
    ConfigStore->SetDialogX(form->Left);
    ConfigStore->SetDialogY(form->Top);
  }
  if (!CloseDialogAtEnd && !FDialogShowModal) return;
  SpellDialogShowing = false;
  if (form) {
    if (form->Modal() && form->ModalResult == platform::mrNone) form->ModalResult = platform::mrOk;
    form->Hide();
  }
  if (OnSpellDialogHide) OnSpellDialogHide(this);
  LetSpellDialogGo();
  if (OnCreateSpellDialog) {
    DoCreateSpellDialog(dialog, false);
  } else if (form) {
    form->Release();  // freed once the message that ended the check is over
  }
}

void TLexiumSpellBase::LetSpellDialogGo() {
  if (auto* form = dynamic_cast<platform::TForm*>(SpellDialogForm)) {
    RemoveHook<ShowHook>(form->OnShow, this);
    RemoveHook<ActivateHook>(form->OnActivate, this);
  }
  if (DialogControl) DialogControl->ReleaseLexiumSpell(this);
  DialogControl = nullptr;
  SpellDialogForm = nullptr;
}

void TLexiumSpellBase::ShowEndMessage() {
  if (FUIType == suiSilent || CheckSequenceDepth > 0) return;
  const bool show = FEndMessage == emAlways || (FEndMessage == emExceptCancel && !CheckCancelled) ||
                    (FEndMessage == emNoDialog && !SpellDialogShowing);
  if (!show) return;
  if (CloseDialogAtEnd) {
    if (auto* form = dynamic_cast<platform::TForm*>(SpellDialogForm)) form->Hide();
    SpellDialogShowing = false;
  }
  if (OnShowEndMessage) {
    OnShowEndMessage(this);
    return;
  }
  AnsiString text = UIText(*this, lsEndMessage);
  if (FEndMessageWordCount)
    text += "\r\n\r\n" + UIText(*this, lsWordsChecked) + " " + std::to_string(CheckedWordCount);
  platform::MessageDlg(UIText(*this, lsSpelling), text, platform::mtInformation, platform::mbOK);
}

}  // namespace lexium
