// A spelling component ready for whole-text checks: a small American dictionary, the
// user's dictionary, and the platform's message loop, message boxes, forms, clock and
// screen cursor replaced by scripted and recording ones. Stops are recorded through
// OnPromptWord; with `stepwise` the check returns at each stop so that a test gives the
// commands itself.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/custom_dictionary.h"
#include "engine/spell_base.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/message_loop.h"
#include "platform/screen_cursor.h"
#include "platform/tick_count.h"
#include "tests/support/spell_fixture.h"

namespace testing_support {

class CheckTest : public SpellTest<> {
 protected:
  CheckTest() {
    platform::SetMessageLoop(&loop);
    platform::SetMessageBoxes(&boxes);
    platform::SetFormBackend(&windows);
    platform::SetTickCounter(&clock);
    platform::SetScreenCursor(&screen);
    LoadWith({"I", "a", "the", "The", "cat", "dog", "saw", "sat", "on", "mat", "go", "bathe",
              "hello", "world", "there", "tea", "ten", "his", "is"});
    spell->SetSynchronousCheck(false);
    spell->OnPromptWord = [this](platform::TObject*, const AnsiString& word, bool repeated) {
      stops.push_back(repeated ? "repeated:" + word : word);
    };
  }
  ~CheckTest() override {
    platform::SetMessageLoop(nullptr);
    platform::SetMessageBoxes(nullptr);
    platform::SetFormBackend(nullptr);
    platform::SetTickCounter(nullptr);
    platform::SetScreenCursor(nullptr);
  }

  // Starts a check of `text` (kept in the fixture, so it outlives a check that waits).
  void Check(const AnsiString& value) {
    text = value;
    spell->CheckString(text);
  }
  // The string parser's cursor (1-based).
  std::int32_t Cursor() {
    std::int32_t x = 0, y = 0;
    spell->CurrentParser->CursorPosition(x, y);
    return x;
  }
  lexium::TCustomDictionary* Active() { return spell->ActiveUserDictionary; }

  AnsiString text;
  std::vector<std::string> stops;
  platform::ScriptedMessageLoop loop;
  platform::RecordingMessageBoxes boxes;
  platform::RecordingFormBackend windows;
  platform::FakeTickCounter clock;
  platform::RecordingScreenCursor screen;
};

}  // namespace testing_support
