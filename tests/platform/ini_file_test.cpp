/*
 * Checks INI text from parsing to disk. TIniData turns text into sections and pairs with Parse and
 * back with Format, quoting what would break the line form. TMemIniFile loads the file when it is
 * made and keeps changes in memory until UpdateFile, while TIniFile sees the file's current
 * content on a later call and saves with the call that changes it. The file tests before the last
 * run on ScopedFakeFiles, a map in memory with switches for faults; the last uses a real folder.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/fake_file_services.h"
#include "platform/paths.h"

namespace platform {
namespace {

TEST(IniData, ReadsTheTextForm) {
  // Line ends are mixed: \r\n, \n and a lone \r. Were the lone \r not a line end, the line without
  // an equals sign would join the next one and give a key of its own.
  const std::string text =
      "stray=before any section\r\n"
      "  [ Settings ]  \r\n"
      "; comment=1\r\n"
      "\r\n"
      "  Key One  =  value with = inside  \n"
      "no equals sign\r"
      "KEY ONE=second of two equal keys\r\n"
      "[settings]\r\n"
      "Later=merged into the first section\r\n"
      "[Other]\r\n"
      "Empty=\r\n";
  TIniData d;
  d.Parse(text);
  // The line is split at its first equals sign, the first of two equal keys wins, and a pair
  // before any section is dropped.
  struct Case {
    const char *section, *key, *value;  // value null: absent
  } cases[] = {
      {"Settings", "Key One", "value with = inside"},
      {"SETTINGS", "key one", "value with = inside"},
      {"settings", "Later", "merged into the first section"},
      {"Other", "Empty", ""},
      {"Settings", "; comment", nullptr},
      {"Settings", "no equals sign", nullptr},
      {"", "stray", nullptr},
  };
  for (const Case& c : cases) {
    const AnsiString* v = d.Find(c.section, c.key);
    if (!c.value) {
      EXPECT_EQ(v, nullptr) << c.section << "/" << c.key;
    } else {
      ASSERT_NE(v, nullptr) << c.section << "/" << c.key;
      EXPECT_EQ(*v, c.value) << c.section << "/" << c.key;
    }
  }
  EXPECT_EQ(d.SectionNames(), (std::vector<AnsiString>{"Settings", "Other"}));
  EXPECT_EQ(d.KeyNames("settings"), (std::vector<AnsiString>{"Key One", "Later"}));
}

TEST(IniData, WritesSectionsThenPairsThenAnEmptyLine) {
  TIniData d;
  d.Set("Information", "File Identification", "QuorSpell");
  d.Set("Information", "Version", "1.04.01");
  d.Set("Settings", "FirstUse", "0");
  d.Set("information", "version", "1.04.02");  // replaces in place, keeps the first spelling
  // The lower-case names found the existing section and key, so no third section appears.
  EXPECT_EQ(d.Format(),
            "[Information]\r\nFile Identification=QuorSpell\r\nVersion=1.04.02\r\n\r\n"
            "[Settings]\r\nFirstUse=0\r\n\r\n");
}

// Quote leaves a text alone unless it holds a line break, an equals sign or a square bracket, or
// already has the look of a quoted text with an escape in it. Without that last rule a stored
// "\x3D" in quotes would come back as a bare equals sign.
TEST(IniData, QuotingKeepsOrdinaryTextsAndStopsInjection) {
  struct Case {
    const char* text;
    bool unchanged;  // written as it stands
    bool file_holds;  // comes back alone as a section name, a key and a value
  } cases[] = {
      {"%AppDir%\\dict\\Kadom.adt", true, true},
      {"%ConfigID%.adu", true, true},
      {"+", true, true},
      {"-1", true, true},
      {"a\"b", true, true},
      {"", true, true},
      {"\"quoted\"", true, true},  // read back with its quotes
      {"\"\\x3D\"", false, true},  // would read back as "=" if it stood as it is
      {"\"\"\\\"\\x5B\\\"\"\"", false, true},
      {"tab\there\x01\x7F", true, true},
      {" padded ", true, false},  // the line form trims blanks, as Windows does
      {";starts like a comment", true, false},
      {"x\r\n[Evil]\r\nb=c", false, true},
      {"line\nbreak", false, true},
      {"a=b", false, true},
      {"[section]", false, true},
      {"]", false, true},
      {" a=b ", false, true},
      {"back\\slash \"and\" quote\r", false, true},
  };
  for (const Case& c : cases) {
    const AnsiString q = TIniData::Quote(c.text);
    EXPECT_EQ(q == c.text, c.unchanged) << c.text;
    EXPECT_EQ(TIniData::Unquote(q), c.text) << c.text;
    // Blanks at the ends are lost in a bare line, but " a=b " keeps its own because the equals
    // sign gets it quoted.
    if (!c.file_holds) continue;
    TIniData d;
    // The same text serves as section name, key and value, and a plain section follows, so a text
    // that leaks out of any place changes the lists below.
    d.Set(c.text, c.text, c.text);
    d.Set("After", "k", "v");
    TIniData back;
    back.Parse(d.Format());
    EXPECT_EQ(back.SectionNames(), (std::vector<AnsiString>{c.text, "After"})) << c.text;
    EXPECT_EQ(back.KeyNames(c.text), std::vector<AnsiString>{c.text}) << c.text;
    ASSERT_NE(back.Find(c.text, c.text), nullptr) << c.text;
    EXPECT_EQ(*back.Find(c.text, c.text), c.text);
  }
  // A damaged escape is kept as it stands, never read past the end.
  EXPECT_EQ(TIniData::Unquote("\"a\\x4\\x3D\""), "a\\x4=");
  // Here \x3D gives = and the backslash before the closing quote is kept. In the line above, \x4
  // lacks its second digit and stays, while the \x3D after it is decoded.
  EXPECT_EQ(TIniData::Unquote("\"\\x3D\\\""), "=\\");
}

TEST(IniData, PlainQuotingKeepsEveryTextAsItStands) {
  const std::string text = "[S]\r\nquoted=\"QuorSpell\"\r\nescaped=\"a\\x3Db\"\r\nmore=x=y\r\n";
  // Both read the same text; the plain object takes quotes and escapes as ordinary characters, the
  // other one decodes "a\x3Db" to a=b.
  TIniData plain(TIniQuoting::Plain), escaped;
  plain.Parse(text);
  escaped.Parse(text);
  EXPECT_EQ(*plain.Find("S", "quoted"), "\"QuorSpell\"");
  EXPECT_EQ(*escaped.Find("S", "quoted"), "\"QuorSpell\"");
  EXPECT_EQ(*plain.Find("S", "escaped"), "\"a\\x3Db\"");
  EXPECT_EQ(*escaped.Find("S", "escaped"), "a=b");
  EXPECT_EQ(*plain.Find("S", "more"), "x=y");
  EXPECT_EQ(plain.Format(), text + "\r\n");
  EXPECT_EQ(escaped.Format(), "[S]\r\nquoted=\"QuorSpell\"\r\nescaped=\"a\\x3Db\"\r\nmore=\"x\\x3Dy\"\r\n\r\n");
}

TEST(IniData, AnyTextReadsAndWritesBackStably) {
  // Random texts over the bytes that matter to the format: whatever a file holds, what is
  // read is written back in a form that reads back the same.
  const char alphabet[] = {'[', ']', '=', ';', '"', '\\', 'x', '\r', '\n', ' ', '\t', '\0', 'a', '\x7F', '\xE9'};
  // A fixed start and wrapping 32-bit arithmetic give the same texts on each run, so a failing
  // round can be repeated by its number.
  std::uint32_t seed = 12345;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = static_cast<int>(seed % 60);
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245u + 12345u;
      text += alphabet[(seed >> 16) % sizeof alphabet];
    }
    // Needed for a length of 0: the loop above then leaves the seed alone, and without this step
    // the remaining rounds would be empty too.
    seed = seed * 1103515245u + 12345u;
    TIniData first, second;
    first.Parse(text);
    // The first writing may differ from the text, which can hold stray lines or equal keys; from
    // then on nothing may change.
    const std::string written = first.Format();
    second.Parse(written);
    ASSERT_EQ(second.Format(), written) << round;
  }
}

TEST(IniFile, IntegerAndBoolConversions) {
  struct Case {
    const char* stored;
    // 99 is the default, returned when the whole text is not a number. Hex digits may fill 32 bits
    // and are taken as a signed value, so 0xFFFFFFFF is -1, while decimal 2147483648 is one too
    // large and gives 99.
    int expected;
  } cases[] = {
      {"5", 5},       {"-3", -3},       {"+7", 7},      {"0x1", 1},        {"0X1f", 31},
      {"$10", 16},    {"0xFFFFFFFF", -1}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
      {"2147483648", 99}, {"yes", 99},  {"", 99},       {"0x", 99},        {"5 5", 99},
      {"12abc", 99},  {"0x1G", 99},     {"$", 99},      {"0x100000000", 99},
  };
  ScopedFakeFiles files;
  TMemIniFile ini("c:\\x.ini");
  for (const Case& c : cases) {
    ini.WriteString("S", "K", c.stored);
    EXPECT_EQ(ini.ReadInteger("S", "K", 99), c.expected) << c.stored;
  }
  ini.WriteString("S", "B", "0x1");
  EXPECT_TRUE(ini.ReadBool("S", "B", false));
  ini.WriteBool("S", "B", false);
  EXPECT_EQ(ini.ReadString("S", "B", ""), "0");
  EXPECT_FALSE(ini.ReadBool("S", "B", true));
  EXPECT_TRUE(ini.ReadBool("S", "missing", true));
  ini.WriteInteger("S", "I", -12);
  EXPECT_EQ(ini.ReadString("S", "I", ""), "-12");
}

TEST(MemIniFile, HoldsTheFileUntilUpdateFile) {
  ScopedFakeFiles files;
  files.fake.files["d\\a.ini"] = "[One]\r\nA=1\r\nB=2\r\n[Two]\r\nC=3\r\n";
  TMemIniFile ini("d\\a.ini");
  EXPECT_EQ(ini.ReadResult(), FileReadResult::Ok);
  TStringList names;
  ini.ReadSections(names);
  EXPECT_EQ(names.CommaText(), "One,Two");
  ini.ReadSection("one", names);
  EXPECT_EQ(names.CommaText(), "A,B");
  EXPECT_TRUE(ini.ValueExists("ONE", "b"));
  EXPECT_TRUE(ini.SectionExists("two"));
  EXPECT_TRUE(ini.DeleteKey("One", "A"));
  EXPECT_TRUE(ini.EraseSection("Two"));
  EXPECT_TRUE(ini.EraseSection("Never"));
  EXPECT_FALSE(ini.SectionExists("Two"));
  ini.WriteString("Three", "D", "4");
  EXPECT_EQ(files.fake.files["d\\a.ini"], "[One]\r\nA=1\r\nB=2\r\n[Two]\r\nC=3\r\n");  // not yet

  files.fake.fail_writes = true;
  // A failed update leaves the old file whole and keeps the changes in memory, so the second call
  // can still store them.
  EXPECT_FALSE(ini.UpdateFile());
  EXPECT_EQ(files.fake.files["d\\a.ini"], "[One]\r\nA=1\r\nB=2\r\n[Two]\r\nC=3\r\n");
  files.fake.fail_writes = false;
  EXPECT_TRUE(ini.UpdateFile());
  EXPECT_EQ(files.fake.files["d\\a.ini"], "[One]\r\nB=2\r\n\r\n[Three]\r\nD=4\r\n\r\n");
}

TEST(MemIniFile, TellsAMissingFileFromAnUnreadableOne) {
  ScopedFakeFiles files;
  files.fake.files["bad.ini"] = "[S]\r\nK=V\r\n";
  files.fake.unreadable.insert("bad.ini");
  EXPECT_EQ(TMemIniFile("none.ini").ReadResult(), FileReadResult::Missing);
  TMemIniFile bad("bad.ini");
  EXPECT_EQ(bad.ReadResult(), FileReadResult::Unreadable);
  EXPECT_EQ(bad.ReadString("S", "K", "default"), "default");
}

TEST(IniFile, EachWriteReachesTheFileAtOnce) {
  ScopedFakeFiles files;
  TIniFile ini("cfg\\spell.cfg");
  EXPECT_EQ(ini.ReadString("alice", "_FirstRun", "-"), "-");
  EXPECT_TRUE(ini.WriteString("alice", "_FirstRun", "+"));
  EXPECT_EQ(files.fake.files["cfg\\spell.cfg"], "[alice]\r\n_FirstRun=+\r\n\r\n");
  // Another writer's change is seen by the next call and kept by the next write.
  files.fake.files["cfg\\spell.cfg"] += "[bob]\r\nK=1\r\n";
  EXPECT_EQ(ini.ReadString("BOB", "k", ""), "1");
  EXPECT_TRUE(ini.WriteString("alice", "_Main_count", "0"));
  // The new key joins the end of its own section, ahead of the text the other writer added.
  EXPECT_EQ(files.fake.files["cfg\\spell.cfg"],
            "[alice]\r\n_FirstRun=+\r\n_Main_count=0\r\n\r\n[bob]\r\nK=1\r\n\r\n");
  EXPECT_TRUE(ini.DeleteKey("bob", "K"));
  // Deleting the last key leaves the section's heading.
  EXPECT_EQ(files.fake.files["cfg\\spell.cfg"], "[alice]\r\n_FirstRun=+\r\n_Main_count=0\r\n\r\n[bob]\r\n\r\n");

  files.fake.fail_writes = true;
  EXPECT_FALSE(ini.WriteString("alice", "X", "1"));
  EXPECT_FALSE(ini.EraseSection("alice"));
}

TEST(IniFile, NeverWritesOverAFileItCannotRead) {
  ScopedFakeFiles files;
  files.fake.files["a.ini"] = "[S]\r\nprecious=1\r\n";
  files.fake.unreadable.insert("a.ini");
  TIniFile ini("a.ini");
  // A write starts from what the file holds. Taking an unreadable file as empty would save K alone
  // and lose precious.
  EXPECT_FALSE(ini.WriteString("S", "K", "V"));
  EXPECT_EQ(files.fake.writes, 0);
  EXPECT_EQ(ini.ReadString("S", "precious", "gone"), "gone");
}

TEST(IniFile, OnTheRealFileSystem) {
  const std::filesystem::path dir =
      std::filesystem::path(QS_BINARY_DIR) / "test_tmp" / "ini_file_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const AnsiString path = FromNativePath((dir / "real.ini").string());
  {
    TIniFile ini(path);
    EXPECT_TRUE(ini.WriteString("S", "K", "a\r\n[X]"));
  }
  TMemIniFile again(path);
  EXPECT_EQ(again.ReadResult(), FileReadResult::Ok);
  EXPECT_EQ(again.ReadString("s", "k", ""), "a\r\n[X]");
  EXPECT_FALSE(again.SectionExists("X"));
  // A missing folder is not created by the INI object.
  TIniFile nowhere(FromNativePath((dir / "missing" / "x.ini").string()));
  EXPECT_FALSE(nowhere.WriteString("S", "K", "V"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
