// INI files of the class library: TMemIniFile keeps the whole file in memory until
// UpdateFile; TIniFile reads the file for every call and writes every change at once.
// Both share one core (TIniData), which registry.cpp also uses for its backing files.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_services.h"
#include "platform/object.h"
#include "platform/string_list.h"

namespace platform {

// How the texts of an INI file are stored.
enum class TIniQuoting {
  Escaped,  // the engine's INI files: see TIniData
  Exact,    // the registry stand-in: Escaped, and a text the line form would change
            // (blanks or control bytes at either end, a leading ";") is quoted too,
            // since the registry keeps every value as it was written
  Plain,    // every text as it stands, as the class library's own INI files keep them
};

// The parsed content of an INI text: sections and keys in the order they first came,
// names compared without case.
//
// Text form: lines end with CR LF (CR or LF alone are read too); each line is trimmed of
// bytes 0 to 32; empty lines and lines starting with ";" are skipped; "[name]" opens a
// section; any other line of a section is a key and a value split at the first "=".
// Escaped, a name or value holding CR, LF, "=", "[" or "]" is written between double
// quotes with backslash escapes, so no value can make a key or a section of its own, and
// only such a quoted text is read back unquoted: every other text, one in double quotes
// included, is read and written as it stands.
class TIniData {
 public:
  explicit TIniData(TIniQuoting quoting = TIniQuoting::Escaped) : quoting_(quoting) {}
  void Parse(std::string_view text);
  std::string Format() const;
  void Clear() { sections_.clear(); }

  // Null when absent.
  const AnsiString* Find(std::string_view section, std::string_view key) const;
  void Set(std::string_view section, std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view section, std::string_view key);
  bool EraseSection(std::string_view section);
  // Adds an empty section when missing.
  void AddSection(std::string_view section);
  bool SectionExists(std::string_view section) const;
  std::vector<AnsiString> SectionNames() const;
  // Empty when the section is missing.
  std::vector<AnsiString> KeyNames(std::string_view section) const;

  // The escaped form of one name or value, and back; Unquote(Quote(s)) is s for every s.
  static AnsiString Quote(std::string_view s, TIniQuoting quoting = TIniQuoting::Escaped);
  static AnsiString Unquote(std::string_view s, TIniQuoting quoting = TIniQuoting::Escaped);

 private:
  struct Pair {
    AnsiString key, value;
  };
  struct Section {
    AnsiString name;
    std::vector<Pair> pairs;
  };
  Section* FindSection(std::string_view name);
  const Section* FindSection(std::string_view name) const;

  AnsiString Stored(std::string_view s) const;
  AnsiString Read(std::string_view s) const;

  TIniQuoting quoting_;
  std::vector<Section> sections_;
};

// The values of one section as a batch change sees them: read as they are now, under the
// file's lock, and changed together in one replacement of the file.
class TKeyValues {
 public:
  virtual ~TKeyValues() = default;
  virtual AnsiString ReadString(std::string_view ident, std::string_view def) = 0;
  virtual void WriteString(std::string_view ident, std::string_view value) = 0;
};
using TSectionChange = std::function<void(TKeyValues& values)>;

// The class library's strict integer conversion: optional sign, decimal digits, or
// hexadecimal after "$" or "0x"; 32-bit range; blanks around allowed. False otherwise.
bool TryStrToInt(std::string_view s, int& value);

// Operations shared by both INI objects. Writes answer false when the change could not
// be stored; nothing here throws on file content.
class TCustomIniFile : public TObject {
 public:
  explicit TCustomIniFile(const AnsiString& file_name, TIniQuoting quoting = TIniQuoting::Escaped)
      : data_(quoting), file_name_(file_name) {}
  const AnsiString& FileName() const { return file_name_; }

  AnsiString ReadString(std::string_view section, std::string_view ident, std::string_view def);
  bool WriteString(std::string_view section, std::string_view ident, std::string_view value);
  // A value that is not an integer (see TryStrToInt) gives the default.
  int ReadInteger(std::string_view section, std::string_view ident, int def);
  bool WriteInteger(std::string_view section, std::string_view ident, int value);
  // An integer other than 0 is true; "1" and "0" are written.
  bool ReadBool(std::string_view section, std::string_view ident, bool def);
  bool WriteBool(std::string_view section, std::string_view ident, bool value);

  // Fill the list (cleared first) with the key names of a section / the section names.
  void ReadSection(std::string_view section, TStringList& keys);
  void ReadSections(TStringList& sections);
  // True when the section or key is gone (also when it never was); false when the file
  // could not be changed.
  bool EraseSection(std::string_view section);
  bool DeleteKey(std::string_view section, std::string_view ident);
  bool ValueExists(std::string_view section, std::string_view ident);
  bool SectionExists(std::string_view section);
  // Reads the file again under its lock ("<file>.lock"), lets `change` read and set the
  // section's values, and stores them in one write; false when the lock could not be
  // taken or the file could not be read or written (the file is then as it was).
  bool UpdateSection(std::string_view section, const TSectionChange& change);

 protected:
  // Brings data_ up to date before an operation; false when the file cannot be read.
  virtual bool Refresh() { return true; }
  // Stores data_ after a change; false when it could not be stored.
  virtual bool Commit() { return true; }
  // Reads the file into data_; a missing file is empty content.
  FileReadResult LoadData();

  TIniData data_;

 private:
  template <class Change>
  bool Modify(Change change);

  AnsiString file_name_;
};

// The whole file held in memory: read once by the constructor, written by UpdateFile.
class TMemIniFile : public TCustomIniFile {
 public:
  explicit TMemIniFile(const AnsiString& file_name, TIniQuoting quoting = TIniQuoting::Escaped);
  // How the constructor's read went: Ok, Missing (empty content) or Unreadable.
  FileReadResult ReadResult() const { return read_result_; }
  // Writes the content to the file atomically; false, with the old file whole, on failure.
  bool UpdateFile();
  void Clear() { data_.Clear(); }

 private:
  FileReadResult read_result_;
};

// Each call reads the file, and each change is written to the file at once (atomically).
// A file that exists but cannot be read is never written over: changes to it fail.
class TIniFile : public TCustomIniFile {
 public:
  explicit TIniFile(const AnsiString& file_name) : TCustomIniFile(file_name) {}

 protected:
  bool Refresh() override;
  bool Commit() override;
};

}  // namespace platform
