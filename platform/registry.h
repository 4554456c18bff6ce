// The registry as the system uses it: TRegistry (keys and typed values below a root key)
// and TRegIniFile (one key read and written like an INI file, subkeys as sections).
// On Linux each root key is a file in RegistryDir(), kept in the INI form of ini_file.h
// (registry.cpp); posix/posix_registry_dir.cpp finds the default folder. On Windows the
// real registry serves (win32/win32_registry.cpp).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/code_page.h"
#include "platform/ini_file.h"
#include "platform/object.h"
#include "platform/string_list.h"

namespace platform {

using HKEY = std::uint32_t;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;   // HKCU.reg, read and written
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;  // HKLM.reg beside it, read only

enum TRegDataType {
  rdUnknown,  // no such value, or a type the system does not use
  rdString,   // text (REG_SZ)
  rdInteger,  // 32-bit number (REG_DWORD)
};

// The folder of the root key files, backslash form. Tests set their own; an empty text
// goes back to the default: $QUOR_REGISTRY_DIR, else $XDG_CONFIG_HOME/quor/registry,
// else ~/.config/quor/registry. On Windows the default is empty, the real registry; a
// folder set there (or $QUOR_REGISTRY_DIR) keeps a test's keys apart below
// HKEY_CURRENT_USER\Software\QuorSpell Test Registries\<the folder, with slashes>
// (with the process id before it for a folder set inside the process).
AnsiString RegistryDir();
void SetRegistryDir(const AnsiString& dir);
AnsiString DefaultRegistryDir();

// "\a\\b\" -> "a\b": the key path without empty parts.
AnsiString NormalizeRegistryKey(std::string_view path);

// Key paths are separated by backslashes; a path that starts with one is taken from the
// root, any other from the open key. Key and value names keep their case and are compared
// without it. Every call sees the root key's file as it is on disk (it is parsed again
// only when it changed: size, identity, change time); every change is one
// read-modify-write under the lock beside the file ("HKCU.reg.lock"), so processes that
// write at once lose nothing, and rewrites the file atomically (readers never see half of
// it); a change that stores what is there already writes nothing; a file that exists but
// cannot be read is never written over. A lock not released in time (a few seconds) fails
// the change and is shown once in a message box, as is a file that could not be written.
class TRegistry : public TObject {
 public:
  TRegistry() = default;

  HKEY RootKey() const { return root_; }
  // Closes the open key.
  void SetRootKey(HKEY root);
  // The open key's path from the root, without leading backslash; empty for the root.
  const AnsiString& CurrentPath() const { return current_; }

  bool OpenKey(std::string_view key, bool can_create);
  bool OpenKeyReadOnly(std::string_view key);
  void CloseKey();
  bool KeyExists(std::string_view key);
  bool CreateKey(std::string_view key);
  // Removes the key with all its subkeys and values.
  bool DeleteKey(std::string_view key);
  // Names of the open key's subkeys / values (the list is cleared first).
  void GetKeyNames(TStringList& names);
  void GetValueNames(TStringList& names);

  bool ValueExists(std::string_view name);
  TRegDataType GetDataType(std::string_view name);
  // Empty when the value is missing or not a text.
  AnsiString ReadString(std::string_view name);
  // The default when the value is missing or not a number.
  int ReadInteger(std::string_view name, int def = 0);
  // False when the value could not be stored (read-only key or root, a file that cannot
  // be read or written).
  bool WriteString(std::string_view name, std::string_view value);
  bool WriteInteger(std::string_view name, int value);
  bool DeleteValue(std::string_view name);
  // Many string values of the open key in one change: `change` reads them as they are
  // now, under the lock, and sets those it changes; one write. It may run twice.
  bool UpdateValues(const TSectionChange& change);

 private:
  AnsiString Resolve(std::string_view key) const;
  // Makes path the open key, writable; true.
  bool Opened(const AnsiString& path);
  bool Writable() const;

  HKEY root_ = HKEY_CURRENT_USER;
  AnsiString current_;
  bool open_ = false;
  bool read_only_ = false;
};

// One key below a root key read and written as an INI file: each section is a subkey,
// each key a string value in it. The constructor opens the key, creating it when missing.
class TRegIniFile : public TObject {
 public:
  explicit TRegIniFile(std::string_view key, HKEY root = HKEY_CURRENT_USER);
  // False when the key could neither be opened nor created.
  bool Opened() const { return opened_; }
  const AnsiString& FileName() const { return key_; }

  // The default when the subkey or the value is missing or the value is not a text.
  AnsiString ReadString(std::string_view section, std::string_view ident, std::string_view def);
  // Creates the subkey when missing; false when the value could not be stored.
  bool WriteString(std::string_view section, std::string_view ident, std::string_view value);
  // The value names of the subkey (the list is cleared first; empty when it is missing).
  void ReadSection(std::string_view section, TStringList& names);
  // Many values of the subkey (created when missing) in one change, as
  // TRegistry::UpdateValues; false when they could not be stored.
  bool UpdateSection(std::string_view section, const TSectionChange& change);

 private:
  bool OpenSection(std::string_view section, bool can_create);

  TRegistry registry_;
  AnsiString key_;
  bool opened_ = false;
};

}  // namespace platform
