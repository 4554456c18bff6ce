// "lexc adt": text thesaurus to thesaurus data file, and the .adt dumper.
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "platform/fake_file_services.h"
#include "thesaurus/thesaurus_file.h"
#include "tools/lexc/commands.h"
#include "tools/writers/thesaurus_writer.h"

namespace lexc {
namespace {

int RunAdt(const Args& arguments) {
  Args args = arguments;
  std::string output, kept_path;
  writers::SelectionOptions options;
  if (!TakeOutputOption(args, output) || output.empty()) {
    std::cerr << "usage: lexc adt SOURCE... -o FILE [--kept TEXT] [--per-list N]\n";
    return 2;
  }
  std::vector<std::string> sources;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--kept" && i + 1 < args.size()) {
      kept_path = args[++i];
    } else if (args[i] == "--per-list" && i + 1 < args.size()) {
      options.max_per_list = std::stoul(args[++i]);
    } else {
      sources.push_back(args[i]);
    }
  }
  if (sources.empty()) {
    std::cerr << "lexc adt: no source\n";
    return 2;
  }
  std::vector<writers::TextThesaurusEntry> entries;
  for (const std::string& source : sources) {
    std::string text, why;
    if (!ReadInputFile(source, text)) {
      std::cerr << "lexc adt: cannot read " << source << "\n";
      return 1;
    }
    if (!writers::ParseTextThesaurus(text, entries, &why)) {
      std::cerr << "lexc adt: " << source << ": " << why << "\n";
      return 1;
    }
  }
  writers::ThesaurusSpec spec;
  std::vector<writers::TextThesaurusEntry> kept;
  writers::SelectionReport report;
  std::string why, image;
  if (!writers::SelectThesaurus(entries, options, spec, kept, report, &why) ||
      !writers::WriteThesaurus(spec, image, nullptr, &why)) {
    std::cerr << "lexc adt: " << why << "\n";
    return 1;
  }
  if (!WriteOutputFile(output, image)) {
    std::cerr << "lexc adt: cannot write " << output << "\n";
    return 1;
  }
  if (!kept_path.empty() && !WriteOutputFile(kept_path, writers::FormatTextThesaurus(kept))) {
    std::cerr << "lexc adt: cannot write " << kept_path << "\n";
    return 1;
  }
  std::cout << "lexc adt: " << output << ": kept " << report.kept << " of " << report.candidates
            << " head words (most senses first, then most often listed by other entries), "
            << report.nodes << " of " << writers::kAdtMaxNodes << " nodes, " << report.file_size
            << " bytes, at most " << options.max_per_list << " words per list\n";
  if (report.unreachable)
    std::cout << "lexc adt: skipped " << report.unreachable
              << " head words with capitals or blanks (a lower-case query never finds them)\n";
  if (!report.dropped.empty()) {
    std::cout << "lexc adt: left out " << report.dropped.size()
              << " head words that did not fit, the most common:";
    for (std::size_t i = 0; i < report.dropped.size() && i < 20; ++i)
      std::cout << " " << platform::AnsiToUtf8(report.dropped[i]);
    std::cout << "\n";
  }
  return 0;
}

bool RecognisesAdt(const std::string& data) {
  return data.compare(0, std::strlen(writers::kAdtSignature), writers::kAdtSignature) == 0;
}

void DumpWords(lexium::TThesaurusFile& file, std::ostream& out) {
  std::vector<bool> seen(65536, false);
  std::vector<std::uint16_t> stack{0};
  seen[0] = true;
  while (!stack.empty()) {
    const std::uint16_t number = stack.back();
    stack.pop_back();
    lexium::TForwardNode node;
    if (!node.ReadNode(number, file.NodeTable(), file.LinkArea())) {
      out << "node " << number << ": outside the data\n";
      continue;
    }
    if (node.WordEnd || node.HasTail) {
      platform::AnsiString text;
      out << "word " << number << " ";
      out << (file.NodeText(number, text) ? platform::AnsiToUtf8(text) : "(unreadable)") << ":";
      for (std::uint16_t link : node.ContextLinks) out << " " << link / 5 << "/" << link % 5;
      out << "\n";
    }
    if (node.HasTail) continue;
    for (auto it = node.ChildNodes.rbegin(); it != node.ChildNodes.rend(); ++it)
      if (!seen[*it]) {
        seen[*it] = true;
        stack.push_back(*it);
      }
  }
}

int DumpAdt(const std::string& data, std::ostream& out) {
  platform::ScopedFakeFiles files;
  files.fake.files["dump.adt"] = data;
  lexium::TThesaurusFile file;
  file.SetSourceFile("dump.adt");
  file.LoadData();
  if (!file.DataLoaded()) {
    out << "thesaurus data file, cut short or unreadable\n";
    return 1;
  }
  out << "thesaurus data file: " << platform::AnsiToUtf8(file.ThesaurusTitle()) << "\n";
  for (int k = 0; k < file.KindTitles().Count(); ++k)
    out << "kind " << k << ": " << platform::AnsiToUtf8(file.KindTitles()[k]) << "\n";
  out << "nodes " << file.NodeTotal() << ", link area " << file.LinkAreaSize() << " bytes, "
      << file.ContextCount() << " contexts, word lists " << file.WordListAreaSize() << " bytes\n";
  for (std::uint32_t c = 0; c < file.ContextCount(); ++c) {
    lexium::TEntry entry;
    lexium::TThesaurusEntry text;
    out << "context " << c << ": ";
    if (!entry.ReadContext(static_cast<std::uint16_t>(c), file.ContextTable(),
                           file.WordListArea()) ||
        !file.BuildContext(entry, text)) {
      out << "(unreadable)\n";
      continue;
    }
    out << platform::AnsiToUtf8(text.HeadWord);
    for (int l = 0; l < lexium::kThesaurusWordLists; ++l) {
      out << " |" << (l + 1) << ":";
      for (int i = 0; i < text.WordLists[l].Count(); ++i)
        out << (i ? ", " : " ") << platform::AnsiToUtf8(text.WordLists[l][i]);
    }
    out << "\n";
  }
  DumpWords(file, out);
  return 0;
}

const RegisterCommand kAdt({"adt",
                            "adt SOURCE... -o FILE [--kept TEXT] [--per-list N]"
                            "    text thesaurus to thesaurus data file",
                            RunAdt});
const RegisterDumper kAdtDumper({"thesaurus data file", RecognisesAdt, DumpAdt});

}  // namespace
}  // namespace lexc
