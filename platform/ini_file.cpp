#include "platform/ini_file.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace platform {
namespace {

std::string_view Trim(std::string_view s) { return TrimControlChars(s); }

bool HoldsSpecial(std::string_view s) { return s.find_first_of("\r\n=[]") != std::string_view::npos; }

// The size test keeps a lone quote mark from counting as both ends.
bool QuotedForm(std::string_view s) { return s.size() >= 2 && s.front() == '"' && s.back() == '"'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text between the quotes with its escapes undone; a damaged escape stays as it stands.
AnsiString Unescape(std::string_view s) {
  // Callers check QuotedForm first; the cut at both ends needs at least two characters.
  s = s.substr(1, s.size() - 2);
  AnsiString out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char e = s[++i];
    switch (e) {
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'x':
        // Here i stands on the x, so two digits must follow: \x3D gives 3 * 16 + 13 = 61, the
        // equals sign.
        if (i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
          out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
          i += 2;
        } else {
          out += "\\x";
        }
        break;
      default: out += e;  // "\\", "\"" and anything else: the character itself
    }
  }
  return out;
}

// A text is quoted when it holds a character that could break the line form, or when it
// looks like a quoted text that would be read back as something else. Quotes nested deeper
// than any writer makes are taken as they stand, so a hostile file costs no more than that.
// Whether the line form would not give the text back as it stands: trimmed ends, or a
// leading ";" taken for a comment.
bool ChangedByLineForm(std::string_view s) {
  auto trimmed = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  return !s.empty() && (trimmed(s.front()) || trimmed(s.back()) || s.front() == ';');
}

bool NeedsQuote(std::string_view s, TIniQuoting quoting) {
  AnsiString text(s);
  // Undoes one layer of quotes per round, because Unquote would strip a quoted text whose inside
  // needs quotes. The text "abc", quotes included, passes as it is, but "a\x3Db" unwraps to a=b
  // and so must be quoted once more.
  for (int depth = 0; depth < 64; ++depth) {
    if (HoldsSpecial(text)) return true;
    if (quoting == TIniQuoting::Exact && ChangedByLineForm(text)) return true;
    if (!QuotedForm(text)) return false;
    text = Unescape(text);
  }
  return false;
}

}  // namespace

AnsiString TIniData::Quote(std::string_view s, TIniQuoting quoting) {
  if (quoting == TIniQuoting::Plain || !NeedsQuote(s, quoting)) return AnsiString(s);
  static const char kHex[] = "0123456789ABCDEF";
  AnsiString out = "\"";
  for (char c : s) {
    const auto b = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '=':
      case '[':
      case ']':
        // As hex, so a quoted text never holds them raw.
        out += "\\x";
        // High digit first: = has the code 61, which is 3 * 16 + 13, so a=b is stored as "a\x3Db".
        out += kHex[b >> 4];
        out += kHex[b & 15];
        break;
      default: out += c;
    }
  }
  out += '"';
  return out;
}

AnsiString TIniData::Unquote(std::string_view s, TIniQuoting quoting) {
  if (quoting == TIniQuoting::Plain || !QuotedForm(s)) return AnsiString(s);
  AnsiString inner = Unescape(s);
  // The quotes go only if Quote would have added them: a value written by hand as "abc" keeps its
  // quotes, as abc needs none.
  return NeedsQuote(inner, quoting) ? inner : AnsiString(s);
}

AnsiString TIniData::Stored(std::string_view s) const { return Quote(s, quoting_); }

AnsiString TIniData::Read(std::string_view s) const { return Unquote(s, quoting_); }

void TIniData::Parse(std::string_view text) {
  sections_.clear();
  // Look-ups by folded name keep a large file linear to read.
  std::unordered_map<AnsiString, std::size_t> section_index;
  // Runs parallel to sections_: entry n holds the folded keys of section n, so both must grow
  // together.
  std::vector<std::unordered_set<AnsiString>> keys_seen;
  // SIZE_MAX means no section header yet; pairs before the first one are dropped.
  std::size_t current = SIZE_MAX;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(pos, end - pos));
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
    // Comments are not stored, so Format does not write them back.
    if (line.empty() || line.front() == ';') continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      const AnsiString name = Read(Trim(line.substr(1, line.size() - 2)));
      // A header that repeats a name, whatever its case, yields the index of the first such
      // section, and its pairs join that one.
      const auto [it, added] = section_index.emplace(AnsiLowerCase(name), sections_.size());
      if (added) {
        sections_.push_back({name, {}});
        keys_seen.emplace_back();
      }
      current = it->second;
      continue;
    }
    // The first = splits the line, so a=b=c has the key a and the value b=c; a quoted key holds
    // its own = as \x3D.
    const std::size_t eq = line.find('=');
    if (current == SIZE_MAX || eq == std::string_view::npos) continue;
    const AnsiString key = Read(Trim(line.substr(0, eq)));
    // The first of two equal keys is the one read, as the profile functions do.
    if (keys_seen[current].insert(AnsiLowerCase(key)).second)
      sections_[current].pairs.push_back({key, Read(Trim(line.substr(eq + 1)))});
  }
}

std::string TIniData::Format() const {
  std::string out;
  for (const Section& s : sections_) {
    out += '[' + Stored(s.name) + "]\r\n";
    for (const Pair& p : s.pairs) out += Stored(p.key) + '=' + Stored(p.value) + "\r\n";
    out += "\r\n";
  }
  return out;
}

TIniData::Section* TIniData::FindSection(std::string_view name) {
  for (Section& s : sections_)
    if (AnsiSameText(s.name, name)) return &s;
  return nullptr;
}

const TIniData::Section* TIniData::FindSection(std::string_view name) const {
  return const_cast<TIniData*>(this)->FindSection(name);
}

// The pointer leads into the stored data and is good only until that changes; a TIniFile parses
// anew on each Refresh.
const AnsiString* TIniData::Find(std::string_view section, std::string_view key) const {
  if (const Section* s = FindSection(section))
    for (const Pair& p : s->pairs)
      if (AnsiSameText(p.key, key)) return &p.value;
  return nullptr;
}

void TIniData::Set(std::string_view section, std::string_view key, std::string_view value) {
  // Adding a section may move all of them in memory, so the pointer is fetched afterwards.
  AddSection(section);
  Section* s = FindSection(section);
  for (Pair& p : s->pairs)
    if (AnsiSameText(p.key, key)) {
      p.value.assign(value);
      return;
    }
  s->pairs.push_back({AnsiString(key), AnsiString(value)});
}

// An emptied section stays. The answer tells Modify whether there is anything to write.
bool TIniData::DeleteKey(std::string_view section, std::string_view key) {
  Section* s = FindSection(section);
  if (!s) return false;
  for (auto it = s->pairs.begin(); it != s->pairs.end(); ++it)
    if (AnsiSameText(it->key, key)) {
      s->pairs.erase(it);
      return true;
    }
  return false;
}

bool TIniData::EraseSection(std::string_view section) {
  // One match is enough, as Parse and AddSection do not store a name twice.
  for (auto it = sections_.begin(); it != sections_.end(); ++it)
    if (AnsiSameText(it->name, section)) {
      sections_.erase(it);
      return true;
    }
  return false;
}

void TIniData::AddSection(std::string_view section) {
  if (!FindSection(section)) sections_.push_back({AnsiString(section), {}});
}

bool TIniData::SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

std::vector<AnsiString> TIniData::SectionNames() const {
  std::vector<AnsiString> names;
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<AnsiString> TIniData::KeyNames(std::string_view section) const {
  std::vector<AnsiString> names;
  if (const Section* s = FindSection(section))
    for (const Pair& p : s->pairs) names.push_back(p.key);
  return names;
}

bool TryStrToInt(std::string_view s, int& value) {
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s.front() == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return false;
  // Held in 64 bits and checked after each digit, so it cannot overflow. The decimal limit is
  // 2147483648, one above the largest int: -2147483648 passes, and the final range check turns the
  // positive one away.
  std::int64_t n = 0;
  for (char c : s) {
    const int d = HexDigit(c);
    if (d < 0 || d >= base) return false;
    n = n * base + d;
    // Hexadecimal may spell a negative 32-bit value ($FFFFFFFF is -1).
    if (n > (base == 16 ? 0xFFFFFFFFLL : 0x80000000LL)) return false;
  }
  if (base == 16) n = static_cast<std::int32_t>(static_cast<std::uint32_t>(n));
  if (negative) n = -n;
  if (n > INT32_MAX || n < INT32_MIN) return false;
  // Written only on success, so the caller's value survives a failure.
  value = static_cast<int>(n);
  return true;
}

FileReadResult TCustomIniFile::LoadData() {
  std::string text;
  const FileReadResult r = Files().ReadFile(file_name_, text);
  // On Missing and Unreadable alike the data ends up empty; only the returned result tells them
  // apart.
  if (r == FileReadResult::Ok)
    data_.Parse(text);
  else
    data_.Clear();
  return r;
}

template <class Change>
bool TCustomIniFile::Modify(Change change) {
  // An unreadable file has left a TIniFile's data empty, and committing then would replace the
  // whole file by the one change. A change that answers false altered nothing, so it succeeds
  // without a write.
  if (!Refresh()) return false;
  return !change() || Commit();
}

AnsiString TCustomIniFile::ReadString(std::string_view section, std::string_view ident, std::string_view def) {
  // The result is ignored: with a TIniFile an unreadable file is empty data, so the default comes
  // back.
  Refresh();
  const AnsiString* v = data_.Find(section, ident);
  return v ? *v : AnsiString(def);
}

bool TCustomIniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value) {
  return Modify([&] {
    data_.Set(section, ident, value);
    return true;
  });
}

int TCustomIniFile::ReadInteger(std::string_view section, std::string_view ident, int def) {
  int value = def;
  // A missing key reads as an empty text, which is no number, so it gets the default just as a bad
  // value does.
  return TryStrToInt(ReadString(section, ident, ""), value) ? value : def;
}

bool TCustomIniFile::WriteInteger(std::string_view section, std::string_view ident, int value) {
  return WriteString(section, ident, std::to_string(value));
}

bool TCustomIniFile::ReadBool(std::string_view section, std::string_view ident, bool def) {
  // Any number but 0 counts as true; a word such as yes is no number and gives the default.
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

bool TCustomIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
  return WriteString(section, ident, value ? "1" : "0");
}

void TCustomIniFile::ReadSection(std::string_view section, TStringList& keys) {
  Refresh();
  keys.BeginUpdate();
  keys.Clear();
  for (const AnsiString& k : data_.KeyNames(section)) keys.Add(k);
  keys.EndUpdate();
}

void TCustomIniFile::ReadSections(TStringList& sections) {
  Refresh();
  sections.BeginUpdate();
  sections.Clear();
  for (const AnsiString& s : data_.SectionNames()) sections.Add(s);
  sections.EndUpdate();
}

bool TCustomIniFile::EraseSection(std::string_view section) {
  return Modify([&] { return data_.EraseSection(section); });
}

bool TCustomIniFile::DeleteKey(std::string_view section, std::string_view ident) {
  return Modify([&] { return data_.DeleteKey(section, ident); });
}

bool TCustomIniFile::ValueExists(std::string_view section, std::string_view ident) {
  Refresh();
  return data_.Find(section, ident) != nullptr;
}

bool TCustomIniFile::SectionExists(std::string_view section) {
  Refresh();
  return data_.SectionExists(section);
}

namespace {

class SectionValues final : public TKeyValues {
 public:
  SectionValues(TIniData& data, std::string_view section) : data_(data), section_(section) {}
  AnsiString ReadString(std::string_view ident, std::string_view def) override {
    const AnsiString* v = data_.Find(section_, ident);
    return v ? *v : AnsiString(def);
  }
  void WriteString(std::string_view ident, std::string_view value) override { data_.Set(section_, ident, value); }

 private:
  TIniData& data_;
  std::string_view section_;
};

}  // namespace

bool TCustomIniFile::UpdateSection(std::string_view section, const TSectionChange& change) {
  const FileLock lock = LockSharedFile(file_name_);
  if (!lock.IsHeld() || !Refresh()) return false;
  const std::string before = data_.Format();
  SectionValues values(data_, section);
  change(values);
  return data_.Format() == before || Commit();
}

TMemIniFile::TMemIniFile(const AnsiString& file_name, TIniQuoting quoting)
    : TCustomIniFile(file_name, quoting) {
  read_result_ = LoadData();
}

bool TMemIniFile::UpdateFile() { return Files().WriteFileAtomic(FileName(), data_.Format()); }

// A missing file passes as empty data, so the first write can create it.
bool TIniFile::Refresh() { return LoadData() != FileReadResult::Unreadable; }

bool TIniFile::Commit() { return Files().WriteFileAtomic(FileName(), data_.Format()); }

}  // namespace platform
