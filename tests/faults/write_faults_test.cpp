// Every path that writes a file, with a failure at each of its file steps in turn (each
// write, flush, rename, delete and creation): after each, the file that was there before is
// whole and readable, and the failure is reported to the caller, never passed as success.
// The in-memory file services number the steps (platform/fake_file_services.h); lexc's
// outputs go through the real file layer, where a file size limit fails the write.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/configuration.h"
#include "engine/custom_dictionary.h"
#include "engine/spell_base.h"
#include "platform/user_path.h"
#include "platform/fake_file_services.h"
#include "platform/fake_system_services.h"
#include "platform/ini_file.h"
#include "platform/registry.h"
#include "tests/plugin/plugin_in_process.h"
#include "tests/support/scoped_temp_dir.h"
#include "tools/writers/custom_dictionary_writer.h"
#include "tools/writers/main_dictionary_writer.h"

namespace {

using platform::AnsiString;
using platform::FakeFileServices;
using Step = FakeFileServices::Step;

const char* StepName(Step s) {
  switch (s) {
    case Step::Write: return "write";
    case Step::Flush: return "flush";
    case Step::Rename: return "rename";
    case Step::Delete: return "delete";
    case Step::Create: return "create";
  }
  return "?";
}

// Makes the steps from here on count, failing the given one.
void ArmFault(FakeFileServices& fake, int step) {
  fake.steps = 0;
  fake.step_log.clear();
  fake.fail_step = step;
}

bool FaultTaken(const FakeFileServices& fake) { return fake.fail_step > 0 && fake.steps >= fake.fail_step; }

std::string Describe(const FakeFileServices& fake, int failed) {
  if (failed < 1 || static_cast<std::size_t>(failed) > fake.step_log.size()) return "no step failed";
  const auto& [step, path] = fake.step_log[static_cast<std::size_t>(failed - 1)];
  return "failed step " + std::to_string(failed) + ": " + StepName(step) + " " + path;
}

// Runs `run` with step 1, 2, ... failing until a run meets no fault; `run` checks the
// outcome itself (the fake tells whether the fault was met) and answers whether it was.
// Answers how many steps the operation takes.
int EachStepFails(const std::function<bool(int step)>& run) {
  for (int step = 1; step < 500; ++step)
    if (!run(step)) return step - 1;
  ADD_FAILURE() << "the operation never finished without a fault";
  return 0;
}

// ---- user and learning dictionaries ----------------------------------------------------

using lexium::TCustomDictionary;
using writers::CustomDictionaryBytes;

struct DictionaryCase {
  const char* path;
  bool merged;  // another program rewrote the file after it was loaded
};

class DictionaryFaults : public ::testing::TestWithParam<DictionaryCase> {};

TEST_P(DictionaryFaults, EachStepOfASaveFailsWithTheOldFileWhole) {
  const DictionaryCase c = GetParam();
  const std::string first = CustomDictionaryBytes({{'I', "old", ""}, {'A', "teh", "the"}});
  const std::string theirs = CustomDictionaryBytes({{'I', "old", ""}, {'I', "theirs", ""}});
  const int steps = EachStepFails([&](int step) {
    platform::ScopedFakeFiles files;
    files.fake.folders.insert("C:\\dict");
    files.fake.files[c.path] = first;
    auto dict = std::make_unique<TCustomDictionary>();
    dict->OpenCustomFile(c.path);
    EXPECT_TRUE(dict->AddIgnore("new"));
    EXPECT_TRUE(dict->RemoveAutoCorrect("teh"));
    if (c.merged) {
      EXPECT_TRUE(files.fake.WriteFileAtomic(c.path, theirs));
    }
    const std::string before = files.fake.files[c.path];
    ArmFault(files.fake, step);
    const bool saved = dict->SaveChanges();
    const bool faulted = FaultTaken(files.fake);
    files.fake.fail_step = 0;
    TCustomDictionary reader;
    reader.OpenCustomFile(c.path);
    if (faulted) {
      SCOPED_TRACE(Describe(files.fake, step));
      EXPECT_FALSE(saved);
      EXPECT_TRUE(dict->HasChanges());  // kept for the next save
      EXPECT_EQ(files.fake.files[c.path], before);
      EXPECT_TRUE(reader.HasIgnoreWord("old"));
      EXPECT_FALSE(reader.HasIgnoreWord("new"));
      // The changes are still there to save once the disk works again.
      EXPECT_TRUE(dict->SaveChanges());
      TCustomDictionary again;
      again.OpenCustomFile(c.path);
      EXPECT_TRUE(again.HasIgnoreWord("new"));
    } else {
      EXPECT_TRUE(saved);
      EXPECT_TRUE(reader.HasIgnoreWord("new"));
      EXPECT_EQ(reader.HasIgnoreWord("theirs"), c.merged);
      AnsiString r;
      EXPECT_FALSE(reader.GetAutoCorrect("teh", r));
    }
    return faulted;
  });
  EXPECT_GE(steps, 3);  // at least the write, flush and rename of the new file
}

INSTANTIATE_TEST_SUITE_P(UserAndLearning, DictionaryFaults,
                         ::testing::Values(DictionaryCase{"C:\\dict\\tester.adu", false},
                                           DictionaryCase{"C:\\dict\\tester.adu", true},
                                           DictionaryCase{"C:\\dict\\tester_sp.adl", false},
                                           DictionaryCase{"C:\\dict\\tester_sp.adl", true}));

// A correction learnt by the spelling component reaches the learning dictionary's file
// only whole, and a failed save leaves the old file and the lesson pending.
TEST(LearningFaults, ALearntCorrectionIsSavedWholeOrNotAtAll) {
  const AnsiString adl = "C:\\dict\\tester_sp.adl";
  const std::string first = CustomDictionaryBytes({{'A', "recieve", "receive"}, {'I', "receive", ""}});
  EachStepFails([&](int step) {
    platform::ScopedFakeFiles files;
    platform::ScopedFakeSystem system;
    files.fake.folders.insert("C:\\dict");
    files.fake.files[adl] = first;
    {
      std::vector<std::string> words = {"house", "horse", "their"};
      writers::MainDictionaryOptions options;
      files.fake.files["C:\\dict\\American.adm"] = writers::BuildMainDictionary(words, options).Serialize();
    }
    auto* spell = new lexium::TLexiumSpellBase(nullptr);
    spell->ChangeConfigStorage(lexium::csNone);
    platform::TStringList folders;
    folders.Add("C:\\dict");
    spell->ChangeConfigDictionaryDir(folders);
    spell->ChangeSuggestionsLearningDict(adl);
    spell->ConfigStore->SetLoaded(true);
    EXPECT_TRUE(spell->AcceptsWord("house"));
    spell->LearnCorrection("thier", "their");
    EXPECT_NE(spell->LearningDictionary, nullptr);
    ArmFault(files.fake, step);
    const bool saved = spell->LearningDictionary && spell->LearningDictionary->SaveChanges();
    const bool faulted = FaultTaken(files.fake);
    files.fake.fail_step = 0;
    TCustomDictionary reader;
    reader.OpenCustomFile(adl);
    AnsiString r;
    if (faulted) {
      SCOPED_TRACE(Describe(files.fake, step));
      EXPECT_FALSE(saved);
      EXPECT_EQ(files.fake.files[adl], first);
      EXPECT_TRUE(reader.GetAutoCorrect("recieve", r));
      EXPECT_TRUE(spell->LearningDictionary->HasChanges());
    } else {
      EXPECT_TRUE(saved);
      EXPECT_TRUE(reader.GetAutoCorrect("thier", r));
      EXPECT_EQ(r, "their");
      EXPECT_TRUE(reader.GetAutoCorrect("recieve", r));
    }
    platform::FreeComponent(spell);
    return faulted;
  });
}

// ---- the configuration store -----------------------------------------------------------

struct StoreCase {
  lexium::TConfigStorage storage;
  const char* file;  // the file the store lives in
};

class StoreFaults : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreFaults, EachStepOfASaveFailsWithTheOldStoreWhole) {
  const StoreCase c = GetParam();
  auto make = [&] {
    auto* spell = new lexium::TLexiumSpellBase(nullptr);
    spell->ChangeSuggestionsLearning(false);
    spell->ChangeConfigStorage(c.storage);
    spell->ChangeConfigFilename("C:\\cfg\\Spell.cfg");
    return spell;
  };
  auto stored_mains = [&](const FakeFileServices&) {
    auto* reader = make();
    reader->ConfigStore->SetLoaded(true);
    std::vector<AnsiString> names;
    for (int i = 0; i < reader->ConfigStore->MainNames.Count(); ++i) names.push_back(reader->ConfigStore->MainNames[i]);
    reader->ConfigStore->NeedsSave = false;  // reading must not write
    platform::FreeComponent(reader);
    return names;
  };
  std::string first;
  EachStepFails([&](int step) {
    platform::ScopedFakeFiles files;
    platform::ScopedFakeSystem system;
    files.fake.folders.insert("C:\\cfg");
    platform::SetRegistryDir("C:\\reg");
    auto* spell = make();
    int saved_events = 0;
    spell->OnConfigSaved = [&](platform::TObject*) { ++saved_events; };
    spell->ConfigStore->SetLoaded(true);
    spell->ConfigStore->SaveConfiguration();  // the first run's store
    first = files.fake.files[c.file];
    EXPECT_NE(first.find("American.adm"), std::string::npos);
    const auto before = stored_mains(files.fake);
    spell->ConfigStore->GetMainList()->Add("Extra.adm");
    saved_events = 0;
    ArmFault(files.fake, step);
    spell->ConfigStore->SaveConfiguration();
    const bool faulted = FaultTaken(files.fake);
    files.fake.fail_step = 0;
    if (faulted) {
      SCOPED_TRACE(Describe(files.fake, step));
      EXPECT_TRUE(spell->ConfigStore->NeedsSave);
      EXPECT_EQ(saved_events, 0);
      // Each value is one whole write, so the store reads as it was or as far as it got;
      // it still names the dictionaries it named before.
      platform::TIniData data;
      data.Parse(files.fake.files[c.file]);
      EXPECT_FALSE(data.SectionNames().empty());
      const auto after = stored_mains(files.fake);
      for (const AnsiString& name : before)
        EXPECT_NE(std::find(after.begin(), after.end(), name), after.end()) << name;
      for (const auto& [path, bytes] : files.fake.files)
        EXPECT_EQ(path.find(".tmp"), AnsiString::npos) << path;
    } else {
      EXPECT_FALSE(spell->ConfigStore->NeedsSave);
      EXPECT_EQ(saved_events, 1);
      const auto after = stored_mains(files.fake);
      EXPECT_NE(std::find(after.begin(), after.end(), "Extra.adm"), after.end());
    }
    spell->ConfigStore->NeedsSave = false;
    platform::FreeComponent(spell);
    platform::SetRegistryDir("");
    return faulted;
  });
}

INSTANTIATE_TEST_SUITE_P(FileAndRegistry, StoreFaults,
                         ::testing::Values(StoreCase{lexium::csFile, "C:\\cfg\\Spell.cfg"},
                                           StoreCase{lexium::csRegistry, "C:\\reg\\HKCU.reg"}));

// ---- the plug-in's options file --------------------------------------------------------

using OptionsFaults = quorspell_test::InProcessTest;

TEST_F(OptionsFaults, EachStepOfASaveKeepsACompleteOptionsFileAndSaysSo) {
  const AnsiString file = "C:\\Quor\\UserData\\QuorSpell_advoptions.cfg";
  const AnsiString tmp = file + ".tmp", bak = file + ".bak";
  form->StartUp();
  ASSERT_TRUE(form->SaveOptions());
  const std::string old = files.fake.files[file];
  form->CheckBoxTriggerPasteIntoActiveWindow->Checked = true;
  auto complete = [](const std::string& text, const char* paste) {
    platform::TIniData data(platform::TIniQuoting::Plain);
    data.Parse(text);
    const AnsiString* id = data.Find("Information", "File Identification");
    const AnsiString* flag = data.Find("Settings", "CheckBoxTriggerPasteIntoActiveWindow");
    return id && *id == "QuorSpell" && flag && *flag == paste;
  };
  ASSERT_TRUE(complete(old, "0"));
  EachStepFails([&](int step) {
    files.fake.files = {{file, old}, {bak, "older"}};
    // The window reads the file and the box is ticked: the save has a change to write.
    form->LoadOptions();
    form->CheckBoxTriggerPasteIntoActiveWindow->Checked = true;
    messages.shown.clear();
    ArmFault(files.fake, step);
    bool saved = false, threw = false;
    try {
      saved = form->SaveOptions();
    } catch (const std::exception&) {
      threw = true;
    }
    const bool faulted = FaultTaken(files.fake);
    files.fake.fail_step = 0;
    if (!faulted) {
      EXPECT_TRUE(saved);
      EXPECT_TRUE(complete(files.fake.files[file], "1"));
      EXPECT_EQ(files.fake.files[bak], old);
      EXPECT_FALSE(files.fake.FileExists(tmp));
      return false;
    }
    SCOPED_TRACE(Describe(files.fake, step));
    if (saved) {
      // Only the backup's refresh or the temporary file's removal failed: the options are
      // saved all the same, and a .tmp left holds what the file holds.
      EXPECT_TRUE(complete(files.fake.files[file], "1"));
      if (files.fake.FileExists(tmp)) {
        EXPECT_EQ(files.fake.files[tmp], files.fake.files[file]);
      }
      return true;
    }
    EXPECT_TRUE(threw || !messages.shown.empty()) << "a failed save is reported";
    // The file is never missing: the old options stay in it until the new ones replace it.
    EXPECT_EQ(files.fake.files[file], old);
    if (files.fake.FileExists(tmp) && complete(files.fake.files[tmp], "1")) {
      // The new options wait in the .tmp, and the message names it.
      EXPECT_FALSE(messages.shown.empty());
      if (!messages.shown.empty()) {
        EXPECT_NE(messages.shown.back().find(platform::UserPath(tmp)), AnsiString::npos) << messages.shown.back();
      }
    }
    return true;
  });
}

// ---- lexc's outputs --------------------------------------------------------------------

// Runs a shell command line; answers its exit status.
int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A write that fails part way (the file size limit, as a full disk would) leaves the
// previous output whole, and lexc says so with an exit status other than 0.
TEST(LexcOutputFaults, AFailedWriteKeepsThePreviousOutput) {
  testing_support::ScopedTempDir dir;
  const std::filesystem::path root = dir.Native();
  {
    std::ofstream words(root / "words.txt");
    for (int i = 0; i < 3000; ++i) words << "word" << i << "\n";
    std::ofstream th(root / "th.txt");
    th << "UTF-8\n";
    for (int i = 0; i < 400; ++i) th << "head" << i << "|1\n(noun)|syn" << i << "|other" << i << "\n";
  }
  const std::string lexc = QS_LEXC_PATH;
  const struct {
    const char* name;
    std::string command;  // with OUT for the output file
  } cases[] = {
      {"adm", lexc + " adm " + (root / "words.txt").string() + " -o OUT"},
      {"adt", lexc + " adt " + (root / "th.txt").string() + " -o OUT"},
      {"adu", lexc + " adu " + (root / "words.txt").string() + " -o OUT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path out = root / (std::string("out.") + c.name);
    auto with_out = [&](std::string command) {
      return command.replace(command.find("OUT"), 3, out.string());
    };
    ASSERT_EQ(Shell(with_out(c.command) + " >/dev/null 2>&1"), 0);
    const std::string previous = Slurp(out);
    ASSERT_GT(previous.size(), 2048u);
    // Files may grow to 1 KB only; the signal is ignored, so the write itself fails.
    const int status = Shell("bash -c 'ulimit -f 1; trap \"\" XFSZ; exec " + with_out(c.command) +
                             "' >/dev/null 2>" + (root / "err.txt").string());
    EXPECT_NE(status, 0);
    EXPECT_EQ(Slurp(out), previous);
    EXPECT_NE(Slurp(root / "err.txt").find(out.string()), std::string::npos) << Slurp(root / "err.txt");
    for (const auto& entry : std::filesystem::directory_iterator(root))
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

}  // namespace
