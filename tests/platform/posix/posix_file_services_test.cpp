// Linux file services on odd files: links at a save, devices and FIFOs, and the temporary
// files of saves that were killed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/file_services.h"
#include "platform/file_write_back.h"
#include "platform/paths.h"
#include "platform/user_path.h"
#include "tests/support/scoped_temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class PosixFilesTest : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& data) {
    std::ofstream(dir.Native(name), std::ios::binary) << data;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir.Native(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  testing_support::ScopedTempDir dir;
  IFileServices& files = NativeFileServices();
};

// A pid that no process has: a child's, after it has ended and been reaped.
pid_t GonePid() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

TEST_F(PosixFilesTest, OnlyRegularFilesAreReadAfterFollowingLinks) {
  ASSERT_EQ(::mkfifo(dir.Native("fifo").c_str(), 0644), 0);
  Write("real", "words");
  fs::create_symlink("real", dir.Native("link"));
  fs::create_symlink(dir.Native("fifo"), dir.Native("link-to-fifo"));
  fs::create_symlink("nowhere", dir.Native("dangling"));
  struct Case {
    std::string path;
    FileReadResult read;
    bool special;
  } cases[] = {
      {dir.Path("real"), FileReadResult::Ok, false},
      {dir.Path("link"), FileReadResult::Ok, false},
      // Neither may block the caller nor read without end.
      {dir.Path("fifo"), FileReadResult::Unreadable, true},
      {dir.Path("link-to-fifo"), FileReadResult::Unreadable, true},
      {FromNativePath("/dev/zero"), FileReadResult::Unreadable, true},
      {dir.Path("dangling"), FileReadResult::Missing, false},
      {dir.Path(), FileReadResult::Missing, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string data = "untouched";
    EXPECT_EQ(files.ReadFile(c.path, data), c.read);
    EXPECT_EQ(data, c.read == FileReadResult::Ok ? "words" : "untouched");
    EXPECT_EQ(files.IsSpecialFile(c.path), c.special);
  }
}

TEST_F(PosixFilesTest, ASaveThroughALinkWritesTheFileItNamesAndKeepsItsMode) {
  fs::create_directory(dir.Native("data"));
  Write("data/root.adu", "old");
  ::chmod(dir.Native("data/root.adu").c_str(), 0640);
  fs::create_symlink("data/root.adu", dir.Native("relative"));
  fs::create_symlink(dir.Native("relative"), dir.Native("chain"));
  fs::create_symlink(dir.Native("data/new.adu"), dir.Native("to-missing"));
  for (const char* link : {"relative", "chain"}) {
    SCOPED_TRACE(link);
    const std::string text = std::string("via ") + link;
    ASSERT_TRUE(files.WriteFileAtomic(dir.Path(link), text));
    EXPECT_TRUE(fs::is_symlink(dir.Native(link)));
    EXPECT_EQ(Read("data/root.adu"), text);
    struct stat st;
    ASSERT_EQ(::stat(dir.Native("data/root.adu").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
  }
  // A link to a file not there yet makes that file.
  ASSERT_TRUE(files.WriteFileAtomic(dir.Path("to-missing"), "first"));
  EXPECT_TRUE(fs::is_symlink(dir.Native("to-missing")));
  EXPECT_EQ(Read("data/new.adu"), "first");
  // No temporary file is left in either folder.
  EXPECT_EQ(files.ListFiles(dir.Path("data"), "*").size(), 2u);
  EXPECT_EQ(files.ListFiles(dir.Path(), "*.tmp").size(), 0u);
}

TEST_F(PosixFilesTest, ASaveOverAFifoOrADeviceIsRefused) {
  ASSERT_EQ(::mkfifo(dir.Native("fifo").c_str(), 0644), 0);
  fs::create_symlink(dir.Native("fifo"), dir.Native("link"));
  EXPECT_FALSE(files.WriteFileAtomic(dir.Path("fifo"), "x"));
  EXPECT_FALSE(files.WriteFileAtomic(dir.Path("link"), "x"));
  EXPECT_TRUE(fs::is_fifo(dir.Native("fifo")));
  EXPECT_TRUE(files.ListFiles(dir.Path(), "*").empty());
}

TEST_F(PosixFilesTest, ASaveRemovesTheTemporaryFilesKilledSavesOfItsFileLeft) {
  const std::string gone = std::to_string(GonePid());
  const std::string alive = std::to_string(::getppid());
  Write("f", "old");
  // Held by a live save: a temporary file of a gone writer whose lock someone still holds.
  Write("f.~" + gone + "-2.tmp", "held");
  const int held = ::open(dir.Native("f.~" + gone + "-2.tmp").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  struct Case {
    std::string name;
    bool stays;
    int age_s = 0;
  } cases[] = {
      {"f.~" + gone + "-1.tmp", false},          // its writer is gone
      {"f.~" + alive + "-1.tmp", true},          // its writer still runs
      {"f.~" + gone + "-2.tmp", true},           // held (above)
      {"f.~123456.tmp", false, 3600},            // the older form, left for an hour
      {"f.~654321.tmp", true},                   // the older form, just written
      {"g.~" + gone + "-1.tmp", true},           // another file's
      {"f.~" + gone + "-x.tmp", true},           // not of the pattern
      {"f.bak", true},
  };
  for (const Case& c : cases) {
    if (c.name != "f.~" + gone + "-2.tmp") Write(c.name, "partial");
    if (c.age_s) {
      const timespec times[2] = {{::time(nullptr) - c.age_s, 0}, {::time(nullptr) - c.age_s, 0}};
      ::utimensat(AT_FDCWD, dir.Native(c.name).c_str(), times, 0);
    }
  }
  ASSERT_TRUE(files.WriteFileAtomic(dir.Path("f"), "new"));
  ::close(held);
  EXPECT_EQ(Read("f"), "new");
  for (const Case& c : cases) EXPECT_EQ(fs::exists(dir.Native(c.name)), c.stays) << c.name;
}

// The write-back of an edited text (qcheck's) names its temporary files alike and removes
// the ones a killed write-back left.
TEST_F(PosixFilesTest, AWriteBackRemovesTheTemporaryFilesAKilledOneLeft) {
  const std::string stale = "t.txt.~" + std::to_string(GonePid()) + "-7.tmp";
  Write("t.txt", "old");
  Write(stale, "partial");
  FileState like;
  bool folder = false;
  ASSERT_TRUE(GetFileState(dir.Native("t.txt"), like, folder));
  std::string why;
  ASSERT_TRUE(ReplaceFileLike(dir.Native("t.txt"), "new", like, why)) << why;
  EXPECT_EQ(Read("t.txt"), "new");
  EXPECT_FALSE(fs::exists(dir.Native(stale)));
  EXPECT_EQ(files.ListFiles(dir.Path(), "*").size(), 1u);
}

TEST_F(PosixFilesTest, AFileRewrittenIsAnotherFile) {
  Write("f", "same");
  FileInfo before, after;
  ASSERT_TRUE(files.GetFileInfo(dir.Path("f"), before));
  ASSERT_TRUE(files.WriteFileAtomic(dir.Path("f"), "same"));
  ASSERT_TRUE(files.GetFileInfo(dir.Path("f"), after));
  EXPECT_EQ(before.size, after.size);
  EXPECT_NE(before.inode, after.inode);
}

TEST(UserPath, LinuxPathsInMessagesHaveSlashes) {
  EXPECT_EQ(UserPath("\\home\\user\\notes"), "/home/user/notes");
  EXPECT_EQ(UserPath("dict\\American.adm"), "dict/American.adm");
  EXPECT_EQ(UserPath(""), "");
}

}  // namespace
}  // namespace platform
