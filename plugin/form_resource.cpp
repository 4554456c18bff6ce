// The settings the options window's form resource gives its two engines, assigned through
// their setters in resource order while the components are being read.
#include "plugin/engines.h"

namespace quorspell {

using namespace lexium;
using platform::TStringList;

namespace {

TStringList ListOf(std::initializer_list<const char*> entries) {
  TStringList list;
  for (const char* e : entries) list.Add(e);
  return list;
}

// Each member is a bit number, not a mask: members 0 and 2 give 1 | 4 = 5. An empty list gives 0.
constexpr TSpellOptions Options(std::initializer_list<TSpellOption> members) {
  TSpellOptions set = 0;
  for (TSpellOption m : members) set |= static_cast<TSpellOptions>(1u << m);
  return set;
}

// The commands sdcIgnore to sdcConfigDownloadLink (members 0 to 21).
constexpr TSpellDialogCommands kAllCommandsButEditButton = (1u << 22) - 1;

// "Tahoma" of height -11 in the window-text colour, default character set, no style.
platform::TFont UIFont() {
  platform::TFont font;
  font.Name = "Tahoma";
  // By the Windows convention a negative height measures the characters without internal leading;
  // 11 pixels at 96 dots per inch is 11 * 72 / 96, about 8 points.
  font.Height = -11;
  font.Color = platform::clWindowText;
  font.Charset = 1;
  font.Style = 0;
  return font;
}

}  // namespace

// The state is set first so that every setter below runs with csLoading in place, the VCL's sign
// that values come from a stream. This function does not take the state back, so ending the load
// is left to its caller. Names between percent signs are passed on unexpanded.
void ReadSpellResource(TLexiumSpell& spell) {
  spell.SetState(platform::csLoading | platform::csReading);
  spell.ChangeConfigStorage(csRegistry);
  spell.ChangeConfigID("%UserName%");
  spell.ChangeConfigRegistryKey("Software\\Lexium Software\\%AppName%");
  spell.ChangeConfigFilename("%AppDir%\\Spell.cfg");
  // SetSpellEnginePaths adds the plug-in's dict folder to this list rather than replacing it,
  // whereas the configuration file name and the learning dictionary are overwritten there.
  spell.ChangeConfigDictionaryDir(ListOf({"%AppDir%"}));
  spell.ChangeConfigDefaultMain(ListOf({"American.adm"}));
  spell.ChangeConfigDefaultCustom(ListOf({"Autocorrect.adu"}));
  spell.SetConfigDefaultActiveCustom("%ConfigID%.adu");
  spell.ChangeConfigDefaultActiveCustomPrevent(
      ListOf({"autocorrect.adu", "autocorrect-british.adu"}));
  spell.SetConfigDefaultOptions(Options(
      {soLiveSpelling, soLiveCorrect, soInternet, soAbbreviations, soRepeated, soDUalCaps}));
  // Sets every bit from 0 up to soDUalCaps: were that member 5, the mask would be (1 << 6) - 1 =
  // 63. An option numbered after soDUalCaps falls outside it.
  spell.SetConfigAvailableOptions((1u << (soDUalCaps + 1)) - 1);
  spell.SetConfigUseMSWordCustom(true);
  spell.SetConfigDefaultUseMSWordCustom(false);
  spell.ChangeSuggestionsLearning(true);
  spell.ChangeSuggestionsLearningDict("%AppDir%\\%UserName%_sp.adl");
  spell.SetSuggestionsAutoReplace(false);
  spell.SetMaxSuggestions(-1);
  spell.SetPhoneticSuggestions(true);
  spell.ChangePhoneticMaxDistance(4);
  spell.ChangePhoneticDivisor(2);
  spell.ChangePhoneticDepth(1);
  spell.SetMappingAutoReplace(true);
  spell.SetUseExcludeWords(true);
  spell.SetUseAutoCorrectFirst(true);
  spell.SetRecheckReplacedWords(true);
  spell.SetResumeFromLastPosition(true);
  spell.SetAllowedCases(cmInitialCapsOrUpcase);
  spell.ChangeKeepDictionariesActive(false);
  spell.ChangeQuoteChars(">");
  spell.SetMaxUndo(-1);
  spell.SetSynchronousCheck(true);
  spell.SetEndMessage(emExceptCancel);
  spell.SetEndCursorPosition(epOriginal);
  spell.SetEndMessageWordCount(false);
  // What only the pack's dialogs read.
  spell.SetUIType(suiDialog);
  spell.ChangeUILanguage(ltEnglish);
  spell.DialogTypeSpelling = sdOffice;
  spell.DialogTypeConfiguration = sdOffice;
  spell.SetDialogInitialPos(ipLastUserPos);
  spell.SetDialogSelectionAvoid(saAvoid);
  spell.SetDialogShowImmediate(false);
  spell.SetDialogShowModal(false);
  spell.DialogMisspelledWordColor = platform::clRed;
  spell.DialogMisspelledWordStyle = platform::fsBold;
  // The mask is 4194303, bits 0 to 21. Visible and enabled get the same one, so a change to the
  // command set has to reach both calls.
  spell.SetCommandsVisible(kAllCommandsButEditButton);
  spell.SetCommandsEnabled(kAllCommandsButEditButton);
  spell.UILanguageFontControls = UIFont();
  spell.UILanguageFontText = UIFont();
  spell.UILanguageUseFonts = false;
  spell.ParentFont = false;
  spell.SetUseHourglassCursor(true);
  spell.DoubleBuffered = false;
  spell.TimingWindow = 800;
  spell.TimingBadTimeCount = 2;
  spell.TimingNoActivityRestart = 1600;
  spell.TimingCutoff = 300;
  spell.URLDownloadDictionaries =
      "https://www.lexium-software.test/dl-dictionaries.htm?app=%AppName%";
  spell.URLEditDictionaries = "https://www.lexium-software.test/ed-dictionaries.htm?app=%AppName%";
}

// Has to run after ReadSpellResource, which would otherwise put the "%AppDir%" file names back.
// The folder is joined without a separator, so a pluginDir lacking its final backslash would give
// a name such as "QuorSpelldict". Each call runs Add again, so one call per engine is enough.
void SetSpellEnginePaths(TLexiumSpell& spell, const platform::AnsiString& pluginDir) {
  spell.ConfigDictionaryDir()->Add(pluginDir + "dict");
  spell.ChangeConfigFilename(pluginDir + "dict\\Spell.cfg");
  // The user name placeholder stays in the text, so the folder is shared while the learning
  // dictionary's name can differ from user to user.
  spell.ChangeSuggestionsLearningDict(pluginDir + "dict\\%UserName%_sp.adl");
}

void ReadThesaurusResource(TLexiumThesaurus& thesaurus) {
  thesaurus.SetState(platform::csLoading | platform::csReading);
  // SetSpellEnginePaths covers the spelling engine alone; a thesaurus file kept elsewhere needs
  // its own ChangeFilename.
  thesaurus.ChangeFilename("%AppDir%\\Kadom.adt");
  thesaurus.SetSortedLists(false);
  thesaurus.SetDoubleClickAction(dcaReplace);
  // Qualified to pick the thesaurus's own enumerator; the plain ltEnglish given to the spelling
  // engine above is a different name.
  thesaurus.SetUILanguage(TThesaurusLanguageType::ltEnglish);
  thesaurus.SetCommandsEnabled(kAllThesaurusDialogCommands);
  thesaurus.SetCommandsVisible(kAllThesaurusDialogCommands);
  thesaurus.SetHelpCtxThesaurusDialog(0);
  thesaurus.SetParentFont(false);
}

}  // namespace quorspell
