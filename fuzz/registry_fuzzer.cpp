// The registry store over any root key file and any names and values: a value written is
// read back exactly, a write never loses another value of the key, a deleted value or key
// is gone, and a file that is not ours is read without a crash.
#include <map>

#include "fuzz/fuzz_input.h"
#include "platform/fake_file_services.h"
#include "platform/registry.h"

namespace {

using platform::AnsiString;
using platform::TRegistry;

const char kDir[] = "C:\\registry";
const char kHive[] = "C:\\registry\\HKCU.reg";

// The key's values as their type and text, by name as listed.
std::map<AnsiString, AnsiString> Values(TRegistry& reg) {
  platform::TStringList names;
  reg.GetValueNames(names);
  std::map<AnsiString, AnsiString> out;
  for (int i = 0; i < names.Count(); ++i) {
    const AnsiString& n = names[i];
    switch (reg.GetDataType(n)) {
      case platform::rdString: out[n] = "s" + reg.ReadString(n); break;
      case platform::rdInteger: out[n] = "i" + std::to_string(reg.ReadInteger(n, 0)); break;
      default: out[n] = "?"; break;
    }
  }
  return out;
}

// The values the change leaves alone are as they were.
void CheckOthersKept(const std::map<AnsiString, AnsiString>& before,
                     const std::map<AnsiString, AnsiString>& after, const AnsiString& changed) {
  for (const auto& [name, value] : before) {
    if (platform::AnsiSameText(name, changed)) continue;
    const auto it = after.find(name);
    fuzzing::Check(it != after.end() && it->second == value, "a write keeps the other values", name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzzing::FuzzInput in(bytes, size);
  platform::ScopedFakeFiles files;
  files.fake.folders.insert(kDir);
  platform::SetRegistryDir(kDir);
  const std::string hive = in.Piece('\0');
  if (!hive.empty()) files.fake.files[kHive] = hive;

  TRegistry reg;
  for (int step = 0; step < 16 && !in.empty(); ++step) {
    const std::uint8_t op = in.Byte() % 8;
    // The file form keeps no blanks or control bytes at either end of a line (and a key's
    // path may end in any of its parts), nor a line that starts with ";": names are made of
    // what it can hold.
    AnsiString name = in.Piece('\0');
    for (char& c : name)
      if (static_cast<unsigned char>(c) <= 32) c = '_';
    while (!name.empty() && name.front() == ';') name.erase(0, 1);
    if (op == 0) {
      if (reg.OpenKey(name, in.Bool())) fuzzing::Check(reg.KeyExists("\\" + reg.CurrentPath()), "an opened key exists", name);
      continue;
    }
    if (op == 1) {
      platform::TStringList keys;
      reg.GetKeyNames(keys);
      for (int i = 0; i < keys.Count(); ++i) fuzzing::Check(reg.KeyExists(keys[i]), "a listed subkey exists", keys[i]);
      continue;
    }
    const auto before = Values(reg);
    if (op == 2 || op == 3) {
      const AnsiString value(platform::TrimControlChars(in.Piece('\0')));
      if (reg.WriteString(name, value)) {
        fuzzing::Check(reg.GetDataType(name) == platform::rdString && reg.ReadString(name) == value,
                       "a written text reads back", name + "=" + value);
        CheckOthersKept(before, Values(reg), name);
      }
    } else if (op == 4) {
      const int value = static_cast<int>(in.Byte() | in.Byte() << 8 | in.Byte() << 16 |
                                         static_cast<unsigned>(in.Byte()) << 24);
      if (reg.WriteInteger(name, value)) {
        fuzzing::Check(reg.GetDataType(name) == platform::rdInteger && reg.ReadInteger(name, ~value) == value,
                       "a written number reads back", name);
        CheckOthersKept(before, Values(reg), name);
      }
    } else if (op == 5) {
      if (reg.DeleteValue(name)) {
        fuzzing::Check(!reg.ValueExists(name), "a deleted value is gone", name);
        CheckOthersKept(before, Values(reg), name);
      }
    } else if (op == 6) {
      if (reg.DeleteKey(name)) fuzzing::Check(!reg.KeyExists(name), "a deleted key is gone", name);
    } else {
      reg.ReadInteger(name, 0);
      reg.ValueExists(name);
    }
  }
  platform::SetRegistryDir("");
  return 0;
}
