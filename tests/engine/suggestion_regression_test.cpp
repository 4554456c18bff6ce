// The suggestion lists of the shipped American dictionary, held fixed: for every word of
// data/suggestion_words.txt, the full list GetSuggestions answers (texts, order and rank
// values), whether AcceptsWord accepts the word, and how many hits each of the two counted
// on the main dictionary, all as recorded in data/suggestion_lists.txt.gz. A second set
// runs a subset with words in the user dictionary and corrections in the learning
// dictionary, so the learning boost is held too. Any difference fails, with the first
// differing line.
//
// After a deliberate change of the suggestions, record the lists anew:
//   QS_RECORD_SUGGESTIONS=1 ./suggestion_regression_test --gtest_filter='*WriteRecording'
// and give the reason in the commit.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/configuration.h"
#include "engine/custom_dictionary.h"
#include "engine/main_dictionary.h"
#include "engine/spell_base.h"
#include "platform/code_page.h"
#include "platform/paths.h"
#include "tests/support/scoped_temp_dir.h"

namespace lexium {
namespace {

using platform::AnsiString;
using platform::TStringList;

const std::string kData = std::string(QS_SOURCE_DIR) + "/tests/engine/data/";
const std::string kWords = kData + "suggestion_words.txt";
const std::string kLists = kData + "suggestion_lists.txt.gz";
constexpr int kShards = 8;
// Every n-th word also runs with a user and a learning dictionary.
constexpr std::size_t kLearnedStep = 16;
// Words the user added: British spellings the American list lacks, and a few made up.
const char* const kUserWords[] = {"colour", "favourite", "organise", "realise", "centre",
                                  "travelled", "theatre", "grey", "quorspell", "Lexium"};

std::vector<std::string> ReadWords() {
  std::vector<std::string> words;
  std::ifstream in(kWords, std::ios::binary);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') words.push_back(line);
  return words;
}

// The recorded lines, one per word and set, unpacked by gzip.
std::vector<std::string> ReadRecorded() {
  std::vector<std::string> lines;
  const std::string command = "gzip -dc '" + kLists + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return lines;
  std::string text;
  char chunk[65536];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, n);
  ::pclose(pipe);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The component with its defaults over the shipped dictionary; its own dictionaries (the
// active user dictionary and the learning dictionary) live in a fresh folder, and nothing
// is stored in the registry.
class ShippedSpell {
 public:
  ShippedSpell() {
    testing_support::SetEnv("QUOR_REGISTRY_DIR", folder.Native());
    spell = std::make_unique<TLexiumSpellBase>(nullptr);
    spell->ChangeConfigStorage(csNone);
    // The shipped dictionary is copied in: a user dictionary left in the build's dict
    // folder would otherwise be the one found, and the test's words written into it.
    std::filesystem::copy_file(std::string(QS_DICT_DIR) + "/American.adm", folder.Native() + "/American.adm");
    TStringList folders;
    folders.Add(folder.Path());
    spell->ChangeConfigDictionaryDir(folders);
    spell->ChangeSuggestionsLearningDict(folder.Path("learned.adl"));
    spell->ConfigStore->SetLoaded(true);  // opens the dictionaries
    EXPECT_EQ(spell->MainDictionaries.Count(), 1);
  }
  // User words, and a correction of every learned word to one of its suggestions.
  void Learn(const std::vector<std::string>& words) {
    ASSERT_NE(spell->ActiveUserDictionary, nullptr);
    ASSERT_NE(spell->LearningDictionary, nullptr);
    for (const char* w : kUserWords) spell->ActiveUserDictionary->AddIgnore(w);
    for (std::size_t i = 0; i < words.size(); ++i) {
      const AnsiString word = platform::Utf8ToAnsi(words[i]);
      TStringList list;
      spell->GetSuggestions(word, list);
      // Now the second suggestion, now the last, now a word of no list at all.
      const AnsiString chosen = i % 3 == 0 && list.Count() > 1 ? list[1]
                                : i % 3 == 1 && list.Count() > 0 ? list[list.Count() - 1]
                                                                 : AnsiString("happy");
      spell->LearnCorrection(word, chosen);
    }
  }
  // One line: the word, accepted, the hits of AcceptsWord, those of GetSuggestions, then
  // the list: "#rank" before each run of one rank value, an entry a field.
  std::string Line(const std::string& utf8) {
    const AnsiString word = platform::Utf8ToAnsi(utf8);
    if (spell->MainDictionaries.Count() == 0) return "no main dictionary";
    TMainDictionary* main = spell->MainDictionaries[0];
    const std::uint32_t before = main->HitCount();
    const bool accepted = spell->AcceptsWord(word);
    const std::uint32_t checked = main->HitCount();
    TStringList list;
    spell->GetSuggestions(word, list);
    std::string line = utf8 + '\t' + (accepted ? "1" : "0") + '\t' +
                       std::to_string(checked - before) + '\t' +
                       std::to_string(main->HitCount() - checked);
    bool first = true;
    std::intptr_t rank = 0;
    for (int i = 0; i < list.Count(); ++i) {
      if (first || list.Objects(i) != rank) {
        rank = list.Objects(i);
        line += "\t#" + std::to_string(rank);
        first = false;
      }
      line += '\t' + platform::AnsiToUtf8(list[i]);
    }
    return line;
  }

  testing_support::ScopedTempDir folder;
  std::unique_ptr<TLexiumSpellBase> spell;
};

std::vector<std::string> LearnedWords(const std::vector<std::string>& words) {
  std::vector<std::string> subset;
  for (std::size_t i = 0; i < words.size(); i += kLearnedStep) subset.push_back(words[i]);
  return subset;
}

// The lines of the plain set for the words of one shard (index modulo kShards).
std::vector<std::string> PlainLines(const std::vector<std::string>& words, int shard) {
  ShippedSpell s;
  std::vector<std::string> lines;
  for (std::size_t i = static_cast<std::size_t>(shard); i < words.size(); i += kShards)
    lines.push_back(s.Line(words[i]));
  return lines;
}

std::vector<std::string> LearnedLines(const std::vector<std::string>& words) {
  ShippedSpell s;
  const std::vector<std::string> subset = LearnedWords(words);
  s.Learn(subset);
  std::vector<std::string> lines;
  for (const std::string& w : subset) lines.push_back("learned\t" + s.Line(w));
  return lines;
}

class SuggestionRegression : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    words_ = new std::vector<std::string>(ReadWords());
    recorded_ = new std::vector<std::string>(testing_support::kWindows ? std::vector<std::string>() : ReadRecorded());
  }
  void SetUp() override {
    if (testing_support::kWindows) GTEST_SKIP() << "the recording is read and written through gzip, a Linux tool";
  }
  static void TearDownTestSuite() {
    delete words_;
    delete recorded_;
  }
  static std::vector<std::string>* words_;
  static std::vector<std::string>* recorded_;
};
std::vector<std::string>* SuggestionRegression::words_ = nullptr;
std::vector<std::string>* SuggestionRegression::recorded_ = nullptr;

void ExpectSame(const std::vector<std::string>& got, const std::vector<std::string>& want,
                const std::vector<std::size_t>& at) {
  ASSERT_EQ(got.size(), at.size());
  int differences = 0;
  for (std::size_t i = 0; i < got.size(); ++i) {
    ASSERT_LT(at[i], want.size()) << "the recording has too few lines";
    if (got[i] == want[at[i]]) continue;
    if (++differences <= 3)
      ADD_FAILURE() << "line " << at[i] + 1 << "\n want: " << want[at[i]].substr(0, 600)
                    << "\n got:  " << got[i].substr(0, 600);
  }
  EXPECT_EQ(differences, 0);
}

TEST_P(SuggestionRegression, PlainListsAsRecorded) {
  ASSERT_GT(words_->size(), 4000u);
  ASSERT_EQ(recorded_->size(), words_->size() + LearnedWords(*words_).size())
      << "run the recording again";
  const int shard = GetParam();
  std::vector<std::size_t> at;
  for (std::size_t i = static_cast<std::size_t>(shard); i < words_->size(); i += kShards)
    at.push_back(i);
  ExpectSame(PlainLines(*words_, shard), *recorded_, at);
}

INSTANTIATE_TEST_SUITE_P(Shards, SuggestionRegression, ::testing::Range(0, kShards));

TEST_F(SuggestionRegression, LearnedListsAsRecorded) {
  const std::vector<std::string> lines = LearnedLines(*words_);
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < lines.size(); ++i) at.push_back(words_->size() + i);
  ExpectSame(lines, *recorded_, at);
}

// Writes the recording; does nothing unless QS_RECORD_SUGGESTIONS is set.
TEST_F(SuggestionRegression, WriteRecording) {
  if (!std::getenv("QS_RECORD_SUGGESTIONS")) GTEST_SKIP() << "QS_RECORD_SUGGESTIONS not set";
  std::vector<std::string> all(words_->size());
  for (int shard = 0; shard < kShards; ++shard) {
    const std::vector<std::string> lines = PlainLines(*words_, shard);
    for (std::size_t j = 0; j < lines.size(); ++j) all[shard + j * kShards] = lines[j];
  }
  for (const std::string& line : LearnedLines(*words_)) all.push_back(line);
  const std::string command = "gzip -9n > '" + kLists + "'";
  FILE* pipe = ::popen(command.c_str(), "w");
  ASSERT_NE(pipe, nullptr);
  for (const std::string& line : all) std::fprintf(pipe, "%s\n", line.c_str());
  ASSERT_EQ(::pclose(pipe), 0);
}

}  // namespace
}  // namespace lexium
