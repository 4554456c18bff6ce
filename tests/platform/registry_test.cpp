/*
 * Drives TRegistry and TRegIniFile from two sides: through a real folder below the build
 * directory, and through files in memory whose write, read and lock faults a test can switch on.
 * Tests mostly change a key with one object, then read it back through another or compare the text
 * of the root key file. The registry folder and the message box handler outlive a single test, so
 * the fixtures set them in SetUp and put them back in TearDown. Tests that look into the file, or
 * need fork, skip themselves on Windows.
 */
#include "platform/user_path.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/fake_file_services.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "tests/support/portable.h"
#include "tests/support/child_processes.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Works in a real folder named after the running test, so tests of this fixture running in
// parallel do not meet in one file.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(QS_BINARY_DIR) / "test_tmp" /
           ("registry_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    // The folder itself is left to the first write to create.
    SetRegistryDir(FromNativePath((dir_ / "reg").string()));
    // On Windows the keys outlive the folder: a test starts from none.
    TRegistry reg;
    TStringList names;
    // The names are copied into a list first, so deleting keys does not disturb the walk. On Linux
    // the folder was just removed and the list comes back empty.
    if (reg.OpenKey("\\", false)) reg.GetKeyNames(names);
    for (int i = 0; i < names.Count(); ++i) reg.DeleteKey("\\" + names[i]);
  }
  void TearDown() override {
    // RegistryDir.FollowsTheEnvironment reads RegistryDir() without setting it first, so a folder
    // left set here would show up there when both run in one process.
    SetRegistryDir("");
    fs::remove_all(dir_);
  }
  // Binary mode keeps the \r\n that tests search for. A file that cannot be opened reads as an
  // empty string.
  std::string ReadNative(const char* name) {
    std::ifstream in(dir_ / "reg" / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Changes the file behind the registry's back. The stream truncates and rewrites the existing
  // file, so it stays the same file on disk, and it is closed when the statement ends, before the
  // next read. The folder is made here because SetUp leaves it out.
  void WriteNative(const char* name, const std::string& text) {
    fs::create_directories(dir_ / "reg");
    std::ofstream(dir_ / "reg" / name, std::ios::binary) << text;
  }
  fs::path dir_;
};

TEST_F(RegistryTest, NamesKeepTheirCaseAndCompareWithoutIt) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Software\\Lexium Software\\quor\\Alice", true));
  EXPECT_EQ(reg.CurrentPath(), "Software\\Lexium Software\\quor\\Alice");
  EXPECT_TRUE(reg.WriteString("_FirstRun", "+"));
  EXPECT_TRUE(reg.WriteString("_FIRSTRUN", "-"));  // the same value
  EXPECT_TRUE(reg.WriteInteger("Count", -2));

  TRegistry other;
  // No leading backslash, yet it starts at the root, since this object has no key open. The
  // trailing backslash is ignored.
  ASSERT_TRUE(other.OpenKeyReadOnly("software\\LEXIUM SOFTWARE\\Quor\\alice\\"));
  EXPECT_EQ(other.ReadString("_firstrun"), "-");
  EXPECT_EQ(other.ReadInteger("count"), -2);
  TStringList names;
  other.GetValueNames(names);
  // The second write changed the data to "-" but kept the name as first spelt, so one name is
  // listed, not two.
  EXPECT_EQ(names.CommaText(), "_FirstRun,Count");
  EXPECT_TRUE(other.OpenKey("\\SOFTWARE", false));
  other.GetKeyNames(names);
  EXPECT_EQ(names.CommaText(), "\"Lexium Software\"");
  EXPECT_TRUE(other.OpenKey("lexium software", false));  // relative to the open key
  EXPECT_EQ(other.CurrentPath(), "SOFTWARE\\lexium software");  // as the caller spelt it
  EXPECT_TRUE(other.KeyExists("Quor\\ALICE"));
  EXPECT_FALSE(other.KeyExists("Quor\\Bob"));
  EXPECT_FALSE(other.OpenKey("Quor\\Bob", false));
  // The parent keys of a created key exist without being written.
  if (!testing_support::kWindows) {
    EXPECT_NE(ReadNative("HKCU.reg").find("[Software\\Lexium Software\\quor\\Alice]\r\n"), std::string::npos);
  }
}

TEST_F(RegistryTest, ValuesAreTyped) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\K", true));
  EXPECT_TRUE(reg.WriteInteger("N", 0x7fffffff));
  EXPECT_TRUE(reg.WriteString("S", "12"));
  // Nothing is converted between types: N read as text gives "", and S read as a number gives the
  // default 99 although its text is "12". A missing value behaves like one of the wrong type,
  // except that its type is rdUnknown.
  struct Case {
    const char* name;
    TRegDataType type;
    const char* text;
    int number;
  } cases[] = {
      {"N", rdInteger, "", 0x7fffffff},
      {"S", rdString, "12", 99},
      {"missing", rdUnknown, "", 99},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reg.GetDataType(c.name), c.type) << c.name;
    EXPECT_EQ(reg.ReadString(c.name), c.text) << c.name;
    EXPECT_EQ(reg.ReadInteger(c.name, 99), c.number) << c.name;
    EXPECT_EQ(reg.ValueExists(c.name), c.type != rdUnknown) << c.name;
  }
  EXPECT_TRUE(reg.DeleteValue("S"));
  EXPECT_FALSE(reg.DeleteValue("S"));
  EXPECT_FALSE(reg.ValueExists("S"));
}

TEST_F(RegistryTest, StoredTextsCannotMakeKeysOrValues) {
  // Stored raw, this would end the line of V, open a key K\Evil and put a value in it.
  const std::string evil = "x\r\n[K\\Evil]\r\nInjected=sz:1\r\n";
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\K", true));
  EXPECT_TRUE(reg.WriteString("V", evil));
  // The name contains the '=' that parts name from data in the file, and the data looks like a key
  // header.
  EXPECT_TRUE(reg.WriteString("a=b", "[c]"));
  EXPECT_EQ(reg.ReadString("V"), evil);
  EXPECT_EQ(reg.ReadString("a=b"), "[c]");
  EXPECT_FALSE(reg.KeyExists("\\K\\Evil"));
  TStringList names;
  reg.GetValueNames(names);
  EXPECT_EQ(names.Count(), 2);
}

// The registry keeps every name and value as written, even where the line form of its file
// would trim them or take them for a comment; a file written before such texts were quoted
// reads as it did.
TEST_F(RegistryTest, NamesAndValuesComeBackExactly) {
  // Spaces at the ends, a leading semicolon, control characters and surrounding quotes are what a
  // line reader could drop or misread; "plain" is the control.
  const std::string texts[] = {"abc ", " padded ", ";like a comment", "\ttab\x01", "\"quoted\"", "plain"};
  const std::string names[] = {"abc ", " padded ", ";like a comment"};
  // Not "v" + std::to_string(i): GCC 12 for 32-bit Windows sees a false overlap in it.
  auto value_name = [](std::size_t i) { return std::string("v").append(std::to_string(i)); };
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\K", true));
    for (std::size_t i = 0; i < std::size(texts); ++i) EXPECT_TRUE(reg.WriteString(value_name(i), texts[i]));
    for (const std::string& n : names) EXPECT_TRUE(reg.WriteString(n, "x")) << n;
  }
  // The writing object is destroyed by now, so nothing it kept for itself can supply the answers.
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\K", false));
  for (std::size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(reg.ReadString(value_name(i)), texts[i]);
  for (const std::string& n : names) EXPECT_EQ(reg.ReadString(n), "x") << n;
}

TEST_F(RegistryTest, AFileWrittenBeforeExactQuotingReadsAsItDid) {
  if (testing_support::kWindows) GTEST_SKIP() << "the Linux registry stand-in's file; Windows has the real registry";
  // Both texts must be taken literally: the quotes around kept are part of the value, and so is a
  // lone '>'.
  WriteNative("HKCU.reg", "[K2]\r\nold=sz:\"kept\"\r\nquote=sz:>\r\n");
  TRegistry old;
  ASSERT_TRUE(old.OpenKey("\\K2", false));
  EXPECT_EQ(old.ReadString("old"), "\"kept\"");
  EXPECT_EQ(old.ReadString("quote"), ">");
}

// The file is parsed again only when it changed, but every change on disk is seen: in
// place or replaced, of the same size, at once after the last read.
TEST_F(RegistryTest, AFileChangedOnDiskIsReadAgain) {
  if (testing_support::kWindows) GTEST_SKIP() << "the Linux registry stand-in's file";
  const std::string head = "[K]\r\n";
  // The values one, two, six and ten have three letters each, so the file keeps its size through
  // the rewrites and size alone cannot reveal a change.
  WriteNative("HKCU.reg", head + "v=sz:one\r\n");
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\K", false));
  EXPECT_EQ(reg.ReadString("v"), "one");
  EXPECT_EQ(reg.ReadString("v"), "one");
  WriteNative("HKCU.reg", head + "v=sz:two\r\n");  // in place, same size
  EXPECT_EQ(reg.ReadString("v"), "two");
  const fs::path file = dir_ / "reg" / "HKCU.reg";
  // Written beside the old file and renamed over it, so the path now names a different file of the
  // same size.
  std::ofstream(dir_ / "reg" / "new", std::ios::binary) << head + "v=sz:six\r\n";
  fs::rename(dir_ / "reg" / "new", file);  // replaced, as a save does
  EXPECT_EQ(reg.ReadString("v"), "six");
  // Long after the last change too, and with the change time set back.
  const auto when = fs::last_write_time(file);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_EQ(reg.ReadString("v"), "six");
  WriteNative("HKCU.reg", head + "v=sz:ten\r\n");
  // With the time set back, the path, file, size and modification time are as they were at the
  // last read. A reader that compared just those would still answer "six".
  fs::last_write_time(file, when);
  EXPECT_EQ(reg.ReadString("v"), "ten");
  fs::remove(file);
  // A removed file makes the value read as empty, but the key stays open, and the next write
  // creates the file again.
  EXPECT_EQ(reg.ReadString("v"), "");
  EXPECT_TRUE(reg.WriteString("v", "new"));
  EXPECT_EQ(reg.ReadString("v"), "new");
}

TEST_F(RegistryTest, DeleteKeyTakesTheWholeTree) {
  TRegistry reg;
  ASSERT_TRUE(reg.CreateKey("\\A\\B\\C"));
  ASSERT_TRUE(reg.OpenKey("\\A\\B", false));
  EXPECT_TRUE(reg.WriteString("v", "1"));
  ASSERT_TRUE(reg.OpenKey("\\AB", true));  // a sibling whose name starts alike
  // An absolute path in another case, given while \AB is open. It takes subkey C and value v along
  // with B; matching by bare prefix would take \AB as well.
  EXPECT_TRUE(reg.DeleteKey("\\a\\b"));
  EXPECT_FALSE(reg.KeyExists("\\A\\B\\C"));
  EXPECT_FALSE(reg.KeyExists("\\A\\B"));
  EXPECT_TRUE(reg.KeyExists("\\AB"));
  // The first key is already gone; the second is the root itself, which is refused.
  EXPECT_FALSE(reg.DeleteKey("\\A\\B"));
  EXPECT_FALSE(reg.DeleteKey("\\"));
}

TEST_F(RegistryTest, LocalMachineIsReadOnly) {
  if (testing_support::kWindows) GTEST_SKIP() << "the machine's keys here are a file of the Linux registry stand-in";
  const std::string hklm =
      "[Software\\Microsoft\\Shared Tools\\Proofing Tools\\1.0\\Custom Dictionaries]\r\n"
      "1=sz:C:\\Users\\me\\CUSTOM.DIC\r\n2=dword:00000002\r\n";
  WriteNative("HKLM.reg", hklm);
  TRegistry reg;
  // The root decides which file is used: HKLM.reg here, HKCU.reg by default.
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Microsoft\\Shared Tools\\Proofing Tools\\1.0\\Custom Dictionaries"));
  EXPECT_EQ(reg.ReadString("1"), "C:\\Users\\me\\CUSTOM.DIC");
  // Value 2 is a dword, so reading it as text gives nothing.
  EXPECT_EQ(reg.ReadString("2"), "");
  EXPECT_FALSE(reg.WriteString("3", "x"));
  // Opened this time without the read-only call: the write below must fail because of the root,
  // not because of how the key was opened.
  ASSERT_TRUE(reg.OpenKey("\\Software", false));
  EXPECT_FALSE(reg.WriteString("3", "x"));
  EXPECT_FALSE(reg.OpenKey("\\New", true));
  EXPECT_FALSE(reg.CreateKey("\\New"));
  EXPECT_FALSE(reg.DeleteKey("\\Software"));
  // Unchanged bytes show that no refused call rewrote the file; the absent HKCU.reg shows that
  // none was diverted to the user's root.
  EXPECT_EQ(ReadNative("HKLM.reg"), hklm);
  EXPECT_FALSE(fs::exists(dir_ / "reg" / "HKCU.reg"));
}

// Both objects work on the same stored keys: reg sees the subkey that ini makes for section alice,
// and ini sees the number that reg puts there.
TEST_F(RegistryTest, RegIniFileSectionsAreSubkeys) {
  TRegIniFile ini("Software\\Lexium Software\\quor");
  EXPECT_TRUE(ini.Opened());  // created when missing
  TRegistry reg;
  EXPECT_TRUE(reg.KeyExists("\\Software\\Lexium Software\\quor"));
  EXPECT_EQ(ini.ReadString("alice", "_FirstRun", "-"), "-");
  EXPECT_FALSE(reg.KeyExists("\\Software\\Lexium Software\\quor\\alice"));  // reads create nothing
  EXPECT_TRUE(ini.WriteString("alice", "_FirstRun", "+"));
  EXPECT_EQ(ini.ReadString("ALICE", "_firstrun", "-"), "+");
  ASSERT_TRUE(reg.OpenKey("\\Software\\Lexium Software\\quor\\alice", false));
  EXPECT_EQ(reg.ReadString("_FirstRun"), "+");
  EXPECT_TRUE(reg.WriteInteger("N", 5));
  EXPECT_EQ(ini.ReadString("alice", "N", "default"), "default");  // not a text
}

// The root key file in memory, with key K holding v="old".
class FakeRegistryTest : public ::testing::Test {
 protected:
  // The skip returns before anything is set up, but TearDown still runs, so it must not count on
  // the lines below it.
  void SetUp() override {
    if (testing_support::kWindows) GTEST_SKIP() << "the Linux registry stand-in's file; Windows has the real registry";
    SetRegistryDir("reg");
    SetMessageBoxes(&messages);
    ASSERT_TRUE(reg.OpenKey("\\K", true));
    ASSERT_TRUE(reg.WriteString("v", "old"));
    // The stored bytes after a good write, for tests to compare with once a change has been
    // refused.
    before = files.fake.files["reg\\HKCU.reg"];
  }
  void TearDown() override {
    // The handler is a plain pointer to a member of this fixture, so it has to be dropped before
    // the fixture is destroyed.
    SetMessageBoxes(nullptr);
    SetRegistryDir("");
  }
  // Declared first, so the fake files are in place before reg is constructed and go away after it
  // is destroyed.
  ScopedFakeFiles files;
  RecordingMessageBoxes messages;
  TRegistry reg;
  std::string before;
};

TEST_F(FakeRegistryTest, ChangesNeverDamageTheStoredFile) {
  files.fake.fail_writes = true;
  EXPECT_FALSE(reg.WriteString("v", "new"));
  EXPECT_FALSE(reg.OpenKey("\\Other", true));
  EXPECT_EQ(files.fake.files["reg\\HKCU.reg"], before);
  files.fake.fail_writes = false;
  // The file exists but cannot be read. Treating it as empty would let the next write replace it
  // and lose its keys, so the change must fail with the count of writes standing still.
  files.fake.unreadable.insert("reg\\HKCU.reg");
  const int writes = files.fake.writes;
  EXPECT_FALSE(reg.WriteString("v", "new"));
  EXPECT_EQ(reg.ReadString("v"), "");
  EXPECT_EQ(files.fake.writes, writes);
  TRegIniFile ini("K");
  EXPECT_FALSE(ini.Opened());
  EXPECT_FALSE(ini.WriteString("S", "v", "1"));
}

// Used by the writers and by the check, so both agree on the names: child 3 with value 7 gives
// "p3_7".
std::string ValueName(int child, int k) {
  std::string name = "p";
  name += std::to_string(child);
  name += '_';
  name += std::to_string(k);
  return name;
}

TEST_F(RegistryTest, ProcessesWritingAtOnceLoseNothing) {
  if (testing_support::kWindows) GTEST_SKIP() << testing_support::kNeedsFork;
  // Each process stores values of its own; every one must be there afterwards.
  constexpr int kProcesses = 8, kValues = 12;
  const int failed = testing_support::RunInChildren(kProcesses, [](int child) {
    TRegistry reg;
    // The children may race to create the key too, not just to add values to it.
    if (!reg.OpenKey("\\Software\\Shared", true)) return false;
    for (int k = 0; k < kValues; ++k)
      if (!reg.WriteInteger(ValueName(child, k), k)) return false;
    return true;
  });
  EXPECT_EQ(failed, 0);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Shared"));
  TStringList names;
  reg.GetValueNames(names);
  // 8 processes with 12 values make 96 names. They share one key, so a process that saved from a
  // stale copy would drop values of the others and lower the count.
  EXPECT_EQ(names.Count(), kProcesses * kValues);
  // Stored numbers run from 0 to 11, so the default -1 marks a value that was lost.
  for (int child = 0; child < kProcesses; ++child)
    for (int k = 0; k < kValues; ++k)
      EXPECT_EQ(reg.ReadInteger(ValueName(child, k), -1), k);
}

// Many values in one change: one write of the file, the subkey made by the same write.
TEST_F(FakeRegistryTest, ASectionUpdateIsOneWrite) {
  const int writes = files.fake.writes;
  TRegIniFile ini("K");
  ASSERT_TRUE(ini.Opened());
  // The callback works on the section before it is saved: the first read finds nothing, the last
  // one already sees the "1" just written.
  EXPECT_TRUE(ini.UpdateSection("New", [](TKeyValues& v) {
    EXPECT_EQ(v.ReadString("a", "none"), "none");
    v.WriteString("a", "1");
    v.WriteString("b", "2");
    EXPECT_EQ(v.ReadString("a", "none"), "1");
  }));
  EXPECT_EQ(files.fake.writes, writes + 1);
  EXPECT_EQ(ini.ReadString("New", "a", ""), "1");
  EXPECT_EQ(ini.ReadString("New", "b", ""), "2");
  EXPECT_TRUE(ini.UpdateSection("New", [](TKeyValues& v) { v.WriteString("a", "1"); }));
  EXPECT_EQ(files.fake.writes, writes + 1);  // nothing changed, nothing written
  files.fake.fail_writes = true;
  EXPECT_FALSE(ini.UpdateSection("New", [](TKeyValues& v) { v.WriteString("a", "3"); }));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].find("reg/HKCU.reg could not be written"), std::string::npos);
  // The failed update must not linger in memory: the reader still gets "1", not "3".
  EXPECT_EQ(ini.ReadString("New", "a", ""), "1");
}

// A message box left open must hold up no other process: every message comes with the
// lock let go. A file that cannot be read is said once, not at every change.
TEST_F(FakeRegistryTest, FailuresAreSaidWithTheLockLetGo) {
  // Notes how many locks are held at the moment each message appears; looking afterwards would not
  // show whether the lock was let go first.
  struct LocksAtEachMessage final : IMessageBoxes {
    explicit LocksAtEachMessage(FakeFileServices& f) : fake(f) {}
    void ShowMessage(const AnsiString& text) override {
      shown.push_back(text);
      held.push_back(fake.held_locks.size());
    }
    int MessageDlg(const AnsiString&, const AnsiString&, TMsgDlgType, TMsgDlgButtons) override {
      return ClosedBoxAnswer(mbOK);
    }
    FakeFileServices& fake;
    std::vector<AnsiString> shown;
    std::vector<std::size_t> held;
  } boxes(files.fake);
  SetMessageBoxes(&boxes);
  files.fake.fail_writes = true;
  EXPECT_FALSE(reg.WriteString("v", "new"));
  files.fake.fail_writes = false;
  files.fake.unreadable.insert("reg\\HKCU.reg");
  EXPECT_FALSE(reg.WriteString("v", "new"));
  EXPECT_FALSE(reg.WriteString("w", "new"));
  // Three changes fail but two messages come: one for the failed write, and one shared by both
  // attempts on the unreadable file.
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_NE(boxes.shown[0].find("reg/HKCU.reg could not be written"), std::string::npos) << boxes.shown[0];
  EXPECT_NE(boxes.shown[1].find("reg/HKCU.reg cannot be read"), std::string::npos) << boxes.shown[1];
  EXPECT_EQ(boxes.held, (std::vector<std::size_t>{0, 0}));
  files.fake.unreadable.clear();
  EXPECT_TRUE(reg.WriteString("v", "new"));
  // boxes is local to this test, so the fixture's recorder goes back in before that pointer
  // dangles.
  SetMessageBoxes(&messages);
}

TEST_F(FakeRegistryTest, StoringWhatIsThereWritesNothing) {
  ASSERT_TRUE(reg.WriteString("s", "text"));
  ASSERT_TRUE(reg.WriteInteger("n", 7));
  // Taken after both values are stored, so from here on the counters move just for the calls
  // below.
  const int writes = files.fake.writes, locks = files.fake.locks_taken;
  EXPECT_TRUE(reg.OpenKey("\\K", true));
  EXPECT_TRUE(reg.CreateKey("\\K"));
  // S and N find s and n, so writing the same data under another case is still no change.
  EXPECT_TRUE(reg.WriteString("S", "text"));
  EXPECT_TRUE(reg.WriteInteger("N", 7));
  EXPECT_EQ(files.fake.writes, writes);
  EXPECT_EQ(files.fake.locks_taken, locks);  // not even the lock is taken
  EXPECT_TRUE(reg.WriteInteger("n", 8));
  EXPECT_EQ(files.fake.writes, writes + 1);
  EXPECT_TRUE(files.fake.held_locks.empty());
}

TEST_F(FakeRegistryTest, ALockThatCannotBeTakenFailsTheChangeAndSaysSo) {
  for (const LockStatus fault : {LockStatus::TimedOut, LockStatus::Failed}) {
    SCOPED_TRACE(static_cast<int>(fault));
    // Each pass must count its own messages.
    messages.shown.clear();
    files.fake.lock_faults["reg\\HKCU.reg.lock"] = fault;
    EXPECT_FALSE(reg.WriteString("v", "new"));
    EXPECT_FALSE(reg.WriteString("w", "new"));
    EXPECT_FALSE(reg.DeleteValue("v"));
    EXPECT_EQ(files.fake.files["reg\\HKCU.reg"], before);
    // Shown once, naming the file, not once per value.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].find(UserPath("reg\\HKCU.reg")), std::string::npos);
    // Reading still works while the lock cannot be taken.
    EXPECT_EQ(reg.ReadString("v"), "old");
    files.fake.lock_faults.clear();
    EXPECT_TRUE(reg.WriteString("v", "new"));
    // Puts "old" back, so that the second pass finds the file equal to before again.
    EXPECT_TRUE(reg.WriteString("v", "old"));
  }
}

TEST(RegistryDir, FollowsTheEnvironment) {
  if (testing_support::kWindows) GTEST_SKIP() << "the Linux folders of the registry stand-in";
  // The optional tells a variable that was unset from one that was set to an empty text, so each
  // can be restored as it was.
  struct Env {
    const char* name;
    std::optional<std::string> saved;
  } env[] = {{"QUOR_REGISTRY_DIR", {}}, {"XDG_CONFIG_HOME", {}}, {"HOME", {}}};
  for (Env& e : env)
    if (const char* v = std::getenv(e.name)) e.saved = v;
  // The override is taken as it stands, then XDG_CONFIG_HOME, then .config under HOME. A relative
  // XDG_CONFIG_HOME is passed over: "relative" with home "/h" gives \h\.config\quor\registry.
  // Results have backslashes, the path form used inside the program.
  struct Case {
    const char *override_dir, *xdg, *home, *expected;
  } cases[] = {
      {"/tmp/r", "/x", "/h", "\\tmp\\r"},
      {nullptr, "/x", "/h", "\\x\\quor\\registry"},
      {nullptr, nullptr, "/h", "\\h\\.config\\quor\\registry"},
      {nullptr, "relative", "/h", "\\h\\.config\\quor\\registry"},
      {"", "", "/h", "\\h\\.config\\quor\\registry"},
  };
  auto set = [](const char* name, const char* value) {
    if (value)
      testing_support::SetEnv(name, value);
    else
      testing_support::UnsetEnv(name);
  };
  for (const Case& c : cases) {
    set("QUOR_REGISTRY_DIR", c.override_dir);
    set("XDG_CONFIG_HOME", c.xdg);
    set("HOME", c.home);
    EXPECT_EQ(DefaultRegistryDir(), c.expected) << c.expected;
    EXPECT_EQ(RegistryDir(), c.expected);
  }
  // A folder set by the program wins over whatever the environment says.
  SetRegistryDir("\\set\\by\\test");
  EXPECT_EQ(RegistryDir(), "\\set\\by\\test");
  SetRegistryDir("");
  for (const Env& e : env) set(e.name, e.saved ? e.saved->c_str() : nullptr);
}

}  // namespace
}  // namespace platform
