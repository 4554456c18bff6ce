/*
 * Checks the system services twice over: a fake with a fixed environment table, then the real
 * implementation of the platform the tests are built for. Expansion, variables, special folders
 * and recycling are called through ISystemServices, and the outcome is confirmed on disk or
 * against the system's own answers. Paths cross between two spellings, the native one used by the
 * standard library and the backslash form the engine takes. On Linux the environment steers where
 * folders and trash are found, so tests redirect it into temporary folders before calling.
 */
#include "platform/system_services.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/fake_system_services.h"
#include "platform/paths.h"
#include "platform/file_services.h"
#include "tests/support/portable.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_support::ScopedEnv;
using testing_support::ScopedTempDir;

// A file that cannot be opened reads as an empty string, so comparing the result with non-empty
// text also proves that the file exists.
std::string ReadAll(const std::string& native) {
  std::ifstream in(native);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ExpandEnvironmentStrings, Table) {
  FakeSystemServices sys;
  // PCT holds text that itself looks like a variable, to show that expansion makes a single pass.
  sys.environment = {{"Home", "\\home\\t"}, {"EMPTY", ""}, {"PCT", "%HOME%"}};
  struct Case {
    std::string text;
    const char* result;
  } cases[] = {
      {"", ""},
      {"%HOME%\\x", "\\home\\t\\x"},
      {"%home%%HOME%", "\\home\\t\\home\\t"},
      {"a%EMPTY%b", "ab"},
      {"%PCT%", "%HOME%"},  // a value is not expanded again
      {"%NONE%", "%NONE%"},
      {"%NONE%HOME%", "%NONE\\home\\t"},
      {"%%", "%%"},
      {"50%", "50%"},
      {"%HOME", "%HOME"},
      {std::string("a\0%HOME%", 8), "a"},  // read as a C string
  };
  // An unknown name is copied without its closing percent sign, which may then open the next name.
  // In "%NONE%HOME%" the text "%NONE" is copied first, then "%HOME%" is expanded.
  for (const Case& c : cases) {
    AnsiString r = "unchanged";
    EXPECT_TRUE(sys.ExpandEnvironmentStrings(c.text, r)) << c.text;
    EXPECT_EQ(r, c.result) << c.text;
  }
  // The result must fit the buffer with its terminating NUL.
  sys.environment["LONG"] = std::string(4000, 'v');
  AnsiString r = "unchanged";
  // 4000 characters from LONG and 95 more make 4095, which with the NUL fill 4096 bytes exactly.
  EXPECT_TRUE(sys.ExpandEnvironmentStrings("%LONG%" + std::string(95, 'x'), r));
  EXPECT_EQ(r.size(), 4095u);
  r = "unchanged";
  // One character more needs 4097 bytes, so the call fails and leaves r as it was. Plain text
  // without a variable meets the same limit on the next line.
  EXPECT_FALSE(sys.ExpandEnvironmentStrings("%LONG%" + std::string(96, 'x'), r));
  EXPECT_FALSE(sys.ExpandEnvironmentStrings(std::string(4096, 'x'), r));
  EXPECT_EQ(r, "unchanged");
}

TEST(NativeSystemServices, Environment) {
  ISystemServices& sys = NativeSystemServices();
  ScopedEnv mixed("QS_Test_Var", "mixed");
  AnsiString v;
  EXPECT_TRUE(sys.GetEnvironmentVariable("qs_test_var", v));
  EXPECT_EQ(v, "mixed");
  if (!testing_support::kWindows) {  // Windows has one variable for both spellings
    ScopedEnv exact("qs_test_var", "exact");
    EXPECT_TRUE(sys.GetEnvironmentVariable("qs_test_var", v));
    EXPECT_EQ(v, "exact");  // an exact match wins
  }
  {
    ScopedEnv empty("QS_EMPTY_VAR", "");
    // Windows' C runtime cannot hold an empty value; the process's block may.
    v.assign(1, 'x');  // not "=": GCC 12 sees a false overlap
    // The result, not the text, tells an empty variable from an absent one: v becomes empty when
    // found and keeps its "x" when not.
    const bool found = sys.GetEnvironmentVariable("QS_EMPTY_VAR", v);
    EXPECT_EQ(v, found ? "" : "x");
  }
  EXPECT_FALSE(sys.GetEnvironmentVariable("QS_NO_SUCH_VARIABLE", v));
  EXPECT_FALSE(sys.GetEnvironmentVariable("", v));
  // A name must not match across the equals sign, or this would hit the whole "QS_Test_Var=mixed"
  // entry.
  EXPECT_FALSE(sys.GetEnvironmentVariable("QS_Test_Var=mixed", v));
  EXPECT_TRUE(sys.ExpandEnvironmentStrings("<%QS_TEST_VAR%>", v));
  EXPECT_EQ(v, "<mixed>");
}

#ifndef _WIN32
// Linux: the account database, /proc, the XDG folders and the freedesktop trash.

TEST(PosixSystemServices, UserAndFiles) {
  ISystemServices& sys = NativeSystemServices();
  // The effective user id is used, so the expected name is that of the user the process acts as.
  const passwd* pw = ::getpwuid(::geteuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(sys.UserName(), pw->pw_name);
  // The engine is linked into this test program, so both name it.
  const AnsiString exe = FromNativePath(fs::canonical("/proc/self/exe").string());
  EXPECT_EQ(sys.ProgramFileName(), exe);
  EXPECT_EQ(sys.ModuleFileName(), exe);
}

TEST(PosixSystemServices, SpecialFolders) {
  ISystemServices& sys = NativeSystemServices();
  ScopedTempDir tmp;
  ASSERT_TRUE(tmp.ok());
  // Home and configuration folders both point into the temporary folder, so the settings of
  // whoever runs the tests cannot change the answers.
  ScopedEnv home("HOME", tmp.Native());
  ScopedEnv config("XDG_CONFIG_HOME", tmp.Native("config"));
  {
    ScopedEnv data("XDG_DATA_HOME", "/x/data");
    // Entries that are not absolute are skipped and the first remaining one wins: "relative" is
    // passed over and "/a/b" is taken, not "/c".
    ScopedEnv dirs("XDG_DATA_DIRS", "relative:/a/b:/c");
    EXPECT_EQ(sys.SpecialFolderPath(CSIDL_APPDATA), "\\x\\data");
    EXPECT_EQ(sys.SpecialFolderPath(CSIDL_COMMON_APPDATA), "\\a\\b");
  }
  {
    ScopedEnv data("XDG_DATA_HOME", "relative");  // ignored: not absolute
    ScopedEnv dirs("XDG_DATA_DIRS", nullptr);
    EXPECT_EQ(sys.SpecialFolderPath(CSIDL_APPDATA), tmp.Path(".local/share"));
    // With the variable unset, the first folder of the XDG default list is expected, including its
    // trailing separator.
    EXPECT_EQ(sys.SpecialFolderPath(CSIDL_COMMON_APPDATA), "\\usr\\local\\share\\");
  }
  EXPECT_EQ(sys.SpecialFolderPath(CSIDL_COMMON_DOCUMENTS), "");
  EXPECT_EQ(sys.SpecialFolderPath(1234), "");

  // Documents: the user-dirs entry, else the home folder.
  EXPECT_EQ(sys.SpecialFolderPath(CSIDL_PERSONAL), tmp.Path());
  fs::create_directory(tmp.Native("config"));
  struct Case {
    const char* line;
    std::string folder;
  } cases[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Docs\"", tmp.Path("Docs")},
      {"XDG_DOCUMENTS_DIR=\"/srv/docs\"", "\\srv\\docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/\"", tmp.Path()},  // switched off
      {"XDG_DOCUMENTS_DIR=\"relative\"", tmp.Path()},
      {"XDG_DOCUMENTS_DIR=\"$HOME/unclosed", tmp.Path()},
      {"# XDG_DOCUMENTS_DIR=\"/srv/docs\"", tmp.Path()},
  };
  for (const Case& c : cases) {
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the next line reads it. Each round overwrites the file, and the music entry in front must be
    // passed over.
    std::ofstream(tmp.Native("config/user-dirs.dirs")) << "XDG_MUSIC_DIR=\"$HOME/Music\"\n" << c.line << "\n";
    EXPECT_EQ(sys.SpecialFolderPath(CSIDL_PERSONAL), c.folder) << c.line;
  }
}

// Gives each trash test its own data folder and a work folder beside it in the same temporary
// folder, so a file can be renamed into the trash. No Trash folder is made here: recycling has to
// create it.
class TrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.ok());
    fs::create_directories(tmp.Native("data"));
    fs::create_directories(tmp.Native("work"));
  }
  // Writes through the native path but returns the engine's form, which is what RecycleFile takes.
  std::string MakeFile(const std::string& name, const std::string& text) {
    std::ofstream(tmp.Native("work/" + name)) << text;
    return tmp.Path("work/" + name);
  }
  ScopedTempDir tmp;
  // Must stay below tmp, because members are initialized in the order of declaration and this one
  // calls tmp.Native().
  ScopedEnv data{"XDG_DATA_HOME", tmp.Native("data")};
  ISystemServices& sys = NativeSystemServices();
};

TEST_F(TrashTest, MovesIntoTheTrashWithUniqueNames) {
  const std::string trash = tmp.Native("data/Trash");
  for (const char* text : {"first", "second"}) {
    // The same name is used in both rounds, so the second file meets the first one in the trash
    // and becomes "a b.2.adu".
    const std::string file = MakeFile("a b.adu", text);
    EXPECT_TRUE(sys.RecycleFile(file, true)) << text;
    EXPECT_FALSE(fs::exists(tmp.Native("work/a b.adu"))) << text;
  }
  // A name taken in files/ without its info file is skipped as well.
  std::ofstream(trash + "/files/a b.3.adu") << "stray";
  EXPECT_TRUE(sys.RecycleFile(MakeFile("a b.adu", "third"), false));

  EXPECT_EQ(ReadAll(trash + "/files/a b.adu"), "first");
  EXPECT_EQ(ReadAll(trash + "/files/a b.2.adu"), "second");
  EXPECT_EQ(ReadAll(trash + "/files/a b.3.adu"), "stray");
  EXPECT_EQ(ReadAll(trash + "/files/a b.4.adu"), "third");
  // The attempt at number 3 must not leave an info file behind, or the stray file would look like
  // one that was recycled.
  EXPECT_FALSE(fs::exists(trash + "/info/a b.3.adu.trashinfo"));

  const std::string info = ReadAll(trash + "/info/a b.2.adu.trashinfo");
  // The info file stores the native path percent-encoded: the blank becomes %20 while the slashes
  // stay.
  const std::string path_line = "Path=" + tmp.Native("work/a%20b.adu") + "\n";
  EXPECT_EQ(info.compare(0, 13, "[Trash Info]\n"), 0) << info;
  EXPECT_NE(info.find(path_line), std::string::npos) << info;
  const std::size_t date = info.find("DeletionDate=");
  ASSERT_NE(date, std::string::npos) << info;
  // "DeletionDate=" is 13 characters long, and the stamp after it has 19, without a zone.
  const std::string stamp = info.substr(date + 13, 19);  // 2026-12-18T23:05:58
  EXPECT_EQ(stamp.size(), 19u);
  EXPECT_EQ(stamp[4], '-');
  EXPECT_EQ(stamp[10], 'T');
  EXPECT_EQ(stamp[16], ':');
}

TEST_F(TrashTest, NoUsableTrashKeepsTheFile) {
  std::ofstream(tmp.Native("plain")) << "x";
  const char* homes[] = {"plain", "missing"};  // a file where the data folder should be; none
  for (const char* home : homes) {
    // Overrides the data folder set by the fixture for this round. Neither a plain file nor a
    // missing folder may be turned into a trash.
    ScopedEnv bad("XDG_DATA_HOME", tmp.Native(home));
    const std::string file = MakeFile("a.adu", "words");
    EXPECT_FALSE(sys.RecycleFile(file, false)) << home;
    EXPECT_EQ(ReadAll(tmp.Native("work/a.adu")), "words") << home;
  }
  EXPECT_FALSE(sys.RecycleFile(tmp.Path("work/none.adu"), false));
  EXPECT_FALSE(sys.RecycleFile("", false));
}

TEST_F(TrashTest, AnotherFileSystemKeepsTheFile) {
  struct stat shm, here;
  // Different device numbers mean different file systems. On a single one the move would simply
  // succeed and the test would show nothing.
  if (::stat("/dev/shm", &shm) != 0 || ::stat(tmp.Native().c_str(), &here) != 0 || shm.st_dev == here.st_dev)
    GTEST_SKIP() << "no second file system to try";
  const std::string native = "/dev/shm/qs_trash_test_" + std::to_string(::getpid());
  std::ofstream(native) << "words";
  EXPECT_FALSE(sys.RecycleFile(FromNativePath(native), false));
  EXPECT_EQ(ReadAll(native), "words");
  // is_empty throws when the folder is missing, so this also shows that the trash was set up
  // before the move failed.
  EXPECT_TRUE(fs::is_empty(tmp.Native("data/Trash/files")));
  ::unlink(native.c_str());
}

#else
// Windows: the system's own answers. The recycle bin under wine is the desktop's trash
// when there is one; where there is none, recycling fails and the file stays.

TEST(Win32SystemServices, UserFilesAndFolders) {
  ISystemServices& sys = NativeSystemServices();
  EXPECT_EQ(sys.UserName(), testing_support::GetEnv("USERNAME").value_or(""));
  // The engine is linked into this test program, so both name it.
  const AnsiString exe = sys.ProgramFileName();
  EXPECT_EQ(AnsiLowerCase(ExtractFileExt(exe)), ".exe") << exe;
  EXPECT_TRUE(Files().FileExists(exe)) << exe;
  EXPECT_EQ(sys.ModuleFileName(), exe);
  for (const std::int32_t folder : {CSIDL_APPDATA, CSIDL_COMMON_APPDATA, CSIDL_PERSONAL}) {
    const AnsiString path = sys.SpecialFolderPath(folder);
    EXPECT_TRUE(Files().DirectoryExists(path)) << folder << ": " << path;
    EXPECT_NE(path.back(), '\\') << path;
  }
  EXPECT_EQ(sys.SpecialFolderPath(1234), "");
}

TEST(Win32SystemServices, RecycledFileLeavesItsPlaceOrStays) {
  ISystemServices& sys = NativeSystemServices();
  ScopedTempDir tmp;
  ASSERT_TRUE(tmp.ok());
  std::ofstream(tmp.Native("a b.adu")) << "words";
  // Whether a recycle bin exists depends on the machine, so the test accepts both answers but ties
  // each to the disk: true means the file is gone, false means it is still there with its words.
  const bool recycled = sys.RecycleFile(tmp.Path("a b.adu"), false);
  EXPECT_EQ(fs::exists(tmp.Native("a b.adu")), !recycled);
  if (!recycled) {
    EXPECT_EQ(ReadAll(tmp.Native("a b.adu")), "words");
  }
  EXPECT_FALSE(sys.RecycleFile(tmp.Path("none.adu"), false));
  EXPECT_FALSE(sys.RecycleFile("", false));
}

#endif

}  // namespace
}  // namespace platform
