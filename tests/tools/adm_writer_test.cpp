/*
 * Checks the writing of main dictionaries from the smallest piece outwards: the bytes of one child
 * reference, then the graph in memory, then whole files made by the lexc program. The graph tests
 * hand word lists to BuildMainDictionary and look at the totals or nodes of the image it returns;
 * a refusal arrives as MainDictionaryError. The program tests write text into the fixture's
 * folder, run adm on it and read the result back with dump and adm --words, so writer and reader
 * have to agree.
 */
#include "tools/writers/main_dictionary_writer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/lexc_fixture.h"

namespace writers {
namespace {

// The node total picks the form. At 65535 nodes the top bit of the first byte tells two bytes from
// three: 300 (0x012C) plus 0x8000 gives 81 2C, while 32768 no longer fits in 15 bits and takes
// three bytes. With short_wide off even 300 takes three.
TEST(MainDictionaryWriter, ChildReferenceForms) {
  const struct {
    std::uint32_t index, node_total;
    bool short_wide;
    // Built with an explicit length, because a plain literal would end at its first zero byte and
    // leave 00 80 00 empty.
    std::string bytes;
  } cases[] = {
      {300, 65534, true, std::string("\x2C\x01", 2)},           // 2 bytes little-endian
      {65533, 65534, true, std::string("\xFD\xFF", 2)},
      {300, 65535, true, std::string("\x81\x2C", 2)},           // 2 bytes big-endian, top bit set
      {32767, 65535, true, std::string("\xFF\xFF", 2)},
      {32768, 65535, true, std::string("\x00\x80\x00", 3)},     // 3 bytes big-endian
      {300, 65535, false, std::string("\x00\x01\x2C", 3)},
      {0x7FFFFF, 0x800000, true, std::string("\x7F\xFF\xFF", 3)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EncodeChildRef(c.index, c.node_total, c.short_wide), c.bytes) << c.index << " of " << c.node_total;
  // 0x800000 would need the very bit that marks a two-byte reference, so 0x7FFFFF is the last
  // index that fits.
  EXPECT_THROW(EncodeChildRef(0x800000, 0x900000, true), MainDictionaryError);
}

TEST(MainDictionaryWriter, MinimalGraphWithChains) {
  MainDictionaryOptions plain;
  plain.chains = false;
  // Shared endings are stored once: root, a, c and the one b.
  EXPECT_EQ(BuildMainDictionary({"ab", "cb"}, plain).node_total, 4u);
  // Duplicates merge, empty lines vanish.
  const MainDictionaryImage merged = BuildMainDictionary({"ab", "", "ab", "cb"}, plain);
  EXPECT_EQ(merged.word_total, 2u);

  // root, q, u with the chain "ixoti", c; the first level never takes a chain.
  const MainDictionaryImage chained = BuildMainDictionary({"quixotic"}, {});
  ASSERT_EQ(chained.nodes.size(), 4u);
  EXPECT_EQ(chained.nodes[3].chain, "ixoti");
  // The low byte of word holds the node's own letter; the chain holds only the letters after it.
  EXPECT_EQ(chained.nodes[3].word & 0xFF, static_cast<std::uint32_t>('u'));
  // A chain holds at most 8 bytes; a word end stops it.
  const MainDictionaryImage long_run = BuildMainDictionary({"abcdefghijklmnop", "abcd"}, {});
  std::vector<std::string> chains;
  for (const RawNode& n : long_run.nodes)
    if (!n.chain.empty()) chains.push_back(n.chain);
  // b takes "c" and stops before d, where "abcd" ends; d takes eight letters, m takes "no", and p
  // is left without a chain. Comparing whole vectors also fixes the node order, which is not the
  // order along the word.
  EXPECT_EQ(chains, (std::vector<std::string>{"c", "no", "efghijkl"}));
}

TEST(MainDictionaryWriter, LimitsNameTheWord) {
  const struct {
    std::string word;
    const char* message;
  } bad[] = {
      {std::string(513, 'a'), "longer than 512 bytes"},
      {"\xE4\xB8\xAD", "engine code page can hold"},  // not in Windows-1252
      {"caf\xC3", "engine code page can hold"},       // cut UTF-8
      {"tab\there", "control character"},
  };
  for (const auto& b : bad) {
    try {
      BuildMainDictionary({"ok", b.word}, {});
      // Without this line a word wrongly accepted would let the test pass.
      ADD_FAILURE() << b.word;
    } catch (const MainDictionaryError& e) {
      EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(b.word.substr(0, 3)), std::string::npos) << e.what();
    }
  }
  std::string e256;  // 256 bytes in 4.0, 512 in UTF-8: fits both
  for (int i = 0; i < 256; ++i) e256 += "\xC3\xA9";
  EXPECT_NO_THROW(BuildMainDictionary({e256}, {}));
  MainDictionaryOptions v40;
  v40.format_minor = 0;
  // One more letter makes 257 bytes in 4.0 but 514 in UTF-8, so only the default format refuses
  // it.
  EXPECT_NO_THROW(BuildMainDictionary({e256 + "\xC3\xA9"}, v40));
  EXPECT_THROW(BuildMainDictionary({e256 + "\xC3\xA9"}, {}), MainDictionaryError);
  MainDictionaryOptions title;
  title.title = std::string(256, 't');
  EXPECT_THROW(BuildMainDictionary({"a"}, title), MainDictionaryError);
  MainDictionaryOptions v42;
  v42.format_minor = 2;
  EXPECT_THROW(BuildMainDictionary({"a"}, v42), MainDictionaryError);
}

class LexcAdmTest : public testing_support::LexcFixture {
 protected:
  void SetUp() override {
    LexcFixture::SetUp();
    dir_ = Path("");
  }
  std::string dir_;
};

TEST_F(LexcAdmTest, BuildsDumpsAndListsWords) {
  Write("words.txt", "\xEF\xBB\xBF" "dog\r\ncat\n\ncaf\xC3\xA9\nDog\n");
  const std::string adm = dir_ + "/t.adm";
  std::string out;
  ASSERT_EQ(Lexc("adm " + dir_ + "/words.txt -o " + adm + " --title 'T\xC3\xA9st' --language 0x040C --version 4.0", out), 0)
      << out;
  ASSERT_EQ(Lexc("dump " + adm, out), 0) << out;
  for (const char* line : {"format 4.0", "title: T\xC3\xA9st", "language: 0x040C", "words: 4"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  ASSERT_EQ(Lexc("adm --words " + adm, out), 0) << out;
  // The order is by byte value, so "Dog" precedes the small letters and stays a separate word from
  // "dog".
  EXPECT_EQ(out, "Dog\ncaf\xC3\xA9\ncat\ndog\n");
}

TEST_F(LexcAdmTest, ClearErrors) {
  Write("bad.txt", "fine\n\xE4\xB8\xAD\n");
  Write("junk.adm", std::string(2000, 'x'));
  std::string out;
  EXPECT_EQ(Lexc("adm " + dir_ + "/bad.txt -o " + dir_ + "/b.adm", out), 1);
  EXPECT_NE(out.find("\xE4\xB8\xAD"), std::string::npos) << out;
  // The word list is bad here too, yet the code is 2 and not 1: a wrong option outranks wrong
  // content.
  EXPECT_EQ(Lexc("adm " + dir_ + "/bad.txt -o " + dir_ + "/b.adm --version 4.2", out), 2);
  EXPECT_EQ(Lexc("adm " + dir_ + "/bad.txt -o " + dir_ + "/b.adm --language x", out), 2);
  EXPECT_EQ(Lexc("adm " + dir_ + "/bad.txt", out), 2);
  EXPECT_EQ(Lexc("adm " + dir_ + "/missing.txt -o " + dir_ + "/b.adm", out), 1);
  EXPECT_EQ(Lexc("adm --words " + dir_ + "/junk.adm", out), 1);
  std::ifstream b(dir_ + "/b.adm");
  EXPECT_FALSE(b.good());  // nothing written on failure
}

}  // namespace
}  // namespace writers
