/*
 * Keeps the English interface texts in one table indexed by identifier, and turns them into
 * finished messages and captions. Texts for display are fetched through the component's
 * GetUIString, so a replaced text passes through the same steps as a built-in one. Filling in a
 * value and trimming a label's colon happen after that fetch, on a copy, and the table itself
 * never changes. The table's order is a contract with the identifiers in the header and, for its
 * first entries, with the option set; two compile-time checks guard part of it.
 */
#include "engine/dialogs/ui_strings.h"

#include <iterator>
#include <string>

namespace lexium {
namespace {

// OptionCaption adds an option's ordinal to lsLiveSpelling, so both enumerations must run in step.
// This checks one point only, soDUalCaps at 10; two options swapped before it would still compile
// and show each other's captions.
static_assert(lsDUalCaps == lsLiveSpelling + static_cast<int>(soDUalCaps),
              "option texts follow the option set");

// English, in the order of the identifiers.
constexpr const char* kEnglish[] = {
    "Check spelling as you type",
    "Correct spelling automatically as you type",
    "Ignore words in UPPERCASE",
    "Ignore words with numbers",
    "Ignore HTML and XML tags",
    "Ignore Internet and file addresses",
    "Ignore quoted lines",
    "Ignore abbreviations",
    "Suggest from main dictionaries only",
    "Flag repeated words",
    "Correct TWo INitial CApitals",
    "User option %s",
    "Spelling",
    "The spelling check is complete.",
    "Words checked:",
    "The selection has been checked.  Would you like to check the remainder of the document?",
    "OK",
    "Cancel",
    "Close",
    "Custom Dictionaries...",
    "Edit Dictionary...",
    "Edit Added Words...",
    "Edit AutoCorrect Entries...",
    "Edit Excluded Words...",
    "Add Dictionary Folder...",
    "Use",
    "Stop Using",
    "Make Active",
    "New",
    "Rename",
    "Delete",
    "Add",
    "Change",
    "Remove",
    "Options",
    "Main dictionaries:",
    "Custom dictionaries:",
    "Word processor dictionaries:",
    "Lines beginning with any of the following:",
    "Dictionary folders:",
    "in use",
    "active",
    "Custom Dictionaries",
    "Dictionary name:",
    "Please type a name for the dictionary.",
    "\"%s\" cannot be used as a dictionary name: it must not hold \\ / : * ? \" < > |.",
    "A dictionary named \"%s\" already exists.",
    "Please select a dictionary first.",
    "The dictionary \"%s\" could not be created.",
    "The dictionary \"%s\" could not be renamed.",
    "The dictionary \"%s\" could not be moved to the trash.",
    "\"%s\" cannot be the active dictionary.",
    "The dictionary \"%s\" could not be opened.",
    "Move the dictionary \"%s\" to the trash?",
    "Edit Dictionary - %s",
    "Added words",
    "Excluded words",
    "AutoCorrect entries",
    "Show:",
    "Entries:",
    "Word:",
    "Replace with:",
    "Please type a word.",
    "Please type the replacement.",
    "Please select an entry first.",
    "\"%s\" cannot be stored in this dictionary.",
    "The dictionary already holds \"%s\".",
    "The dictionary \"%s\" could not be saved; your changes are kept until the next save.",
    "Select a folder that holds dictionaries",
    "Folder:",
    "Please type the folder's path.",
    "The folder \"%s\" does not exist.",
    "The folder \"%s\" is searched already.",
    "Not in Dictionary:",
    "Repeated Word:",
    "Sentence",
    "Suggestions",
    "Change to",
    "Ignore Once",
    "Ignore All",
    "Add to Dictionary",
    "Change All",
    "AutoCorrect",
    "Undo",
    "Help",
    "Options...",
    "Resume",
    "Reset Defaults",
    "Browse...",
    "Download more dictionaries",
    "Edit dictionaries online",
    "(no spelling suggestions)",
    "Ignore",
    "Ignore All",
    "Add to Dictionary",
    "Spelling...",
    "Spelling Options",
};
// Catches a missing or extra text, which could otherwise let a valid identifier read past the
// table's end. It cannot see texts in the wrong order, so a new text must go in at its
// identifier's position.
static_assert(std::size(kEnglish) == kSpellLanguageStringCount, "one English text per identifier");

}  // namespace

AnsiString LanguageTableText(TSpellLanguageType, TSpellLanguageString id) {
  // Only the English table exists; every language reads it.
  if (id < 0 || id >= kSpellLanguageStringCount) return AnsiString();
  // The range check above makes this index valid: 96 reads the last text, 97 has already returned
  // empty.
  return kEnglish[static_cast<std::size_t>(id)];
}

AnsiString NameBeginsWithDotText(const AnsiString& name) {
  return FormatUIText("\"%s\" cannot be used as a dictionary name: it must not begin with a dot.", name);
}

// Only the first placeholder is filled and the argument is not scanned again, so a dictionary name
// that itself contains "%s" appears as typed.
AnsiString FormatUIText(const AnsiString& text, const AnsiString& argument) {
  const std::size_t at = text.find("%s");
  // A text without a placeholder, such as a handler's replacement, comes back unchanged and the
  // argument is dropped.
  if (at == AnsiString::npos) return text;
  AnsiString out = text;
  out.replace(at, 2, argument);
  return out;
}

AnsiString UIText(TLexiumSpellBase& spell, TSpellLanguageString id) {
  AnsiString text;
  spell.GetUIString(id, text);
  return text;
}

// The value goes in after the lookup, so a placeholder in a handler's text is filled too.
AnsiString UIText(TLexiumSpellBase& spell, TSpellLanguageString id, const AnsiString& argument) {
  return FormatUIText(UIText(spell, id), argument);
}

AnsiString FieldCaption(TLexiumSpellBase& spell, TSpellLanguageString id) {
  AnsiString text = UIText(spell, id);
  // Drops a single trailing colon: "Word:" becomes "Word". The empty test must come first, since
  // back() on an empty string is undefined.
  if (!text.empty() && text.back() == ':') text.pop_back();
  return text;
}

AnsiString OptionCaption(TLexiumSpellBase& spell, TSpellOption option) {
  AnsiString text;
  // User options are handled first because they share the one text lsUserOption, so adding their
  // ordinals to lsLiveSpelling would not find a caption for each.
  if (option >= soUser1 && option <= soUser4) {
    const int n = option - soUser1 + 1;
    text = spell.ConfigUserOption(n);
    if (!text.empty()) return text;
    // With no caption configured, n = 3 gives "User option 3" in English.
    return UIText(spell, lsUserOption, std::to_string(n));
  }
  // For example, soDUalCaps has ordinal 10 and so asks for identifier 10, lsDUalCaps.
  spell.GetUIString(lsLiveSpelling + static_cast<int>(option), text);
  return text;
}

}  // namespace lexium
