// A spelling component for tests over in-memory files and a fake system ("tester" running
// \opt\quor\Quor.exe), with its configuration in callback storage held in a map and every
// file write recorded in order. Main dictionaries are written by tools/writers.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/configuration.h"
#include "engine/custom_dictionary.h"
#include "engine/spell_base.h"
#include "platform/fake_file_services.h"
#include "platform/fake_system_services.h"
#include "tools/writers/main_dictionary_writer.h"

namespace testing_support {

using platform::AnsiString;

// The texts of a list, for comparisons.
inline std::vector<AnsiString> Entries(const platform::TStringList& list) {
  std::vector<AnsiString> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

// In-memory files that log each successful write ("write <path>") into a shared log, and
// count the reads of each file.
class RecordingFiles final : public platform::IFileServices {
 public:
  explicit RecordingFiles(std::vector<std::string>& log) : log_(log) {}
  platform::FakeFileServices fake;
  std::map<AnsiString, int> reads;

  bool FileExists(const AnsiString& p) override { return fake.FileExists(p); }
  bool DirectoryExists(const AnsiString& p) override { return fake.DirectoryExists(p); }
  platform::FileReadResult ReadFile(const AnsiString& p, std::string& d) override {
    ++reads[p];
    return fake.ReadFile(p, d);
  }
  bool WriteFileAtomic(const AnsiString& p, const std::string& d) override {
    const bool ok = fake.WriteFileAtomic(p, d);
    if (ok) log_.push_back("write " + p);
    return ok;
  }
  bool CreateNewFile(const AnsiString& p) override { return fake.CreateNewFile(p); }
  bool DeleteFile(const AnsiString& p) override { return fake.DeleteFile(p); }
  bool RenameFile(const AnsiString& a, const AnsiString& b) override { return fake.RenameFile(a, b); }
  bool CopyFile(const AnsiString& a, const AnsiString& b, bool f) override {
    return fake.CopyFile(a, b, f);
  }
  bool CreateDir(const AnsiString& p) override { return fake.CreateDir(p); }
  bool RemoveDir(const AnsiString& p) override { return fake.RemoveDir(p); }
  bool GetFileInfo(const AnsiString& p, platform::FileInfo& i) override {
    return fake.GetFileInfo(p, i);
  }
  std::vector<AnsiString> ListFiles(const AnsiString& f, const AnsiString& m) override {
    return fake.ListFiles(f, m);
  }
  platform::FileLock LockFile(const AnsiString& p, int timeout_ms) override {
    return fake.LockFile(p, timeout_ms);
  }

 private:
  std::vector<std::string>& log_;
};

// Words are given in the engine code page; the file stores UTF-8.
inline std::string MainDictionaryBytes(const std::vector<std::string>& words,
                                       std::uint32_t language = 0x0409) {
  std::vector<std::string> utf8;
  for (const std::string& w : words) utf8.push_back(platform::AnsiToUtf8(w));
  writers::MainDictionaryOptions options;
  options.language = language;
  options.title = "Test";
  return writers::BuildMainDictionary(utf8, options).Serialize();
}

// The base of the component tests: fake files and system installed for the test's life, a
// component (or descendant) whose storage is the callback map `stored`, searching
// "C:\dict" only, learning dictionary "C:\dict\tester_sp.adl".
template <class Spell = lexium::TLexiumSpellBase>
class SpellTest : public ::testing::Test {
 protected:
  SpellTest() {
    platform::SetFileServices(&files);
    platform::SetSystemServices(&system);
    files.fake.folders.insert("C:\\dict");
    spell = new Spell(nullptr);
    spell->OnConfigReadString = [this](platform::TObject*, const AnsiString&, const AnsiString& key,
                                       const AnsiString&, AnsiString& value) {
      auto it = stored.find(key);
      if (it != stored.end()) value = it->second;
    };
    spell->OnConfigWriteString = [this](platform::TObject*, const AnsiString&,
                                        const AnsiString& key, const AnsiString& value) {
      if (!store_writes_logged) log.push_back("store");
      store_writes_logged = true;
      stored[key] = value;
    };
    spell->OnConfigBeforeLoad = [this](platform::TObject*, bool) { ++loads; };
    spell->OnConfigSaved = [this](platform::TObject*) {
      ++saves;
      store_writes_logged = false;
    };
    spell->OnDictionariesChanged = [this](platform::TObject*) { ++reopens; };
    spell->OnConfigChanged = [this](platform::TObject*) { ++config_changes; };
    spell->ChangeConfigStorage(lexium::csCallback);
    platform::TStringList folders;
    folders.Add("C:\\dict");
    spell->ChangeConfigDictionaryDir(folders);
    spell->ChangeSuggestionsLearningDict("C:\\dict\\%UserName%_sp.adl");
    config_changes = 0;
  }
  ~SpellTest() override {
    platform::FreeComponent(spell);
    platform::SetSystemServices(nullptr);
    platform::SetFileServices(nullptr);
  }

  void PutMain(const AnsiString& path, const std::vector<std::string>& words,
               std::uint32_t language = 0x0409) {
    files.fake.files[path] = MainDictionaryBytes(words, language);
  }
  // A first run with American.adm holding the words.
  void LoadWith(const std::vector<std::string>& words) {
    PutMain("C:\\dict\\American.adm", words);
    spell->ConfigStore->SetLoaded(true);
  }
  // The entries of a dictionary file as another reader sees them.
  bool FileHasIgnoreWord(const AnsiString& path, const AnsiString& word) {
    lexium::TCustomDictionary reader;
    reader.OpenCustomFile(path);
    return reader.HasIgnoreWord(word);
  }

  std::vector<std::string> log;
  RecordingFiles files{log};
  platform::FakeSystemServices system;
  std::map<std::string, std::string> stored;
  bool store_writes_logged = false;
  int loads = 0, saves = 0, reopens = 0, config_changes = 0;
  Spell* spell = nullptr;
};

}  // namespace testing_support
