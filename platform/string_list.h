// The class library's string list: texts of the engine code page, each with an integer
// beside it. Looking a text up ignores case; comparing two names elsewhere is exact.
// See code_page.h for the case mapping it uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"
#include "platform/object.h"

namespace platform {

enum TDuplicates {
  dupIgnore,  // a sorted list silently keeps the entry it already has
  dupAccept,  // duplicates are stored
  dupError,   // adding a duplicate throws EStringListError
};

class EStringListError : public std::exception {
 public:
  explicit EStringListError(const char* what) : what_(what) {}
  const char* what() const noexcept override { return what_; }

 private:
  const char* what_;
};

class TStringList : public TObject {
 public:
  TStringList() = default;
  TStringList(const TStringList& other) : TObject() { Assign(other); }
  TStringList& operator=(const TStringList& other) {
    if (this != &other) Assign(other);
    return *this;
  }

  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  const AnsiString& operator[](int index) const { return Get(index); }
  const AnsiString& Get(int index) const;
  void Put(int index, std::string_view s);
  std::intptr_t Objects(int index) const;
  void PutObject(int index, std::intptr_t value);

  int Add(std::string_view s) { return AddObject(s, 0); }
  int AddObject(std::string_view s, std::intptr_t value);
  // As AddObject, taking the text over.
  int AddObjectMoved(AnsiString&& s, std::intptr_t value);
  void Insert(int index, std::string_view s) { InsertObject(index, s, 0); }
  void InsertObject(int index, std::string_view s, std::intptr_t value);
  void Delete(int index);
  void Clear();
  void Exchange(int a, int b);
  void Move(int from, int to);
  void Assign(const TStringList& source);
  // As Assign, taking the entries over: source is left empty.
  void Assign(TStringList&& source);
  void AddStrings(const TStringList& source);

  // Case-ignoring (unless CaseSensitive) look-up; -1 when absent.
  int IndexOf(std::string_view s) const;
  // Binary search in a sorted list: true when found; index is the place either way.
  bool Find(std::string_view s, int& index) const;
  void Sort();
  // Sorts with the given comparison (negative, zero, positive), stable.
  void CustomSort(int (*compare)(const TStringList& list, int a, int b));

  // "Name=Value" entries.
  AnsiString Names(int index) const;
  AnsiString ValueFromIndex(int index) const;
  int IndexOfName(std::string_view name) const;
  AnsiString Values(std::string_view name) const;
  void SetValue(std::string_view name, std::string_view value);

  // Every entry followed by CR LF; setting splits at CR LF, CR or LF.
  AnsiString Text() const;
  void SetText(std::string_view text);
  // Entries separated by commas, quoted with '"' when they hold blanks, commas or quotes.
  AnsiString CommaText() const;
  void SetCommaText(std::string_view text);

  // Whole-file load and save through the file services; false when the file cannot be
  // read or written (the list is unchanged after a failed load).
  bool LoadFromFile(const AnsiString& path);
  bool SaveToFile(const AnsiString& path) const;

  bool Sorted() const { return sorted_; }
  void SetSorted(bool value);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates value) { duplicates_ = value; }
  bool CaseSensitive() const { return case_sensitive_; }
  void SetCaseSensitive(bool value);

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return update_count_; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 private:
  struct Item {
    AnsiString text;
    std::intptr_t value;
  };
  int Compare(std::string_view a, std::string_view b) const;
  void Changing();
  void Changed();
  void CheckIndex(int index) const;

  std::vector<Item> items_;
  bool sorted_ = false;
  bool case_sensitive_ = false;
  TDuplicates duplicates_ = dupIgnore;
  int update_count_ = 0;
};

using TStrings = TStringList;

}  // namespace platform
