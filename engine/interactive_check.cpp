// The whole-text check of TLexiumSpellBase: its entry points, the start, the word loop
// with its verdicts and its own corrections, the prompt, the completion, check sequences
// and the wrap-around check. The commands that answer a stop are in check_commands.cpp,
// undo in check_undo.cpp, the changes through the parser in parser_wrappers.cpp and the
// dialog side in spell_dialog_side.cpp.
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "engine/dialogs/configuration_dialog_ctrl.h"
#include "engine/hourglass.h"
#include "engine/parsing_engine.h"
#include "engine/spell_base.h"
#include "engine/string_parser.h"
#include "engine/dialogs/ui_strings.h"
#include "engine/window_parser.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/message_loop.h"

namespace lexium {
namespace {

// Gives a parser made by an entry point to the check, and frees it afterwards only when
// the check does not own it.
template <class Run>
void RunWithParser(TLexiumSpellBase& spell, TControlParser* parser, Run run) {
  run(parser);
  if (!spell.OwnsParser) delete parser;
}

}  // namespace

// ---- Entry points ----

void TLexiumSpellBase::CheckString(AnsiString& Text) {
  auto* parser = new TStringParser();
  parser->AttachSource(&Text);
  RunWithParser(*this, parser, [this](TControlParser* p) { CheckParser(p, 2); });
}

void TLexiumSpellBase::CheckEditControl(TObject* Control, std::uint8_t Mode) {
  auto* parser = new TWinAPIControlParser();
  parser->AttachSource(dynamic_cast<platform::TControl*>(Control));
  RunWithParser(*this, parser, [this, Mode](TControlParser* p) { CheckParser(p, Mode); });
}

void TLexiumSpellBase::CheckRichEdit(TObject* Control, std::uint8_t Mode) {
  auto* parser = new TWinAPIControlParser();
  parser->AttachSource(dynamic_cast<platform::TControl*>(Control));
  parser->RichEdit = true;
  RunWithParser(*this, parser, [this, Mode](TControlParser* p) { CheckParser(p, Mode); });
}

void TLexiumSpellBase::CheckWindowHandle(std::intptr_t Window, std::uint8_t Mode) {
  auto* parser = new TWinAPIControlParser();
  parser->AttachWindow(Window);
  RunWithParser(*this, parser, [this, Mode](TControlParser* p) { CheckParser(p, Mode); });
}

void TLexiumSpellBase::CheckFromLiveSpelling(TObject* Control, std::intptr_t Window) {
  // What is switched for the selection's check comes back on every way out.
  struct Restore {
    TLexiumSpellBase& spell;
    TSpellEndMessage end_message;
    TSpellDialogInitialPos initial_pos;
    TMainParsingEngine* engine;
    bool keep_partial;
    ~Restore() {
      if (engine && spell.Tokenizer == engine) engine->KeepPartialLastWord = keep_partial;
      spell.SetDialogInitialPos(initial_pos);
      spell.SetEndMessage(end_message);
    }
  };
  auto* engine = dynamic_cast<TMainParsingEngine*>(Tokenizer);
  Restore restore{*this, FEndMessage, FDialogInitialPos, engine,
                  engine ? engine->KeepPartialLastWord : false};
  FEndMessage = emNever;
  FDialogInitialPos = ipUnderSelection;
  if (engine) engine->KeepPartialLastWord = true;
  if (Control) {
    CheckEditControl(Control, 0);
  } else {
    CheckWindowHandle(Window, 0);
  }
}

// ---- The start ----

void TLexiumSpellBase::CheckParser(TControlParser* Parser, std::uint8_t Mode) {
  if (!Parser) return;
  if (CheckRunning || (CheckSequenceDepth > 0 && CheckCancelled)) {
    if (OwnsParser) delete Parser;
    return;
  }
  if (Mode == 3) {
    CheckWithWrapAround(Parser);
    return;
  }
  // A synchronous check runs the message loop itself: a dialog shown meanwhile need not.
  std::optional<platform::MessageLoopOwner> loop_owner;
  if (FSynchronousCheck) loop_owner.emplace();
  ChangeAnnounced = false;
  CheckRunning = true;
  CheckCancelled = false;
  CheckCompleting = false;
  ++CheckSerial;
  EnsureConfigLoaded();
  CurrentParser = Parser;
  StartCaretX = StartCaretY = 0;
  Parser->CaretPosition(StartCaretX, StartCaretY);
  PreviousWord.clear();
  RepeatPrompt = false;
  Tokenizer->StartParse(Parser, Mode);
  UndoRecords.Clear();
  if (CheckSequenceDepth == 0) {
    CheckedWordCount = 0;
    PromoteAfterWords = 100;
  }
  // Only a modal dialog that really opened has run the check in its show handler; without
  // one (no dialog, no form) the loop runs here.
  const std::uint32_t modal_shows = ModalDialogShows;
  if (FDialogShowImmediate) ShowSpellDialog();
  PromoteBusiestDictionary();
  if (!(FDialogShowImmediate && FDialogShowModal && ModalDialogShows != modal_shows))
    CheckNextWords();
  TBusyScope busy(*this);
  while (FSynchronousCheck && CheckRunning) {
    // Nobody could ever answer this stop: no dialog shows and nobody listens for prompts.
    const bool answerable = SpellDialogShowing || OnPromptWord ||
                            (DialogControl && DialogControl->OnPromptWord);
    if (!answerable) {
      StopCheck(true);
      break;
    }
    try {
      platform::HandleMessage();
    } catch (const platform::MessageLoopEnded&) {
      StopCheck(true);  // the input is gone: the check must not stay waiting
      throw;
    }
  }
}

// ---- The word loop ----

void TLexiumSpellBase::CheckNextWords() {
  if (!CheckRunning || CheckCompleting || !CurrentParser) return;
  const std::uint32_t serial = CheckSerial;
  // A handler called from the loop may have ended this check (and begun another).
  const auto ended = [this, serial] {
    return !CheckRunning || CheckCompleting || CheckSerial != serial || !CurrentParser;
  };
  THourglass hourglass;
  for (;;) {
    Tokenizer->NextWord(CurrentParser, CheckedWord);
    if (ended()) return;
    if (CheckedWord.empty()) {
      CompleteCheck();  // the hourglass stays up through the completion
      return;
    }
    ++CheckedWordCount;
    if (PromoteAfterWords > 0 && --PromoteAfterWords == 0) PromoteBusiestDictionary();

    TWordCheckType verdict = wcAccepted;
    AnsiString replacement;
    if (AcceptsWord(CheckedWord)) {
      if (FUseAutoCorrectFirst && LookupAutoCorrection(CheckedWord, replacement)) {
        verdict = wcCorrected;
      } else if (RepeatCheck) {
        if (PreviousWord == CheckedWord && IsRepeatedWord(CheckedWord, CurrentParser))
          verdict = wcRepeated;
        PreviousWord = CheckedWord;
      }
    } else if (LookupAutoCorrection(CheckedWord, replacement)) {
      verdict = wcCorrected;
    } else if (!FUseExcludeWords) {
      verdict = wcDenied;
    } else {
      const bool excluded =
          IsExcludedWord(CheckedWord) || IsExcludedWord(ApplyAllowedCases(CheckedWord));
      verdict = excluded ? wcExcluded : wcDenied;
    }
    if (verdict != wcCorrected) replacement.clear();
    DoWordCheck(CurrentControl(), CheckedWord, verdict, replacement);
    if (ended()) return;

    if (verdict == wcCorrected) {
      CurrentParser->SelectWord(static_cast<std::int32_t>(CheckedWord.size()));
      RecordUndo(saChange, replacement, true, false);
      if (ended()) return;
      ParserReplaceWord(replacement, 2);
      if (ended()) return;
    }
    hourglass.Tick(FUseHourglassCursor);
    if (verdict == wcAccepted || verdict == wcCorrected) continue;

    // A stop: the word needs the user.
    hourglass.Restore();
    ++StopSerial;
    RepeatPrompt = verdict == wcRepeated;
    if (RepeatPrompt) CheckedWord = CheckedWord + " " + CheckedWord;
    CurrentParser->SelectWord(static_cast<std::int32_t>(CheckedWord.size()));
    CurrentParser->HighlightWord();
    ShowSpellDialog();
    if (!ended()) PromptWord();
    return;
  }
}

void TLexiumSpellBase::PromptWord() {
  PromoteBusiestDictionary();
  const std::uint32_t stop = StopSerial;
  const AnsiString word = CheckedWord;
  const bool repeated = RepeatPrompt;
  if (DialogControl && DialogControl->OnPromptWord) DialogControl->OnPromptWord(this, word, repeated);
  // Answered already by the dialog: this stop is over.
  if (StopSerial != stop) return;
  DoPromptWord(CurrentControl(), word, repeated);
}

bool TLexiumSpellBase::IsRepeatedWord(const AnsiString& Word, TControlParser* Parser) {
  if (!Parser) return false;
  std::int32_t x = 0, y = 0;
  Parser->CursorPosition(x, y);
  for (std::size_t i = 0; i <= Word.size(); ++i) Parser->MovePrevious();
  bool repeated = false;
  if (Parser->CurrentChar() == ' ') {
    repeated = true;
    for (std::size_t i = Word.size(); i-- > 0;) {
      Parser->MovePrevious();
      if (Parser->CurrentChar() != Word[i]) {
        repeated = false;
        break;
      }
    }
  }
  Parser->PlaceCursor(x, y, kPlaceCursor);
  return repeated;
}

// ---- The end ----

void TLexiumSpellBase::CompleteCheck() {
  // One completion per check, however many ways lead here.
  if (!CheckRunning || CheckCompleting) return;
  CheckCompleting = true;
  ++StopSerial;
  try {
    if (OnCompleteCheck) OnCompleteCheck(this);
    ShowEndMessage();
  } catch (...) {
    CheckCompleting = false;  // the check stays running; a command or StopCheck ends it
    throw;
  }
  if (!CheckCancelled && CurrentParser) {
    switch (FEndCursorPosition) {
      case epHome: CurrentParser->PlaceCursor(0, 0, kPlaceCursor); break;
      case epOriginal: CurrentParser->PlaceCursor(StartCaretX, StartCaretY, kPlaceCursor); break;
      case epNoModify: break;
    }
    CurrentParser->SelectWord(0);
  }
  TControlParser* parser = std::exchange(CurrentParser, nullptr);
  if (OwnsParser) delete parser;
  HideSpellDialog();
  UndoRecords.Clear();
  CheckRunning = false;
  CheckCompleting = false;
  ReleaseDictionaries();
}

void TLexiumSpellBase::AbandonCheckOn(const TControlParser* Parser) noexcept {
  if (!CheckRunning || CurrentParser != Parser) return;
  try {
    StopCheck(true);
  } catch (...) {  // a handler of the completion failed: the check ends all the same
  }
  if (CurrentParser != Parser) return;
  CurrentParser = nullptr;
  UndoRecords.Clear();
  CheckRunning = false;
  CheckCompleting = false;
}

void TLexiumSpellBase::StopCheck(bool Cancel) {
  if (!CheckRunning || CheckCompleting) return;
  CheckCancelled = Cancel;
  CompleteCheck();
}

// ---- Check sequences ----

void TLexiumSpellBase::BeginCheckSequence() {
  CheckedWordCount = 0;
  PromoteAfterWords = 100;
  CheckCancelled = false;
  if (++CheckSequenceDepth == 1) {
    SavedCloseDialogAtEnd = CloseDialogAtEnd;
    SavedKeepDictionariesActive = FKeepDictionariesActive;
  }
  CloseDialogAtEnd = false;
  ChangeKeepDictionariesActive(true);
}

void TLexiumSpellBase::EndCheckSequence() {
  if (CheckSequenceDepth == 0) return;
  if (--CheckSequenceDepth > 0) return;
  CloseDialogAtEnd = true;
  // The dialog goes and the saved settings come back also when the end message fails.
  std::exception_ptr failure;
  try {
    ShowEndMessage();
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    HideDialog();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  CloseDialogAtEnd = SavedCloseDialogAtEnd;
  ChangeKeepDictionariesActive(SavedKeepDictionariesActive);
  if (failure) std::rethrow_exception(failure);
}

void TLexiumSpellBase::CheckWithWrapAround(TControlParser* Parser) {
  if (!Parser) return;
  // The passes share the parser and run one after the other; what is switched for them
  // comes back, and the sequence ends, on every way out.
  struct Passes {
    TLexiumSpellBase& spell;
    TControlParser* parser;
    bool synchronous, owns;
    bool sequence_open = false;
    ~Passes() {
      // Only an exception leaves the sequence open; the pass it left may still run on the
      // parser, which goes below, so that check ends first.
      if (sequence_open) {
        spell.AbandonCheckOn(parser);
        try {
          spell.EndCheckSequence();
        } catch (...) {  // the exception already on its way is the one reported
        }
      }
      spell.OwnsParser = owns;
      spell.FSynchronousCheck = synchronous;
      if (spell.OwnsParser) delete parser;
    }
  } passes{*this, Parser, FSynchronousCheck, OwnsParser};
  FSynchronousCheck = true;
  OwnsParser = false;
  BeginCheckSequence();
  passes.sequence_open = true;
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Parser->SelectionBounds(x1, y1, x2, y2);
  constexpr std::int32_t kEnd = std::numeric_limits<std::int32_t>::max();
  if (x1 == x2 && y1 == y2) {
    CheckParser(Parser, 1);
    Parser->PlaceCursor(0, 0, kPlaceCursor);
    Parser->PlaceCursor(x1, y1, kPlaceEndLimit);
    CheckParser(Parser, 4);
  } else {
    CheckParser(Parser, 0);
    // Changes inside the selection moved its end; the window parser's end limit moved with
    // them, so the rest is checked from where the selection now ends.
    if (auto* window = dynamic_cast<TWinAPIControlParser*>(Parser)) window->EndLimitPosition(x2, y2);
    if (!CheckCancelled) {
      const int answer = platform::MessageDlg(UIText(*this, lsSpelling),
                                              UIText(*this, lsEndSelectionMessage),
                                              platform::mtInformation, platform::mbYes | platform::mbNo);
      if (answer == platform::mrYes) {
        Parser->PlaceCursor(x2, y2, kPlaceCursor);
        Parser->PlaceCursor(kEnd, kEnd, kPlaceEndLimit);
        CheckParser(Parser, 4);
        Parser->PlaceCursor(0, 0, kPlaceCursor);
        Parser->PlaceCursor(x1, y1, kPlaceEndLimit);
        CheckParser(Parser, 4);
      } else {
        CheckCancelled = true;
      }
    }
  }
  passes.sequence_open = false;
  EndCheckSequence();
}

}  // namespace lexium
