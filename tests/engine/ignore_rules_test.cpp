// Ignore rules in whole texts through the component's tokenizer, each rule on its own words,
// and the rebuild from the option set.
#include "engine/ignore_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/configuration.h"
#include "engine/parsing_engine.h"
#include "engine/spell_base.h"
#include "engine/string_parser.h"

namespace lexium {
namespace {

// Takes an option set to the words that are left to check. Options are bit numbers, which Opt
// turns into masks to be joined with |. Most component tests go through LoadFirstRun, because
// rules are built only once the store counts as loaded. After that the pre rules act while the
// tokenizer reads, the line rules judge a whole line, and IgnorePostWord judges each finished
// word. Handlers that add rules must be assigned before the load, and a rule pointer is good only
// until the next rebuild or clear, which frees the rules.
constexpr TSpellOptions Opt(TSpellOption o) { return static_cast<TSpellOptions>(1u << o); }

// Loads the store as a first run that writes nothing, with the given options and no
// dictionaries.
void LoadFirstRun(TLexiumSpellBase& spell, TSpellOptions options) {
  spell.ChangeSuggestionsLearning(false);
  spell.ChangeConfigStorage(csNone);
  spell.ChangeConfigDefaultMain(TStringList());
  spell.ChangeConfigDefaultCustom(TStringList());
  spell.SetConfigDefaultActiveCustom("");
  spell.SetConfigDefaultOptions(options);
  // This has to be the last step: marking the store as loaded brings the first rebuild of the
  // rules, which reads the options set above. A rebuild asked for before this does nothing.
  spell.ConfigStore->SetLoaded(true);
}

// The words the tokenizer hands out that no rule ignores after the fact.
std::vector<AnsiString> CheckedWords(TLexiumSpellBase& spell, AnsiString text) {
  TStringParser parser;
  // The parser gets the address of text, so the string must live as long as the parser reads. The
  // by-value parameter does.
  parser.AttachSource(&text);
  // Mode 2 reads the whole text, wherever the cursor stands.
  spell.Tokenizer->StartParse(&parser, 2);
  std::vector<AnsiString> words;
  // An empty word marks the end of the text. The bound turns a tokenizer that never reports the
  // end into a failed comparison instead of a hanging test.
  for (int guard = 0; guard < 1000; ++guard) {
    AnsiString word;
    spell.Tokenizer->NextWord(&parser, word);
    if (word.empty()) break;
    // The parser goes along because a rule may judge a word by its line: the quoted-line rule
    // ignores "all" only while the parser stands in a line such as "> all of it".
    if (!spell.IgnorePostWord(word, &parser)) words.push_back(word);
  }
  return words;
}

// Holds a component that is not loaded yet, so a test can still set handlers and quote characters
// before it calls Load. Each test gets a new one, and no rules carry over.
class RulesFixture : public ::testing::Test {
 protected:
  void Load(TSpellOptions options) { LoadFirstRun(spell, options); }
  TLexiumSpellBase spell{nullptr};
};

// One row: the words are the ones left to check, in text order and with duplicates, so
// "<b>bold</b>" without options gives b, bold, b.
struct TextCase {
  TSpellOptions options;
  const char* text;
  std::vector<AnsiString> words;
};

TEST(IgnoreRules, WholeTextsThroughTheTokenizer) {
  const TSpellOptions url = Opt(soInternet), html = Opt(soHTML), quoted = Opt(soQuoted);
  // A ">" inside a comment or script block does not end it: "a <!-- a > b --> c" leaves just a and
  // c. A tag that is never closed takes the rest of the text, so "before <unclosed tag and words"
  // leaves "before". A scheme name without an address costs only itself: "file:" goes and "now"
  // stays.
  const TextCase cases[] = {
      {url, "see http://example.com/a?b=c now", {"see", "now"}},
      {url, "mail me at john.smith@example.org today", {"mail", "me", "at", "today"}},
      {url, "mailto:x@y.z ok", {"ok"}},
      {url, "go to www.example.com/path/x.html here", {"go", "to", "here"}},
      {url, "visit www.example.com today", {"visit", "today"}},
      {url, "visit Www.Example.com today", {"visit", "today"}},
      {url, "open the file: now", {"open", "the", "now"}},
      {url, "(http://a.b/c) and", {"and"}},
      {0, "open the file: now", {"open", "the", "file", "now"}},
      {html, "<b>bold</b> text", {"bold", "text"}},
      {html, "a <!-- a > b --> c", {"a", "c"}},
      {html, "x <% x > y %> z", {"x", "z"}},
      {html, "<?php echo 1 > 2 ?> after", {"after"}},
      {html, "fish &amp; chips", {"fish", "chips"}},
      {html, "before <unclosed tag and words", {"before"}},
      {html, "trailing <", {"trailing"}},
      {0, "<b>bold</b>", {"b", "bold", "b"}},
      {quoted, "> quoted text", {}},
      {quoted, " > not quoted", {"not", "quoted"}},
      {Opt(soUpcase), "NASA and NaSA", {"and", "NaSA"}},
      {Opt(soNumbers), "abc1 1st one", {"one"}},
      {Opt(soAbbreviations), "e.g. i.e. U.S.A. a.m. 3.14 etc. Dr. Ph.D. a.bcd",
       {"etc", "Dr", "Ph.D.", "a.bcd"}},
      {url | html, "<a href=\"http://x.y/z\">link</a>", {"link"}},
  };
  for (const TextCase& c : cases) {
    // A new component per row, so that neither options nor rules of the row before can take part.
    TLexiumSpellBase spell(nullptr);
    LoadFirstRun(spell, c.options);
    EXPECT_EQ(CheckedWords(spell, c.text), c.words) << c.text;
  }
}

// The rule pointer is borrowed from a local of the test and is not freed through this struct.
struct WordCase {
  TParserIgnore* rule;
  const char* word;
  bool ignored;
};

TEST(IgnoreRules, SingleWordsWithoutParser) {
  TURLIgnore url;
  TUppercaseWordIgnore upper;
  TNumbersIgnore numbers;
  THTMLIgnore html;
  TQuotedLineIgnore quoted;
  quoted.QuoteMarks = ">";
  TAbbreviationsIgnore abbrev;
  // The upper-case rule objects to lower-case letters and does not ask for capitals, so "123"
  // passes. It knows case beyond ASCII as well: "\xC9T\xC9" is ignored and "\xE9t\xE9" is not. One
  // digit anywhere is enough for the number rule, but the byte \xB2 does not count as a digit.
  const WordCase cases[] = {
      {&url, "www.example.com", true},  {&url, "WWW.x", true},
      {&url, "example.com", false},     {&upper, "NASA", true},
      {&upper, "123", true},            {&upper, "NaSA", false},
      {&upper, "\xC9T\xC9", true},      {&upper, "\xE9t\xE9", false},
      {&numbers, "abc1", true},         {&numbers, "1st", true},
      {&numbers, "one", false},         {&numbers, "\xB2", false},
      {&html, "&amp", true},            {&html, "&", true},
      {&html, "", false},               {&html, "amp", false},
      {&quoted, ">x", false},           {&abbrev, "e.g.", true},
      {&abbrev, "i.e.", true},          {&abbrev, "U.S.A.", true},
      {&abbrev, "a.m.", true},          {&abbrev, "3.14", true},
      {&abbrev, "etc.", false},         {&abbrev, "Dr.", false},
      {&abbrev, "Ph.D.", false},        {&abbrev, "a.bcd", false},
      {&abbrev, "ab", false},           {&abbrev, ".", true},
  };
  for (const WordCase& c : cases)
    EXPECT_EQ(c.rule->IgnoreWordAfter(c.word, nullptr), c.ignored) << c.word;
}

// QuoteMarks is a set of single characters, and a line is quoted when its very first character is
// one of them, so " >a" is not. The Wants answers agree with the lists seen after a rebuild:
// address and HTML rules in PreRules, the quoted-line rule in LineRules.
TEST(IgnoreRules, QuotedLinesAndHooks) {
  TQuotedLineIgnore quoted;
  quoted.QuoteMarks = ">|";
  EXPECT_TRUE(quoted.IgnoreLineText(">a"));
  EXPECT_TRUE(quoted.IgnoreLineText("|a"));
  EXPECT_FALSE(quoted.IgnoreLineText(" >a"));
  EXPECT_FALSE(quoted.IgnoreLineText(""));
  AnsiString text = "> all of it";
  TStringParser parser;
  parser.AttachSource(&text);
  EXPECT_TRUE(quoted.IgnoreWordAfter("all", &parser));
  EXPECT_TRUE(quoted.WantsLineHook());
  EXPECT_FALSE(quoted.WantsPreHooks());
  EXPECT_TRUE(TURLIgnore().WantsPreHooks());
  EXPECT_TRUE(THTMLIgnore().WantsPreHooks());
  EXPECT_FALSE(TAbbreviationsIgnore().WantsPreHooks());
}

TEST(IgnoreRules, MatchAheadRestoresTheCursorOnMismatch) {
  AnsiString text = "!-x";
  TStringParser parser;
  parser.AttachSource(&text);
  // "!-" fits and the third character does not. The cursor must be back at 1 afterwards, or the
  // next attempt would start in the middle of the text.
  EXPECT_FALSE(MatchAhead("!--", &parser));
  std::int32_t x = 0, y = 0;
  parser.CursorPosition(x, y);
  EXPECT_EQ(x, 1);
  EXPECT_TRUE(MatchAhead("!-", &parser));
  parser.CursorPosition(x, y);
  EXPECT_EQ(x, 2);  // on the last matched character
}

// Names the class of each rule in a list, in order.
std::vector<AnsiString> Kinds(const std::vector<TParserIgnore*>& rules) {
  std::vector<AnsiString> out;
  for (TParserIgnore* r : rules) {
    // dynamic_cast also succeeds for derived classes, so an application's rule derived from
    // TURLIgnore is named "url". "custom" means that none of the six classes fits.
    if (dynamic_cast<TURLIgnore*>(r)) out.push_back("url");
    else if (dynamic_cast<TUppercaseWordIgnore*>(r)) out.push_back("upper");
    else if (dynamic_cast<TNumbersIgnore*>(r)) out.push_back("numbers");
    else if (dynamic_cast<THTMLIgnore*>(r)) out.push_back("html");
    else if (dynamic_cast<TQuotedLineIgnore*>(r)) out.push_back("quoted");
    else if (dynamic_cast<TAbbreviationsIgnore*>(r)) out.push_back("abbrev");
    else out.push_back("custom");
  }
  return out;
}

// Copies the pointers so that Kinds can take them. The component keeps the rules, and the copy is
// stale after a rebuild.
std::vector<TParserIgnore*> PostList(TLexiumSpellBase& spell) {
  std::vector<TParserIgnore*> out;
  for (int i = 0; i < spell.PostRules.Count(); ++i) out.push_back(spell.PostRules[i]);
  return out;
}

TEST_F(RulesFixture, DefaultOptionSetBuildsTheAddressAndAbbreviationRules) {
  int custom_calls = 0;
  // Assigned before Load because the event is raised during the rebuild that loading brings.
  spell.OnAddCustomIgnore = [&](TObject* sender) {
    EXPECT_EQ(sender, &spell);
    ++custom_calls;
  };
  // 1699 is 0x6A3, bits 0, 1, 5, 7, 9 and 10. Bits 0 and 1 are the ones that 0x07FC lacks, and
  // with them live spelling and live correction are on.
  Load(1699);
  EXPECT_EQ(Kinds(PostList(spell)), (std::vector<AnsiString>{"url", "abbrev"}));
  EXPECT_EQ(Kinds(spell.PreRules), (std::vector<AnsiString>{"url"}));
  EXPECT_TRUE(spell.LineRules.empty());
  EXPECT_EQ(custom_calls, 1);
  EXPECT_TRUE(spell.RepeatCheck);
  EXPECT_TRUE(spell.DUalCapsCheck);
  EXPECT_FALSE(spell.MainOnlyLookup);
  EXPECT_TRUE(spell.LiveSpelling());
  EXPECT_TRUE(spell.LiveCorrect());
  EXPECT_TRUE(spell.IgnorePostWord("www.x.org", nullptr));
  EXPECT_TRUE(spell.IgnorePostWord("e.g.", nullptr));
  EXPECT_FALSE(spell.IgnorePostWord("NASA", nullptr));
}

TEST_F(RulesFixture, EveryOptionInItsOrderAndTheFlags) {
  // The quoted-line rule gets its marks when it is built, so they are set before the load.
  spell.ChangeQuoteChars("#");
  Load(0x07FC);  // soUpcase .. soDUalCaps; no live spelling
  EXPECT_EQ(Kinds(PostList(spell)),
            (std::vector<AnsiString>{"url", "upper", "numbers", "html", "quoted", "abbrev"}));
  // Address and HTML rules stand in both lists: they act while the text is read and again on the
  // finished word.
  EXPECT_EQ(Kinds(spell.PreRules), (std::vector<AnsiString>{"url", "html"}));
  EXPECT_EQ(Kinds(spell.LineRules), (std::vector<AnsiString>{"quoted"}));
  EXPECT_EQ(dynamic_cast<TQuotedLineIgnore*>(spell.LineRules[0])->QuoteMarks, "#");
  EXPECT_TRUE(spell.MainOnlyLookup);
  EXPECT_FALSE(spell.LiveSpelling());
  EXPECT_FALSE(spell.LiveCorrect());
  EXPECT_TRUE(spell.IgnoreLine("# a comment"));
  EXPECT_FALSE(spell.IgnoreLine("a line"));
}

TEST_F(RulesFixture, EmptyOptionSetStillRebuildsOnceAndDispatchesNothing) {
  int custom_calls = 0;
  spell.OnAddCustomIgnore = [&](TObject*) { ++custom_calls; };
  Load(0);
  EXPECT_EQ(custom_calls, 1);  // the first rebuild always runs
  EXPECT_EQ(spell.PostRules.Count(), 0);
  // The flags follow the set, not their starting values.
  EXPECT_FALSE(spell.RepeatCheck);
  EXPECT_FALSE(spell.DUalCapsCheck);
  EXPECT_FALSE(spell.LiveSpelling());
  EXPECT_FALSE(spell.LiveCorrect());
  // Starts as true to show that the dispatcher writes its own false when there is no rule, and
  // does not leave the caller's value standing.
  bool ignore = true;
  spell.IgnorePreChar('<', nullptr, ignore);
  EXPECT_FALSE(ignore);
  ignore = true;
  spell.IgnorePreWord("http", nullptr, ignore);
  EXPECT_FALSE(ignore);
  EXPECT_FALSE(spell.IgnorePostWord("NASA", nullptr));
  EXPECT_FALSE(spell.IgnoreLine(">"));
}

// A custom rule that ignores one word.
class OneWordRule : public TParserIgnoreBase {
 public:
  explicit OneWordRule(int* freed) : freed_(freed) {}
  // Counts the deletions, which shows when the component frees a rule and that it does so once.
  ~OneWordRule() override { ++*freed_; }
  bool IgnoreWordAfter(const AnsiString& word, TControlParser*) override { return word == "qx"; }

 private:
  // Borrowed; the counter must outlive the rule, whose destructor writes to it.
  int* freed_;
};

TEST_F(RulesFixture, CustomRulesArriveLastAndSurviveAnUnforcedRebuild) {
  int freed = 0;
  spell.OnAddCustomIgnore = [&](TObject*) { spell.AddIgnoreRule(new OneWordRule(&freed)); };
  Load(1699);
  EXPECT_EQ(Kinds(PostList(spell)), (std::vector<AnsiString>{"url", "abbrev", "custom"}));
  EXPECT_TRUE(spell.IgnorePostWord("qx", nullptr));
  // Kept to compare identity: an unforced rebuild must leave this very object in place, not an
  // equal new one.
  TParserIgnore* custom = spell.PostRules[2];

  spell.RebuildIgnoreRules(false);  // same option set: nothing happens
  EXPECT_EQ(spell.PostRules[2], custom);
  EXPECT_EQ(freed, 0);

  spell.RebuildIgnoreRules(true);  // forced: the old rules are freed, the event comes again
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(Kinds(PostList(spell)), (std::vector<AnsiString>{"url", "abbrev", "custom"}));

  spell.AddIgnoreRule(spell.PostRules[2]);  // already held: not added twice
  spell.AddIgnoreRule(nullptr);
  EXPECT_EQ(spell.PostRules.Count(), 3);
  // Clearing here matters to the test as well: the fixture outlives the local counter, and a rule
  // freed with the fixture would write to a variable that is gone.
  spell.ClearIgnoreRules();
  EXPECT_EQ(freed, 2);
  EXPECT_TRUE(spell.PreRules.empty());
}

// An application's address rule that also claims the character "#".
class HashAndAddressRule : public TURLIgnore {
 public:
  // Only the character hook is replaced; the address matching stays that of the base class.
  bool IgnoreChar(unsigned char ch, TControlParser*) override { return ch == '#'; }
};

TEST_F(RulesFixture, ACharacterRuleIsAskedAtEveryCharacterWhateverItDerivesFrom) {
  spell.OnAddCustomIgnore = [&](TObject*) { spell.AddIgnoreRule(new HashAndAddressRule()); };
  Load(1699);  // the address rule of ours, which claims no character, then the application's
  ASSERT_EQ(spell.PreRules.size(), 2u);
  bool ignore = false;
  spell.IgnorePreChar('#', nullptr, ignore);
  EXPECT_TRUE(ignore);
  // ignore is still true from the call before, so the false shows that each dispatch starts
  // afresh.
  spell.IgnorePreChar('<', nullptr, ignore);
  EXPECT_FALSE(ignore);
  spell.ClearIgnoreRules();
  spell.IgnorePreChar('#', nullptr, ignore);
  EXPECT_FALSE(ignore);
}

TEST_F(RulesFixture, NewQuoteCharsReachTheRuleThroughTheForcedRebuild) {
  Load(Opt(soQuoted));
  ASSERT_EQ(spell.LineRules.size(), 1u);
  EXPECT_TRUE(spell.IgnoreLine("> x"));
  // The option set is unchanged, so an unforced rebuild would keep the rule with its old mark. The
  // new marks replace the old ones: ">" no longer quotes.
  spell.ChangeQuoteChars("!");
  EXPECT_FALSE(spell.IgnoreLine("> x"));
  EXPECT_TRUE(spell.IgnoreLine("! x"));
}

TEST(IgnoreRulesRebuild, NothingBeforeTheStoreIsLoaded) {
  TLexiumSpellBase spell(nullptr);
  // Even a forced rebuild waits for the store, whose options are not known yet.
  spell.RebuildIgnoreRules(true);
  EXPECT_EQ(spell.PostRules.Count(), 0);
  EXPECT_FALSE(spell.ConfigStore->IsLoaded);
}

}  // namespace
}  // namespace lexium

namespace lexium {
namespace {

// Texts made of the characters the rules look at: every run ends with fewer words than
// characters, whatever the rules skip.
TEST(IgnoreRulesRandomTexts, EveryRunEnds) {
  const char alphabet[] = "<>!-%?&@:/\\w. \n\"'ae1>";
  TLexiumSpellBase spell(nullptr);
  LoadFirstRun(spell, 0x07FC);
  // A fixed seed makes every run produce the same texts, so a failing one can be repeated.
  std::uint32_t seed = 12345;
  for (int round = 0; round < 2000; ++round) {
    AnsiString text;
    const int length = static_cast<int>(seed % 40);
    for (int i = 0; i < length; ++i) {
      // Unsigned arithmetic wraps at 32 bits, as this generator needs. The character comes from
      // the upper bits, because the low bits of such a generator repeat after a short period. The
      // -1 leaves out the terminating zero.
      seed = seed * 1103515245u + 12345u;
      text += alphabet[(seed >> 16) % (sizeof(alphabet) - 1)];
    }
    TStringParser parser;
    parser.AttachSource(&text);
    spell.Tokenizer->StartParse(&parser, 2);
    int words = 0;
    for (AnsiString word;; ++words) {
      spell.Tokenizer->NextWord(&parser, word);
      // Stopping at length + 1 words makes an endless run fail the comparison below instead of
      // hanging.
      if (word.empty() || words > length) break;
      // The verdict does not matter here; the call lets the rules work on the parser between two
      // words, as they do in a real check.
      spell.IgnorePostWord(word, &parser);
    }
    EXPECT_LE(words, length) << text;
  }
}

}  // namespace
}  // namespace lexium
