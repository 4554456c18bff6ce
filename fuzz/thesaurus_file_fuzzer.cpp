// Thesaurus data files (.adt): any bytes load and look up without a crash or a runaway
// walk; a file written from any thesaurus answers every linked word with exactly its
// contexts, in the order written, and nothing for a word it does not hold.
#include <map>
#include <set>

#include "fuzz/fuzz_input.h"
#include "platform/fake_file_services.h"
#include "thesaurus/thesaurus_file.h"
#include "tools/writers/thesaurus_writer.h"

namespace {

using lexium::TThesaurusFile;
using platform::AnsiString;

const char kPath[] = "C:\\dict\\Kadom.adt";

// Writes an entry as one text, such as "big/3/adjective[large,huge|small", then the other lists
// and "]". An empty list still gets its bar, so a word that moved to another list changes the
// text.
std::string Render(const lexium::TThesaurusEntry& e) {
  std::string out = e.HeadWord + "/" + std::to_string(e.KindIndex) + "/" + e.KindTitle + "[";
  for (int l = 0; l < lexium::kThesaurusWordLists; ++l) {
    if (l) out += "|";
    for (int w = 0; w < e.WordLists[l].Count(); ++w) out += (w ? "," : "") + e.WordLists[l][w];
  }
  return out + "]";
}

// Shows the contexts of the last lookup, each ended by ";". Written builds its expected text the
// same way, so both must change together.
std::string Render(const TThesaurusFile& file) {
  std::string out;
  for (int i = 0; i < file.ContextList().Count(); ++i) out += Render(*file.ContextList()[i]) + ";";
  return out;
}

void AnyFile(fuzzing::FuzzInput& in) {
  std::vector<AnsiString> queries;
  // The queries come first because Rest takes all that is left for the file. When the input runs
  // out, the remaining queries are empty.
  for (int i = 0; i < 4; ++i) queries.push_back(in.Piece('\0'));
  platform::ScopedFakeFiles files;
  files.fake.files[kPath] = in.Rest();
  TThesaurusFile file;
  file.SetSourceFile(kPath);
  for (const AnsiString& q : queries) {
    if (!file.LookupContexts(q)) fuzzing::Check(file.ContextList().Count() == 0, "a miss leaves no contexts", q);
    for (int i = 0; i < file.ContextList().Count(); ++i) {
      const auto& e = *file.ContextList()[i];
      fuzzing::Check(e.KindIndex >= 0 && e.KindIndex < lexium::kThesaurusKinds, "a kind is 0 to 4", q);
    }
  }
  // A lookup after unloading only has to return; its answer is not checked.
  file.UnloadData();
  file.LookupContexts("a");
}

void Written(fuzzing::FuzzInput& in) {
  writers::ThesaurusSpec spec;
  spec.title = "Fuzz";
  // One title for each kind: the link's kind, 0 to 4, is used as an index here.
  spec.kind_titles = {"synonyms", "noun", "verb", "adjective", "adverb"};
  spec.use_tails = in.Bool();
  std::set<AnsiString> heads;
  // At least one context, because the links below take a remainder by their number.
  const std::size_t contexts = 1 + in.Below(8);
  for (std::size_t c = 0; c < contexts; ++c) {
    writers::ThesaurusContextSpec ctx;
    ctx.head = in.LowerWord(6);
    for (auto& list : ctx.lists) {
      // Lists of 0 to 3 words, so empty ones are written too. Exhausted input reads as zeros,
      // which ends the loops with short words of "a".
      const std::size_t n = in.Below(4);
      for (std::size_t i = 0; i < n; ++i) list.push_back(in.LowerWord(6));
    }
    spec.contexts.push_back(ctx);
  }
  const std::size_t links = in.Below(16);
  std::map<AnsiString, std::string> expected;
  for (std::size_t i = 0; i < links; ++i) {
    writers::ThesaurusLinkSpec link;
    link.word = in.LowerWord(6);
    link.context = static_cast<int>(in.Below(spec.contexts.size()));
    link.kind = static_cast<int>(in.Below(5));
    spec.links.push_back(link);
  }
  std::string image, why;
  if (!writers::WriteThesaurus(spec, image, nullptr, &why)) return;
  for (const auto& link : spec.links) {
    lexium::TThesaurusEntry e;
    const auto& ctx = spec.contexts[static_cast<std::size_t>(link.context)];
    e.HeadWord = ctx.head;
    e.KindIndex = link.kind;
    e.KindTitle = spec.kind_titles[static_cast<std::size_t>(link.kind)];
    for (int l = 0; l < lexium::kThesaurusWordLists; ++l)
      for (const AnsiString& w : ctx.lists[static_cast<std::size_t>(l)]) e.WordLists[l].Add(w);
    // A word may be linked more than once, so its texts are joined in link order: links of "a" to
    // contexts 0 and 2 expect context 0, then context 2.
    expected[link.word] += Render(e) + ";";
  }
  platform::ScopedFakeFiles files;
  files.fake.files[kPath] = image;
  TThesaurusFile file;
  file.SetSourceFile(kPath);
  for (const auto& [word, contexts] : expected) {
    // The lookup must come before Render, which reads the contexts it leaves in the file object.
    fuzzing::Check(file.LookupContexts(word), "a linked word is found", word);
    fuzzing::Check(Render(file) == contexts, "a word finds exactly its contexts", word + " " + Render(file));
  }
  // The "q" alone does not make the word new, since a written word can be "aq" too. It is looked
  // for among the links, heads and lists, and the check is skipped if it occurs in one of them.
  const AnsiString absent = in.LowerWord(7) + "q";
  bool stored = expected.count(absent) != 0;
  for (const auto& ctx : spec.contexts) {
    stored |= ctx.head == absent;
    for (const auto& list : ctx.lists)
      for (const AnsiString& w : list) stored |= w == absent;
  }
  if (!stored) fuzzing::Check(!file.LookupContexts(absent), "a word not written is not found", absent);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzzing::FuzzInput in(bytes, size);
  // The first byte is used up whichever way is taken, so AnyFile's queries start at the second; an
  // empty input reads as 0 and goes to AnyFile.
  if (in.Byte() == 'W')
    Written(in);
  else
    AnyFile(in);
  return 0;
}
