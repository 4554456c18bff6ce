/*
 * Sets up the component with a tokenizer and a thesaurus file object that it owns, and passes file
 * names on with their macros expanded. Setting a name reads no data while none is loaded; the
 * first look-up does that.
 */
#include "thesaurus/thesaurus_base.h"

#include "engine/util.h"

namespace lexium {

namespace {
const char kDefaultFilename[] = "%AppDir%\\Kadom.adt";
}  // namespace

TLexiumThesaurusBase::TLexiumThesaurusBase(platform::TComponent* owner)
    : platform::TComponent(owner),
      tokenizer_(std::make_unique<TMainParsingEngine>()),
      thesaurus_file_(std::make_unique<TThesaurusFile>()),
      filename_(kDefaultFilename) {
  // The field only: the file object keeps the name only when that file exists.
  thesaurus_file_->SetSourceFile(ExpandMacros(filename_));
  ComponentCreatedHook();
}

TLexiumThesaurusBase::~TLexiumThesaurusBase() {
  thesaurus_file_.reset();
  tokenizer_.reset();
}

void TLexiumThesaurusBase::ChangeFilename(const AnsiString& value) {
  filename_ = value;
  if (!HasState(platform::csDesigning)) thesaurus_file_->SetSourceFile(ExpandMacros(filename_));
}

void TLexiumThesaurusBase::SetParsingEngine(TParsingEngine* engine) {
  // Resetting the smart pointer to the engine it already holds would delete that engine and leave
  // a dangling pointer.
  if (!engine || engine == tokenizer_.get()) return;
  tokenizer_.reset(engine);
}

AnsiString TLexiumThesaurusBase::Version() const { return VersionText(); }

}  // namespace lexium
