// The native file services keep the Windows semantics the system relies on.
#include "platform/user_path.h"
#include "platform/file_services.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/paths.h"
#include "tests/support/child_processes.h"
#include "tests/support/scoped_temp_dir.h"

namespace platform {
namespace {

// Two spellings of one folder: Native gives names for the standard library and system calls, Path
// gives the backslash names the services take.
class NativeFilesTest : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& data) {
    // Binary mode keeps the bytes as given. The stream is a temporary, closed at the end of the
    // statement, so the data is on file before a service looks.
    std::ofstream(dir.Native(name), std::ios::binary) << data;
  }
  testing_support::ScopedTempDir dir;
  IFileServices& files = NativeFileServices();
};

TEST_F(NativeFilesTest, FoldersAreNotFilesAndMissingDiffersFromUnreadable) {
  Write("a.txt", "abc");
  std::filesystem::create_directory(dir.Native("sub"));
  EXPECT_TRUE(files.FileExists(dir.Path("a.txt")));
  EXPECT_FALSE(files.FileExists(dir.Path("sub")));
  EXPECT_TRUE(files.DirectoryExists(dir.Path("sub")));
  EXPECT_TRUE(files.DirectoryExists(dir.Path("sub") + "\\"));
  std::string data;
  EXPECT_EQ(files.ReadFile(dir.Path("a.txt"), data), FileReadResult::Ok);
  EXPECT_EQ(data, "abc");
  EXPECT_EQ(files.ReadFile(dir.Path("none"), data), FileReadResult::Missing);
  // A folder is not a file to ReadFile either, so it counts as missing, as does an empty name.
  EXPECT_EQ(files.ReadFile(dir.Path("sub"), data), FileReadResult::Missing);
  EXPECT_EQ(files.ReadFile("", data), FileReadResult::Missing);
}

TEST_F(NativeFilesTest, RenameAndCopyRefuseAnExistingTarget) {
  Write("a", "A");
  Write("b", "B");
  EXPECT_FALSE(files.RenameFile(dir.Path("a"), dir.Path("b")));
  // The last argument asks for failure when the target exists; with false, further down, the same
  // copy overwrites it.
  EXPECT_FALSE(files.CopyFile(dir.Path("a"), dir.Path("b"), true));
  std::string data;
  files.ReadFile(dir.Path("b"), data);
  // Neither refusal may have touched the target.
  EXPECT_EQ(data, "B");
  EXPECT_TRUE(files.CopyFile(dir.Path("a"), dir.Path("b"), false));
  EXPECT_TRUE(files.RenameFile(dir.Path("a"), dir.Path("c")));
  EXPECT_FALSE(files.FileExists(dir.Path("a")));
  EXPECT_TRUE(files.FileExists(dir.Path("c")));
  EXPECT_FALSE(files.RenameFile(dir.Path("missing"), dir.Path("d")));
}

TEST_F(NativeFilesTest, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
  Write("f", "old");
  EXPECT_TRUE(files.WriteFileAtomic(dir.Path("f"), "new content"));
  std::string data;
  files.ReadFile(dir.Path("f"), data);
  EXPECT_EQ(data, "new content");
  // One entry, the file itself: the temporary file used for the write is gone.
  EXPECT_EQ(files.ListFiles(dir.Path(), "*").size(), 1u);
  // A folder in the way or a missing folder: false, nothing written.
  std::filesystem::create_directory(dir.Native("sub"));
  EXPECT_FALSE(files.WriteFileAtomic(dir.Path("sub"), "x"));
  EXPECT_FALSE(files.WriteFileAtomic(dir.Path("nofolder\\f"), "x"));
}

TEST_F(NativeFilesTest, CreateNewFileOnlyWhenAbsent) {
  EXPECT_TRUE(files.CreateNewFile(dir.Path("n")));
  // The second call finds the file made by the first and must refuse it rather than empty it.
  EXPECT_FALSE(files.CreateNewFile(dir.Path("n")));
  FileInfo info;
  EXPECT_TRUE(files.GetFileInfo(dir.Path("n"), info));
  EXPECT_EQ(info.size, 0);
}

TEST_F(NativeFilesTest, ListFilesMatchesMasksWithoutCaseAndSkipsFolders) {
  Write("American.ADM", "");
  Write("other.adu", "");
  std::filesystem::create_directory(dir.Native("folder.adm"));
  auto names = files.ListFiles(dir.Path(), "*.adm");
  // The mask ignores case, but the name comes back as it is stored. The folder fits the mask too
  // and is left out.
  EXPECT_EQ(names, std::vector<AnsiString>{"American.ADM"});
  names = files.ListFiles(dir.Path() + "\\", "*");
  // A folder is listed in no promised order, so the names are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<AnsiString>{"American.ADM", "other.adu"}));
}

TEST_F(NativeFilesTest, LockIsExclusiveUntilItsObjectGoes) {
  const AnsiString lock = dir.Path("f.lock");
  {
    // A wait of 0 tries without waiting. The lock lasts as long as this object, to the end of the
    // block, after which the same call succeeds again.
    const FileLock first = files.LockFile(lock, 0);
    ASSERT_TRUE(first.IsHeld());
    EXPECT_TRUE(files.FileExists(lock));
    // A second lock object of the same process is kept out as well.
    EXPECT_EQ(files.LockFile(lock, 20).Status(), LockStatus::TimedOut);
    // Another process waits its time and gives up (forked: not on Windows).
    if (!testing_support::kWindows) {
      EXPECT_EQ(testing_support::RunInChildren(1, [&](int) {
                  return NativeFileServices().LockFile(lock, 50).Status() == LockStatus::TimedOut;
                }),
                0);
    }
  }
  EXPECT_TRUE(files.LockFile(lock, 0).IsHeld());
  // A process that ends lets go of what it held.
  if (!testing_support::kWindows) {
    EXPECT_EQ(testing_support::RunInChildren(1, [&](int) {
                // Static, so the lock outlives the return of the lambda and it is the end of the
                // process that gives it up, not the end of a scope.
                static FileLock kept = NativeFileServices().LockFile(lock, 0);
                return kept.IsHeld();
              }),
              0);
  }
  EXPECT_TRUE(files.LockFile(lock, 0).IsHeld());
  // No folder to hold the lock file, or a folder in its place.
  EXPECT_EQ(files.LockFile(dir.Path("none\\f.lock"), 0).Status(), LockStatus::Failed);
  std::filesystem::create_directory(dir.Native("sub.lock"));
  // A lock file that cannot be opened is Failed at once, which callers can tell from TimedOut,
  // where somebody else holds the lock.
  EXPECT_EQ(files.LockFile(dir.Path("sub.lock"), 0).Status(), LockStatus::Failed);
  // The lock is taken on a file of its own beside the shared one, named with ".lock" added. The
  // returned object dies with this statement, yet the lock file stays on disk.
  EXPECT_EQ(LockSharedFile(dir.Path("x")).Status(), LockStatus::Held);
  EXPECT_TRUE(files.FileExists(dir.Path("x.lock")));
  // A lock file made read-only still locks.
  ::chmod(dir.Native("x.lock").c_str(), 0444);
  const FileLock read_only = LockSharedFile(dir.Path("x"));
  EXPECT_TRUE(read_only.IsHeld());
  EXPECT_EQ(LockSharedFile(dir.Path("x"), 0).Status(), LockStatus::TimedOut);
}

// The message names what was waited for and says how long the wait really was.
TEST_F(NativeFilesTest, ALockNotHadIsSaidWithTheWaitItCost) {
  const FileLock held = LockSharedFile(dir.Path("x"));
  ASSERT_TRUE(held.IsHeld());
  AnsiString failure;
  EXPECT_EQ(LockSharedFile(dir.Path("x"), 150, failure).Status(), LockStatus::TimedOut);
  // The expected text stops after "0." because the digits that follow are the measured wait, which
  // differs from run to run.
  const AnsiString expected = "Error: " + UserPath(dir.Path("x")) + " is in use by another program (its lock " +
                              UserPath(dir.Path("x.lock")) + " was not released within 0.";
  EXPECT_EQ(failure.substr(0, expected.size()), expected) << failure;
  EXPECT_NE(failure.find(" seconds); it was not changed."), AnsiString::npos) << failure;
  // The wait is given in milliseconds and written in seconds with one decimal: 5000 becomes 5.0.
  EXPECT_NE(LockFailureText("f", LockStatus::TimedOut, 5000).find("within 5.0 seconds"), AnsiString::npos);
  failure.clear();
  // Another file, so its lock is free; success must leave the failure text empty.
  EXPECT_TRUE(LockSharedFile(dir.Path("y"), 150, failure).IsHeld());
  EXPECT_EQ(failure, "");
}

TEST_F(NativeFilesTest, WaitingForALockEndsWhenItIsReleased) {
#ifdef _WIN32
  GTEST_SKIP() << testing_support::kNeedsFork;
#else
  const AnsiString lock = dir.Path("f.lock");
  // The child reports through this pipe that it has the lock. Without it the parent might ask
  // first and get the lock without any waiting.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child holds the lock for 100 ms after reporting. It leaves through _exit, which runs no
    // destructors and keeps it out of the rest of the test, so the system releases the lock.
    const FileLock held = NativeFileServices().LockFile(lock, 0);
    const char c = held.IsHeld() ? '1' : '0';
    (void)!::write(ready[1], &c, 1);
    ::usleep(100 * 1000);
    ::_exit(0);
  }
  char c = 0;
  // Blocks until the child has written its byte; '0' would mean it never got the lock.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, '1');
  // The limit of 10 seconds is far above the 100 ms the child sleeps, so a slow machine does not
  // fail the test.
  EXPECT_TRUE(files.LockFile(lock, 10000).IsHeld());
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
#endif
}


TEST_F(NativeFilesTest, ANameNotFoundAsWrittenIsFoundByItsOneCaseIgnoringMatch) {
  if (testing_support::kWindows) GTEST_SKIP() << "Windows names ignore case themselves: the files here would be one";
  Write("README.txt", "read me");
  std::filesystem::create_directory(dir.Native("Icons"));
  Write("Icons/Lookup.ico", "icon");
  Write("twin.TXT", "upper");
  Write("Twin.txt", "mixed");  // two matches for "twin.txt": neither is taken
  Write("twin.txt", "exact");  // ... unless one is written exactly so
  // Neither of these two is spelled "pair.a" and both match it without case, so that name counts
  // as missing.
  Write("pair.A", "a");
  Write("PAIR.a", "b");
  struct Case {
    const char* asked;
    const char* content;  // null: missing
  } cases[] = {
      {"README.txt", "read me"},       {"README.TXT", "read me"},   {"readme.Txt", "read me"},
      {"icons\\lookup.ICO", "icon"},   {"ICONS\\Lookup.ico", "icon"}, {"twin.txt", "exact"},
      {"TWIN.TXT", nullptr},           {"pair.a", nullptr},          {"README.md", nullptr},
      {"nofolder\\README.txt", nullptr}, {"READMEtxt", nullptr},
  };
  // ReadFile and FileExists must agree on each name, so both are asked. The folder part is matched
  // without case just like the file name.
  for (const Case& c : cases) {
    std::string data;
    const FileReadResult r = files.ReadFile(dir.Path() + "\\" + c.asked, data);
    EXPECT_EQ(r == FileReadResult::Ok, c.content != nullptr) << c.asked;
    EXPECT_EQ(files.FileExists(dir.Path() + "\\" + c.asked), c.content != nullptr) << c.asked;
    if (c.content) {
      EXPECT_EQ(data, c.content) << c.asked;
    }
  }
  // The one file is written, renamed onto and created as on Windows: through its own name.
  EXPECT_TRUE(files.WriteFileAtomic(dir.Path("readme.TXT"), "new"));
  // The existing README.txt stands in the way, as it does for the rename below.
  EXPECT_FALSE(files.CreateNewFile(dir.Path("README.TXT")));
  Write("other", "o");
  EXPECT_FALSE(files.RenameFile(dir.Path("other"), dir.Path("Readme.txt")));
  std::string data;
  files.ReadFile(dir.Path("README.txt"), data);
  // Read back under the stored name: the write replaced that file and did not put a second one,
  // readme.TXT, beside it.
  EXPECT_EQ(data, "new");
  EXPECT_TRUE(files.DirectoryExists(dir.Path("ICONS")));
  EXPECT_EQ(files.ListFiles(dir.Path("icons"), "*"), std::vector<AnsiString>{"Lookup.ico"});
  // A name that exists in no case is created as written.
  EXPECT_TRUE(files.WriteFileAtomic(dir.Path("New.TXT"), "x"));
  EXPECT_TRUE(std::filesystem::exists(dir.Native("New.TXT")));
}
// On Linux a name crosses to the system in UTF-8 and comes back in the code page: "caf\xE9"
// is the folder a person sees as "café", and a name the code page cannot hold is not listed.
TEST_F(NativeFilesTest, NamesCrossTheSystemInUtf8) {
  if (testing_support::kWindows) GTEST_SKIP() << "Windows names are in the system's own code page";
  std::filesystem::create_directories(dir.Native("caf\xC3\xA9"));
  std::ofstream(dir.Native("\xE6\x97\xA5\xE6\x9C\xAC.adu")) << "x";  // 日本
  std::ofstream(dir.Native("caf\xE9-latin1.adu")) << "x";              // no UTF-8 at all
  const AnsiString folder = dir.Path() + "\\caf\xE9";
  EXPECT_TRUE(DirectoryExists(folder));
  // The folder and file names are given in the code page; the next check finds the same file under
  // its UTF-8 name.
  EXPECT_TRUE(files.WriteFileAtomic(folder + "\\\xC5ngstr\xF6m.adu", "x"));
  EXPECT_TRUE(std::filesystem::exists(dir.Native("caf\xC3\xA9/\xC3\x85ngstr\xC3\xB6m.adu")));
  EXPECT_EQ(files.ListFiles(folder, "*.adu"), std::vector<AnsiString>{"\xC5ngstr\xF6m.adu"});
  // Both .adu files in this folder are passed over: one name does not fit the code page, the other
  // is not valid UTF-8.
  EXPECT_TRUE(files.ListFiles(dir.Path(), "*.adu").empty());
  EXPECT_EQ(FromNativePath("/home/caf\xC3\xA9"), "\\home\\caf\xE9");
  EXPECT_EQ(ToNativePath("\\home\\caf\xE9"), "/home/caf\xC3\xA9");
  EXPECT_TRUE(NativePathFits("/home/caf\xC3\xA9"));
  EXPECT_FALSE(NativePathFits("/home/\xE6\x97\xA5"));
  // A lone E9 byte is not valid UTF-8, so the path does not fit although E9 is é in the code page.
  EXPECT_FALSE(NativePathFits("/home/caf\xE9"));
}

TEST(Paths, PartsOfABackslashPath) {
  EXPECT_EQ(ExtractFilePath("C:\\a\\b.txt"), "C:\\a\\");
  EXPECT_EQ(ExtractFileDir("C:\\a\\b.txt"), "C:\\a");
  // The root keeps its backslash, because "C:" alone means the current folder of that drive.
  EXPECT_EQ(ExtractFileDir("C:\\b.txt"), "C:\\");
  EXPECT_EQ(ExtractFileName("C:\\a\\b.txt"), "b.txt");
  EXPECT_EQ(ExtractFileName("b.txt"), "b.txt");
  // A dot in a folder name starts no extension, so ChangeFileExt appends to such a path instead of
  // cutting it at the folder.
  EXPECT_EQ(ExtractFileExt("C:\\a.d\\b"), "");
  // The extension runs from the last dot and includes it.
  EXPECT_EQ(ExtractFileExt("b.tar.gz"), ".gz");
  EXPECT_EQ(ChangeFileExt("C:\\a.d\\b", ".adu"), "C:\\a.d\\b.adu");
  EXPECT_EQ(ChangeFileExt("x.adm", ".adu"), "x.adu");
  EXPECT_EQ(IncludeTrailingBackslash("a"), "a\\");
  EXPECT_EQ(IncludeTrailingBackslash("a\\"), "a\\");
  EXPECT_EQ(ExcludeTrailingBackslash("a\\"), "a");
  EXPECT_EQ(ToNativePath("\\home\\u\\dict\\x"), testing_support::kWindows ? "\\home\\u\\dict\\x" : "/home/u/dict/x");
  EXPECT_EQ(FromNativePath("/home/u"), "\\home\\u");
  EXPECT_TRUE(MatchesMask("Kadom.ADT", "*.adt"));
  EXPECT_TRUE(MatchesMask("a.adu", "?.adu"));
  // A question mark stands for exactly one character, and "ab" has two.
  EXPECT_FALSE(MatchesMask("ab.adu", "?.adu"));
  EXPECT_TRUE(MatchesMask("x", "*"));
}

}  // namespace
}  // namespace platform
