// The near-miss generator: every text one edit away from a misspelt word (a letter
// inserted, deleted, replaced, two letters swapped, the word split in two), put to a
// callback that says whether it is a word. spell_base.h owns one and supplies the callback.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/code_page.h"
#include "platform/object.h"
#include "platform/string_list.h"

namespace lexium {

using platform::AnsiString;
using platform::TStringList;

// Says whether Candidate (zero-terminated, engine code page) is a word by setting Exists.
// The spelling component hands its own CandidateIsWord, called through its virtual table.
using TExistsCallback = std::function<void(const char* Candidate, bool& Exists)>;

// Bits of TSuggestionsGenerator::EditKinds.
enum TEditKind : std::uint8_t {
  ekInsertion = 1,      // a letter inserted
  ekTransposition = 2,  // two letters exchanged, neighbours or one apart
  ekDeletion = 4,       // a letter removed
  ekSubstitution = 8,   // a letter replaced
  ekSplit = 16,         // the word split in two words
  ekAll = 31,
};

// A case-ignoring index of a candidate list, kept beside it so that "is this text in the
// list yet" needs no walk through the list. It answers what the list's IndexOf answers: the
// first entry equal ignoring case (platform::AnsiCompareText), or -1; and whether any entry
// equals a text byte for byte. Entries appended to the list since the last look-up are taken
// in first; a shorter list is indexed afresh. Sorted and case-sensitive lists are asked
// directly. Shared by the generator and the phonetic walk.
class TCandidateIndex {
 public:
  // Starts over for list; keeps the table's room.
  void Bind(const TStringList* list);
  // list.IndexOf(text); a list other than the bound one is bound first.
  int IndexOf(const TStringList& list, std::string_view text);
  // Whether an entry of list is text, byte for byte, wherever it stands.
  bool Holds(const TStringList& list, std::string_view text);

 private:
  void Catch();
  void Insert(int index);

  const TStringList* list_ = nullptr;
  int indexed_ = 0;          // entries of list_ in the tables
  std::vector<int> slots_;   // list indices by folded hash, -1 free; the size is a power of 2
  std::vector<int> exact_;   // list indices by exact hash, one per distinct text, same size
};

class TSuggestionsGenerator : public platform::TObject {
 public:
  // Candidates are built in fixed buffers: a word of 250 characters with a letter or two
  // blanks added, and the terminating zero.
  static constexpr int kMaxWordSize = 250;
  static constexpr std::size_t kCandidateBufferSize = 256;

  TSuggestionsGenerator();

  // Appends the language's extra letters to both letter sets, each letter only once.
  virtual void SetLanguage(int LANGID);
  virtual void SetDefaultEditKinds(bool UseDefaults);
  // Explicit kinds: later language changes keep them.
  virtual void SetEditKinds(std::uint8_t Kinds);
  // False when the list already holds Text byte for byte, wherever it stands: a word
  // appears once in a list, also when an entry differing only in case came first.
  virtual bool AddSuggestion(std::string_view Text);
  // Each answers true as soon as the limit was exceeded.
  virtual bool TryCandidate(const char* Candidate);
  virtual bool TryInsertions();
  // Distance 1 swaps neighbours, 2 swaps letters one apart.
  virtual bool TryTranspositions(int Distance);
  virtual bool TryDeletions();
  virtual bool TrySubstitutions();
  virtual bool TrySplits();
  // A Limit of -1 means no limit; the list may end with Limit + 1 entries.
  virtual void Generate(const AnsiString& Word, int Limit, const TExistsCallback& Callback,
                        TStringList* CandidateList);
  // Generate, then again for the capitalised or lower-case form of a mixed-case word.
  virtual void GenerateCaseVariants(const AnsiString& Word, int Limit,
                                    const TExistsCallback& Callback,
                                    TStringList* CandidateList);

  int GeneratorLanguage() const { return GeneratorLanguage_; }
  const AnsiString& UsageLetters() const { return UsageLetters_; }
  const AnsiString& StartLetters() const { return StartLetters_; }
  bool UseDefaultEditKinds() const { return UseDefaultEditKinds_; }
  std::uint8_t EditKinds() const { return EditKinds_; }

  // Bytes the callback answers false for wherever they stand but first (Later), and as the
  // first (First): the letters of the sets that are such bytes are not tried there. Set only
  // while the caller's callback is known to answer so; null tries every letter.
  void SetUnusableLetters(const std::array<bool, 256>* Later, const std::array<bool, 256>* First) {
    UnusableLetters_ = Later;
    UnusableFirstLetters_ = First;
  }
  // Marks the letters c for which the candidate Prefix, c, Rest (Prefix empty: c begins it)
  // can be a word the callback knows (a letter left unmarked makes it answer false), or
  // answers false when it cannot tell. Asked once a position; the letters it leaves unmarked
  // are not tried there. Null asks nothing.
  using TFollowersHint =
      std::function<bool(std::string_view Prefix, std::string_view Rest, std::array<bool, 256>& Follows)>;
  void SetFollowersHint(const TFollowersHint* Hint) { FollowersHint_ = Hint; }

 protected:
  // Asks the callback about Text, which must be zero-terminated.
  bool IsWord(const char* Text) const;
  bool LimitExceeded() const { return CandidateList_->Count() > CandidateLimit_; }

  AnsiString SourceWord_;
  int WordSize_ = 0;
  TStringList* CandidateList_ = nullptr;
  TExistsCallback ExistsCallback_;
  int GeneratorLanguage_ = 0;
  AnsiString UsageLetters_;
  AnsiString StartLetters_;
  int CandidateLimit_ = 0;
  bool UseDefaultEditKinds_ = true;
  std::uint8_t EditKinds_ = ekAll;

 private:
  // WordSize_, bounded by the word kept and the buffers.
  std::size_t RunSize() const;
  // Hands the candidate in buffer_ to TryCandidate, one letter at a time at index.
  bool TryLetters(std::size_t index, const AnsiString& letters);

  const std::array<bool, 256>* UnusableLetters_ = nullptr;
  const std::array<bool, 256>* UnusableFirstLetters_ = nullptr;
  const TFollowersHint* FollowersHint_ = nullptr;
  bool LowerRun_ = false;  // the run's word is all lower case
  char buffer_[kCandidateBufferSize];
  char lowered_[kCandidateBufferSize];
  TCandidateIndex index_;  // of CandidateList_
};

}  // namespace lexium
