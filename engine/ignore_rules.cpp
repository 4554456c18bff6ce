#include "engine/ignore_rules.h"

#include <algorithm>
#include <memory>
#include <typeinfo>

#include "engine/configuration.h"
#include "engine/control_parser.h"
#include "engine/parsing_engine.h"
#include "engine/spell.h"  // the engine's own classes, whose IgnorePreChar is this one
#include "engine/spell_base.h"

namespace lexium {

namespace {

bool IsUrlStop(char ch) {
  switch (ch) {
    case '\r': case '\n': case '\t': case ' ': case '"': case '(': case ')': case '[':
    case ']': case '{': case '}': case ',': case '<': case '>': case '\'':
      return true;
    default:
      return false;
  }
}

// Expects the scheme in lower case and without its colon.
bool IsUrlScheme(const AnsiString& lower) {
  static const char* const kSchemes[] = {"http", "ftp",   "news",   "mailto", "nntp",
                                         "file", "https", "telnet", "wais"};
  return std::any_of(std::begin(kSchemes), std::end(kSchemes),
                     [&](const char* s) { return lower == s; });
}

// Asked of every word not found: no lower-case copy of the word for it.
bool StartsWithWww(const AnsiString& word) {
  if (word.size() < 4 || word[3] != '.') return false;
  for (std::size_t i = 0; i < 3; ++i)
    if (platform::AnsiLowerChar(word[i]) != 'w') return false;
  return true;
}

}  // namespace

// Each level of the recursion compares one character and undoes its own move when the rest fails.
// For "!--" against "!-x", the third comparison fails and two steps back return the cursor to "!".
bool MatchAhead(std::string_view text, TControlParser* parser) {
  if (text.empty()) return true;
  if (parser->CurrentChar() != text[0]) return false;
  if (text.size() == 1) return true;
  // A failed move decides the match: the cursor is not taken back for it.
  if (!parser->MoveNext()) return false;
  if (MatchAhead(text.substr(1), parser)) return true;
  parser->MovePrevious();
  return false;
}

bool TURLIgnore::IgnoreWordBefore(const AnsiString& word, TControlParser* parser) {
  if (!parser) return false;
  char ch = parser->CurrentChar();
  const bool rejected = (ch == ':' && IsUrlScheme(platform::AnsiLowerCase(word))) || ch == '@' ||
                        ((ch == '\\' || ch == '/') && StartsWithWww(word));
  if (!rejected) return false;
  // The rest of the address goes with the word.
  while (!IsUrlStop(ch)) {
    // The end of the text also ends the address, and the word is still rejected.
    if (!parser->MoveNext()) break;
    ch = parser->CurrentChar();
  }
  return true;
}

bool TURLIgnore::IgnoreWordAfter(const AnsiString& word, TControlParser*) {
  return StartsWithWww(word);
}

bool TUppercaseWordIgnore::IgnoreWordAfter(const AnsiString& word, TControlParser*) {
  // A single lower-case letter is enough to fail: "NATO" passes, "NATOs" does not.
  return word == platform::AnsiUpperCase(word);
}

bool TNumbersIgnore::IgnoreWordAfter(const AnsiString& word, TControlParser*) {
  return std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool THTMLIgnore::IgnoreChar(unsigned char ch, TControlParser* parser) {
  if (ch != '<' || !parser) return false;
  if (!parser->MoveNext()) return true;  // the "<" ends the text
  // A failed match leaves the cursor on the character after "<", which the next line needs to
  // recognise a script block.
  const bool comment = MatchAhead("!--", parser);
  const char open = parser->CurrentChar();
  const bool script = !comment && (open == '%' || open == '?');
  bool previous_was_open = false;
  for (;;) {
    if (comment) {
      if (MatchAhead("-->", parser)) return true;
    } else if (parser->CurrentChar() == '>' && (!script || previous_was_open)) {
      return true;
    }
    // A script block closes only where its opening sign stands directly before ">". In "<% a > b
    // %>" the first ">" follows a space and is passed over; the second follows "%" and ends the
    // block.
    previous_was_open = parser->CurrentChar() == open;
    // An unclosed tag, comment or script block takes the rest of the text with it.
    if (!parser->MoveNext()) return true;
  }
}

bool THTMLIgnore::IgnoreWordAfter(const AnsiString& word, TControlParser*) {
  return !word.empty() && word[0] == '&';
}

bool TQuotedLineIgnore::IgnoreLineText(const AnsiString& line) {
  return !line.empty() && QuoteMarks.find(line[0]) != AnsiString::npos;
}

bool TQuotedLineIgnore::IgnoreWordAfter(const AnsiString&, TControlParser* parser) {
  // The word is judged by the line around it, so without a parser there is nothing to judge.
  if (!parser) return false;
  AnsiString line;
  parser->CurrentLine(line);
  return IgnoreLineText(line);
}

bool TAbbreviationsIgnore::IgnoreWordAfter(const AnsiString& word, TControlParser*) {
  if (word.find('.') == AnsiString::npos) return false;
  // Strips leading pairs of a character and a dot, then accepts a remainder of up to two
  // characters. "U.S.A." shrinks to "S.A." and then "A.", which passes; "end." has no dot in
  // second place, keeps its four characters and fails.
  std::string_view rest = word;
  while (rest.size() > 2 && rest[1] == '.') rest.remove_prefix(2);
  return rest.size() <= 2;
}

// ---- The spelling component's rule dispatch ----

void TLexiumSpellBase::IgnorePreChar(unsigned char ch, TControlParser* parser, bool& ignore) {
  ignore = false;
  for (TParserIgnore* rule : CharRules) {
    if (rule->IgnoreChar(ch, parser)) {
      ignore = true;
      return;
    }
  }
}

void TLexiumSpellBase::BindPreCharHook(TParsingEngine& engine) {
  // The hook is asked at every character between words. The classes of this engine answer
  // IgnorePreChar from CharRules alone; a descendant of another class may answer otherwise.
  const std::type_info* kind = &typeid(*this);
  const bool own = kind == &typeid(TLexiumSpellBase) || kind == &typeid(TLexiumSpellDialogs) ||
                   kind == &typeid(TLexiumSpell);
  if (own && CharRules.empty()) {
    engine.PreCharHook = nullptr;
    return;
  }
  engine.PreCharHook = [this](unsigned char ch, TControlParser* parser, bool& ignore) {
    IgnorePreChar(ch, parser, ignore);
  };
}

void TLexiumSpellBase::IgnorePreWord(const AnsiString& word, TControlParser* parser,
                                     bool& ignore) {
  ignore = false;
  for (TParserIgnore* rule : PreRules) {
    if (rule->IgnoreWordBefore(word, parser)) {
      ignore = true;
      return;
    }
  }
}

bool TLexiumSpellBase::IgnorePostWord(const AnsiString& word, TControlParser* parser) {
  for (int i = 0; i < PostRules.Count(); ++i)
    if (PostRules[i]->IgnoreWordAfter(word, parser)) return true;
  return false;
}

bool TLexiumSpellBase::IgnoreLine(const AnsiString& line) {
  for (TParserIgnore* rule : LineRules)
    if (rule->IgnoreLineText(line)) return true;
  return false;
}

void TLexiumSpellBase::AddIgnoreRule(TParserIgnore* rule) {
  if (!rule) return;
  // A rule already held is not added twice: the owning list would free it twice.
  if (PostRules.IndexOf(rule) >= 0) return;
  std::unique_ptr<TParserIgnore> guard(rule);
  if (rule->WantsPreHooks()) {
    PreRules.push_back(rule);
    // Asked at every character between words: the address rule, exactly that class, never
    // claims one.
    if (&typeid(*rule) != &typeid(TURLIgnore)) CharRules.push_back(rule);
    if (Tokenizer) BindPreCharHook(*Tokenizer);
  }
  if (rule->WantsLineHook()) LineRules.push_back(rule);
  PostRules.Add(guard.release());
}

void TLexiumSpellBase::ClearIgnoreRules() {
  PreRules.clear();
  CharRules.clear();
  LineRules.clear();
  PostRules.Clear();
  if (Tokenizer) BindPreCharHook(*Tokenizer);
}

void TLexiumSpellBase::RebuildIgnoreRules(bool force) {
  // Returning before AppliedOptions is set keeps a changed option set pending, so a later call
  // still builds the rules.
  if (HasState(platform::csReading) || HasState(platform::csLoading) ||
      HasState(platform::csDesigning))
    return;
  if (!ConfigStore || !ConfigStore->IsLoaded) return;
  const TSpellOptions options = ConfigStore->GetOptions();
  if (options == AppliedOptions && !force) return;
  AppliedOptions = options;
  ClearIgnoreRules();
  if (HasSpellOption(options, soInternet)) AddIgnoreRule(new TURLIgnore());
  if (HasSpellOption(options, soUpcase)) AddIgnoreRule(new TUppercaseWordIgnore());
  if (HasSpellOption(options, soNumbers)) AddIgnoreRule(new TNumbersIgnore());
  if (HasSpellOption(options, soHTML)) AddIgnoreRule(new THTMLIgnore());
  if (HasSpellOption(options, soQuoted)) {
    auto* quoted = new TQuotedLineIgnore();
    // The marks are copied into the rule, so when only FQuoteChars has changed, this method passes
    // them on only with force set.
    quoted->QuoteMarks = FQuoteChars;
    AddIgnoreRule(quoted);
  }
  if (HasSpellOption(options, soAbbreviations)) AddIgnoreRule(new TAbbreviationsIgnore());
  MainOnlyLookup = HasSpellOption(options, soPrimaryOnly);
  RepeatCheck = HasSpellOption(options, soRepeated);
  DUalCapsCheck = HasSpellOption(options, soDUalCaps);
  FLiveSpelling = HasSpellOption(options, soLiveSpelling);
  FLiveCorrect = HasSpellOption(options, soLiveCorrect);
  // Must come after ClearIgnoreRules, which would free whatever was added here; rules added at
  // this point are asked after the built-in ones.
  DoAddCustomIgnore(this);
}

}  // namespace lexium
