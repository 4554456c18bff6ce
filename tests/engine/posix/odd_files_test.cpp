// Dictionaries and a thesaurus configured as something that is no regular file (a FIFO, a
// device, a link to one): nothing reads them, nothing waits on them, nothing writes over
// them, and people are told which file it is.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/custom_dictionary.h"
#include "engine/main_dictionary.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "tests/support/scoped_temp_dir.h"
#include "thesaurus/thesaurus_file.h"

namespace lexium {
namespace {

namespace fs = std::filesystem;

class OddFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkfifo(dir.Native("fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir.Native("zero"));
    platform::SetMessageBoxes(&boxes);
  }
  void TearDown() override { platform::SetMessageBoxes(nullptr); }
  testing_support::ScopedTempDir dir;
  platform::RecordingMessageBoxes boxes;
};

TEST_F(OddFilesTest, NoDictionaryOrThesaurusIsReadFromAFifoOrADevice) {
  int n = 0;
  for (const char* target : {"fifo", "zero"}) {
    SCOPED_TRACE(target);
    // Each kind of file under its own name, a link to the odd file.
    auto link = [&](const std::string& ext) {
      std::string name = std::to_string(n++);
      name += ext;
      fs::create_symlink(dir.Native(target), dir.Native(name));
      return dir.Path(name);
    };
    boxes.shown.clear();
    const AnsiString user = link(".adu"), learning = link(".adl"), main = link(".adm"), thesaurus = link(".adt");
    TCustomDictionary dictionary;
    dictionary.OpenCustomFile(user);
    EXPECT_NE(dictionary.FilePath(), user);
    TCustomDictionary learned;
    learned.OpenCustomFile(learning);
    EXPECT_NE(learned.FilePath(), learning);
    TMainDictionary main_dictionary;
    main_dictionary.OpenDictionaryFile(main);
    EXPECT_NE(main_dictionary.FilePath(), main);
    TThesaurusFile thesaurus_file;
    thesaurus_file.SetSourceFile(thesaurus);
    EXPECT_FALSE(thesaurus_file.LookupContexts("happy"));
    ASSERT_EQ(boxes.shown.size(), 3u);
    const char* kinds[] = {"user dictionary", "learning dictionary", "thesaurus file"};
    const AnsiString paths[] = {user, learning, thesaurus};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NE(boxes.shown[i].find(std::string(kinds[i]) + " " + dir.Native(platform::ExtractFileName(paths[i])) +
                                    " is not a regular file"),
                AnsiString::npos)
          << boxes.shown[i];
    }
  }
  EXPECT_TRUE(fs::is_fifo(dir.Native("fifo")));
}

}  // namespace
}  // namespace lexium
