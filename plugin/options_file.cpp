// The plug-in's own options: three check boxes and the first-use flag, in a small INI file
// in the launcher's user data folder, written to a ".tmp" file, kept as a ".bak" and
// replaced in one step, under the lock "<file>.lock" beside it, since several launchers
// may save at once; each writes only the options its window changed.
#include <array>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/file_services.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/user_path.h"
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
  return FileExists(tmp) ? "the new options are kept in " + UserPath(tmp) + "." : AnsiString("the new options were not kept.");
}

const char* const kFlagKeys[] = {"FirstUse", "CheckBoxTriggerSpellingResearch", "CheckBoxTriggerThesaurusResearch",
                                 "CheckBoxTriggerPasteIntoActiveWindow"};

bool IsOptionsFile(TMemIniFile& ini) {
  return ini.ReadResult() == FileReadResult::Ok &&
         ini.ReadString(kInformation, "File Identification", "") == "QuorSpell";
}

// The options as they are on disk: the file itself, or, when it is missing (a save cut
// short by an older version), the ".tmp" or the ".bak" that holds options of this plug-in.
// Null when none is there; otherwise the file itself even when it cannot be read or is
// not ours, for the caller to say so.
std::unique_ptr<TMemIniFile> ReadStoredOptions(const AnsiString& n) {
  if (FileExists(n)) return std::make_unique<TMemIniFile>(n, TIniQuoting::Plain);
  for (const AnsiString& other : {n + ".tmp", n + ".bak"}) {
    if (!FileExists(other)) continue;
    auto ini = std::make_unique<TMemIniFile>(other, TIniQuoting::Plain);
    if (IsOptionsFile(*ini)) return ini;
  }
  return nullptr;
}

// Every pair of `from` into `to`, sections and keys in their order.
void CopyPairs(TMemIniFile& from, TMemIniFile& to) {
  TStringList sections, keys;
  from.ReadSections(sections);
  for (int i = 0; i < sections.Count(); ++i) {
    from.ReadSection(sections[i], keys);
    for (int k = 0; k < keys.Count(); ++k) to.WriteString(sections[i], keys[k], from.ReadString(sections[i], keys[k], ""));
  }
}

}  // namespace

AnsiString TAdvConfigForm::OptionsFileName() const {
  return AnsiString(UserDataDir) + "QuorSpell" + "_advoptions.cfg";
}

std::array<bool, 4> TAdvConfigForm::OptionBoxes() const {
  return {CheckBoxFirstUse->Checked, CheckBoxTriggerSpellingResearch->Checked,
          CheckBoxTriggerThesaurusResearch->Checked, CheckBoxTriggerPasteIntoActiveWindow->Checked};
}

bool TAdvConfigForm::LoadOptions() {
  const AnsiString n = OptionsFileName();
  std::unique_ptr<TMemIniFile> read;
  AnsiString waited;
  {
    // Read while no other launcher is in the middle of a save, when the folder leaves room
    // for the lock at all (without it the file is read as it is). The lock goes before any
    // message is shown: a message box left open must hold up no other launcher.
    const FileLock lock = LockSharedFile(n, kSharedFileLockWaitMs, waited);
    if (lock.Status() != LockStatus::TimedOut) waited.clear();
    try {
      read = ReadStoredOptions(n);
    } catch (...) {
      read.reset();
      if (!FileExists(n)) return false;
    }
  }
  // Whatever the read gives, these are the options this window starts from.
  struct Remember {
    TAdvConfigForm& form;
    ~Remember() { form.saved_boxes_ = form.OptionBoxes(); }
  } remember{*this};
  // The file was replaced whole at every step of every save, so it is read as it is.
  if (!waited.empty()) {
    const std::size_t from = waited.rfind("Error: ", 0) == 0 ? 7 : 0;
    ShowMessage(waited.substr(from, waited.find("; it was not changed") - from) + "; it was read as it is.");
  }
  if (!read && !FileExists(n)) return false;
  bool done = false;
  try {
    if (!read || read->ReadResult() != FileReadResult::Ok) throw std::runtime_error("unreadable");
    TMemIniFile& ini = *read;
    if (ini.ReadString(kInformation, "File Identification", "") != "QuorSpell") {
      ShowMessage("Error: " + UserPath(n) +
                  " is not a configuration file for this plugin. Please delete it if this problem "
                  "persists.");
      return false;
    }
    done = ReadOptions(ini);
  } catch (...) {
    ShowMessage("Error loading " + AnsiString("QuorSpell") + " plugin configuration file '" + UserPath(n) + "'.");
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
  const std::array<bool, 4> boxes = OptionBoxes();
  const bool result = [&] {
    // The whole replace is one step for every launcher that saves: two OKs at once would
    // otherwise rename and delete each other's files. Not getting the lock is an error
    // like a file that cannot be written: the window stays open.
    AnsiString lock_failure;
    const FileLock lock = LockSharedFile(n, kSharedFileLockWaitMs, lock_failure);
    if (!lock.IsHeld()) throw std::runtime_error(lock_failure);
    bool saved = false;
    {
      // The options as they are now, with what a leftover temporary file from a save that
      // did not finish holds over them; then the options this window changed since it read
      // or wrote them, so that another launcher's change in between stays.
      TMemIniFile leftover(tmp, TIniQuoting::Plain);
      if (leftover.ReadResult() == FileReadResult::Unreadable)
        throw std::runtime_error("Cannot open file \"" + UserPath(tmp) + "\". The file cannot be read.");
      TMemIniFile ini(tmp, TIniQuoting::Plain);
      ini.Clear();
      if (const std::unique_ptr<TMemIniFile> now = ReadStoredOptions(n); now && IsOptionsFile(*now))
        CopyPairs(*now, ini);
      CopyPairs(leftover, ini);
      std::vector<std::pair<const char*, AnsiString>> kept;
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        const bool changed = !saved_boxes_ || (*saved_boxes_)[i] != boxes[i];
        // A value no start could read is not kept: the box as the window shows it is.
        const AnsiString stored = ini.ReadString(kSettings, kFlagKeys[i], "");
        int value;
        if (!changed && ParseFlag(stored, value)) kept.emplace_back(kFlagKeys[i], stored);
      }
      try {
        saved = WriteOptions(ini);
        for (const auto& [key, value] : kept)
          if (!ini.WriteString(kSettings, key, value)) saved = false;
      } catch (...) {
        saved = false;
      }
      if (!ini.UpdateFile())
        throw std::runtime_error("Cannot create file \"" + UserPath(tmp) + "\". The file cannot be written.");
    }
    if (!saved || !FileExists(tmp)) return saved;
    // The backup first, then the file replaced in one step: at every moment the old or the
    // new options are in place under the file's own name.
    if (FileExists(n)) Files().CopyFile(n, bak, false);
    std::string text;
    if (Files().ReadFile(tmp, text) != FileReadResult::Ok || !Files().WriteFileAtomic(n, text)) {
      failure = "Error: " + UserPath(n) + " could not be replaced; " + NewOptionsLeft(tmp);
      return false;
    }
    // What is left of a temporary file that cannot be removed is the file's own content.
    Files().DeleteFile(tmp);
    return true;
  }();
  if (result) saved_boxes_ = boxes;
  if (!failure.empty()) ShowMessage(failure);
  return result;
}

}  // namespace quorspell
