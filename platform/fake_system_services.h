// System services for tests: a chosen user, library and program, an environment and
// special folders held in maps, and a recycle bin that takes files out of the installed
// file services (file_services.h) and keeps them. See system_services.h.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "platform/system_services.h"

namespace platform {

class FakeSystemServices final : public ISystemServices {
 public:
  AnsiString user_name = "tester";  // empty: the name cannot be read
  AnsiString module_file_name = "\\opt\\quor\\plugins\\QuorSpell.dll";
  AnsiString program_file_name = "\\opt\\quor\\Quor.exe";
  std::map<AnsiString, AnsiString> environment;      // names looked up without case
  std::map<std::int32_t, AnsiString> special_folders;  // a missing number: no such folder
  std::vector<std::pair<AnsiString, std::string>> recycled;  // name and content, in order
  bool fail_recycle = false;

  AnsiString UserName() override { return user_name; }
  AnsiString ModuleFileName() override { return module_file_name; }
  AnsiString ProgramFileName() override { return program_file_name; }
  bool GetEnvironmentVariable(const AnsiString& name, AnsiString& value) override;
  AnsiString SpecialFolderPath(std::int32_t folder) override;
  bool RecycleFile(const AnsiString& path, bool confirm) override;
};

// Installs a fake for the lifetime of a scope.
class ScopedFakeSystem {
 public:
  ScopedFakeSystem() { SetSystemServices(&fake); }
  ~ScopedFakeSystem() { SetSystemServices(nullptr); }
  FakeSystemServices fake;
};

}  // namespace platform
