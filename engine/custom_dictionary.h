// A user dictionary: the engine's read-write word store (.adu user and .adl learning files,
// the mapping dictionary, and word lists that live only in memory). Words of three kinds
// ('I' accepted, 'E' rejected, 'A' auto-corrected) sit in an append-only pool found through
// an open-addressing hash table (word_hash.h). main_dictionary.h holds the read-only kind.
// A save (and a save merged over a file another program changed) runs under the lock
// "<file>.lock" beside the file, so programs saving one dictionary at once lose no word.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/code_page_conversion.h"
#include "engine/file_problems.h"
#include "platform/object.h"
#include "platform/string_list.h"

namespace lexium {

using platform::TStringList;

constexpr char kIgnoreEntry = 'I';
constexpr char kExcludeEntry = 'E';
constexpr char kAutoCorrectEntry = 'A';
constexpr char kAnyEntry = '*';

// Longest word plus replacement an entry may hold, in characters.
constexpr std::size_t kMaxEntryChars = 500;

// The banner of a user dictionary file of code page 0 (version 4.0, 119 bytes) or any
// other (version 4.1, 139 bytes), without the zero byte and 0x1A that follow it.
const std::string& UserDictionaryBanner(std::uint32_t code_page);
// Banner, zero byte and 0x1A: 121 or 141 bytes.
std::size_t UserDictionaryHeaderSize(std::uint32_t code_page);

// The file's little-endian i32: read at pos (false past the end) or appended.
bool ReadFileI32(const std::string& data, std::size_t& pos, std::int32_t& value);
void AppendFileI32(std::string& out, std::int32_t value);

// A dictionary file as CheckHeader hands it over. Files are read whole through the file
// services, so "open" means the bytes are here, positioned just after the header.
struct TDictFile {
  bool IsOpen = false;
  std::string Data;
  std::size_t Position = 0;
  std::int64_t LastWrite = 0;  // taken before the read, so a later change is never missed
  std::uint32_t CodePage = kCodePageUtf8;
  void Close();
};

class TCustomDictionary : public platform::TObject {
 public:
  TCustomDictionary();
  // Unloads, which saves pending changes. A descendant that changes saving must unload in
  // its own destructor: C++ does not dispatch to it from here.
  ~TCustomDictionary() override;
  TCustomDictionary(const TCustomDictionary&) = delete;
  TCustomDictionary& operator=(const TCustomDictionary&) = delete;

  // Points the dictionary at a file; a name whose file is refused by CheckHeader changes
  // nothing (FilePath stays as it was). An empty name makes it a dictionary in memory.
  virtual void OpenCustomFile(const AnsiString& name);
  virtual void SetDictLoaded(bool flag);
  virtual std::int32_t IgnoreEntryCount();
  virtual std::int32_t ExcludeEntryCount();
  virtual std::int32_t AutoCorrectEntryCount();
  // Accepts a file with either banner, a missing file that can be created, or the empty
  // name. An existing file that cannot be read is refused, so it is never written over.
  // The file's code page comes back in the handle; DictCodePage is left alone.
  virtual bool CheckHeader(const AnsiString& name, bool keep_open, TDictFile& handle);
  // False when the body was dropped (the load then leaves the dictionary unloaded).
  virtual bool ReadBody(TDictFile& handle);
  // Writes the whole dictionary through a temporary file; false when nothing was written.
  virtual bool WriteDictionaryFile(const AnsiString& name);
  virtual void IndexEntry(char kind, std::int32_t ref);
  virtual void BuildIndexLists();
  virtual std::int32_t NextEntryText(std::int32_t offset);
  virtual AnsiString EntryText(std::int32_t offset);
  virtual bool FindEntry(char kind, const AnsiString& word, std::int32_t& slot_index,
                         std::int32_t& slot_value);
  virtual bool AppendToPool(const char* bytes, std::int32_t count);
  virtual bool PlaceInTable(std::vector<std::int32_t>& table, const AnsiString& text,
                            std::int32_t ref);
  virtual bool InsertEntryRef(const AnsiString& word, std::int32_t ref);
  virtual bool AddEntry(char kind, const AnsiString& word, const AnsiString& replacement);
  virtual bool RemoveEntry(char kind, const AnsiString& word);
  virtual std::unique_ptr<TCustomDictionary> NewLikeDictionary();
  // Writes or merges pending changes; false when they could not be written, in which case
  // they stay pending for the next save.
  virtual bool SaveChanges();
  virtual bool SaveDictionary(const AnsiString& name);
  virtual void GetIgnoreWord(std::int32_t index, AnsiString& word);
  virtual void GetExcludeWord(std::int32_t index, AnsiString& word);
  virtual void GetAutoCorrectPair(std::int32_t index, AnsiString& replacement, AnsiString& word);
  virtual bool HasIgnoreWord(const AnsiString& word);
  virtual bool HasExcludeWord(const AnsiString& word);
  virtual bool GetAutoCorrect(const AnsiString& word, AnsiString& replacement);
  virtual bool AddIgnore(const AnsiString& word);
  virtual bool AddExclude(const AnsiString& word);
  virtual bool AddAutoCorrect(const AnsiString& word, const AnsiString& replacement);
  virtual bool RemoveIgnore(const AnsiString& word);
  virtual bool RemoveExclude(const AnsiString& word);
  virtual bool RemoveAutoCorrect(const AnsiString& word);
  virtual void ClearDictionary();

  const AnsiString& FilePath() const { return file_path_; }
  bool BodyLoaded() const { return body_loaded_; }
  bool HasChanges() const { return has_changes_; }
  // The dictionary set marks a new file so that the next save creates it.
  void SetHasChanges(bool value) { has_changes_ = value; }
  bool TrackChanges() const { return track_changes_; }
  std::int32_t IgnoreTotal() const { return ignore_total_; }
  std::int32_t ExcludeTotal() const { return exclude_total_; }
  std::int32_t AutoCorrectTotal() const { return auto_correct_total_; }
  std::int32_t FileDate() const { return file_date_; }
  std::int32_t WordTotal() const { return word_total_; }
  std::int32_t PoolCapacity() const { return pool_capacity_; }
  std::int32_t PoolLength() const { return pool_length_; }
  std::uint32_t DictCodePage() const { return dict_code_page_; }
  std::int32_t TableSize() const { return table_size_; }
  bool IndexListsBuilt() const { return index_lists_built_; }

  const TStringList& DroppedIgnoreWords() const { return dropped_ignore_words_; }
  const TStringList& DroppedExcludeWords() const { return dropped_exclude_words_; }
  const TStringList& DroppedAutoCorrectWords() const { return dropped_auto_correct_words_; }
  const TStringList& NewIgnoreWords() const { return new_ignore_words_; }
  const TStringList& NewExcludeWords() const { return new_exclude_words_; }
  const TStringList& NewAutoCorrectWords() const { return new_auto_correct_words_; }
  const TStringList& NewAutoCorrectReplacements() const { return new_auto_correct_replacements_; }

 protected:
  AnsiString file_path_;
  bool body_loaded_ = false;
  bool has_changes_ = false;
  std::int32_t ignore_total_ = 0;
  std::int32_t exclude_total_ = 0;
  std::int32_t auto_correct_total_ = 0;
  std::int32_t file_date_ = 0;
  std::int32_t word_total_ = 0;
  std::int32_t pool_capacity_ = 0;
  std::int32_t pool_length_ = 0;
  std::vector<char> entry_pool_;  // pool_length_ bytes in use
  std::uint32_t dict_code_page_ = kCodePageUtf8;
  std::int32_t table_size_ = 0;
  std::vector<std::int32_t> entry_table_;
  bool index_lists_built_ = false;
  std::vector<std::int32_t> ignore_index_;
  std::vector<std::int32_t> exclude_index_;
  std::vector<std::int32_t> auto_correct_index_;
  bool track_changes_ = false;
  TStringList dropped_ignore_words_;
  TStringList dropped_exclude_words_;
  TStringList dropped_auto_correct_words_;
  TStringList new_ignore_words_;
  TStringList new_exclude_words_;
  TStringList new_auto_correct_words_;
  TStringList new_auto_correct_replacements_;
  // The file's bytes as they were when the body was read; with FileDate it tells a change
  // made by another program, even one within the date's resolution.
  std::uint64_t file_fingerprint_ = 0;
  // The pool holds texts another program wrote in a form of its own (malformed UTF-8, or
  // characters the engine code page lacks); those compare by their converted text.
  bool foreign_texts_ = false;

 private:
  // Set on the copy a merged save works on: its save runs under the original's lock.
  bool file_lock_held_ = false;
  // A file as its last refused load found it: until it changes, look-ups do not read it
  // again (a damaged 12 MB file read at every look-up costs seconds a query).
  struct FileStamp {
    bool known = false;
    std::int64_t size = 0, time = 0, change_ns = 0;
    std::uint64_t device = 0, inode = 0;
    bool operator==(const FileStamp&) const = default;
  };
  FileStamp refused_stamp_;
  // Why the last CheckHeader refused an existing file (None when it did not).
  FileProblem header_problem_ = FileProblem::None;
  static FileStamp StampOf(const AnsiString& path);
  // Tells people why the file is not used, once until the problem changes.
  void ReportRefusal(const AnsiString& path, FileProblem problem);
  FileProblem told_problem_ = FileProblem::None;
  void ResetBody();
  void ClearChangeLists();
  bool EnsureLoaded();
  // The word in the file's code page; false when it cannot be stored there.
  bool EncodeWord(const AnsiString& word, std::string& bytes) const;
  // Probes for the bytes of a word whose engine text hashes as given.
  bool Probe(const std::vector<std::int32_t>& table, const AnsiString& word,
             const std::string& bytes, std::int32_t& slot_index, std::int32_t& slot_value) const;
  bool SameText(std::int32_t ref, const AnsiString& word, const std::string& bytes) const;
  bool ValidEntry(std::int32_t ref) const;
  // Offset just after the zero byte of the text at the offset (the pool's end without one).
  std::int32_t TextEnd(std::int32_t offset) const;
  AnsiString DecodedText(std::int32_t offset) const;
  // Places every live entry of the table anew in a table of the size; false keeps the old.
  bool RebuildTable(std::int32_t size);
  // False when the table refers outside the pool (the body is corrupt); repairs the rest.
  bool CheckLoadedTable();
  // A reference below -1 or past the pool, or an entry whose texts run past its end.
  bool OutsidePool(std::int32_t ref) const;
  bool MergeChanges();
  bool RecordChange(bool done, TStringList& list, const AnsiString& word, std::int32_t& total,
                    std::int32_t delta);
  // A removal takes back a pending addition of the same word (and its replacement).
  static void ForgetAddition(TStringList& words, TStringList* replacements, const AnsiString& word);
};

}  // namespace lexium
