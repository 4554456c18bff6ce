// The native file services keep the Windows semantics the system relies on.
#include "platform/file_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/paths.h"
#include "tests/support/scoped_temp_dir.h"

namespace platform {
namespace {

class NativeFilesTest : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& data) {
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
  EXPECT_EQ(files.ReadFile(dir.Path("sub"), data), FileReadResult::Missing);
  EXPECT_EQ(files.ReadFile("", data), FileReadResult::Missing);
}

TEST_F(NativeFilesTest, RenameAndCopyRefuseAnExistingTarget) {
  Write("a", "A");
  Write("b", "B");
  EXPECT_FALSE(files.RenameFile(dir.Path("a"), dir.Path("b")));
  EXPECT_FALSE(files.CopyFile(dir.Path("a"), dir.Path("b"), true));
  std::string data;
  files.ReadFile(dir.Path("b"), data);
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
  EXPECT_EQ(files.ListFiles(dir.Path(), "*").size(), 1u);
  // A folder in the way or a missing folder: false, nothing written.
  std::filesystem::create_directory(dir.Native("sub"));
  EXPECT_FALSE(files.WriteFileAtomic(dir.Path("sub"), "x"));
  EXPECT_FALSE(files.WriteFileAtomic(dir.Path("nofolder\\f"), "x"));
}

TEST_F(NativeFilesTest, CreateNewFileOnlyWhenAbsent) {
  EXPECT_TRUE(files.CreateNewFile(dir.Path("n")));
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
  EXPECT_EQ(names, std::vector<AnsiString>{"American.ADM"});
  names = files.ListFiles(dir.Path() + "\\", "*");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<AnsiString>{"American.ADM", "other.adu"}));
}

TEST(Paths, PartsOfABackslashPath) {
  EXPECT_EQ(ExtractFilePath("C:\\a\\b.txt"), "C:\\a\\");
  EXPECT_EQ(ExtractFileDir("C:\\a\\b.txt"), "C:\\a");
  EXPECT_EQ(ExtractFileDir("C:\\b.txt"), "C:\\");
  EXPECT_EQ(ExtractFileName("C:\\a\\b.txt"), "b.txt");
  EXPECT_EQ(ExtractFileName("b.txt"), "b.txt");
  EXPECT_EQ(ExtractFileExt("C:\\a.d\\b"), "");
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
  EXPECT_FALSE(MatchesMask("ab.adu", "?.adu"));
  EXPECT_TRUE(MatchesMask("x", "*"));
}

}  // namespace
}  // namespace platform
