// The commands that answer a stop of the whole-text check and their undo: each command's
// row (text, dictionaries, cursor), their guards at both kinds of stop, the chained undo of
// the loop's own corrections, the edited line on both parsers, and resuming.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/string_parser.h"
#include "engine/window_parser.h"
#include "tests/support/check_fixture.h"

namespace lexium {
namespace {

using platform::AnsiString;

// Adds a log of the words the check loop reads, so that a test can tell a word that was read again
// from one that was passed over, even where neither makes a stop.
class CheckCommands : public testing_support::CheckTest {
 protected:
  // The words the loop reads from now on.
  void RecordReads() {
    // The handler leaves the verdict and the replacement as they came, so recording does not
    // change where the check stops.
    spell->ChangeOnWordCheck([this](platform::TObject*, const AnsiString& w, TWordCheckType&, AnsiString&) {
      reads.push_back(w);
    });
  }
  std::vector<std::string> reads;
};

TEST_F(CheckCommands, DeleteRepeatedAndItsUndo) {
  Check("the the cat teh");
  ASSERT_EQ(stops, (std::vector<std::string>{"repeated:the the"}));
  spell->CommandDeleteRepeated();
  EXPECT_EQ(text, "the cat teh");
  EXPECT_EQ(stops.back(), "teh");
  spell->CommandUndo();
  EXPECT_EQ(text, "the the cat teh");
  EXPECT_EQ(stops.back(), "repeated:the the");
  // Cursor positions count from 1: the stop is at the first "the", although the copy that made it
  // a repetition starts at 5.
  EXPECT_EQ(Cursor(), 1);
  spell->CommandIgnore();  // behind both copies
  EXPECT_EQ(stops.back(), "teh");
  // "the the cat " is 12 characters long, so "teh" starts at 13.
  EXPECT_EQ(Cursor(), 13);
  spell->CommandCancel();
}

// At a repeated word only Ignore, Ignore Once, Delete Repeated, Undo, Resume and Cancel
// act; at a misspelt word Delete Repeated does nothing.
TEST_F(CheckCommands, GuardsAtBothKindsOfStop) {
  // One row for each command, with whether it should have an effect at a repeated word and at a
  // misspelt one.
  struct Case {
    const char* name;
    void (*command)(TLexiumSpellBase&);
    bool acts_at_repeat, acts_at_misspelt;
  };
  const Case cases[] = {
      {"IgnoreAll", [](TLexiumSpellBase& s) { s.CommandIgnoreAll(); }, false, true},
      {"Change", [](TLexiumSpellBase& s) { s.CommandChange("x"); }, false, true},
      {"ChangeEdited", [](TLexiumSpellBase& s) { s.CommandChangeEdited("zz"); }, false, true},
      {"ChangeAll", [](TLexiumSpellBase& s) { s.CommandChangeAll("x"); }, false, true},
      {"Add", [](TLexiumSpellBase& s) { s.CommandAdd(); }, false, true},
      {"AutoCorrect", [](TLexiumSpellBase& s) { s.CommandAutoCorrect("x"); }, false, true},
      {"DeleteRepeated", [](TLexiumSpellBase& s) { s.CommandDeleteRepeated(); }, true, false},
      {"Ignore", [](TLexiumSpellBase& s) { s.CommandIgnore(); }, true, true},
      {"IgnoreOnce", [](TLexiumSpellBase& s) { s.CommandIgnoreOnce(); }, true, true},
      {"NoOp", [](TLexiumSpellBase& s) { s.CommandNoOp(); }, false, false},
  };
  for (const Case& c : cases) {
    for (const char* start : {"the the", "teh"}) {
      SCOPED_TRACE(std::string(c.name) + " at " + start);
      const bool repeat = std::string(start) == "the the";
      // The trailing "qqq" is a further stop. A command that acts therefore leaves the check
      // waiting there instead of completing it, which the CheckRunning expectation below relies
      // on.
      Check(AnsiString(start) + " qqq");
      const std::size_t before = stops.size();
      c.command(*spell);
      // Either sign is enough: Ignore leaves the text alone but adds the stop "qqq", while
      // DeleteRepeated shows in the text as well.
      const bool acted = stops.size() != before || text != AnsiString(start) + " qqq";
      EXPECT_EQ(acted, repeat ? c.acts_at_repeat : c.acts_at_misspelt);
      EXPECT_TRUE(spell->CheckRunning);
      spell->CommandCancel();
      // The same component serves every row. An entry left behind by IgnoreAll, ChangeAll, Add or
      // AutoCorrect would let "teh" pass without a stop, and the following rows would fail.
      spell->SessionWordList->RemoveIgnore("teh");
      spell->SessionWordList->RemoveAutoCorrect("teh");
      Active()->RemoveIgnore("teh");
      Active()->RemoveAutoCorrect("teh");
    }
  }
  spell->CommandCancel();  // idle: nothing
  spell->CommandUndo();
  EXPECT_FALSE(spell->CheckRunning);
}

TEST_F(CheckCommands, ChangeReadsTheReplacementAgainOnlyWithRecheck) {
  RecordReads();
  Check("teh cat");
  spell->CommandChange("thw");  // itself misspelt: read again and stopped at
  EXPECT_EQ(text, "thw cat");
  EXPECT_EQ(stops.back(), "thw");
  EXPECT_EQ(Cursor(), 1);
  spell->CommandCancel();
  // With the recheck off the loop goes on behind the replacement, so "thw" makes no stop although
  // it is misspelt, and the next one is "xzx".
  spell->SetRecheckReplacedWords(false);
  stops.clear();
  Check("teh xzx");
  spell->CommandChange("thw");
  EXPECT_EQ(stops, (std::vector<std::string>{"teh", "xzx"}));
  spell->CommandCancel();
  // The change is learned.
  ASSERT_NE(spell->LearningDictionary, nullptr);
  AnsiString learned;
  EXPECT_TRUE(spell->LearningDictionary->GetAutoCorrect("teh", learned));
}

TEST_F(CheckCommands, ChangeAllReplacesLaterCopiesAndOneUndoTakesBothBack) {
  Check("teh cat teh xzx");
  spell->CommandChangeAll("the");
  EXPECT_EQ(text, "the cat the xzx");
  EXPECT_EQ(stops, (std::vector<std::string>{"teh", "xzx"}));  // the second without a stop
  // One record is for the command itself and one for the later "teh" that the loop corrected on
  // its own. MadeByCheck marks the second, so that a single undo goes on past it to the user's
  // command.
  ASSERT_EQ(spell->UndoRecords.Count(), 2);
  EXPECT_TRUE(spell->UndoRecords[1]->MadeByCheck);
  AnsiString r;
  EXPECT_TRUE(spell->SessionWordList->GetAutoCorrect("teh", r));
  std::vector<std::string> states;
  // Set only now, after the command, so the notice with state 0 that comes while a command runs is
  // not in this list.
  spell->OnParserUndoLast = [&](platform::TObject*, int state, TSpellAction action, int) {
    states.push_back(std::to_string(state) + ":" + std::to_string(action));
  };
  spell->CommandUndo();
  EXPECT_EQ(text, "teh cat teh xzx");
  // The undo must take the session's correction out too, or the restored "teh" would be replaced
  // again instead of stopping the check.
  EXPECT_FALSE(spell->SessionWordList->GetAutoCorrect("teh", r));
  EXPECT_EQ(stops.back(), "teh");
  EXPECT_EQ(Cursor(), 1);
  EXPECT_EQ(spell->UndoRecords.Count(), 0);
  // A pair of notices, states 1 and 2, for each of the two records that the one undo takes back.
  EXPECT_EQ(states, (std::vector<std::string>{"1:2", "2:2", "1:3", "2:3"}));
  spell->CommandCancel();
}

TEST_F(CheckCommands, IgnoreAllLastsForTheComponentAndItsUndoWithinTheCheck) {
  Check("xzx cat xzx");
  spell->CommandIgnoreAll();
  // Nothing else in the text is misspelt, so the check runs to its end without a Cancel.
  EXPECT_FALSE(spell->CheckRunning);  // the later copy is accepted
  stops.clear();
  Check("xzx");
  EXPECT_TRUE(stops.empty());  // also in a later check
  // Forget the word again, otherwise the next text would not stop at "xzx" at all.
  spell->SessionWordList->RemoveIgnore("xzx");
  Check("xzx cat xzx qqq");
  spell->CommandIgnoreAll();
  EXPECT_EQ(stops.back(), "qqq");
  spell->CommandUndo();
  EXPECT_EQ(stops.back(), "xzx");
  EXPECT_FALSE(spell->SessionWordList->HasIgnoreWord("xzx"));
  // A plain Ignore covers just this copy, so the stop that follows proves that the undo really
  // removed the ignore entry.
  spell->CommandIgnore();
  EXPECT_EQ(stops.back(), "xzx");  // the later copy stops again
  spell->CommandCancel();
}

TEST_F(CheckCommands, AddAndAutoCorrectGoToTheUsersDictionaryAndUndoTakesOutOnlyTheirOwn) {
  ASSERT_NE(Active(), nullptr);
  Check("xzx qqq");
  spell->CommandAdd();
  EXPECT_TRUE(Active()->HasIgnoreWord("xzx"));
  EXPECT_EQ(stops.back(), "qqq");
  spell->CommandUndo();
  EXPECT_FALSE(Active()->HasIgnoreWord("xzx"));
  EXPECT_EQ(stops.back(), "xzx");
  // Has two effects, replacing the word in the text and storing the pair in the user's dictionary,
  // and the undo has to reverse both.
  spell->CommandAutoCorrect("cat");
  EXPECT_EQ(text, "cat qqq");
  AnsiString r;
  EXPECT_TRUE(Active()->GetAutoCorrect("xzx", r));
  EXPECT_EQ(r, "cat");
  spell->CommandUndo();
  EXPECT_EQ(text, "xzx qqq");
  EXPECT_FALSE(Active()->GetAutoCorrect("xzx", r));
  spell->CommandCancel();

  // A word the dictionary held already (made to stop by a handler) stays after undo.
  Active()->AddIgnore("zzq");
  // The dictionary would accept "zzq", so the handler denies it to get a stop at which Add finds
  // its word already there.
  spell->ChangeOnWordCheck([](platform::TObject*, const AnsiString& w, TWordCheckType& v, AnsiString&) {
    if (w == "zzq") v = wcDenied;
  });
  Check("zzq qqq");
  spell->CommandAdd();
  spell->CommandUndo();
  // Add put nothing new into the dictionary here, so its undo has nothing to remove; deleting the
  // word regardless would lose an entry the user made earlier.
  EXPECT_TRUE(Active()->HasIgnoreWord("zzq"));
  spell->CommandCancel();
}

TEST_F(CheckCommands, WithoutAUsersDictionaryAddSkipsAndAutoCorrectOnlyReplaces) {
  // Holds the dictionary while the component has none. The release at the end hands the pointer
  // back without freeing the object.
  std::unique_ptr<TCustomDictionary> kept(std::exchange(spell->ActiveUserDictionary, nullptr));
  Check("xzx qqq");
  spell->CommandAdd();
  EXPECT_EQ(stops.back(), "qqq");
  // Add changed no dictionary here, yet it still counts as a step that can be undone, so the check
  // returns to "xzx".
  spell->CommandUndo();
  EXPECT_EQ(stops.back(), "xzx");
  spell->CommandAutoCorrect("cat");
  EXPECT_EQ(text, "cat qqq");
  spell->CommandUndo();
  EXPECT_EQ(text, "xzx qqq");
  spell->CommandCancel();
  spell->ActiveUserDictionary = kept.release();
}

TEST_F(CheckCommands, UndoWithNothingToTakeBackKeepsWaiting) {
  // With -1 no command has been given yet, so there is nothing to undo. With 0 an Ignore has gone
  // through but can't be taken back.
  for (int max_undo : {-1, 0}) {
    spell->SetMaxUndo(max_undo);
    Check("xzx qqq");
    if (max_undo == 0) spell->CommandIgnore();
    const auto before = stops.size();
    spell->CommandUndo();
    EXPECT_EQ(stops.size(), before);
    EXPECT_TRUE(spell->CheckRunning);
    spell->CommandCancel();
  }
}

// Each command is given at the second word and undone at once, which must restore the text, the
// stop and the cursor whatever the action was.
TEST_F(CheckCommands, UndoStatesAndCursorForEachAction) {
  struct Case {
    const char* name;
    void (*command)(TLexiumSpellBase&);
    TSpellAction action;
  };
  const Case cases[] = {
      {"Ignore", [](TLexiumSpellBase& s) { s.CommandIgnore(); }, saIgnore},
      {"IgnoreAll", [](TLexiumSpellBase& s) { s.CommandIgnoreAll(); }, saIgnoreAll},
      {"Change", [](TLexiumSpellBase& s) { s.CommandChange("cat"); }, saChange},
      {"ChangeAll", [](TLexiumSpellBase& s) { s.CommandChangeAll("cat"); }, saChangeAll},
      {"Add", [](TLexiumSpellBase& s) { s.CommandAdd(); }, saAdd},
      {"AutoCorrect", [](TLexiumSpellBase& s) { s.CommandAutoCorrect("cat"); }, saAutoCorrect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> states;
    spell->OnParserUndoLast = [&](platform::TObject*, int state, TSpellAction action, int) {
      states.push_back(std::to_string(state) + ":" + std::to_string(action));
    };
    Check("dog xzx qqq");
    c.command(*spell);
    spell->CommandUndo();
    const std::string a = std::to_string(c.action);
    // State 0 comes while the command itself runs; 1 and 2 enclose the undo.
    EXPECT_EQ(states, (std::vector<std::string>{"0:" + a, "1:" + a, "2:" + a}));
    EXPECT_EQ(text, "dog xzx qqq");
    EXPECT_EQ(stops.back(), "xzx");
    // "dog " takes up positions 1 to 4, so "xzx" starts at 5.
    EXPECT_EQ(Cursor(), 5);
    spell->CommandCancel();
    // The handler refers to this row's states, which ends with the row, so it must not stay set.
    spell->OnParserUndoLast = nullptr;
    spell->SessionWordList->RemoveIgnore("xzx");
    spell->SessionWordList->RemoveAutoCorrect("xzx");
  }
}

// The record being undone stays in the list while its text is restored, and goes just
// before the last notice of the undo.
TEST_F(CheckCommands, HandlersDuringAnUndoStillSeeItsRecord) {
  std::vector<std::string> seen;
  const auto records = [this] { return std::to_string(spell->UndoRecords.Count()); };
  spell->OnParserUndoLast = [&](platform::TObject*, int state, TSpellAction, int) {
    seen.push_back("undo" + std::to_string(state) + " " + records());
  };
  // Logs just the replacement that puts "xzx" back, the one made by the undo.
  spell->OnParserReplaceWord = [&](platform::TObject*, bool before, const AnsiString& r, int) {
    if (r == "xzx") seen.push_back(std::string(before ? "before " : "after ") + records());
  };
  Check("dog xzx qqq");
  spell->CommandChange("cat");
  // Drops what the change itself reported, so that the list below holds the undo alone.
  seen.clear();
  spell->CommandUndo();
  EXPECT_EQ(seen, (std::vector<std::string>{"undo1 1", "before 1", "after 1", "undo2 0"}));
  EXPECT_EQ(text, "dog xzx qqq");
  // A handler that empties the list meanwhile: the undo still ends cleanly.
  spell->CommandChange("cat");
  spell->OnParserUndoLast = [&](platform::TObject*, int state, TSpellAction, int) {
    // Empties the list at the first notice, before the text is restored: the undo must still know
    // the old text without finding its record there.
    if (state == 1) spell->UndoRecords.Clear();
  };
  spell->CommandUndo();
  EXPECT_EQ(text, "dog xzx qqq");
  EXPECT_EQ(spell->UndoRecords.Count(), 0);
  spell->CommandCancel();
}

// "I saw teh dogg." edited into "I saw the dog.": head 7, tail 2, old "eh dog", new "he do".
TEST_F(CheckCommands, EditedLineOnTheStringParser) {
  RecordReads();
  // The two trailing blanks are not part of the line handed to CommandChangeEdited, yet they must
  // still be there afterwards.
  Check("I saw teh dogg.  ");
  reads.clear();
  spell->CommandChangeEdited("I saw the dog.");
  EXPECT_EQ(text, "I saw the dog.  ");
  ASSERT_EQ(spell->UndoRecords.Count(), 0);  // the check has completed
  EXPECT_EQ(reads, (std::vector<std::string>{"the", "dog"}));  // from the start of "the"
  Check("I saw teh dogg.");
  spell->SetRecheckReplacedWords(false);
  reads.clear();
  spell->CommandChangeEdited("I saw the dog.");
  // Only the word the check had stopped at is passed over. "dog" was changed by the same edit but
  // lies behind it, so it is read.
  EXPECT_EQ(reads, (std::vector<std::string>{"dog"}));
}

TEST_F(CheckCommands, EditedLineOnTheWindowParserAndItsUndo) {
  platform::TMemo memo(nullptr);
  memo.SetText("a cat\r\nI saw teh dogg.\r\nqqq");
  RecordReads();
  spell->CheckEditControl(&memo, 2);
  ASSERT_EQ(stops.back(), "teh");
  reads.clear();
  spell->CommandChangeEdited("I saw the dog.");
  EXPECT_EQ(memo.Text(), "a cat\r\nI saw the dog.\r\nqqq");
  // Reading goes back to the start of the edited word and then runs on into the next line, where
  // "qqq" stops it and keeps the undo record available.
  EXPECT_EQ(reads, (std::vector<std::string>{"the", "dog", "qqq"}));
  ASSERT_EQ(spell->UndoRecords.Count(), 1);
  const TLexiumUndo& record = *spell->UndoRecords[0];
  EXPECT_TRUE(record.LineEdit);
  EXPECT_EQ(record.OldText, "eh dog");
  EXPECT_EQ(record.NewText, "he do");
  EXPECT_EQ(record.WordX, 7);
  EXPECT_EQ(record.WordY, 1);
  spell->CommandUndo();
  EXPECT_EQ(memo.Text(), "a cat\r\nI saw teh dogg.\r\nqqq");
  EXPECT_EQ(stops.back(), "teh");
  spell->CommandCancel();
}

TEST_F(CheckCommands, AnUnchangedEditedLineIsAnAssertionError) {
  // The blank and the line break at the end do not count in the comparison, so the line given
  // below equals this one although the texts differ.
  Check("I saw teh dogg. \r\n");
  EXPECT_THROW(spell->CommandChangeEdited("I saw teh dogg."), EAssertionFailed);
  EXPECT_EQ(text, "I saw teh dogg. \r\n");
  // The refusal comes before anything is touched: same text, no undo record, and the check still
  // waits at "teh".
  EXPECT_TRUE(spell->CheckRunning);
  EXPECT_EQ(spell->UndoRecords.Count(), 0);
  spell->CommandCancel();
}

TEST_F(CheckCommands, ResumeFromTheEarlierOfTheCaretAndTheLastStop) {
  platform::TMemo memo(nullptr);
  struct Case {
    bool from_last;
    int caret;  // where the user left the caret
    const char* next_stop;
  };
  // "xzx cat\r\nqqq dog\r\nzzq": xzx at 0, qqq at 9, zzq at 18; the check waits at qqq.
  const Case cases[] = {
      {true, 18, "qqq"},  // caret further down: from just before the last stop
      {true, 0, "xzx"},   // caret up: from the caret
      {false, 18, "zzq"},  // without ResumeFromLastPosition always from the caret
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caret);
    memo.SetText("xzx cat\r\nqqq dog\r\nzzq");
    spell->SetResumeFromLastPosition(c.from_last);
    spell->CheckEditControl(&memo, 2);
    // Moves the check from "xzx" on to "qqq" and leaves something that could be undone, which the
    // resume must then discard.
    spell->CommandIgnore();
    ASSERT_EQ(stops.back(), "qqq");
    memo.SetSel(c.caret, 0);
    spell->CommandResume();
    EXPECT_EQ(stops.back(), c.next_stop);
    // The user may have edited the control in the meantime, so positions recorded before a resume
    // can no longer be relied on.
    EXPECT_EQ(spell->UndoRecords.Count(), 0);
    spell->CommandCancel();
  }
}

TEST_F(CheckCommands, TheRepeatedWordTestRestartsAfterAResume) {
  platform::TMemo memo(nullptr);
  memo.SetText("go go teh");
  spell->CheckEditControl(&memo, 2);
  ASSERT_EQ(stops.back(), "repeated:go go");
  spell->CommandIgnore();
  ASSERT_EQ(stops.back(), "teh");
  // Offsets count from 0 here: "go " fills 0 to 2, so the second "go" starts at 3.
  memo.SetSel(3, 0);  // the user puts the caret on the second "go"
  spell->SetResumeFromLastPosition(false);
  spell->CommandResume();
  // If the loop still remembered a "go" from before the resume, it would stop here at "repeated:go
  // go" instead.
  EXPECT_EQ(stops.back(), "teh");  // the second copy alone is no repeated word
  spell->CommandCancel();
}

TEST_F(CheckCommands, CancelLeavesTheWordMarkedAndEndsTheCheck) {
  int completes = 0;
  spell->OnCompleteCheck = [&](platform::TObject*) { ++completes; };
  Check("cat teh dog");
  spell->CommandCancel();
  EXPECT_FALSE(spell->CheckRunning);
  EXPECT_TRUE(spell->CheckCancelled);
  // A cancelled check reports its completion as well, and does so once.
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(text, "cat teh dog");
}

}  // namespace
}  // namespace lexium
