// The plug-in's options file over any content of the file and of a leftover ".tmp": the
// read never crashes, and the options a window changed are read back as it saved them.
#include <cstring>

#include "fuzz/fuzz_input.h"
#include "platform/fake_file_services.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "plugin/adv_config_form.h"
#include "plugin/plugin_state.h"

namespace {

using platform::AnsiString;

// The folder part has to match the UserData folder and the UserDataDir set in the target below;
// the seeding, the ".tmp" check and the failure messages all go through this name.
const AnsiString kFile = "C:\\Quor\\UserData\\QuorSpell_advoptions.cfg";

struct Boxes {
  bool b[4];
  // Four bools leave no padding between them, so comparing the bytes compares the values.
  bool operator==(const Boxes& o) const { return std::memcmp(b, o.b, sizeof b) == 0; }
};

// The order of this array fixes which flag bit belongs to which box; i must be 0 to 3, as nothing
// checks it.
platform::TCheckBox* BoxAt(quorspell::TAdvConfigForm& form, int i) {
  platform::TCheckBox* boxes[] = {form.CheckBoxFirstUse, form.CheckBoxTriggerSpellingResearch,
                                  form.CheckBoxTriggerThesaurusResearch,
                                  form.CheckBoxTriggerPasteIntoActiveWindow};
  return boxes[i];
}

Boxes Read(quorspell::TAdvConfigForm& form) {
  Boxes out;
  for (int i = 0; i < 4; ++i) out.b[i] = BoxAt(form, i)->Checked;
  return out;
}

// The constructor hands out addresses of its own members, so the object must outlive each form
// that uses them; the target keeps it static.
struct Environment {
  Environment() {
    platform::SetMessageBoxes(&messages);
    platform::SetFormBackend(&windows);
  }
  platform::RecordingMessageBoxes messages;
  platform::RecordingFormBackend windows;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Environment env;
  env.messages.shown.clear();
  fuzzing::FuzzInput in(bytes, size);
  const std::uint8_t flags = in.Byte();
  const std::string file = in.Piece('\0');
  const std::string tmp = in.Rest();

  platform::ScopedFakeFiles files;
  files.fake.folders.insert("C:\\Quor\\UserData");
  quorspell::ResetModuleState();
  std::strcpy(quorspell::UserDataDir, "C:\\Quor\\UserData\\");
  files.fake.files[kFile] = file;
  if (flags & 0x10) files.fake.files[kFile + ".tmp"] = tmp;

  auto* form = new quorspell::TAdvConfigForm(nullptr);
  form->LoadOptions();
  // The boxes the flags name are changed in the window; OK writes those over the file as it
  // is now, and keeps the others as the file (or a leftover .tmp) has them.
  for (int i = 0; i < 4; ++i)
    if ((flags >> i) & 1) BoxAt(*form, i)->Checked = !BoxAt(*form, i)->Checked;
  const Boxes saved_boxes = Read(*form);
  bool saved = false;
  try {
    saved = form->SaveOptions();
  } catch (const std::exception&) {
  }
  platform::FreeComponent(form);
  fuzzing::Check(saved, "options are saved when no file operation fails");
  fuzzing::Check(!files.fake.FileExists(kFile + ".tmp"), "no temporary file is left");

  auto* again = new quorspell::TAdvConfigForm(nullptr);
  for (int i = 0; i < 4; ++i) BoxAt(*again, i)->Checked = !saved_boxes.b[i];
  const bool loaded = again->LoadOptions();
  const Boxes read_boxes = Read(*again);
  platform::FreeComponent(again);
  fuzzing::Check(loaded, "the saved file loads", files.fake.files[kFile]);
  for (int i = 0; i < 4; ++i)
    if ((flags >> i) & 1)
      fuzzing::Check(read_boxes.b[i] == saved_boxes.b[i], "the boxes changed read back", files.fake.files[kFile]);
  return 0;
}
