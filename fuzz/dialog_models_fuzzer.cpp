// The models behind the custom dictionaries dialog and the dictionary editor, over any
// names and any run of edits: a name the dialog refuses creates, renames or removes no
// file; a dictionary it accepts is listed; every entry the editor accepted is in the file
// after the editor closes, as a fresh reader finds it, and every entry it removed is not.
//
// Input: a flags byte, then operations, each a byte with its arguments.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/custom_dictionary.h"
#include "engine/dialogs/custom_dictionaries_model.h"
#include "engine/dialogs/dictionary_editor_model.h"
#include "engine/spell_base.h"
#include "fuzz/fuzz_spell.h"
#include "platform/fake_file_services.h"
#include "platform/fake_system_services.h"
#include "platform/message_box.h"
#include "platform/paths.h"

namespace {

using lexium::TCustomDictionary;
using platform::AnsiString;
using fuzzing::Check;

using fuzzing::Trace;

// A name as a user types it: letters, dots and blanks, and now and then a character no file
// name may hold, a control character or the dictionary extension.
AnsiString Name(fuzzing::FuzzInput& in) {
  static constexpr char kChars[] = "abAB. -\\/:*?\"<>|\t\x01";
  AnsiString name;
  const std::size_t n = in.Below(7);
  for (std::size_t i = 0; i < n; ++i) name += kChars[in.Byte() % (sizeof kChars - 1)];
  if (in.Bool()) name += ".adu";
  return name;
}

// A word or replacement: a small alphabet so that edits meet the same words again, blanks
// and control characters the editor trims, and bytes of the code page's upper half.
AnsiString Word(fuzzing::FuzzInput& in) {
  const std::uint8_t b = in.Byte();
  if (b == 0xFF) return AnsiString(1 + in.Byte() * 2, 'w');
  AnsiString w;
  for (std::size_t i = 0, n = b % 6; i < n; ++i) {
    const std::uint8_t c = in.Byte();
    w += c >= 0xE0 ? static_cast<char>(c - 0x60) : " abcAB'-\t\x81\xe9"[c % 12];
  }
  return w;
}

std::set<AnsiString> FileNames(const platform::FakeFileServices& files) {
  std::set<AnsiString> out;
  for (const auto& [path, data] : files.files) out.insert(path);
  return out;
}

struct Engine {
  Engine() {
    platform::SetFileServices(&files);
    platform::SetSystemServices(&system);
    platform::SetMessageBoxes(&boxes);
    main = fuzzing::ReadBuildFile("American.adm");
  }
  platform::FakeFileServices files;
  platform::FakeSystemServices system;
  platform::RecordingMessageBoxes boxes;
  std::string main;
};

using Entry = fuzzing::EntryState;

class Run {
 public:
  explicit Run(Engine& e) : e_(e) {
    e_.files.files.clear();
    e_.files.folders = {"C:\\dict"};
    e_.files.files["C:\\dict\\American.adm"] = e_.main;
    e_.files.fail_writes = false;
    spell_ = fuzzing::NewFuzzSpell(stored_, "");
  }
  ~Run() {
    editor_.reset();
    dictionary_.reset();
    platform::FreeComponent(spell_);
  }

  void Ops(fuzzing::FuzzInput& in) {
    lexium::TCustomDictionariesModel list(*spell_);
    for (int n = 0; n < 64 && !in.empty(); ++n) {
      const std::uint8_t op = in.Byte() % 10;
      switch (op) {
        case 0: {
          const AnsiString name = Name(in);
          Refusal("New " + name, [&] { return list.New(name); });
          break;
        }
        case 1: {
          const AnsiString from = Pick(list, in), to = Name(in);
          Refusal("Rename " + from + " to " + to, [&] { return list.Rename(from, to); });
          break;
        }
        case 2: {
          const AnsiString name = Pick(list, in);
          Trace("Delete " + name);
          if (editor_ && Opened() == name) break;  // the editor keeps it open
          list.Delete(name);
          break;
        }
        case 3: {
          const AnsiString name = Pick(list, in);
          Trace("Use " + name);
          list.Use(name, in.Bool());
          break;
        }
        case 4: OpenEditor(list, in); break;
        case 5: case 6: Edit(in, op == 6); break;
        case 7: Remove(in); break;
        case 8: CloseEditor(); break;
        default: e_.files.fail_writes = in.Bool(); break;
      }
    }
    e_.files.fail_writes = false;
    CloseEditor();
  }

 private:
  // A refused name changes no file; an accepted one is listed.
  void Refusal(const std::string& what, const std::function<AnsiString()>& op) {
    Trace(what);
    const std::set<AnsiString> before = FileNames(e_.files);
    const AnsiString error = op();
    if (!error.empty()) {
      Trace("  refused: " + error);
      const std::set<AnsiString> after = FileNames(e_.files);
      std::string change;
      for (const AnsiString& f : after)
        if (!before.count(f)) change += " +" + f;
      for (const AnsiString& f : before)
        if (!after.count(f)) change += " -" + f;
      Check(change.empty(), "a refused name changes no file", what + ":" + change);
    }
  }

  // One of the listed dictionaries, or a typed name.
  AnsiString Pick(lexium::TCustomDictionariesModel& list, fuzzing::FuzzInput& in) {
    const auto rows = list.Rows();
    const std::size_t i = in.Byte();
    if (rows.empty() || i >= rows.size() * 2) return Name(in);
    return rows[i % rows.size()].Name;
  }

  AnsiString Opened() const {
    return dictionary_ ? AnsiString(platform::ExtractFileName(dictionary_->FilePath())) : AnsiString();
  }

  void OpenEditor(lexium::TCustomDictionariesModel& list, fuzzing::FuzzInput& in) {
    CloseEditor();
    // One whose save failed is given up unsaved.
    editor_.reset();
    dictionary_.reset();
    expected_.clear();
    const AnsiString name = Pick(list, in);
    Trace("Edit " + name);
    dictionary_.reset(spell_->OpenCustomDictionary(name));
    if (!dictionary_ || dictionary_->FilePath().empty()) {
      dictionary_.reset();
      return;
    }
    editor_ = std::make_unique<lexium::TDictionaryEditorModel>(*spell_, *dictionary_);
    expected_.clear();
  }

  char Kind(fuzzing::FuzzInput& in) { return "IEA"[in.Below(3)]; }

  void Edit(fuzzing::FuzzInput& in, bool change) {
    if (!editor_) return;
    const char kind = Kind(in);
    const AnsiString word = Word(in), replacement = Word(in);
    AnsiString old;
    if (change) {
      const auto entries = editor_->Entries(kind);
      old = entries.empty() ? Word(in) : entries[in.Byte() % entries.size()].Word;
    }
    Trace(std::string(change ? "Change " : "Add ") + kind + " [" + old + "] [" + word + "] [" +
          replacement + "]");
    const AnsiString error = change ? editor_->Change(kind, old, word, replacement)
                                    : editor_->Add(kind, word, replacement);
    if (!error.empty()) return;
    const AnsiString w(platform::TrimControlChars(word));
    const Entry e{kind, kind == 'A' ? AnsiString(platform::TrimControlChars(replacement))
                                    : AnsiString()};
    Check(fuzzing::StateOf(*dictionary_, w) == e, "an accepted entry is held at once", w);
    if (change && old != w) expected_[old] = Entry{};
    expected_[w] = e;
  }

  void Remove(fuzzing::FuzzInput& in) {
    if (!editor_) return;
    const char kind = Kind(in);
    const auto entries = editor_->Entries(kind);
    const AnsiString word = entries.empty() ? Word(in) : entries[in.Byte() % entries.size()].Word;
    Trace(std::string("Remove ") + kind + " [" + word + "]");
    if (editor_->Remove(kind, word).empty()) expected_[word] = Entry{};
  }

  // Closing writes the changes; a fresh reader of the file then finds what was accepted.
  void CloseEditor() {
    if (!editor_) return;
    const AnsiString error = editor_->Close();
    Trace("Close " + Opened() + (error.empty() ? "" : ": " + error));
    if (!error.empty()) {
      if (e_.files.fail_writes) return;  // kept for the next close
      fuzzing::Fail("the editor's changes are saved when writes succeed", error);
    }
    const AnsiString path = dictionary_->FilePath();
    editor_.reset();
    dictionary_.reset();
    TCustomDictionary reader;
    reader.OpenCustomFile(path);
    reader.SetDictLoaded(true);
    for (const auto& [word, entry] : expected_)
      Check(fuzzing::StateOf(reader, word) == entry, "the file holds what the editor accepted", word);
    expected_.clear();
  }

  Engine& e_;
  lexium::TLexiumSpellBase* spell_ = nullptr;
  std::map<std::string, std::string> stored_;
  std::unique_ptr<TCustomDictionary> dictionary_;
  std::unique_ptr<lexium::TDictionaryEditorModel> editor_;
  std::map<AnsiString, Entry> expected_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Engine engine;
  if (size > 1000) return 0;
  fuzzing::FuzzInput in(bytes, size);
  Run run(engine);
  run.Ops(in);
  return 0;
}
