// The tokenizer: cuts the text behind a TControlParser (control_parser.h) into words.
// TParsingEngine is the interface with its two hooks, through which the ignore rules
// (ignore_rules.h) skip and reject text; TMainParsingEngine is the implementation.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/control_parser.h"
#include "platform/code_page.h"
#include "platform/object.h"

namespace lexium {

// Called before the character at the cursor is considered as the start of a word. Setting
// Ignore says the hook has dealt with the text there by moving the cursor past it.
using TPreCharHook = std::function<void(char Ch, TControlParser* Parser, bool& Ignore)>;
// Called with each word found, the cursor just behind it. Setting Ignore rejects the word;
// the search goes on from wherever the hook left the cursor.
using TPreWordHook =
    std::function<void(const AnsiString& Word, TControlParser* Parser, bool& Ignore)>;

class TParsingEngine : public platform::TObject {
 public:
  // Both unassigned after construction; "assigned" means non-empty.
  TPreCharHook PreCharHook;
  TPreWordHook PreWordHook;

  // Positions the parser for a run of NextWord calls. Mode 0: the user's selection; 1: from
  // the start of the selection (the caret) to the end; 2: the whole text; others: nothing.
  virtual void StartParse(TControlParser* Parser, int Mode) = 0;
  // Puts the cursor at (X, Y) and back to the start of the word there.
  virtual void SetParsePosition(TControlParser* Parser, std::int32_t X, std::int32_t Y) = 0;
  // The next word, or the empty string once the readable text is used up.
  virtual void NextWord(TControlParser* Parser, AnsiString& Word) = 0;
};

class TMainParsingEngine : public TParsingEngine {
 public:
  TMainParsingEngine();

  void StartParse(TControlParser* Parser, int Mode) override;
  void SetParsePosition(TControlParser* Parser, std::int32_t X, std::int32_t Y) override;
  void NextWord(TControlParser* Parser, AnsiString& Word) override;

  // Bytes that count as word characters besides the alphanumeric ones.
  void SetCharSet(const AnsiString& Set);
  // In French the apostrophe breaks words (l'homme), apart from a few fixed forms.
  void SetFrenchRules(bool On);
  // French rules for French; the extra letter byte A3 for Czech, Hungarian and Polish.
  void SetLanguage(int LangId);

  bool IsWordChar(char b) const { return classes_[Index(b)] & kWord; }
  bool IsWordStartChar(char b) const { return classes_[Index(b)] & kStart; }
  bool IsMidWordChar(char b) const { return classes_[Index(b)] & kMid; }
  bool IsWordEndChar(char b) const { return classes_[Index(b)] & kEnd; }

  const AnsiString& WordCharSet() const { return word_char_set_; }
  const std::array<bool, 256>& WordCharTable() const { return word_char_table_; }
  const AnsiString& NonStartChars() const { return non_start_chars_; }
  const AnsiString& NonEndChars() const { return non_end_chars_; }
  const AnsiString& WordBreakChars() const { return word_break_chars_; }
  bool FrenchRules() const { return french_rules_; }

  // Keeps a word cut off by the end of the readable text (its part inside).
  bool KeepPartialLastWord = false;

 private:
  enum : std::uint8_t { kWord = 1, kStart = 2, kMid = 4, kEnd = 8 };
  static std::size_t Index(char b) { return static_cast<unsigned char>(b); }

  void BuildCharTable();
  void BuildClasses();
  // NextWord on a parser of class P (control_parser.h, or one of the engine's own).
  template <class P>
  void NextWordOf(P* Parser, AnsiString& Word);
  // Step 2 of NextWord: false when the text ends before a start character.
  template <class P>
  bool FindStart(P* Parser, char& ch);
  // Steps 3 and 4: false when the text ended inside the word.
  template <class P>
  bool Collect(P* Parser, char ch, AnsiString& Word, bool& period_flag);

  AnsiString word_char_set_;
  std::array<bool, 256> word_char_table_{};
  AnsiString non_start_chars_;
  AnsiString non_end_chars_;
  AnsiString word_break_chars_;
  bool french_rules_ = false;
  std::array<std::uint8_t, 256> classes_{};  // the four classes, rebuilt with the table
};

}  // namespace lexium
