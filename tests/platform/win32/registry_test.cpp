// TRegistry on Windows is the real registry: what it writes, the system's own calls read,
// and the other way round. A registry folder set by a test keeps its keys apart.
#include "platform/win32/windows_api.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/registry.h"
#include "tests/support/scoped_env.h"

namespace platform {
namespace {

// The text value name of key below the real HKEY_CURRENT_USER, or "(missing)".
std::string SystemRead(const std::string& key, const char* name) {
  char buf[256];
  DWORD size = sizeof buf;
  if (::RegGetValueA(win32::CurrentUserRoot(), key.c_str(), name, RRF_RT_REG_SZ, nullptr, buf, &size) !=
      ERROR_SUCCESS)
    return "(missing)";
  return buf;
}

TEST(RealRegistry, WithoutAFolderTheCurrentUsersKeysAreTheSystems) {
  const std::string key = "Software\\QuorSpell Tests\\Real";
  ::RegDeleteTreeA(win32::CurrentUserRoot(), key.c_str());
  testing_support::ScopedEnv none("QUOR_REGISTRY_DIR", nullptr);  // the one the test program has
  SetRegistryDir("");
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\" + key, true));
    EXPECT_TRUE(reg.WriteString("_FirstRun", "+"));
    EXPECT_TRUE(reg.WriteInteger("Count", -2));
  }
  EXPECT_EQ(SystemRead(key, "_FirstRun"), "+");
  DWORD count = 0, size = sizeof count;
  ASSERT_EQ(::RegGetValueA(win32::CurrentUserRoot(), key.c_str(), "Count", RRF_RT_REG_DWORD, nullptr, &count, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(static_cast<int>(count), -2);
  ASSERT_EQ(::RegSetKeyValueA(win32::CurrentUserRoot(), key.c_str(), "FromTheSystem", REG_SZ, "yes", 4), ERROR_SUCCESS);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\" + key));
  EXPECT_EQ(reg.ReadString("fromthesystem"), "yes");
  EXPECT_FALSE(reg.DeleteKey("\\" + key));  // not through a key opened read-only
  TRegistry writer;
  EXPECT_TRUE(writer.DeleteKey("\\" + key));
  EXPECT_FALSE(writer.KeyExists("\\" + key));
  ::RegDeleteKeyA(win32::CurrentUserRoot(), "Software\\QuorSpell Tests");  // nothing is left behind
}

TEST(RealRegistry, AFolderSetByATestMapsToAKeyOfItsOwn) {
  SetRegistryDir("C:\\tests\\one");
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Lexium Software\\quor\\alice", true));
    EXPECT_TRUE(reg.WriteString("_Main_0", "American.adm"));
  }
  SetRegistryDir("C:\\tests\\two");
  EXPECT_FALSE(TRegistry().KeyExists("\\Software\\Lexium Software\\quor\\alice"));
  SetRegistryDir("");
  const std::string mine = "Software\\QuorSpell Test Registries\\" + std::to_string(::GetCurrentProcessId()) + "/C:/tests/one";
  EXPECT_EQ(SystemRead(mine + "\\Software\\Lexium Software\\quor\\alice", "_Main_0"), "American.adm");
  EXPECT_FALSE(TRegistry().KeyExists("\\Software\\Lexium Software\\quor\\alice"));
  ::RegDeleteTreeA(win32::CurrentUserRoot(), mine.c_str());
}

}  // namespace
}  // namespace platform
