#include "platform/string_list.h"

#include <algorithm>
#include <utility>

#include "platform/file_services.h"

namespace platform {

const AnsiString& TStringList::Get(int index) const {
  CheckIndex(index);
  return items_[index].text;
}

void TStringList::Put(int index, std::string_view s) {
  CheckIndex(index);
  if (sorted_) throw EStringListError("Operation not allowed on sorted list");
  Changing();
  items_[index].text.assign(s);
  Changed();
}

std::intptr_t TStringList::Objects(int index) const {
  CheckIndex(index);
  return items_[index].value;
}

void TStringList::PutObject(int index, std::intptr_t value) {
  CheckIndex(index);
  Changing();
  items_[index].value = value;
  Changed();
}

// An unsorted list appends and never looks at the duplicates setting. In a sorted list Find
// supplies the insertion place; with dupIgnore the index of the existing entry comes back and that
// entry keeps its old integer.
int TStringList::AddObject(std::string_view s, std::intptr_t value) {
  int index = Count();
  if (sorted_) {
    if (Find(s, index)) {
      if (duplicates_ == dupIgnore) return index;
      if (duplicates_ == dupError) throw EStringListError("String list does not allow duplicates");
    }
  }
  Changing();
  items_.insert(items_.begin() + index, Item{AnsiString(s), value});
  Changed();
  return index;
}

int TStringList::AddObjectMoved(AnsiString&& s, std::intptr_t value) {
  if (sorted_) return AddObject(s, value);
  Changing();
  items_.push_back(Item{std::move(s), value});
  Changed();
  return Count() - 1;
}

void TStringList::InsertObject(int index, std::string_view s, std::intptr_t value) {
  if (sorted_) throw EStringListError("Operation not allowed on sorted list");
  if (index < 0 || index > Count()) throw EStringListError("List index out of bounds");
  Changing();
  items_.insert(items_.begin() + index, Item{AnsiString(s), value});
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  Changing();
  items_.erase(items_.begin() + index);
  Changed();
}

void TStringList::Clear() {
  if (items_.empty()) return;
  Changing();
  items_.clear();
  Changed();
}

void TStringList::Exchange(int a, int b) {
  CheckIndex(a);
  CheckIndex(b);
  Changing();
  std::swap(items_[a], items_[b]);
  Changed();
}

// The index to is the final position, counted after the removal: moving 0 to 2 in a, b, c gives b,
// c, a.
void TStringList::Move(int from, int to) {
  CheckIndex(from);
  CheckIndex(to);
  if (from == to) return;
  Changing();
  Item item = std::move(items_[from]);
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, std::move(item));
  Changed();
}

void TStringList::Assign(const TStringList& source) {
  if (&source == this) return;
  BeginUpdate();
  items_.clear();
  for (const Item& item : source.items_) {
    // Only entries are copied; the sorted, duplicates and case settings stay this list's own. A
    // sorted target therefore takes each entry through AddObject, which finds its place and
    // applies the duplicates rule.
    if (sorted_) {
      AddObject(item.text, item.value);
    } else {
      items_.push_back(item);
    }
  }
  EndUpdate();
}

void TStringList::Assign(TStringList&& source) {
  if (&source == this) return;
  if (sorted_) {
    Assign(static_cast<const TStringList&>(source));
    source.items_.clear();
    return;
  }
  BeginUpdate();
  items_ = std::move(source.items_);
  source.items_.clear();
  EndUpdate();
}

void TStringList::AddStrings(const TStringList& source) {
  BeginUpdate();
  const std::vector<Item> copy = source.items_;  // source may be this list
  for (const Item& item : copy) AddObject(item.text, item.value);
  EndUpdate();
}

int TStringList::Compare(std::string_view a, std::string_view b) const {
  return case_sensitive_ ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

int TStringList::IndexOf(std::string_view s) const {
  if (sorted_) {
    int index;
    return Find(s, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (Compare(items_[i].text, s) == 0) return i;
  return -1;
}

// Narrows the range until lo is the first entry not below s. In a, c, e a search for d tests c,
// then e, and ends with index 2, where d would be inserted. The list must already be in Compare's
// order.
bool TStringList::Find(std::string_view s, int& index) const {
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    const int c = Compare(items_[mid].text, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        // Without stored duplicates one match is enough: hi is now mid - 1, so this ends the loop
        // with index on the match. With dupAccept the search goes on to the left and ends at the
        // first of the equal entries.
        if (duplicates_ != dupAccept) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

void TStringList::Sort() {
  Changing();
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const Item& a, const Item& b) { return Compare(a.text, b.text) < 0; });
  Changed();
}

void TStringList::CustomSort(int (*compare)(const TStringList& list, int a, int b)) {
  // Sort a permutation so the comparison can look at the list as it stands.
  std::vector<int> order(items_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return compare(*this, a, b) < 0; });
  // The comparison reads this list, so no item may be moved out before the permutation is
  // completely sorted.
  Changing();
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  for (int i : order) sorted.push_back(std::move(items_[i]));
  items_ = std::move(sorted);
  Changed();
}

AnsiString TStringList::Names(int index) const {
  const AnsiString& s = Get(index);
  const auto eq = s.find('=');
  return eq == AnsiString::npos ? AnsiString() : s.substr(0, eq);
}

// Only the first equals sign separates: a=b=c has the name a and the value b=c. An entry without
// one has an empty name and an empty value.
AnsiString TStringList::ValueFromIndex(int index) const {
  const AnsiString& s = Get(index);
  const auto eq = s.find('=');
  return eq == AnsiString::npos ? AnsiString() : s.substr(eq + 1);
}

int TStringList::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    const AnsiString& s = items_[i].text;
    const auto eq = s.find('=');
    // An entry without an equals sign has no name, so it is passed over even when its whole text
    // equals name.
    if (eq != AnsiString::npos && Compare(std::string_view(s).substr(0, eq), name) == 0) return i;
  }
  return -1;
}

AnsiString TStringList::Values(std::string_view name) const {
  const int i = IndexOfName(name);
  return i < 0 ? AnsiString() : ValueFromIndex(i);
}

void TStringList::SetValue(std::string_view name, std::string_view value) {
  const int i = IndexOfName(name);
  AnsiString line(name);
  line += '=';
  line += value;
  // An empty value removes the first entry of that name, or does nothing when there is none; it is
  // never stored as "name=".
  if (value.empty()) {
    if (i >= 0) Delete(i);
  } else if (i < 0) {
    Add(line);
  } else {
    Changing();
    // Only the text is replaced, so the entry keeps its integer.
    items_[i].text = line;
    Changed();
  }
}

AnsiString TStringList::Text() const {
  AnsiString r;
  for (const Item& item : items_) {
    r += item.text;
    r += "\r\n";
  }
  return r;
}

// A line break ends an entry rather than starting one: "a", CR LF, CR LF, "b", CR LF gives a, an
// empty entry and b, with nothing after the last break. This lets the output of Text be read back.
void TStringList::SetText(std::string_view text) {
  BeginUpdate();
  Clear();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    Add(text.substr(start, end - start));
    // CR and a following LF are skipped together, so the pair counts as one break.
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    start = end;
  }
  EndUpdate();
}

AnsiString TStringList::CommaText() const {
  AnsiString r;
  for (int i = 0; i < Count(); ++i) {
    if (i) r += ',';
    const AnsiString& s = items_[i].text;
    // An empty entry is quoted too; otherwise a list holding one empty text would look like an
    // empty list.
    const bool quote = s.empty() || s.find_first_of(" ,\"") != AnsiString::npos;
    if (!quote) {
      r += s;
      continue;
    }
    r += '"';
    for (char c : s) {
      // A quote inside a quoted entry is doubled, the form SetCommaText turns back into one.
      if (c == '"') r += '"';
      r += c;
    }
    r += '"';
  }
  return r;
}

void TStringList::SetCommaText(std::string_view text) {
  BeginUpdate();
  Clear();
  std::size_t i = 0;
  while (i < text.size()) {
    AnsiString item;
    if (text[i] == '"') {
      ++i;
      while (i < text.size()) {
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            item += '"';
            i += 2;
            continue;
          }
          // This was the closing quote; what stands between it and the next comma is dropped.
          ++i;
          break;
        }
        item += text[i++];
      }
      while (i < text.size() && text[i] != ',') ++i;
    } else {
      while (i < text.size() && text[i] != ',') item += text[i++];
    }
    Add(item);
    if (i < text.size()) {
      ++i;  // the comma; one at the very end still separates an empty last entry
      if (i == text.size()) Add("");
    }
  }
  EndUpdate();
}

bool TStringList::LoadFromFile(const AnsiString& path) {
  std::string data;
  if (Files().ReadFile(path, data) != FileReadResult::Ok) return false;
  SetText(data);
  return true;
}

bool TStringList::SaveToFile(const AnsiString& path) const {
  return Files().WriteFileAtomic(path, Text());
}

void TStringList::SetSorted(bool value) {
  if (sorted_ == value) return;
  // Sorts before the flag is set. Equal entries already in the list stay, whatever the duplicates
  // setting says.
  if (value) Sort();
  sorted_ = value;
}

void TStringList::SetCaseSensitive(bool value) {
  if (case_sensitive_ == value) return;
  case_sensitive_ = value;
  // The new setting changes Compare's order, and Find would miss entries in a list still sorted
  // the old way.
  if (sorted_) Sort();
}

void TStringList::BeginUpdate() {
  // Must come before the count rises, since Changing is silent while an update is open; EndUpdate
  // likewise lowers the count first. Of nested pairs only the outermost fires.
  if (update_count_ == 0) Changing();
  ++update_count_;
}

void TStringList::EndUpdate() {
  if (update_count_ == 0) return;
  if (--update_count_ == 0) Changed();
}

void TStringList::Changing() {
  if (update_count_ == 0 && OnChanging) OnChanging(this);
}

void TStringList::Changed() {
  if (update_count_ == 0 && OnChange) OnChange(this);
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw EStringListError("List index out of bounds");
}

}  // namespace platform
