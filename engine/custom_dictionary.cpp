#include "engine/custom_dictionary.h"

#include <cstring>
#include <limits>
#include <new>

#include "engine/util.h"
#include "engine/word_hash.h"
#include "platform/file_services.h"
#include "platform/paths.h"

namespace lexium {
namespace {

constexpr std::int32_t kPoolStep = 65535;
constexpr std::size_t kEntryBuffer = 513;
constexpr std::int64_t kMaxI32 = std::numeric_limits<std::int32_t>::max();

const std::string kBanner40 =
    "Lexium User Dictionary, Version 4.0\r\n"
    "Lexium Software dictionary data.\r\n"
    "www.lexium-software.test/\r\n"
    "sales@lexium.test\r\n"
    "\r\n";
const std::string kBanner41 =
    "Lexium User Dictionary, Version 4.1\r\n"
    "Lexium Software dictionary data.\r\n"
    "https://www.lexium-software.test/\r\n"
    "helpdesk@lexium-software.test\r\n"
    "\r\n";

// The platform's packed date-time stand-in: whole seconds of the file's last write.
std::int32_t PackedDate(const TDictFile& file) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(file.LastWrite));
}

std::uint64_t Fingerprint(const std::string& data) {
  std::uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : data) h = (h ^ c) * 1099511628211ull;
  return h ^ data.size();
}

bool IsKind(char kind) {
  return kind == kIgnoreEntry || kind == kExcludeEntry || kind == kAutoCorrectEntry;
}

}  // namespace

const std::string& UserDictionaryBanner(std::uint32_t code_page) {
  return code_page == kCodePageAnsi ? kBanner40 : kBanner41;
}

bool ReadFileI32(const std::string& data, std::size_t& pos, std::int32_t& value) {
  if (data.size() < 4 || pos > data.size() - 4) return false;
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(data[pos + i]);
  value = static_cast<std::int32_t>(u);
  pos += 4;
  return true;
}

void AppendFileI32(std::string& out, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

std::size_t UserDictionaryHeaderSize(std::uint32_t code_page) {
  return UserDictionaryBanner(code_page).size() + 2;
}

void TDictFile::Close() {
  IsOpen = false;
  std::string().swap(Data);
  Position = 0;
}

TCustomDictionary::TCustomDictionary() = default;

TCustomDictionary::~TCustomDictionary() {
  try {
    TCustomDictionary::SetDictLoaded(false);
  } catch (...) {
    // Nothing may leave a destructor; a save that failed here is lost with the object.
  }
}

// ---- loading -------------------------------------------------------------------------

TCustomDictionary::FileStamp TCustomDictionary::StampOf(const AnsiString& path) {
  FileStamp stamp;
  platform::FileInfo info;
  if (path.empty() || !platform::Files().GetFileInfo(path, info)) return stamp;
  stamp.known = true;
  stamp.size = info.size;
  stamp.time = info.last_write;
  stamp.change_ns = info.change_ns;
  stamp.device = info.device;
  stamp.inode = info.inode;
  return stamp;
}

void TCustomDictionary::ReportRefusal(const AnsiString& path, FileProblem problem) {
  const AnsiString ext = platform::AnsiLowerCase(platform::ExtractFileExt(path));
  ReportFileProblem(ext == ".adl" ? "learning dictionary" : "user dictionary", path, problem,
                    "its words are not used, and it is not changed", told_problem_);
}

void TCustomDictionary::OpenCustomFile(const AnsiString& name) {
  TDictFile handle;
  if (!CheckHeader(name, false, handle)) {
    if (header_problem_ != FileProblem::None) ReportRefusal(name, header_problem_);
    return;
  }
  const bool was_loaded = body_loaded_;
  SetDictLoaded(false);
  if (name != file_path_) {
    refused_stamp_ = FileStamp();
    told_problem_ = FileProblem::None;
  }
  file_path_ = name;
  track_changes_ = !name.empty();
  SetDictLoaded(was_loaded);
}

bool TCustomDictionary::CheckHeader(const AnsiString& name, bool keep_open, TDictFile& handle) {
  handle.Close();
  handle.CodePage = kCodePageUtf8;
  header_problem_ = FileProblem::None;
  if (name.empty()) return true;
  platform::IFileServices& files = platform::Files();
  platform::FileInfo info;
  const bool have_info = files.GetFileInfo(name, info);
  std::string data;
  switch (files.ReadFile(name, data)) {
    case platform::FileReadResult::Missing:
      return CanCreateFile(name, true);
    case platform::FileReadResult::Unreadable:
      // Deliberately refused even when it could be created: it holds the user's words.
      header_problem_ = ReadProblem(name);
      return false;
    case platform::FileReadResult::Ok:
      break;
  }
  std::uint32_t code_page;
  if (data.compare(0, kBanner40.size(), kBanner40) == 0) {
    code_page = kCodePageAnsi;
  } else if (data.compare(0, kBanner41.size(), kBanner41) == 0) {
    code_page = kCodePageUtf8;
  } else {
    header_problem_ = FileProblem::Damaged;
    return false;
  }
  if (!keep_open) return true;
  handle.IsOpen = true;
  handle.CodePage = code_page;
  handle.LastWrite = have_info ? info.last_write : 0;
  handle.Position = std::min(data.size(), UserDictionaryHeaderSize(code_page));
  handle.Data = std::move(data);
  return true;
}

void TCustomDictionary::SetDictLoaded(bool flag) {
  if (flag == body_loaded_) return;
  body_loaded_ = flag;
  if (flag) {
    if (file_path_.empty()) return;
    const FileStamp stamp = StampOf(file_path_);
    if (refused_stamp_.known && stamp == refused_stamp_) {
      body_loaded_ = false;  // refused before, and not changed since
      return;
    }
    refused_stamp_ = FileStamp();
    TDictFile handle;
    bool accepted = false;
    try {
      accepted = CheckHeader(file_path_, true, handle);
    } catch (const std::bad_alloc&) {
      accepted = false;  // a file too big to hold is treated as one that cannot be read
      header_problem_ = FileProblem::Unreadable;
    }
    if (!accepted) {
      if (header_problem_ != FileProblem::None) {
        refused_stamp_ = stamp;
        ReportRefusal(file_path_, header_problem_);
      }
      SetDictLoaded(false);
      return;
    }
    if (!handle.IsOpen) {
      file_date_ = 0;
      file_fingerprint_ = 0;
      has_changes_ = true;
      return;
    }
    file_date_ = PackedDate(handle);
    file_fingerprint_ = Fingerprint(handle.Data);
    if (!ReadBody(handle)) {
      // The file still holds the user's words: it stays unloaded, takes no additions and
      // is never written over (a save can only merge, and the merge cannot load it either).
      body_loaded_ = false;
      file_date_ = 0;
      file_fingerprint_ = 0;
      refused_stamp_ = stamp;
      ReportRefusal(file_path_, FileProblem::Damaged);
      return;
    }
    ReportRefusal(file_path_, FileProblem::None);
    return;
  }
  if (has_changes_ && !SaveChanges()) {
    // Dropping the body now would lose changes no file holds: it stays, and the next save
    // tries again.
    body_loaded_ = true;
    return;
  }
  has_changes_ = false;
  ResetBody();
  ClearChangeLists();
}

void TCustomDictionary::ResetBody() {
  ignore_total_ = exclude_total_ = auto_correct_total_ = 0;
  word_total_ = pool_capacity_ = pool_length_ = 0;
  std::vector<char>().swap(entry_pool_);
  dict_code_page_ = kCodePageUtf8;
  table_size_ = 0;
  std::vector<std::int32_t>().swap(entry_table_);
  index_lists_built_ = false;
  ignore_index_.clear();
  exclude_index_.clear();
  auto_correct_index_.clear();
  foreign_texts_ = false;
}

void TCustomDictionary::ClearChangeLists() {
  for (TStringList* list : {&dropped_ignore_words_, &dropped_exclude_words_,
                            &dropped_auto_correct_words_, &new_ignore_words_, &new_exclude_words_,
                            &new_auto_correct_words_, &new_auto_correct_replacements_})
    list->Clear();
}

bool TCustomDictionary::EnsureLoaded() {
  if (!body_loaded_) SetDictLoaded(true);
  return body_loaded_;
}

bool TCustomDictionary::ReadBody(TDictFile& handle) {
  const std::string& data = handle.Data;
  std::size_t pos = handle.Position;
  ResetBody();
  try {
    std::int32_t counts[5];
    for (std::int32_t& c : counts)
      if (!ReadFileI32(data, pos, c)) return false;
    const std::int32_t size = counts[4];
    // Every size is checked against the bytes that are really there before anything is
    // allocated; a size of 1 cannot hash.
    if (size < 0 || size == 1 ||
        static_cast<std::int64_t>(size) * 4 > std::int64_t(data.size() - pos))
      return false;
    std::vector<std::int32_t> table(static_cast<std::size_t>(size));
    for (std::int32_t& slot : table) ReadFileI32(data, pos, slot);
    std::int32_t length = 0;
    if (!ReadFileI32(data, pos, length) || length < 0) return false;
    // A pool cut short is corrupt, not a smaller dictionary: the words past the cut may
    // still be recovered from the file, so nothing of it is loaded or saved back.
    if (static_cast<std::int64_t>(length) > std::int64_t(data.size() - pos)) return false;
    const std::int64_t available = length;
    const std::int64_t capacity = (available / kPoolStep + 1) * kPoolStep;
    if (capacity > kMaxI32) return false;
    entry_pool_.reserve(static_cast<std::size_t>(capacity));
    entry_pool_.assign(data.begin() + static_cast<std::ptrdiff_t>(pos),
                       data.begin() + static_cast<std::ptrdiff_t>(pos + available));
    pool_length_ = static_cast<std::int32_t>(available);
    pool_capacity_ = static_cast<std::int32_t>(capacity);
    entry_table_ = std::move(table);
    table_size_ = size;
    dict_code_page_ = handle.CodePage;
    ignore_total_ = counts[0];
    exclude_total_ = counts[1];
    auto_correct_total_ = counts[2];
    word_total_ = counts[3];
    if (!CheckLoadedTable()) {
      ResetBody();
      return false;
    }
    return true;
  } catch (const std::bad_alloc&) {
    ResetBody();
    return false;
  }
}

std::int32_t TCustomDictionary::TextEnd(std::int32_t offset) const {
  if (offset < 0 || offset >= pool_length_) return pool_length_;
  const char* start = entry_pool_.data() + offset;
  const void* zero = std::memchr(start, 0, static_cast<std::size_t>(pool_length_ - offset));
  if (!zero) return pool_length_;
  return static_cast<std::int32_t>(static_cast<const char*>(zero) - entry_pool_.data()) + 1;
}

bool TCustomDictionary::ValidEntry(std::int32_t ref) const {
  // Whether its texts end inside the pool is OutsidePool's to tell.
  return ref > 0 && ref < pool_length_ && !OutsidePool(ref) &&
         IsKind(entry_pool_[static_cast<std::size_t>(ref - 1)]) &&
         entry_pool_[static_cast<std::size_t>(ref)] != 0;
}

bool TCustomDictionary::OutsidePool(std::int32_t ref) const {
  if (ref == 0 || ref == -1) return false;  // a free or a deleted slot
  if (ref < 0 || ref >= pool_length_) return true;
  const char kind = entry_pool_[static_cast<std::size_t>(ref - 1)];
  if (!IsKind(kind)) return false;  // inside, merely malformed
  const std::int32_t replacement = TextEnd(ref);
  if (entry_pool_[static_cast<std::size_t>(replacement - 1)] != 0) return true;
  return kind == kAutoCorrectEntry &&
         (replacement >= pool_length_ ||
          entry_pool_[static_cast<std::size_t>(TextEnd(replacement) - 1)] != 0);
}

// A table read from a file is trusted only as far as it holds. A reference that leaves
// the pool means table and pool do not belong together: the body is corrupt and is not
// loaded. Every other fault (a reference that is no whole entry, one found elsewhere than
// where its word hashes, or twice) is repaired in memory; the file itself is written only
// when the user changes something.
bool TCustomDictionary::CheckLoadedTable() {
  for (const std::int32_t v : entry_table_)
    if (OutsidePool(v)) return false;
  bool repair = table_size_ > 0 && !IsTableSize(table_size_);
  std::int64_t live = 0;
  for (std::int32_t& v : entry_table_) {
    if (v == 0 || v == -1) continue;
    if (!ValidEntry(v)) {
      v = -1;  // keeps other probe runs through this slot intact
      repair = true;
      continue;
    }
    std::string bytes;
    if (!EncodeWord(EntryText(v), bytes) || !SameText(v, AnsiString(), bytes))
      foreign_texts_ = true;
  }
  for (std::int32_t i = 0; i < table_size_; ++i) {
    const std::int32_t v = entry_table_[static_cast<std::size_t>(i)];
    if (v <= 0) continue;
    ++live;
    if (repair) continue;  // the table is placed anew anyway; no more long probe runs
    const AnsiString word = EntryText(v);
    std::string bytes;
    std::int32_t at = -1, found = 0;
    if (!EncodeWord(word, bytes) || !Probe(entry_table_, word, bytes, at, found) || at != i)
      repair = true;  // misplaced, or shadowed by an earlier entry of the same word
  }
  if (repair || live * 4 >= table_size_) {
    std::int32_t size = IsTableSize(table_size_) ? table_size_ : NextTableSize(table_size_);
    while (size != 0 && live * 4 >= size) size = NextTableSize(size);
    if (live == 0) size = 0;
    std::vector<std::int32_t> table(static_cast<std::size_t>(size), 0);
    for (const std::int32_t v : entry_table_) {
      if (v <= 0) continue;
      const AnsiString word = EntryText(v);
      std::string bytes;
      std::int32_t at = 0, found = 0;
      if (EncodeWord(word, bytes) && Probe(table, word, bytes, at, found)) continue;  // twice
      PlaceInTable(table, word, v);
    }
    entry_table_.swap(table);
    table_size_ = size;
  }
  // The stored counts are only hints; the table's own content decides.
  std::int32_t totals[3] = {0, 0, 0};
  word_total_ = 0;
  for (const std::int32_t v : entry_table_) {
    if (v <= 0) continue;
    ++word_total_;
    const char kind = entry_pool_[static_cast<std::size_t>(v - 1)];
    ++totals[kind == kIgnoreEntry ? 0 : kind == kExcludeEntry ? 1 : 2];
  }
  ignore_total_ = totals[0];
  exclude_total_ = totals[1];
  auto_correct_total_ = totals[2];
  return true;
}

// ---- pool and table -------------------------------------------------------------------

std::int32_t TCustomDictionary::NextEntryText(std::int32_t offset) { return TextEnd(offset); }

AnsiString TCustomDictionary::EntryText(std::int32_t offset) { return DecodedText(offset); }

AnsiString TCustomDictionary::DecodedText(std::int32_t offset) const {
  if (offset < 0 || offset >= pool_length_) return AnsiString();
  const std::int32_t end = TextEnd(offset);
  const std::string bytes(entry_pool_.data() + offset,
                          static_cast<std::size_t>(end - offset) -
                              (entry_pool_[static_cast<std::size_t>(end - 1)] == 0 ? 1 : 0));
  return CodePageToText(static_cast<int>(dict_code_page_), bytes.c_str());
}

bool TCustomDictionary::EncodeWord(const AnsiString& word, std::string& bytes) const {
  if (word.empty() || word.find('\0') != AnsiString::npos) return false;
  // Plain ASCII is the same in every code page a file declares; a short word is then copied
  // without an allocation (the near misses of a word are probed thousands of times).
  if (!HasHighByte(word)) {
    bytes.assign(word);
    return true;
  }
  bytes.resize(word.size() * 3 + 2);
  const int n = TextToCodePage(static_cast<int>(dict_code_page_), bytes.data(), bytes.size(), word);
  if (n <= 0) return false;
  bytes.resize(static_cast<std::size_t>(n));
  return true;
}

bool TCustomDictionary::SameText(std::int32_t ref, const AnsiString& word,
                                 const std::string& bytes) const {
  if (ref <= 0 || ref >= pool_length_) return false;
  const std::int64_t end = static_cast<std::int64_t>(ref) + static_cast<std::int64_t>(bytes.size());
  if (end < pool_length_ && entry_pool_[static_cast<std::size_t>(end)] == 0 &&
      std::memcmp(entry_pool_.data() + ref, bytes.data(), bytes.size()) == 0)
    return true;
  return foreign_texts_ && DecodedText(ref) == word;
}

bool TCustomDictionary::Probe(const std::vector<std::int32_t>& table, const AnsiString& word,
                              const std::string& bytes, std::int32_t& slot_index,
                              std::int32_t& slot_value) const {
  const auto size = static_cast<std::int32_t>(table.size());
  if (size <= 0) return false;
  std::int32_t i = HashWord(word.c_str(), size);
  const std::int32_t step = ProbeStep(i);
  // A run examines at most size + 2 slots; what it does not find is not there.
  for (std::int64_t probes = 0; probes <= static_cast<std::int64_t>(size) + 1; ++probes) {
    const std::int32_t v = table[static_cast<std::size_t>(i)];
    slot_index = i;
    slot_value = v;
    if (v == 0) return false;
    if (v > 0 && SameText(v, word, bytes)) return true;
    i = static_cast<std::int32_t>((static_cast<std::int64_t>(i) + step) % size);
  }
  slot_value = 1;  // tells the caller the run met no free slot
  slot_index = -1;
  return false;
}

bool TCustomDictionary::FindEntry(char kind, const AnsiString& word, std::int32_t& slot_index,
                                  std::int32_t& slot_value) {
  slot_index = -1;
  slot_value = 0;
  if (!EnsureLoaded() || table_size_ <= 0) return false;
  std::string bytes;
  if (!EncodeWord(word, bytes)) return false;
  if (Probe(entry_table_, word, bytes, slot_index, slot_value)) {
    const char found = entry_pool_[static_cast<std::size_t>(slot_value - 1)];
    // A word held under another kind ends the search: it has only one entry.
    return kind == kAnyEntry || found == kind;
  }
  if (slot_index < 0) {
    RebuildTable(table_size_);  // the run met only deleted marks and other words
    slot_value = 0;
  }
  return false;
}

bool TCustomDictionary::AppendToPool(const char* bytes, std::int32_t count) {
  if (count < 0 || static_cast<std::int64_t>(pool_length_) + count > kMaxI32 - kPoolStep)
    return false;
  if (count >= pool_capacity_ - pool_length_) {
    // Grows in whole steps; one step is enough for any entry the engine builds.
    while (count >= pool_capacity_ - pool_length_) pool_capacity_ += kPoolStep;
    entry_pool_.reserve(static_cast<std::size_t>(pool_capacity_));
  }
  entry_pool_.insert(entry_pool_.end(), bytes, bytes + count);
  pool_length_ += count;
  return true;
}

bool TCustomDictionary::PlaceInTable(std::vector<std::int32_t>& table, const AnsiString& text,
                                     std::int32_t ref) {
  const auto size = static_cast<std::int32_t>(table.size());
  if (size <= 0) return false;
  std::int32_t i = HashWord(text.c_str(), size);
  if (table[static_cast<std::size_t>(i)] > 0) {
    const std::int32_t step = ProbeStep(i);
    std::int64_t probes = 0;
    do {
      // A table of a size that is not prime can cycle over taken slots; stop there.
      if (++probes > size) return false;
      i = static_cast<std::int32_t>((static_cast<std::int64_t>(i) + step) % size);
    } while (table[static_cast<std::size_t>(i)] != 0);
  }
  table[static_cast<std::size_t>(i)] = ref;
  return true;
}

bool TCustomDictionary::RebuildTable(std::int32_t size) {
  if (size <= 0) return false;
  try {
    std::vector<std::int32_t> table(static_cast<std::size_t>(size), 0);
    for (const std::int32_t v : entry_table_)
      if (v > 0 && !PlaceInTable(table, EntryText(v), v)) return false;
    entry_table_.swap(table);
    table_size_ = size;
    index_lists_built_ = false;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool TCustomDictionary::InsertEntryRef(const AnsiString& word, std::int32_t ref) {
  if (static_cast<std::int64_t>(word_total_) * 4 >= table_size_) {
    const std::int32_t size = NextTableSize(table_size_);
    // The table must never run full: no bigger table, no new entry.
    if (size == 0 || !RebuildTable(size)) return false;
  }
  if (table_size_ <= 0) return false;
  if (PlaceInTable(entry_table_, word, ref)) return true;
  // Only deleted marks and other words on the run: clear the marks and try once more.
  return RebuildTable(table_size_) && PlaceInTable(entry_table_, word, ref);
}

bool TCustomDictionary::AddEntry(char kind, const AnsiString& word, const AnsiString& replacement) {
  try {
    if (!EnsureLoaded()) return false;
    if (word.size() + replacement.size() > kMaxEntryChars) return false;
    if (!IsKind(kind) || replacement.find('\0') != AnsiString::npos) return false;
    std::string bytes;
    if (!EncodeWord(word, bytes)) return false;  // empty, or not storable in the file
    // Up to 512 bytes of text and zeros after the kind byte; what does not fit is refused.
    const auto k = static_cast<std::int32_t>(bytes.size());
    if (k > 511) return false;
    char entry[kEntryBuffer];
    entry[0] = kind;
    std::memcpy(entry + 1, bytes.data(), bytes.size());
    entry[k + 1] = 0;
    std::int32_t n = k + 2;
    if (kind == kAutoCorrectEntry) {
      const std::int32_t room = 512 - (k + 2);
      if (room < 1) return false;
      entry[n] = 0;
      if (!replacement.empty()) {
        const int r = room >= 2 ? TextToCodePage(static_cast<int>(dict_code_page_), entry + n,
                                                 static_cast<std::size_t>(room), replacement)
                                : 0;
        if (r <= 0) return false;  // refused rather than stored with an empty replacement
        n += r;
      }
      n += 1;
    }
    std::int32_t slot_index = 0, slot_value = 0;
    if (FindEntry(kAnyEntry, word, slot_index, slot_value)) return false;
    const std::int32_t ref = pool_length_ + 1;
    const std::int32_t old_length = pool_length_;
    if (!AppendToPool(entry, n)) return false;
    ++word_total_;
    if (!InsertEntryRef(word, ref)) {
      --word_total_;
      pool_length_ = old_length;
      entry_pool_.resize(static_cast<std::size_t>(old_length));
      return false;
    }
    if (index_lists_built_) IndexEntry(kind, ref);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool TCustomDictionary::RemoveEntry(char kind, const AnsiString& word) {
  std::int32_t slot_index = 0, slot_value = 0;
  if (!FindEntry(kind, word, slot_index, slot_value)) return false;
  index_lists_built_ = false;
  entry_table_[static_cast<std::size_t>(slot_index)] = -1;
  --word_total_;
  return true;
}

// ---- enumeration ----------------------------------------------------------------------

void TCustomDictionary::IndexEntry(char kind, std::int32_t ref) {
  switch (kind) {
    case kIgnoreEntry:
      ignore_index_.push_back(ref);
      break;
    case kExcludeEntry:
      exclude_index_.push_back(ref);
      break;
    case kAutoCorrectEntry:
      auto_correct_index_.push_back(ref);
      break;
    default:
      break;
  }
}

void TCustomDictionary::BuildIndexLists() {
  if (index_lists_built_ || !EnsureLoaded()) return;
  ignore_index_.clear();
  exclude_index_.clear();
  auto_correct_index_.clear();
  for (const std::int32_t v : entry_table_)
    if (v > 0 && v <= pool_length_) IndexEntry(entry_pool_[static_cast<std::size_t>(v - 1)], v);
  index_lists_built_ = true;
}

std::int32_t TCustomDictionary::IgnoreEntryCount() {
  BuildIndexLists();
  return static_cast<std::int32_t>(ignore_index_.size());
}

std::int32_t TCustomDictionary::ExcludeEntryCount() {
  BuildIndexLists();
  return static_cast<std::int32_t>(exclude_index_.size());
}

std::int32_t TCustomDictionary::AutoCorrectEntryCount() {
  BuildIndexLists();
  return static_cast<std::int32_t>(auto_correct_index_.size());
}

void TCustomDictionary::GetIgnoreWord(std::int32_t index, AnsiString& word) {
  BuildIndexLists();
  word.clear();
  if (index >= 0 && static_cast<std::size_t>(index) < ignore_index_.size())
    word = EntryText(ignore_index_[static_cast<std::size_t>(index)]);
}

void TCustomDictionary::GetExcludeWord(std::int32_t index, AnsiString& word) {
  BuildIndexLists();
  word.clear();
  if (index >= 0 && static_cast<std::size_t>(index) < exclude_index_.size())
    word = EntryText(exclude_index_[static_cast<std::size_t>(index)]);
}

void TCustomDictionary::GetAutoCorrectPair(std::int32_t index, AnsiString& replacement,
                                           AnsiString& word) {
  BuildIndexLists();
  replacement.clear();
  word.clear();
  if (index < 0 || static_cast<std::size_t>(index) >= auto_correct_index_.size()) return;
  const std::int32_t v = auto_correct_index_[static_cast<std::size_t>(index)];
  word = EntryText(v);
  replacement = EntryText(NextEntryText(v));
}

// ---- the kind operations --------------------------------------------------------------

bool TCustomDictionary::HasIgnoreWord(const AnsiString& word) {
  std::int32_t slot_index = 0, slot_value = 0;
  return FindEntry(kIgnoreEntry, word, slot_index, slot_value);
}

bool TCustomDictionary::HasExcludeWord(const AnsiString& word) {
  std::int32_t slot_index = 0, slot_value = 0;
  return FindEntry(kExcludeEntry, word, slot_index, slot_value);
}

bool TCustomDictionary::GetAutoCorrect(const AnsiString& word, AnsiString& replacement) {
  std::int32_t slot_index = 0, slot_value = 0;
  if (!FindEntry(kAutoCorrectEntry, word, slot_index, slot_value)) return false;
  replacement = EntryText(NextEntryText(slot_value));
  return true;
}

bool TCustomDictionary::RecordChange(bool done, TStringList& list, const AnsiString& word,
                                     std::int32_t& total, std::int32_t delta) {
  if (!done) return false;
  if (track_changes_) list.Add(word);
  has_changes_ = true;
  total += delta;
  return true;
}

bool TCustomDictionary::AddIgnore(const AnsiString& word) {
  return RecordChange(AddEntry(kIgnoreEntry, word, AnsiString()), new_ignore_words_, word,
                      ignore_total_, 1);
}

bool TCustomDictionary::AddExclude(const AnsiString& word) {
  return RecordChange(AddEntry(kExcludeEntry, word, AnsiString()), new_exclude_words_, word,
                      exclude_total_, 1);
}

bool TCustomDictionary::AddAutoCorrect(const AnsiString& word, const AnsiString& replacement) {
  if (!RecordChange(AddEntry(kAutoCorrectEntry, word, replacement), new_auto_correct_words_, word,
                    auto_correct_total_, 1))
    return false;
  if (track_changes_) new_auto_correct_replacements_.Add(replacement);
  return true;
}

void TCustomDictionary::ForgetAddition(TStringList& words, TStringList* replacements,
                                       const AnsiString& word) {
  for (int i = words.Count() - 1; i >= 0; --i) {
    if (words[i] != word) continue;
    words.Delete(i);
    if (replacements && i < replacements->Count()) replacements->Delete(i);
  }
}

bool TCustomDictionary::RemoveIgnore(const AnsiString& word) {
  if (!RecordChange(RemoveEntry(kIgnoreEntry, word), dropped_ignore_words_, word, ignore_total_, -1))
    return false;
  ForgetAddition(new_ignore_words_, nullptr, word);
  return true;
}

bool TCustomDictionary::RemoveExclude(const AnsiString& word) {
  if (!RecordChange(RemoveEntry(kExcludeEntry, word), dropped_exclude_words_, word, exclude_total_, -1))
    return false;
  ForgetAddition(new_exclude_words_, nullptr, word);
  return true;
}

bool TCustomDictionary::RemoveAutoCorrect(const AnsiString& word) {
  if (!RecordChange(RemoveEntry(kAutoCorrectEntry, word), dropped_auto_correct_words_, word,
                    auto_correct_total_, -1))
    return false;
  ForgetAddition(new_auto_correct_words_, &new_auto_correct_replacements_, word);
  return true;
}

void TCustomDictionary::ClearDictionary() {
  if (!EnsureLoaded()) return;
  // Clearing is recorded as the removal of every word, so that a save merged with another
  // program's changes clears too instead of passing in silence.
  // Removals still pending from before stay removals: a second clear must not bring back
  // the words the first one dropped.
  TStringList dropped[3] = {dropped_ignore_words_, dropped_exclude_words_,
                            dropped_auto_correct_words_};
  if (track_changes_)
    for (const std::int32_t v : entry_table_) {
      if (v <= 0 || v > pool_length_) continue;
      const char kind = entry_pool_[static_cast<std::size_t>(v - 1)];
      if (IsKind(kind))
        dropped[kind == kIgnoreEntry ? 0 : kind == kExcludeEntry ? 1 : 2].Add(EntryText(v));
    }
  const std::uint32_t code_page = dict_code_page_;
  ResetBody();
  dict_code_page_ = code_page;  // the file keeps its version
  ClearChangeLists();
  dropped_ignore_words_ = dropped[0];
  dropped_exclude_words_ = dropped[1];
  dropped_auto_correct_words_ = dropped[2];
  has_changes_ = true;
}

std::unique_ptr<TCustomDictionary> TCustomDictionary::NewLikeDictionary() {
  return std::make_unique<TCustomDictionary>();
}

// ---- saving ---------------------------------------------------------------------------

bool TCustomDictionary::WriteDictionaryFile(const AnsiString& name) {
  try {
    std::string out = UserDictionaryBanner(dict_code_page_);
    out.push_back('\0');
    out.push_back('\x1A');
    for (const std::int32_t v :
         {ignore_total_, exclude_total_, auto_correct_total_, word_total_, table_size_})
      AppendFileI32(out, v);
    out.reserve(out.size() + entry_table_.size() * 4 + 4 + static_cast<std::size_t>(pool_length_));
    for (const std::int32_t slot : entry_table_) AppendFileI32(out, slot);
    AppendFileI32(out, pool_length_);
    out.append(entry_pool_.data(), static_cast<std::size_t>(pool_length_));
    if (!platform::Files().WriteFileAtomic(name, out)) return false;
    if (name == file_path_) {
      // What this dictionary wrote is the file as it knows it: a later save writes again
      // instead of merging with its own changes as if another program had made them.
      platform::FileInfo info;
      TDictFile written;
      written.LastWrite = platform::Files().GetFileInfo(name, info) ? info.last_write : 0;
      file_date_ = PackedDate(written);
      file_fingerprint_ = Fingerprint(out);
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool TCustomDictionary::MergeChanges() {
  std::unique_ptr<TCustomDictionary> copy = NewLikeDictionary();
  copy->file_lock_held_ = true;  // the lock this save holds covers the copy's save too
  copy->OpenCustomFile(file_path_);
  if (copy->FilePath() != file_path_) return false;
  copy->SetDictLoaded(true);
  if (!copy->BodyLoaded()) return false;
  // Removals first, then additions: a removal has already taken back any earlier addition
  // of its word, so what is still added was added last (after a clear, say) and stays.
  for (int i = 0; i < dropped_ignore_words_.Count(); ++i)
    copy->RemoveIgnore(dropped_ignore_words_[i]);
  for (int i = 0; i < dropped_exclude_words_.Count(); ++i)
    copy->RemoveExclude(dropped_exclude_words_[i]);
  for (int i = 0; i < dropped_auto_correct_words_.Count(); ++i)
    copy->RemoveAutoCorrect(dropped_auto_correct_words_[i]);
  for (int i = 0; i < new_ignore_words_.Count(); ++i) copy->AddIgnore(new_ignore_words_[i]);
  for (int i = 0; i < new_exclude_words_.Count(); ++i) copy->AddExclude(new_exclude_words_[i]);
  for (int i = 0; i < new_auto_correct_words_.Count(); ++i)
    copy->AddAutoCorrect(new_auto_correct_words_[i], i < new_auto_correct_replacements_.Count()
                                                         ? new_auto_correct_replacements_[i]
                                                         : AnsiString());
  const bool saved = copy->SaveChanges();
  // A copy that could not save must not write on its way out after the failure was
  // reported: the changes stay pending here, for the next save.
  if (!saved) copy->SetHasChanges(false);
  return saved;
}

bool TCustomDictionary::SaveChanges() {
  bool saved = true;
  if (has_changes_ && !file_path_.empty()) {
    saved = false;
    try {
      // Read, compare and write (or merge) are one step for every program that saves
      // this file; otherwise two merges at once lose one of them.
      platform::FileLock lock;
      if (!file_lock_held_) lock = platform::LockSharedFile(file_path_);
      TDictFile handle;
      if ((file_lock_held_ || lock.IsHeld()) && CheckHeader(file_path_, true, handle)) {
        // A file missing at load has no fingerprint, so one that appeared since is merged.
        const bool untouched = !handle.IsOpen || (PackedDate(handle) == file_date_ &&
                                                  Fingerprint(handle.Data) == file_fingerprint_);
        handle.Close();
        saved = untouched ? WriteDictionaryFile(file_path_) : MergeChanges();
      }
    } catch (const std::bad_alloc&) {
      saved = false;
    }
  }
  // Changes that could not be written stay pending, so that a later save can still keep them.
  if (saved) {
    has_changes_ = false;
    ClearChangeLists();
  }
  return saved;
}

bool TCustomDictionary::SaveDictionary(const AnsiString& name) {
  // A file that was refused leaves nothing loaded, and nothing of it is written anywhere.
  if (!EnsureLoaded()) return false;
  const platform::FileLock lock = platform::LockSharedFile(name);
  return lock.IsHeld() && WriteDictionaryFile(name);
}

}  // namespace lexium
