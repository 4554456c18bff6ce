// The whole-text check over any text and any run of answers: every command, typed words,
// edited lines, the user's edits of the text while the check waits, undo, resume, the four
// modes, a string or an edit control, the dialog modeless or modal (the pack's own form or
// one the application keeps), several checks on one component. Beside "no crash": an undo
// right after a change gives the text back, each stop is prompted once, each activation of
// the dialog resumes once, and no check outlives the input with a pointer to its parser.
//
// Input: per check, a block of flags, a selection, the text (up to a 0 byte) and a count of
// answers, each an operation byte with its arguments; up to three checks.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/custom_dictionary.h"
#include "engine/dialogs/spell_dialog.h"
#include "engine/spell_base.h"
#include "engine/string_parser.h"
#include "fuzz/fuzz_spell.h"
#include "platform/fake_file_services.h"
#include "platform/fake_system_services.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/message_loop.h"
#include "platform/screen_cursor.h"
#include "platform/tick_count.h"

namespace {

using lexium::TLexiumSpellBase;
using platform::AnsiString;
using fuzzing::Check;

using fuzzing::Trace;

// The platform a check needs, set up once; the dictionary file is read once.
struct Platform {
  Platform() {
    platform::SetFileServices(&files);
    platform::SetSystemServices(&system);
    platform::SetMessageLoop(&loop);
    platform::SetMessageBoxes(&boxes);
    platform::SetFormBackend(&windows);
    platform::SetTickCounter(&clock);
    platform::SetScreenCursor(&screen);
    dictionary = fuzzing::ReadBuildFile("American.adm");
  }
  void Reset() {
    files.files.clear();
    files.folders = {"C:\\dict"};
    files.files["C:\\dict\\American.adm"] = dictionary;
    boxes.answers.clear();
    boxes.dialogs.clear();
    boxes.shown.clear();
    clock.now = 0;
  }
  platform::FakeFileServices files;
  platform::FakeSystemServices system;
  platform::ScriptedMessageLoop loop;
  platform::RecordingMessageBoxes boxes;
  platform::RecordingFormBackend windows;
  platform::FakeTickCounter clock;
  platform::RecordingScreenCursor screen;
  std::string dictionary;
};

// A typed word: letters, and now and then a blank, an apostrophe or (for a string, whose
// undo does not depend on lines) a line break.
AnsiString Typed(fuzzing::FuzzInput& in, bool breaks) {
  static constexpr char kLetters[] = "aehorstwcdgnTl '-.";
  AnsiString w;
  const std::size_t n = in.Below(9);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t c = in.Byte();
    if (breaks && c >= 0xF8) {
      w += c & 1 ? "\r\n" : "\n";
    } else {
      w += kLetters[c % (sizeof kLetters - 1)];
    }
  }
  return w;
}

class Run {
 public:
  explicit Run(Platform& p) : p_(p) {
    p_.Reset();
    spell_ = fuzzing::NewFuzzSpell(stored_, "C:\\dict\\%UserName%_sp.adl");
    spell_->OnPromptWord = [this](platform::TObject*, const AnsiString&, bool) {
      Check(prompted_.insert(spell_->StopSerial).second, "each stop is prompted once");
    };
    spell_->OnDialogActivate = [this](platform::TObject*) { ++activations_; };
  }
  ~Run() {
    platform::FreeComponent(spell_);
    // A form the application kept outlives the component that used it.
    if (kept_) {
      kept_->Show();
      kept_->Activate();
      kept_->DialogCtrl->CommandIgnore();
    }
    platform::FreeReleasedForms();
  }

  void Checks(fuzzing::FuzzInput& in) {
    const std::uint8_t global = in.Byte();
    if (global & 1) {
      kept_ = std::make_unique<lexium::TSpellDialog>(nullptr);
      spell_->OnCreateSpellDialog = [this](platform::TObject*, platform::TObject*& form,
                                           bool create) {
        if (create) form = kept_.get();
      };
    }
    for (int n = 0; n < 3 && !in.empty(); ++n) OneCheck(in);
  }

 private:
  void OneCheck(fuzzing::FuzzInput& in) {
    const std::uint8_t a = in.Byte(), b = in.Byte();
    const std::uint8_t mode = a & 3;
    on_string_ = a & 16;
    const bool synchronous = a & 32;
    spell_->SetDialogShowModal(a & 4);
    spell_->SetDialogShowImmediate(a & 8);
    spell_->SetRecheckReplacedWords(a & 64);
    spell_->SetResumeFromLastPosition(a & 128);
    max_undo_ = (b & 3) == 3 ? 2 : (b & 3) == 2 ? 0 : -1;
    spell_->SetMaxUndo(max_undo_);
    spell_->SetUIType(b & 4 ? lexium::suiDialog : lexium::suiSilent);
    spell_->SetEndMessage(static_cast<lexium::TSpellEndMessage>((b >> 4) & 3));
    spell_->SetEndCursorPosition(static_cast<lexium::TSpellEndPosition>((b >> 6) % 3));
    spell_->SetSynchronousCheck(synchronous);
    const std::size_t sel_start = in.Byte(), sel_length = in.Below(8);
    // The answers to the wrap-around's question and the end messages.
    for (int i = 0; i < 3; ++i) p_.boxes.answers.push_back(b & 8 ? platform::mrYes : platform::mrNo);
    text_ = in.Piece('\0');
    if (text_.size() > 300) text_.resize(300);
    memo_.SetText(text_);
    memo_.SetSel(static_cast<int>(sel_start % (text_.size() + 1)), static_cast<int>(sel_length));
    const std::size_t answers = in.Below(24);
    for (std::size_t i = 0; i < answers && !in.empty(); ++i) Answer(in);
    Trace("check mode " + std::to_string(mode) + (on_string_ ? " string" : " memo") +
          (synchronous ? " synchronous" : "") + (a & 4 ? " modal" : "") + " [" + text_ + "]");
    try {
      if (on_string_) {
        spell_->CheckParser(NewStringParser(), mode);
      } else {
        spell_->CheckEditControl(&memo_, mode);
      }
      // A check that returned at its first stop goes on with the answers left.
      while (p_.loop.Pending() > 0) platform::HandleMessage();
    } catch (const platform::MessageLoopEnded&) {
      // The answers ran out inside a wait.
    } catch (const lexium::EAssertionFailed&) {
      // An edited line equal to the line: refused before anything changed.
    }
    Trace("ends with [" + Text() + "]" + (spell_->CheckRunning ? " running" : "") +
          (spell_->SpellDialogShowing ? " showing" : ""));
    while (p_.loop.Pending() > 0) DropAction();
    // Nobody answers any more: whatever still runs is cancelled.
    if (spell_->CheckRunning) spell_->StopCheck(true);
    Check(!spell_->CheckRunning && spell_->CurrentParser == nullptr,
          "a check cancelled at the end leaves no parser behind");
    Check(spell_->BusyCount == 0, "the busy count comes back to 0");
    Check(spell_->CheckSequenceDepth == 0, "every check sequence ends");
  }

  lexium::TStringParser* NewStringParser() {
    auto* parser = new lexium::TStringParser();
    parser->AttachSource(&text_);
    return parser;
  }

  void DropAction() {
    try {
      platform::HandleMessage();
    } catch (const platform::MessageLoopEnded&) {
    } catch (const lexium::EAssertionFailed&) {
    }
  }

  AnsiString Text() const { return on_string_ ? text_ : memo_.Text(); }

  // The newest record a command made; the loop's own corrections follow it.
  const lexium::TLexiumUndo* CommandRecord() const {
    for (int i = spell_->UndoRecords.Count(); i-- > 0;)
      if (!spell_->UndoRecords[i]->MadeByCheck) return spell_->UndoRecords[i];
    return nullptr;
  }

  // A change, and when it leaves the check at a stop with its record, an undo at once,
  // which must give the text back.
  void Changing(const char* name, std::function<void()> command) {
    Trace(name);
    const AnsiString before = Text();
    const lexium::TLexiumUndo* record = CommandRecord();
    command();
    if (max_undo_ != -1 || !spell_->CheckRunning || spell_->CheckCompleting) return;
    if (CommandRecord() == record || !CommandRecord()) return;
    Trace("undo right after it");
    spell_->CommandUndo();
    if (!spell_->CheckRunning) return;  // a handler ended it
    Check(Text() == before, "an undo right after a change gives the text back",
          before + " | " + Text());
  }

  lexium::TSpellDialog* Dialog() const {
    return dynamic_cast<lexium::TSpellDialog*>(spell_->SpellDialogForm);
  }

  void Answer(fuzzing::FuzzInput& in) {
    const std::uint8_t op = in.Byte() % 18;
    TLexiumSpellBase& s = *spell_;
    switch (op) {
      case 0: Push("Ignore", [&s] { s.CommandIgnore(); }); break;
      case 1: Push("IgnoreOnce", [&s] { s.CommandIgnoreOnce(); }); break;
      case 2: Push("IgnoreAll", [&s] { s.CommandIgnoreAll(); }); break;
      case 3: TypedChange(in, "Change ", &TLexiumSpellBase::CommandChange); break;
      case 4: {
        // The line of the stop with one stretch replaced by typed text.
        const std::size_t at = in.Byte(), cut = in.Below(6);
        const AnsiString typed = Typed(in, false);
        Push("", [this, at, cut, typed] {
          if (!spell_->CurrentParser) return;
          AnsiString line;
          spell_->CurrentParser->CurrentLine(line);
          while (!line.empty() && static_cast<unsigned char>(line.back()) <= 32) line.pop_back();
          const std::size_t from = at % (line.size() + 1);
          AnsiString edited = line;
          edited.replace(from, cut, typed);
          if (edited == line) return;
          Changing(("ChangeEdited " + edited).c_str(),
                   [this, edited] { spell_->CommandChangeEdited(edited); });
        });
        break;
      }
      case 5: TypedChange(in, "ChangeAll ", &TLexiumSpellBase::CommandChangeAll); break;
      case 6: Push("Add", [&s] { s.CommandAdd(); }); break;
      case 7: TypedChange(in, "AutoCorrect ", &TLexiumSpellBase::CommandAutoCorrect); break;
      case 8: Push("Undo", [&s] { s.CommandUndo(); }); break;
      case 9:
        Push("", [this] { Changing("DeleteRepeated", [this] { spell_->CommandDeleteRepeated(); }); });
        break;
      case 10: {
        // The user moves the caret, then the check resumes.
        const std::size_t at = in.Byte(), length = in.Below(4);
        Push("Resume", [this, at, length] {
          if (!on_string_)
            memo_.SetSel(static_cast<int>(at % (memo_.Text().size() + 1)), static_cast<int>(length));
          spell_->CommandResume();
        });
        break;
      }
      case 11: Push("Cancel", [&s] { s.CommandCancel(); }); break;
      case 12: Push("NoOp", [&s] { s.CommandNoOp(); }); break;
      case 13: {
        // The user edits the text while the check waits, then goes back to the dialog.
        const std::size_t at = in.Byte(), cut = in.Below(4);
        const AnsiString typed = Typed(in, true);
        Push("edit", [this, at, cut, typed] {
          AnsiString t = Text();
          t.replace(at % (t.size() + 1), cut, typed);
          if (on_string_) {
            text_ = t;
          } else {
            memo_.SetText(t);
          }
          // The check learns of the edit when its dialog comes back to the front, or, with
          // no dialog that resumes, from a resume (a text changed under a waiting check
          // without one is the application's fault).
          lexium::TSpellDialog* d = Dialog();
          if (d && d->Visible && !d->Modal()) {
            const int before = activations_;
            d->Activate();
            Check(activations_ - before <= 1, "one activation resumes once");
          } else {
            spell_->CommandResume();
          }
        });
        break;
      }
      case 14: Push("StopCheck", [&s] { s.StopCheck(false); }); break;
      case 15: {
        // A button of the spelling dialog, after a choice or an edit of its line.
        static const char* const kButtons[] = {
            "ButtonIgnoreOnce", "ButtonIgnoreAll", "ButtonAdd",  "ButtonChange",
            "ButtonChangeAll",  "ButtonAutoCorrect", "ButtonUndo", "ButtonCancel"};
        const char* button = kButtons[in.Below(8)];
        const std::uint8_t how = in.Byte();
        const AnsiString typed = Typed(in, false);
        Push(button, [this, button, how, typed] {
          lexium::TSpellDialog* d = Dialog();
          if (!d || !d->Visible) return;
          if (how & 1) d->EditChangeTo->SetText(typed);
          if (how & 2) d->ListSuggestions->Select(how >> 4);
          if (how & 4) {
            AnsiString line = d->EditLine->Text();
            line.insert((how >> 3) % (line.size() + 1), typed);
            d->EditLine->SetText(line);
          }
          platform::FindControl<platform::TButton>(*d, button).Click();
        });
        break;
      }
      case 16: {
        // Another check asked for while this one runs is refused.
        Push("another check", [this] {
          if (!spell_->CheckRunning) return;
          AnsiString other = "teh cat";
          spell_->CheckString(other);
          Check(other == "teh cat" && spell_->CurrentParser, "a second check does not start");
        });
        break;
      }
      default: {
        // The dialog comes to the front without an edit.
        Push("activate", [this] {
          if (auto* d = Dialog()) {
            const int before = activations_;
            d->Activate();
            Check(activations_ - before <= 1, "one activation resumes once");
          }
        });
        break;
      }
    }
  }

  // A command with a word the user typed, as a change checked by its undo.
  void TypedChange(fuzzing::FuzzInput& in, const char* name,
                   void (TLexiumSpellBase::*command)(const AnsiString&)) {
    const AnsiString r = Typed(in, on_string_);
    const std::string label = name + r;
    Push("", [this, label, command, r] {
      Changing(label.c_str(), [this, command, r] { (spell_->*command)(r); });
    });
  }

  void Push(const char* name, std::function<void()> action) {
    const std::string label = name;
    p_.loop.Push([this, label, action] {
      if (!label.empty()) Trace(label);
      Trace(std::string("  at [") + spell_->CheckedWord + "]" + (spell_->CheckRunning ? " running" : "") +
            (spell_->CheckCompleting ? " completing" : "") +
            (spell_->SpellDialogShowing ? " showing" : "") + " depth " +
            std::to_string(spell_->CheckSequenceDepth));
      action();
      Trace("  -> [" + Text() + "]" + (spell_->CheckRunning ? " at " + spell_->CheckedWord : ""));
    });
  }

  Platform& p_;
  TLexiumSpellBase* spell_ = nullptr;
  std::unique_ptr<lexium::TSpellDialog> kept_;
  std::map<std::string, std::string> stored_;
  std::set<std::uint32_t> prompted_;
  int activations_ = 0;
  int max_undo_ = -1;
  bool on_string_ = false;
  AnsiString text_;
  platform::TMemo memo_{nullptr};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Platform platform_services;
  if (size > 2000) return 0;
  fuzzing::FuzzInput in(bytes, size);
  Run run(platform_services);
  run.Checks(in);
  return 0;
}
