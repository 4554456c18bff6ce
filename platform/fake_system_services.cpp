/*
 * Looks up test data in maps, and recycles through the installed file services, so a read or
 * delete that fails there fails the recycling too.
 */
#include "platform/fake_system_services.h"

#include "platform/file_services.h"

namespace platform {

bool FakeSystemServices::GetEnvironmentVariable(const AnsiString& name, AnsiString& value) {
  // The map orders names with case, so a case-ignoring lookup has to scan; the first match in map
  // order wins.
  for (const auto& [key, v] : environment) {
    if (AnsiSameText(key, name)) {
      value = v;
      return true;
    }
  }
  return false;
}

AnsiString FakeSystemServices::SpecialFolderPath(std::int32_t folder) {
  const auto it = special_folders.find(folder);
  return it == special_folders.end() ? AnsiString() : it->second;
}

bool FakeSystemServices::RecycleFile(const AnsiString& path, bool /*confirm*/) {
  std::string data;
  if (fail_recycle || Files().ReadFile(path, data) != FileReadResult::Ok || !Files().DeleteFile(path))
    return false;
  recycled.emplace_back(path, std::move(data));
  return true;
}

}  // namespace platform
