// User (.adu) and learning (.adl) dictionaries over any file and any run of changes: every
// change the dictionary accepts is what it answers afterwards; after a save, a fresh reader
// finds exactly what the dictionary held; a save over a file another program rewrote keeps
// that program's words and this one's changes; a file that does not load is never changed.
#include <map>
#include <set>

#include "engine/custom_dictionary.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_spell.h"
#include "platform/fake_file_services.h"
#include "platform/message_box.h"
#include "tools/writers/custom_dictionary_writer.h"

namespace {

using lexium::TCustomDictionary;
using platform::AnsiString;
using fuzzing::Check;
using fuzzing::Fail;

using State = fuzzing::EntryState;
using fuzzing::StateOf;

// Every entry, as kind, word and replacement.
std::multiset<std::string> Contents(TCustomDictionary& dict) {
  std::multiset<std::string> out;
  AnsiString w, r;
  for (int i = 0; i < dict.IgnoreEntryCount(); ++i) dict.GetIgnoreWord(i, w), out.insert("I" + w);
  for (int i = 0; i < dict.ExcludeEntryCount(); ++i) dict.GetExcludeWord(i, w), out.insert("E" + w);
  for (int i = 0; i < dict.AutoCorrectEntryCount(); ++i)
    dict.GetAutoCorrectPair(i, r, w), out.insert("A" + w + '\0' + r);
  return out;
}

// A word from a small alphabet, so that operations meet the same words again; now and then
// a byte the file's code page may refuse, or a long one.
AnsiString Word(fuzzing::FuzzInput& in) {
  const std::uint8_t b = in.Byte();
  if (b == 0xFF) return AnsiString(1 + in.Byte() * 3, 'x');
  AnsiString w;
  const std::size_t n = 1 + b % 6;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t c = in.Byte();
    w += c >= 0xF0 ? static_cast<char>(c - 0x70) : "abcdeABC\xE9-'"[c % 11];
  }
  return w;
}

std::vector<writers::CustomDictionaryEntry> Entries(fuzzing::FuzzInput& in) {
  std::vector<writers::CustomDictionaryEntry> entries;
  std::set<AnsiString> seen;
  const std::size_t n = in.Below(12);
  for (std::size_t i = 0; i < n; ++i) {
    const char kind = "IEA"[in.Below(3)];
    AnsiString word = Word(in);
    AnsiString replacement = kind == 'A' ? Word(in) : AnsiString();
    if (word.size() > 100 || replacement.size() > 100 || !seen.insert(word).second) continue;
    entries.push_back({kind, word, replacement});
  }
  return entries;
}

using fuzzing::Trace;

class Run {
 public:
  Run(fuzzing::FuzzInput& in, const AnsiString& path) : in_(in), path_(path) {}

  void Go() {
    dict_ = std::make_unique<TCustomDictionary>();
    dict_->OpenCustomFile(path_);
    const bool existed = files().FileExists(path_);
    const std::string before = existed ? files().files[path_] : std::string();
    const bool loaded = dict_->FilePath() == path_ && (dict_->SetDictLoaded(true), dict_->BodyLoaded());
    for (int step = 0; step < 32 && !in_.empty(); ++step) Step();
    const bool other_wrote = other_wrote_;
    dict_.reset();  // unloading saves what is pending
    if (existed && !loaded && !other_wrote)
      Check(files().files[path_] == before, "a file that does not load is never written over");
  }

 private:
  platform::FakeFileServices& files() { return static_cast<platform::FakeFileServices&>(platform::Files()); }

  void Touch(const AnsiString& w) {
    if (!model_.count(w)) model_[w] = StateOf(*dict_, w);
  }

  void Step() {
    Trace("  table " + std::to_string(dict_->TableSize()) + " words " + std::to_string(dict_->WordTotal()) +
          " pool " + std::to_string(dict_->PoolLength()) + " loaded " + std::to_string(dict_->BodyLoaded()) +
          " changes " + std::to_string(dict_->HasChanges()));
    const std::uint8_t op = in_.Byte() % 10;
    if (op <= 5) {
      const AnsiString w = Word(in_);
      Touch(w);
      const State old = model_[w];
      if (old.kind == '?') return;
      bool done = false;
      char kind = "IEA"[op % 3];
      AnsiString replacement;
      if (op < 3) {
        if (kind == 'A') replacement = Word(in_);
        done = kind == 'I' ? dict_->AddIgnore(w) : kind == 'E' ? dict_->AddExclude(w)
                                                                 : dict_->AddAutoCorrect(w, replacement);
        if (done) {
          Check(old.kind == 0, "an added word was not there before", w);
          model_[w] = {kind, replacement};
          added_[w] = {kind, replacement};
        }
      } else {
        done = kind == 'I' ? dict_->RemoveIgnore(w) : kind == 'E' ? dict_->RemoveExclude(w)
                                                                   : dict_->RemoveAutoCorrect(w);
        Check(done == (old.kind == kind), "a removal answers whether the word was there", w);
        if (done) {
          model_[w] = State();
          dropped_.insert(std::string(1, kind) + w);
          const auto pending = added_.find(w);
          if (pending != added_.end() && pending->second.kind == kind) added_.erase(pending);
        }
      }
      Trace(std::string(op < 3 ? "add " : "remove ") + kind + " " + w + (done ? " done" : " refused"));
      Check(StateOf(*dict_, w) == model_[w], "the dictionary answers what was changed", w);
    } else if (op == 6) {
      for (const std::string& e : Contents(*dict_)) dropped_.insert(e.substr(0, e.find('\0')));
      Trace("clear");
      dict_->ClearDictionary();
      for (auto& [w, s] : model_) s = State();
      added_.clear();
      Check(Contents(*dict_).empty(), "a cleared dictionary is empty");
    } else if (op == 7) {
      Trace("save");
      Save();
    } else if (op == 8) {
      // Another program rewrites the file with words of its own.
      other_ = {};
      for (const auto& e : Entries(in_)) other_[e.word] = {e.kind, e.replacement};
      std::vector<writers::CustomDictionaryEntry> list;
      for (const auto& [w, s] : other_) list.push_back({s.kind, w, s.replacement});
      if (!files().WriteFileAtomic(path_, writers::CustomDictionaryBytes(list, in_.Bool() ? 0 : 65001)))
        return;
      other_wrote_ = true;
      for (const auto& [w, st] : other_) Trace(std::string("other wrote ") + st.kind + " " + w);
      merge_pending_ = true;
      // A dictionary that holds no body reads the new file afresh at its next look-up.
      if (!dict_->BodyLoaded()) ResetModel();
    } else {
      Trace("save and reload");
      Save();
      dict_->SetDictLoaded(false);
      dict_->SetDictLoaded(true);
      ResetModel();
    }
  }

  void Save() {
    const bool had_changes = dict_->HasChanges();
    const auto held = Contents(*dict_);
    const bool merging = merge_pending_;
    if (!dict_->SaveChanges()) return;
    if (had_changes && dict_->FilePath() == path_) AfterSave(held, merging);
    // What the dictionary holds in memory after a merge is not the file any more.
    if (merging) {
      dict_->SetDictLoaded(false);
      dict_->SetDictLoaded(true);
      ResetModel();
    }
  }

  void AfterSave(const std::multiset<std::string>& held, bool merging) {
    TCustomDictionary reader;
    reader.OpenCustomFile(path_);
    Check(reader.FilePath() == path_, "a saved file opens");
    if (!merging) {
      const auto read = Contents(reader);
      if (read != held) {
        std::string detail;
        for (const auto& e : held) detail += e + " ";
        detail += "| loaded " + std::to_string(reader.BodyLoaded()) + " size " +
                  std::to_string(files().files[path_].size()) + " table " + std::to_string(reader.TableSize()) +
                  " words " + std::to_string(reader.WordTotal()) + " pool " + std::to_string(reader.PoolLength()) +
                  " | read:";
        if (std::getenv("QS_FUZZ_TRACE")) {
          FILE* f = std::fopen("/tmp/adl-dump.bin", "wb");
          std::fwrite(files().files[path_].data(), 1, files().files[path_].size(), f);
          std::fclose(f);
        }
        for (const auto& e : read) detail += " " + e;
        Fail("a fresh reader finds what was saved", detail);
      }
    } else {
      // The other program's file, less this program's removals, plus its additions.
      std::map<AnsiString, State> expected = other_;
      for (const std::string& d : dropped_) {
        const auto it = expected.find(d.substr(1));
        if (it != expected.end() && it->second.kind == d[0]) expected.erase(it);
      }
      for (const auto& [w, st] : added_) expected.emplace(w, st);
      std::set<AnsiString> words;
      for (const auto& [w, st] : other_) words.insert(w);
      for (const auto& [w, st] : added_) words.insert(w);
      for (const std::string& d : dropped_) words.insert(d.substr(1));
      for (const AnsiString& w : words) {
        const auto it = expected.find(w);
        Check(StateOf(reader, w) == (it == expected.end() ? State() : it->second),
              "a merged save keeps the other program's words and this one's changes", w);
      }
    }
    added_.clear();
    dropped_.clear();
    merge_pending_ = false;
  }

  void ResetModel() {
    model_.clear();
    added_.clear();
    dropped_.clear();
    merge_pending_ = false;
  }

  fuzzing::FuzzInput& in_;
  AnsiString path_;
  std::unique_ptr<TCustomDictionary> dict_;
  std::map<AnsiString, State> model_;   // words touched since the last load
  std::map<AnsiString, State> added_;   // additions since the last save
  std::set<std::string> dropped_;       // kind and word of removals since the last save
  std::map<AnsiString, State> other_;   // what the other program wrote
  bool merge_pending_ = false;
  bool other_wrote_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzzing::FuzzInput in(bytes, size);
  platform::ScopedFakeFiles files;
  // A damaged file is told in a message: recorded here, not printed at every input.
  struct QuietBoxes {
    QuietBoxes() { platform::SetMessageBoxes(&boxes); }
    ~QuietBoxes() { platform::SetMessageBoxes(nullptr); }
    platform::RecordingMessageBoxes boxes;
  } quiet;
  files.fake.folders.insert("C:\\dict");
  const std::uint8_t mode = in.Byte();
  const AnsiString path = mode & 1 ? "C:\\dict\\tester_sp.adl" : "C:\\dict\\tester.adu";
  switch ((mode >> 1) % 3) {
    case 0: {  // any bytes: a 16-bit length, then the file
      const std::size_t n = in.Byte() | in.Byte() << 8;
      std::string file;
      for (std::size_t i = 0; i < n && !in.empty(); ++i) file += static_cast<char>(in.Byte());
      files.fake.files[path] = file;
      break;
    }
    case 1:  // a sound file of some words
      files.fake.files[path] = writers::CustomDictionaryBytes(Entries(in), mode & 8 ? 0 : 65001);
      break;
    default:  // no file yet
      break;
  }
  Run(in, path).Go();
  return 0;
}
