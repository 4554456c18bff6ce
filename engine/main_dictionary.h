// A main dictionary (.adm): the read-only, compressed letter graph of one language's words,
// held in memory on demand; look-up, hit count, language, title and the phonetic walk.
// custom_dictionary.h holds the user dictionaries, phonetics.h the map the walk encodes
// with, code_page_conversion.h the conversions at the file boundary.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/code_page_conversion.h"
#include "engine/phonetics.h"
#include "platform/object.h"
#include "platform/string_list.h"

namespace lexium {

// The banner a main dictionary of format version 4.0 (minor 0) or 4.1 (minor 1) starts with.
AnsiString MainDictionaryBanner(int format_minor);

class TMainDictionary : public platform::TObject {
 public:
  static constexpr std::size_t kWalkBufferSize = 513;  // 512 bytes and a zero

  TMainDictionary();
  ~TMainDictionary() override;
  TMainDictionary(const TMainDictionary&) = delete;
  TMainDictionary& operator=(const TMainDictionary&) = delete;

  // Accepted exactly when FilePath() equals the path afterwards.
  void OpenDictionaryFile(const AnsiString& path);
  // True reads the file into memory (look-ups do it on demand); false releases it.
  void SetMapped(bool flag);
  bool ContainsWord(const AnsiString& word) { return LookupWord(word); }
  // The engine characters that no word of the file holds but as its first character: a
  // look-up of a word holding one elsewhere finds nothing. Maps the file first; null when it
  // is not mapped.
  const std::array<bool, 256>* UnheldChars();
  // The engine characters no word of the file begins with; null when it is not mapped.
  const std::array<bool, 256>* UnstartedChars() { return UnheldChars() ? &UnstartedChars_ : nullptr; }
  // Marks in Follows the engine characters c for which Prefix (plain ASCII, at least one
  // character), c and Rest may be a word of the file: for an ASCII c with Rest empty, a word
  // ends at c; else Rest's first byte follows c there (or, for a possessive ending when
  // Possessives, a word ends at c); for another c, its first byte in the file follows Prefix.
  // A Prefix no word begins with marks none. False when the file is not mapped or the prefix
  // is not plain ASCII.
  bool MarkFollowers(std::string_view Prefix, std::string_view Rest, bool Possessives, std::array<bool, 256>& Follows);
  void CountHit() { ++HitCount_; }
  // Appends dictionary words that sound like the word to the list.
  // Distances, when given, receives beside each word added its distance from word, or -1
  // where it was weighed against word capitalised.
  void CollectPhoneticMatches(const AnsiString& word, TPhoneticsMap& map, platform::TStrings& list,
                              std::vector<int>* distances = nullptr);

  const AnsiString& FilePath() const { return FilePath_; }
  const AnsiString& DictTitle() const { return DictTitle_; }
  std::uint32_t Language() const { return Language_; }
  std::uint32_t HitCount() const { return HitCount_; }
  std::uint32_t WordTotal() const { return WordTotal_; }
  std::uint32_t NodeTotal() const { return NodeTotal_; }
  std::uint32_t DictCodePage() const { return DictCodePage_; }
  int FormatMinor() const { return FormatMinor_; }
  bool Mapped() const { return Mapped_; }

  // What the header holds; compared again whenever the file is read anew.
  struct Header {
    int format_minor = 0;
    std::u16string title;
    std::uint32_t language = 0, word_total = 0, node_total = 0;
    std::array<std::uint32_t, 9> counts{};
    bool operator==(const Header&) const = default;
  };
  // Parses banner and header of the file's bytes; false when they are no main dictionary.
  static bool ParseHeader(const std::string& data, Header& header);

 private:
  struct Node {
    std::uint32_t index = 0;
    std::uint32_t word = 0;
    const std::uint8_t* chain = nullptr;
    std::uint32_t chain_length = 0;
    std::uint8_t Character() const { return static_cast<std::uint8_t>(word & 0xFF); }
    bool EndOfWord() const { return (word & 0x80000000u) != 0; }
  };
  struct ChildList {
    std::uint32_t count = 0;
    bool direct = false;       // a single child given by its index
    std::uint32_t single = 0;  // that index
    std::uint64_t offset = 0;  // else the linkage offset of the first reference
  };
  class ChildCursor;
  // The last look-up's word and the child lists it searched, by the word byte searched.
  struct TLookupTrail {
    bool valid = false;
    bool found = false;
    std::size_t length = 0;
    std::size_t steps = 0;
    std::array<std::uint8_t, kWalkBufferSize> bytes{};
    std::array<ChildList, kWalkBufferSize> lists{};
    std::array<std::uint16_t, kWalkBufferSize> at{};
  };

  bool LookupWord(const AnsiString& word);
  // The word in the file's code page: its own bytes, or its form written into the buffer
  // (of kWalkBufferSize + 2 bytes); null when it has no such form, or no word of the file
  // can be it.
  const std::uint8_t* FileBytes(const AnsiString& word, char* buffer, std::size_t& length) const;
  bool NodeAt(std::uint64_t index, Node& node) const;
  bool WeighedWhole(char c) const;
  bool ReadLinkRef(std::uint64_t& offset, std::uint32_t& index) const;
  ChildList ChildrenOf(const Node& node) const;
  // Appends a match to the walk's list unless it holds it, with its distance where asked.
  void AddMatch(std::string_view text, int distance);
  // Whether a word ends where rest (file bytes) runs out, read on from node with the first
  // chain_read bytes of its chain read already.
  bool EndsWordAfter(Node node, std::uint32_t chain_read, std::string_view rest) const;
  // MarkFollowers where the character tried is the word's first.
  bool MarkFirstLetters(std::string_view Rest, bool Possessives, std::array<bool, 256>& Follows);
  ChildList FirstLetterChildren(std::uint8_t byte) const;  // of the first-letter table's entry
  bool FindChild(const ChildList& list, std::uint8_t character, Node& child) const;
  bool Bind(std::string data);  // takes the file's bytes as the mapping
  // GraphSound_ is false for a graph no dictionary compiler makes: a cycle, or two
  // children of one letter. LongestLookup_ bounds the words a look-up can find.
  void AssessGraph();
  void Release();

  void WalkFromPrefix(const AnsiString& word);
  void DescendToPrefix(std::size_t length);
  // A walk's word ends in the order it meets them, with their texts and codes, so that a
  // later walk from the same node with the same map weighs them without the graph.
  struct TWalkRecord;
  bool WalkRecordable() const;
  TWalkRecord* FindWalkRecord(std::uint32_t start, std::size_t position) const;
  void AddWalkRecord(std::uint32_t start, std::size_t position);  // not recorded yet
  // Records every word end below the start, then walks from the record; false, with the
  // list as it was, when the record is of no use (the walk met a bound).
  bool RecordWalk(TWalkRecord& record, const Node& start, std::size_t position);
  std::uint64_t SoundWalkBound() const;
  // A walk past the bound of a graph not yet assessed goes on when the graph is sound.
  bool RaiseWalkBound();
  // Counts the bytes of a word weighed whole; false past the walk's budget.
  bool CountWeighedWhole(std::size_t length);
  struct TRecording;
  void RecordWords(const Node& node, std::size_t position, TCodeProgress code, bool stepwise,
                   TRecording& recording);
  // Adds the word ending at position to the recording; false where the record cannot serve.
  bool RecordEntry(std::size_t position, const TCodeProgress& code, bool stepwise, TRecording& recording);
  // A record of the same start under other map settings: its texts and their order serve,
  // and only the codes are made anew, from the texts.
  const TWalkRecord* SiblingRecord(const TWalkRecord& record) const;
  void RecordCodes(const TWalkRecord& sibling, std::size_t position, const TCodeProgress& code,
                   TRecording& recording);
  struct TReplay;
  // A replay's state goes back to the dictionary when the walk ends, for the next walk.
  struct TReplayReturn {
    TMainDictionary* owner;
    void operator()(TReplay* replay) const;
  };
  std::unique_ptr<TReplay, TReplayReturn> StartReplay();
  void ReplayWalk(TWalkRecord& record);
  // Every distinct code of the record against the word's code: the verdicts, which the record
  // keeps for the last codes weighed (valid until its next weighing).
  const std::vector<int>& WeighDistinctCodes(TWalkRecord& record, TReplay& replay) const;
  void WeighCodesAnew(const TWalkRecord& record, TReplay& replay, std::vector<int>& verdicts) const;
  struct TWalkAids;
  struct TWalkState;
  void EnumerateWords(const Node& node, std::size_t position, const TWalkState& above);
  // The bytes of WalkBuffer_ from `from` to `to` join the word's code.
  void ReadIntoCode(TWalkState& state, std::size_t from, std::size_t to) const;
  bool EmitPhoneticCandidate(const TWalkState& state, std::size_t length);  // true: prune

  char* WalkBuffer_ = nullptr;
  TWalkAids* WalkAids_ = nullptr;  // the running walk's duplicate check and prepared code
  std::unique_ptr<TWalkAids> KeptAids_;  // between walks
  platform::TStrings* WalkList_ = nullptr;
  TPhoneticsMap* WalkMap_ = nullptr;
  AnsiString WalkWord_;
  AnsiString WalkCode_;
  std::int32_t WalkCodeLength_ = 0;
  // Bound a walk through a corrupt, heavily shared graph.
  std::uint64_t WalkVisits_ = 0;
  std::uint64_t WalkVisitBound_ = 0;
  std::uint64_t WalkWordEnds_ = 0;
  std::uint64_t WalkWholeBytes_ = 0;  // of words weighed whole
  bool Assessed_ = false;  // GraphSound_ and LongestLookup_ hold for the mapped file
  bool GraphSound_ = true;
  std::size_t LongestLookup_ = 512;  // bytes
  std::vector<std::unique_ptr<TWalkRecord>> WalkRecords_;  // the oldest first
  // Starts walked through the graph before any was recorded, of one mapping: a one-shot
  // query (two passes under two rule sets) never pays for a recording.
  static constexpr std::uint32_t kPlainFreshWalks = 4;
  std::uint32_t FreshWalks_ = 0;
  std::unique_ptr<TReplay> KeptReplay_;
  TPhoneticCode CandidateCode_;   // reused for every candidate of a walk
  int FormatMinor_ = 0;
  std::uint32_t DictCodePage_ = kCodePageUtf8;
  AnsiString FilePath_;
  bool Mapped_ = false;
  AnsiString DictTitle_;
  std::uint32_t Language_ = 0;
  std::uint32_t WordTotal_ = 0;
  std::uint32_t NodeTotal_ = 0;
  Header Header_;
  std::string Data_;  // the whole file while mapped; never changed while in use
  std::uint32_t LinkageLength_ = 0;
  const std::uint8_t* Linkage_ = nullptr;
  std::array<std::uint8_t, 2048> FirstLetterTable_{};
  std::array<const std::uint8_t*, 9> NodeArrays_{};
  // The nodes both the header declares and the arrays hold (a damaged header may declare
  // many more), while mapped.
  std::uint64_t NodeLimit_ = 0;
  std::vector<std::uint8_t> NodeChars_;  // each node's character, while mapped
  // By linkage offset, the character referred to (with two-byte references): a search through
  // a child list reads one byte a child, one after another. Made at the look-up that follows
  // this many of one mapping.
  std::vector<std::uint8_t> RefChars_;
  static constexpr std::uint64_t kLookupsBeforeRefChars = 4096;
  std::uint64_t Lookups_ = 0;
  void MakeRefChars();
  // The engine characters some byte of which no node or chain holds, or whose first two
  // bytes never follow one another there, while mapped.
  std::array<bool, 256> UnheldChars_{};
  // By lead byte 0xC0 to 0xFF, a bit per byte 0x80 to 0xBF that follows it.
  using TLeadFollowers = std::array<std::uint64_t, 64>;
  void NoteUnheldChars(const std::array<bool, 256>& held, const TLeadFollowers& followers);
  std::array<bool, 256> UnstartedChars_{};  // while mapped
  void NoteUnstartedChars();
  std::array<std::uint32_t, 9> NodeClassCounts_{};
  std::array<std::uint64_t, 10> NodeClassStart_{};
  std::array<std::uint64_t, 10> NodeClassFirst_{};
  std::uint32_t HitCount_ = 0;
  std::array<char, kWalkBufferSize> WalkStorage_{};
  TLookupTrail Trail_;
};

}  // namespace lexium
