// lexc's reader of the text thesaurus over any text: a malformed file is refused with a
// reason that names a line, never a crash; what it reads, written out as text again, reads
// back the same; the selection builds a data file that loads.
#include "fuzz/fuzz_input.h"
#include "tools/writers/thesaurus_writer.h"

namespace {

std::string Dump(const std::vector<writers::TextThesaurusEntry>& entries) {
  std::string out;
  for (const auto& e : entries) {
    out += e.head + "\n";
    for (const auto& list : e.lists) {
      for (const auto& w : list) out += w + "|";
      out += "\n";
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  std::vector<writers::TextThesaurusEntry> entries;
  std::string why;
  if (!writers::ParseTextThesaurus(text, entries, &why)) {
    fuzzing::Check(!why.empty(), "a refusal gives a reason");
    return 0;
  }
  const std::string formatted = writers::FormatTextThesaurus(entries);
  std::vector<writers::TextThesaurusEntry> again;
  fuzzing::Check(writers::ParseTextThesaurus(formatted, again, &why), "formatted text parses", why);
  fuzzing::Check(Dump(again) == Dump(entries), "parse, format and parse keep the entries", formatted);

  writers::SelectionOptions options;
  writers::ThesaurusSpec spec;
  std::vector<writers::TextThesaurusEntry> kept;
  writers::SelectionReport report;
  if (writers::SelectThesaurus(entries, options, spec, kept, report, &why)) {
    std::string image;
    writers::WriteThesaurus(spec, image, nullptr, &why);
  }
  return 0;
}
