// The plug-in's code linked into the test: the options window made directly, with the file
// system, message boxes and clipboard replaced by fakes.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "platform/fake_file_services.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "plugin/adv_config_form.h"
#include "plugin/plugin_state.h"
#include "tools/writers/main_dictionary_writer.h"

namespace quorspell_test {

using platform::AnsiString;

inline const AnsiString kMainDictionary = "C:\\Quor\\Plugins\\QuorSpell\\dict\\American.adm";

class InProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quorspell::ResetModuleState();
    std::strcpy(quorspell::PluginDir, "C:\\Quor\\Plugins\\QuorSpell\\");
    std::strcpy(quorspell::UserDataDir, "C:\\Quor\\UserData\\");
    std::strcpy(quorspell::AliasBuffer, "qspell");
    quorspell::IconDir = "C:\\Quor\\Plugins\\QuorSpell\\icons\\";
    platform::SetMessageBoxes(&messages);
    platform::SetClipboard(&clipboard);
    platform::SetFormBackend(&windows);  // a shown window must not wait for a terminal
    files.fake.folders.insert("C:\\Quor\\UserData");
    // A main dictionary to check with, as every installed copy has: without one the
    // plug-in warns at its start.
    files.fake.folders.insert("C:\\Quor\\Plugins\\QuorSpell\\dict");
    writers::MainDictionaryOptions options;
    options.language = 0x0409;
    files.fake.files[kMainDictionary] = writers::BuildMainDictionary({"happy", "word"}, options).Serialize();
    form = new quorspell::TAdvConfigForm(nullptr);
    quorspell::AdvConfigForm = form;
  }
  void TearDown() override {
    platform::FreeComponent(form);
    quorspell::AdvConfigForm = nullptr;
    platform::SetMessageBoxes(nullptr);
    platform::SetClipboard(nullptr);
    platform::SetFormBackend(nullptr);
  }

  platform::ScopedFakeFiles files;
  platform::RecordingMessageBoxes messages;
  platform::FakeClipboard clipboard;
  platform::RecordingFormBackend windows;
  quorspell::TAdvConfigForm* form = nullptr;
};

}  // namespace quorspell_test
