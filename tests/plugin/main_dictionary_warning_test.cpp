// The plug-in says at every start, and whenever its options window opens, that the main
// dictionary cannot be used, for as long as that lasts: otherwise every word is simply
// answered "NOT FOUND".
#include <functional>

#include "platform/user_path.h"
#include "tests/plugin/plugin_in_process.h"

namespace quorspell_test {
namespace {

class MainDictionaryWarningTest : public InProcessTest {};

TEST_F(MainDictionaryWarningTest, AnUnusableMainDictionaryIsToldAtEveryStartAndEveryShow) {
  const std::string good = files.fake.files[kMainDictionary];
  const AnsiString shown_path = platform::UserPath(kMainDictionary);
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* told;  // empty: nothing is said
  } cases[] = {
      {"whole", [] {}, ""},
      {"missing", [&] { files.fake.files.erase(kMainDictionary); },
       "American.adm is missing (looked for in "},
      {"empty", [&] { files.fake.files[kMainDictionary].clear(); }, "is empty"},
      {"cut in its header", [&] { files.fake.files[kMainDictionary] = good.substr(0, 60); },
       "is damaged (it is no main dictionary, or cut short)"},
      {"cut in its body", [&] { files.fake.files[kMainDictionary] = good.substr(0, good.size() - 100); },
       "is damaged (cut short)"},
      {"a folder",
       [&] {
         files.fake.files.erase(kMainDictionary);
         files.fake.folders.insert(kMainDictionary);
       },
       "is a folder, not a dictionary file"},
      {"unreadable", [&] { files.fake.unreadable.insert(kMainDictionary); }, "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each start is a new plug-in over the same files.
    TearDown();
    SetUp();
    files.fake.files[kMainDictionary] = good;
    files.fake.folders.erase(kMainDictionary);
    files.fake.unreadable.clear();
    messages.shown.clear();
    c.make();
    form->StartUp();
    if (!*c.told) {
      EXPECT_TRUE(messages.shown.empty());
      continue;
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    const AnsiString& text = messages.shown[0];
    EXPECT_NE(text.find(c.told), AnsiString::npos) << text;
    EXPECT_NE(text.find("\"NOT FOUND\""), AnsiString::npos) << text;
    if (c.what != std::string("missing")) {
      EXPECT_NE(text.find(shown_path), AnsiString::npos) << text;
    }
    form->Show();
    form->Hide();
    form->Show();
    EXPECT_EQ(messages.shown.size(), 3u);
  }
}

}  // namespace
}  // namespace quorspell_test
