// One thesaurus data file (.adt) held in memory and the look-up of a word in its letter
// trie: the contexts a word stands in, each with its head word, kind and four word lists.
// thesaurus_base.h holds the component that owns it; tools/writers/thesaurus_writer.h
// writes the format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/file_problems.h"
#include "platform/code_page.h"
#include "platform/object.h"
#include "platform/object_list.h"
#include "platform/string_list.h"

namespace lexium {

using platform::AnsiString;
using platform::TStringList;

// A growable byte block holding one section of the file.
using TMemoryBlock = std::vector<std::uint8_t>;

// Bits of a node record.
constexpr std::uint32_t kNodeLinkOffsetMask = 0xFFFFF;  // bits 0-19
constexpr std::uint32_t kNodeSingleChild = 1u << 20;    // one child, no count byte
constexpr std::uint32_t kNodeHasParent = 1u << 21;      // parent number after the children
constexpr std::uint32_t kNodeHasTail = 1u << 22;        // the word goes on as a chain below
constexpr std::uint32_t kNodeWordEnd = 1u << 23;        // a word ends here
constexpr int kNodeLetterShift = 24;                    // bits 24-31

constexpr std::size_t kThesaurusHeaderSize = 165;
constexpr std::size_t kContextRecordSize = 14;
constexpr int kThesaurusKinds = 5;
constexpr int kThesaurusWordLists = 4;

// One context found by a look-up.
class TThesaurusEntry : public platform::TObject {
 public:
  AnsiString HeadWord;
  std::int32_t KindIndex = 0;  // 0 to 4
  AnsiString KindTitle;
  TStringList WordLists[kThesaurusWordLists];  // lists 1 to 4, in stored order
};

// One context record as read, during one look-up.
class TEntry : public platform::TObject {
 public:
  std::int32_t KindIndex = 0;
  std::uint16_t HeadNode = 0;
  std::vector<std::uint16_t> NodeLists[kThesaurusWordLists];

  // False when the context or its lists lie outside the loaded data.
  virtual bool ReadContext(std::uint16_t context, const TMemoryBlock& context_table,
                           const TMemoryBlock& word_lists);
};

// One decoded node; fields whose part of the link record is absent keep their values.
class TReverseNode : public platform::TObject {
 public:
  std::uint32_t LinkOffset = 0;
  bool WordEnd = false;
  bool HasTail = false;
  bool HasParent = false;
  bool SingleChild = false;
  std::uint16_t ParentNode = 0;
  std::uint16_t ChildNode = 0;
  std::uint8_t Letter = 0;

  // False when the node or its link record lies outside the loaded data.
  virtual bool ReadNode(std::uint16_t node, const TMemoryBlock& node_table,
                        const TMemoryBlock& link_area);
};

// A decoded node with all its children and context links.
class TForwardNode : public TReverseNode {
 public:
  std::vector<std::uint16_t> ChildNodes;
  std::vector<std::uint16_t> ContextLinks;

  bool ReadNode(std::uint16_t node, const TMemoryBlock& node_table,
                const TMemoryBlock& link_area) override;
};

class TThesaurusFile : public platform::TObject {
 public:
  TThesaurusFile() = default;
  ~TThesaurusFile() override;
  TThesaurusFile(const TThesaurusFile&) = delete;
  TThesaurusFile& operator=(const TThesaurusFile&) = delete;

  // True when the word was found; ContextList then holds its contexts. Never throws.
  virtual bool LookupContexts(const AnsiString& word);

  virtual void SetSourceFile(const AnsiString& name);
  virtual void SetDataLoaded(bool value);
  virtual void LoadData();
  virtual void UnloadData();

  // The text of a word's node; false when the walk leaves the loaded data, meets a cycle
  // or runs out of the look-up's budget.
  virtual bool NodeText(std::uint16_t node, AnsiString& text);
  // The node number is written only when the word is found.
  virtual bool FindWordNode(const AnsiString& word, std::uint16_t& node);
  // False when a word of the context cannot be read whole.
  virtual bool BuildContext(const TEntry& entry, TThesaurusEntry& result);
  virtual void MatchContextCase(const AnsiString& query, TThesaurusEntry& entry);

  bool DataLoaded() const { return data_loaded_; }
  const AnsiString& SourceFile() const { return source_file_; }
  std::uint32_t NodeTotal() const { return node_total_; }
  std::uint32_t LinkAreaSize() const { return link_area_size_; }
  std::uint16_t ContextCount() const { return context_count_; }
  std::uint32_t WordListAreaSize() const { return word_list_area_size_; }
  const AnsiString& ThesaurusTitle() const { return thesaurus_title_; }
  const TStringList& KindTitles() const { return kind_titles_; }
  // The result of the last look-up; valid until the next one.
  const platform::TObjectList<TThesaurusEntry>& ContextList() const { return context_list_; }
  const AnsiString& QueryWord() const { return query_word_; }
  bool CaseFallback() const { return case_fallback_; }
  // The loaded sections, for tools that show a file.
  const TMemoryBlock& NodeTable() const { return node_table_; }
  const TMemoryBlock& LinkArea() const { return link_area_; }
  const TMemoryBlock& ContextTable() const { return context_table_; }
  const TMemoryBlock& WordListArea() const { return word_list_area_; }

 protected:
  // Decodes a node within the look-up's budget.
  bool Decode(TReverseNode& decoded, std::uint16_t node);

 private:
  bool LookupContextsUnguarded(const AnsiString& word);
  // Tells people why the file gives no synonyms, once until the problem changes.
  void ReportProblem(const AnsiString& path, FileProblem problem);

  bool data_loaded_ = false;
  AnsiString source_file_;
  FileProblem told_problem_ = FileProblem::None;
  std::uint32_t node_total_ = 0;
  std::uint32_t link_area_size_ = 0;
  std::uint16_t context_count_ = 0;
  std::uint32_t word_list_area_size_ = 0;
  TMemoryBlock node_table_;
  TMemoryBlock link_area_;
  TMemoryBlock context_table_;
  TMemoryBlock word_list_area_;
  AnsiString thesaurus_title_;
  TStringList kind_titles_;
  platform::TObjectList<TThesaurusEntry> context_list_;
  AnsiString query_word_;
  bool case_fallback_ = true;
  // Node decodes left to the running look-up; bounds its time on any file content.
  // Outside a look-up each walk is bounded on its own.
  bool budget_active_ = false;
  std::uint64_t decode_budget_ = 0;
};

// Upper-cases the word as a whole when the query has no lower-case letters, or its first
// character when the query begins with one that upper-casing leaves alone.
void MatchQueryCase(const AnsiString& query, AnsiString& word);

}  // namespace lexium
