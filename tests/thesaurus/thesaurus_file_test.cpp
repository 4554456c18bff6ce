/*
 * Checks the thesaurus reader against images made by the writer, both sound and damaged. A test
 * describes words, contexts and links in a ThesaurusSpec, Build turns it into bytes, Install puts
 * them among the fake files and names them to the reader, and Render flattens the result of a
 * look-up into one string to compare. The AdtLayout filled in by the writer gives section offsets
 * and node numbers, which the corruption tests use to aim their damage. Since naming the same path
 * twice does nothing, a test that swaps the image under a path must call UnloadData or LoadData
 * for it to be read.
 */
#include "thesaurus/thesaurus_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/fake_file_services.h"
#include "tools/writers/thesaurus_writer.h"

namespace lexium {
namespace {

using writers::AdtLayout;
using writers::ThesaurusSpec;

const char kPath[] = "C:\\dict\\Kadom.adt";

// The words overlap on purpose: "car" is a prefix of "card", "care", "cart" and "carton", while
// "xyz" shares its first letter with no other word and so can end in a tail. With use_tails off
// the same content is stored without shared endings, and look-ups must not differ.
ThesaurusSpec Fixture(bool use_tails) {
  ThesaurusSpec spec;
  spec.title = "Test Thesaurus";
  spec.kind_titles = {"synonyms", "noun", "verb", "adjective", "adverb"};
  // A head word with its nouns, verbs, adjectives and adverbs. "xyz" has four empty lists, which
  // is still a valid context.
  spec.contexts = {
      {"apple", {{{"fruit", "pome"}, {}, {}, {}}}},
      {"run", {{{"dash"}, {"dash", "sprint", "dash"}, {}, {}}}},
      {"Paris", {{{"city", "capital"}, {}, {}, {}}}},
      {"car", {{{"auto", "card"}, {}, {}, {"fast"}}}},
      {"xyz", {{{}, {}, {}, {}}}},
  };
  // Word, context index, kind. {"dash", 1, 2} leads "dash" to the context of "run" under
  // kind_titles[2], "verb". A linked word need not appear in the context: "abc" is neither head
  // word nor synonym of "apple".
  spec.links = {{"apple", 0, 0}, {"run", 1, 0},  {"dash", 1, 2}, {"Paris", 2, 0},
                {"car", 3, 0},   {"card", 3, 1}, {"abc", 0, 0},  {"xyz", 4, 3}};
  // Stored without links, so a look-up finds them but yields no contexts.
  spec.words = {"care", "cart", "carton"};
  spec.use_tails = use_tails;
  return spec;
}

// Fails the test with the writer's reason when the spec is refused, but still returns. The layout
// is optional and only needed by tests that reach into the bytes.
std::string Build(const ThesaurusSpec& spec, AdtLayout* layout = nullptr) {
  std::string image, why;
  EXPECT_TRUE(writers::WriteThesaurus(spec, image, layout, &why)) << why;
  return image;
}

// "head/kind/title[list1|list2|list3|list4]" for each entry, joined by ";".
std::string Render(const TThesaurusFile& file) {
  std::string out;
  for (int i = 0; i < file.ContextList().Count(); ++i) {
    const TThesaurusEntry& e = *file.ContextList()[i];
    if (i) out += ";";
    out += e.HeadWord + "/" + std::to_string(e.KindIndex) + "/" + e.KindTitle + "[";
    // The separators are written for empty lists too, so a context without synonyms shows as
    // "[|||]" and a word in the wrong list changes the string.
    for (int l = 0; l < kThesaurusWordLists; ++l) {
      if (l) out += "|";
      for (int w = 0; w < e.WordLists[l].Count(); ++w) out += (w ? "," : "") + e.WordLists[l][w];
    }
    out += "]";
  }
  return out;
}

// Being found and having contexts are separate results: "care" is found with an empty string, "ca"
// is not found at all.
struct LookupCase {
  const char* query;
  bool found;
  const char* contexts;  // as Render gives them
};

class ThesaurusFileTest : public ::testing::Test {
 protected:
  // The file has to be there before it is named, because SetSourceFile ignores the name of a
  // missing file.
  void Install(const std::string& image, const char* path = kPath) {
    files_.fake.files[path] = image;
    file_.SetSourceFile(path);
  }
  // Declared before file_, so the fake files are in place when the reader is constructed and are
  // removed only after it is destroyed.
  platform::ScopedFakeFiles files_;
  TThesaurusFile file_;
};

TEST_F(ThesaurusFileTest, LooksUpWordsWithAndWithoutTails) {
  const LookupCase cases[] = {
      {"apple", true, "apple/0/synonyms[fruit,pome|||]"},
      {"run", true, "run/0/synonyms[dash|dash,sprint,dash||]"},  // duplicates stay
      {"dash", true, "run/2/verb[dash|dash,sprint,dash||]"},
      {"car", true, "car/0/synonyms[auto,card|||fast]"},
      {"card", true, "car/1/noun[auto,card|||fast]"},
      {"abc", true, "apple/0/synonyms[fruit,pome|||]"},
      {"xyz", true, "xyz/3/adjective[|||]"},
      {"care", true, ""},  // stored without context links
      {"carton", true, ""},
      {"fruit", true, ""},
      {"ca", false, ""},
      {"carto", false, ""},
      {"cartons", false, ""},
      {"x", false, ""},  // prefixes of a tail
      {"xy", false, ""},
      {"xyzz", false, ""},  // longer than the tail
      {"ab", false, ""},
      {"b", false, ""},
      {"", false, ""},
      {"paris", false, ""},  // stored with a capital: a lower-case query misses it
  };
  // One table serves both storage forms, since tails may change the size of a file but not an
  // answer.
  for (bool tails : {true, false}) {
    AdtLayout layout;
    Install(Build(Fixture(tails), &layout));
    for (const LookupCase& c : cases) {
      EXPECT_EQ(file_.LookupContexts(c.query), c.found) << c.query << " tails " << tails;
      EXPECT_EQ(Render(file_), c.contexts) << c.query << " tails " << tails;
      EXPECT_EQ(file_.QueryWord(), c.query);
    }
    EXPECT_TRUE(file_.DataLoaded());
    EXPECT_EQ(file_.ThesaurusTitle(), "Test Thesaurus");
    EXPECT_EQ(file_.KindTitles().Count(), 5);
    files_.fake.files.erase(kPath);  // the next fixture goes in afresh
    // The second pass uses the same path, which SetSourceFile would take as no change; without
    // this the data of the first pass would answer.
    file_.UnloadData();
  }
}

TEST_F(ThesaurusFileTest, WordsThatEndAlikeShareTheirTail) {
  ThesaurusSpec spec = Fixture(true);
  spec.words.clear();
  spec.contexts = {{"ringing", {{{"singing"}, {}, {}, {}}}}};
  // The kinds differ, 0 and 1, so the rendered title shows which of the two words was reached
  // although they share their last six nodes.
  spec.links = {{"singing", 0, 0}, {"ringing", 0, 1}};
  AdtLayout with, without;
  const std::string tails = Build(spec, &with);
  spec.use_tails = false;
  Build(spec, &without);
  EXPECT_EQ(with.node_total, 1u + 2 + 6);  // root, r, s, one chain "inging"
  // The words differ in their first letter and so share no prefix: seven nodes each and the root
  // make 15, against 9 with the shared tail.
  EXPECT_EQ(without.node_total, 1u + 7 + 7);
  // Skips the four-byte count of the table, then four bytes for each lower node number.
  const std::size_t record = with.node_table + 4 + 4 * std::size_t{with.word_nodes.at("singing")};
  // Records are stored low byte first, so the byte at offset 2 holds bits 16 to 23; shifting the
  // flag right by 16 lines it up with that byte.
  EXPECT_NE(static_cast<std::uint8_t>(tails[record + 2]) & (kNodeHasTail >> 16), 0u);
  Install(tails);
  EXPECT_TRUE(file_.LookupContexts("singing"));
  EXPECT_EQ(Render(file_), "ringing/0/synonyms[singing|||]");
  EXPECT_TRUE(file_.LookupContexts("ringing"));
  EXPECT_EQ(Render(file_), "ringing/1/noun[singing|||]");
  // Ends inside the shared chain, one letter short of the word's end.
  EXPECT_FALSE(file_.LookupContexts("ringin"));
}

// A query matches as typed or in lower case. "PARIS" fails because neither "PARIS" nor "paris" is
// stored. When the lower-case form matched, head word and synonyms take on the case of the query.
TEST_F(ThesaurusFileTest, CaseRulesOfTheLookUp) {
  const LookupCase cases[] = {
      {"Apple", true, "Apple/0/synonyms[Fruit,Pome|||]"},
      {"APPLE", true, "APPLE/0/synonyms[FRUIT,POME|||]"},
      {"aPPLE", true, "apple/0/synonyms[fruit,pome|||]"},
      {"DASH", true, "RUN/2/verb[DASH|DASH,SPRINT,DASH||]"},  // titles keep their case
      {"Paris", true, "Paris/0/synonyms[city,capital|||]"},   // found as stored: unchanged
      {"PARIS", false, ""},
      {"CARE", true, ""},
  };
  Install(Build(Fixture(true)));
  for (const LookupCase& c : cases) {
    EXPECT_EQ(file_.LookupContexts(c.query), c.found) << c.query;
    EXPECT_EQ(Render(file_), c.contexts) << c.query;
  }
}

// A query that equals its own upper case makes the word all capitals, which is why "123" does.
// Otherwise a first character that is its own upper case, as in "1bc", raises just the first
// letter; a small first letter leaves the word alone. The byte \xE9 has its capital at \xC9, so
// accented letters must follow the same rule.
TEST(MatchQueryCase, FollowsTheQuery) {
  struct Case {
    const char* query;
    const char* word;
    const char* result;
  } cases[] = {
      {"ABC", "good day", "GOOD DAY"},
      {"123", "good", "GOOD"},  // no letters: all capitals
      {"Abc", "good day", "Good day"},
      {"1bc", "good", "Good"},
      {"aBC", "good", "good"},
      {"\xE9t\xE9", "\xE9t\xE9", "\xE9t\xE9"},
      {"\xC9T\xC9", "\xE9t\xE9", "\xC9T\xC9"},
      {"Abc", "", ""},
  };
  for (const Case& c : cases) {
    AnsiString word = c.word;
    MatchQueryCase(c.query, word);
    EXPECT_EQ(word, c.result) << c.query << " " << c.word;
  }
}

TEST_F(ThesaurusFileTest, EmptyWordListArea) {
  ThesaurusSpec spec = Fixture(true);
  // No list has a word, so the area has size 0, which must load as valid data and not count as a
  // failure. The two links of "apple" also show that contexts come in link order.
  spec.contexts = {{"apple", {}}, {"run", {}}};
  spec.links = {{"apple", 0, 0}, {"apple", 1, 4}};
  spec.words.clear();
  AdtLayout layout;
  Install(Build(spec, &layout));
  EXPECT_TRUE(file_.LookupContexts("apple"));
  EXPECT_EQ(file_.WordListAreaSize(), 0u);
  EXPECT_EQ(Render(file_), "apple/0/synonyms[|||];run/4/adverb[|||]");
}

TEST_F(ThesaurusFileTest, MissingFileLoadsOnceItExists) {
  files_.fake.files[kPath] = Build(Fixture(true));
  // Named while the file exists, since a missing name would be ignored; the file is then taken
  // away before anything has been loaded.
  file_.SetSourceFile(kPath);
  const std::string image = files_.fake.files[kPath];
  files_.fake.files.erase(kPath);
  // Twice, because the first failure must not leave a state that the second look-up takes for
  // loaded data.
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(file_.LookupContexts("apple"));
    EXPECT_EQ(file_.ContextList().Count(), 0);
    EXPECT_FALSE(file_.DataLoaded());
  }
  files_.fake.files[kPath] = image;
  EXPECT_TRUE(file_.LookupContexts("apple"));
  EXPECT_EQ(file_.ContextList().Count(), 1);
}

TEST_F(ThesaurusFileTest, MissingNameIsIgnored) {
  Install(Build(Fixture(true)));
  file_.SetSourceFile("C:\\dict\\none.adt");
  // The old name and its data both survive the rejected one.
  EXPECT_EQ(file_.SourceFile(), kPath);
  EXPECT_TRUE(file_.LookupContexts("apple"));
}

TEST_F(ThesaurusFileTest, FailedLoadLeavesNoStaleSynonyms) {
  Install(Build(Fixture(true)));
  ASSERT_TRUE(file_.LookupContexts("apple"));
  ASSERT_EQ(file_.ContextList().Count(), 1);
  file_.UnloadData();
  // The file still exists but reading it fails. The look-up of "run" then has to clear the result
  // of "apple" even though it never gets to search.
  files_.fake.unreadable.insert(kPath);
  EXPECT_FALSE(file_.LookupContexts("run"));
  EXPECT_EQ(file_.ContextList().Count(), 0);
  EXPECT_FALSE(file_.DataLoaded());
}

TEST_F(ThesaurusFileTest, FailedReloadLeavesTheDataUnloaded) {
  // Loading again over loaded data: a file cut in its word lists or one that cannot be
  // read must not leave the old sections mixed with the new ones as if loaded.
  ThesaurusSpec other = Fixture(true);
  // Replaces the nouns of "apple", so the rendered text tells which of the two images was read.
  other.contexts[0].lists[0] = {"malus"};
  const std::string whole = Build(other);
  AdtLayout layout;
  Build(other, &layout);
  for (bool unreadable : {false, true}) {
    Install(Build(Fixture(true)));
    ASSERT_TRUE(file_.LookupContexts("apple"));
    // The cut keeps the four-byte count of the word list area and one byte after it, so the load
    // fails only once it gets to the lists.
    files_.fake.files[kPath] = unreadable ? whole : whole.substr(0, layout.word_list_area + 5);
    if (unreadable) files_.fake.unreadable.insert(kPath);
    file_.LoadData();
    EXPECT_FALSE(file_.DataLoaded()) << unreadable;
    files_.fake.unreadable.clear();
    files_.fake.files[kPath] = whole;
    // No explicit reload: after a failed load the look-up tries again by itself and finds the
    // whole file.
    EXPECT_TRUE(file_.LookupContexts("apple"));
    EXPECT_EQ(Render(file_), "apple/0/synonyms[malus|||]") << unreadable;
    file_.UnloadData();
  }
}

TEST_F(ThesaurusFileTest, SameNameDoesNothingOtherCaseReloads) {
  ThesaurusSpec other = Fixture(true);
  other.contexts[0].lists[0] = {"malus"};
  Install(Build(Fixture(true)), "C:\\dict\\t.adt");
  files_.fake.files["C:\\dict\\T.adt"] = Build(other);
  ASSERT_TRUE(file_.LookupContexts("apple"));
  // The file behind the loaded name changes as well, so "fruit,pome" below can only come from
  // memory.
  files_.fake.files["C:\\dict\\t.adt"] = Build(other);
  file_.SetSourceFile("C:\\dict\\t.adt");  // same name: the data in memory stays
  file_.LookupContexts("apple");
  EXPECT_EQ(Render(file_), "apple/0/synonyms[fruit,pome|||]");
  file_.SetSourceFile("C:\\dict\\T.adt");
  // Checked before any look-up: a new name given while data is loaded reads the new file at once.
  EXPECT_TRUE(file_.DataLoaded());
  file_.LookupContexts("apple");
  EXPECT_EQ(Render(file_), "apple/0/synonyms[malus|||]");
}

TEST_F(ThesaurusFileTest, FormatLimits) {
  // Context 13,107 is the last a link reaches, and only with kind 0.
  ThesaurusSpec spec = Fixture(true);
  // Filler contexts bring the table to its full size; only the last gets a different synonym, so
  // "last" in the result proves that the final index was reached.
  spec.contexts.resize(writers::kAdtMaxContexts, {"apple", {}});
  spec.contexts.back().lists[0] = {"last"};
  spec.links = {{"apple", static_cast<int>(writers::kAdtMaxContexts) - 1, 0}};
  Install(Build(spec));
  EXPECT_TRUE(file_.LookupContexts("apple"));
  EXPECT_EQ(Render(file_), "apple/0/synonyms[last|||]");
  std::string image, why;
  // 13,107 times five kinds is 65,535, the most that sixteen bits hold; kind 1 would make it
  // 65,536.
  spec.links[0].kind = 1;
  EXPECT_FALSE(writers::WriteThesaurus(spec, image, nullptr, &why));

  ThesaurusSpec many = Fixture(true);
  many.links.clear();
  // One link too many for a word: 256 is refused, and the 255 left after pop_back, the most a byte
  // can count, are accepted.
  for (int i = 0; i < 256; ++i) many.links.push_back({"apple", 0, 0});
  EXPECT_FALSE(writers::WriteThesaurus(many, image, nullptr, &why));
  many.links.pop_back();
  // A different path, because kPath is still loaded and naming it again would keep the old data.
  Install(Build(many), "C:\\dict\\many.adt");
  EXPECT_TRUE(file_.LookupContexts("apple"));
  EXPECT_EQ(file_.ContextList().Count(), 255);

  ThesaurusSpec titled = Fixture(true);
  titled.title.assign(256, 't');
  EXPECT_FALSE(writers::WriteThesaurus(titled, image, nullptr, &why));
  ThesaurusSpec empty_word;
  empty_word.words = {""};
  EXPECT_FALSE(writers::WriteThesaurus(empty_word, image, nullptr, &why));
}

// The word of the given length whose letters spell index in base 26.
std::string Letters(std::size_t index, std::size_t length) {
  std::string word(length, 'a');
  // Fills from the last letter backwards, with 'a' as zero: index 27 at length 2 gives 'b', then
  // 27 / 26 = 1 gives 'b' again, so "bb". An index of 26^length or more would lose its upper
  // digits and repeat a shorter one's word.
  for (std::size_t i = length; i-- > 0; index /= 26) word[i] = static_cast<char>('a' + index % 26);
  return word;
}

TEST_F(ThesaurusFileTest, AllNodeNumbersReachable) {
  // Without tails every prefix is a node: 1 + 26 + 26^2 + 26^3 nodes, then one node per
  // four-letter word; numbered breadth first, the last four-letter word gets 65,535.
  ThesaurusSpec spec = Fixture(false);
  spec.words.clear();
  for (std::size_t i = 0; i < 26 * 26; ++i) spec.words.push_back(Letters(i, 2));
  for (std::size_t i = 0; i < 26 * 26 * 26; ++i) spec.words.push_back(Letters(i, 3));
  // The shorter prefixes take 1 + 26 + 676 + 17,576 = 18,279 nodes, which leaves 47,257 of the
  // 65,536 for four-letter words.
  const std::size_t four = writers::kAdtMaxNodes - (1 + 26 + 26 * 26 + 26 * 26 * 26);
  for (std::size_t i = 0; i < four; ++i) spec.words.push_back(Letters(i, 4));
  const std::string last = spec.words.back();
  // Head word and synonym are both stored already, so the context adds no node and the total stays
  // exactly at the limit.
  spec.contexts = {{"zz", {{{last}, {}, {}, {}}}}};
  spec.links = {{last, 0, 0}};
  AdtLayout layout;
  Install(Build(spec, &layout));
  EXPECT_EQ(layout.node_total, writers::kAdtMaxNodes);
  EXPECT_EQ(layout.word_nodes.at(last), 65535);
  EXPECT_TRUE(file_.LookupContexts(last));
  EXPECT_EQ(Render(file_), "zz/0/synonyms[" + last + "|||]");
  std::string image, why;
  // Needs one more node, numbered 65,536, which no longer fits in sixteen bits.
  spec.words.push_back(Letters(four, 4));
  EXPECT_FALSE(writers::WriteThesaurus(spec, image, nullptr, &why));
}

// Corrupt files: every look-up must end, stay inside the data and leave only whole entries.
class CorruptThesaurusTest : public ThesaurusFileTest {
 protected:
  // image_ stays sound for the whole test; damage goes into copies.
  void SetUp() override { image_ = Build(Fixture(true), &layout_); }

  // Looks every fixture word up in the image; the entries that come must be whole.
  void LookUpAll(const std::string& image, const std::string& what) {
    // The path is the same each time, so without unloading the previous image would go on
    // answering.
    file_.UnloadData();
    files_.fake.files[kPath] = image;
    file_.SetSourceFile(kPath);
    for (const char* word : {"apple", "run", "dash", "Paris", "car", "card", "abc", "xyz", "care",
                             "carton", "APPLE", "xy", "zzz", ""}) {
      const bool found = file_.LookupContexts(word);
      for (int i = 0; i < file_.ContextList().Count(); ++i) {
        const TThesaurusEntry& e = *file_.ContextList()[i];
        // Contexts may come only with a found word. A failed ASSERT leaves this helper but not the
        // calling test, which goes on to its next step.
        ASSERT_TRUE(found) << what;
        ASSERT_GE(e.KindIndex, 0) << what;
        ASSERT_LT(e.KindIndex, kThesaurusKinds) << what;
      }
    }
  }
  // The root is node 0, so node 3 lies 4 + 12 bytes into the table. The offset holds for patched
  // copies too, because the patches overwrite bytes without moving any.
  std::size_t NodeRecord(const std::string& word) const {
    return layout_.node_table + 4 + 4 * std::size_t{layout_.word_nodes.at(word)};
  }
  // Reads the sound image_, never a patched copy, so the offsets computed from it stay right
  // whatever a patch has already changed.
  std::uint32_t U32At(std::size_t at) const {
    std::uint32_t v = 0;
    // Starts at the highest byte, as the lowest is stored first: 01 02 00 00 gives 0x0201. The
    // cast to an unsigned byte keeps values from 0x80 up from turning negative.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(image_[at + i]);
    return v;
  }
  void PutU16At(std::string& image, std::size_t at, std::uint16_t v) {
    image[at] = static_cast<char>(v & 0xFF);
    image[at + 1] = static_cast<char>(v >> 8);
  }
  void PutU32At(std::string& image, std::size_t at, std::uint32_t v) {
    // Low half first, to match the order U32At reads.
    PutU16At(image, at, v & 0xFFFF);
    PutU16At(image, at + 2, static_cast<std::uint16_t>(v >> 16));
  }
  // File offset of the link record of a word's node and of the parts within it.
  std::size_t LinkRecord(const std::string& word) const {
    // The offset in a node record counts from the end of the area's four-byte size; the mask
    // strips the flags that share the record.
    return layout_.link_area + 4 + (U32At(NodeRecord(word)) & kNodeLinkOffsetMask);
  }
  // A single child is stored as its two-byte number alone; otherwise a count byte comes first, so
  // three children take 1 + 6 = 7 bytes. The parent's number follows, and the links begin three
  // bytes after the returned offset.
  std::size_t AfterChildren(const std::string& word) const {
    const std::size_t at = LinkRecord(word);
    if (U32At(NodeRecord(word)) & kNodeSingleChild) return at + 2;
    return at + 1 + 2 * static_cast<std::uint8_t>(image_[at]);
  }

  std::string image_;
  AdtLayout layout_;
};

// Tries each length from the empty file to one byte short, so no section may be taken as complete
// when it is not. Bytes after the last section are harmless and must not stop a load.
TEST_F(CorruptThesaurusTest, CutAnywhereNeverLoads) {
  for (std::size_t size = 0; size < image_.size(); ++size) {
    LookUpAll(image_.substr(0, size), "cut at " + std::to_string(size));
    ASSERT_FALSE(file_.DataLoaded()) << size;
    ASSERT_EQ(file_.ContextList().Count(), 0) << size;
  }
  LookUpAll(image_ + "trailing bytes", "trailing");
  EXPECT_TRUE(file_.DataLoaded());
}

TEST_F(CorruptThesaurusTest, CountsBeyondTheFileAreRefused) {
  const std::size_t counts[] = {layout_.node_table, layout_.link_area, layout_.word_list_area};
  for (std::size_t at : counts) {
    std::string image = image_;
    // For the node table, 4 + 4 * 0xFFFFFFFF wraps round to 0 in 32 bits, so a size check done in
    // too narrow a type would let this count pass.
    PutU32At(image, at, 0xFFFFFFFF);
    LookUpAll(image, "count at " + std::to_string(at));
    EXPECT_FALSE(file_.DataLoaded()) << at;
  }
  std::string image = image_;
  // Handled apart because this count has two bytes, not four.
  PutU16At(image, layout_.context_table, 0xFFFF);
  LookUpAll(image, "context count");
  EXPECT_FALSE(file_.DataLoaded());
}

// Section sizes stay correct here, so the file loads and the bad reference is met only during a
// look-up. Damage on the way to the word makes it not found; damage in its contexts leaves it
// found but drops the broken entry.
TEST_F(CorruptThesaurusTest, ReferencesOutsideTheirSection) {
  struct Patch {
    const char* what;
    std::function<void(std::string&)> apply;
    const char* word;  // looked up afterwards
    bool found;
    const char* contexts;
  };
  // The record of "apple", the first context, after the table's two-byte count. It opens with the
  // node number of the head word.
  const std::size_t context0 = layout_.context_table + 2;
  const Patch patches[] = {
      {"root child beyond the nodes",
       [&](std::string& i) { PutU16At(i, layout_.link_area + 4 + 1, 0xFFFF); }, "apple", false, ""},
      {"link record beyond the link area",
       [&](std::string& i) { PutU32At(i, NodeRecord("car"), U32At(NodeRecord("car")) | 0xFFFFF); },
       "car", false, ""},
      {"context beyond the table",
       [&](std::string& i) { PutU16At(i, AfterChildren("apple") + 2 + 1, 0xFFFF); }, "apple", true,
       ""},
      {"list word beyond the nodes",
       [&](std::string& i) { PutU16At(i, layout_.word_list_area + 4, 0xFFFF); }, "apple", true, ""},
      {"list offset beyond the area",
       [&](std::string& i) { PutU32At(i, context0 + 10, 0xFFFFFFF0); }, "apple", true, ""},
      {"head word beyond the nodes", [&](std::string& i) { PutU16At(i, context0, 0xFFFF); },
       "apple", true, ""},
      {"parent of a word is itself",
       [&](std::string& i) { PutU16At(i, AfterChildren("card"), layout_.word_nodes.at("card")); },
       "card", true, ""},  // its context lists it, so cannot be whole
      {"tail chain runs in a circle",
       [&](std::string& i) {
         // The number of node y, which opens the link record of the node for "xyz", low byte
         // first.
         const std::uint16_t y = static_cast<std::uint16_t>(
             static_cast<std::uint8_t>(image_[LinkRecord("xyz")]) |
             (static_cast<std::uint8_t>(image_[LinkRecord("xyz") + 1]) << 8));
         // LinkRecord takes a word, and y is known only by its number, so the same steps are
         // spelled out here.
         const std::size_t y_link =
             layout_.link_area + 4 +
             (U32At(layout_.node_table + 4 + 4 * std::size_t{y}) & kNodeLinkOffsetMask);
         PutU16At(i, y_link, y);  // y's only child is y
       },
       "xyz", false, ""},
  };
  for (const Patch& p : patches) {
    std::string image = image_;
    p.apply(image);
    LookUpAll(image, p.what);
    EXPECT_TRUE(file_.DataLoaded()) << p.what;
    // Looked up again because LookUpAll ends with the empty word, which has replaced the result.
    EXPECT_EQ(file_.LookupContexts(p.word), p.found) << p.what;
    EXPECT_EQ(Render(file_), p.contexts) << p.what;
  }
}

TEST_F(CorruptThesaurusTest, RandomFlips) {
  // A fixed seed gives the same sequence on each run, so a failing round number can be reproduced.
  std::mt19937 random(20261218);
  for (int round = 0; round < 3000; ++round) {
    std::string image = image_;
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int f = 0; f < flips; ++f) {
      // The header is spared so that the damage lands in the sections behind it.
      const std::size_t at =
          kThesaurusHeaderSize + random() % (image.size() - kThesaurusHeaderSize);
      image[at] = static_cast<char>(image[at] ^ (1 << (random() % 8)));
    }
    // Whether such an image loads is left open; what counts is that the look-ups end and the
    // checks in LookUpAll hold.
    LookUpAll(image, "round " + std::to_string(round));
  }
  for (int round = 0; round < 300; ++round) {
    // Keeps the bytes before the node table and replaces the rest with noise of the same length.
    std::string image = image_.substr(0, layout_.node_table);
    for (std::size_t at = image.size(); at < image_.size(); ++at)
      image += static_cast<char>(random());
    LookUpAll(image, "noise " + std::to_string(round));
  }
}

TEST_F(CorruptThesaurusTest, HugeResultsAreCutShort) {
  // A sound file whose one word would need billions of node decodes: 255 links to a
  // context listing a 2,000-letter word 65,535 times.
  ThesaurusSpec spec = Fixture(false);
  // Without tails each letter is a node of its own, so one decoding takes 2,000 steps; 255 *
  // 65,535 * 2,000 is about 33 billion.
  const std::string long_word(2000, 'q');
  spec.contexts = {{"a", {{std::vector<AnsiString>(65535, long_word), {}, {}, {}}}}};
  spec.links.assign(255, {"a", 0, 0});
  spec.words.clear();
  Install(Build(spec));
  EXPECT_TRUE(file_.LookupContexts("a"));
  // Even the first entry would take 65,535 * 2,000, about 131 million steps, so the budget runs
  // out inside it. The unfinished entry is dropped, while the word itself still counts as found.
  EXPECT_EQ(file_.ContextList().Count(), 0);
  EXPECT_TRUE(file_.LookupContexts(long_word));  // the budget is the look-up's own
}

}  // namespace
}  // namespace lexium
