#include "engine/util.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/fake_file_services.h"
#include "platform/fake_system_services.h"
#include "tests/support/scoped_temp_dir.h"

namespace lexium {
namespace {

namespace fs = std::filesystem;
using testing_support::ScopedTempDir;

// A launcher in \opt\quor with the plug-in below it, and XDG-like special folders.
class MacroTest : public ::testing::Test {
 protected:
  MacroTest() {
    sys.fake.special_folders = {
        {platform::CSIDL_APPDATA, "\\home\\t\\.local\\share\\"},
        {platform::CSIDL_COMMON_APPDATA, "\\usr\\share"},
        {platform::CSIDL_PERSONAL, "\\home\\t\\Documents"},
    };
    sys.fake.environment = {{"HOME", "\\home\\t"}, {"USERNAME", "envuser"}, {"APPDATA", "envdata"}};
  }
  platform::ScopedFakeSystem sys;
};

TEST_F(MacroTest, ExpandMacros) {
  struct Case {
    const char* text;
    const char* expanded;
  } cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"100% sure", "100% sure"},
      {"%ModuleName%", "QuorSpell"},
      {"%AppName%", "Quor"},
      {"%UserName%", "tester"},
      {"%ModuleDir%", "\\opt\\quor\\plugins"},
      {"%AppDir%", "\\opt\\quor"},
      {"%AppData%", "\\home\\t\\.local\\share"},  // trailing backslash removed
      {"%CommonAppData%", "\\usr\\share"},
      {"%MyDocuments%", "\\home\\t\\Documents"},
      {"%AppDir%\\Spell.cfg", "\\opt\\quor\\Spell.cfg"},
      {"%AppData%\\%AppName%\\%UserName%.adu", "\\home\\t\\.local\\share\\Quor\\tester.adu"},
      // Only the first occurrence is a macro; the environment may take the second.
      {"%AppName%;%AppName%", "Quor;%AppName%"},
      {"%UserName%;%UserName%", "tester;envuser"},
      {"%AppData%;%AppData%", "\\home\\t\\.local\\share;envdata"},
      // Another case is no macro, but environment names match without case.
      {"%appdir%", "%appdir%"},
      {"%username%", "envuser"},
      {"%home%\\x", "\\home\\t\\x"},
      {"%X%", "%X%"},
      {"%X%HOME%", "%X\\home\\t"},  // the closing sign of an unknown name opens the next
      {"%%HOME%", "%\\home\\t"},
      // No common documents folder: the macro stays, never "\dict" at the root.
      {"%CommonDocuments%\\dict", "%CommonDocuments%\\dict"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandMacros(c.text), c.expanded) << c.text;
}

TEST_F(MacroTest, NameMacros) {
  EXPECT_EQ(ExpandNameMacros("%ModuleDir%\\%ModuleName%"), "%ModuleDir%\\QuorSpell");
  sys.fake.module_file_name = "\\opt\\quor\\Quor.Spell.dll";
  EXPECT_EQ(ExpandNameMacros("%ModuleName%"), "Quor.Spell");  // cut at the last dot
  sys.fake.module_file_name = "\\opt\\quor\\QuorSpell";
  EXPECT_EQ(ExpandNameMacros("%ModuleName%"), "QuorSpell");
  struct {
    std::string user;
    std::string value;
  } users[] = {{"", "default"}, {std::string(255, 'u'), std::string(255, 'u')}, {std::string(256, 'u'), "default"}};
  for (const auto& u : users) {
    sys.fake.user_name = u.user;
    EXPECT_EQ(ExpandNameMacros("%UserName%"), u.value) << u.user.size();
  }
}

TEST_F(MacroTest, ValuesAreNotExpandedAgain) {
  // A user name holding a macro: the value is not searched again, and the name step
  // never runs for a token that only the value brought in.
  sys.fake.user_name = "a%UserName%%ModuleName%";
  EXPECT_EQ(ExpandNameMacros("%UserName%"), "a%UserName%%ModuleName%");
  // The folder steps test the text handed to them, which holds the expanded names.
  sys.fake.user_name = "%MyDocuments%";
  EXPECT_EQ(ExpandMacros("%UserName%"), "\\home\\t\\Documents");
  sys.fake.program_file_name = "\\opt\\%MyDocuments%\\Quor.exe";
  EXPECT_EQ(ExpandFolderMacros("%AppDir%"), "\\opt\\%MyDocuments%");
}

TEST_F(MacroTest, MissingFolders) {
  sys.fake.special_folders.clear();
  // Application data falls back to the launcher's folder, documents stay unexpanded.
  EXPECT_EQ(ExpandMacros("%AppData%\\a"), "\\opt\\quor\\a");
  EXPECT_EQ(ExpandMacros("%CommonAppData%\\a"), "\\opt\\quor\\a");
  EXPECT_EQ(ExpandMacros("%MyDocuments%\\a"), "%MyDocuments%\\a");
  // A folder at the root of the file system is empty without its backslash.
  sys.fake.special_folders[platform::CSIDL_PERSONAL] = "\\";
  EXPECT_EQ(ExpandMacros("%MyDocuments%\\a"), "%MyDocuments%\\a");
  sys.fake.program_file_name = "\\Quor.exe";
  EXPECT_EQ(ExpandMacros("%AppDir%\\a"), "%AppDir%\\a");
  EXPECT_EQ(ExpandMacros("%AppData%\\a"), "envdata\\a");  // left to the environment
  sys.fake.program_file_name = "";
  EXPECT_EQ(ExpandMacros("%AppName%%AppDir%"), "%AppDir%");
}

TEST_F(MacroTest, EnvironmentLengthLimit) {
  const std::string fits(4095 - 2, 'v');
  sys.fake.environment["LONG"] = fits;
  EXPECT_EQ(ExpandMacros("<%LONG%>"), "<" + fits + ">");
  EXPECT_EQ(ExpandMacros("<%LONG%>!"), "<%LONG%>!");  // one too long: kept as it was
  // The earlier steps' work survives a failed environment step.
  EXPECT_EQ(ExpandMacros("%AppDir%%LONG%%LONG%"), "\\opt\\quor%LONG%%LONG%");
  const std::string plain(5000, 'p');
  EXPECT_EQ(ExpandMacros(plain), plain);
}

TEST(ReplaceMacroOnce, Table) {
  struct Case {
    const char* token;
    const char* value;
    const char* text;
    const char* result;
  } cases[] = {
      {"%A%", "x", "%A%%A%", "x%A%"},
      {"%A%", "%A%%A%", "1%A%2", "1%A%%A%2"},
      {"%A%", "x", "%a%", "%a%"},
      {"%A%", "", "1%A%2", "12"},
      {"%A%", "x", "", ""},
      {"", "x", "abc", "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceMacroOnce(c.token, c.value, c.text), c.result) << c.text;
}

TEST(Util, SmallRoutines) {
  EXPECT_EQ(StripTrailingDelimiter("a\\b\\"), "a\\b");
  EXPECT_EQ(StripTrailingDelimiter("a\\\\"), "a\\");
  EXPECT_EQ(StripTrailingDelimiter("\\"), "");
  EXPECT_EQ(StripTrailingDelimiter(""), "");
  EXPECT_EQ(MinOf(-3, 2), -3);
  EXPECT_EQ(MaxOf(-3, 2), 2);
  EXPECT_EQ(MinOf(INT32_MIN, INT32_MAX), INT32_MIN);
  EXPECT_EQ(MaxOf(INT32_MIN, INT32_MAX), INT32_MAX);
  EXPECT_EQ(VersionText(), "4.10.2063 Pro");
  ComponentCreatedHook();
}

// The test reads in chunks of eight and four that overlap at the end: a high byte is found
// wherever it stands, in texts of every length around those sizes.
TEST(Util, HasHighByteAtEveryPosition) {
  for (std::size_t n = 0; n <= 20; ++n) {
    const std::string plain(n, 'a');
    EXPECT_FALSE(HasHighByte(plain)) << n;
    for (std::size_t at = 0; at < n; ++at)
      for (const char high : {'\x80', '\xFF', '\xE9'}) {
        std::string text = plain;
        text[at] = high;
        EXPECT_TRUE(HasHighByte(text)) << n << " at " << at;
        // Only the text's own bytes count, not those beyond its end.
        EXPECT_FALSE(HasHighByte(std::string_view(text).substr(0, at))) << n << " at " << at;
      }
  }
}

TEST(SpecialFolderPath, StripsTheDelimiter) {
  platform::ScopedFakeSystem sys;
  sys.fake.special_folders[platform::CSIDL_APPDATA] = "\\home\\t\\";
  EXPECT_EQ(SpecialFolderPath(platform::CSIDL_APPDATA), "\\home\\t");
  EXPECT_EQ(SpecialFolderPath(platform::CSIDL_COMMON_DOCUMENTS), "");
}

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tmp.ok()); }
  static void Write(const std::string& native, const std::string& text) { std::ofstream(native) << text; }
  static std::string Read(const std::string& native) {
    std::ifstream in(native);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  ScopedTempDir tmp;
};

TEST_F(FileTest, ForceFolders) {
  ForceFolders(tmp.Path("a/b/c"));  // three levels missing
  EXPECT_TRUE(fs::is_directory(tmp.Native("a/b/c")));
  ForceFolders(tmp.Path("a/b/c"));  // existing: nothing happens
  EXPECT_TRUE(fs::is_empty(tmp.Native("a/b/c")));
  ForceFolders(tmp.Path("d/") + "\\");  // trailing backslash
  EXPECT_TRUE(fs::is_directory(tmp.Native("d")));
  // A path through a file creates nothing and leaves the file alone.
  Write(tmp.Native("f"), "data");
  ForceFolders(tmp.Path("f/x/y"));
  EXPECT_EQ(Read(tmp.Native("f")), "data");
  EXPECT_FALSE(fs::exists(tmp.Native("f/x")));
  ForceFolders("");
  ForceFolders("\\");
}

TEST(ForceFolders, StopsAtAnExistingFolder) {
  platform::ScopedFakeFiles files;
  files.fake.folders = {"\\data", "C:"};
  ForceFolders("\\data\\a\\b\\");
  ForceFolders("C:\\");  // a drive root: nothing to make
  EXPECT_EQ(files.fake.folders, (std::set<std::string>{"C:", "\\data", "\\data\\a", "\\data\\a\\b"}));
}

TEST_F(FileTest, CanCreateFile) {
  const std::string missing = tmp.Path("new.adu");
  EXPECT_TRUE(CanCreateFile(missing, true));
  EXPECT_FALSE(fs::exists(tmp.Native("new.adu")));  // the probe leaves nothing behind
  EXPECT_TRUE(CanCreateFile(missing, false));
  EXPECT_TRUE(fs::exists(tmp.Native("new.adu")));   // without probe: an empty file
  EXPECT_EQ(fs::file_size(tmp.Native("new.adu")), 0u);

  Write(tmp.Native("old.adu"), "words");
  for (bool probe : {true, false}) {
    EXPECT_TRUE(CanCreateFile(tmp.Path("old.adu"), probe));
    EXPECT_EQ(Read(tmp.Native("old.adu")), "words") << probe;  // an existing file survives
  }

  fs::create_directory(tmp.Native("dir"));
  EXPECT_FALSE(CanCreateFile(tmp.Path("dir"), true));
  EXPECT_FALSE(CanCreateFile(tmp.Path("old.adu/x"), true));
  EXPECT_FALSE(CanCreateFile(tmp.Path("none/x.adu"), true));
  EXPECT_FALSE(CanCreateFile("", true));
  EXPECT_FALSE(CanCreateFile("\\proc\\qs_no_such_file", true));  // read-only even for root
}

TEST_F(FileTest, CanCreateFileInReadOnlyFolder) {
  if (testing_support::kWindows) GTEST_SKIP() << "Windows lets anyone create files in a read-only folder";
#ifndef _WIN32
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
#endif
  fs::create_directory(tmp.Native("ro"));
  Write(tmp.Native("ro/old.adu"), "words");
  ::chmod(tmp.Native("ro/old.adu").c_str(), 0444);
  ::chmod(tmp.Native("ro").c_str(), 0555);
  EXPECT_FALSE(CanCreateFile(tmp.Path("ro/new.adu"), true));
  EXPECT_FALSE(CanCreateFile(tmp.Path("ro/old.adu"), true));
  EXPECT_EQ(Read(tmp.Native("ro/old.adu")), "words");
}

TEST(CanCreateFile, ReadOnlyFileInFake) {
  platform::ScopedFakeFiles files;
  files.fake.files["\\d\\old.adu"] = "words";
  files.fake.read_only = {"\\d\\old.adu"};
  EXPECT_FALSE(CanCreateFile("\\d\\old.adu", true));
  EXPECT_EQ(files.fake.files.at("\\d\\old.adu"), "words");
  files.fake.fail_writes = true;
  EXPECT_FALSE(CanCreateFile("\\d\\new.adu", true));
  EXPECT_EQ(files.fake.files.size(), 1u);
}

TEST(RecycleFile, ThroughTheSystem) {
  platform::ScopedFakeFiles files;
  platform::ScopedFakeSystem sys;
  files.fake.files["\\d\\a.adu"] = "words";
  EXPECT_TRUE(RecycleFile("\\d\\a.adu", true));
  EXPECT_FALSE(files.fake.FileExists("\\d\\a.adu"));
  ASSERT_EQ(sys.fake.recycled.size(), 1u);
  EXPECT_EQ(sys.fake.recycled[0].second, "words");
  EXPECT_FALSE(RecycleFile("\\d\\a.adu", true));  // gone already
  files.fake.files["\\d\\b.adu"] = "more";
  sys.fake.fail_recycle = true;
  EXPECT_FALSE(RecycleFile("\\d\\b.adu", false));
  EXPECT_EQ(files.fake.files.at("\\d\\b.adu"), "more");
  EXPECT_FALSE(RecycleFile("", false));
}

}  // namespace
}  // namespace lexium
