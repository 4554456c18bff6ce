// The pack's dialogs of the spelling component: the options dialog, the custom
// dictionaries dialog, the dictionary editor and the folder picker, driven through the
// scripted message loop as a user would, and what each leaves in the configuration store
// and the dictionary files; the user-interface texts.
#include "engine/dialogs/spell_dialogs.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/configuration.h"
#include "engine/dialogs/configuration_dialog_ctrl.h"
#include "engine/custom_dictionary.h"
#include "engine/event_list.h"
#include "engine/main_dictionary.h"
#include "engine/dialogs/options_dialog_form.h"
#include "engine/spell.h"
#include "engine/suggestions_generator.h"
#include "engine/dialogs/ui_strings.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/message_loop.h"
#include "platform/paths.h"
#include "platform/user_path.h"
#include "tests/support/spell_fixture.h"

namespace lexium {
namespace {

using platform::FindControl;
using platform::TButton;
using platform::TCheckBox;
using platform::TEdit;
using platform::TListBox;
using testing_support::Entries;

// What the store holds when the component applies a change.
struct StoreView {
  // Names in stored order; the comparison takes order into account, so a reordered list counts as
  // a change.
  std::vector<AnsiString> main, custom, msword;
  AnsiString active;
  TSpellOptions options;
  AnsiString quotes;
  // Compares member by member, so a field added here is checked by the tests without further code.
  bool operator==(const StoreView&) const = default;
};

class SpellDialogsTest : public testing_support::SpellTest<TLexiumSpell> {
 protected:
  // Registers its own listener beside the global hooks, so notices counts whatever the component
  // announces to listeners during a test.
  SpellDialogsTest() {
    platform::SetMessageLoop(&loop);
    platform::SetFormBackend(&windows);
    platform::SetMessageBoxes(&boxes);
    spell->ConfigChangedListeners->AddListener(&listener,
                                               [this](platform::TObject*) { ++notices; });
  }
  ~SpellDialogsTest() override {
    // The spell object belongs to the base fixture and outlives this one's members, so the
    // listener has to be taken off before they are destroyed.
    spell->ConfigChangedListeners->RemoveListener(&listener);
    platform::SetMessageLoop(nullptr);
    platform::SetFormBackend(nullptr);
    platform::SetMessageBoxes(nullptr);
  }

  // Two main dictionaries, one in use (or both); a custom dictionary beside the active one.
  void LoadTwoMains(bool both_in_use = false) {
    // The last argument is what GetMainLanguage returns when that dictionary leads, which lets the
    // tests see which of the two is first.
    PutMain("C:\\dict\\one.adm", {"alpha"}, 0x0409);
    PutMain("C:\\dict\\two.adm", {"beta"}, 0x040C);
    // Lists are stored as a count and numbered entries, and "+" marks an option that is on.
    // two.adm exists as a file but is not listed, so by default it is offered and not used.
    stored = {{"_FirstRun", "+"},
              {"_Main_count", "1"},
              {"_Main_0", "one.adm"},
              {"_Custom_count", "2"},
              {"_Custom_0", "own.adu"},
              {"_Custom_1", "tester.adu"},
              {"_ActiveCustom", "tester.adu"},
              {"_QuoteChars", ">"},
              {"_soInternet", "+"}};
    if (both_in_use) {
      // The count and the new entry must agree: index 1 is the second of two.
      stored["_Main_count"] = "2";
      stored["_Main_1"] = "two.adm";
    }
    WriteUserDictionary("C:\\dict\\own.adu");
    // The files and stored values must be in place before the store is loaded. The counters are
    // cleared afterwards, so tests count just what happens from here on.
    spell->ConfigStore->SetLoaded(true);
    saves = 0;
    config_changes = 0;
    notices = 0;
  }
  // Writes an empty dictionary file. The ASSERT works because the function returns void, but a
  // failure leaves only this helper, not the calling test.
  static void WriteUserDictionary(const AnsiString& path) {
    TCustomDictionary dictionary;
    dictionary.OpenCustomFile(path);
    // Nothing was added, so the dictionary is marked as changed by hand to make SaveChanges write
    // the file.
    dictionary.SetHasChanges(true);
    ASSERT_TRUE(dictionary.SaveChanges());
  }
  // Takes a copy, so a view made inside an event handler can be compared after later changes. The
  // values must follow the field order of StoreView: three fields have the same type, and a swap
  // would still compile.
  StoreView View() {
    TLexiumConfig& s = *spell->ConfigStore;
    return {Entries(s.MainNames), Entries(s.CustomNames), Entries(s.MSWordNames), s.ActiveName,
            s.OptionSet,          s.StoredQuoteChars};
  }

  // User actions on the topmost window, queued for the scripted loop.
  static platform::TForm& Top() {
    // Asked when an action runs. With nested dialogs the actions therefore reach the inner one
    // until it closes, and the outer one again after that.
    platform::TForm* form = platform::TopmostForm();
    if (!form) throw std::logic_error("no window is shown");
    return *form;
  }
  void Click(const char* name) {
    // The control is searched at run time, as the form does not exist yet when the test queues its
    // script.
    loop.Push([name] { FindControl<TButton>(Top(), name).Click(); });
  }
  void Toggle(const char* name) {
    loop.Push([name] { FindControl<TCheckBox>(Top(), name).Toggle(); });
  }
  void Type(const char* name, const AnsiString& text) {
    // The text is captured by value because the action runs after this call has returned. SetText
    // replaces the whole field.
    loop.Push([name, text] { FindControl<TEdit>(Top(), name).SetText(text); });
  }
  // Selects the entry that begins with the text.
  void Pick(const char* list, const AnsiString& text) {
    loop.Push([list, text] {
      TListBox& box = FindControl<TListBox>(Top(), list);
      // A prefix is enough because entries can carry a mark after the name: "mine.adu" finds
      // "mine.adu (in use)". The first match wins, so the text must be long enough to tell entries
      // apart.
      for (int i = 0; i < box.Items.Count(); ++i)
        if (box.Items[i].rfind(text, 0) == 0) return box.Select(i);
      throw std::logic_error("no entry " + text + " in " + list);
    });
  }
  // Queues expectations to run between two user actions, while the dialog is still open.
  void Check(std::function<void()> check) { loop.Push(std::move(check)); }

  platform::ScriptedMessageLoop loop;
  platform::RecordingFormBackend windows;
  platform::RecordingMessageBoxes boxes;
  // How often the listeners heard of the configuration apart from its changes, that is
  // from ConfigurationEdited.
  int Edited() const { return notices - config_changes; }
  // The message boxes' texts apart from the questions.
  std::vector<AnsiString> Notes() const {
    std::vector<AnsiString> notes;
    for (const AnsiString& text : boxes.shown) {
      bool asked = false;
      // A question is recorded in both lists, so a text also found among the dialogs is left out.
      // The order of the remaining texts is kept.
      for (const auto& d : boxes.dialogs) asked = asked || d.text == text;
      if (!asked) notes.push_back(text);
    }
    return notes;
  }

  // These serve as the keys under which handlers are added and removed. A test that uses the
  // second one removes it itself, because its handler refers to locals of that test.
  platform::TObject listener, second_listener;
  int notices = 0;
};

TEST_F(SpellDialogsTest, AnAssignedEventIsTheDialogAndNothingElseHappens) {
  LoadTwoMains(true);
  // The hit in two.adm gives a later promotion something to change: if it happened, the language
  // would become 0x040C.
  ASSERT_TRUE(spell->FindInMainDictionaries("beta"));  // two.adm is the busiest
  // Taken after loading, which may open the dictionaries itself.
  const int reopened = reopens;
  std::vector<std::string> calls;
  auto modal = [&](const char* what) {
    // The name is captured by value, since the outer lambda has returned by the time an event
    // calls this one.
    return [&calls, this, what](platform::TObject* sender, platform::TComponent* owner) {
      EXPECT_EQ(sender, spell);
      EXPECT_EQ(owner, spell);
      calls.push_back(what);
    };
  };
  spell->OnShowConfigDialog = modal("options");
  spell->OnShowCustomDictionariesDialog = modal("dictionaries");
  spell->OnShowAddDictionaryDir = modal("folder");
  TCustomDictionary* given = spell->ActiveUserDictionary;
  spell->OnShowEditCustomDictionaryDialog = [&](platform::TObject*, platform::TComponent* owner,
                                                TCustomDictionary* dictionary) {
    EXPECT_EQ(owner, spell);
    EXPECT_EQ(dictionary, given);
    calls.push_back("editor");
  };
  // With the event assigned the result is false, whatever the handler did, because no built-in
  // dialog was confirmed.
  EXPECT_FALSE(spell->ShowOptionsDialog());
  spell->ShowCustomDictionariesDialog();
  spell->ShowEditCustomDictionaryDialog(given);
  spell->ShowAddDictionaryDir();
  EXPECT_EQ(calls, (std::vector<std::string>{"options", "dictionaries", "editor", "folder"}));
  // No window was shown and no action handled, so the built-in dialogs were not even opened.
  EXPECT_EQ(windows.shown, 0);
  EXPECT_EQ(loop.Handled(), 0);
  EXPECT_EQ(spell->GetMainLanguage(), 0x0409);  // not promoted
  EXPECT_EQ(reopens, reopened);                 // not applied again after the editor
  EXPECT_EQ(Edited(), 2);                       // ConfigurationEdited after options and editor
}

// Watches the store at the moment of each change, not just at the end, so both the order of the
// writes and the lack of needless ones are tested.
TEST_F(SpellDialogsTest, ConfirmedOptionsAreWrittenInOrderListsOnlyWhenTheyDiffer) {
  LoadTwoMains();
  std::vector<StoreView> applied;
  // The view is taken inside the event, when the change just made is in the store and the later
  // ones are not.
  spell->OnConfigChanged = [&](platform::TObject*) { applied.push_back(View()); };
  std::vector<std::string> events;
  spell->OnConfigSaved = [&](platform::TObject*) { events.push_back("saved"); };
  spell->OnDictionariesChanged = [&](platform::TObject*) { events.push_back("reopened"); };
  spell->ConfigChangedListeners->AddListener(
      &second_listener, [&](platform::TObject*) { events.push_back("notice"); });
  Pick("ListBoxMain", "two.adm");
  Click("ButtonMainUse");
  Toggle("CheckBoxNumbers");
  // The spaces around the text are dropped, so "|>" is what gets stored.
  Type("EditQuoteChars", "  |>  ");
  Click("ButtonOk");
  EXPECT_TRUE(spell->ShowOptionsDialog());
  // Removed here because its handler writes to the local events list.
  spell->ConfigChangedListeners->RemoveListener(&second_listener);

  const StoreView before{{"one.adm"},  {"own.adu", "tester.adu"}, {},
                         "tester.adu", 1 << soInternet,           ">"};
  // The expected states build on each other: each one copies the state before it and changes one
  // field, just as the dialog writes one setting after another.
  StoreView main = before;
  main.main = {"one.adm", "two.adm"};
  StoreView options = main;
  // The option that was already on stays on, and the toggled one is added to the set.
  options.options = (1 << soInternet) | (1 << soNumbers);
  StoreView quotes = options;
  quotes.quotes = "|>";
  // The custom and word-processor lists and the active name did not change: no writes.
  EXPECT_EQ(applied, (std::vector<StoreView>{main, options, quotes}));
  // Each change is applied (and heard by the listeners) at once; the notice of
  // ConfigurationEdited comes after the save.
  EXPECT_EQ(events, (std::vector<std::string>{"reopened", "notice", "notice", "notice", "saved",
                                              "notice"}));
  EXPECT_EQ(stored["_Main_count"], "2");
  EXPECT_EQ(stored["_Main_1"], "two.adm");
  EXPECT_EQ(stored["_soNumbers"], "+");
  EXPECT_EQ(stored["_QuoteChars"], "|>");
  // Words with digits are now skipped and two.adm is in use, so the new settings already act on
  // look-ups.
  EXPECT_TRUE(spell->AcceptsWord("abc123"));
  EXPECT_TRUE(spell->AcceptsWord("beta"));
}

// Cancelling still has two effects besides dropping the edits: the unsaved custom words are
// written, and the busiest main dictionary takes the lead.
TEST_F(SpellDialogsTest, ACancelledDialogLeavesTheStoreAsItWasAndStillPromotes) {
  LoadTwoMains(true);
  ASSERT_TRUE(spell->FindInMainDictionaries("beta"));
  // Leaves a word in memory that is not yet in the file, so the listener below can tell whether
  // the file was written before the notice.
  spell->ActiveUserDictionary->AddIgnore("zork");
  const auto stored_before = stored;
  const StoreView before = View();
  const int saved = saves;
  bool written_before_notice = false;
  // Reads the file at the moment of the notice. A check after the dialog could not show which of
  // the two came first.
  spell->ConfigChangedListeners->AddListener(&second_listener, [&](platform::TObject*) {
    written_before_notice = FileHasIgnoreWord("C:\\dict\\tester.adu", "zork");
  });
  config_changes = 0;
  struct Way {
    const char* what;
    std::function<void()> close;
  } ways[] = {
      {"Cancel", [this] { Click("ButtonCancel"); }},
      {"title bar", [this] { loop.Push([] { Top().Close(); }); }},
  };
  // Each pass makes the same edits to every kind of setting and then leaves the dialog another
  // way. The second pass can start from the same state because the first left nothing behind.
  for (const Way& way : ways) {
    Toggle("CheckBoxNumbers");
    Pick("ListBoxMain", "two.adm");
    Click("ButtonMainUse");
    Pick("ListBoxCustom", "own.adu");
    Click("ButtonMakeActive");
    Type("EditQuoteChars", "#");
    way.close();
    EXPECT_FALSE(spell->ShowOptionsDialog()) << way.what;
    EXPECT_EQ(stored, stored_before) << way.what;
    // The list of main dictionaries keeps its stored order although the language checked below has
    // changed, so a promotion is not written to the store.
    EXPECT_EQ(View(), before) << way.what;
    EXPECT_EQ(saves, saved) << way.what;
    EXPECT_EQ(config_changes, 0) << way.what;
    EXPECT_EQ(spell->GetMainLanguage(), 0x040C) << way.what;  // the busiest leads
    EXPECT_TRUE(written_before_notice) << way.what;
  }
  spell->ConfigChangedListeners->RemoveListener(&second_listener);
  // The toggled number option was dropped, so a word with digits is still refused.
  EXPECT_FALSE(spell->AcceptsWord("abc123"));
}

TEST_F(SpellDialogsTest, TheActiveChoiceRefusesPreventedNamesAndFollowsWhatIsUsed) {
  LoadTwoMains();
  // The file only has to exist in the dictionary folder to be offered in the list; it is not among
  // the dictionaries in use.
  WriteUserDictionary("C:\\dict\\autocorrect.adu");
  Pick("ListBoxCustom", "autocorrect.adu");
  // The refusal leaves the dialog open and the earlier choice in place, so the script can go on to
  // choose own.adu.
  Click("ButtonMakeActive");  // refused with a message
  Pick("ListBoxCustom", "own.adu");
  Click("ButtonMakeActive");
  Click("ButtonOk");
  EXPECT_TRUE(spell->ShowOptionsDialog());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], "\"autocorrect.adu\" cannot be the active dictionary.");
  EXPECT_EQ(spell->ConfigStore->ActiveName, "own.adu");
  EXPECT_EQ(stored["_ActiveCustom"], "own.adu");
  // The open dictionary must follow the stored name, not just the setting.
  EXPECT_EQ(spell->ActiveUserDictionary->FilePath(), "C:\\dict\\own.adu");

  // Stopping to use the active dictionary makes the next used one active.
  Pick("ListBoxCustom", "own.adu");
  // The button works as a switch: own.adu is in use, so this click takes it out of the list.
  Click("ButtonCustomUse");
  Click("ButtonOk");
  EXPECT_TRUE(spell->ShowOptionsDialog());
  EXPECT_EQ(Entries(spell->ConfigStore->CustomNames), (std::vector<AnsiString>{"tester.adu"}));
  // With own.adu gone from the list, tester.adu is the one left and takes over, so the active name
  // does not point to an unused dictionary.
  EXPECT_EQ(spell->ConfigStore->ActiveName, "tester.adu");
}

TEST_F(SpellDialogsTest, TheOptionsDialogHonoursTheCommandsAndTheOfferedOptions) {
  LoadTwoMains();
  // Hides one button and shows another while the remaining command bits keep their state.
  spell->SetCommandsVisible((spell->CommandsVisible() & ~(1u << sdcCustomDictionaries)) |
                            (1u << sdcConfigEditDictionaryButton));
  // Visible and enabled are separate sets: this button is still shown but cannot be clicked.
  spell->SetCommandsEnabled(spell->CommandsEnabled() & ~(1u << sdcMainDictFolderBrowse));
  // soInternet is on in the store but not offered here, which sets up the later check that it
  // survives a confirmed dialog.
  spell->SetConfigAvailableOptions(SpellOptionBit(soNumbers) | SpellOptionBit(soUser2));
  spell->SetConfigUserOption(2, "Check legal terms");
  Check([] {
    platform::TForm& form = Top();
    EXPECT_EQ(form.Caption, "Spelling Options");
    EXPECT_NE(dynamic_cast<TSpellCheckConfigDialogV4*>(&form), nullptr);  // the Office style
    EXPECT_FALSE(FindControl<TButton>(form, "ButtonCustomDictionaries").Visible);
    EXPECT_TRUE(FindControl<TButton>(form, "ButtonEditDictionary").Visible);
    EXPECT_FALSE(FindControl<TButton>(form, "ButtonAddFolder").Enabled);
    EXPECT_EQ(FindControl<TCheckBox>(form, "CheckBoxUser2").Caption, "Check legal terms");
    EXPECT_EQ(FindControl<TCheckBox>(form, "CheckBoxNumbers").Caption, "Ignore words with numbers");
    // FindControl throws when the form has no such control, so this proves the check box was never
    // made, not merely hidden.
    EXPECT_THROW(FindControl<TCheckBox>(form, "CheckBoxInternet"), std::logic_error);
  });
  Click("ButtonCustomDictionaries");  // hidden: nothing happens
  Click("ButtonAddFolder");           // disabled: nothing happens
  // This also proves the two clicks above opened nothing: another window on top would not hold
  // this check box, and the search would throw.
  Toggle("CheckBoxUser2");
  Click("ButtonOk");
  EXPECT_TRUE(spell->ShowOptionsDialog());
  // An option the dialog does not offer keeps its state.
  EXPECT_EQ(spell->ConfigStore->OptionSet, SpellOptionBit(soInternet) | SpellOptionBit(soUser2));

  // Another dialog type must give a form of another class, so the cast checked below yields null.
  spell->DialogTypeConfiguration = sdClassic;
  Check([] { EXPECT_EQ(dynamic_cast<TSpellCheckConfigDialogV4*>(&Top()), nullptr); });
  Click("ButtonCancel");
  EXPECT_FALSE(spell->ShowOptionsDialog());
}

TEST_F(SpellDialogsTest, CustomDictionariesDialogCreatesRenamesAndDeletesWithClearRefusals) {
  LoadTwoMains();
  struct Refusal {
    const char* button;
    const char* name;
    const char* message;
  } refusals[] = {
      {"ButtonNew", "   ", "Please type a name for the dictionary."},
      {"ButtonNew", "a/b",
       "\"a/b\" cannot be used as a dictionary name: it must not hold \\ / : * ? \" < > |."},
      {"ButtonNew", "..", "\"..\" cannot be used as a dictionary name: it must not begin with a dot."},
      {"ButtonNew", ".", "\".\" cannot be used as a dictionary name: it must not begin with a dot."},
      {"ButtonNew", "...", "\"...\" cannot be used as a dictionary name: it must not begin with a dot."},
      {"ButtonNew", ".mine", "\".mine\" cannot be used as a dictionary name: it must not begin with a dot."},
      {"ButtonRename", "..", "\"..\" cannot be used as a dictionary name: it must not begin with a dot."},
      {"ButtonNew", "Own", "A dictionary named \"Own.adu\" already exists."},
      {"ButtonRename", "tester", "A dictionary named \"tester.adu\" already exists."},
  };
  Pick("ListBoxDictionaries", "own.adu");
  for (const Refusal& r : refusals) {
    Type("EditName", r.name);
    Click(r.button);
  }
  Type("EditName", "mine");
  Click("ButtonNew");
  Pick("ListBoxDictionaries", "mine.adu");
  Type("EditName", "yours.txt");
  Click("ButtonRename");
  Pick("ListBoxDictionaries", "yours.adu");
  boxes.answers = {platform::mrNo, platform::mrYes};
  Click("ButtonDelete");  // answered No: kept
  Check([this] { EXPECT_TRUE(files.fake.FileExists("C:\\dict\\yours.adu")); });
  Click("ButtonDelete");
  Pick("ListBoxDictionaries", "own.adu");
  Click("ButtonUse");  // stop using it
  Click("ButtonClose");
  spell->ShowCustomDictionariesDialog();

  const std::vector<AnsiString> notes = Notes();
  ASSERT_EQ(notes.size(), std::size(refusals));
  for (std::size_t i = 0; i < std::size(refusals); ++i) EXPECT_EQ(notes[i], refusals[i].message);
  ASSERT_EQ(boxes.dialogs.size(), 2u);
  EXPECT_EQ(boxes.dialogs[0].text, "Move the dictionary \"yours.adu\" to the trash?");
  EXPECT_FALSE(files.fake.FileExists("C:\\dict\\yours.adu"));
  ASSERT_EQ(system.recycled.size(), 1u);
  EXPECT_EQ(system.recycled[0].first, "C:\\dict\\yours.adu");
  EXPECT_FALSE(files.fake.FileExists("C:\\dict\\mine.adu"));
  EXPECT_EQ(Entries(spell->ConfigStore->CustomNames), (std::vector<AnsiString>{"tester.adu"}));
  // Nothing follows this dialog.
  EXPECT_EQ(Edited(), 0);
}

TEST_F(SpellDialogsTest, ARefusedDeleteAndRenameAreReported) {
  LoadTwoMains();
  system.fail_recycle = true;
  boxes.answers = {platform::mrYes};
  Pick("ListBoxDictionaries", "own.adu");
  Click("ButtonDelete");
  // Set at once and not queued, so it holds for the whole dialog, including the delete that is
  // played first.
  files.fake.fail_renames = true;
  Type("EditName", "other");
  Click("ButtonRename");
  Click("ButtonClose");
  spell->ShowCustomDictionariesDialog();
  EXPECT_EQ(Notes(),
            (std::vector<AnsiString>{"The dictionary \"own.adu\" could not be moved to the trash.",
                                     "The dictionary \"own.adu\" could not be renamed."}));
  // After both failures the file and the list of used names must be as they were, since the list
  // would otherwise name a dictionary that does not exist.
  EXPECT_TRUE(files.fake.FileExists("C:\\dict\\own.adu"));
  EXPECT_EQ(Entries(spell->ConfigStore->CustomNames),
            (std::vector<AnsiString>{"own.adu", "tester.adu"}));
}

// The inner dialog changes the store while the options dialog is open. On OK the outer dialog must
// not write back the list it read when it opened, or "mine.adu" would be lost.
TEST_F(SpellDialogsTest, OptionsDialogKeepsWhatTheDictionariesDialogDid) {
  LoadTwoMains();
  Click("ButtonCustomDictionaries");
  Type("EditName", "mine");
  Click("ButtonNew");
  Click("ButtonClose");
  Check([] {
    TListBox& list = FindControl<TListBox>(Top(), "ListBoxCustom");
    // The outer list has to be refreshed once the inner dialog closes, with the new dictionary
    // marked as used.
    EXPECT_GE(list.Items.IndexOf("mine.adu (in use)"), 0) << list.Items.Text();
  });
  Click("ButtonOk");
  EXPECT_TRUE(spell->ShowOptionsDialog());
  EXPECT_EQ(Entries(spell->ConfigStore->CustomNames),
            (std::vector<AnsiString>{"own.adu", "tester.adu", "mine.adu"}));
  // The new name goes to the end: entries 0 and 1 are own.adu and tester.adu.
  EXPECT_EQ(stored["_Custom_2"], "mine.adu");
}

// What the options dialog changed and has not confirmed yet outlives a visit to the
// dictionaries dialog that changes nothing, and one that changes something else.
TEST_F(SpellDialogsTest, OptionsDialogKeepsItsPendingChangesAcrossTheDictionariesDialog) {
  LoadTwoMains();
  const auto shows = [this](std::vector<AnsiString> rows) {
    Check([rows] {
      TListBox& list = FindControl<TListBox>(Top(), "ListBoxCustom");
      for (const AnsiString& row : rows) EXPECT_GE(list.Items.IndexOf(row), 0) << row << "\n" << list.Items.Text();
    });
  };
  Pick("ListBoxCustom", "tester.adu");
  Click("ButtonCustomUse");  // stop using the active one: own.adu becomes active
  Click("ButtonCustomDictionaries");
  Click("ButtonClose");
  shows({"tester.adu", "own.adu (in use, active)"});
  Click("ButtonCustomDictionaries");
  Type("EditName", "mine");
  Click("ButtonNew");
  Click("ButtonClose");
  shows({"tester.adu", "mine.adu (in use)"});
  Click("ButtonOk");
  EXPECT_TRUE(spell->ShowOptionsDialog());
  EXPECT_EQ(Entries(spell->ConfigStore->CustomNames), (std::vector<AnsiString>{"own.adu", "mine.adu"}));
  EXPECT_EQ(spell->ConfigStore->ActiveName, "own.adu");
}

TEST_F(SpellDialogsTest, EditorChangesReachTheFileAndTheNextLookUp) {
  LoadTwoMains();
  // Makes sure the word is unknown beforehand, so its acceptance at the end can come only from the
  // editor.
  ASSERT_FALSE(spell->AcceptsWord("qzxv"));
  const int reopened = reopens;
  // From the options dialog: the active dictionary's added words.
  Click("ButtonEditAdded");
  Check([] { EXPECT_EQ(Top().Caption, "Edit Dictionary - tester.adu"); });
  // The spaces are dropped before the word is added, which is why the plain "qzxv" that follows
  // counts as a duplicate.
  Type("EditWord", " qzxv ");
  Click("ButtonAdd");
  Type("EditWord", "qzxv");
  Click("ButtonAdd");  // there already
  Type("EditWord", "");
  Click("ButtonAdd");
  Type("EditWord", "wrng");
  Click("ButtonAdd");
  Pick("ListBoxEntries", "wrng");
  // Changes the selected entry in place: "wrng" becomes "wrung", the name it is later picked and
  // removed by.
  Type("EditWord", "wrung");
  Click("ButtonChange");
  Pick("ListBoxKinds", "AutoCorrect");
  Type("EditWord", "teh");
  Click("ButtonAdd");  // no replacement
  // The word field still holds "teh" after the refusal, so typing the replacement is enough for
  // the second attempt.
  Type("EditReplacement", "the");
  Click("ButtonAdd");
  Pick("ListBoxKinds", "Excluded");
  Type("EditWord", "alpha");
  Click("ButtonAdd");
  Check([] {
    // The list shows just the chosen kind, so the added words and the AutoCorrect pair do not
    // appear here.
    EXPECT_EQ(Entries(FindControl<TListBox>(Top(), "ListBoxEntries").Items),
              (std::vector<AnsiString>{"alpha"}));
  });
  Pick("ListBoxKinds", "Added");
  Pick("ListBoxEntries", "wrung");
  Click("ButtonRemove");
  Click("ButtonClose");
  Click("ButtonCancel");  // the editor's changes stay even when the options are cancelled
  EXPECT_FALSE(spell->ShowOptionsDialog());

  // Exactly three messages: the other additions, the change and the removal went through silently.
  EXPECT_EQ(boxes.shown,
            (std::vector<AnsiString>{"The dictionary already holds \"qzxv\".",
                                     "Please type a word.", "Please type the replacement."}));
  EXPECT_GT(reopens, reopened);  // applied again after the editor
  EXPECT_TRUE(FileHasIgnoreWord("C:\\dict\\tester.adu", "qzxv"));
  EXPECT_FALSE(FileHasIgnoreWord("C:\\dict\\tester.adu", "wrung"));
  // A second object reads the file from disk, so what is tested is the saved content and not the
  // component's memory.
  TCustomDictionary reader;
  reader.OpenCustomFile("C:\\dict\\tester.adu");
  AnsiString replacement;
  EXPECT_TRUE(reader.GetAutoCorrect("teh", replacement));
  EXPECT_EQ(replacement, "the");
  EXPECT_TRUE(reader.HasExcludeWord("alpha"));
  EXPECT_TRUE(spell->AcceptsWord("qzxv"));
  // "alpha" is in one.adm, so its refusal shows that an excluded word wins over the main
  // dictionary.
  EXPECT_FALSE(spell->AcceptsWord("alpha"));
}

TEST_F(SpellDialogsTest, EditorThatCannotSaveSaysSoAndAppliesTheConfigurationAgain) {
  LoadTwoMains();
  TCustomDictionary dictionary;
  dictionary.OpenCustomFile("C:\\dict\\own.adu");
  // Set after the dictionary was opened, so the save when the editor closes is the step that
  // fails.
  files.fake.fail_writes = true;
  // The form reaches the component and the dictionary through its bridge control.
  Check([this, &dictionary] {
    auto& bridge = FindControl<TConfigurationDialogCtrl>(Top(), "DialogCtrl");
    EXPECT_EQ(bridge.LexiumSpell(), spell);
    EXPECT_EQ(bridge.CustomDictionary(), &dictionary);
  });
  Type("EditWord", "qzxv");
  Click("ButtonAdd");
  Click("ButtonClose");
  // Read after the script is queued but before it runs, so the difference counts what the editor
  // call itself causes.
  const int reopened = reopens;
  spell->ShowEditCustomDictionaryDialog(&dictionary);
  files.fake.fail_writes = false;
  EXPECT_EQ(boxes.shown, (std::vector<AnsiString>{"The dictionary \"own.adu\" could not be saved; "
                                                  "your changes are kept until the next save."}));
  // The configuration is applied once more even though the save failed.
  EXPECT_EQ(reopens, reopened + 1);
  EXPECT_EQ(Edited(), 1);
  // The dictionary stays marked as changed, so a later save can still write the added word, as the
  // message promises.
  EXPECT_TRUE(dictionary.HasChanges());
}

TEST_F(SpellDialogsTest, AnAddedFolderIsSearchedAtOnce) {
  LoadTwoMains();
  files.fake.folders.insert("C:\\more");
  PutMain("C:\\more\\three.adm", {"gamma"});
  Type("EditFolder", "C:\\missing");
  Click("ButtonOk");
  Type("EditFolder", "C:\\dict\\");
  Click("ButtonOk");
  Type("EditFolder", "/more/");  // the operating system's form
  Type("EditFolder", "C:\\more\\");
  Click("ButtonOk");
  spell->ShowAddDictionaryDir();
  // Paths in messages have the operating system's form.
  EXPECT_EQ(boxes.shown,
            (std::vector<AnsiString>{"The folder \"" + platform::UserPath("C:\\missing") + "\" does not exist.",
                                     "The folder \"" + platform::UserPath("C:\\dict") + "\" is searched already."}));
  EXPECT_EQ(Entries(spell->DictionarySearchFolders),
            (std::vector<AnsiString>{"C:\\dict", "C:\\more"}));
  EXPECT_EQ(Entries(spell->ConfigStore->AddedFolders), (std::vector<AnsiString>{"C:\\more"}));
  EXPECT_GE(spell->ListMainDictionaries()->IndexOf("three.adm"), 0);
  EXPECT_EQ(Edited(), 0);

  // Through the options dialog; a cancelled picker adds nothing.
  Click("ButtonAddFolder");
  Type("EditFolder", "C:\\elsewhere");
  Click("ButtonCancel");
  Check([] {
    EXPECT_NE(FindControl<platform::TLabel>(Top(), "LabelFolders")
                  .Caption.find(platform::UserPath("C:\\more")),
              AnsiString::npos);
  });
  Pick("ListBoxMain", "three.adm");
  Click("ButtonMainUse");
  Click("ButtonOk");
  EXPECT_TRUE(spell->ShowOptionsDialog());
  EXPECT_TRUE(spell->AcceptsWord("gamma"));
  EXPECT_EQ(stored["_NewPaths_0"], "C:\\more");
}

// A folder is the same folder however it is written: with macros, "..", "." or doubled
// separators it is still searched already, and it is stored absolute and normalised.
TEST_F(SpellDialogsTest, AnAddedFolderIsStoredNormalisedAndNeverTwice) {
  LoadTwoMains();
  system.program_file_name = "C:\\dict\\Quor.exe";
  files.fake.folders.insert("C:\\more");
  const AnsiString cwd = platform::CurrentFolder();
  files.fake.folders.insert(cwd);
  for (const char* typed : {"%AppDir%", "C:\\more\\..\\dict", "C:\\\\dict\\.\\", "C:/dict//"}) {
    Type("EditFolder", typed);
    Click("ButtonOk");
  }
  Type("EditFolder", "C:\\more\\\\");
  Click("ButtonOk");
  spell->ShowAddDictionaryDir();
  for (const char* twice : {"C:\\more", "C:/more/", "C:\\more\\x\\.."}) {
    Type("EditFolder", twice);
    Click("ButtonOk");
  }
  Type("EditFolder", ".");
  Click("ButtonOk");
  spell->ShowAddDictionaryDir();
  const AnsiString dict = "The folder \"" + platform::UserPath("C:\\dict") + "\" is searched already.";
  const AnsiString more = "The folder \"" + platform::UserPath("C:\\more") + "\" is searched already.";
  EXPECT_EQ(boxes.shown, (std::vector<AnsiString>{dict, dict, dict, dict, more, more, more}));
  std::vector<AnsiString> added = Entries(spell->ConfigStore->AddedFolders);
  std::sort(added.begin(), added.end());
  std::vector<AnsiString> expected{"C:\\more", cwd};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(added, expected);
}

TEST(NormalisedFolder, AbsoluteWithoutDotsOrDoubledSeparators) {
  const AnsiString cwd = platform::CurrentFolder();
  const AnsiString parent = platform::ExtractFileDir(cwd);
  struct Case {
    const char* path;
    AnsiString folder;
  } cases[] = {
      {"C:\\a\\b", "C:\\a\\b"},
      {"C:\\a\\\\b\\", "C:\\a\\b"},
      {"C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
      {"C:\\..\\..", "C:\\"},
      {"C:\\", "C:\\"},
      {"\\a\\\\b", "\\a\\b"},
      {"\\\\server\\share\\x\\..", "\\\\server\\share\\"},
      {"\\", "\\"},
      {"%AppDir%\\dict", "%AppDir%\\dict"},
      {".", cwd},
      {"..", parent.empty() ? cwd : parent},
      {"sub\\", platform::IncludeTrailingBackslash(cwd) + "sub"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::NormalisedFolder(c.path), c.folder) << c.path;
}

TEST_F(SpellDialogsTest, ADialogWhoseScriptRunsDryStillEndsBusyAndPromotes) {
  LoadTwoMains();
  // No action is queued, so the loop throws as soon as the modal dialog waits for one. The
  // exception passes through ShowOptionsDialog, whose clean-up therefore cannot rely on a normal
  // return.
  EXPECT_THROW(spell->ShowOptionsDialog(), platform::ScriptRanDry);
  EXPECT_FALSE(spell->Busy);
  EXPECT_EQ(platform::TopmostForm(), nullptr);
  EXPECT_EQ(spell->ComponentCount(), 0);  // the form is gone
}

// Handlers number the texts as the pack does: 97 of them, the first and the last fixed.
TEST(UIStrings, TheIdentifiersAndTheirNumbers) {
  EXPECT_EQ(lsLiveSpelling, 0);
  EXPECT_EQ(lsConfigSpellingOptions, 96);
  EXPECT_EQ(kSpellLanguageStringCount, 97);
  TLexiumSpell spell(nullptr);
  std::vector<TSpellLanguageString> asked;
  spell.OnGetString = [&](platform::TObject*, TSpellLanguageString id, AnsiString&) {
    asked.push_back(id);
  };
  AnsiString text;
  spell.GetUIString(lsConfigSpellingOptions, text);
  EXPECT_EQ(asked, (std::vector<TSpellLanguageString>{96}));
  EXPECT_EQ(text, "Spelling Options");
}

// A handler's text is used as it stands; only a text that takes a value gets it filled in.
TEST(UIStrings, AHandlersPercentSignsAreKept) {
  TLexiumSpell spell(nullptr);
  spell.OnGetString = [](platform::TObject*, TSpellLanguageString id, AnsiString& text) {
    if (id == lsEndMessage) text = "Done: 100%s sure";
    if (id == lsNameExists) text = "%s: taken (100%s)";
  };
  EXPECT_EQ(UIText(spell, lsEndMessage), "Done: 100%s sure");
  EXPECT_EQ(UIText(spell, lsNameExists, "mine"), "mine: taken (100%s)");
}

// Needs no fixture, since looking up texts opens no window and runs no loop.
TEST(UIStrings, EnglishTextsAndTheirReplacement) {
  TLexiumSpell spell(nullptr);
  // Pairs an identifier with its English text. The last two rows lie just outside the table, below
  // 0 and at the count, and must give an empty text instead of reading past it.
  struct Case {
    TSpellLanguageString id;
    const char* text;
  } cases[] = {
      {lsSpelling, "Spelling"},
      {lsEndMessage, "The spelling check is complete."},
      {lsWordsChecked, "Words checked:"},
      {lsEndSelectionMessage,
       "The selection has been checked.  Would you like to check the remainder of the document?"},
      {lsQuotedLinesLabel, "Lines beginning with any of the following:"},
      {lsConfigSpellingOptions, "Spelling Options"},
      {lsIgnoreNumbers, "Ignore words with numbers"},
      {-1, ""},
      {kSpellLanguageStringCount, ""},
  };
  for (const Case& c : cases) {
    // Starts with some text, so the out-of-range rows prove that the variable is emptied and not
    // left alone.
    AnsiString text = "old";
    spell.GetUIString(c.id, text);
    EXPECT_EQ(text, c.text) << c.id;
  }
  // Runs over the full range of identifiers, so one added without an English text fails here with
  // its number.
  for (int id = 0; id < kSpellLanguageStringCount; ++id)
    EXPECT_FALSE(LanguageTableText(ltEnglish, id).empty()) << id;
  // Languages without a table of their own read the English one.
  EXPECT_EQ(LanguageTableText(ltHungarian, lsSpelling), "Spelling");

  // The handler receives the table's text in the variable and may replace it; leaving it alone
  // keeps the English text.
  spell.OnGetString = [&spell](platform::TObject* sender, TSpellLanguageString id,
                               AnsiString& text) {
    EXPECT_EQ(sender, &spell);
    // Uses the incoming text, so the result "Rechtschreibung (Spelling)" proves it was filled in
    // before the event.
    if (id == lsSpelling) text = "Rechtschreibung (" + text + ")";
  };
  AnsiString text;
  spell.GetUIString(lsSpelling, text);
  EXPECT_EQ(text, "Rechtschreibung (Spelling)");
  // The variable still holds the replaced text from the last call, so this also shows that it is
  // overwritten for an identifier the handler ignores.
  spell.GetUIString(lsEndMessage, text);
  EXPECT_EQ(text, "The spelling check is complete.");
  // No caption was set for this option, so the default with its number is used;
  // SetConfigUserOption is what replaces it.
  EXPECT_EQ(OptionCaption(spell, soUser3), "User option 3");
}

}  // namespace
}  // namespace lexium
