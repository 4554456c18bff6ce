// Ignore rules: objects that keep non-prose text (markup, addresses, quoted lines, capitals,
// numbers, abbreviations) out of the check. The spelling component (spell_base.h) builds
// them from its option set and asks them through the tokenizer's hooks (parsing_engine.h)
// and after the fact for single words; they read the text through control_parser.h.
#pragma once

#include <string_view>

#include "platform/code_page.h"
#include "platform/object.h"

namespace lexium {

using platform::AnsiString;

class TControlParser;

// The six questions a rule answers; every rule derives from TParserIgnoreBase.
class TParserIgnore : public platform::TObject {
 public:
  // Takes part in IgnoreChar and IgnoreWordBefore (the tokenizer's hooks).
  virtual bool WantsPreHooks() = 0;
  // Takes part in IgnoreLineText.
  virtual bool WantsLineHook() = 0;
  // Before a word starts at ch: true when the rule has moved the cursor past the text here.
  virtual bool IgnoreChar(unsigned char ch, TControlParser* parser) = 0;
  // A word was just cut out, the cursor behind it: reject it (the cursor may move on).
  virtual bool IgnoreWordBefore(const AnsiString& word, TControlParser* parser) = 0;
  // The word counts as correct; parser may be null.
  virtual bool IgnoreWordAfter(const AnsiString& word, TControlParser* parser) = 0;
  // The whole line is to be ignored.
  virtual bool IgnoreLineText(const AnsiString& line) = 0;
};

// Answers false to everything; the rules override only what they need.
class TParserIgnoreBase : public TParserIgnore {
 public:
  bool WantsPreHooks() override { return false; }
  bool WantsLineHook() override { return false; }
  bool IgnoreChar(unsigned char, TControlParser*) override { return false; }
  bool IgnoreWordBefore(const AnsiString&, TControlParser*) override { return false; }
  bool IgnoreWordAfter(const AnsiString&, TControlParser*) override { return false; }
  bool IgnoreLineText(const AnsiString&) override { return false; }
};

// Web and e-mail addresses (soInternet).
class TURLIgnore : public TParserIgnoreBase {
 public:
  bool WantsPreHooks() override { return true; }
  bool IgnoreWordBefore(const AnsiString& word, TControlParser* parser) override;
  bool IgnoreWordAfter(const AnsiString& word, TControlParser* parser) override;
};

// Words in capitals, and words without letters (soUpcase).
class TUppercaseWordIgnore : public TParserIgnoreBase {
 public:
  bool IgnoreWordAfter(const AnsiString& word, TControlParser* parser) override;
};

// Words holding a digit (soNumbers).
class TNumbersIgnore : public TParserIgnoreBase {
 public:
  bool IgnoreWordAfter(const AnsiString& word, TControlParser* parser) override;
};

// Tags, comments, script blocks and character entities (soHTML).
class THTMLIgnore : public TParserIgnoreBase {
 public:
  bool WantsPreHooks() override { return true; }
  bool IgnoreChar(unsigned char ch, TControlParser* parser) override;
  bool IgnoreWordAfter(const AnsiString& word, TControlParser* parser) override;
};

// Lines that begin with a quote mark (soQuoted).
class TQuotedLineIgnore : public TParserIgnoreBase {
 public:
  bool WantsLineHook() override { return true; }
  bool IgnoreWordAfter(const AnsiString& word, TControlParser* parser) override;
  bool IgnoreLineText(const AnsiString& line) override;

  AnsiString QuoteMarks;
};

// Dotted abbreviations such as "e.g." and "U.S.A." (soAbbreviations).
class TAbbreviationsIgnore : public TParserIgnoreBase {
 public:
  bool IgnoreWordAfter(const AnsiString& word, TControlParser* parser) override;
};

// True when the characters from the cursor on spell text; the cursor then stands on the
// last matched character. On a mismatch it is back where it started.
bool MatchAhead(std::string_view text, TControlParser* parser);

}  // namespace lexium
