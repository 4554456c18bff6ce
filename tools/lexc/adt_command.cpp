// "lexc adt": text thesaurus to thesaurus data file, and the .adt dumper.
#include <cstring>
#include <iostream>
#include <vector>

#include "platform/fake_file_services.h"
#include "thesaurus/thesaurus_file.h"
#include "tools/lexc/commands.h"
#include "tools/writers/thesaurus_ranking.h"
#include "tools/writers/thesaurus_writer.h"

namespace lexc {
namespace {

// Prints the figures that SelectThesaurus left in its report. RunAdt calls this last among the
// budget lines, once the output files are written, so it only formats and can't fail the run.
void Report(const writers::SelectionReport& r) {
  auto share = [](std::size_t part, std::size_t whole) {
    // Works in tenths of a percent and adds 5 before the last division, so the result is rounded:
    // 2 of 3 gives 666, then 671 / 10 = 67%. A whole of zero gives no percentage at all, which
    // avoids a division by zero.
    return whole ? " (" + std::to_string((part * 1000 / whole + 5) / 10) + "%)" : std::string();
  };
  // The counts are unsigned, so std::min keeps the subtraction from wrapping to a huge number if
  // head_nodes exceeds nodes. The link area limit is shown as the highest offset plus one, because
  // offsets start at 0.
  std::cout << "budget: nodes " << r.nodes << " of " << writers::kAdtMaxNodes << share(r.nodes, writers::kAdtMaxNodes)
            << ": " << r.head_nodes << " for the head words, "
            << r.nodes - std::min(r.nodes, r.head_nodes) << " more for the listed words; "
            << r.tail_nodes << " of all are shared tails\n"
            << "budget: contexts " << r.contexts << " of " << writers::kAdtMaxContexts
            << share(r.contexts, writers::kAdtMaxContexts) << "\n"
            << "budget: link area " << r.link_area << " of " << writers::kAdtMaxLinkOffset + 1
            << " bytes" << share(r.link_area, writers::kAdtMaxLinkOffset + 1) << ", word lists "
            << r.word_list_area << " bytes, " << r.words << " words stored\n";
  for (const writers::ListCoverage& c : r.coverage)
    std::cout << "coverage: " << c.name << ": " << c.found << " of " << c.words
              << " lower-case words" << share(c.found, c.words) << " find synonyms\n";
}

// Answers 2 for a bad command line, 1 for input, selection or write errors and 0 on success. The
// whole data file image is built in memory before the first write, so an error up to that point
// leaves the disk untouched.
int RunAdt(const Args& arguments) {
  Args args = arguments;
  std::string output, kept_path;
  writers::SelectionOptions options;
  // Takes "-o FILE" out first, so that the loop below doesn't see it. TakeOutputOption also
  // answers true when there is no -o, hence the separate test for an empty name.
  if (!TakeOutputOption(args, output) || output.empty()) {
    std::cerr << "usage: lexc adt SOURCE... -o FILE [--kept TEXT] [--per-list N] [--rank LIST]... "
                 "[--report]\n";
    return 2;
  }
  std::vector<std::string> sources, rank_paths;
  bool full_report = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Options with a value match only when another argument follows. A trailing "--kept" therefore
    // falls through to the unknown option branch. The ++i steps over the value, which would
    // otherwise be read again as a source.
    if (args[i] == "--kept" && i + 1 < args.size()) {
      kept_path = args[++i];
    } else if (args[i] == "--rank" && i + 1 < args.size()) {
      rank_paths.push_back(args[++i]);
    } else if (args[i] == "--report") {
      full_report = true;
    } else if (args[i] == "--per-list" && i + 1 < args.size()) {
      // The ++i has already moved to the value, so the message below quotes the text that was
      // refused and not the option.
      if (!ParseCount(args[++i], options.max_per_list)) {
        std::cerr << "lexc adt: --per-list needs a number of words, not " << Quote(args[i]) << "\n";
        return 2;
      }
    } else if (args[i].starts_with("--")) {
      std::cerr << "lexc adt: unknown option " << Quote(args[i]) << "\n";
      return 2;
    } else {
      // Only a leading "--" marks an option here, so an argument with a single dash counts as a
      // source path.
      sources.push_back(args[i]);
    }
  }
  if (sources.empty()) {
    std::cerr << "lexc adt: no source\n";
    return 2;
  }
  std::vector<writers::TextThesaurusEntry> entries;
  writers::TextThesaurusStats stats;
  for (const std::string& source : sources) {
    std::string text, why;
    if (!ReadInput("adt", source, text)) return 1;
    // Entries of all sources collect in one vector, so only a comparison with the earlier size
    // shows whether this source added any. A source that parses but adds nothing is an error, even
    // when others hold head words.
    const std::size_t before = entries.size();
    if (!writers::ParseTextThesaurus(text, entries, &why, &stats)) {
      std::cerr << "lexc adt: " << source << ": " << why << "\n";
      return 1;
    }
    if (entries.size() == before) {
      InputError("adt", source, 0, "no head words in it");
      return 1;
    }
  }
  if (stats.unknown_senses)
    std::cerr << "lexc adt: warning: " << stats.unknown_senses
              << " sense lines of a part of speech other than (noun), (verb), (adj) and (adv) "
                 "left out\n";
  // Lists are added in command-line order, and that order carries meaning: the first list that
  // holds a word decides its rank.
  writers::WordRanking ranking;
  for (const std::string& path : rank_paths) {
    std::string text;
    std::vector<WordLine> lines;
    if (!ReadInput("adt", path, text) || !ReadWordList("adt", path, text, lines)) return 1;
    std::vector<platform::AnsiString> words;
    for (const WordLine& w : lines) words.push_back(w.ansi);
    ranking.AddList(path, words);
  }
  // Options keeps a bare pointer to this local, so ranking must stay alive and in place while
  // options is in use. The same pointer later chooses the wording of the summary.
  if (!ranking.Empty()) options.ranking = &ranking;
  writers::ThesaurusSpec spec;
  std::vector<writers::TextThesaurusEntry> kept;
  writers::SelectionReport report;
  std::string why, image;
  // The order matters: WriteThesaurus needs the spec that SelectThesaurus fills, and the || skips
  // it when selection fails. Both put their reason in why, so one message serves for either.
  if (!writers::SelectThesaurus(entries, options, spec, kept, report, &why) ||
      !writers::WriteThesaurus(spec, image, nullptr, &why)) {
    std::cerr << "lexc adt: " << why << "\n";
    return 1;
  }
  if (report.empty)
    std::cerr << "lexc adt: warning: " << report.empty << " head words left out with no synonym"
              << (options.max_per_list == 0 ? " (--per-list 0)" : "") << "\n";
  // Tested before the write, so that a run with nothing to store doesn't replace an existing
  // output file with an empty thesaurus.
  if (report.kept == 0) {
    std::cerr << "lexc adt: no head word with a synonym to write; " << output << " left as it was\n";
    return 1;
  }
  if (!WriteOutputFile(output, image)) {
    std::cerr << "lexc adt: cannot write " << output << "\n";
    return 1;
  }
  // The data file is already in place at this point. Exit code 1 from here means that only the
  // kept text is missing.
  if (!kept_path.empty() && !WriteOutputFile(kept_path, writers::FormatTextThesaurus(kept))) {
    std::cerr << "lexc adt: cannot write " << kept_path << "\n";
    return 1;
  }
  std::cout << "lexc adt: " << output << ": kept " << report.kept << " of " << report.candidates
            << " head words ("
            << (options.ranking ? "the most common words first, by the ranking lists"
                                : "most senses first, then most often listed by other entries")
            << "), " << report.nodes << " of " << writers::kAdtMaxNodes << " nodes, "
            << report.file_size << " bytes, at most " << options.max_per_list
            << " words per list\n";
  if (full_report) Report(report);
  if (report.unreachable)
    std::cout << "lexc adt: skipped " << report.unreachable
              << " head words with capitals or blanks (a lower-case query never finds them)\n";
  // The count covers all dropped head words, but at most 20 are named: with 500 dropped, the line
  // says 500 and lists the first 20. With a ranking the wording differs, since a word without its
  // own context may still be linked to another one.
  if (!report.dropped.empty()) {
    std::cout << "lexc adt: left out " << report.dropped.size()
              << (options.ranking ? " head words' own contexts (a word among them linked to "
                                    "another context is still found), the most common:"
                                  : " head words that did not fit, the most common:");
    for (std::size_t i = 0; i < report.dropped.size() && i < 20; ++i)
      std::cout << " " << platform::AnsiToUtf8(report.dropped[i]);
    std::cout << "\n";
  }
  return 0;
}

// For data shorter than the signature, compare looks at what there is and answers unequal, so
// short and empty files need no length test.
bool RecognisesAdt(const std::string& data) {
  return data.compare(0, std::strlen(writers::kAdtSignature), writers::kAdtSignature) == 0;
}

// Walks the word graph depth first from node 0, with its own stack instead of recursion, and
// prints the nodes that end a word. Nodes can have several parents, so a node is marked when it is
// pushed. Each number is thus visited at most once, and a cycle in a damaged file can't keep the
// walk going.
void DumpWords(lexium::TThesaurusFile& file, std::ostream& out) {
  // One flag for each value a 16-bit node number can take.
  std::vector<bool> seen(65536, false);
  std::vector<std::uint16_t> stack{0};
  seen[0] = true;
  while (!stack.empty()) {
    const std::uint16_t number = stack.back();
    stack.pop_back();
    lexium::TForwardNode node;
    // A node that can't be read is reported and left, while the nodes still on the stack are
    // dumped as usual.
    if (!node.ReadNode(number, file.NodeTable(), file.LinkArea())) {
      out << "node " << number << ": outside the data\n";
      continue;
    }
    if (node.WordEnd || node.HasTail) {
      platform::AnsiString text;
      out << "word " << number << " ";
      out << (file.NodeText(number, text) ? platform::AnsiToUtf8(text) : "(unreadable)") << ":";
      // A link packs two numbers, the context times 5 plus a remainder: 17 prints as 3/2. The
      // largest 16-bit link, 65535, prints as 13107/0, which agrees with the limit of 13,108
      // contexts in the help text.
      for (std::uint16_t link : node.ContextLinks) out << " " << link / 5 << "/" << link % 5;
      out << "\n";
    }
    // A node with a tail is printed as a word above, and the walk doesn't go on to children from
    // it.
    if (node.HasTail) continue;
    // Children are pushed in reverse because the stack hands back the last one first. For children
    // A, B, C the pushes are C, B, A, so A and what lies below it come out before B.
    for (auto it = node.ChildNodes.rbegin(); it != node.ChildNodes.rend(); ++it)
      if (!seen[*it]) {
        seen[*it] = true;
        stack.push_back(*it);
      }
  }
}

// Loads the data through the engine's own thesaurus class, which takes a file name, so the bytes
// are first stored under a made-up name. Declaring files before file also means that it is
// destroyed after it. Only a failed load gives exit code 1; unreadable contexts and nodes are
// noted in the output.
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
  // The counter is wider than the 16-bit context number on purpose: a 16-bit one would wrap to 0
  // and never reach a count of 65,536.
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
    // Lists are numbered from 1, and an empty one still prints its number, so the columns of
    // different contexts can be compared.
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

// The limits and the default of 6 are plain text here. A change to the writer's constants or to
// the default in SelectionOptions has to be repeated by hand.
const char kAdtHelp[] =
    "Builds a thesaurus data file (.adt) from thesaurus text, keeping the head words that\n"
    "the format holds (at most 65,536 nodes and 13,108 contexts) and saying what it left out.\n"
    "\n"
    "Options:\n"
    "  -o FILE         the thesaurus data file to write (written whole, or not at all)\n"
    "  --kept TEXT     also write the kept head words as thesaurus text; building from that\n"
    "                  text gives the same file again\n"
    "  --per-list N    synonyms kept of each part of speech of a head word (default 6)\n"
    "  --rank LIST     a word list (UTF-8, one word a line) of the most common words; give\n"
    "                  several, most common first: a word's rank is the first list that\n"
    "                  holds it. The budget then goes to the head words and listed words of\n"
    "                  the first list, then the next, and each list puts the words most users\n"
    "                  know first. Without it, head words with more senses win and lists keep\n"
    "                  the text's order.\n"
    "  --report        print the budget used (nodes, contexts, link area) and how many words\n"
    "                  of each ranking list find synonyms\n"
    "\n"
    "The thesaurus text (the form of the WordNet-based English thesaurus):\n"
    "  line 1          the encoding: \"UTF-8\", or anything else for bytes of the engine\n"
    "                  code page taken as they are\n"
    "  word|N          a head word and the number N of its sense lines, which follow it\n"
    "  (pos)|term|...  one sense: its part of speech, (noun), (verb), (adj) or (adv), and\n"
    "                  its terms; a term may end in \" (related term)\", \" (similar term)\",\n"
    "                  \" (generic term)\", \" (antonym)\" or \" (linked term)\"\n"
    "  Empty lines are skipped; CR LF ends a line like LF.\n"
    "\n"
    "The senses of a head word are merged into four lists, nouns, verbs, adjectives and\n"
    "adverbs: plain terms first, then related, similar and generic terms; antonyms and the\n"
    "head word itself are left out, and a term is listed once. Sense lines of any other\n"
    "part of speech are left out with a warning, and so are head words with no synonym\n"
    "left. Head words with capitals or blanks are skipped (a lower-case query never finds\n"
    "them). A listed word is also linked to the contexts that list it, so it finds the\n"
    "head words it is a synonym of. A linked term is no synonym shown in the list: it is a\n"
    "word that finds the head word's context under that part of speech (lexc writes them\n"
    "in --kept text for common words that have no context of their own). A word longer\n"
    "than 65,535 bytes, or not UTF-8 that the engine code page holds, is an error naming\n"
    "its line.\n";

// The constructor of this object enters the command before main looks for it. The table keeps the
// pointers and not the characters, so the texts need static storage, as literals and kAdtHelp
// have.
const RegisterCommand kAdt({"adt",
                            "adt SOURCE... -o FILE [--kept TEXT] [--per-list N] [--rank LIST]... [--report]"
                            "\n               text thesaurus to thesaurus data file",
                            RunAdt, kAdtHelp});
const RegisterDumper kAdtDumper({"thesaurus data file", RecognisesAdt, DumpAdt});

}  // namespace
}  // namespace lexc
