#include "engine/parsing_engine.h"

#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/string_parser.h"
#include "engine/window_parser.h"

namespace lexium {
namespace {

constexpr char kApostrophe = '\x27';
constexpr char kQuote = '\x22';
constexpr char kPeriod = '\x2E';
constexpr char kTypographicApostrophe = '\x92';
constexpr char kAmpersand = '\x26';
constexpr char kExtraLetter = '\xA3';

// The period is not in this set, so it enters a word only through the special case in Collect.
// kExtraLetter is absent too until SetLanguage adds it.
AnsiString DefaultWordCharSet() {
  AnsiString set;
  auto range = [&set](unsigned first, unsigned last) {
    for (unsigned b = first; b <= last; ++b) set += static_cast<char>(b);
  };
  range(0x26, 0x27);
  range(0x30, 0x39);
  range(0x41, 0x5A);
  range(0x61, 0x7A);
  range(0x8A, 0x8A);
  range(0x8C, 0x8F);
  range(0x92, 0x92);
  range(0x9A, 0x9A);
  range(0x9C, 0x9F);
  range(0xA1, 0xA2);
  range(0xA5, 0xA6);
  range(0xA8, 0xA8);
  range(0xAC, 0xAC);
  range(0xAF, 0xAF);
  range(0xB1, 0xB3);
  range(0xB6, 0xB9);
  range(0xBC, 0xBC);
  range(0xBF, 0xFF);
  return set;
}

bool Holds(std::string_view s, char b) { return s.find(b) != std::string_view::npos; }

// The elided French forms whose apostrophe stays inside the word.
bool IsFrenchException(const AnsiString& word) {
  // Lower-casing lets a capitalised form match as well. The word collected so far must equal the
  // form in full.
  const AnsiString lower = platform::AnsiLowerCase(word);
  return lower == "aujourd" || lower == "entr";
}

// The walk's calls on a parser: on one of the engine's own parsers (exactly that class, so
// not a descendant that overrides them) without dispatch, so that they inline; on any other
// through its virtual operations.
template <class P>
struct Walk {
  static constexpr bool kDirect = !std::is_same_v<P, TControlParser>;
  static char Char(P* p) {
    if constexpr (kDirect) return p->P::CurrentChar(); else return p->CurrentChar();
  }
  static bool Next(P* p) {
    if constexpr (kDirect) return p->P::MoveNext(); else return p->MoveNext();
  }
  static bool Previous(P* p) {
    if constexpr (kDirect) return p->P::MovePrevious(); else return p->MovePrevious();
  }
  static void At(P* p, std::int32_t& x, std::int32_t& y) {
    if constexpr (kDirect) p->P::CursorPosition(x, y); else p->CursorPosition(x, y);
  }
};

// A cursor position ordered along the text: by line, then within the line.
struct Where {
  std::int32_t x = 0, y = 0;
  template <class P>
  explicit Where(P* parser) { Walk<P>::At(parser, x, y); }
  bool After(const Where& o) const { return y != o.y ? y > o.y : x > o.x; }
};

}  // namespace

TMainParsingEngine::TMainParsingEngine()
    : word_char_set_(DefaultWordCharSet()),
      non_start_chars_{kApostrophe, kQuote, kTypographicApostrophe},
      non_end_chars_{kApostrophe, kQuote, kPeriod, kTypographicApostrophe},
      word_break_chars_{kAmpersand} {
  BuildCharTable();
}

// Starts over from the platform's classification, so a byte dropped from the set stops counting
// unless it is alphanumeric anyway.
void TMainParsingEngine::BuildCharTable() {
  for (unsigned b = 0; b < 256; ++b) {
    word_char_table_[b] = platform::IsCharAlphaNumericA(static_cast<char>(b));
  }
  for (char b : word_char_set_) word_char_table_[Index(b)] = true;
  // Done after the set is applied, so even a set holding the zero byte cannot make it a word
  // character.
  word_char_table_[0] = false;  // what a parser answers off the text
  BuildClasses();
}

// Start, middle and end are given only to word characters. A break character may still start a
// word: with the default set and the ampersand as break, AT&T is cut into AT and &T.
void TMainParsingEngine::BuildClasses() {
  for (unsigned b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    std::uint8_t k = 0;
    if (word_char_table_[b]) {
      k |= kWord;
      if (!Holds(non_start_chars_, c)) k |= kStart;
      if (!Holds(word_break_chars_, c)) k |= kMid;
      if (!Holds(non_end_chars_, c)) k |= kEnd;
    }
    classes_[b] = k;
  }
}

void TMainParsingEngine::SetCharSet(const AnsiString& Set) {
  word_char_set_ = Set;
  BuildCharTable();
}

void TMainParsingEngine::SetFrenchRules(bool On) {
  french_rules_ = On;
  const auto at = word_break_chars_.find(kApostrophe);
  // The check sets the language again at every stop: only a change rebuilds the classes.
  if (On == (at != AnsiString::npos)) return;
  if (On) {
    word_break_chars_ += kApostrophe;
  } else {
    word_break_chars_.erase(at, 1);
  }
  BuildClasses();
}

void TMainParsingEngine::SetLanguage(int LangId) {
  // The low byte is the primary language, so regional variants count too: 1036 is 0x40C, whose low
  // byte is 12.
  SetFrenchRules((LangId & 0xFF) == 12);
  const auto at = word_char_set_.find(kExtraLetter);
  if (LangId == 1029 || LangId == 1038 || LangId == 1045) {
    if (at == AnsiString::npos) SetCharSet(word_char_set_ + kExtraLetter);
  } else if (at != AnsiString::npos) {
    // A custom set that contained this byte loses it here as well when another language is chosen.
    AnsiString set = word_char_set_;
    set.erase(at, 1);
    SetCharSet(set);
  }
}

void TMainParsingEngine::StartParse(TControlParser* Parser, int Mode) {
  if (!Parser) return;
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Parser->SelectionBounds(x1, y1, x2, y2);
  switch (Mode) {
    case 0:
      SetParsePosition(Parser, x1, y1);
      // The end limit is the selection's end as given, while the start may have been moved back to
      // take in a whole word.
      Parser->PlaceCursor(x2, y2, kPlaceEndLimit);
      break;
    case 1:
      SetParsePosition(Parser, x1, y1);
      break;
    case 2:
      Parser->PlaceCursor(0, 0, kPlaceCursor);
      break;
    default:
      break;
  }
}

void TMainParsingEngine::SetParsePosition(TControlParser* Parser, std::int32_t X,
                                          std::int32_t Y) {
  if (!Parser) return;
  Parser->PlaceCursor(X, Y, kPlaceCursor);
  // Stops on the character before the word, or at the first one when the cursor cannot go back.
  // From the a in "the cat" it ends on the blank, which FindStart then skips.
  while (IsWordChar(Parser->CurrentChar())) {
    if (!Parser->MovePrevious()) break;
  }
}

template <class P>
bool TMainParsingEngine::FindStart(P* Parser, char& ch) {
  using W = Walk<P>;
  for (;;) {
    ch = W::Char(Parser);
    if (PreCharHook) {
      const Where before(Parser);
      bool ignore = false;
      PreCharHook(ch, Parser, ignore);
      if (ignore) {
        const bool moved_on = Where(Parser).After(before);
        if (moved_on && ch != 0) continue;
        // A claim that did not move the cursor on would be asked again forever: step over
        // the character instead. One made off the text only counts while text is left.
        if (!moved_on) Parser->PlaceCursor(before.x, before.y, kPlaceCursor);
        if (!W::Next(Parser)) return false;
        if (moved_on) W::Previous(Parser);
        continue;
      }
    }
    if (IsWordStartChar(ch)) return true;
    if (!W::Next(Parser)) return false;
  }
}

template <class P>
bool TMainParsingEngine::Collect(P* Parser, char ch, AnsiString& Word, bool& period_flag) {
  using W = Walk<P>;
  Word.assign(1, ch);
  period_flag = false;
  for (;;) {
    if constexpr (W::kDirect) {
      // The run of characters inside the word at once, as the steps below would take them.
      const std::string_view ahead = Parser->ReadableAhead();
      std::size_t n = 0;
      while (n < ahead.size() && IsMidWordChar(ahead[n])) ++n;
      Word.append(ahead.data(), n);
      Parser->StepOver(n);
    }
    if (!W::Next(Parser)) return false;
    ch = W::Char(Parser);
    if (IsMidWordChar(ch)) {
      Word += ch;
      continue;
    }
    if (ch == kPeriod) {
      // Peek one character past the period; a false move reads as no character.
      const bool mid_next = W::Next(Parser) && IsMidWordChar(W::Char(Parser));
      W::Previous(Parser);
      const bool holds_period = Holds(Word, kPeriod);
      if (mid_next || holds_period) {
        if (holds_period) period_flag = true;
        Word += ch;
        continue;
      }
      return true;
    }
    if (french_rules_ && ch == kApostrophe && IsFrenchException(Word)) {
      Word += ch;
      continue;
    }
    return true;
  }
}

void TMainParsingEngine::NextWord(TControlParser* Parser, AnsiString& Word) {
  Word.clear();
  if (!Parser) return;
  // The class's own type information, compared by address (no name comparison per word);
  // a copy of it in another module only means the slower way.
  const std::type_info* kind = &typeid(*Parser);
  if (kind == &typeid(TStringParser)) return NextWordOf(static_cast<TStringParser*>(Parser), Word);
  if (kind == &typeid(TWinAPIControlParser))
    return NextWordOf(static_cast<TWinAPIControlParser*>(Parser), Word);
  NextWordOf(Parser, Word);
}

template <class P>
void TMainParsingEngine::NextWordOf(P* Parser, AnsiString& Word) {
  using W = Walk<P>;
  for (;;) {
    Word.clear();
    char ch = 0;
    if (!FindStart(Parser, ch)) return;  // the pre-word hook is not asked
    const Where start(Parser);
    bool period_flag = false;
    const bool ended_inside = !Collect(Parser, ch, Word, period_flag);
    if (ended_inside && !KeepPartialLastWord) Word.clear();
    std::size_t trimmed = 0;
    while (!Word.empty()) {
      const char last = Word.back();
      if (IsWordEndChar(last) || (last == kPeriod && period_flag)) break;
      Word.pop_back();
      W::Previous(Parser);
      ++trimmed;
    }
    if (Word.empty() && !ended_inside) {
      // Only a custom character set trims a whole word away; an empty word here would
      // read as the end of the text, so step over it and search on.
      for (; trimmed > 0; --trimmed) W::Next(Parser);
      continue;
    }
    if (PreWordHook) {
      const Where behind(Parser);
      bool ignore = false;
      PreWordHook(Word, Parser, ignore);
      if (ignore) {
        // Searching on from the word's start or before it would find it again.
        if (!Where(Parser).After(start)) Parser->PlaceCursor(behind.x, behind.y, kPlaceCursor);
        continue;
      }
    }
    return;
  }
}

}  // namespace lexium
