#include "tools/writers/thesaurus_writer.h"
#include "tools/writers/thesaurus_ranking.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/fake_file_services.h"
#include "tests/support/portable.h"
#include "thesaurus/thesaurus_file.h"

namespace writers {
namespace {

const char kText[] =
    "UTF-8\n"
    "happy|3\n"
    "(adj)|felicitous|glad (similar term)|cheerful (related term)|unhappy (antonym)\n"
    "(adj)|glad|willing (similar term)|happy\n"
    "(verb)|gladden\n"
    "caf\xC3\xA9|1\n"
    "(noun)|coffee shop|coffeehouse|restaurant (generic term)\n"
    "Paris|1\n"
    "(noun)|capital of France|French capital\n"
    "run|2\r\n"
    "(noun)|dash\r\n"
    "(adv)|quickly (related term)\r\n"
    "ice cream|1\n"
    "(noun)|frozen dessert (generic term)\n"
    "rare|1\n"
    "(conj)|seldom\n";

TEST(TextThesaurus, MergesSensesIntoFourLists) {
  std::vector<TextThesaurusEntry> entries;
  std::string why;
  ASSERT_TRUE(ParseTextThesaurus(kText, entries, &why)) << why;
  ASSERT_EQ(entries.size(), 6u);
  const TextThesaurusEntry& happy = entries[0];
  EXPECT_EQ(happy.head, "happy");
  EXPECT_EQ(happy.senses, 3);
  // Plain synonyms first, then related, similar and generic terms; no antonyms, no
  // repeats, never the head word itself.
  EXPECT_EQ(happy.lists[2], (std::vector<AnsiString>{"felicitous", "glad", "cheerful", "willing"}));
  EXPECT_EQ(happy.lists[1], std::vector<AnsiString>{"gladden"});
  EXPECT_TRUE(happy.lists[0].empty());
  EXPECT_EQ(entries[1].head, "caf\xE9");  // UTF-8 read into the engine code page
  EXPECT_EQ(entries[1].lists[0],
            (std::vector<AnsiString>{"coffee shop", "coffeehouse", "restaurant"}));
  EXPECT_EQ(entries[3].lists[3], std::vector<AnsiString>{"quickly"});  // CR LF lines
  EXPECT_TRUE(entries[5].lists[0].empty());  // an unknown part of speech is left out
}

// A term whose note hides a second one ("bar (x) (y)") would read back, once formatted, as
// "bar" with a note: it is left out, so that format and parse again keep every entry.
TEST(TextThesaurus, ATermWithTwoNotesIsLeftOutAndFormattedTextReadsBackTheSame) {
  const char text[] =
      "UTF-8\nfoo|1\n"
      "(noun)|bar (generic term) (apart)|baz (generic term)\x01 (similar term)|qux (x)|quux\n";
  std::vector<TextThesaurusEntry> entries, again;
  std::string why;
  ASSERT_TRUE(ParseTextThesaurus(text, entries, &why)) << why;
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].lists[0], (std::vector<AnsiString>{"quux", "qux"}));
  ASSERT_TRUE(ParseTextThesaurus(FormatTextThesaurus(entries), again, &why)) << why;
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].lists, entries[0].lists);
}

TEST(TextThesaurus, MalformedTextIsRefused) {
  const char* const texts[] = {
      "",
      "UTF-8\nhappy\n(adj)|glad\n",
      "UTF-8\nhappy|x\n(adj)|glad\n",
      "UTF-8\nhappy|2\n(adj)|glad\n",
      "UTF-8\nhappy|1\nglad\n",
  };
  for (const char* text : texts) {
    std::vector<TextThesaurusEntry> entries;
    std::string why;
    EXPECT_FALSE(ParseTextThesaurus(text, entries, &why)) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
}

TEST(TextThesaurus, SelectsTheMostCommonHeadWordsThatFit) {
  std::vector<TextThesaurusEntry> entries;
  ASSERT_TRUE(ParseTextThesaurus(kText, entries, nullptr));
  SelectionOptions options;
  options.max_contexts = 2;
  options.max_per_list = 2;
  ThesaurusSpec spec;
  std::vector<TextThesaurusEntry> kept;
  SelectionReport report;
  ASSERT_TRUE(SelectThesaurus(entries, options, spec, kept, report, nullptr));
  EXPECT_EQ(report.unreachable, 2u);  // "Paris" and "ice cream"
  EXPECT_EQ(report.empty, 1u);        // "rare" has no noun, verb, adjective or adverb
  EXPECT_EQ(report.candidates, 3u);
  EXPECT_EQ(report.kept, 2u);
  // happy (3 senses) and run (2) are kept, in the text's order.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].head, "happy");
  EXPECT_EQ(kept[1].head, "run");
  EXPECT_EQ(report.dropped, std::vector<AnsiString>{"caf\xE9"});
  EXPECT_EQ(kept[0].lists[2], (std::vector<AnsiString>{"felicitous", "glad"}));
  ASSERT_EQ(spec.contexts.size(), 2u);
  // Each head word's own context under kind 0, then each listed word's related links.
  ASSERT_EQ(spec.links.size(), 7u);
  EXPECT_EQ(spec.links[0].word + "/" + std::to_string(spec.links[0].kind), "happy/0");
  EXPECT_EQ(spec.links[1].word + "/" + std::to_string(spec.links[1].kind), "run/0");
  EXPECT_EQ(spec.links[2].word + "/" + std::to_string(spec.links[2].kind), "dash/1");

  // The kept text builds the same thesaurus again.
  std::vector<TextThesaurusEntry> again;
  ASSERT_TRUE(ParseTextThesaurus(FormatTextThesaurus(kept), again, nullptr));
  ThesaurusSpec spec_again;
  std::vector<TextThesaurusEntry> kept_again;
  ASSERT_TRUE(SelectThesaurus(again, options, spec_again, kept_again, report, nullptr));
  std::string a, b;
  ASSERT_TRUE(WriteThesaurus(spec, a, nullptr, nullptr));
  ASSERT_TRUE(WriteThesaurus(spec_again, b, nullptr, nullptr));
  EXPECT_EQ(a, b);
}

TEST(TextThesaurus, RelatedLinksPreferTheFrontOfTheLists) {
  std::vector<TextThesaurusEntry> entries;
  ASSERT_TRUE(
      ParseTextThesaurus("UTF-8\n"
                         "a|1\n(noun)|x|w\n"
                         "b|1\n(noun)|y|w\n"
                         "c|1\n(verb)|w\n"
                         "d|1\n(adv)|w\n",
                         entries, nullptr));
  SelectionOptions options;
  options.max_related = 2;
  ThesaurusSpec spec;
  std::vector<TextThesaurusEntry> kept;
  SelectionReport report;
  ASSERT_TRUE(SelectThesaurus(entries, options, spec, kept, report, nullptr));
  std::string w;
  for (const ThesaurusLinkSpec& l : spec.links)
    if (l.word == "w") w += std::to_string(l.context) + "/" + std::to_string(l.kind) + " ";
  EXPECT_EQ(w, "2/2 3/4 ");  // first in c and d; second in a and b
}

TEST(TextThesaurus, StopsWhereTheNodesRunOut) {
  // 300 head words, each listing a 300-letter word of its own, cannot fit 65,536 nodes.
  std::string text = "UTF-8\n";
  for (int i = 0; i < 300; ++i) {
    const std::string head = std::to_string(i) + "w";
    text += head + "|1\n(noun)|" + head + std::string(300, 'x') + head + "\n";
  }
  std::vector<TextThesaurusEntry> entries;
  ASSERT_TRUE(ParseTextThesaurus(text, entries, nullptr));
  ThesaurusSpec spec;
  std::vector<TextThesaurusEntry> kept;
  SelectionReport report;
  ASSERT_TRUE(SelectThesaurus(entries, SelectionOptions(), spec, kept, report, nullptr));
  EXPECT_GT(report.kept, 100u);
  EXPECT_LT(report.kept, 300u);
  EXPECT_EQ(report.kept + report.dropped.size(), 300u);
  EXPECT_LE(report.nodes, kAdtMaxNodes);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(LexcAdt, BuildsDumpsAndReports) {
  const std::string dir = QS_BINARY_DIR "/lexc_adt_test";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/th.txt", std::ios::binary) << kText;
  const testing_support::ProgramRun build = testing_support::RunProgram(
      QS_LEXC_PATH, {"adt", dir + "/th.txt", "-o", dir + "/t.adt", "--kept", dir + "/kept.txt"}, false);
  ASSERT_EQ(build.code, 0);
  EXPECT_NE(build.out.find("kept 3 of 3 head words"), std::string::npos) << build.out;
  EXPECT_NE(build.out.find("skipped 2 head words"), std::string::npos);
  EXPECT_NE(ReadAll(dir + "/kept.txt").find("happy|2\n"), std::string::npos);

  platform::ScopedFakeFiles files;
  files.fake.files["t.adt"] = ReadAll(dir + "/t.adt");
  lexium::TThesaurusFile file;
  file.SetSourceFile("t.adt");
  ASSERT_TRUE(file.LookupContexts("happy"));
  ASSERT_EQ(file.ContextList().Count(), 1);
  EXPECT_EQ(file.ContextList()[0]->WordLists[2].CommaText(), "felicitous,glad,cheerful,willing");
  ASSERT_TRUE(file.LookupContexts("cheerful"));  // listed only: linked under "adjective"
  ASSERT_EQ(file.ContextList().Count(), 1);
  EXPECT_EQ(file.ContextList()[0]->HeadWord, "happy");
  EXPECT_EQ(file.ContextList()[0]->KindTitle, "adjective");

  const testing_support::ProgramRun dump = testing_support::RunProgram(QS_LEXC_PATH, {"dump", dir + "/t.adt"}, false);
  ASSERT_EQ(dump.code, 0);
  EXPECT_NE(dump.out.find("happy |1: |2: gladden |3: felicitous"), std::string::npos);
  EXPECT_NE(testing_support::RunProgram(QS_LEXC_PATH, {"adt", dir + "/none.txt", "-o", dir + "/x.adt"}, false).code, 0);

  // With ranking lists, and the budget and coverage report.
  std::ofstream(dir + "/common.txt", std::ios::binary) << "glad\nhappy\nrun\ncheerful\nParis\nit's\n";
  const testing_support::ProgramRun ranked = testing_support::RunProgram(
      QS_LEXC_PATH, {"adt", dir + "/th.txt", "-o", dir + "/r.adt", "--rank", dir + "/common.txt", "--report"}, false);
  ASSERT_EQ(ranked.code, 0);
  const std::string& out = ranked.out;
  for (const char* line : {"by the ranking lists", "budget: nodes ", "budget: contexts 3 of 13108",
                           "budget: link area ", "common.txt: 4 of 4 lower-case words (100%)"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

}  // namespace
}  // namespace writers

namespace writers {
namespace {

// Looks words up in a thesaurus image the way the plug-in does.
class Lookup {
 public:
  explicit Lookup(const std::string& image) {
    files_.fake.files["t.adt"] = image;
    file_.SetSourceFile("t.adt");
  }
  // "" when the word is not found; else each context as "head/kind:list words".
  std::string Contexts(const char* word) {
    if (!file_.LookupContexts(word)) return "";
    std::string out;
    for (int i = 0; i < file_.ContextList().Count(); ++i) {
      const lexium::TThesaurusEntry& e = *file_.ContextList()[i];
      out += (i ? " " : "") + e.HeadWord + "/" + std::to_string(e.KindIndex) + ":";
      for (int l = 0; l < 4; ++l) out += e.WordLists[l].CommaText();
    }
    return out;
  }

 private:
  platform::ScopedFakeFiles files_;
  lexium::TThesaurusFile file_;
};

struct Selection {
  ThesaurusSpec spec;
  std::vector<TextThesaurusEntry> kept;
  SelectionReport report;
  std::string image;
};

Selection Select(const std::vector<TextThesaurusEntry>& entries, const SelectionOptions& options) {
  Selection s;
  EXPECT_TRUE(SelectThesaurus(entries, options, s.spec, s.kept, s.report, nullptr));
  EXPECT_TRUE(WriteThesaurus(s.spec, s.image, nullptr, nullptr));
  return s;
}

// Common head words with a sense or two, and rare ones with many senses and long words
// that share no tails: together they need far more than 65,536 nodes.
std::string RankingFixture() {
  std::string text =
      "UTF-8\n"
      "big|2\n(adj)|gargantuan|large|huge (similar term)\n(adj)|large\n"
      "fast|1\n(adj)|fleet|quick|rapid (related term)\n"
      "quick|1\n(adj)|fast|speedy\n"
      "rapid|1\n(adj)|fast\n";
  std::uint32_t seed = 1;
  auto rare_word = [&] {
    std::string w = "rare";
    for (int i = 0; i < 2000; ++i) {
      seed = seed * 1103515245u + 12345u;
      w += static_cast<char>('a' + (seed >> 16) % 26);
    }
    return w;
  };
  for (int i = 0; i < 40; ++i) {
    text += rare_word() + "|9\n";
    for (int s = 0; s < 9; ++s) text += "(noun)|" + rare_word() + "\n";
  }
  return text;
}

TEST(RankedThesaurus, CommonWordsWinTheBudgetWhenItRunsOut) {
  std::vector<TextThesaurusEntry> entries;
  ASSERT_TRUE(ParseTextThesaurus(RankingFixture(), entries, nullptr));
  WordRanking ranking;
  ranking.AddList("common", {"big", "large", "fast", "quick", "rapid"});
  ranking.AddList("less common", {"huge", "speedy", "big", "gargantuan", "fleet"});
  SelectionOptions options;
  options.ranking = &ranking;
  const Selection ranked = Select(entries, options);
  const SelectionReport& report = ranked.report;
  EXPECT_LE(report.nodes, kAdtMaxNodes);
  EXPECT_GT(report.nodes, 60000u);  // the budget ran out, on the rare words
  Lookup look(ranked.image);
  // Every common head word has its context, the common words first in each list.
  EXPECT_EQ(look.Contexts("big"), "big/0:large,gargantuan,huge");
  EXPECT_EQ(look.Contexts("fast"), "fast/0:quick,rapid,fleet quick/3:fast,speedy rapid/3:fast");
  EXPECT_EQ(look.Contexts("rapid"), "rapid/0:fast fast/3:quick,rapid,fleet");
  ASSERT_EQ(report.coverage.size(), 2u);
  EXPECT_EQ(report.coverage[0].name, "common");
  EXPECT_EQ(report.coverage[0].found, 5u);
  EXPECT_EQ(report.coverage[0].words, 5u);
  EXPECT_EQ(report.coverage[1].found, 5u);
  // What the budget ran out on are rare words, and only rare words.
  ASSERT_FALSE(report.dropped.empty());
  EXPECT_LT(report.dropped.size(), 40u);
  for (const AnsiString& head : report.dropped) EXPECT_EQ(head.substr(0, 4), "rare");

  // Without the ranking, the senses decide and the rare words win.
  const Selection by_senses = Select(entries, SelectionOptions());
  Lookup unranked(by_senses.image);
  EXPECT_EQ(unranked.Contexts("big"), "");
  ASSERT_FALSE(by_senses.kept.empty());
  for (const TextThesaurusEntry& e : by_senses.kept) EXPECT_EQ(e.head.substr(0, 4), "rare");
}

TEST(RankedThesaurus, CommonWordsWithoutAContextAreLinkedAndTheTextRebuildsTheFile) {
  const std::string text =
      "UTF-8\n"
      "big|2\n(adj)|large|huge\n(adj)|great (generic term)\n"
      "large|1\n(adj)|big\n"
      "huge|1\n(adj)|big|vast|immense\n"
      "vast|1\n(adj)|huge|big\n";
  std::vector<TextThesaurusEntry> entries;
  ASSERT_TRUE(ParseTextThesaurus(text, entries, nullptr));
  WordRanking ranking;
  ranking.AddList("common", {"big", "large", "huge", "vast", "great", "immense"});
  SelectionOptions options;
  options.ranking = &ranking;
  options.max_contexts = 2;
  options.max_per_list = 1;
  const Selection ranked = Select(entries, options);
  Lookup look(ranked.image);
  // Contexts for "big" and "huge" (most listed); "large" is listed by "big".
  EXPECT_EQ(look.Contexts("big"), "big/0:large huge/3:big");
  EXPECT_EQ(look.Contexts("large"), "big/3:large");
  // Neither a context of its own nor listed: linked to the context of its synonym that
  // has one ("vast"), or of one that lists it further down ("immense", "great").
  EXPECT_EQ(look.Contexts("vast"), "huge/3:big");
  EXPECT_EQ(look.Contexts("immense"), "huge/3:big");
  EXPECT_EQ(look.Contexts("great"), "big/3:large");
  EXPECT_EQ(ranked.report.coverage[0].found, 6u);

  // The kept text, linked terms and all, builds the same file without the ranking.
  const std::string kept_text = FormatTextThesaurus(ranked.kept);
  EXPECT_NE(kept_text.find("vast (linked term)"), std::string::npos) << kept_text;
  std::vector<TextThesaurusEntry> again;
  ASSERT_TRUE(ParseTextThesaurus(kept_text, again, nullptr));
  SelectionOptions plain;
  plain.max_per_list = 1;
  EXPECT_EQ(Select(again, plain).image, ranked.image);
}

}  // namespace
}  // namespace writers
