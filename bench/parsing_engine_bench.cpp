// Tokenizer speed: words per second over a long text of mixed prose, with and without the
// two hooks assigned (the spelling component always binds them).
#include <benchmark/benchmark.h>

#include "engine/parsing_engine.h"
#include "engine/string_parser.h"

namespace {

using lexium::AnsiString;

// Measures how fast the parsing engine cuts a text of about one megabyte into words. LongText
// builds the text once per benchmark, and CutAll walks all of it in each iteration with an engine
// its caller has set up. The two benchmarks differ only in whether that engine has hooks, so the
// gap between their results is the cost of calling them.
AnsiString LongText() {
  const AnsiString paragraph =
      "The quick brown fox doesn't jump over the lazy dog; it naps. E.g. at 3.14 p.m. "
      "the U.S.A. team's rock'n'roll band (version 2.4.1.) played \"well-known\" songs "
      "at www.example.com & AT&T's hall... Caf\xE9 na\xEFve r\xE9sum\xE9 \x92tis "
      "abc123 4you -- snake_case <b>bold</b> &amp; end.\r\n";
  // Whole paragraphs are added until the text reaches 1,048,576 bytes, so it ends on a complete
  // one and overshoots by less than a paragraph.
  AnsiString text;
  while (text.size() < (1u << 20)) text += paragraph;
  return text;
}

void CutAll(benchmark::State& state, lexium::TMainParsingEngine& engine) {
  AnsiString text = LongText();
  lexium::TStringParser parser;
  std::int64_t words = 0;
  for (auto _ : state) {
    // The source is attached and the parse started again in each iteration, since the previous
    // walk ran to the end of the text.
    parser.AttachSource(&text);
    engine.StartParse(&parser, 2);
    AnsiString word;
    // An empty word marks the end of the text.
    for (engine.NextWord(&parser, word); !word.empty(); engine.NextWord(&parser, word)) {
      ++words;
    }
    benchmark::DoNotOptimize(word);
  }
  // words adds up over all iterations, and kIsRate divides that total by the elapsed time.
  state.counters["words/s"] =
      benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_NextWord(benchmark::State& state) {
  lexium::TMainParsingEngine engine;
  CutAll(state, engine);
}
BENCHMARK(BM_NextWord)->Unit(benchmark::kMillisecond);

void BM_NextWordWithHooks(benchmark::State& state) {
  lexium::TMainParsingEngine engine;
  // Empty bodies that leave the bool as it was: this times the calls, not any work done in a hook.
  engine.PreCharHook = [](char, lexium::TControlParser*, bool&) {};
  engine.PreWordHook = [](const AnsiString&, lexium::TControlParser*, bool&) {};
  CutAll(state, engine);
}
BENCHMARK(BM_NextWordWithHooks)->Unit(benchmark::kMillisecond);

}  // namespace
