// The plug-in's options file: reading, writing through ".tmp" with a ".bak", and every
// failure on the way.
#include "tests/plugin/plugin_in_process.h"

#include <map>

#include "platform/user_path.h"

#include "tests/support/child_processes.h"
#include "tests/support/scoped_temp_dir.h"

namespace quorspell_test {
namespace {

// Keys into the fake's file map, so the spelling must match what OptionsFileName returns. The two
// names below are built from this one and must stay after it, as these globals are initialised in
// order.
const AnsiString kFile = "C:\\Quor\\UserData\\QuorSpell_advoptions.cfg";
const AnsiString kTmp = kFile + ".tmp";
const AnsiString kBak = kFile + ".bak";

// What a save writes with the boxes at "0110", compared byte for byte: CRLF line ends, and an
// empty line after each section, the last one included. A new option changes this text and the
// four-digit strings below.
const char* const kDefaultFile =
    "[Information]\r\nFile Identification=QuorSpell\r\nVersion=1.04.01\r\n\r\n"
    "[Settings]\r\nFirstUse=0\r\nCheckBoxTriggerSpellingResearch=1\r\n"
    "CheckBoxTriggerThesaurusResearch=1\r\nCheckBoxTriggerPasteIntoActiveWindow=0\r\n\r\n";

class OptionsFileTest : public InProcessTest {
 protected:
  // One digit a box, in the order first use, spelling, thesaurus, paste. "0110" is the state after
  // a start without a file: both research boxes on, the other two off.
  std::string Boxes() const {
    std::string s;
    for (auto* box : {form->CheckBoxFirstUse, form->CheckBoxTriggerSpellingResearch,
                      form->CheckBoxTriggerThesaurusResearch, form->CheckBoxTriggerPasteIntoActiveWindow})
      s += box->Checked ? '1' : '0';
    return s;
  }
};

TEST_F(OptionsFileTest, FileNameIsTheUserDataFolderAndAFixedName) {
  EXPECT_EQ(form->OptionsFileName(), kFile);
  // Folder and name are joined as they stand, with no separator put between them, so the folder
  // has to bring its own trailing backslash.
  std::strcpy(quorspell::UserDataDir, "C:\\Quor\\UserData");
  EXPECT_EQ(form->OptionsFileName(), "C:\\Quor\\UserDataQuorSpell_advoptions.cfg");
}

TEST_F(OptionsFileTest, DefaultSaveOnACleanFolder) {
  form->StartUp();
  EXPECT_EQ(Boxes(), "0110");
  EXPECT_TRUE(form->SaveOptions());
  EXPECT_EQ(files.fake.files[kFile], kDefaultFile);
  // With no earlier file there is nothing to back up, so a first save leaves no .bak.
  EXPECT_FALSE(files.fake.FileExists(kBak));
  EXPECT_FALSE(files.fake.FileExists(kTmp));
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(OptionsFileTest, SecondSaveKeepsTheFirstAsBackup) {
  form->StartUp();
  ASSERT_TRUE(form->SaveOptions());
  form->CheckBoxTriggerPasteIntoActiveWindow->Checked = true;
  ASSERT_TRUE(form->SaveOptions());
  // The backup is the file as it was just before this save, so it still has the paste box at 0
  // while the file has 1.
  EXPECT_EQ(files.fake.files[kBak], kDefaultFile);
  EXPECT_NE(files.fake.files[kFile].find("CheckBoxTriggerPasteIntoActiveWindow=1"), std::string::npos);
  EXPECT_FALSE(files.fake.FileExists(kTmp));
}

TEST_F(OptionsFileTest, ReadingFlags) {
  // Each case starts from "1110". A value that is no integer, such as "yes" or an empty one,
  // leaves its box alone; any other number than zero ticks it, so 5 and -1 do, and 0X0 clears it.
  // In the second case the key matches in lower case with blanks around "=", while the line behind
  // ";" is skipped, which gives "1010".
  struct Case {
    const char* settings;
    const char* boxes;  // FirstUse, spelling, thesaurus, paste after the read
  } cases[] = {
      {"CheckBoxTriggerSpellingResearch=0\r\nCheckBoxTriggerPasteIntoActiveWindow=0x1\r\n", "1011"},
      {"checkboxtriggerspellingresearch = 0\r\n;CheckBoxTriggerThesaurusResearch=0\r\n", "1010"},
      {"CheckBoxTriggerPasteIntoActiveWindow=5\r\nCheckBoxTriggerThesaurusResearch=yes\r\n", "1111"},
      {"CheckBoxTriggerSpellingResearch=\r\nCheckBoxTriggerThesaurusResearch=0X0\r\n", "1100"},
      {"FirstUse=0\r\nCheckBoxTriggerSpellingResearch=-1\r\n", "0110"},
      // A value in double quotes is taken as it stands, and so is no integer.
      {"CheckBoxTriggerSpellingResearch=\"0\"\r\nCheckBoxTriggerPasteIntoActiveWindow=\"1\"\r\n", "1110"},
  };
  for (const Case& c : cases) {
    // Set anew for each case, because a value that is not read keeps the box as it was and the
    // case before would show through.
    form->CheckBoxFirstUse->Checked = true;
    form->CheckBoxTriggerSpellingResearch->Checked = true;
    form->CheckBoxTriggerThesaurusResearch->Checked = true;
    form->CheckBoxTriggerPasteIntoActiveWindow->Checked = false;
    // The section names are in another case and the "=" has blanks around it, and the file is
    // still accepted. Only the identification's value has to match exactly.
    files.fake.files[kFile] = std::string("[information]\r\nFile Identification = QuorSpell\r\n[SETTINGS]\r\n") +
                              c.settings;
    EXPECT_TRUE(form->LoadOptions()) << c.settings;
    EXPECT_EQ(Boxes(), c.boxes) << c.settings;
  }
  EXPECT_TRUE(messages.shown.empty());
}

// The form has not been started, so "1110" is how its boxes stand at first, with first use still
// ticked. A file with the right identification but no settings counts as read.
TEST_F(OptionsFileTest, MissingSectionLeavesTheBoxes) {
  files.fake.files[kFile] = "[Information]\r\nFile Identification=QuorSpell\r\n";
  EXPECT_TRUE(form->LoadOptions());
  EXPECT_EQ(Boxes(), "1110");
}

TEST_F(OptionsFileTest, RefusedAndUnreadableFiles) {
  const std::string refused = "Error: " + platform::UserPath(kFile) +
                              " is not a configuration file for this plugin. Please delete it if this "
                              "problem persists.";
  // Another case, or the right name in double quotes: refused, nothing read.
  for (const char* identification : {"quorspell", "\"QuorSpell\""}) {
    messages.shown.clear();
    files.fake.files[kFile] = std::string("[Information]\r\nFile Identification=") + identification +
                              "\r\n[Settings]\r\nCheckBoxTriggerSpellingResearch=0\r\n";
    EXPECT_FALSE(form->LoadOptions()) << identification;
    EXPECT_EQ(messages.shown, std::vector<std::string>{refused}) << identification;
    // The file asks for the spelling box to be cleared, so an unchanged "1110" shows that the
    // identification is checked before any setting is applied.
    EXPECT_EQ(Boxes(), "1110") << identification;
  }

  messages.shown.clear();
  files.fake.unreadable.insert(kFile);
  EXPECT_FALSE(form->LoadOptions());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0], "Error loading QuorSpell plugin configuration file '" + platform::UserPath(kFile) + "'.");
  EXPECT_EQ(Boxes(), "1110");

  files.fake.files.clear();
  EXPECT_FALSE(form->LoadOptions());  // no file: nothing shown
  // The list is not cleared after the unreadable file, so the 1 is that earlier message and the
  // missing file has added none.
  EXPECT_EQ(messages.shown.size(), 1u);
}

// The file says FirstUse=1 but the box ends at 0, as the start clears it after reading. The second
// StartUp finds a file with the spelling box at 1 and must not read it, or changes made in the
// window would be lost.
TEST_F(OptionsFileTest, StartUpReadsOnceAndClearsFirstUse) {
  files.fake.files[kFile] = "[Information]\r\nFile Identification=QuorSpell\r\n[Settings]\r\nFirstUse=1\r\nCheckBoxTriggerSpellingResearch=0\r\n";
  form->StartUp();
  EXPECT_EQ(Boxes(), "0010");
  files.fake.files[kFile] = "[Information]\r\nFile Identification=QuorSpell\r\n[Settings]\r\nCheckBoxTriggerSpellingResearch=1\r\n";
  form->StartUp();
  EXPECT_EQ(Boxes(), "0010");
}

TEST_F(OptionsFileTest, LeftoverTemporaryFileIsKept) {
  form->StartUp();
  // Its pairs are written back as they stood: quotes, escapes and "=" in values included.
  const std::string extra = "[Extra]\r\nKey=Value\r\nQuoted=\"as it stands\"\r\nEscaped=\"a\\x3Db\"\r\nEq=x=y\r\n";
  files.fake.files[kTmp] = extra;
  ASSERT_TRUE(form->SaveOptions());
  // The save adds its own sections behind what the .tmp already held, with an empty line between,
  // and the result becomes the file. A .tmp is therefore never simply overwritten: it may hold the
  // only copy of something.
  EXPECT_EQ(files.fake.files[kFile], extra + "\r\n" + std::string(kDefaultFile));
}

TEST_F(OptionsFileTest, TemporaryFileThatCannotBeReadOrWritten) {
  form->StartUp();
  files.fake.files[kFile] = "old";
  files.fake.files[kTmp] = "junk";
  files.fake.unreadable.insert(kTmp);
  EXPECT_THROW(form->SaveOptions(), std::exception);
  // The first fault and its junk are taken away, so the second exception can come only from the
  // failing write.
  files.fake.unreadable.clear();
  files.fake.files.erase(kTmp);
  files.fake.fail_writes = true;
  EXPECT_THROW(form->SaveOptions(), std::exception);
  // Both failures strike at the .tmp, ahead of the backup and the replacement, so the old file
  // stands and no .bak appears.
  EXPECT_EQ(files.fake.files[kFile], "old");
  EXPECT_FALSE(files.fake.FileExists(kBak));
}

TEST_F(OptionsFileTest, OkWithAFailingSaveReportsAndKeepsTheWindowOpen) {
  form->StartUp();
  form->Show();
  files.fake.fail_writes = true;
  // SaveOptions throws when the .tmp cannot be written. The button has to turn that into one
  // message and leave the window open, so that the same choices can be saved by a second click.
  form->ButtonOk->Click();
  EXPECT_TRUE(form->Visible);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].find(platform::UserPath(kTmp)), std::string::npos);
  files.fake.fail_writes = false;
  form->ButtonOk->Click();
  EXPECT_FALSE(form->Visible);
  EXPECT_EQ(files.fake.files[kFile], kDefaultFile);
}

// The steps of a save in the fake: the .tmp's write (3 steps), the .bak's copy (3), the
// file's replacement (3), the .tmp's removal (1).
constexpr int kReplaceStep = 7;

TEST_F(OptionsFileTest, FailedReplaceIsReportedAndNothingIsLost) {
  form->StartUp();
  // This first save is needed for the step count: only with a file present is a .bak copied. The
  // .tmp takes steps 1 to 3 and the .bak 4 to 6, so step 7 is the first of the replacement.
  ASSERT_TRUE(form->SaveOptions());
  form->CheckBoxTriggerSpellingResearch->Checked = false;
  files.fake.fail_step = kReplaceStep;
  // The count has run on through the first save and must start again at zero for the failing step
  // to fall where it is meant to.
  files.fake.steps = 0;
  EXPECT_FALSE(form->SaveOptions());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].find(platform::UserPath(kFile) + " could not be replaced"), std::string::npos) << messages.shown[0];
  EXPECT_NE(messages.shown[0].find(platform::UserPath(kTmp)), std::string::npos) << messages.shown[0];
  // The old options in the file and in the backup, the new ones in the temporary file.
  EXPECT_EQ(files.fake.files[kFile], kDefaultFile);
  // The backup was already copied when the replacement failed, so it equals the file that is still
  // in place.
  EXPECT_EQ(files.fake.files[kBak], kDefaultFile);
  EXPECT_NE(files.fake.files[kTmp].find("CheckBoxTriggerSpellingResearch=0"), std::string::npos);

  // A temporary file that cannot be removed holds what the file holds: the save is done.
  files.fake.fail_step = 0;
  // The .tmp left by the failed save is still there, and now it cannot be removed either. The save
  // must return true all the same and show nothing new: the count of 1 is the message from before.
  files.fake.fail_deletes = true;
  EXPECT_TRUE(form->SaveOptions());
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(files.fake.files[kFile].find("CheckBoxTriggerSpellingResearch=0"), std::string::npos);
  EXPECT_EQ(files.fake.files[kTmp], files.fake.files[kFile]);
}

TEST_F(OptionsFileTest, OkWhileAnotherLauncherSavesKeepsTheWindowOpen) {
  form->StartUp();
  form->Show();
  // The fault is set on the file's own name with ".lock" added. Neither the file nor a .tmp may
  // appear below, so the lock must be had before the first write.
  files.fake.lock_faults[kFile + ".lock"] = platform::LockStatus::TimedOut;
  form->ButtonOk->Click();
  EXPECT_TRUE(form->Visible);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].find(platform::UserPath(kFile) + " is in use by another program"), std::string::npos);
  EXPECT_FALSE(files.fake.FileExists(kFile));
  EXPECT_FALSE(files.fake.FileExists(kTmp));
  files.fake.lock_faults.clear();
  form->ButtonOk->Click();
  EXPECT_FALSE(form->Visible);
  EXPECT_EQ(files.fake.files[kFile], kDefaultFile);
  // A lock still held after a finished save would keep the next launcher out.
  EXPECT_TRUE(files.fake.held_locks.empty());
  // Reading goes on without the lock when it cannot be had; a wait for it is said.
  for (const auto fault : {platform::LockStatus::TimedOut, platform::LockStatus::Failed}) {
    messages.shown.clear();
    files.fake.lock_faults[kFile + ".lock"] = fault;
    EXPECT_TRUE(form->LoadOptions());
    // Only the timed-out wait has its message checked; for the failed lock it is enough that the
    // options are read.
    if (fault == platform::LockStatus::TimedOut) {
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_EQ(messages.shown[0], platform::UserPath(kFile) + " is in use by another program (its lock " +
                                       platform::UserPath(kFile + ".lock") +
                                       " was not released within 0.0 seconds); it was read as it is.");
    }
  }
}

// A message box left open must keep no other launcher from the options file.
TEST_F(OptionsFileTest, MessagesAreShownWithTheLockLetGo) {
  // Stands in for the fixture's message boxes and notes how many locks the fake holds at the
  // moment each message is shown. It keeps a reference to the fake, so it must not outlive it.
  struct LocksAtEachMessage final : platform::IMessageBoxes {
    explicit LocksAtEachMessage(platform::FakeFileServices& f) : fake(f) {}
    void ShowMessage(const AnsiString&) override { held.push_back(fake.held_locks.size()); }
    int MessageDlg(const AnsiString&, const AnsiString&, platform::TMsgDlgType, platform::TMsgDlgButtons) override {
      return platform::ClosedBoxAnswer(platform::mbOK);
    }
    platform::FakeFileServices& fake;
    std::vector<std::size_t> held;
  } boxes(files.fake);
  platform::SetMessageBoxes(&boxes);
  form->StartUp();
  ASSERT_TRUE(form->SaveOptions());
  // The second round starts with the .tmp the first one left, so a failed save is tried both
  // without and with a leftover.
  for (int i = 0; i < 2; ++i) {
    files.fake.fail_step = kReplaceStep;
    files.fake.steps = 0;
    EXPECT_FALSE(form->SaveOptions());
  }
  files.fake.fail_step = 0;
  files.fake.files[kFile] = "[Information]\r\nFile Identification=other\r\n";
  EXPECT_FALSE(form->LoadOptions());
  files.fake.unreadable.insert(kFile);
  EXPECT_FALSE(form->LoadOptions());
  // Two failed saves, one refused file and one unreadable file make four messages, each with no
  // lock held. The braces list four elements, and the outer parentheses keep their commas from
  // splitting the macro's arguments.
  EXPECT_EQ(boxes.held, (std::vector<std::size_t>{0, 0, 0, 0}));
  // The local object dies at the end of the test, so the fixture's boxes must be back in place
  // before that.
  platform::SetMessageBoxes(&messages);
}

TEST_F(OptionsFileTest, LaunchersSavingAndReadingAtOnceLoseNothing) {
  if (testing_support::kWindows) GTEST_SKIP() << testing_support::kNeedsFork;
  testing_support::ScopedTempDir dir;
  ASSERT_TRUE(dir.ok());
  // The fake lives in one process's memory and could not be shared by the children, so the test
  // leaves it for files in a real folder.
  platform::SetFileServices(nullptr);
  // The backslash is needed because OptionsFileName adds none.
  std::strcpy(quorspell::UserDataDir, (dir.Path() + "\\").c_str());
  const AnsiString file = form->OptionsFileName();
  // Child 0 only reads, and reading returns false when there is no file, so one must exist before
  // the children start.
  ASSERT_TRUE(form->SaveOptions());
  // Child 0 reads the options over and over; the others press OK over and over.
  const int failed = testing_support::RunInChildren(4, [&](int child) {
    for (int i = 0; i < 25; ++i) {
      try {
        // The box flips on every round, so each save has a change to write. In round 0 children 1
        // and 3 tick it while child 2 clears it, which sets the savers against each other.
        form->CheckBoxTriggerPasteIntoActiveWindow->Checked = (i + child) % 2 != 0;
        if (!(child == 0 ? form->LoadOptions() : form->SaveOptions())) return false;
      } catch (...) {
        return false;
      }
    }
    // After the fork each child has its own copy of the list, so it has to be checked here; the
    // parent's check at the end sees only the parent's messages.
    return messages.shown.empty();
  });
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(platform::FileExists(file));
  EXPECT_FALSE(platform::FileExists(file + ".tmp"));
  EXPECT_TRUE(form->LoadOptions());
  // The streamed shown[0] is evaluated only when the check fails, and then the list is not empty.
  EXPECT_TRUE(messages.shown.empty()) << messages.shown[0];
}

// Another launcher's OK between this window's read and its OK stays: only the boxes this
// window changed are written over the file as it is then.
TEST_F(OptionsFileTest, OkKeepsWhatAnotherLauncherSavedMeanwhile) {
  form->StartUp();
  ASSERT_TRUE(form->SaveOptions());
  std::string other = kDefaultFile;
  // The text sought is 23 characters long and so is its replacement, so just the digit changes. It
  // is the tail of the full key name, which is enough to find it.
  other.replace(other.find("PasteIntoActiveWindow=0"), 23, "PasteIntoActiveWindow=1");
  files.fake.files[kFile] = other;
  // This window still shows the paste box cleared, as it read it, while the file now has it set.
  // Only the spelling box differs from what was read, so only that one may be written.
  form->CheckBoxTriggerSpellingResearch->Checked = false;
  ASSERT_TRUE(form->SaveOptions());
  const std::string& now = files.fake.files[kFile];
  EXPECT_NE(now.find("CheckBoxTriggerSpellingResearch=0"), std::string::npos) << now;
  EXPECT_NE(now.find("CheckBoxTriggerPasteIntoActiveWindow=1"), std::string::npos) << now;
  // The backup holds the other launcher's version, the file as this save found it, and not the one
  // this window read.
  EXPECT_EQ(files.fake.files[kBak], other);
  // The box changed back is a change too.
  form->CheckBoxTriggerSpellingResearch->Checked = true;
  ASSERT_TRUE(form->SaveOptions());
  // Spelling is back at 1 and the other launcher's paste setting has outlasted two saves from this
  // window, so the file is that launcher's again, byte for byte.
  EXPECT_EQ(files.fake.files[kFile], other);
}

// A stored value no start can read is no other launcher's choice: OK writes the box as the
// window shows it, so the next start shows it too.
TEST_F(OptionsFileTest, OkWritesTheBoxOverAValueNoStartCanRead) {
  std::string damaged = kDefaultFile;
  damaged.replace(damaged.find("PasteIntoActiveWindow=0"), 23, "PasteIntoActiveWindow=0$");
  files.fake.files[kFile] = damaged;
  form->StartUp();
  // Taken from the window after the start, so the test holds whichever way the box stands when its
  // value cannot be read.
  const bool shown = form->CheckBoxTriggerPasteIntoActiveWindow->Checked;
  ASSERT_TRUE(form->SaveOptions());
  // The line end belongs to the text sought: without it "=0" would also be found in the damaged
  // "=0$" and a save that left the value alone would pass.
  EXPECT_NE(files.fake.files[kFile].find(std::string("PasteIntoActiveWindow=") + (shown ? "1" : "0") + "\r\n"),
            std::string::npos)
      << files.fake.files[kFile];
}

// A save cut short by an older version could leave only the .tmp and the .bak: a start
// reads them instead of taking the defaults, and the next OK puts the file back.
TEST_F(OptionsFileTest, AStartWithoutTheFileReadsTheTmpOrTheBak) {
  // The offset found in one copy of the default text is used in another with the same contents. 18
  // is the length of "SpellingResearch=1"; this text reads as "0010", and the older one below,
  // with paste set instead, as "0111".
  const std::string newer = std::string(kDefaultFile).replace(std::string(kDefaultFile).find("SpellingResearch=1"), 18,
                                                              "SpellingResearch=0");
  const std::string older = std::string(kDefaultFile).replace(std::string(kDefaultFile).find("PasteIntoActiveWindow=0"),
                                                              23, "PasteIntoActiveWindow=1");
  // The .tmp comes before the .bak when both are there, so the first case gives "0010". A .tmp
  // with a foreign identification is passed over for the .bak without a message, which gives
  // "0111".
  struct Case {
    std::map<AnsiString, std::string> files;
    const char* boxes;
  } cases[] = {
      {{{kTmp, newer}, {kBak, older}}, "0010"},
      {{{kBak, older}}, "0111"},
      {{{kTmp, "[Information]\r\nFile Identification=other\r\n"}, {kBak, older}}, "0111"},
      {{{kTmp, newer}}, "0010"},
  };
  for (const Case& c : cases) {
    // The whole map is replaced, which also removes the options file the previous case saved.
    files.fake.files = c.files;
    // The boxes go back to "0110", which is neither expected result, so a load that changed
    // nothing would be noticed.
    form->CheckBoxTriggerSpellingResearch->Checked = true;
    form->CheckBoxTriggerPasteIntoActiveWindow->Checked = false;
    form->CheckBoxFirstUse->Checked = false;
    EXPECT_TRUE(form->LoadOptions()) << c.boxes;
    EXPECT_EQ(Boxes(), c.boxes);
    ASSERT_TRUE(form->SaveOptions());
    // Digit 1 is the spelling box and digit 3 the paste box; no box was touched after the load, so
    // the new file must carry exactly what was recovered.
    EXPECT_NE(files.fake.files[kFile].find(c.boxes[1] == '0' ? "SpellingResearch=0" : "SpellingResearch=1"),
              std::string::npos);
    EXPECT_NE(files.fake.files[kFile].find(c.boxes[3] == '1' ? "ActiveWindow=1" : "ActiveWindow=0"),
              std::string::npos);
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(OptionsFileTest, TitleBarCloseHidesAndSavesNothing) {
  form->StartUp();
  form->Show();
  form->CheckBoxTriggerSpellingResearch->Checked = false;
  form->Close();
  EXPECT_FALSE(form->Visible);
  EXPECT_FALSE(files.fake.FileExists(kFile));
  // Closing hides the window without undoing the change: the cleared box stays cleared in memory
  // although nothing was written.
  EXPECT_FALSE(form->CheckBoxTriggerSpellingResearch->Checked);
}

}  // namespace
}  // namespace quorspell_test
