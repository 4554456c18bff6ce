// Launches taken over by the clipboard, and the context menu of a result item.
#include "plugin/triggers.h"

#include "tests/plugin/plugin_in_process.h"

namespace quorspell_test {
namespace {

// Global because the host callback is a plain function pointer and cannot reach the fixture; SetUp
// empties it for each test.
std::vector<std::pair<std::string, std::string>> sent;

int Record(int, const char* command, const char* value) {
  sent.emplace_back(command, value);
  return 1;
}

class TriggersTest : public InProcessTest {
 protected:
  void SetUp() override {
    InProcessTest::SetUp();
    sent.clear();
    // Set after the base SetUp, which resets the module state.
    quorspell::HostSetStrValCallback = &Record;
  }
};

// A launch is taken over only when the box is checked, the text starts with "paste " in lower case
// and the second and third arguments are equal. The rest goes to the clipboard, so "paste " alone
// writes an empty text.
TEST_F(TriggersTest, LaunchTakenOverOnlyForPasteWithTheBoxChecked) {
  struct Case {
    bool box;
    const char* launch;
    int compare5;
    int answer;
    const char* clipboard;  // null: left alone
  } cases[] = {
      {true, "paste their", 0, 1, "their"},
      {true, "paste ", 0, 1, ""},
      {false, "paste their", 0, 0, nullptr},
      {true, "Paste their", 0, 0, nullptr},
      {true, "restartsearch qspell their", 0, 0, nullptr},
      {true, "paste their", 1, 0, nullptr},  // arguments 4 and 5 differ
  };
  for (const Case& c : cases) {
    // The known text and the zeroed counter tell an empty text that was written from a clipboard
    // that was left alone.
    clipboard.text = "before";
    clipboard.writes = 0;
    form->CheckBoxTriggerPasteIntoActiveWindow->Checked = c.box;
    EXPECT_EQ(quorspell::ProcessTrigger(c.launch, 0, c.compare5, 1), c.answer) << c.launch;
    if (c.clipboard) {
      EXPECT_EQ(clipboard.text, c.clipboard) << c.launch;
    } else {
      EXPECT_EQ(clipboard.writes, 0) << c.launch;
    }
    EXPECT_TRUE(sent.empty());
  }
}

// The word is what follows "paste " or "restartsearch qspell ". With nothing after the restart
// prefix the whole launch serves as the word, but a bare "paste " sends no menu. The answer is 0
// whether or not a menu is sent.
TEST_F(TriggersTest, ContextMenuTakesTheWordOfTheLaunch) {
  struct Case {
    const char* launch;
    const char* word;  // null: nothing sent
  } cases[] = {
      {"restartsearch qspell their", "their"},
      {"paste their", "their"},
      {"restartsearch qspell ", "restartsearch qspell "},  // the prefix alone is the word
      {"https://www.google.com/search?q=\"xqzt\"", "https://www.google.com/search?q=\"xqzt\""},
      {"paste ", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    sent.clear();
    EXPECT_EQ(quorspell::ProcessTrigger(c.launch, 3, 3, 2), 0) << c.launch;
    if (!c.word) {
      EXPECT_TRUE(sent.empty()) << c.launch;
      continue;
    }
    ASSERT_EQ(sent.size(), 1u) << c.launch;
    EXPECT_EQ(sent[0].first, "addmenu.contextmenu");
    EXPECT_EQ(sent[0].second, quorspell::ContextMenuText(c.word));
  }
  sent.clear();
  // Unequal second and third arguments, or a last argument of 7 in place of 2, must send nothing
  // even for a launch that has a word.
  EXPECT_EQ(quorspell::ProcessTrigger("paste their", 3, 4, 2), 0);
  EXPECT_EQ(quorspell::ProcessTrigger("paste their", 3, 3, 7), 0);
  EXPECT_TRUE(sent.empty());
}

// The two entries are separated by one newline with none at the end, unlike the status bar menu.
// The word is put into captions, hints and launches alike.
TEST_F(TriggersTest, ContextMenuTextByteForByte) {
  const std::string icon = "C:\\Quor\\Plugins\\QuorSpell\\icons\\Lookup.ico";
  EXPECT_EQ(quorspell::ContextMenuText("their"),
            "type=item|caption=Define their within QUOR|hint=lookup definition of their within "
            "QUOR|launch=restartsearch define their|icon=" + icon + "\n" +
                "type=item|caption=Web define for their|hint=lookup definition of their "
                "online|launch=https://www.merriam-webster.com/cgi-bin/dictionary?book=Dictionary&va="
                "their /STAYOPEN|icon=" + icon);
}

TEST_F(TriggersTest, AWordCannotAddMenuFieldsOrLines) {
  const std::string menu = quorspell::ContextMenuText("a|launch=evil\nx\ry");
  // The one newline left is the separator between the two entries, so the word has added none.
  EXPECT_EQ(std::count(menu.begin(), menu.end(), '\n'), 1);
  EXPECT_EQ(menu.find("|launch=evil"), std::string::npos);
  EXPECT_EQ(menu.find('\r'), std::string::npos);
}

TEST_F(TriggersTest, PrefixUsesTheAliasOfTheLastSearch) {
  // The alias changes after SetUp, so the prefix must be built when the trigger runs: with
  // "qspell" the launch would not match and would be kept whole.
  std::strcpy(quorspell::AliasBuffer, "sp");
  quorspell::ProcessTrigger("restartsearch sp their", 0, 0, 2);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].second, quorspell::ContextMenuText("their"));
}

}  // namespace
}  // namespace quorspell_test
