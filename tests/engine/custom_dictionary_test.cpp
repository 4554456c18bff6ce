/*
 * Drives a user dictionary of ignore, exclude and auto-correct words through its whole life and
 * checks both its answers and the exact bytes it leaves on disk. Opening a path checks the name
 * and header, the first call that needs words loads the body, and unloading or an explicit save
 * writes pending changes, merging them into the file if another instance has rewritten it. Most
 * tests run on in-memory fake files, so they can inject write, lock and read failures, count
 * writes and damage bytes directly. Later tests use real files, child processes and a command-line
 * tool. Because loading is lazy, many tests make one look-up before changing the file: that call
 * fixes which contents the dictionary starts from.
 */
#include "engine/custom_dictionary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "engine/word_hash.h"
#include "platform/fake_file_services.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/user_path.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/child_processes.h"
#include "tests/support/spell_fixture.h"
#include "tools/writers/custom_dictionary_writer.h"

namespace lexium {
namespace {

using writers::CustomDictionaryBytes;
using writers::CustomDictionaryEntry;
using writers::CustomDictionaryImage;
using writers::MakeCustomDictionaryImage;

// The one path shared by the fixture's helpers. Two dictionaries opened on it stand for two
// programs working on the same file.
const AnsiString kPath = "u\\user.adu";

// Reads a little-endian 32-bit number by hand, highest byte first, so the result depends on
// neither the host's byte order nor alignment. The cast to unsigned char keeps bytes from 0x80 up
// from being sign-extended into the higher ones. Bytes FF FF FF FF give -1, the deleted mark in a
// table slot.
std::int32_t I32At(const std::string& data, std::size_t offset) {
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(data[offset + i]);
  return static_cast<std::int32_t>(u);
}

// Gives a different word for each number, such as "w17" for 17, so tests can make thousands of
// words and name any of them again without keeping a list.
AnsiString NumberedWord(int i) { return AnsiString("w").append(std::to_string(i)); }

// GoogleTest builds a new fixture object for each test, so files, write counts and injected faults
// never carry over from one test to the next.
class CustomDictionaryTest : public ::testing::Test {
 protected:
  platform::ScopedFakeFiles scoped_;
  // Must stay declared after scoped_, because members are initialized in declaration order and
  // this reference is bound to a part of it.
  platform::FakeFileServices& fs_ = scoped_.fake;

  std::string& File() { return fs_.files[kPath]; }
  // A dictionary pointed at kPath, not yet loaded.
  std::unique_ptr<TCustomDictionary> Open(const AnsiString& path = kPath) {
    // A refused path shows up as an empty FilePath(), not as a null pointer, so tests that depend
    // on the file being accepted check FilePath() themselves.
    auto dict = std::make_unique<TCustomDictionary>();
    dict->OpenCustomFile(path);
    return dict;
  }
};

// ---- file format ------------------------------------------------------------------------

TEST_F(CustomDictionaryTest, NewFileHoldingAbcIsTheDocumented1174Bytes) {
  {
    // No file exists yet, so the first addition starts from an empty body. The inner block makes
    // the destructor run, and with it the write, before the bytes are examined.
    auto dict = Open();
    ASSERT_EQ(dict->FilePath(), kPath);
    ASSERT_TRUE(dict->AddIgnore("abc"));
  }  // unloading writes it
  const std::string& data = File();
  // The size adds up as 141 header bytes, 20 for five counts, 4 * 251 = 1004 for the table, 4 for
  // the pool length and 5 for the pool: 1174.
  ASSERT_EQ(data.size(), 1174u);
  EXPECT_EQ(data.substr(0, 35), "Lexium User Dictionary, Version 4.1");
  EXPECT_EQ(data[139], '\0');
  EXPECT_EQ(data[140], '\x1A');
  EXPECT_EQ(I32At(data, 141), 1);
  EXPECT_EQ(I32At(data, 145), 0);
  EXPECT_EQ(I32At(data, 149), 0);
  EXPECT_EQ(I32At(data, 153), 1);
  EXPECT_EQ(I32At(data, 157), 251);
  // A slot holds 0 when free, otherwise the pool offset of its word. "abc" belongs in slot 241,
  // and its offset is 1 because the kind byte sits at 0. Offsets of words therefore start at 1,
  // which leaves 0 usable as the free mark.
  for (int slot = 0; slot < 251; ++slot)
    EXPECT_EQ(I32At(data, 161 + 4 * slot), slot == 241 ? 1 : 0) << slot;
  EXPECT_EQ(I32At(data, 1165), 5);
  // A pool entry is a kind byte, the word and a closing zero: 1 + 3 + 1 = 5 bytes. The explicit
  // length is needed, as the string constructor would otherwise stop at that zero.
  EXPECT_EQ(data.substr(1169), std::string("Iabc\0", 5));
  // Ties the engine to the separate writer. Later tests build their input and expected output with
  // the writer, so they rely on both agreeing byte for byte.
  EXPECT_EQ(data, CustomDictionaryBytes({{'I', "abc", ""}}));
}

// Loading a path that has no file counts as a change in itself, so the unload creates the file
// even though no word was added.
TEST_F(CustomDictionaryTest, MissingFileLoadedAndUnchangedIsWrittenEmpty) {
  {
    auto dict = Open();
    dict->SetDictLoaded(true);
    EXPECT_TRUE(dict->HasChanges());
    EXPECT_EQ(dict->FileDate(), 0);
  }
  const std::string& data = File();
  // An empty dictionary has no table at all: 141 header bytes, five zero counts (20 bytes) and a
  // zero pool length (4 bytes) make 165.
  ASSERT_EQ(data.size(), 165u);
  EXPECT_EQ(data.substr(0, 141), lexium::UserDictionaryBanner(65001) + std::string("\0\x1A", 2));
  EXPECT_EQ(data.substr(141), std::string(24, '\0'));
}

// The header is the banner plus two bytes, a zero and 0x1A: 119 + 2 = 121 for version 4.0 and 139
// + 2 = 141 for 4.1. The counts start right behind it, so a banner of another length would shift
// every later offset.
TEST_F(CustomDictionaryTest, BannersHaveTheirFixedLengths) {
  EXPECT_EQ(UserDictionaryBanner(0).size(), 119u);
  EXPECT_EQ(UserDictionaryBanner(65001).size(), 139u);
  EXPECT_EQ(UserDictionaryHeaderSize(0), 121u);
  EXPECT_EQ(UserDictionaryHeaderSize(65001), 141u);
}

// Both versions come back as they were: 4.0 with texts unconverted, 4.1 in UTF-8, and the
// engine's file equals the writer's for the same additions.
TEST_F(CustomDictionaryTest, BothVersionsRoundTrip) {
  // The code page selects the version: 0 writes 4.0, where the accented letter stays the single
  // byte E9, and 65001 (UTF-8) writes 4.1, where it becomes C3 A9.
  struct Case {
    std::uint32_t code_page;
    const char* cafe_bytes;
  } cases[] = {{0, "caf\xE9"}, {65001, "caf\xC3\xA9"}};
  for (const Case& c : cases) {
    const std::vector<CustomDictionaryEntry> before = {
        {'I', "caf\xE9", ""}, {'E', "teh", ""}, {'A', "recieve", "receive"}};
    File() = CustomDictionaryBytes(before, c.code_page);
    {
      auto dict = Open();
      // The look-up uses the engine's one-byte text in both cases. Conversion to and from the
      // stored form happens inside the dictionary, so callers never need to know the file's
      // version.
      EXPECT_TRUE(dict->HasIgnoreWord("caf\xE9"));
      EXPECT_EQ(dict->DictCodePage(), c.code_page);
      EXPECT_TRUE(dict->HasExcludeWord("teh"));
      AnsiString replacement;
      EXPECT_TRUE(dict->GetAutoCorrect("recieve", replacement));
      EXPECT_EQ(replacement, "receive");
      ASSERT_TRUE(dict->AddIgnore("na\xEFve"));
    }
    // An added word goes to the end of the pool, so the expected file is the old entries followed
    // by the new one. Any other order would change the offsets and fail the byte comparison.
    std::vector<CustomDictionaryEntry> after = before;
    after.push_back({'I', "na\xEFve", ""});
    EXPECT_EQ(File(), CustomDictionaryBytes(after, c.code_page)) << c.code_page;
    // Looks for the raw stored bytes as well, which the comparison with the writer alone would not
    // prove if both sides converted wrongly in the same way.
    EXPECT_NE(File().find(c.cafe_bytes), std::string::npos) << c.code_page;
  }
}

// ---- hash table -------------------------------------------------------------------------

TEST_F(CustomDictionaryTest, TableGrowsPastSeveralSizesAndFindsEveryEntry) {
  TCustomDictionary dict;  // in memory
  // The table grows as soon as four times the word count would exceed its size. 62 words need 248
  // slots and fit in 251, while 63 need 252 and move to 509. Likewise 127 need 508 and fit, and
  // 128 need 512 and move to 1021. The steps sit on both sides of these limits.
  const struct {
    int words;
    std::int32_t size;
  } steps[] = {{1, 251}, {62, 251}, {63, 509}, {127, 509}, {128, 1021}, {4000, 16381}};
  int added = 0;
  for (const auto& step : steps) {
    for (; added < step.words; ++added) ASSERT_TRUE(dict.AddIgnore(NumberedWord(added)));
    EXPECT_EQ(dict.TableSize(), step.size) << step.words;
    // Looks up every word again after each step, since growing places all entries in new slots and
    // a single misplaced one would no longer be found.
    for (int i = 0; i < added; ++i) ASSERT_TRUE(dict.HasIgnoreWord(NumberedWord(i))) << i;
    EXPECT_FALSE(dict.HasIgnoreWord(NumberedWord(added)));
  }
  EXPECT_EQ(dict.WordTotal(), 4000);
  for (int i = 0; i < 4000; ++i) ASSERT_TRUE(dict.RemoveIgnore(NumberedWord(i)));
  EXPECT_EQ(dict.TableSize(), 16381);  // removal never shrinks
  EXPECT_EQ(dict.WordTotal(), 0);
  EXPECT_EQ(dict.IgnoreEntryCount(), 0);
}

// The pool grows by 65535 bytes at a time. Reaching 140000 bytes passes two steps (131070), so the
// capacity must end at three: 196605.
TEST_F(CustomDictionaryTest, PoolGrowsInStepsAndKeepsItsEntries) {
  TCustomDictionary dict;
  ASSERT_TRUE(dict.AddIgnore("a"));
  EXPECT_EQ(dict.PoolCapacity(), 65535);
  std::vector<AnsiString> words;
  for (int i = 0; dict.PoolLength() < 140000; ++i) {
    // 480 letters plus at most three digits stay below the 500-character limit, while filling the
    // pool with only about 290 words.
    words.push_back(AnsiString(480, 'x') + std::to_string(i));
    ASSERT_TRUE(dict.AddExclude(words.back()));
  }
  EXPECT_EQ(dict.PoolCapacity(), 3 * 65535);
  for (const AnsiString& w : words) ASSERT_TRUE(dict.HasExcludeWord(w));
  // The oldest entry sits at the front of the pool and has been through every enlargement, so it
  // shows that earlier contents are carried over.
  EXPECT_TRUE(dict.HasIgnoreWord("a"));
}

// Removals leave deleted marks until a run meets no free slot; the table is then placed
// anew, and a model of the words must agree with the dictionary at every step.
TEST_F(CustomDictionaryTest, AddAndRemoveChurnKeepsEveryLookUpRight) {
  TCustomDictionary dict;
  std::set<AnsiString> model;
  int next = 0;
  // 60 words stay under the 63 that would enlarge the table. That leaves 251 - 60 = 191 slots for
  // free and deleted marks, far fewer than the 3000 removals that follow, so the marks must be
  // reused or cleared along the way.
  for (; next < 60; ++next) {
    ASSERT_TRUE(dict.AddIgnore(NumberedWord(next)));
    model.insert(NumberedWord(next));
  }
  for (int round = 0; round < 3000; ++round) {
    // Takes the first word in string order, not the oldest: "w10" sorts before "w2". Removals are
    // thus spread over the table differently from the additions.
    const AnsiString gone = *model.begin();
    ASSERT_TRUE(dict.RemoveIgnore(gone));
    model.erase(gone);
    EXPECT_FALSE(dict.HasIgnoreWord(gone));
    ASSERT_TRUE(dict.AddIgnore(NumberedWord(next)));
    model.insert(NumberedWord(next++));
    // Growth must depend on live words. If deleted marks counted too, this steady exchange of one
    // word for another would enlarge the table without end.
    ASSERT_EQ(dict.TableSize(), 251);  // live words stay at 60
  }
  for (const AnsiString& w : model) EXPECT_TRUE(dict.HasIgnoreWord(w)) << w;
  // Goes through every word ever added, 3060 in all. Those no longer in the model must stay
  // unknown, which would fail if placing the table anew brought a deleted entry back.
  for (int i = 0; i < next; ++i) {
    if (!model.count(NumberedWord(i))) {
      ASSERT_FALSE(dict.HasIgnoreWord(NumberedWord(i))) << i;
    }
  }
  EXPECT_EQ(dict.WordTotal(), 60);
  EXPECT_EQ(dict.IgnoreEntryCount(), 60);
  // The stored table was placed anew at some point: it still has free slots.
  ASSERT_TRUE(dict.SaveDictionary(kPath));
  // The table is private to the dictionary, so its state is read from the saved bytes: 0 is a free
  // slot, -1 a deleted one, and slots begin at 141 + 20 = 161.
  int free_slots = 0, deleted = 0;
  for (int slot = 0; slot < 251; ++slot) {
    const std::int32_t v = I32At(File(), 161 + 4 * slot);
    free_slots += v == 0;
    deleted += v == -1;
  }
  EXPECT_GT(free_slots, 0);
  // Each remaining slot is either free or deleted, so exactly 60 slots hold references and no word
  // occupies two.
  EXPECT_EQ(free_slots + deleted, 251 - 60);
}

// ---- kinds, case and limits -------------------------------------------------------------

TEST_F(CustomDictionaryTest, KindRulesAndCase) {
  // A word has one kind at a time across the whole dictionary: while "teh" is an exclude word it
  // can be neither added nor removed as an ignore word. Matching is by exact case, so "Word" and
  // "WORD" are two entries.
  TCustomDictionary dict;
  ASSERT_TRUE(dict.AddExclude("teh"));
  ASSERT_TRUE(dict.AddAutoCorrect("adn", "and"));
  ASSERT_TRUE(dict.AddIgnore("Word"));
  // The cases share one dictionary and run from top to bottom, so later ones rest on earlier
  // effects: the second "RemoveAutoCorrect" fails because the first worked, and "adn" can become
  // an ignore word only after that. The limit of 500 covers word and replacement together, so 250
  // + 251 = 501 is refused. It is measured in stored bytes: 100 + 150 * 3 = 550 is too long in
  // UTF-8.
  const struct {
    const char* what;
    std::function<bool()> op;
    bool expected;
  } cases[] = {
      {"AddIgnore of an E word", [&] { return dict.AddIgnore("teh"); }, false},
      {"RemoveIgnore of an E word", [&] { return dict.RemoveIgnore("teh"); }, false},
      {"HasIgnoreWord of an E word", [&] { return dict.HasIgnoreWord("teh"); }, false},
      {"HasExcludeWord", [&] { return dict.HasExcludeWord("teh"); }, true},
      {"AddExclude of an A word", [&] { return dict.AddExclude("adn"); }, false},
      {"AddAutoCorrect of an I word", [&] { return dict.AddAutoCorrect("Word", "x"); }, false},
      {"HasIgnoreWord other case", [&] { return dict.HasIgnoreWord("word"); }, false},
      {"AddIgnore other case", [&] { return dict.AddIgnore("WORD"); }, true},
      {"AddIgnore again", [&] { return dict.AddIgnore("Word"); }, false},
      {"AddIgnore empty", [&] { return dict.AddIgnore(""); }, false},
      {"AddIgnore with a zero byte", [&] { return dict.AddIgnore(AnsiString("a\0b", 3)); }, false},
      {"AddIgnore 500 characters", [&] { return dict.AddIgnore(AnsiString(500, 'x')); }, true},
      {"AddIgnore 501 characters", [&] { return dict.AddIgnore(AnsiString(501, 'y')); }, false},
      {"AddAutoCorrect 250 + 251",
       [&] { return dict.AddAutoCorrect(AnsiString(250, 'a'), AnsiString(251, 'b')); }, false},
      // 200 euro signs take 600 bytes in UTF-8: they do not fit and are refused.
      {"AddIgnore too long in UTF-8", [&] { return dict.AddIgnore(AnsiString(200, '\x80')); },
       false},
      {"AddAutoCorrect replacement too long in UTF-8",
       [&] { return dict.AddAutoCorrect(AnsiString(100, 'c'), AnsiString(150, '\x80')); }, false},
      {"RemoveExclude of a missing word", [&] { return dict.RemoveExclude("nope"); }, false},
      {"RemoveAutoCorrect", [&] { return dict.RemoveAutoCorrect("adn"); }, true},
      {"RemoveAutoCorrect again", [&] { return dict.RemoveAutoCorrect("adn"); }, false},
      {"AddIgnore of a removed word", [&] { return dict.AddIgnore("adn"); }, true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.op(), c.expected) << c.what;
  // Looking up a word too long to be stored is an ordinary miss, not an error.
  EXPECT_FALSE(dict.HasIgnoreWord(AnsiString(200, '\x80')));
  EXPECT_EQ(dict.WordTotal(), 5);  // teh, Word, WORD, 500 x, adn
}

TEST_F(CustomDictionaryTest, VersionFourZeroStoresEveryEngineCharacter) {
  // The version of the existing file decides the encoding. In 4.0 each character takes one byte,
  // so the same 200 euro signs that are refused at 600 bytes in UTF-8 fit here in 200.
  File() = CustomDictionaryBytes({}, 0);
  auto dict = Open();
  EXPECT_TRUE(dict->AddIgnore(AnsiString(200, '\x80')));
  EXPECT_TRUE(dict->HasIgnoreWord(AnsiString(200, '\x80')));
}

// Two rules meet here: a failed search by word leaves the caller's replacement as it was, while a
// fetch by index with no entry behind it clears its outputs. Callers must not expect the second
// from the first.
TEST_F(CustomDictionaryTest, LookUpsThatFindNothingLeaveTheirArgumentsAlone) {
  TCustomDictionary dict;
  AnsiString replacement = "kept", word = "x";
  EXPECT_FALSE(dict.GetAutoCorrect("none", replacement));
  EXPECT_EQ(replacement, "kept");
  dict.GetAutoCorrectPair(0, replacement, word);
  EXPECT_EQ(replacement, "");
  EXPECT_EQ(word, "");
  ASSERT_TRUE(dict.AddIgnore("one"));
  // With one entry, index 1 is just past the end, 2 lies further out and -1 is negative. None of
  // them may reach the list.
  for (const std::int32_t index : {1, 2, -1}) {
    // Refilled before each fetch, so the empty result must come from that call and not be left
    // over from the one before.
    word.assign(1, 'x');
    dict.GetIgnoreWord(index, word);
    EXPECT_EQ(word, "") << index;
  }
  dict.GetIgnoreWord(0, word);
  EXPECT_EQ(word, "one");
}

TEST_F(CustomDictionaryTest, EnumerationFollowsTheTableAndTakesLaterAdditions) {
  TCustomDictionary dict;
  ASSERT_TRUE(dict.AddIgnore("abc"));
  ASSERT_TRUE(dict.AddAutoCorrect("adn", "and"));
  ASSERT_TRUE(dict.AddExclude("teh"));
  // Asking for a count builds the index lists on demand, one per kind. The state of these lists is
  // what the rest of the test follows.
  EXPECT_EQ(dict.IgnoreEntryCount(), 1);
  EXPECT_EQ(dict.ExcludeEntryCount(), 1);
  EXPECT_EQ(dict.AutoCorrectEntryCount(), 1);
  ASSERT_TRUE(dict.IndexListsBuilt());
  ASSERT_TRUE(dict.AddIgnore("xyz"));  // appended to the built lists
  EXPECT_TRUE(dict.IndexListsBuilt());
  EXPECT_EQ(dict.IgnoreEntryCount(), 2);
  AnsiString word, replacement;
  // "xyz" has index 1 because it was appended to a list already built. Lists built afresh take the
  // order of the table slots, so an index must not be kept across a rebuild.
  dict.GetIgnoreWord(1, word);
  EXPECT_EQ(word, "xyz");
  // The replacement is the first output and the word the second, the reverse of AddAutoCorrect's
  // order. Both are strings, so a swap would compile unnoticed.
  dict.GetAutoCorrectPair(0, replacement, word);
  EXPECT_EQ(word, "adn");
  EXPECT_EQ(replacement, "and");
  dict.GetExcludeWord(0, word);
  EXPECT_EQ(word, "teh");
  // A removal discards the lists instead of editing them, and the next count builds them again
  // from the table.
  ASSERT_TRUE(dict.RemoveIgnore("abc"));
  EXPECT_FALSE(dict.IndexListsBuilt());
  EXPECT_EQ(dict.IgnoreEntryCount(), 1);
}

// Without a path there is nothing to merge with or write to. Saving therefore succeeds by clearing
// the change flag alone, and unloading loses the words for good.
TEST_F(CustomDictionaryTest, InMemoryDictionaryIsNeverWrittenAndEmptiesOnUnload) {
  TCustomDictionary dict;
  ASSERT_TRUE(dict.AddIgnore("abc"));
  EXPECT_TRUE(dict.HasChanges());
  EXPECT_TRUE(dict.NewIgnoreWords().Empty());  // no file, no change tracking
  EXPECT_TRUE(dict.SaveChanges());
  EXPECT_FALSE(dict.HasChanges());
  dict.SetDictLoaded(false);
  EXPECT_FALSE(dict.HasIgnoreWord("abc"));
  // Both checks are needed: the first shows that no write was attempted, the second that no file
  // came into being in another way.
  EXPECT_EQ(fs_.writes, 0);
  EXPECT_TRUE(fs_.files.empty());
}

// ---- change tracking and saving ---------------------------------------------------------

TEST_F(CustomDictionaryTest, ChangesAreTrackedPerKindInOrder) {
  // Follows one word through both lists. Adding "b" records it as new, removing it takes that
  // record back and notes a drop, and adding it again records it as new once more. The drop stays
  // listed, so a merge first removes the word from the file and then adds it.
  auto dict = Open();
  ASSERT_TRUE(dict->TrackChanges());
  ASSERT_TRUE(dict->AddIgnore("b"));
  ASSERT_TRUE(dict->AddAutoCorrect("adn", "and"));
  ASSERT_TRUE(dict->RemoveIgnore("b"));
  ASSERT_TRUE(dict->AddIgnore("b"));
  EXPECT_EQ(dict->NewIgnoreWords().CommaText(), "b");  // the removal took back the first
  EXPECT_EQ(dict->DroppedIgnoreWords().CommaText(), "b");
  EXPECT_EQ(dict->NewAutoCorrectWords().CommaText(), "adn");
  EXPECT_EQ(dict->NewAutoCorrectReplacements().CommaText(), "and");
  EXPECT_EQ(dict->IgnoreTotal(), 1);
  // A successful save empties the pending lists. Left in place, they would be replayed at the next
  // merge and could undo what another program did in between.
  EXPECT_TRUE(dict->SaveChanges());
  EXPECT_TRUE(dict->NewIgnoreWords().Empty());
  EXPECT_FALSE(dict->HasChanges());
}

TEST_F(CustomDictionaryTest, SaveMergesWithAnotherProgramsChanges) {
  File() = CustomDictionaryBytes({{'I', "old", ""}, {'I', "gone", ""}});
  auto here = Open();
  // This look-up is what loads the body. Without it, the dictionary would first read the file
  // after the other instance had written, and there would be nothing to merge.
  ASSERT_TRUE(here->HasIgnoreWord("old"));
  {
    auto other = Open();
    ASSERT_TRUE(other->AddIgnore("theirs"));
    ASSERT_TRUE(other->AddExclude("nope"));
  }  // the other instance writes first
  ASSERT_TRUE(here->AddIgnore("mine"));
  ASSERT_TRUE(here->AddAutoCorrect("adn", "and"));
  ASSERT_TRUE(here->RemoveIgnore("gone"));
  ASSERT_TRUE(here->RemoveIgnore("old"));
  ASSERT_TRUE(here->AddIgnore("old"));  // removed and added again: the addition came last
  // The file no longer matches what was loaded, so the save reads its present contents, applies
  // the changes made here and writes the result. Writing the body from memory would lose "theirs"
  // and "nope".
  ASSERT_TRUE(here->SaveChanges());
  EXPECT_FALSE(here->HasIgnoreWord("theirs"));  // it does not take in the other's entries

  // A third instance reads the file from scratch, so the checks see what was stored rather than
  // what "here" holds in memory.
  auto check = Open();
  EXPECT_TRUE(check->HasIgnoreWord("theirs"));
  EXPECT_TRUE(check->HasExcludeWord("nope"));
  EXPECT_TRUE(check->HasIgnoreWord("mine"));
  AnsiString replacement;
  EXPECT_TRUE(check->GetAutoCorrect("adn", replacement));
  EXPECT_EQ(replacement, "and");
  EXPECT_FALSE(check->HasIgnoreWord("gone"));
  EXPECT_TRUE(check->HasIgnoreWord("old"));
}

// The order of changes decides, in a merge as in memory: what was added last is kept, what
// was removed last is gone, also after a clear that dropped the word under another kind.
TEST_F(CustomDictionaryTest, MergeKeepsTheLastChangeOfEachWord) {
  // Both words are in the file before anyone changes it, and the other instance writes them back
  // unchanged. They can disappear as ignore words only if the merge replays the clear.
  File() = CustomDictionaryBytes({{'I', "both", ""}, {'I', "kind", ""}});
  auto here = Open();
  ASSERT_TRUE(here->AddIgnore("late"));
  ASSERT_TRUE(here->RemoveIgnore("late"));  // added, then removed: gone
  ASSERT_TRUE(here->RemoveIgnore("both"));
  ASSERT_TRUE(here->AddIgnore("both"));     // removed, then added: kept
  // The clear drops everything added or kept so far, including "both", which had just been added
  // again. For the merge it has to act as a removal of each of these words at this point in the
  // order.
  here->ClearDictionary();
  // A word may have only one kind, so the merge must take "kind" out as an ignore word before it
  // can add it as an exclude word. In the opposite order the addition would be refused.
  ASSERT_TRUE(here->AddExclude("kind"));    // cleared as 'I', added as 'E'
  {
    auto other = Open();
    ASSERT_TRUE(other->AddIgnore("theirs"));
  }
  ASSERT_TRUE(here->SaveChanges());
  auto check = Open();
  EXPECT_FALSE(check->HasIgnoreWord("late"));
  EXPECT_FALSE(check->HasIgnoreWord("both"));  // the clear came after its addition
  EXPECT_FALSE(check->HasIgnoreWord("kind"));
  EXPECT_TRUE(check->HasExcludeWord("kind"));
  EXPECT_TRUE(check->HasIgnoreWord("theirs"));
}

// A dictionary's own save is the file as it knows it: the next save writes its changes
// instead of merging them into its own earlier file as if another program had written it.
TEST_F(CustomDictionaryTest, SaveAfterItsOwnSaveWritesWithoutMerging) {
  File() = CustomDictionaryBytes({{'I', "word", ""}});
  auto dict = Open();
  ASSERT_TRUE(dict->AddIgnore("first"));
  ASSERT_TRUE(dict->SaveChanges());
  // The first save left "word" and "first" in the file, so both the file and the record of it must
  // be up to date when the clear is saved.
  dict->ClearDictionary();
  ASSERT_TRUE(dict->AddExclude("word"));
  ASSERT_TRUE(dict->SaveChanges());
  auto check = Open();
  EXPECT_TRUE(check->HasExcludeWord("word"));
  EXPECT_FALSE(check->HasIgnoreWord("word"));
  EXPECT_FALSE(check->HasIgnoreWord("first"));
  // The total catches leftovers that the separate look-ups would miss: only "word", now as an
  // exclude word, may remain.
  EXPECT_EQ(check->WordTotal(), 1);
}

TEST_F(CustomDictionaryTest, SecondSaveOfOneLoadingReplaysOnlyNewChanges) {
  auto dict = Open();
  ASSERT_TRUE(dict->AddIgnore("first"));
  ASSERT_TRUE(dict->SaveChanges());  // the missing file is created
  // Counted after the first save, so the expected growth of two is made up of the other instance's
  // unload and the second save here.
  const int writes = fs_.writes;
  {
    auto other = Open();
    ASSERT_TRUE(other->AddIgnore("theirs"));
  }
  ASSERT_TRUE(dict->AddIgnore("second"));
  ASSERT_TRUE(dict->SaveChanges());
  EXPECT_EQ(fs_.writes, writes + 2);
  auto check = Open();
  for (const char* w : {"first", "theirs", "second"}) EXPECT_TRUE(check->HasIgnoreWord(w)) << w;
}

// A write that fails, or a lock that another program does not let go of in time.
TEST_F(CustomDictionaryTest, FailedWriteKeepsTheOldFileAndThePendingChanges) {
  // Each fault is a switch that takes on or off, so the same steps run once with failing writes
  // and once with a lock that cannot be taken. A lock lives beside the dictionary, under its path
  // plus ".lock".
  const std::function<void(bool)> faults[] = {
      [&](bool on) { fs_.fail_writes = on; },
      [&](bool on) {
        fs_.lock_faults.clear();
        if (on) fs_.lock_faults[kPath + ".lock"] = platform::LockStatus::TimedOut;
      },
  };
  for (const auto& fault : faults) {
    // The file is reset for each fault, because the previous pass ended with a successful save
    // that added "new".
    File() = CustomDictionaryBytes({{'I', "old", ""}});
    const std::string before = File();
    auto dict = Open();
    ASSERT_TRUE(dict->AddIgnore("new"));
    // Switched on only after the addition has loaded the body, so the failure hits the save and
    // not the opening.
    fault(true);
    EXPECT_FALSE(dict->SaveChanges());
    EXPECT_FALSE(dict->SaveDictionary(kPath));
    EXPECT_EQ(File(), before);
    EXPECT_TRUE(dict->HasChanges());
    // The pending list must survive along with the flag. With the flag alone, a later merge would
    // have no record of what to replay.
    EXPECT_EQ(dict->NewIgnoreWords().Count(), 1);
    // An unload cannot write them either: the body stays loaded, with the changes.
    dict->SetDictLoaded(false);
    EXPECT_TRUE(dict->HasChanges());
    EXPECT_TRUE(dict->HasIgnoreWord("new"));
    EXPECT_EQ(File(), before);
    fault(false);
    // Once the fault is gone the same dictionary can save without any further change, which shows
    // that nothing was lost in the failed attempts.
    EXPECT_TRUE(dict->SaveChanges());
    // No lock may remain held, whichever way the earlier attempts failed, as it would keep other
    // programs from saving.
    EXPECT_TRUE(fs_.held_locks.empty());
    auto check = Open();
    EXPECT_TRUE(check->HasIgnoreWord("old"));
    EXPECT_TRUE(check->HasIgnoreWord("new"));
  }
}

TEST_F(CustomDictionaryTest, FailedMergeKeepsTheOtherProgramsFile) {
  File() = CustomDictionaryBytes({{'I', "old", ""}});
  auto dict = Open();
  ASSERT_TRUE(dict->AddIgnore("mine"));
  // Replaces the file behind the dictionary's back, after its load, so the save has to take the
  // merging path and fails there at the write.
  File() = CustomDictionaryBytes({{'I', "old", ""}, {'I', "theirs", ""}});
  const std::string theirs = File();
  fs_.fail_writes = true;
  EXPECT_FALSE(dict->SaveChanges());
  // The merged result must replace the file in one step. A failure leaves the other program's
  // version whole, not emptied or half written.
  EXPECT_EQ(File(), theirs);
  fs_.fail_writes = false;
  dict.reset();  // the unload retries
  auto check = Open();
  EXPECT_TRUE(check->HasIgnoreWord("theirs"));
  EXPECT_TRUE(check->HasIgnoreWord("mine"));
}

TEST_F(CustomDictionaryTest, SaveAfterTheFileVanishedWritesItAgain) {
  File() = CustomDictionaryBytes({{'I', "old", ""}});
  auto dict = Open();
  ASSERT_TRUE(dict->AddIgnore("new"));
  // With the file gone there is nothing to merge with, so the whole body from memory is written.
  // Replaying only the changes would store "new" and lose "old".
  fs_.files.erase(kPath);
  ASSERT_TRUE(dict->SaveChanges());
  auto check = Open();
  EXPECT_TRUE(check->HasIgnoreWord("old"));
  EXPECT_TRUE(check->HasIgnoreWord("new"));
}

// Opening a path without a file checks that one could be created there. If not, the name is
// refused at once, so the user does not collect words that could never be saved.
TEST_F(CustomDictionaryTest, MissingFileThatCannotBeCreatedIsRefused) {
  fs_.fail_writes = true;
  auto dict = Open();
  EXPECT_EQ(dict->FilePath(), "");
  TDictFile handle;
  EXPECT_FALSE(dict->CheckHeader(kPath, true, handle));
  // An empty path is valid even while writes fail, since a dictionary in memory never touches the
  // disk.
  EXPECT_TRUE(dict->CheckHeader("", true, handle));  // a dictionary in memory
}

// Saving to another path is an export: it writes the full current contents, pending words
// included, but the dictionary's own file has not received them, so they stay pending.
TEST_F(CustomDictionaryTest, SaveDictionaryWritesACopyAndLeavesChangesPending) {
  File() = CustomDictionaryBytes({{'I', "old", ""}});
  auto dict = Open();
  ASSERT_TRUE(dict->AddIgnore("new"));
  ASSERT_TRUE(dict->SaveDictionary("u\\copy.adu"));
  EXPECT_TRUE(dict->HasChanges());
  auto copy = Open("u\\copy.adu");
  EXPECT_TRUE(copy->HasIgnoreWord("old"));
  EXPECT_TRUE(copy->HasIgnoreWord("new"));
}

TEST_F(CustomDictionaryTest, ClearDictionaryIsSavedEvenThroughAMerge) {
  File() = CustomDictionaryBytes({{'I', "a", ""}, {'E', "b", ""}, {'A', "c", "d"}});
  auto dict = Open();
  // The clear is the first call to need the words, so it must load them before dropping them.
  // Otherwise it could not record which words a merge has to remove.
  dict->ClearDictionary();
  EXPECT_TRUE(dict->HasChanges());
  EXPECT_EQ(dict->WordTotal(), 0);
  EXPECT_FALSE(dict->HasIgnoreWord("a"));
  {
    auto other = Open();
    ASSERT_TRUE(other->AddIgnore("theirs"));
  }
  // The merge removes just the words that were cleared here. Emptying the whole file would also
  // take "theirs", and skipping the clear would bring "a", "b" and "c" back.
  ASSERT_TRUE(dict->SaveChanges());
  auto check = Open();
  EXPECT_FALSE(check->HasIgnoreWord("a"));
  EXPECT_FALSE(check->HasExcludeWord("b"));
  AnsiString r;
  EXPECT_FALSE(check->GetAutoCorrect("c", r));
  EXPECT_TRUE(check->HasIgnoreWord("theirs"));
}

// A second clear before the save must not bring back what the first one dropped.
TEST_F(CustomDictionaryTest, TwoClearsBeforeAMergedSaveDropEveryClearedWord) {
  File() = CustomDictionaryBytes({{'I', "a", ""}, {'E', "b", ""}});
  auto dict = Open();
  dict->ClearDictionary();
  ASSERT_TRUE(dict->AddIgnore("kept"));
  // At this point only "kept" is in memory. If the second clear replaced the record of the first
  // instead of adding to it, "a" and "b" would return from the other instance's file.
  dict->ClearDictionary();
  ASSERT_TRUE(dict->AddIgnore("new"));
  {
    auto other = Open();
    ASSERT_TRUE(other->AddIgnore("theirs"));
  }
  ASSERT_TRUE(dict->SaveChanges());
  auto check = Open();
  EXPECT_FALSE(check->HasIgnoreWord("a"));
  EXPECT_FALSE(check->HasExcludeWord("b"));
  EXPECT_FALSE(check->HasIgnoreWord("kept"));
  EXPECT_TRUE(check->HasIgnoreWord("new"));
  EXPECT_TRUE(check->HasIgnoreWord("theirs"));
}

// Another program rewrote the file as version 4.0 while it was loaded here as 4.1.
TEST_F(CustomDictionaryTest, MergeIntoAFileOfTheOtherVersionKeepsEachEncoding) {
  File() = CustomDictionaryBytes({{'I', "caf\xE9", ""}}, 65001);
  auto dict = Open();
  ASSERT_TRUE(dict->AddIgnore("na\xEFve"));
  // The file changes to 4.0 after the load. The literal for the new word is split because a hex
  // escape takes every hex digit that follows: in one piece, the "be" of "ber" would be read as
  // part of the escape.
  File() = CustomDictionaryBytes({{'I', "caf\xE9", ""},
                                  {'I',
                                   "\xFC"
                                   "ber",
                                   ""}},
                                 0);
  ASSERT_TRUE(dict->SaveChanges());
  // The merge leaves the dictionary's own encoding alone while the file keeps its version, so each
  // added word is converted to the encoding of the side that stores it.
  EXPECT_EQ(dict->DictCodePage(), 65001u);
  EXPECT_TRUE(dict->HasIgnoreWord("caf\xE9"));
  auto check = Open();
  for (const char* w : {"caf\xE9",
                        "\xFC"
                        "ber",
                        "na\xEFve"})
    EXPECT_TRUE(check->HasIgnoreWord(w)) << w;
  EXPECT_EQ(check->DictCodePage(), 0u);
}

// A word another program stored with a character the engine code page lacks is found,
// refused again and removed by the text the engine sees, and kept byte for byte.
TEST_F(CustomDictionaryTest, ForeignTextsAreFoundByTheirConvertedText) {
  // "abuk" lies at pool offsets 1 to 4. Its first two letters are exchanged for a two-byte
  // character, so the lengths and references still fit, although the slot was chosen for the old
  // text.
  CustomDictionaryImage image = MakeCustomDictionaryImage({{'I', "abuk", ""}, {'I', "plain", ""}});
  image.pool.replace(1, 2, "\xD0\x96");  // Cyrillic Zhe, no Windows-1252 form
  File() = image.Bytes();
  {
    auto dict = Open();
    // A character the engine cannot express reads as "?", and the word is searched by that
    // converted text, so the entry must be found although its stored bytes differ.
    EXPECT_TRUE(dict->HasIgnoreWord("?uk"));
    EXPECT_FALSE(dict->AddIgnore("?uk"));
    EXPECT_TRUE(dict->HasIgnoreWord("plain"));
    ASSERT_TRUE(dict->AddIgnore("new"));
  }
  // The save triggered by "new" must copy the original bytes. Writing the converted text back
  // would turn the foreign letter into a question mark for good.
  EXPECT_NE(File().find("I\xD0\x96uk"), std::string::npos);
  auto dict = Open();
  EXPECT_TRUE(dict->RemoveIgnore("?uk"));
  EXPECT_FALSE(dict->HasIgnoreWord("?uk"));
  EXPECT_TRUE(dict->HasIgnoreWord("new"));
}

// ---- files that must not be used or written over ----------------------------------------

TEST_F(CustomDictionaryTest, RejectedFileLeavesTheDictionaryAsItWas) {
  File() = CustomDictionaryBytes({{'I', "old", ""}}, 0);
  fs_.files["u\\bad.adu"] = "not a dictionary at all";
  auto dict = Open();
  ASSERT_TRUE(dict->HasIgnoreWord("old"));
  // The new file is checked before the current one is given up. Path, code page and loaded words
  // must all survive the refusal, or the dictionary would be left half switched.
  dict->OpenCustomFile("u\\bad.adu");
  EXPECT_EQ(dict->FilePath(), kPath);
  EXPECT_EQ(dict->DictCodePage(), 0u);
  EXPECT_TRUE(dict->BodyLoaded());
  EXPECT_TRUE(dict->HasIgnoreWord("old"));
}

TEST_F(CustomDictionaryTest, FileThatCannotBeReadIsNeverWrittenOver) {
  File() = CustomDictionaryBytes({{'I', "old", ""}});
  const std::string before = File();
  auto dict = Open();  // the name was accepted while the file could be read
  ASSERT_EQ(dict->FilePath(), kPath);
  // Made unreadable between opening and loading. The path is already accepted, so each later
  // operation has to notice the failed load for itself.
  fs_.unreadable.insert(kPath);
  EXPECT_FALSE(dict->HasIgnoreWord("old"));
  EXPECT_FALSE(dict->BodyLoaded());
  EXPECT_FALSE(dict->AddIgnore("new"));
  dict->ClearDictionary();
  EXPECT_FALSE(dict->SaveDictionary(kPath));
  // Forces the change flag to show that the flag alone is not enough to write: a body that was
  // never loaded would be saved as an empty dictionary over the user's words.
  dict->SetHasChanges(true);
  EXPECT_FALSE(dict->SaveChanges());
  dict.reset();
  EXPECT_EQ(fs_.writes, 0);
  EXPECT_EQ(File(), before);
  auto refused = Open();
  EXPECT_EQ(refused->FilePath(), "");
}

TEST_F(CustomDictionaryTest, FileThatTurnedBadIsNotWrittenOverAtSave) {
  File() = CustomDictionaryBytes({{'I', "old", ""}});
  auto dict = Open();
  ASSERT_TRUE(dict->AddIgnore("new"));
  // Here the body was loaded correctly and the fault appears only at the save, where the contents
  // no longer carry a dictionary header. Both the save and the retry at unload must leave them
  // alone.
  File() = "the user put something else here";
  EXPECT_FALSE(dict->SaveChanges());
  dict.reset();
  EXPECT_EQ(File(), "the user put something else here");
}

// Only the stored table size is damaged: the words are all still in the file. Nothing may
// write over it, neither an addition here nor a merge of another instance's changes.
TEST_F(CustomDictionaryTest, BodyThatCannotBeReadIsNeverWrittenOver) {
  CustomDictionaryImage image = MakeCustomDictionaryImage({{'I', "alpha", ""}, {'E', "beta", ""}});
  // The header is intact, so opening accepts the path. The size is checked only when the body
  // loads, and it must be compared with the data at hand before any memory is reserved for it.
  image.table_size = 0x7FFFFFFF;
  File() = image.Bytes();
  const std::string damaged = File();
  auto dict = Open();
  ASSERT_EQ(dict->FilePath(), kPath);
  EXPECT_FALSE(dict->HasIgnoreWord("alpha"));
  EXPECT_FALSE(dict->BodyLoaded());
  EXPECT_FALSE(dict->AddIgnore("new"));
  EXPECT_FALSE(dict->AddAutoCorrect("adn", "and"));
  dict->ClearDictionary();
  dict->SetHasChanges(true);
  EXPECT_FALSE(dict->SaveChanges());
  dict.reset();
  EXPECT_EQ(File(), damaged);

  // Loaded while good, the file is damaged by another program before the save: the merge
  // must not replace it by the changes made here.
  File() = CustomDictionaryBytes({{'I', "alpha", ""}});
  auto here = Open();
  ASSERT_TRUE(here->AddIgnore("mine"));
  File() = damaged;
  EXPECT_FALSE(here->SaveChanges());
  here.reset();
  EXPECT_EQ(File(), damaged);
  // Assigning to File() bypasses the fake's write counter, so zero means that neither instance
  // attempted a write in either half of the test.
  EXPECT_EQ(fs_.writes, 0);
}

// A body cut short, or whose table refers outside its pool, is handled like one that
// cannot be read: the dictionary stays unloaded and its file as it was, so a repair tool
// still finds every word in it. Other faults of the table load without a crash as an
// empty or repaired dictionary that is not written at unload, and takes new words that
// are then all found.
TEST_F(CustomDictionaryTest, CorruptFilesAreRefusedOrRepairedAndStayUntouched) {
  const std::vector<CustomDictionaryEntry> entries = {
      {'I', "alpha", ""}, {'E', "beta", ""}, {'A', "gama", "gamma"}};
  const CustomDictionaryImage good = MakeCustomDictionaryImage(entries);
  // The table begins behind the header and five 4-byte counts, the pool behind the table and its
  // own 4-byte length. The cuts below are measured from these two places: table_at - 7, for one,
  // ends inside the fourth count.
  const std::size_t table_at = good.header.size() + 20;
  const std::size_t pool_at = table_at + 4 * good.table.size() + 4;
  const std::string good_bytes = good.Bytes();
  // Finds the slot that holds a given pool offset, so a case can damage one word's reference
  // without depending on the hash.
  auto slot_of = [&](std::int32_t ref) {
    for (std::size_t i = 0; i < good.table.size(); ++i)
      if (good.table[i] == ref) return i;
    return std::size_t{0};
  };
  // "Ialpha" with its zero fills bytes 0 to 6, so the next kind byte is at 7 and "beta" at 8. That
  // entry ends at 12, the third kind byte is at 13 and "gama" at 14. With the replacement "gamma"
  // at 19 the pool ends after 25 bytes.
  const std::int32_t alpha = 1, beta = 8, gama = 14;  // pool offsets of the three words
  // The cases fall into two groups. Where data is cut off or a reference leaves the pool, the body
  // is refused as a whole. Where every reference can still be followed, bad entries are skipped
  // and the rest is used.
  struct Case {
    const char* what;
    std::function<std::string()> bytes;
    std::set<AnsiString> found;  // the words that survive
    bool unreadable = false;     // the body cannot be read: the file is kept as it is
  } cases[] = {
      {"header only", [&] { return good_bytes.substr(0, good.header.size()); }, {}, true},
      {"cut in the counts", [&] { return good_bytes.substr(0, table_at - 7); }, {}, true},
      {"cut in the table", [&] { return good_bytes.substr(0, table_at + 100); }, {}, true},
      {"cut before the pool length", [&] { return good_bytes.substr(0, pool_at - 2); }, {}, true},
      {"cut in the pool", [&] { return good_bytes.substr(0, pool_at + 12); }, {}, true},
      {"negative table size",
       [&] {
         auto i = good;
         i.table_size = -251;
         return i.Bytes();
       },
       {},
       true},
      {"huge table size",
       [&] {
         auto i = good;
         i.table_size = 0x7FFFFFFF;
         return i.Bytes();
       },
       {},
       true},
      {"table size 1",
       [&] {
         auto i = good;
         i.table_size = 1;
         return i.Bytes();
       },
       {},
       true},
      {"negative pool length",
       [&] {
         auto i = good;
         i.pool_length = -5;
         return i.Bytes();
       },
       {},
       true},
      {"huge pool length",
       [&] {
         auto i = good;
         i.pool_length = 0x7FFFFFF0;
         return i.Bytes();
       },
       {},
       true},
      {"pool length short of the last entry",
       [&] {
         // The pool itself keeps its 25 bytes, but its stated length of 20 ends inside "gamma",
         // which begins at 19. The stated length is the bound that counts.
         auto i = good;
         i.pool_length = 20;
         return i.Bytes();
       },
       {},
       true},
      {"reference beyond the pool",
       [&] {
         auto i = good;
         i.table[slot_of(beta)] = 5000;
         return i.Bytes();
       },
       {},
       true},
      {"reference at the pool's end",
       [&] {
         // The length, 25, is one past the last byte. It tests the border that a comparison with
         // "greater than" alone would let through.
         auto i = good;
         i.table[slot_of(beta)] = i.pool_length;
         return i.Bytes();
       },
       {},
       true},
      {"reference below -1",
       [&] {
         // Among negative values only -1 has a meaning, the deleted mark. Any other is treated
         // like a reference outside the pool.
         auto i = good;
         i.table[slot_of(alpha)] = -7;
         return i.Bytes();
       },
       {},
       true},
      {"reference onto a kind byte",
       [&] {
         // Points alpha's slot at 7, inside the pool but onto the "E" of the next entry. The byte
         // before it is alpha's closing zero, not a kind, so the entry is skipped, and alpha
         // itself has no reference left.
         auto i = good;
         i.table[slot_of(alpha)] = beta - 1;
         return i.Bytes();
       },
       {"beta", "gama"}},
      {"unterminated word",
       [&] {
         // Removing 7 of 25 bytes leaves 18, so the pool ends right after the last letter of
         // "gama". A search for its closing zero must stop at the end of the pool.
         auto i = good;
         i.pool.resize(i.pool.size() - 7);
         i.pool_length = int(i.pool.size());
         return i.Bytes();
       },
       {},
       true},
      {"unterminated replacement",
       [&] {
         // Only the final zero goes. The word still ends properly, but its replacement runs to the
         // end of the pool, so both texts of an auto-correct entry need the check.
         auto i = good;
         i.pool.pop_back();
         i.pool_length = int(i.pool.size());
         return i.Bytes();
       },
       {},
       true},
      {"bad kind byte",
       [&] {
         // The reference is sound and the text readable, but the kind is unknown, so only "beta"
         // is lost.
         auto i = good;
         i.pool[beta - 1] = 'X';
         return i.Bytes();
       },
       {"alpha", "gama"}},
      {"the same entry twice",
       [&] {
         // Puts a second reference to "alpha" in the next slot, with the modulo wrapping from slot
         // 250 to 0. It must count once; otherwise a removal would leave the twin behind.
         auto i = good;
         i.table[(slot_of(alpha) + 1) % 251] = alpha;
         return i.Bytes();
       },
       {"alpha", "beta", "gama"}},
      {"entry in the wrong slot",
       [&] {
         // Moves the reference three slots away, where a search starting at the word's proper slot
         // could meet a free one first and give up. The load has to place such entries again.
         auto i = good;
         std::swap(i.table[slot_of(alpha)], i.table[(slot_of(alpha) + 3) % 251]);
         return i.Bytes();
       },
       {"alpha", "beta", "gama"}},
      {"table size not prime",
       [&] {
         // Four slots, three words in arbitrary order and one deleted mark. The words can be used
         // only if the table is rebuilt at a proper size, as there is no free slot to end a search
         // either.
         CustomDictionaryImage i = good;
         i.table_size = 4;
         i.table = {gama, alpha, -1, beta};
         return i.Bytes();
       },
       {"alpha", "beta", "gama"}},
      {"table without a free slot",
       [&] {
         // A search for an unknown word normally ends at a free slot. With none left it could
         // circle for ever, so the load must restore some.
         CustomDictionaryImage i = good;
         for (auto& v : i.table)
           if (v == 0) v = -1;
         return i.Bytes();
       },
       {"alpha", "beta", "gama"}},
      {"counts that lie",
       [&] {
         // The stored totals are not relied on. The counts are taken from the entries actually
         // found, which the comparison of WordTotal() with the surviving words confirms below.
         auto i = good;
         i.word_total = -3;
         i.ignore_total = 1 << 30;
         return i.Bytes();
       },
       {"alpha", "beta", "gama"}},
      {"no table, pool present",
       [&] {
         // With no table, no entry is referenced. This loads as an empty dictionary even though
         // the pool still holds 25 bytes of text.
         auto i = good;
         i.table_size = 0;
         i.table.clear();
         return i.Bytes();
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    File() = c.bytes();
    const std::string before = File();
    const int writes = fs_.writes;
    {
      auto dict = Open();
      ASSERT_EQ(dict->FilePath(), kPath);
      dict->SetDictLoaded(true);
      EXPECT_EQ(dict->BodyLoaded(), !c.unreadable);
      // Asks for each word under all three kinds, so the check depends only on whether the word
      // survived and not on what it was.
      for (const char* w : {"alpha", "beta", "gama"}) {
        AnsiString r;
        const bool has =
            dict->HasIgnoreWord(w) || dict->HasExcludeWord(w) || dict->GetAutoCorrect(w, r);
        EXPECT_EQ(has, c.found.count(w) != 0) << w;
      }
      EXPECT_EQ(dict->WordTotal(), static_cast<std::int32_t>(c.found.size()));
      // The total and the three index lists are obtained separately, so their agreement shows that
      // no entry is skipped or counted under two kinds.
      EXPECT_EQ(
          dict->IgnoreEntryCount() + dict->ExcludeEntryCount() + dict->AutoCorrectEntryCount(),
          dict->WordTotal());
      AnsiString word, replacement;
      // No kind has more than one entry here, so indexes 1 and 2 are always past the end. The
      // fetches have no expected value: they only have to stay within the lists.
      for (int i = 0; i < 3; ++i) {
        dict->GetIgnoreWord(i, word);
        dict->GetExcludeWord(i, word);
        dict->GetAutoCorrectPair(i, replacement, word);
      }
      // Loading may have repaired the table in memory, but a repair is not a change by the user
      // and so must not cause a write.
      dict->SetDictLoaded(false);
      EXPECT_EQ(File(), before);
      EXPECT_EQ(fs_.writes, writes);
      if (c.unreadable) {
        EXPECT_FALSE(dict->AddIgnore(NumberedWord(0)));
        dict.reset();
        EXPECT_EQ(File(), before);
        continue;
      }
      // Once the user changes it, it is written, and everything in it is found again.
      for (int i = 0; i < 100; ++i) ASSERT_TRUE(dict->AddIgnore(NumberedWord(i)));
    }
    auto check = Open();
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(check->HasIgnoreWord(NumberedWord(i))) << i;
    AnsiString r;
    // The words that survived the damage must survive the rewrite too, whatever kind they have.
    for (const AnsiString& w : c.found)
      EXPECT_TRUE(check->HasIgnoreWord(w) || check->HasExcludeWord(w) ||
                  check->GetAutoCorrect(w, r))
          << w;
  }
}

// A file that its load refuses (damaged, or unreadable) is read once and remembered as
// refused until it changes, and people are told once, by its path: a damaged 12 MB file
// read again at every look-up costs seconds a query.
TEST(CustomDictionaryRefusal, ARefusedFileIsReadOnceUntilItChanges) {
  // This test runs outside the fixture because it needs files that count reads and message boxes
  // that record their text. Both are installed as global services and are taken out again at the
  // end.
  std::vector<std::string> log;
  testing_support::RecordingFiles files(log);
  platform::RecordingMessageBoxes boxes;
  platform::SetFileServices(&files);
  platform::SetMessageBoxes(&boxes);
  const CustomDictionaryImage good = MakeCustomDictionaryImage({{'I', "alpha", ""}});
  // Holds "beta" in addition, so finding it later proves that the new contents were read and not
  // an earlier good copy.
  const std::string repaired = CustomDictionaryBytes({{'I', "alpha", ""}, {'I', "beta", ""}});
  struct Case {
    const char* what;
    std::function<void(const AnsiString&)> damage;
    const char* told;
  } cases[] = {
      {"a table slot out of range",
       [&](const AnsiString& path) {
         CustomDictionaryImage i = good;
         // Changes only slots that refer to a word. The new value lies far beyond the small pool,
         // which makes the body unreadable while the header stays good.
         for (std::int32_t& slot : i.table)
           if (slot > 0) slot = 1 << 20;
         files.fake.files[path] = i.Bytes();
       },
       "is damaged"},
      {"cut short",
       [&](const AnsiString& path) { files.fake.files[path] = good.Bytes().substr(0, good.Bytes().size() - 3); },
       "is damaged"},
      {"unreadable", [&](const AnsiString& path) { files.fake.unreadable.insert(path); }, "cannot be read"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own path, since a refusal is reported once per path and a shared one
    // would silence the later cases.
    const AnsiString path = "refused\\case" + std::to_string(n++) + ".adu";
    // The file is good when it is opened, so its name is accepted. The damage follows before the
    // first look-up, which is when the body is read.
    files.fake.files[path] = good.Bytes();
    boxes.shown.clear();
    {
      TCustomDictionary dict;
      dict.OpenCustomFile(path);
      ASSERT_EQ(dict.FilePath(), path);
      c.damage(path);
      // Opening reads the file as well, to check its header. Clearing the record here limits the
      // count to the look-ups.
      files.reads.clear();
      // A hundred misses and the refused addition together may cost one read and show one message,
      // as the refusal is remembered with the state of the file.
      for (int i = 0; i < 100; ++i) EXPECT_FALSE(dict.HasIgnoreWord("alpha"));
      EXPECT_FALSE(dict.AddIgnore("gamma"));
      EXPECT_EQ(files.reads[path], 1);
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_NE(boxes.shown[0].find(c.told), AnsiString::npos) << boxes.shown[0];
      EXPECT_NE(boxes.shown[0].find(platform::UserPath(path)), AnsiString::npos) << boxes.shown[0];
      // Mended (by another program, say): the next look-up reads it again and finds its words.
      files.fake.unreadable.erase(path);
      ASSERT_TRUE(files.fake.WriteFileAtomic(path, repaired));
      EXPECT_TRUE(dict.HasIgnoreWord("beta"));
      // Exactly one more read: the changed file is noticed and loaded once, and after that the
      // words are in memory.
      EXPECT_EQ(files.reads[path], 2);
    }
    // The unload had nothing to write, as the only addition was refused, so the mended file stays
    // byte for byte.
    EXPECT_EQ(files.fake.files[path], repaired);
    EXPECT_EQ(boxes.shown.size(), 1u);
  }
  // The services are local objects, so the global pointers must be reset before these go out of
  // scope.
  platform::SetMessageBoxes(nullptr);
  platform::SetFileServices(nullptr);
}

// Bytes changed at random all over a good file: every load must stay inside its data
// (the sanitizers watch) and every word the dictionary then holds must be found.
TEST_F(CustomDictionaryTest, RandomDamageNeverCrashesTheReader) {
  std::vector<CustomDictionaryEntry> entries;
  for (int i = 0; i < 80; ++i)
    entries.push_back({"IEA"[i % 3], NumberedWord(i), i % 3 == 2 ? "fix" + std::to_string(i) : ""});
  const std::string good = CustomDictionaryBytes(entries);
  std::uint32_t seed = 12345;
  // A fixed seed makes each run produce the same damage, so a failing round number can be
  // repeated. The multiplication wraps by design, and the shift discards the low bits, which
  // repeat after few steps in this kind of generator.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (int round = 0; round < 400; ++round) {
    std::string bad = good;
    // One to eight bytes change, all from offset 141 on. The header stays intact, so the file is
    // always accepted and the damage reaches the body reader.
    for (int flips = 1 + next() % 8; flips > 0; --flips)
      bad[141 + next() % (bad.size() - 141)] = static_cast<char>(next());
    // Every fourth round also cuts the file, anywhere from right behind the header to one byte
    // short of its end.
    if (round % 4 == 0) bad.resize(141 + next() % (bad.size() - 141));
    File() = bad;
    auto dict = Open();
    ASSERT_EQ(dict->FilePath(), kPath);
    AnsiString word, replacement;
    for (int i = 0; i < dict->IgnoreEntryCount(); ++i) {
      dict->GetIgnoreWord(i, word);
      // Enumeration walks the lists while the look-up searches by hash. A word that appears in the
      // first but fails in the second would be an entry left in a slot its search cannot reach.
      ASSERT_TRUE(dict->HasIgnoreWord(word)) << round << " " << word;
    }
    for (int i = 0; i < dict->AutoCorrectEntryCount(); ++i) {
      dict->GetAutoCorrectPair(i, replacement, word);
      ASSERT_TRUE(dict->GetAutoCorrect(word, replacement)) << round;
    }
    // A body that can be read takes new words; one that cannot is left as it is.
    const bool added = dict->AddIgnore("new");
    EXPECT_EQ(added, dict->BodyLoaded()) << round;
    EXPECT_EQ(dict->HasIgnoreWord("new"), added) << round;
    dict.reset();
    if (!added) {
      // Compared after the unload, so the destructor is shown not to write over a file it could
      // not read.
      EXPECT_EQ(File(), bad) << round;
    }
  }
}

// ---- the real file system ----------------------------------------------------------------

class NativeCustomDictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test works on a directory
    // that was not created.
    ASSERT_TRUE(tmp_.ok());
    dir_ = tmp_.Native();
    // The standard streams use the native path and the engine its own form. Both are kept, and
    // this conversion is the link between them.
    path_ = platform::FromNativePath(dir_ + "/user.adu");
  }
  testing_support::ScopedTempDir tmp_;
  std::string dir_;
  AnsiString path_;
};

// A rewrite within the same second as the load must still be merged, not written over.
TEST_F(NativeCustomDictionaryTest, ChangeWithinTheDateResolutionIsMerged) {
  {
    TCustomDictionary first;
    first.OpenCustomFile(path_);
    ASSERT_TRUE(first.AddIgnore("base"));
  }
  TCustomDictionary here;
  here.OpenCustomFile(path_);
  // Loads before the other instance writes. The file's time may then look the same at the save, so
  // the change has to be noticed by something other than the date alone.
  ASSERT_TRUE(here.HasIgnoreWord("base"));
  {
    TCustomDictionary other;
    other.OpenCustomFile(path_);
    ASSERT_TRUE(other.AddIgnore("theirs"));
  }
  ASSERT_TRUE(here.AddIgnore("mine"));
  ASSERT_TRUE(here.SaveChanges());
  TCustomDictionary check;
  check.OpenCustomFile(path_);
  for (const char* w : {"base", "theirs", "mine"}) EXPECT_TRUE(check.HasIgnoreWord(w)) << w;
}

// Programs that add words to one dictionary at once, each saving (and so merging with the
// others' saves) after every word: no word is lost.
TEST_F(NativeCustomDictionaryTest, ProgramsSavingAtOnceLoseNoWord) {
  // The children are made by forking, which Windows lacks, so the test is skipped there and not
  // reported as passed.
  if (testing_support::kWindows) GTEST_SKIP() << testing_support::kNeedsFork;
  constexpr int kPrograms = 6, kWords = 10;
  // Each program has its own block of a hundred numbers: program 2 with k = 3 gives "w203". With
  // ten words each the blocks cannot overlap, so a word that is missing at the end was lost in a
  // save.
  auto word = [](int program, int k) { return NumberedWord(program * 100 + k); };
  const int failed = testing_support::RunInChildren(kPrograms, [&](int program) {
    TCustomDictionary dict;
    dict.OpenCustomFile(path_);
    // Saving after every word gives sixty saves that compete for one file. Reading, merging and
    // writing must happen under one lock, or a save could replace words written since its read.
    for (int k = 0; k < kWords; ++k)
      if (!dict.AddIgnore(word(program, k)) || !dict.SaveChanges()) return false;
    return true;
  });
  EXPECT_EQ(failed, 0);
  TCustomDictionary check;
  check.OpenCustomFile(path_);
  // Six programs with ten words each make 60. The count also shows that no word was stored twice
  // by a repeated merge.
  EXPECT_EQ(check.IgnoreEntryCount(), kPrograms * kWords);
  for (int program = 0; program < kPrograms; ++program)
    for (int k = 0; k < kWords; ++k) EXPECT_TRUE(check.HasIgnoreWord(word(program, k))) << word(program, k);
}

TEST_F(NativeCustomDictionaryTest, MissingFileIsCreatedAtUnloadOnlyWhereItCanBe) {
  TCustomDictionary nowhere;
  // The folder does not exist, so no file could be created there, and the path is refused at
  // opening instead of failing at unload.
  nowhere.OpenCustomFile(platform::FromNativePath(dir_ + "/no/such/folder/user.adu"));
  EXPECT_EQ(nowhere.FilePath(), "");
  {
    TCustomDictionary dict;
    dict.OpenCustomFile(path_);
    ASSERT_EQ(dict.FilePath(), path_);
    EXPECT_FALSE(platform::Files().FileExists(path_));  // the test left nothing behind
    // Opening alone creates nothing. Loading marks the new dictionary as changed, and leaving the
    // block then writes the empty file of 165 bytes.
    dict.SetDictLoaded(true);
  }
  // Opened in binary mode, so that no platform converts line ends or stops at the 0x1A byte of the
  // header, either of which would change the size.
  std::ifstream in(dir_ + "/user.adu", std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(data.size(), 165u);
}

TEST_F(NativeCustomDictionaryTest, LexcBuildsAndDumpsADictionaryOfAddedWords) {
  {
    std::ofstream list(dir_ + "/words.txt", std::ios::binary);
    // The list mixes both kinds of line end and contains an empty line and a repeated "apple". The
    // tool must strip the carriage return and store each word once, which leaves three words.
    list << "apple\r\ncaf\xC3\xA9\n\nbanana\napple\n";
  }
  const std::string out = dir_ + "/built.adu";
  ASSERT_EQ(testing_support::RunProgram(QS_LEXC_PATH, {"adu", dir_ + "/words.txt", "-o", out}).code, 0);
  TCustomDictionary dict;
  dict.OpenCustomFile(platform::FromNativePath(out));
  ASSERT_EQ(dict.FilePath(), platform::FromNativePath(out));
  EXPECT_TRUE(dict.HasIgnoreWord("apple"));
  // The list gave this word in UTF-8, while the engine asks for it in its own one-byte form, so
  // the tool and the engine must agree on the stored encoding.
  EXPECT_TRUE(dict.HasIgnoreWord("caf\xE9"));
  EXPECT_TRUE(dict.HasIgnoreWord("banana"));
  EXPECT_EQ(dict.WordTotal(), 3);
  const testing_support::ProgramRun dump = testing_support::RunProgram(QS_LEXC_PATH, {"dump", out}, false);
  ASSERT_EQ(dump.code, 0);
  const std::string& text = dump.out;
  EXPECT_NE(text.find("Version 4.1"), std::string::npos) << text;
  // The dump prints texts in UTF-8 with the kind letter in front, so the accented word is searched
  // for as C3 A9 and not in the engine's form.
  EXPECT_NE(text.find("I caf\xC3\xA9"), std::string::npos) << text;
  EXPECT_NE(text.find("I banana"), std::string::npos) << text;
}

}  // namespace
}  // namespace lexium
