#include "engine/main_dictionary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>

#include "engine/phonetics.h"
#include "platform/code_page.h"
#include "platform/fake_file_services.h"
#include "platform/paths.h"
#include "tools/writers/main_dictionary_writer.h"

namespace lexium {
namespace {

using writers::BuildMainDictionary;
using writers::ChildListForm;
using writers::MainDictionaryImage;
using writers::MainDictionaryOptions;

const char kPath[] = "C:\\dict\\Test.adm";

// UTF-8 words; "quixotic" shares no suffix, so it is folded into a chain.
const std::vector<std::string> kWords = {
    "a", "I", "at", "cat", "cats", "car", "cart", "carts", "dog", "dogs", "do",
    "quixotic", "caf\xC3\xA9", "na\xC3\xAFve", "Zo\xC3\xAB", "\xC3\xA9t\xC3\xA9", "Ab", "x"};

struct Query {
  const char* word;  // engine code page
  bool found;
} const kQueries[] = {
    {"a", true},        {"I", true},         {"x", true},     {"b", false},   // first-letter flags
    {"i", false},       {"A", false},        {"cat", true},   {"cats", true},
    {"ca", false},      {"c", false},        {"catss", false}, {"Cat", false}, // prefix, extension, case
    {"CAT", false},     {"cart", true},      {"carts", true}, {"cars", false},
    {"do", true},       {"dog", true},       {"dogs", true},  {"dogsa", false},
    {"quixotic", true}, {"qu", false},       {"quix", false}, {"quixoti", false},  // inside the chain
    {"quixotica", false}, {"quixotix", false}, {"q", false},  {"caf\xE9", true},
    {"cafe", false},    {"CAF\xC9", false},  {"na\xEFve", true}, {"Zo\xEB", true},
    {"\xE9t\xE9", true}, {"\xE9", false},    {"Ab", true},    {"ab", false},
    {"", false},        {"at", true},        {"zz", false},   {"\xFF\xFF", false},
};

// Options with one or two choices changed.
MainDictionaryOptions Minor(int minor) {
  MainDictionaryOptions o;
  o.format_minor = minor;
  return o;
}
MainDictionaryOptions Padded(std::uint32_t node_total, bool short_wide_refs = true) {
  MainDictionaryOptions o;
  o.min_node_total = node_total;
  o.short_wide_refs = short_wide_refs;
  return o;
}

std::string Build(const MainDictionaryOptions& options, const std::vector<std::string>& words = kWords) {
  return BuildMainDictionary(words, options).Serialize();
}

class MainDictionaryTest : public ::testing::Test {
 protected:
  void Put(const std::string& data, const char* path = kPath) { files_.fake.files[path] = data; }
  platform::ScopedFakeFiles files_;
};

TEST_F(MainDictionaryTest, EveryEncodingChoiceGivesTheSameAnswers) {
  int variants = 0;
  for (int minor : {0, 1})
    for (bool chains : {true, false})
      for (ChildListForm form : {ChildListForm::kCompact, ChildListForm::kCountByte, ChildListForm::kAllInLinkage})
        for (bool share : {true, false})
          for (std::uint32_t pad : {0u, 65534u, 65535u})
            for (bool short_refs : {true, false}) {
              if (pad < 65535 && !short_refs) continue;  // only the wide mode has the choice
              MainDictionaryOptions o;
              o.format_minor = minor;
              o.chains = chains;
              o.child_lists = form;
              o.share_lists = share;
              o.min_node_total = pad;
              o.short_wide_refs = short_refs;
              Put(Build(o));
              TMainDictionary dict;
              dict.OpenDictionaryFile(kPath);
              ASSERT_EQ(dict.FilePath(), kPath);
              EXPECT_EQ(dict.DictCodePage(), minor ? 65001u : 0u);
              if (pad) {
                EXPECT_EQ(dict.NodeTotal(), pad);
              }
              const std::string variant = "minor " + std::to_string(minor) + " chains " +
                                          std::to_string(chains) + " form " +
                                          std::to_string(static_cast<int>(form)) + " share " +
                                          std::to_string(share) + " pad " + std::to_string(pad) +
                                          " short " + std::to_string(short_refs);
              for (const Query& q : kQueries)
                EXPECT_EQ(dict.ContainsWord(q.word), q.found) << q.word << " / " << variant;
              // Backwards too: a look-up goes on from where the one before left off, and
              // shorter words then follow the longer ones they begin.
              for (auto q = std::rbegin(kQueries); q != std::rend(kQueries); ++q)
                EXPECT_EQ(dict.ContainsWord(q->word), q->found) << q->word << " / " << variant;
              // A process that looks up many words reads child lists from a table made on
              // the way: the same answers after it.
              for (std::size_t asked = 0; asked < 4200; asked += std::size(kQueries))
                for (const Query& q : kQueries) dict.ContainsWord(q.word);
              for (const Query& q : kQueries)
                EXPECT_EQ(dict.ContainsWord(q.word), q.found) << q.word << " / " << variant << ", many asked";
              ++variants;
            }
  EXPECT_EQ(variants, 2 * 2 * 3 * 2 * 4);
}

// Words of more than 32 characters are looked for only up to the longest the graph holds:
// every such word is still found, and one a character longer is not.
TEST_F(MainDictionaryTest, LongWordsAreFoundUpToTheLongest) {
  const std::string a40(40, 'a');
  const std::vector<std::string> words = {"ab", std::string(33, 'b'), a40, a40 + "bc", "c" + a40 + "d",
                                          "pneumonoultramicroscopicsilicovolcanoconiosis", "\xC3\xA9" + a40};
  for (int minor : {0, 1})
    for (bool chains : {true, false})
      for (ChildListForm form : {ChildListForm::kCompact, ChildListForm::kCountByte, ChildListForm::kAllInLinkage})
        for (std::uint32_t pad : {0u, 65535u}) {
          MainDictionaryOptions o;
          o.format_minor = minor;
          o.chains = chains;
          o.child_lists = form;
          o.min_node_total = pad;
          std::vector<std::string> stored = words;
          if (minor == 0) stored.pop_back();  // no UTF-8 in a 4.0 file
          Put(BuildMainDictionary(stored, o).Serialize());
          TMainDictionary dict;
          dict.OpenDictionaryFile(kPath);
          ASSERT_EQ(dict.FilePath(), kPath);
          for (const std::string& w : stored) {
            const std::string word = minor ? platform::Utf8ToAnsi(w) : w;
            SCOPED_TRACE(testing::Message() << word << ", minor " << minor << " chains " << chains << " form "
                                            << static_cast<int>(form) << " pad " << pad);
            EXPECT_TRUE(dict.ContainsWord(word));
            EXPECT_FALSE(dict.ContainsWord(word + "a"));
            EXPECT_FALSE(dict.ContainsWord(word + std::string(20, 'z')));
          }
        }
}

TEST_F(MainDictionaryTest, HeaderFields) {
  MainDictionaryOptions o;
  o.title = "Fran\xC3\xA7" "ais";
  o.language = 0x040C;
  Put(Build(o));
  TMainDictionary dict;
  EXPECT_EQ(dict.DictCodePage(), 65001u);
  EXPECT_FALSE(dict.Mapped());
  dict.OpenDictionaryFile(kPath);
  EXPECT_EQ(dict.FilePath(), kPath);
  EXPECT_EQ(dict.DictTitle(), "Fran\xE7" "ais");
  EXPECT_EQ(dict.Language(), 0x040Cu);
  EXPECT_EQ(dict.WordTotal(), kWords.size());
  EXPECT_EQ(dict.FormatMinor(), 1);
  EXPECT_FALSE(dict.Mapped());  // mapped only on demand
  EXPECT_TRUE(dict.ContainsWord("cat"));
  EXPECT_TRUE(dict.Mapped());
}

TEST_F(MainDictionaryTest, RejectedFilesLeaveTheDictionaryAsItWas) {
  const std::string good = Build({});
  std::string v42 = good;
  v42[38] = '2';
  std::string lower = good;
  lower[0] = 'l';
  std::string zero_in_banner = good;
  zero_in_banner[100] = '\0';
  std::string v40 = Build(Minor(0));
  v40[38] = '1';  // 4.1 first line over 4.0 lines
  const struct {
    const char* name;
    std::string data;
  } rejected[] = {
      {"1024 bytes", good.substr(0, 1024)},
      {"empty", ""},
      {"version 4.2", v42},
      {"lower case", lower},
      {"zero inside the banner", zero_in_banner},
      {"4.0 lines as 4.1", v40},
      {"header cut short", good.substr(0, 1074)},
  };
  for (const auto& r : rejected) {
    Put(r.data);
    TMainDictionary fresh;
    fresh.OpenDictionaryFile(kPath);
    EXPECT_EQ(fresh.FilePath(), "") << r.name;
    EXPECT_FALSE(fresh.ContainsWord("cat")) << r.name;

    // An open dictionary keeps its file; its count starts again and it is released.
    Put(good, "C:\\dict\\Good.adm");
    TMainDictionary dict;
    dict.OpenDictionaryFile("C:\\dict\\Good.adm");
    ASSERT_TRUE(dict.ContainsWord("cat"));
    dict.CountHit();
    dict.OpenDictionaryFile(kPath);
    EXPECT_EQ(dict.FilePath(), "C:\\dict\\Good.adm") << r.name;
    EXPECT_EQ(dict.HitCount(), 0u) << r.name;
    EXPECT_FALSE(dict.Mapped()) << r.name;
    EXPECT_TRUE(dict.ContainsWord("cat")) << r.name;
  }
}

TEST_F(MainDictionaryTest, MissingOrUnreadableFileChangesNothing) {
  Put(Build({}));
  TMainDictionary dict;
  dict.OpenDictionaryFile(kPath);
  ASSERT_TRUE(dict.ContainsWord("cat"));
  dict.CountHit();
  dict.CountHit();
  dict.OpenDictionaryFile("C:\\dict\\Missing.adm");
  files_.fake.files["C:\\dict\\Locked.adm"] = Build({});
  files_.fake.unreadable.insert("C:\\dict\\Locked.adm");
  dict.OpenDictionaryFile("C:\\dict\\Locked.adm");
  EXPECT_EQ(dict.FilePath(), kPath);
  EXPECT_EQ(dict.HitCount(), 2u);
  EXPECT_TRUE(dict.Mapped());
}

TEST_F(MainDictionaryTest, VersionsAndCodePages) {
  Put(Build(Minor(0)));
  TMainDictionary dict;
  dict.OpenDictionaryFile(kPath);
  EXPECT_EQ(dict.DictCodePage(), 0u);
  EXPECT_EQ(dict.FormatMinor(), 0);
  EXPECT_TRUE(dict.ContainsWord("caf\xE9"));
  Put(Build(Minor(1)));
  dict.OpenDictionaryFile(kPath);
  EXPECT_EQ(dict.DictCodePage(), 65001u);
  EXPECT_EQ(dict.FormatMinor(), 1);
  EXPECT_TRUE(dict.ContainsWord("caf\xE9"));
}

TEST_F(MainDictionaryTest, MappingOnDemandAndRelease) {
  Put(Build({}));
  TMainDictionary dict;
  dict.SetMapped(true);  // nothing to map before a file is accepted
  EXPECT_FALSE(dict.Mapped());
  dict.OpenDictionaryFile(kPath);
  EXPECT_TRUE(dict.ContainsWord("dog"));
  dict.SetMapped(false);
  EXPECT_FALSE(dict.Mapped());
  files_.fake.files.erase(kPath);
  EXPECT_FALSE(dict.ContainsWord("dog"));  // removed after it was opened
  EXPECT_FALSE(dict.Mapped());
  Put(Build({}));
  EXPECT_TRUE(dict.ContainsWord("dog"));  // tried again at the next look-up

  // Reopened while mapped: mapped again at once.
  dict.OpenDictionaryFile(kPath);
  EXPECT_TRUE(dict.Mapped());
}

TEST_F(MainDictionaryTest, HeaderIsCheckedAgainWhenTheFileIsReadAnew) {
  Put(Build({}));
  TMainDictionary dict;
  dict.OpenDictionaryFile(kPath);
  MainDictionaryOptions other;
  other.title = "Other";
  Put(Build(other));  // another dictionary under the same name
  EXPECT_FALSE(dict.ContainsWord("cat"));
  Put(Build(Minor(0)));
  EXPECT_FALSE(dict.ContainsWord("cat"));
  Put(Build({}, {"cat", "dog"}));  // same title, other counts
  EXPECT_FALSE(dict.ContainsWord("cat"));
  Put(Build({}));
  EXPECT_TRUE(dict.ContainsWord("cat"));
}

TEST_F(MainDictionaryTest, HitCount) {
  Put(Build({}));
  TMainDictionary dict;
  EXPECT_EQ(dict.HitCount(), 0u);
  dict.OpenDictionaryFile(kPath);
  for (int i = 0; i < 3; ++i) dict.CountHit();
  EXPECT_EQ(dict.HitCount(), 3u);
  dict.ContainsWord("cat");  // look-ups alone do not count
  EXPECT_EQ(dict.HitCount(), 3u);
  dict.OpenDictionaryFile(kPath);
  EXPECT_EQ(dict.HitCount(), 0u);
}

TEST_F(MainDictionaryTest, LongWords) {
  const std::string a512(512, 'a'), a513(513, 'a');
  std::string e256;  // 256 bytes here, 512 in UTF-8
  for (int i = 0; i < 256; ++i) e256 += "\xC3\xA9";
  for (int minor : {0, 1}) {
    Put(Build(Minor(minor), {a512, e256, "b"}));
    TMainDictionary dict;
    dict.OpenDictionaryFile(kPath);
    EXPECT_TRUE(dict.ContainsWord(a512)) << minor;
    EXPECT_FALSE(dict.ContainsWord(a513)) << minor;  // never by its first 512 bytes
    EXPECT_FALSE(dict.ContainsWord(a513 + "a")) << minor;
    EXPECT_TRUE(dict.ContainsWord(std::string(256, '\xE9'))) << minor;
    EXPECT_FALSE(dict.ContainsWord(std::string(257, '\xE9'))) << minor;
  }
}

// A character no node holds is in no word, except as a first letter, which the first-letter
// table holds: in a code page 0 file "\xFF" below is in the table only.
TEST_F(MainDictionaryTest, CharactersNoNodeHoldsAreFoundOnlyFirst) {
  for (int minor : {0, 1}) {
    Put(Build(Minor(minor), {"\xC3\xBFx", "ab", "caf\xC3\xA9"}));
    TMainDictionary dict;
    dict.OpenDictionaryFile(kPath);
    for (const Query& q : {Query{"\xFFx", true}, Query{"x\xFF", false}, Query{"a\xFF", false}, Query{"ab", true},
                           Query{"caf\xE9", true}, Query{"caf\xE8", false}, Query{"\xE9", false}})
      EXPECT_EQ(dict.ContainsWord(q.word), q.found) << q.word << ", minor " << minor;
  }
}

// A map where every consonant stands for itself and vowels vanish: "cat", "cot" and "coat"
// all give "ct".
class ConsonantMap : public TPhoneticsMap {
 public:
  ConsonantMap() {
    for (char c : std::string("bcdfghjklmnpqrstvwxz")) AddRule(std::string(1, c), std::string(1, c), 1);
  }
};

class PhoneticWalkTest : public MainDictionaryTest {
 protected:
  std::vector<std::string> Walk(const std::vector<std::string>& words, const AnsiString& word,
                                int depth = 1, platform::TStringList* prefilled = nullptr) {
    Put(Build({}, words));
    TMainDictionary dict;
    dict.OpenDictionaryFile(kPath);
    map_.SetDepth(depth);
    platform::TStringList own;
    platform::TStringList& list = prefilled ? *prefilled : own;
    dict.CollectPhoneticMatches(word, map_, list);
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
    return out;
  }
  using List = std::vector<std::string>;
  ConsonantMap map_;
};

TEST_F(PhoneticWalkTest, FindsWordsThatSoundAlike) {
  const List words = {"cat", "cot", "coat", "cattle", "cut", "dog", "Cotton", "cast"};
  // "cattle" and "Cotton" code one letter longer, but are too far from the word itself.
  EXPECT_EQ(Walk(words, "cit"), (List{"cast", "cat", "coat", "cot", "cut"}));
  EXPECT_EQ(Walk(words, "dig"), (List{"dog"}));
  EXPECT_EQ(Walk(words, "cxz"), (List{}));  // codes two apart are not alike
}

TEST_F(PhoneticWalkTest, NothingForShortCodesOrShortWords) {
  const List words = {"cat", "cot", "coat"};
  EXPECT_EQ(Walk(words, "caaa"), (List{}));  // code "c": below 2 bytes
  EXPECT_EQ(Walk(words, "cit", 3), (List{}));  // no longer than the depth
  EXPECT_EQ(Walk(words, "coit", 3), (List{}));  // prefix "coi" is in no word
  EXPECT_EQ(Walk(words, "coxt", 2), (List{"coat", "cot"}));
}

TEST_F(PhoneticWalkTest, LowerCaseWordsAreWalkedCapitalisedToo) {
  const List words = {"Cott", "cot", "Kott"};
  EXPECT_EQ(Walk(words, "cott"), (List{"cot", "Cott"}));
  EXPECT_EQ(Walk(words, "coTt"), (List{"cot"}));  // an upper-case letter: one pass
  EXPECT_EQ(Walk(words, "Cott"), (List{"Cott"}));
}

TEST_F(PhoneticWalkTest, ListLimitAndCaseInsensitiveDuplicates) {
  const List words = {"cat", "cot", "cut"};
  platform::TStringList list;
  list.Add("COT");
  EXPECT_EQ(Walk(words, "cit", 1, &list), (List{"COT", "cat", "cut"}));
  for (int filled : {2500, 2501}) {
    platform::TStringList full;
    for (int i = 0; i < filled; ++i) full.Add(std::string("w").append(std::to_string(i)));
    const List out = Walk(words, "cit", 1, &full);
    EXPECT_EQ(out.size(), 2501u) << filled;  // 2500 entries still take one more
    EXPECT_EQ(out.back(), filled == 2500 ? "cat" : "w2500");
  }
}

TEST_F(PhoneticWalkTest, FirstLevelLeafFindsNothing) {
  // With depth 1 the walk needs the first byte's node to have children.
  EXPECT_EQ(Walk({"x", "yat"}, "xit"), (List{}));
  EXPECT_EQ(Walk({"x", "xat"}, "xit"), (List{"xat"}));
}

TEST_F(PhoneticWalkTest, PrefixEndingInAChain) {
  // u carries the chain "ixoti"; the walk then starts from q above it.
  const List words = {"quixotic"};
  TPhoneticsMap verbatim;  // no rules: a code is the word's first Depth letters
  auto walk = [&](const AnsiString& word, int depth) {
    Put(Build({}, words));
    TMainDictionary dict;
    dict.OpenDictionaryFile(kPath);
    verbatim.SetDepth(depth);
    platform::TStringList list;
    dict.CollectPhoneticMatches(word, verbatim, list);
    return list.Count();
  };
  EXPECT_EQ(walk("quixotxk", 7), 1);  // the byte facing the chain's last byte is not compared
  EXPECT_EQ(walk("quixptik", 7), 0);  // a byte facing the chain differs
  EXPECT_EQ(walk("quiksotik", 3), 1); // ends inside the chain
  EXPECT_EQ(walk("quixotick", 8), 0); // ends at a node without children
  EXPECT_EQ(walk("qu", 1), 0);        // code "q" is too short

  // A first-level node with a chain finds nothing.
  MainDictionaryImage image;
  image.nodes.resize(3);
  image.nodes[0].word = writers::MakeNodeWord(0, 2, 1, false);
  image.nodes[1].word = writers::MakeNodeWord('c', writers::kNoChildren, 0, true);
  image.nodes[2].word = writers::MakeNodeWord('q', 1, 1, false);
  image.nodes[2].chain = "uixoti";
  image.node_total = 3;
  Put(image.Serialize());
  TMainDictionary dict;
  dict.OpenDictionaryFile(kPath);
  verbatim.SetDepth(2);
  platform::TStringList list;
  dict.CollectPhoneticMatches("quixotik", verbatim, list);
  EXPECT_EQ(list.Count(), 0);
}

// Files cut, bent and flipped: every look-up answers, none reads outside the data.
class CorruptMainDictionaryTest : public MainDictionaryTest {
 protected:
  // Opens the data and looks every word up; answers whether the file was accepted.
  bool Probe(const std::string& data) {
    Put(data);
    TMainDictionary dict;
    dict.OpenDictionaryFile(kPath);
    for (const Query& q : kQueries) dict.ContainsWord(q.word);
    dict.ContainsWord(std::string(600, 'a'));
    platform::TStringList list;
    for (const char* w : {"cit", "dgo", "quiksotik", "aaaa"}) dict.CollectPhoneticMatches(w, map_, list);
    map_.SetDepth(3);
    dict.CollectPhoneticMatches("quiksotik", map_, list);
    map_.SetDepth(1);
    return dict.FilePath() == kPath;
  }
  ConsonantMap map_;
  bool Finds(const std::string& data, const char* word) {
    Put(data);
    TMainDictionary dict;
    dict.OpenDictionaryFile(kPath);
    return dict.ContainsWord(word);
  }
};

TEST_F(CorruptMainDictionaryTest, CutAtEverySectionBoundary) {
  for (std::uint32_t pad : {0u, 65535u}) {
    MainDictionaryImage image = BuildMainDictionary(kWords, Padded(pad));
    const std::string data = image.Serialize();
    const writers::MainDictionaryLayout l = image.Layout();
    ASSERT_EQ(l.size, data.size());
    for (std::uint64_t boundary : {std::uint64_t{1024}, std::uint64_t{1025}, l.node_counts, l.node_arrays,
                                   l.class_start[1], l.linkage_length, l.linkage, l.first_letters,
                                   l.tail, l.size - 1})
      for (std::uint64_t cut : {boundary - 1, boundary, boundary + 1}) {
        if (cut >= data.size()) continue;
        const bool accepted = Probe(data.substr(0, cut));
        EXPECT_EQ(accepted, cut >= l.node_arrays) << cut;
        EXPECT_FALSE(Finds(data.substr(0, cut), "cat")) << cut;
      }
    EXPECT_TRUE(Finds(data, "cat"));
  }
}

void PutU32(std::string& data, std::uint64_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) data[at + static_cast<std::uint64_t>(i)] = static_cast<char>(v >> (8 * i));
}

TEST_F(CorruptMainDictionaryTest, CountsThatOverflow) {
  MainDictionaryImage image = BuildMainDictionary(kWords, {});
  const std::string data = image.Serialize();
  const writers::MainDictionaryLayout l = image.Layout();
  const std::uint32_t count0 = static_cast<std::uint32_t>(l.class_start[1] - l.node_arrays) / 4;
  // 2^30 more class-0 records wrap a 32-bit end of the node arrays back onto the true one.
  std::string wrapped = data;
  PutU32(wrapped, l.node_counts, count0 + 0x40000000u);
  EXPECT_TRUE(Probe(wrapped));
  EXPECT_FALSE(Finds(wrapped, "cat"));
  for (std::size_t k = 0; k < 9; ++k) {
    std::string huge = data;
    PutU32(huge, l.node_counts + 4 * k, 0xFFFFFFFFu);
    EXPECT_FALSE(Finds(huge, "cat")) << k;
  }
  std::string linkage = data;
  PutU32(linkage, l.linkage_length, 0xFFFFFFFFu);
  EXPECT_FALSE(Finds(linkage, "cat"));
  // A node total that disagrees with the class counts.
  for (std::uint32_t total : {0u, 1u, 65535u, 0xFFFFFFFFu}) {
    std::string nodes = data;
    PutU32(nodes, l.node_counts - 4, total);
    Probe(nodes);
  }
}

TEST_F(CorruptMainDictionaryTest, ReferencesOutOfRange) {
  MainDictionaryOptions no_chains;
  no_chains.chains = false;
  MainDictionaryImage base = BuildMainDictionary(kWords, no_chains);
  // Every node in turn points beyond the nodes, beyond the linkage area, at its end.
  for (std::size_t i = 0; i < base.nodes.size(); ++i)
    for (std::uint32_t ref : {0xFFFFEu, 0x7FFFFu, static_cast<std::uint32_t>(base.linkage.size()),
                              static_cast<std::uint32_t>(base.linkage.size() - 1)})
      for (unsigned count : {0u, 1u, 7u}) {
        MainDictionaryImage image = base;
        const std::uint32_t w = image.nodes[i].word;
        image.nodes[i].word = writers::MakeNodeWord(w & 0xFF, ref, count, (w >> 31) != 0);
        Probe(image.Serialize());
      }
  for (std::uint32_t ref : {0xFFFFFFFFu, 0x100000u, 60000u}) {
    MainDictionaryImage image = base;
    for (auto& e : image.first_letters) e.ref = ref;
    Probe(image.Serialize());
    for (auto& e : image.first_letters) e.count = 255;
    Probe(image.Serialize());
  }
  // Wide references that run past the end of the linkage area.
  MainDictionaryImage wide = BuildMainDictionary(kWords, Padded(70000, false));
  wide.linkage.back() = '\x7F';
  wide.linkage += '\x7F';
  Probe(wide.Serialize());
}

// A graph with a cycle, and one whose paths double at every level.
TEST_F(CorruptMainDictionaryTest, CyclesAndExplodingPaths) {
  MainDictionaryImage image;
  image.node_total = 42;
  image.nodes.resize(42);
  image.nodes[0].word = writers::MakeNodeWord(0, 1, 1, false);
  for (std::uint32_t i = 1; i < 41; ++i) {
    image.nodes[i].word = writers::MakeNodeWord('a', static_cast<std::uint32_t>(image.linkage.size()), 2, i % 3 == 0);
    image.linkage += writers::EncodeChildRef(i + 1, 42, true);
    image.linkage += writers::EncodeChildRef(i + 1, 42, true);
  }
  image.nodes[41].word = writers::MakeNodeWord('a', 0, 1, true);  // back to the root
  image.first_letters['a'] = {1, 1, 2};
  const std::string data = image.Serialize();
  EXPECT_TRUE(Finds(data, "a"));
  EXPECT_TRUE(Finds(data, "aaa"));
  EXPECT_FALSE(Finds(data, "aaaa"));
  Probe(data);
  EXPECT_FALSE(Finds(data, std::string(512, 'a').c_str()));
  image.nodes[41].word = writers::MakeNodeWord('a', 41, 1, false);  // to itself
  EXPECT_FALSE(Finds(image.Serialize(), std::string(500, 'a').c_str()));
  Probe(image.Serialize());

  // No word ends anywhere: the walk meets 2^40 paths and must still end.
  for (std::uint32_t i = 1; i < 41; ++i) image.nodes[i].word &= 0x7FFFFFFFu;
  TPhoneticsMap a_as_b;
  a_as_b.AddRule("a", "b", 1);
  a_as_b.SetRemoveDuplicates(false);
  Put(image.Serialize());
  TMainDictionary dict;
  dict.OpenDictionaryFile(kPath);
  platform::TStringList list;
  dict.CollectPhoneticMatches("aaaa", a_as_b, list);
  EXPECT_EQ(list.Count(), 0);
}

// A map that counts the words the walk weighs.
class CountingMap : public TPhoneticsMap {
 public:
  CountingMap() { AddRule("a", "b", 1); SetRemoveDuplicates(false); }
  void EncodeWord(std::string_view Word, TPhoneticCode& Code) const override {
    ++encoded;
    bytes += Word.size();
    TPhoneticsMap::EncodeWord(Word, Code);
  }
  mutable int encoded = 0;
  mutable std::size_t bytes = 0;
};

// A damaged graph whose lists share nodes holds far more word ends than its header
// declares words, or a header declares far more words (or none) than the file could hold,
// or far more nodes than it holds: either way the walk weighs no more words than the file
// has nodes, so it costs what a sound file of the same size costs.
TEST_F(CorruptMainDictionaryTest, TheWalkCostsNoMoreThanTheFileSize) {
  const struct {
    std::uint32_t declared;
    bool cycle;                // the last node leads back to itself, else it ends the graph
    std::uint32_t nodes = 42;  // declared; the file holds 42
  } cases[] = {{40, true},        {40, false},           {67109125, true},     {67109125, false}, {0, true},
               {0, false},        {0, true, 65024},      {0, false, 65024},    {40, true, 65024}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.declared << (c.cycle ? " words, a cycle, " : " words, no cycle, ")
                                    << c.nodes << " nodes");
    MainDictionaryImage image;
    image.node_total = c.nodes;
    image.word_total = c.declared;
    image.nodes.resize(42);
    image.nodes[0].word = writers::MakeNodeWord(0, 1, 1, false);
    for (std::uint32_t i = 1; i < 41; ++i) {
      // Two children, both the next node: the paths double at every level.
      image.nodes[i].word = writers::MakeNodeWord('a', static_cast<std::uint32_t>(image.linkage.size()), 2, true);
      image.linkage += writers::EncodeChildRef(i + 1, 42, true);
      image.linkage += writers::EncodeChildRef(i + 1, 42, true);
    }
    image.nodes[41].word = c.cycle ? writers::MakeNodeWord('a', 41, 1, true) : writers::MakeNodeWord('a', writers::kNoChildren, 0, true);
    image.first_letters['a'] = {1, 1, 2};
    Put(image.Serialize());
    TMainDictionary dict;
    dict.OpenDictionaryFile(kPath);
    ASSERT_EQ(dict.FilePath(), kPath);
    CountingMap map;
    platform::TStringList list;
    dict.CollectPhoneticMatches("aaaa", map, list);
    EXPECT_GT(map.encoded, 10);  // it did walk
    EXPECT_LE(map.encoded, 2 * (42 + 1));
    EXPECT_TRUE(dict.ContainsWord("aaaa"));  // look-ups still answer
  }
}

// A graph with no cycle and no letter twice in a list, as a dictionary's, whose nodes of
// one level share their child list: its 2^50 words of up to 443 bytes come from a file of
// 6 KB that declares no word total. The bytes the walk weighs whole stay within a few
// dozen for every byte of the file.
TEST_F(CorruptMainDictionaryTest, TheWordsWeighedWholeCostNoMoreThanTheFileSize) {
  constexpr std::uint32_t kLevels = 50, kTotal = 2 + 2 * kLevels;
  MainDictionaryImage image;
  image.node_total = kTotal;
  image.nodes.resize(kTotal);
  image.nodes[0].word = writers::MakeNodeWord(0, 1, 1, false);
  image.nodes[1].word = writers::MakeNodeWord('a', 0, 2, false);  // the first level's list
  for (std::uint32_t level = 0; level < kLevels; ++level) {
    for (std::uint32_t k = 0; k < 2; ++k) image.linkage += writers::EncodeChildRef(2 + 2 * level + k, kTotal, true);
    const bool last = level + 1 == kLevels;
    for (std::uint32_t k = 0; k < 2; ++k) {
      // Letters the map gives no code: no word is pruned.
      const std::uint8_t letter = k ? 'd' : 'c';
      image.nodes[2 + 2 * level + k].word = last ? writers::MakeNodeWord(letter, writers::kNoChildren, 0, true)
                                                 : writers::MakeNodeWord(letter, 4 * (level + 1), 2, true);
      image.nodes[2 + 2 * level + k].chain = "xxxxxxxx";
    }
  }
  image.first_letters['a'] = {0, 2, 0};  // node 1's children
  const std::string data = image.Serialize();
  Put(data);
  TMainDictionary dict;
  dict.OpenDictionaryFile(kPath);
  ASSERT_EQ(dict.FilePath(), kPath);
  EXPECT_TRUE(dict.ContainsWord("acxxxxxxxxd"));
  CountingMap map;
  platform::TStringList list;
  dict.CollectPhoneticMatches("aaaa", map, list);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_GT(map.bytes, 20 * data.size());  // it did walk, deep
  EXPECT_LE(map.bytes, 64 * data.size());
}

// A sound graph shares the nodes of words' endings, so a walk visits far more nodes than
// the file holds: none of it may be taken for damage.
TEST_F(MainDictionaryTest, TheWalkWeighsEveryWordOfASharedGraph) {
  std::vector<std::string> words;
  for (int bits = 0; bits < 64; ++bits) {
    std::string w = "a";
    for (int i = 0; i < 6; ++i) w += (bits >> i) & 1 ? 'b' : 'c';
    words.push_back(w);
  }
  const MainDictionaryImage image = BuildMainDictionary(words, {});
  ASSERT_LT(image.nodes.size(), 20u);
  Put(image.Serialize());
  TMainDictionary dict;
  dict.OpenDictionaryFile(kPath);
  ASSERT_EQ(dict.FilePath(), kPath);
  CountingMap map;  // every code is "a" and one "b" or none, never longer than the word's
  platform::TStringList list;
  dict.CollectPhoneticMatches("aaaaaaa", map, list);
  EXPECT_EQ(map.encoded, 64 + 2);  // the words, and the word itself in either case
}

// A zero byte inside a damaged file's word ends its text, whichever way the walk weighs it.
TEST_F(CorruptMainDictionaryTest, AZeroByteEndsAWalksWord) {
  const MainDictionaryImage base = BuildMainDictionary({"recipe", "recital", "receive"}, {});
  int checked = 0;
  for (std::size_t i = 1; i < base.nodes.size(); ++i) {
    MainDictionaryImage image = base;
    image.nodes[i].word &= ~0xFFu;  // the node's character becomes 0
    Put(image.Serialize());
    TMainDictionary dict;
    dict.OpenDictionaryFile(kPath);
    TPhoneticsMap english;
    english.LoadLanguageRules(0x0409);
    for (const char* word : {"recieve", "recipie", "recitle"}) {
      platform::TStringList list;
      dict.CollectPhoneticMatches(word, english, list);
      for (int k = 0; k < list.Count(); ++k, ++checked)
        EXPECT_EQ(list[k].find('\0'), AnsiString::npos) << word << " node " << i;
    }
  }
  EXPECT_GT(checked, 0);
}

TEST_F(CorruptMainDictionaryTest, RandomByteFlips) {
  const std::string data = Build({});
  const std::string wide = Build(Padded(65535));
  std::mt19937 rng(7);
  for (const std::string* source : {&data, &wide}) {
    const std::size_t header_end = 1024 + 64;
    for (int round = 0; round < 300; ++round) {
      std::string bent = *source;
      const int flips = 1 + static_cast<int>(rng() % 8);
      for (int f = 0; f < flips; ++f) {
        // Mostly inside the graph, where the damage is hardest to see.
        const std::size_t at = rng() % 4 ? header_end + rng() % (bent.size() - header_end) : rng() % bent.size();
        bent[at] = static_cast<char>(bent[at] ^ (1 << (rng() % 8)));
      }
      Probe(bent);
    }
  }
}

// A map that encodes exactly as the plain one, word by word: walks with it go through the
// graph every time, so they show what a walk from a record must answer.
class WordByWordMap : public TPhoneticsMap {};

// Later walks from the same start weigh the words the first one recorded; whatever the
// map's settings in between, they answer what a walk through the graph answers. A start
// recorded under other settings before lends its texts to the next recording ("Bartoc":
// words of B with letters a UTF-8 file holds in two bytes).
TEST(AmericanDictionary, RecordedWalksAnswerAsTheGraphDoes) {
  TMainDictionary dict;
  const AnsiString path = platform::FromNativePath(std::string(QS_DICT_DIR) + "/American.adm");
  dict.OpenDictionaryFile(path);
  ASSERT_EQ(dict.FilePath(), path);
  const struct {
    const char* name;
    int language;
    void (*adjust)(TPhoneticsMap&);
  } settings[] = {
      {"English", 0x0409, [](TPhoneticsMap&) {}},
      {"the class map", 0, [](TPhoneticsMap&) {}},
      {"depth 2", 0x0409, [](TPhoneticsMap& m) { m.SetDepth(2); }},
      {"code limit 3", 0x0409, [](TPhoneticsMap& m) { m.SetCodeLimit(3); }},
      {"code limit 40", 0x0409, [](TPhoneticsMap& m) { m.SetCodeLimit(40); }},  // codes outgrow the steps
      {"duplicates kept", 0x0409, [](TPhoneticsMap& m) { m.SetRemoveDuplicates(false); }},
      {"a rule added", 0x0409, [](TPhoneticsMap& m) { m.AddRule("ie", "i", 2); }},
      {"English again", 0x0409, [](TPhoneticsMap&) {}},
  };
  for (const auto& setting : settings) {
    TPhoneticsMap map;
    map.LoadLanguageRules(setting.language);
    setting.adjust(map);
    WordByWordMap graph;
    graph.LoadLanguageRules(setting.language);
    setting.adjust(graph);
    for (const char* word : {"recieve", "tomorow", "jonsen", "Lodon", "xyzzyq", "ab", "thier", "becuase", "Bartoc"}) {
      SCOPED_TRACE(testing::Message() << setting.name << ", " << word);
      platform::TStringList expected;
      dict.CollectPhoneticMatches(word, graph, expected);
      for (int round = 0; round < 2; ++round) {
        platform::TStringList list;
        dict.CollectPhoneticMatches(word, map, list);
        EXPECT_EQ(list.Text(), expected.Text()) << "walk " << round + 1;
      }
    }
  }
}

// More starts than records are kept: the oldest go, and every walk still answers as the
// graph does.
TEST(AmericanDictionary, WalksFromManyStartsOutliveTheRecordsKept) {
  TMainDictionary dict;
  const AnsiString path = platform::FromNativePath(std::string(QS_DICT_DIR) + "/American.adm");
  dict.OpenDictionaryFile(path);
  ASSERT_EQ(dict.FilePath(), path);
  TPhoneticsMap map;
  map.LoadLanguageRules(0x0409);
  map.SetDepth(2);
  WordByWordMap graph;
  graph.LoadLanguageRules(0x0409);
  graph.SetDepth(2);
  std::vector<std::string> words;  // two-letter beginnings, each walked in both cases
  for (char a = 'a'; a <= 'z'; ++a)
    for (char b : {'a', 'e', 'i', 'o', 'r'}) words.push_back(std::string(1, a) + b + "ntly");
  ASSERT_GT(words.size(), 128u);  // more starts than records kept
  for (int round = 0; round < 3; ++round)
    for (const std::string& word : words) {
      platform::TStringList expected, list;
      dict.CollectPhoneticMatches(word, graph, expected);
      dict.CollectPhoneticMatches(word, map, list);
      ASSERT_EQ(list.Text(), expected.Text()) << word << ", round " << round;
    }
}

// Walks from records weigh codes down a trie of the record's codes and pass over the codes
// below one that is too far; codes of every length answer as the graph does: two bytes,
// past what one column of bits holds (64), and past what WordDistance compares (254).
TEST_F(MainDictionaryTest, RecordedWalksAnswerAsTheGraphDoesForCodesOfAnyLength) {
  std::mt19937 rng(31);
  auto letters = [&](std::size_t n, std::string_view from) {
    std::string word = "t";
    while (word.size() < n) word += from[rng() % from.size()];
    return word;
  };
  std::set<std::string> words;
  while (words.size() < 600) words.insert(letters(2 + rng() % 11, "taeiorsnlcdpmbkgf"));
  // Mostly consonants, which code one for one.
  for (std::size_t n : {70, 71, 90, 253, 254, 255, 256, 300, 400, 500}) {
    const std::string word = letters(n, "tsnlcdpmbkgfe");
    words.insert(word);
    words.insert(word.substr(0, n - 2) + "ed");  // shares all but its end
  }
  const std::vector<std::string> list(words.begin(), words.end());
  Put(Build({}, list));
  TMainDictionary dict;
  dict.OpenDictionaryFile(kPath);
  ASSERT_EQ(dict.FilePath(), kPath);
  // Misspellings: the words with one or two letters changed, and short ones.
  std::vector<std::string> misspelt = {"ta", "to", "tp", "te", "tb", "tk"};
  for (std::size_t i = 0; i < list.size(); i += 7) {
    std::string word = list[i];
    for (int edits = 1 + static_cast<int>(rng() % 2); edits > 0; --edits)
      word[1 + rng() % (word.size() - 1)] = "aeioustnk"[rng() % 9];
    misspelt.push_back(word);
  }
  for (int limit : {6, 1000}) {
    TPhoneticsMap map;
    map.LoadLanguageRules(0x0409);
    map.SetCodeLimit(limit);
    WordByWordMap graph;
    graph.LoadLanguageRules(0x0409);
    graph.SetCodeLimit(limit);
    // Each word again after the next one: the verdicts of the last codes are kept.
    for (int round = 0; round < 3; ++round)
      for (std::size_t i = 0; i < misspelt.size(); ++i)
        for (const std::size_t k : {i, i > 0 ? i - 1 : i}) {
          const std::string& word = misspelt[k];
          platform::TStringList expected, found;
          dict.CollectPhoneticMatches(word, graph, expected);
          dict.CollectPhoneticMatches(word, map, found);
          ASSERT_EQ(found.Text(), expected.Text())
              << word << ", code limit " << limit << ", round " << round;
        }
  }
}

// A recording reads each form of the graph's child lists and references as a walk through
// the graph does: references of two bytes or three, lists in the node, behind a count byte
// or all in the linkage area, chains or none. The second walk of each word is a replay.
TEST_F(MainDictionaryTest, RecordedWalksAnswerAsTheGraphDoesInEveryEncoding) {
  std::vector<std::string> words = kWords;
  for (const char* w : {"cab", "cabs", "cabin", "cabins", "carton", "cartons", "cast", "caste", "castle", "cut",
                        "cute", "cutest", "carat", "dot", "dote", "quick", "quit", "quite"})
    words.push_back(w);
  const struct {
    std::uint32_t pad;
    bool short_refs, chains;
    ChildListForm form;
  } variants[] = {
      {0, true, true, ChildListForm::kCompact},         {0, true, false, ChildListForm::kCountByte},
      {0, true, true, ChildListForm::kAllInLinkage},    {65535, true, true, ChildListForm::kCompact},
      {65535, false, true, ChildListForm::kCountByte},  {70000, false, false, ChildListForm::kAllInLinkage},
      {70000, true, true, ChildListForm::kAllInLinkage},
  };
  for (const auto& v : variants) {
    MainDictionaryOptions o = Padded(v.pad, v.short_refs);
    o.chains = v.chains;
    o.child_lists = v.form;
    Put(Build(o, words));
    TMainDictionary dict;
    dict.OpenDictionaryFile(kPath);
    ASSERT_EQ(dict.FilePath(), kPath);
    TPhoneticsMap map;
    map.LoadLanguageRules(0x0409);
    WordByWordMap graph;
    graph.LoadLanguageRules(0x0409);
    for (int round = 0; round < 2; ++round)
      for (const char* word : {"cabn", "kastl", "Cat", "dgo", "kwik", "carrt", "a"}) {
        platform::TStringList expected, found;
        dict.CollectPhoneticMatches(word, graph, expected);
        dict.CollectPhoneticMatches(word, map, found);
        EXPECT_EQ(found.Text(), expected.Text()) << word << ", pad " << v.pad << " short " << v.short_refs
                                                 << " chains " << v.chains << " form "
                                                 << static_cast<int>(v.form) << ", round " << round;
      }
  }
}

// The shipped dictionary holds exactly the committed list.
TEST(AmericanDictionary, HoldsExactlyTheWordList) {
  std::ifstream in(std::string(QS_SOURCE_DIR) + "/data/american/american-english",
                   std::ios::binary);
  ASSERT_TRUE(in);
  std::set<std::string> words;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) words.insert(platform::Utf8ToAnsi(line));
  ASSERT_GT(words.size(), 100000u);

  TMainDictionary dict;
  const AnsiString path = platform::FromNativePath(std::string(QS_DICT_DIR) + "/American.adm");
  dict.OpenDictionaryFile(path);
  ASSERT_EQ(dict.FilePath(), path);
  EXPECT_EQ(dict.DictCodePage(), 65001u);
  EXPECT_EQ(dict.Language() & 0xFF, 9u);
  EXPECT_EQ(dict.DictTitle(), "American English");
  std::size_t checked = 0;
  for (const std::string& w : words) {
    ASSERT_TRUE(dict.ContainsWord(w)) << w;
    // Neighbours of the word are found exactly when the list holds them.
    for (const std::string& v : {w.substr(0, w.size() - 1), w + "s", w + "q", platform::AnsiUpperCase(w),
                                 platform::AnsiLowerCase(w), w.substr(1)}) {
      EXPECT_EQ(dict.ContainsWord(v), words.count(v) != 0) << v;
      ++checked;
    }
  }
  EXPECT_GT(checked, 600000u);

  TPhoneticsMap english;
  english.LoadLanguageRules(0x0409);
  const struct {
    const char* word;
    const char* expected;
  } walks[] = {{"recieve", "receive"}, {"tomorow", "tomorrow"}, {"jonsen", "Johnson"}, {"wensday", "Wednesday"}};
  for (const auto& w : walks) {
    platform::TStringList list;
    dict.CollectPhoneticMatches(w.word, english, list);
    EXPECT_GE(list.IndexOf(w.expected), 0) << w.word << ": " << list.CommaText();
    EXPECT_LT(list.IndexOf(w.word), 0) << w.word;
  }
}

}  // namespace
}  // namespace lexium
