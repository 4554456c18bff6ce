/*
 * Exercises TStringList, which holds 8-bit texts with an integer beside each: look-up, sorted
 * order, conversion to and from text, change events, bounds errors and files. Each test builds its
 * own lists, so the tests do not depend on one another. The file test puts fake file services in
 * place for its own scope.
 */
#include "platform/string_list.h"

#include <utility>

#include <gtest/gtest.h>

#include "platform/fake_file_services.h"

namespace platform {
namespace {

TEST(StringList, LookUpIgnoresCaseOfTheWholeCodePage) {
  TStringList list;
  list.Add("Receive");
  // In code page 1252, 0xC9 and 0xE9 are the capital and small form of one accented letter. Case
  // is folded but the accent is not, so "resume" is not found.
  list.Add("R\xC9SUM\xC9");
  EXPECT_EQ(list.IndexOf("receive"), 0);
  EXPECT_EQ(list.IndexOf("r\xE9sum\xE9"), 1);
  EXPECT_EQ(list.IndexOf("resume"), -1);
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf("receive"), -1);
}

TEST(StringList, IntegerBesideEachEntry) {
  TStringList list;
  list.AddObject("a", 7);
  list.InsertObject(0, "b", -3);
  EXPECT_EQ(list.Objects(0), -3);
  EXPECT_EQ(list.Objects(1), 7);
  // The integer travels with its text: "a" returns to the front and still has 7.
  list.Exchange(0, 1);
  EXPECT_EQ(list[0], "a");
  EXPECT_EQ(list.Objects(0), 7);
  TStringList copy;
  copy.Assign(list);
  EXPECT_EQ(copy.Objects(1), -3);
}

// CR LF, LF and a lone CR each end one line, and Text() writes CR LF after every entry. So
// "a\nb\rc" gives three entries and gains an end after c.
TEST(StringList, TextSplitsAtEveryLineEnd) {
  struct Case {
    const char* text;
    int count;
    const char* back;  // Text() after setting
  } cases[] = {
      {"a\r\nb\r\n", 2, "a\r\nb\r\n"},
      {"a\nb\rc", 3, "a\r\nb\r\nc\r\n"},
      {"a\r\n\r\nb", 3, "a\r\n\r\nb\r\n"},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(list.Count(), c.count) << c.text;
    EXPECT_EQ(list.Text(), c.back) << c.text;
  }
}

TEST(StringList, SortedListsKeepOrderAndDuplicatesRule) {
  TStringList list;
  list.SetSorted(true);
  for (const char* s : {"b", "A", "c", "a"}) list.Add(s);
  EXPECT_EQ(list.Text(), "A\r\nb\r\nc\r\n");  // "a" equals "A" ignoring case: kept once
  list.SetDuplicates(dupError);
  // "B" equals "b" ignoring case, and dupError throws where the list silently dropped "a" before.
  EXPECT_THROW(list.Add("B"), EStringListError);
  // Refused although "x" is new, because a position chosen by the caller could break the order.
  EXPECT_THROW(list.Insert(0, "x"), EStringListError);
  int index = -1;
  EXPECT_TRUE(list.Find("C", index));
  EXPECT_EQ(index, 2);
  // For a missing text, Find gives the place where it would go: "bb" belongs between b at 1 and c
  // at 2, so 2.
  EXPECT_FALSE(list.Find("bb", index));
  EXPECT_EQ(index, 2);
}

TEST(StringList, ChangeEventsFoldIntoOneUpdate) {
  TStringList list;
  int changes = 0, changing = 0;
  list.OnChange = [&](TObject*) { ++changes; };
  list.OnChanging = [&](TObject*) { ++changing; };
  list.Add("a");
  EXPECT_EQ(changes, 1);
  list.BeginUpdate();
  list.Add("b");
  list.Delete(0);
  EXPECT_EQ(changes, 1);
  list.EndUpdate();
  EXPECT_EQ(changes, 2);
  // One for the first Add and one for the whole bracketed update.
  EXPECT_EQ(changing, 2);
  list.EndUpdate();  // an unmatched end is harmless
  EXPECT_EQ(changes, 2);
}

// Entries taken over from another list end as a copy would leave them: a sorted list still
// sorts them and keeps its duplicates rule, and the change is told once.
TEST(StringList, TakingEntriesOverMatchesCopying) {
  for (const bool sorted : {false, true}) {
    TStringList source;
    // The first letter's code is the integer, so it tells which of "A" (65) and "a" (97) a sorted
    // list kept.
    for (const char* s : {"b", "A", "a"}) source.AddObjectMoved(AnsiString(s), s[0]);
    TStringList copied, taken;
    copied.SetSorted(sorted);
    taken.SetSorted(sorted);
    // Taking over replaces what was there: "old" must not survive.
    taken.Add("old");
    int changes = 0;
    taken.OnChange = [&](TObject*) { ++changes; };
    copied.Assign(source);
    taken.Assign(std::move(source));
    EXPECT_EQ(taken.Text(), copied.Text()) << sorted;
    EXPECT_EQ(taken.Text(), sorted ? "A\r\nb\r\n" : "b\r\nA\r\na\r\n");
    EXPECT_EQ(taken.Objects(0), copied.Objects(0));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(source.Empty());
  }
}

TEST(StringList, IndexOutOfBoundsThrows) {
  TStringList list;
  EXPECT_THROW(list.Get(0), EStringListError);
  EXPECT_THROW(list.Delete(-1), EStringListError);
  // The list is empty, so position 2 lies past its end.
  EXPECT_THROW(list.InsertObject(2, "x", 0), EStringListError);
}

TEST(StringList, NamesValuesAndCommaText) {
  TStringList list;
  list.SetValue("Key", "1");
  list.SetValue("key", "2");
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Values("KEY"), "2");
  list.SetValue("Key", "");
  EXPECT_EQ(list.Count(), 0);
  // Doubled quotes stand for one quote, and the trailing comma opens a fourth, empty entry, which
  // CommaText() writes as "".
  list.SetCommaText("a,\"b c\",\"d\"\"e\",");
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list[1], "b c");
  EXPECT_EQ(list[2], "d\"e");
  EXPECT_EQ(list.CommaText(), "a,\"b c\",\"d\"\"e\",\"\"");
}

TEST(StringList, LoadAndSaveThroughTheFileServices) {
  ScopedFakeFiles files;
  TStringList list;
  list.Add("one");
  EXPECT_TRUE(list.SaveToFile("C:\\words.txt"));
  EXPECT_EQ(files.fake.files["C:\\words.txt"], "one\r\n");
  files.fake.files["C:\\other.txt"] = "x\ny";
  EXPECT_TRUE(list.LoadFromFile("C:\\other.txt"));
  EXPECT_EQ(list.Count(), 2);
  files.fake.unreadable.insert("C:\\other.txt");
  EXPECT_FALSE(list.LoadFromFile("C:\\other.txt"));
  EXPECT_FALSE(list.LoadFromFile("C:\\missing.txt"));
  EXPECT_EQ(list.Count(), 2);  // unchanged after a failed load
  files.fake.fail_writes = true;
  EXPECT_FALSE(list.SaveToFile("C:\\words.txt"));
  // The list holds x and y by now, so finding "one" shows that the failed save left the file
  // alone.
  EXPECT_EQ(files.fake.files["C:\\words.txt"], "one\r\n");
}

}  // namespace
}  // namespace platform
