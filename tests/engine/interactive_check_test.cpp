// The whole-text check: its start, the word loop's verdicts and own corrections, repeated
// words, completion and end messages, sequences, wrap-around, undo records, word counts,
// the hourglass, and the mends (one completion, handlers that end the check, a check that
// nobody can answer).
#include <gtest/gtest.h>

#include "engine/dialogs/ui_strings.h"
#include "engine/parsing_engine.h"
#include "engine/string_parser.h"
#include "engine/window_parser.h"
#include "tests/support/check_fixture.h"

namespace lexium {
namespace {

using platform::AnsiString;

class InteractiveCheck : public testing_support::CheckTest {};

TEST_F(InteractiveCheck, StopsAtEachMisspeltWordAndCompletesAtTheEnd) {
  int completes = 0;
  spell->OnCompleteCheck = [&](platform::TObject* sender) {
    EXPECT_EQ(sender, spell);
    ++completes;
  };
  // This check is not synchronous, so the call returns at the first stop with the check still
  // running.
  Check("I saw teh dogg.");
  EXPECT_TRUE(spell->CheckRunning);
  EXPECT_EQ(stops, (std::vector<std::string>{"teh"}));
  EXPECT_EQ(Cursor(), 7);  // the word is marked: the cursor at its start
  spell->CommandIgnore();
  EXPECT_EQ(stops, (std::vector<std::string>{"teh", "dogg"}));
  spell->CommandIgnore();
  EXPECT_FALSE(spell->CheckRunning);
  EXPECT_EQ(spell->CurrentParser, nullptr);
  EXPECT_EQ(completes, 1);
  // Words that were stopped at count as well: I, saw, teh and dogg.
  EXPECT_EQ(spell->CheckedWordCount, 4);
  EXPECT_EQ(text, "I saw teh dogg.");
}

TEST_F(InteractiveCheck, AnEmptyTextCompletesAtOnceWithTheEndMessage) {
  spell->SetUIType(suiDialog);
  // Both kinds must show the message here, since the check is neither cancelled nor is a dialog
  // up. An empty text gives nothing to ask about, so no dialog opens.
  const TSpellEndMessage kinds[] = {emExceptCancel, emNoDialog};
  for (TSpellEndMessage kind : kinds) {
    boxes.dialogs.clear();
    int completes = 0;
    spell->OnCompleteCheck = [&](platform::TObject*) { ++completes; };
    spell->SetEndMessage(kind);
    spell->SetSynchronousCheck(true);
    Check("");
    EXPECT_FALSE(spell->CheckRunning);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(windows.shown, 0);
    ASSERT_EQ(boxes.dialogs.size(), 1u);
    EXPECT_EQ(boxes.dialogs[0].caption, "Spelling");
    EXPECT_EQ(boxes.dialogs[0].text, "The spelling check is complete.");
    EXPECT_EQ(boxes.dialogs[0].type, platform::mtInformation);
    EXPECT_EQ(boxes.dialogs[0].buttons, platform::mbOK);
  }
}

// EndMessage x cancelled x dialog showing x UI type x sequence depth.
TEST_F(InteractiveCheck, EndMessageTable) {
  struct Case {
    TSpellEndMessage kind;
    bool cancelled, dialog_showing;
    TSpellUI ui;
    int depth;
    bool shown;
  };
  // Each kind looks at its own condition: emExceptCancel only at the cancellation, emNoDialog only
  // at the dialog. The silent interface and an open sequence hold back even emAlways.
  const Case cases[] = {
      {emAlways, false, false, suiDialog, 0, true},
      {emAlways, true, true, suiDialog, 0, true},
      {emNever, false, false, suiDialog, 0, false},
      {emExceptCancel, false, true, suiDialog, 0, true},
      {emExceptCancel, true, false, suiDialog, 0, false},
      {emNoDialog, false, false, suiDialog, 0, true},
      {emNoDialog, true, false, suiDialog, 0, true},
      {emNoDialog, false, true, suiDialog, 0, false},
      {emAlways, false, false, suiSilent, 0, false},
      {emAlways, false, false, suiDialog, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " cancelled " << c.cancelled
                                    << " showing " << c.dialog_showing << " ui " << int(c.ui)
                                    << " depth " << c.depth);
    boxes.dialogs.clear();
    spell->SetEndMessage(c.kind);
    spell->SetUIType(c.ui);
    // The state is forced by hand and ShowEndMessage called directly, so each combination can be
    // reached without running a check.
    spell->CheckCancelled = c.cancelled;
    spell->SpellDialogShowing = c.dialog_showing;
    spell->CheckSequenceDepth = c.depth;
    spell->ShowEndMessage();
    EXPECT_EQ(boxes.dialogs.size(), c.shown ? 1u : 0u);
  }
  // No real dialog or sequence stands behind these values, so they are put back before the
  // component goes.
  spell->SpellDialogShowing = false;
  spell->CheckSequenceDepth = 0;
  spell->CheckCancelled = false;
}

TEST_F(InteractiveCheck, EndMessageCountsTheWordsAndAHandlerReplacesTheBox) {
  spell->SetUIType(suiDialog);
  spell->SetEndMessage(emAlways);
  spell->SetEndMessageWordCount(true);
  spell->SetSynchronousCheck(true);
  Check("hello world");
  ASSERT_EQ(boxes.dialogs.size(), 1u);
  EXPECT_EQ(boxes.dialogs[0].text, "The spelling check is complete.\r\n\r\nWords checked: 2");
  int handled = 0;
  spell->OnShowEndMessage = [&](platform::TObject*) { ++handled; };
  Check("hello");
  EXPECT_EQ(handled, 1);
  // Still the one box from the first check: the handler took the place of the second.
  EXPECT_EQ(boxes.dialogs.size(), 1u);
  // An OnGetString handler replaces a text; the others stay the language table's.
  spell->OnGetString = [](platform::TObject*, TSpellLanguageString id, AnsiString& t) {
    if (id == lsSpelling) t = "Rechtschreibung";
  };
  EXPECT_EQ(UIText(*spell, lsSpelling), "Rechtschreibung");
  EXPECT_EQ(UIText(*spell, lsWordsChecked), "Words checked:");
  // The end message shows a handler's text as it stands.
  spell->OnShowEndMessage = nullptr;
  spell->OnGetString = [](platform::TObject*, TSpellLanguageString id, AnsiString& t) {
    // The %s would be taken for a placeholder if the text went through a formatting call; it has
    // to come out unchanged.
    if (id == lsEndMessage) t = "Done: 100%s sure";
  };
  spell->SetEndMessageWordCount(false);
  Check("hello");
  ASSERT_EQ(boxes.dialogs.size(), 2u);
  EXPECT_EQ(boxes.dialogs[1].text, "Done: 100%s sure");
}

// Repeated words, the string parser marking both copies from the first.
TEST_F(InteractiveCheck, RepeatedWordTable) {
  struct Case {
    const char* text;
    std::vector<std::string> stops;
  };
  // A repeat needs the same word in the same case with exactly one space between the copies: two
  // spaces, a tab, a line break or "The the" do not count. Whole words are compared, so "bathe
  // the" is none, and a word in between, as in "the teh the", breaks the pair.
  const Case cases[] = {
      {"the the cat", {"repeated:the the"}},
      {"the  the cat", {}},
      {"the\tthe cat", {}},
      {"the\r\nthe cat", {}},
      {"The the cat", {}},
      {"bathe the cat", {}},
      {"the teh the", {"teh"}},
      {"cat the the the", {"repeated:the the"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    stops.clear();
    Check(c.text);
    // Compared before anything is answered, so a row lists just the stops up to the first wait.
    // "cat the the the" therefore shows one repeat.
    EXPECT_EQ(stops, c.stops);
    if (!stops.empty() && stops[0].rfind("repeated:", 0) == 0) {
      EXPECT_TRUE(spell->RepeatPrompt);
      EXPECT_EQ(spell->CheckedWord, "the the");
    }
    while (spell->CheckRunning) spell->CommandIgnore();
  }
  stops.clear();
  Check("the the cat");
  // Both copies are marked, so the cursor stands at the start of the first one.
  EXPECT_EQ(Cursor(), 1);
  spell->CommandCancel();
  // Without soRepeated nothing repeats.
  spell->RepeatCheck = false;
  stops.clear();
  Check("the the cat");
  EXPECT_TRUE(stops.empty());
}

TEST_F(InteractiveCheck, VerdictsWithAndWithoutAutoCorrectFirstAndExclusions) {
  Active()->AddAutoCorrect("hte", "the");
  // Tells the two orders apart: with corrections first, "sat" becomes "sit" although it is a good
  // word. Otherwise corrections are tried only for words that would be refused, and only "hte"
  // changes.
  Active()->AddAutoCorrect("sat", "sit");  // an accepted word with a correction
  Active()->AddExclude("dog");
  struct Case {
    bool auto_first, use_exclude;
    const char* text;
    const char* after;
    std::vector<std::string> stops;
  };
  const Case cases[] = {
      {true, true, "hte cat sat", "the cat sit", {}},
      {false, true, "hte cat sat", "the cat sat", {}},
      {true, true, "Dog", "Dog", {"Dog"}},  // excluded in another case: wcExcluded
      {true, false, "dog", "dog", {}},      // exclusions off: accepted
      {true, true, "dgo", "dgo", {"dgo"}},
  };
  TWordCheckType last = wcAccepted;
  // Runs for each checked word without changing the verdict, so last holds the one for the word
  // the check stopped at.
  spell->ChangeOnWordCheck([&](platform::TObject*, const AnsiString&, TWordCheckType& v, AnsiString&) {
    last = v;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    stops.clear();
    spell->SetUseAutoCorrectFirst(c.auto_first);
    spell->SetUseExcludeWords(c.use_exclude);
    Check(c.text);
    EXPECT_EQ(text, c.after);
    EXPECT_EQ(stops, c.stops);
    if (std::string(c.text) == "Dog") {
      EXPECT_EQ(last, wcExcluded);
    }
    if (std::string(c.text) == "dgo") {
      EXPECT_EQ(last, wcDenied);
    }
    // A check still waiting at its stop would make the next row's start be refused.
    if (spell->CheckRunning) spell->CommandCancel();
  }
}

TEST_F(InteractiveCheck, OnWordCheckTurnsVerdictsBothWays) {
  // The handler gets the verdict before the loop acts on it and may replace it. "cat" is refused
  // although it is known, "zzq" passes, and "dgo" is replaced by the text put in r without a stop.
  spell->ChangeOnWordCheck([](platform::TObject*, const AnsiString& word, TWordCheckType& v,
                              AnsiString& r) {
    if (word == "cat") v = wcDenied;
    if (word == "zzq") v = wcAccepted;
    if (word == "dgo") {
      v = wcCorrected;
      r = "dog";
    }
  });
  Check("zzq cat dgo");
  EXPECT_EQ(stops, (std::vector<std::string>{"cat"}));
  spell->CommandIgnore();
  EXPECT_FALSE(spell->CheckRunning);
  EXPECT_EQ(text, "zzq cat dog");
}

TEST_F(InteractiveCheck, TheLoopsOwnCorrectionRecordsEventsAndAnnouncesTheChangeOnce) {
  Active()->AddAutoCorrect("hte", "the");
  std::vector<std::string> events;
  spell->OnBeforeChange = [&](platform::TObject* sender) {
    EXPECT_EQ(sender, spell);  // a string parser has no control
    events.push_back("before-change");
  };
  spell->OnParserReplaceWord = [&](platform::TObject*, bool before, const AnsiString& r, int state) {
    events.push_back((before ? "replace-before " : "replace-after ") + r + " " + std::to_string(state));
  };
  spell->OnParserUndoLast = [&](platform::TObject*, int undo_state, TSpellAction action, int) {
    events.push_back("undo " + std::to_string(undo_state) + " " + std::to_string(action));
  };
  Check("hte cat hte dgo");
  EXPECT_EQ(text, "the cat the dgo");
  EXPECT_EQ(stops, (std::vector<std::string>{"dgo"}));
  // The order for each correction is undo record, then the replacement with its before and after
  // events. The change is announced once per check, right before the first replacement, so the
  // second "hte" has no "before-change".
  EXPECT_EQ(events, (std::vector<std::string>{"undo 0 2", "before-change", "replace-before the 2",
                                              "replace-after the 2", "undo 0 2",
                                              "replace-before the 2", "replace-after the 2"}));
  ASSERT_EQ(spell->UndoRecords.Count(), 2);
  const TLexiumUndo& first = *spell->UndoRecords[0];
  EXPECT_TRUE(first.MadeByCheck);
  EXPECT_FALSE(first.LineEdit);
  EXPECT_EQ(first.UndoAction, saChange);
  EXPECT_EQ(first.WordX, 1);
  EXPECT_EQ(first.OldText, "hte");
  EXPECT_EQ(first.NewText, "the");
  // "the cat " takes eight characters, so the second "hte" starts at 9. The first correction did
  // not move it, since "the" is as long as "hte".
  EXPECT_EQ(spell->UndoRecords[1]->WordX, 9);
}

TEST_F(InteractiveCheck, RefusedStartsChangeNothingAndFreeAnOwnedParser) {
  Check("teh");
  ASSERT_TRUE(spell->CheckRunning);
  // Kept to show that a refused start leaves the running check with its own parser.
  TControlParser* running = spell->CurrentParser;
  AnsiString other = "dgo";
  spell->CheckString(other);  // refused: its parser is freed (the sanitizer sees a leak else)
  EXPECT_EQ(spell->CurrentParser, running);
  EXPECT_EQ(stops.size(), 1u);
  spell->CommandCancel();
  // A cancelled sequence refuses the checks after it.
  spell->BeginCheckSequence();
  Check("teh");
  spell->CommandCancel();
  stops.clear();
  Check("dgo");
  EXPECT_FALSE(spell->CheckRunning);
  EXPECT_TRUE(stops.empty());
  spell->EndCheckSequence();
  // A parser kept by its caller survives a refusal.
  spell->OwnsParser = false;
  TStringParser kept;
  kept.AttachSource(&other);
  spell->BeginCheckSequence();
  Check("teh");
  spell->CommandCancel();
  spell->CheckParser(&kept, 2);
  spell->EndCheckSequence();
  // Back to the component freeing the parsers it is given.
  spell->OwnsParser = true;
}

TEST_F(InteractiveCheck, MaxUndoKeepsTheNewestRecords) {
  struct Case {
    int max_undo;
    int kept;
  };
  // Three of the four words are ignored, which makes three records. A limit of 2 drops the oldest,
  // xa, and leaves xb and xc; 0 keeps none; -1 sets no limit.
  const Case cases[] = {{-1, 3}, {0, 0}, {2, 2}, {-7, 3}};  // below -1 acts as -1
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max_undo);
    spell->SetMaxUndo(c.max_undo);
    Check("xa xb xc xd");
    spell->CommandIgnore();
    spell->CommandIgnore();
    spell->CommandIgnore();
    EXPECT_EQ(spell->UndoRecords.Count(), c.kept);
    if (c.kept == 2) {
      EXPECT_EQ(spell->UndoRecords[0]->OldText, "xb");
    }
    spell->CommandCancel();
  }
}

TEST_F(InteractiveCheck, StopCheckEndsAsCompletedOrCancelled) {
  spell->SetEndCursorPosition(epHome);
  spell->SetUIType(suiDialog);
  spell->SetEndMessage(emExceptCancel);
  Check("cat teh");
  TControlParser* parser = spell->CurrentParser;
  (void)parser;
  // False ends the check as completed, so emExceptCancel still shows its message. True ends it as
  // cancelled and shows none.
  spell->StopCheck(false);
  EXPECT_FALSE(spell->CheckRunning);
  EXPECT_EQ(boxes.dialogs.size(), 1u);  // ended like the end of the text
  Check("cat teh");
  spell->StopCheck(true);
  EXPECT_EQ(boxes.dialogs.size(), 1u);
  spell->StopCheck(true);  // idle: nothing
  EXPECT_FALSE(spell->CheckRunning);
}

TEST_F(InteractiveCheck, EndCursorPositionPlacesTheWindowParsersCaret) {
  platform::TMemo memo(nullptr);
  struct Case {
    TSpellEndPosition position;
    bool cancel;
    int sel_start, sel_length;
  };
  // "cat is teh" with the caret at 4 stops at 7. epHome goes to 0, epOriginal back to 4, and
  // epNoModify stays at 7 with the marking removed. A cancel overrules the setting and leaves the
  // word selected.
  const Case cases[] = {
      {epHome, false, 0, 0},
      {epOriginal, false, 4, 0},
      {epNoModify, false, 7, 0},
      {epOriginal, true, 7, 3},  // cancelled: the word stays marked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.position));
    memo.SetText("cat is teh");
    // Set anew for each row, because the check before it moved the caret that epOriginal returns
    // to.
    memo.SetSel(4, 0);
    spell->SetEndCursorPosition(c.position);
    spell->CheckEditControl(&memo, 1);
    ASSERT_TRUE(spell->CheckRunning);
    EXPECT_EQ(memo.SelStart(), 7);
    EXPECT_EQ(memo.SelLength(), 3);
    if (c.cancel) {
      spell->CommandCancel();
    } else {
      spell->StopCheck(false);
    }
    EXPECT_EQ(memo.SelStart(), c.sel_start);
    EXPECT_EQ(memo.SelLength(), c.sel_length);
  }
}

TEST_F(InteractiveCheck, WindowEntryPointsAndTheSenderOfTheEvents) {
  platform::TForm window(nullptr);
  // The window owns the memo and frees it.
  auto* memo = new platform::TMemo(&window);
  memo->SetText("the cat\r\nsat on teh mat");
  std::vector<platform::TObject*> senders;
  spell->OnPromptWord = [&](platform::TObject* sender, const AnsiString& w, bool) {
    senders.push_back(sender);
    stops.push_back(w);
  };
  spell->CheckEditControl(memo, 2);
  EXPECT_EQ(senders.back(), memo);
  EXPECT_EQ(spell->CurrentControl(), memo);
  std::int32_t x = 0, y = 0;
  spell->CurrentParser->CursorPosition(x, y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 1);
  // Ends the check before the next entry point is tried, which would otherwise be refused.
  spell->CommandCancel();
  spell->CheckRichEdit(memo, 2);
  EXPECT_TRUE(dynamic_cast<TWinAPIControlParser*>(spell->CurrentParser)->RichEdit);
  spell->CommandCancel();
  // A bare window handle: the parser finds the edit, and reports no control.
  spell->CheckWindowHandle(WindowHandle(&window), 2);
  // There is no control to name as the sender, so the component names itself.
  EXPECT_EQ(senders.back(), spell);
  EXPECT_EQ(stops.back(), "teh");
  spell->CommandCancel();
}

TEST_F(InteractiveCheck, CheckModesOnTheWindowParser) {
  platform::TMemo memo(nullptr);
  struct Case {
    std::uint8_t mode;
    int sel_start, sel_length;
    std::vector<std::string> stops;
  };
  // "a teh is dgo on xzx": teh at 2, dgo at 9, on at 13, xzx at 16. The end limit is the
  // last position read; a word it cuts is dropped (the tokenizer keeps no partial word).
  const Case cases[] = {
      {0, 3, 10, {"teh", "dgo"}},       // the selection, from the start of its first word
      {0, 3, 7, {"teh"}},               // "dgo" is cut by the selection's end
      {1, 10, 0, {"dgo", "xzx"}},       // from the word at the caret to the end
      {2, 10, 0, {"teh", "dgo", "xzx"}},
      {3, 10, 0, {"dgo", "xzx", "teh"}},  // caret to end, then start to caret
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    memo.SetText("a teh is dgo on xzx");
    memo.SetSel(c.sel_start, c.sel_length);
    stops.clear();
    spell->OnPromptWord = [&](platform::TObject*, const AnsiString& w, bool) {
      stops.push_back(w);
      // The answer is queued, not given inside the handler: the check first has to reach its wait,
      // where the loop runs the queued call and so resumes it.
      loop.Push([this] { spell->CommandIgnore(); });
    };
    spell->SetSynchronousCheck(true);
    spell->CheckEditControl(&memo, c.mode);
    EXPECT_FALSE(spell->CheckRunning);
    EXPECT_EQ(stops, c.stops);
  }
}

TEST_F(InteractiveCheck, LiveSpellingKeepsTheCutWordAndRestoresItsSettings) {
  platform::TMemo memo(nullptr);
  // These start with the values that live spelling must replace, so a check that changed nothing
  // would fail below. They are read inside the prompt handler because the change lasts only as
  // long as the check.
  TSpellEndMessage end_during = emAlways;
  TSpellDialogInitialPos pos_during = ipLastUserPos;
  bool keep_during = false;
  spell->OnPromptWord = [&](platform::TObject*, const AnsiString& w, bool) {
    stops.push_back(w);
    end_during = spell->EndMessage();
    pos_during = spell->DialogInitialPos();
    keep_during = dynamic_cast<TMainParsingEngine*>(spell->Tokenizer)->KeepPartialLastWord;
    loop.Push([this] { spell->CommandIgnore(); });
  };
  spell->SetSynchronousCheck(true);
  spell->SetEndMessage(emAlways);
  spell->SetDialogInitialPos(ipLastUserPos);
  struct Case {
    bool live;
    std::vector<std::string> stops;
  };
  // The selection "teh is d" ends inside "dgo": a plain mode-0 check drops the cut word,
  // live spelling checks it.
  for (const Case& c : {Case{false, {"teh"}}, Case{true, {"teh", "dg"}}}) {
    memo.SetText("a teh is dgo on");
    // The selection runs from 2 to 10. Position 10 is still read, so the cut word comes out as
    // "dg": d at 9 and g at 10.
    memo.SetSel(2, 8);
    stops.clear();
    if (c.live) {
      spell->CheckFromLiveSpelling(&memo, 0);
    } else {
      spell->CheckEditControl(&memo, 0);
    }
    EXPECT_EQ(stops, c.stops);
  }
  EXPECT_EQ(end_during, emNever);
  EXPECT_EQ(pos_during, ipUnderSelection);
  EXPECT_TRUE(keep_during);
  // The caller's settings are back once the live check has ended, and the tokenizer drops cut
  // words again.
  EXPECT_EQ(spell->EndMessage(), emAlways);
  EXPECT_EQ(spell->DialogInitialPos(), ipLastUserPos);
  EXPECT_FALSE(dynamic_cast<TMainParsingEngine*>(spell->Tokenizer)->KeepPartialLastWord);
  // Without a control, through the window handle.
  platform::TForm window(nullptr);
  auto* edit = new platform::TMemo(&window);
  edit->SetText("qqq");
  edit->SetSel(0, 3);
  stops.clear();
  // With no control given, the edit is found through the window handle.
  spell->CheckFromLiveSpelling(nullptr, WindowHandle(&window));
  EXPECT_EQ(stops, (std::vector<std::string>{"qqq"}));
}

TEST_F(InteractiveCheck, WrapAroundWithASelectionAsksAboutTheRest) {
  platform::TMemo memo(nullptr);
  spell->SetUIType(suiDialog);
  spell->SetEndMessage(emExceptCancel);
  spell->OnPromptWord = [&](platform::TObject*, const AnsiString& w, bool) {
    stops.push_back(w);
    loop.Push([this] { spell->CommandIgnore(); });
  };
  // No dialog comes up, so the prompt handler alone gives the answers, while the interface type
  // still allows the question and the end message.
  spell->OnCreateSpellDialog = [](platform::TObject*, platform::TObject*& form, bool) { form = nullptr; };
  spell->SetSynchronousCheck(true);
  struct Case {
    int answer;
    std::vector<std::string> stops;
    bool end_message;
  };
  // The selection is "dgo" at 9 to 12. Yes continues behind it to the end and then from the start
  // up to it. No counts as a cancel of the whole check.
  const Case cases[] = {
      {platform::mrYes, {"dgo", "xzx", "teh"}, true},
      {platform::mrNo, {"dgo"}, false},  // No cancels: no end message with emExceptCancel
  };
  for (const Case& c : cases) {
    memo.SetText("a teh is dgo on xzx");
    memo.SetSel(9, 3);
    stops.clear();
    boxes.dialogs.clear();
    boxes.answers = {c.answer};
    spell->CheckEditControl(&memo, 3);
    EXPECT_EQ(stops, c.stops);
    ASSERT_GE(boxes.dialogs.size(), 1u);
    EXPECT_EQ(boxes.dialogs[0].text,
              "The selection has been checked.  Would you like to check the remainder of the "
              "document?");
    EXPECT_EQ(boxes.dialogs[0].buttons, platform::mbYes | platform::mbNo);
    // The question, and after Yes the end message as the second box.
    EXPECT_EQ(boxes.dialogs.size(), c.end_message ? 2u : 1u);
    EXPECT_EQ(spell->CheckSequenceDepth, 0);
    EXPECT_TRUE(spell->OwnsParser);
    EXPECT_FALSE(spell->SynchronousCheck() == false);
  }
  // Nothing selected: no question, and the word count adds up over both passes.
  memo.SetText("a teh is dgo on xzx");
  // The caret stands in "dgo": the first pass counts dgo, on and xzx, the second a, teh and is.
  // That makes 6, with no word counted twice.
  memo.SetSel(10, 0);
  boxes.dialogs.clear();
  spell->SetEndMessageWordCount(true);
  spell->CheckEditControl(&memo, 3);
  ASSERT_EQ(boxes.dialogs.size(), 1u);
  EXPECT_EQ(boxes.dialogs[0].text, "The spelling check is complete.\r\n\r\nWords checked: 6");
}

TEST_F(InteractiveCheck, WrapAroundGoesOnFromTheSelectionsEndAfterAChangeInside) {
  platform::TMemo memo(nullptr);
  spell->OnCreateSpellDialog = [](platform::TObject*, platform::TObject*& form, bool) { form = nullptr; };
  spell->OnPromptWord = [&](platform::TObject*, const AnsiString& w, bool) {
    stops.push_back(w);
    if (w == "teh") {
      loop.Push([this] { spell->CommandChange("there"); });  // two letters longer
    } else {
      loop.Push([this] { spell->CommandIgnore(); });
    }
  };
  spell->SetSynchronousCheck(true);
  memo.SetText("a teh ison dgo");
  // The selection ends at 5, and the longer "there" moves that end to 7. Going on from 5 would
  // start inside the replacement, at "re"; the next word, "ison", now starts at 8.
  memo.SetSel(2, 3);  // "teh"
  boxes.answers = {platform::mrYes};
  spell->CheckEditControl(&memo, 3);
  // Not "re" (the tail of the replacement) nor "on" (the middle of "ison").
  EXPECT_EQ(stops, (std::vector<std::string>{"teh", "ison", "dgo"}));
  EXPECT_EQ(memo.Text(), "a there ison dgo");
}

// The input ends inside the modal dialog of a wrap-around pass: the pass's parser goes with
// the wrap-around, and the check it ran holds no pointer to it.
TEST_F(InteractiveCheck, WrapAroundLeftByAnExceptionLeavesNoFreedParser) {
  platform::TMemo memo(nullptr);
  spell->SetUIType(suiDialog);
  spell->SetDialogShowModal(true);
  spell->SetSynchronousCheck(true);
  memo.SetText("teh");
  // No answer is queued, so the loop throws while the modal dialog waits. The exception passes
  // through the wrap-around, which has to put back the parser ownership, sequence depth and busy
  // count on its way out.
  EXPECT_THROW(spell->CheckEditControl(&memo, 3), platform::MessageLoopEnded);
  EXPECT_EQ(spell->CurrentParser, nullptr);
  EXPECT_FALSE(spell->CheckRunning);
  EXPECT_TRUE(spell->OwnsParser);
  EXPECT_EQ(spell->CheckSequenceDepth, 0);
  EXPECT_EQ(spell->BusyCount, 0);
  // The component checks again afterwards.
  spell->SetDialogShowModal(false);
  spell->SetSynchronousCheck(false);
  stops.clear();
  Check("teh");
  EXPECT_EQ(stops, (std::vector<std::string>{"teh"}));
  spell->CommandCancel();
}

// Asked to show a modal dialog at once but with none to show, the check still reads.
TEST_F(InteractiveCheck, ShowImmediateModalWithoutADialogStillChecks) {
  spell->SetDialogShowImmediate(true);
  spell->SetDialogShowModal(true);
  // Two ways to have no dialog: the silent interface never asks for one, and with suiDialog the
  // handler answers the request with null.
  for (TSpellUI ui : {suiSilent, suiDialog}) {
    SCOPED_TRACE(ui);
    spell->SetUIType(ui);
    // With a dialog, the application gives none.
    spell->OnCreateSpellDialog = [](platform::TObject*, platform::TObject*& form, bool) {
      form = nullptr;
    };
    stops.clear();
    Check("the teh cat");
    EXPECT_EQ(stops, (std::vector<std::string>{"teh"}));
    EXPECT_EQ(Cursor(), 5);
    spell->CommandCancel();
  }
}

// An end message that fails still lets the dialog go and gives the sequence's settings back.
TEST_F(InteractiveCheck, ASequenceWhoseEndMessageFailsRestoresItsSettings) {
  spell->SetUIType(suiDialog);
  spell->SetEndMessage(emAlways);
  spell->CloseDialogAtEnd = false;
  // A sequence runs with this setting on, so off is the value that shows whether it was restored.
  spell->ChangeKeepDictionariesActive(false);
  spell->OnShowEndMessage = [](platform::TObject*) { throw std::runtime_error("no screen"); };
  spell->BeginCheckSequence();
  // Ending the outermost sequence shows the message, and the handler's exception comes out here.
  // The clean-up must have run all the same.
  EXPECT_THROW(spell->EndCheckSequence(), std::runtime_error);
  EXPECT_FALSE(spell->CloseDialogAtEnd);
  EXPECT_FALSE(spell->KeepDictionariesActive());
  EXPECT_EQ(spell->CheckSequenceDepth, 0);
}

TEST_F(InteractiveCheck, NestedSequencesRestoreTheirSettingsAndShowOneEndMessage) {
  spell->SetUIType(suiDialog);
  spell->SetEndMessage(emAlways);
  spell->OnCreateSpellDialog = [](platform::TObject*, platform::TObject*& form, bool) { form = nullptr; };
  spell->CloseDialogAtEnd = true;
  spell->ChangeKeepDictionariesActive(false);
  // Without a begin this must not take the depth below zero, or the begins that follow would no
  // longer match their ends.
  spell->EndCheckSequence();  // without a begin: nothing
  EXPECT_TRUE(boxes.dialogs.empty());
  spell->BeginCheckSequence();
  // The inner begin must not save the settings again, or it would save the sequence's own values
  // and the caller's would be lost.
  spell->BeginCheckSequence();
  EXPECT_FALSE(spell->CloseDialogAtEnd);
  EXPECT_TRUE(spell->KeepDictionariesActive());
  spell->SetSynchronousCheck(true);
  Check("hello");
  Check("world");
  EXPECT_EQ(spell->CheckedWordCount, 2);  // the sequence counts on
  // Lowers the depth from 2 to 1. Settings and end message wait for the outermost end.
  spell->EndCheckSequence();
  EXPECT_TRUE(boxes.dialogs.empty());
  spell->EndCheckSequence();
  EXPECT_EQ(boxes.dialogs.size(), 1u);
  EXPECT_TRUE(spell->CloseDialogAtEnd);
  EXPECT_FALSE(spell->KeepDictionariesActive());
}

TEST_F(InteractiveCheck, WordCounts) {
  EXPECT_EQ(spell->WordCountOfString("Hello world, hello"), 3);
  EXPECT_EQ(spell->WordCountOfString(""), 0);
  EXPECT_EQ(spell->WordCountOfString("teh dgo xzx"), 3);  // misspelt words count too
  AnsiString s = "one two";
  auto* owned = new TStringParser();
  owned->AttachSource(&s);
  EXPECT_EQ(spell->WordCountOfParser(owned, 1), 0);  // mode 1 is not counted; freed
  platform::TMemo memo(nullptr);
  memo.SetText("one two\r\nthree four");
  memo.SetSel(4, 9);
  // Mode 2 ignores the selection, so all four words count.
  EXPECT_EQ(spell->WordCountOfControl(&memo, 2), 4);
  // "three" is at 9 to 13. The selection now ends at 14, so the space behind the word is read and
  // the word is complete. With the end at 13 the word counts as cut, although its last letter is
  // reached.
  memo.SetSel(4, 10);
  EXPECT_EQ(spell->WordCountOfControl(&memo, 0), 2);
  memo.SetSel(4, 9);  // "three" is cut by the selection's end
  EXPECT_EQ(spell->WordCountOfControl(&memo, 0), 1);
  bool has_errors = false;
  std::int32_t errors = 0, words = 0;
  auto* parser = new TStringParser();
  s = "the the teh cat dgo";
  parser->AttachSource(&s);
  spell->CountWordsAndErrors(parser, 2, true, false, has_errors, errors, words);
  EXPECT_EQ(words, 5);
  // The second "the" as a repeat, then "teh" and "dgo".
  EXPECT_EQ(errors, 3);
  EXPECT_TRUE(has_errors);
  // A new parser for each count, as the one before was given to the component.
  parser = new TStringParser();
  parser->AttachSource(&s);
  // The last flag ends the count at the first error. That is the repeated "the", the second word,
  // hence 2 words and 1 error.
  spell->CountWordsAndErrors(parser, 2, true, true, has_errors, errors, words);
  EXPECT_EQ(words, 2);
  EXPECT_EQ(errors, 1);
}

TEST_F(InteractiveCheck, HourglassAfterASecondEvenWhenTheCounterWraps) {
  clock.now = 0xFFFFFF00u;  // 256 ms before the counter wraps
  // Each reading of the clock moves it by 400 ms, so a second has passed after three steps. The
  // counter then stands at 1200 - 256 = 944, less than at the start. Only an unsigned difference
  // still gives 1200.
  clock.step_per_read = 400;
  // Any cursor other than the default will do; the check must put this one back, not the default.
  screen.cursor = 5;
  // The misspelt word comes last, so the loop reads ten words without a stop and the time can run
  // out.
  const AnsiString many = "cat dog saw sat on mat go hello world there teh";
  Check(many);
  EXPECT_EQ(screen.set, (std::vector<platform::TCursor>{platform::crHourGlass, 5}));
  spell->CommandCancel();
  screen.set.clear();
  spell->SetUseHourglassCursor(false);
  Check(many);
  EXPECT_TRUE(screen.set.empty());
  spell->CommandCancel();
  // The clock stands still, so no second passes and the cursor is left alone.
  clock.step_per_read = 0;
  spell->SetUseHourglassCursor(true);
  Check(many);
  EXPECT_TRUE(screen.set.empty());
  spell->CommandCancel();
}

// The hourglass of a loop that reads to the end is still up while the check completes.
TEST_F(InteractiveCheck, TheHourglassGoesAfterTheCompletion) {
  clock.step_per_read = 400;
  screen.cursor = 5;
  std::vector<platform::TCursor> at_completion;
  // Takes the cursor at the moment of completion; screen.set alone would show the changes but not
  // when the completion came between them.
  spell->OnCompleteCheck = [&](platform::TObject*) { at_completion.push_back(screen.cursor); };
  Check("cat dog saw sat on mat go hello world there");
  EXPECT_EQ(at_completion, (std::vector<platform::TCursor>{platform::crHourGlass}));
  EXPECT_EQ(screen.set, (std::vector<platform::TCursor>{platform::crHourGlass, 5}));
  EXPECT_FALSE(spell->CheckRunning);
}

TEST_F(InteractiveCheck, PromotesTheBusiestDictionaryAfterTheHundredthWord) {
  int promotions = 0;
  // Counts the calls and still passes them on, so the component works as usual.
  struct Counting : TLexiumSpellBase {
    using TLexiumSpellBase::TLexiumSpellBase;
    int* count = nullptr;
    void PromoteBusiestDictionary() override {
      ++*count;
      TLexiumSpellBase::PromoteBusiestDictionary();
    }
  };
  Counting counting(nullptr);
  counting.count = &promotions;
  counting.ChangeConfigStorage(csNone);
  platform::TStringList folders;
  folders.Add("C:\\dict");
  counting.ChangeConfigDictionaryDir(folders);
  AnsiString words;
  // 150 words, well past the hundredth, so a promotion repeated later would show in the count.
  for (int i = 0; i < 50; ++i) words += "cat dog mat ";
  counting.CheckString(words);  // silent, synchronous, no stop
  EXPECT_EQ(promotions, 2);  // at the start, after the 100th word
  // The countdown is used up, so the last 50 words bring no further promotion.
  EXPECT_EQ(counting.PromoteAfterWords, 0);
}

// ---- The mends ----

TEST_F(InteractiveCheck, CompleteCheckRunsOncePerCheck) {
  int completes = 0;
  spell->OnCompleteCheck = [&](platform::TObject*) {
    ++completes;
    // The completion is already under way, so both calls have to come back without effect.
    // Otherwise they would raise this event again and again.
    spell->StopCheck(true);  // a second completion from inside the first
    spell->CommandCancel();
  };
  Check("teh");
  spell->CommandCancel();
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(spell->CheckRunning);
}

TEST_F(InteractiveCheck, AHandlerThatEndsTheCheckStopsTheLoopCleanly) {
  struct Case {
    const char* where;
  };
  // Each row ends the check from another event. The first comes up at "cat", the other three while
  // "hte", the first word, is being corrected.
  const Case cases[] = {{"word"}, {"before-change"}, {"replace"}, {"undo-record"}};
  Active()->AddAutoCorrect("hte", "the");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const std::string where = c.where;
    // The handlers are assigned again in each row because they refer to that row's where.
    spell->ChangeOnWordCheck([&](platform::TObject*, const AnsiString& w, TWordCheckType&, AnsiString&) {
      if (where == "word" && w == "cat") spell->StopCheck(true);
    });
    spell->OnBeforeChange = [&](platform::TObject*) {
      if (where == "before-change") spell->StopCheck(true);
    };
    spell->OnParserReplaceWord = [&](platform::TObject*, bool before, const AnsiString&, int) {
      if (where == "replace" && !before) spell->StopCheck(true);
    };
    spell->OnParserUndoLast = [&](platform::TObject*, int, TSpellAction, int) {
      if (where == "undo-record") spell->StopCheck(true);
    };
    stops.clear();
    Check("hte cat teh dgo");
    EXPECT_FALSE(spell->CheckRunning);
    // "teh" must not be reached: after each event the loop has to look whether the check still
    // runs before it touches the parser again.
    EXPECT_TRUE(stops.empty());
  }
}

TEST_F(InteractiveCheck, ASynchronousCheckThatNobodyCanAnswerDoesNotWait) {
  // With the silent interface this listener was the only one who could answer.
  spell->OnPromptWord = nullptr;
  spell->SetSynchronousCheck(true);
  Check("cat teh");  // silent, no listener: cancelled instead of waiting forever
  EXPECT_FALSE(spell->CheckRunning);
  EXPECT_TRUE(spell->CheckCancelled);
  EXPECT_EQ(spell->BusyCount, 0);
  // A listener that never answers, and a script that runs dry: the check ends, the test
  // sees the error.
  spell->OnPromptWord = [](platform::TObject*, const AnsiString&, bool) {};
  // Now there is a listener, so the check does wait. Nothing is queued, and the empty script
  // throws out of the wait, which has to end the check and release the busy count.
  EXPECT_THROW(Check("cat teh"), platform::ScriptRanDry);
  EXPECT_FALSE(spell->CheckRunning);
  EXPECT_EQ(spell->BusyCount, 0);
}

TEST_F(InteractiveCheck, AnExceptionFromAHandlerLeavesTheCheckRunningUntilACommand) {
  // Two seconds per reading bring the hourglass up at once, so the test can see that it goes when
  // the handler throws.
  clock.step_per_read = 2000;
  spell->ChangeOnWordCheck([&](platform::TObject*, const AnsiString& w, TWordCheckType&, AnsiString&) {
    if (w == "cat") throw std::runtime_error("handler failed");
  });
  Check("teh cat dog");
  clock.step_per_read = 2000;
  EXPECT_THROW(spell->CommandIgnore(), std::runtime_error);
  // The exception ends the loop but not the check. It stays open until a command such as the
  // cancel below ends it.
  EXPECT_TRUE(spell->CheckRunning);
  EXPECT_EQ(screen.cursor, platform::crDefault);  // the hourglass went again
  spell->CommandCancel();
  EXPECT_FALSE(spell->CheckRunning);
}

}  // namespace
}  // namespace lexium
