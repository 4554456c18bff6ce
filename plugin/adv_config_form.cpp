/*
 * Builds the advanced options window in code and runs the spelling and thesaurus components that
 * live on it. The constructor only lays out the controls and their design values. StartUp must
 * follow once to load the saved options, point both engines at their dictionaries and create the
 * word lists. Closing the window merely hides it, so the engines and lists last until the form is
 * destroyed.
 */
#include "plugin/adv_config_form.h"

#include "platform/control_builder.h"
#include "plugin/engines.h"
#include "plugin/plugin_state.h"

namespace quorspell {

using namespace platform;

TAdvConfigForm::TAdvConfigForm(TComponent* owner) : TForm(owner) {
  // The loading state is set before any control exists, and the form's own Loaded comes last,
  // after ReadFormResource has called Loaded on the components.
  SetState(csLoading | csReading);
  ReadFormResource();
  Loaded();
}

TAdvConfigForm::~TAdvConfigForm() {
  SuggestionList.reset();
  ThesaurusList.reset();
  RestartCommand.clear();
  CurrentAlias.clear();
  CurrentWord.clear();
  // The global is cleared only if it points to this instance, so destroying a second form leaves
  // the first one reachable.
  if (AdvConfigForm == this) AdvConfigForm = nullptr;
  // The inherited destruction frees the controls and both components; the spelling
  // component writes back what it changed in its BeforeDestruction.
}

// The window's design, in the order of its resource.
void TAdvConfigForm::ReadFormResource() {
  SetName("AdvConfigForm");
  Caption = "QuoSpell - Advanced Options";
  ClientWidth = 446;
  ClientHeight = 404;
  MinWidth = 309;
  MinHeight = 304;
  Font.Name = "MS Sans Serif";
  Font.Height = -11;
  FormStyle = fsStayOnTop;
  Position = poScreenCenter;
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
  // Each time the window opens: the spelling options it leads to are of no use without one.
  OnShow = [this](TObject*) {
    if (Initialized) WarnWhenMainDictionaryUnusable();
  };

  // Right edge 363 + 75 = 438 and bottom edge 371 + 25 = 396 leave 8 pixels to each side of the
  // 446 by 404 client area; the anchors keep that margin on resizing.
  ButtonOk = NewControl<TButton>(this, this, "ButtonOk", "Ok", 363, 371, 75, 25);
  ButtonOk->Anchors = akRight | akBottom;
  ButtonOk->TabOrder = 0;
  ButtonOk->OnClick = [this](TObject* sender) { ButtonOkClick(sender); };

  PageControlOptions =
      NewControl<TPageControl>(this, this, "PageControlOptions", "", 0, 0, 446, 358);
  PageControlOptions->Align = alTop;
  PageControlOptions->Anchors = akLeft | akTop | akRight | akBottom;
  PageControlOptions->TabOrder = 1;

  TabSheetInternal =
      NewControl<TTabSheet>(this, PageControlOptions, "TabSheetInternal", "", 0, 0, 0, 0);
  TabSheetInternal->TabVisible = false;
  // Never seen by the user: a flag kept as a check box, ticked by design until StartUp clears it.
  CheckBoxFirstUse =
      NewControl<TCheckBox>(this, TabSheetInternal, "CheckBoxFirstUse", "firstust", 9, 10, 97, 17);
  CheckBoxFirstUse->Checked = true;
  CheckBoxFirstUse->Visible = false;

  TabSheetMainOptions = NewControl<TTabSheet>(this, PageControlOptions, "TabSheetMainOptions",
                                              "Main Options", 0, 0, 0, 0);
  PageControlOptions->ActivePage = TabSheetMainOptions;

  // Owned by the form, as the thesaurus is, which also puts both among the components that the
  // closing loop tells Loaded.
  LexiumSpell = new lexium::TLexiumSpell(this);
  LexiumSpell->SetName("LexiumSpell");
  ReadSpellResource(*LexiumSpell);
  LexiumThesaurus = new lexium::TLexiumThesaurus(this);
  LexiumThesaurus->SetName("LexiumThesaurus");
  ReadThesaurusResource(*LexiumThesaurus);

  GroupBoxSpellCheckerOptions =
      NewControl<TGroupBox>(this, TabSheetMainOptions, "GroupBoxSpellCheckerOptions",
                            " Spell Checker Options ", 5, 3, 427, 102);
  GroupBoxSpellCheckerOptions->Anchors = akLeft | akTop | akRight;
  Label1 =
      NewControl<TLabel>(this, GroupBoxSpellCheckerOptions, "Label1",
                         "You can configure a custom dictionary and modify some options of the "
                         "QuorSpell spellchecker works here:",
                         13, 22, 403, 28);
  Label1->AutoSize = false;
  Label1->WordWrap = true;
  ButtonConfigSpellCheckerOptions =
      NewControl<TBitBtn>(this, GroupBoxSpellCheckerOptions, "ButtonConfigSpellCheckerOptions",
                          "Configure Spell Checker Options", 23, 61, 201, 25);
  ButtonConfigSpellCheckerOptions->TabOrder = 0;
  ButtonConfigSpellCheckerOptions->OnClick = [this](TObject* sender) {
    ButtonConfigSpellCheckerOptionsClick(sender);
  };

  GroupBox1 = NewControl<TGroupBox>(this, TabSheetMainOptions, "GroupBox1",
                                    " Trigger/Selection Behavior Options ", 5, 111, 427, 95);
  GroupBox1->TabOrder = 1;
  // The three boxes differ only in name, caption, top, tick and tab order; tops of 24, 41 and 58
  // stack them without gaps at a height of 17.
  auto option = [this](const char* name, const char* caption, int top, bool checked, int tab) {
    TCheckBox* box = NewControl<TCheckBox>(this, GroupBox1, name, caption, 23, top, 338, 17);
    box->Checked = checked;
    box->TabOrder = tab;
    return box;
  };
  CheckBoxTriggerSpellingResearch =
      option("CheckBoxTriggerSpellingResearch",
             "Triggering spelling suggestion should put new word in search box", 24, true, 0);
  CheckBoxTriggerThesaurusResearch =
      option("CheckBoxTriggerThesaurusResearch",
             "Triggering thesaurus synonym should put new word in search box", 41, true, 1);
  // By its caption a tick turns pasting off, the reverse of what the name suggests.
  CheckBoxTriggerPasteIntoActiveWindow =
      option("CheckBoxTriggerPasteIntoActiveWindow",
             "When copying word to clipboard, do not paste into last window", 58, false, 2);

  // Reading is over: every component of the resource is told so, in resource order.
  for (int i = 0; i < ComponentCount(); ++i) Components(i)->Loaded();
}

// Later calls return at once.
void TAdvConfigForm::StartUp() {
  if (Initialized) return;
  LoadOptions();
  if (CheckBoxFirstUse->Checked) CheckBoxFirstUse->Checked = false;
  SetEnginePaths();
  IconFile = IconFilename;  // the window's icon of its own, beside the library
  SuggestionList = std::make_unique<TStringList>();
  ThesaurusList = std::make_unique<TStringList>();
  // Set only after the steps above succeed, so an exception in one of them lets the next call run
  // them all again. Until then OnShow gives no warning, which is why StartUp gives it itself.
  Initialized = true;
  WarnWhenMainDictionaryUnusable();
}

void TAdvConfigForm::SetEnginePaths() {
  const AnsiString p = PluginDir;
  SetSpellEnginePaths(*LexiumSpell, p);
  // The name is appended directly, so PluginDir has to end with a backslash: "C:\Quor\" gives
  // "C:\Quor\dict\Kadom.adt".
  LexiumThesaurus->ChangeFilename(p + "dict\\Kadom.adt");
}

void TAdvConfigForm::ButtonOkClick(TObject*) {
  // This handler is what saves; FormClose hides the window without saving.
  SaveOptions();
  Close();
}

void TAdvConfigForm::FormClose(TObject*, TCloseAction& Action) { Action = caHide; }

void TAdvConfigForm::ButtonConfigSpellCheckerOptionsClick(TObject*) { ShowSpellCheckerOptions(); }

void TAdvConfigForm::ShowSpellCheckerOptions() {
  // A stay-on-top form could cover the dialog, so it is an ordinary window meanwhile; both the
  // normal and the exception path put the style back.
  SetFormStyle(fsNormal);
  try {
    LexiumSpell->ShowOptionsDialog();
  } catch (...) {
    SetFormStyle(fsStayOnTop);
    throw;
  }
  SetFormStyle(fsStayOnTop);
}

}  // namespace quorspell
