// Windows file services and write-back: a save removes the temporary files killed saves of
// its file left, and never one a save still writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/file_services.h"
#include "platform/file_write_back.h"
#include "platform/temporary_names.h"
#include "platform/win32/windows_api.h"
#include "tests/support/scoped_temp_dir.h"

namespace platform {
namespace {

TEST(Win32Files, ASaveRemovesTheTemporaryFilesKilledSavesOfItsFileLeft) {
  testing_support::ScopedTempDir dir;
  auto write = [&](const std::string& name) { std::ofstream(dir.Native(name), std::ios::binary) << "partial"; };
  const unsigned long gone = 0xFFFFFFF0;  // no process has it
  const std::string dead = TemporaryName("f", gone, 1), held = TemporaryName("f", gone, 2),
                    other = TemporaryName("g", gone, 1);
  for (const std::string& name : {dead, held, other}) write(name);
  // A save still writing holds its file open without sharing.
  HANDLE h = ::CreateFileA(dir.Native(held).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(NativeFileServices().WriteFileAtomic(dir.Path("f"), "new"));
  ::CloseHandle(h);
  EXPECT_FALSE(std::filesystem::exists(dir.Native(dead)));
  EXPECT_TRUE(std::filesystem::exists(dir.Native(held)));
  EXPECT_TRUE(std::filesystem::exists(dir.Native(other)));
}

TEST(Win32Files, AWriteBackRemovesTheTemporaryFilesAKilledOneLeft) {
  testing_support::ScopedTempDir dir;
  const std::string stale = TemporaryName("t.txt", 0xFFFFFFF0, 7);
  for (const std::string& name : {std::string("t.txt"), stale}) std::ofstream(dir.Native(name)) << "old";
  FileState like;
  bool folder = false;
  ASSERT_TRUE(GetFileState(dir.Native("t.txt"), like, folder));
  std::string why;
  ASSERT_TRUE(ReplaceFileLike(dir.Native("t.txt"), "new", like, why)) << why;
  EXPECT_FALSE(std::filesystem::exists(dir.Native(stale)));
}

}  // namespace
}  // namespace platform
