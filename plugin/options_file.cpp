// The plug-in's own options: three check boxes and the first-use flag, in a small INI file
// in the launcher's user data folder, replaced through a ".tmp" file with a ".bak" backup,
// under the lock "<file>.lock" beside it, since several launchers may save at once.
#include <memory>
#include <stdexcept>

#include "platform/file_services.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "plugin/adv_config_form.h"
#include "plugin/plugin_state.h"

namespace quorspell {

using namespace platform;

namespace {

// The options file keeps every text as it stands (a value in double quotes is read with its
// quotes); the escaping of the engine's INI files is not for it.
const char* const kInformation = "Information";
const char* const kSettings = "Settings";

// Decimal, or hexadecimal when at least three characters begin with "0x" or "0X".
bool ParseFlag(const AnsiString& s, int& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  const bool hex = s.size() - i >= 3 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X');
  if (hex) i += 2;
  if (i >= s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return false;
    }
    v = v * (hex ? 16 : 10) + digit;
    if (v > 0xFFFFFFFFLL) return false;
  }
  value = static_cast<int>(negative ? -v : v);
  return true;
}

void ReadFlag(TMemIniFile& ini, const char* key, TCheckBox& box) {
  int value;
  if (ParseFlag(ini.ReadString(kSettings, key, ""), value)) box.Checked = value != 0;
}

void WriteFlag(TMemIniFile& ini, const char* key, const TCheckBox& box) {
  if (!ini.WriteString(kSettings, key, box.Checked ? "1" : "0"))
    throw std::runtime_error("cannot store " + AnsiString(key));
}

// Where the new options are after a replace that failed; only a file that is there is named.
AnsiString NewOptionsLeft(const AnsiString& tmp) {
  return FileExists(tmp) ? "the new options are kept in " + tmp + "." : AnsiString("the new options were not kept.");
}

}  // namespace

AnsiString TAdvConfigForm::OptionsFileName() const {
  return AnsiString(UserDataDir) + "QuorSpell" + "_advoptions.cfg";
}

bool TAdvConfigForm::LoadOptions() {
  const AnsiString n = OptionsFileName();
  std::unique_ptr<TMemIniFile> read;
  {
    // Read while no other launcher is in the middle of a save, when the folder leaves room
    // for the lock at all (without it the file is read as it is). The lock goes before any
    // message is shown: a message box left open must hold up no other launcher.
    const FileLock lock = LockSharedFile(n);
    if (!FileExists(n)) return false;
    try {
      read = std::make_unique<TMemIniFile>(n, TIniQuoting::Plain);
    } catch (...) {
      read.reset();
    }
  }
  bool done = false;
  try {
    if (!read || read->ReadResult() != FileReadResult::Ok) throw std::runtime_error("unreadable");
    TMemIniFile& ini = *read;
    if (ini.ReadString(kInformation, "File Identification", "") != "QuorSpell") {
      ShowMessage("Error: " + n +
                  " is not a configuration file for this plugin. Please delete it if this problem "
                  "persists.");
      return false;
    }
    done = ReadOptions(ini);
  } catch (...) {
    ShowMessage("Error loading " + AnsiString("QuorSpell") + " plugin configuration file '" + n + "'.");
    return false;
  }
  return done;
}

bool TAdvConfigForm::ReadOptions(TMemIniFile& ini) {
  ini.ReadString(kInformation, "Version", "");
  ReadFlag(ini, "FirstUse", *CheckBoxFirstUse);
  ReadFlag(ini, "CheckBoxTriggerSpellingResearch", *CheckBoxTriggerSpellingResearch);
  ReadFlag(ini, "CheckBoxTriggerThesaurusResearch", *CheckBoxTriggerThesaurusResearch);
  ReadFlag(ini, "CheckBoxTriggerPasteIntoActiveWindow", *CheckBoxTriggerPasteIntoActiveWindow);
  return true;
}

bool TAdvConfigForm::WriteOptions(TMemIniFile& ini) {
  if (!ini.WriteString(kInformation, "File Identification", "QuorSpell") ||
      !ini.WriteString(kInformation, "Version", kVersionString))
    throw std::runtime_error("cannot store the identification");
  WriteFlag(ini, "FirstUse", *CheckBoxFirstUse);
  WriteFlag(ini, "CheckBoxTriggerSpellingResearch", *CheckBoxTriggerSpellingResearch);
  WriteFlag(ini, "CheckBoxTriggerThesaurusResearch", *CheckBoxTriggerThesaurusResearch);
  WriteFlag(ini, "CheckBoxTriggerPasteIntoActiveWindow", *CheckBoxTriggerPasteIntoActiveWindow);
  return true;
}

bool TAdvConfigForm::SaveOptions() {
  const AnsiString n = OptionsFileName();
  const AnsiString tmp = n + ".tmp";
  const AnsiString bak = n + ".bak";
  AnsiString failure;  // shown once the lock is let go, like the errors thrown below
  const bool result = [&] {
    // The whole replace is one step for every launcher that saves: two OKs at once would
    // otherwise rename and delete each other's files. Not getting the lock is an error
    // like a file that cannot be written: the window stays open.
    const FileLock lock = LockSharedFile(n);
    if (!lock.IsHeld()) throw std::runtime_error(LockFailureText(n, lock.Status()));
    bool saved = false;
    {
      // A leftover temporary file from a save that did not finish is loaded and kept.
      TMemIniFile ini(tmp, TIniQuoting::Plain);
      if (ini.ReadResult() == FileReadResult::Unreadable)
        throw std::runtime_error("Cannot open file \"" + tmp + "\". The file cannot be read.");
      try {
        saved = WriteOptions(ini);
      } catch (...) {
        saved = false;
      }
      if (!ini.UpdateFile())
        throw std::runtime_error("Cannot create file \"" + tmp + "\". The file cannot be written.");
    }
    if (!saved || !FileExists(tmp)) return saved;
    if (FileExists(n)) {
      if (FileExists(bak)) Files().DeleteFile(bak);
      Files().CopyFile(n, bak, true);
      if (!Files().DeleteFile(n)) {
        failure = "Error: " + n + " could not be replaced; " + NewOptionsLeft(tmp);
        return false;
      }
    }
    if (!Files().RenameFile(tmp, n)) {
      failure = "Error: " + tmp + " could not be renamed to " + n + "; " + NewOptionsLeft(tmp);
      return false;
    }
    return true;
  }();
  if (!failure.empty()) ShowMessage(failure);
  return result;
}

}  // namespace quorspell
