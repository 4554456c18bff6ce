// GetSuggestions over common misspellings with known corrections (Debian's codespell list:
// single corrections that are in the shipped word list and not misspelt themselves), next
// to hunspell and aspell answering the same words in the same run through their ispell pipe
// mode; each reports the share of words whose correction comes first, within 5 and within
// 10, and the mean and worst time per word. Also AcceptsWord over the shipped list and as
// many non-words. Needs: apt-get install codespell hunspell hunspell-en-us aspell aspell-en.
// Environment: QS_BENCH_WORDS (sample size, default 1000).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/configuration.h"
#include "engine/spell_base.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = fs::path(__FILE__).parent_path().parent_path();
const char* const kCodespell = "/usr/lib/python3/dist-packages/codespell_lib/data/dictionary.txt";

fs::path DictDir() { return fs::read_symlink("/proc/self/exe").parent_path() / "dict"; }

std::vector<std::string> ReadLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

bool Ascii(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c > ' ' && c < 127; });
}

struct Case {
  std::string misspelt, correction;
};

// Every n-th usable codespell entry, so that the sample spans the whole list.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = [] {
    const auto known_list = ReadLines(kSourceDir / "data/american/american-english");
    const std::unordered_set<std::string> known(known_list.begin(), known_list.end());
    const auto lines = ReadLines(kCodespell);
    std::unordered_set<std::string> misspelt;
    std::vector<Case> all;
    for (const std::string& line : lines) {
      const auto arrow = line.find("->");
      if (arrow == std::string::npos) continue;
      misspelt.insert(line.substr(0, arrow));
      const std::string to = line.substr(arrow + 2);
      if (to.find(',') != std::string::npos) continue;
      all.push_back({line.substr(0, arrow), to});
    }
    std::vector<Case> usable;
    for (const Case& c : all)
      if (Ascii(c.misspelt) && known.count(c.correction) && !misspelt.count(c.correction))
        usable.push_back(c);
    const char* env = std::getenv("QS_BENCH_WORDS");
    const std::size_t want = env ? std::strtoul(env, nullptr, 10) : 1000;
    std::vector<Case> sample;
    const std::size_t step = std::max<std::size_t>(1, usable.size() / std::max<std::size_t>(1, want));
    for (std::size_t i = 0; i < usable.size() && sample.size() < want; i += step)
      sample.push_back(usable[i]);
    return sample;
  }();
  return cases;
}

// A component over the shipped dictionary that writes nothing.
std::unique_ptr<lexium::TLexiumSpellBase> ShippedSpell() {
  auto spell = std::make_unique<lexium::TLexiumSpellBase>(nullptr);
  spell->ChangeSuggestionsLearning(false);
  spell->ChangeConfigStorage(lexium::csNone);
  spell->ChangeConfigDefaultCustom(platform::TStringList());
  spell->SetConfigDefaultActiveCustom("");
  platform::TStringList folders;
  folders.Add(platform::FromNativePath(DictDir().string()));
  spell->ChangeConfigDictionaryDir(folders);
  spell->ConfigStore->SetLoaded(true);
  return spell;
}

using Suggester = std::function<std::vector<std::string>(const std::string&)>;

// Runs every case once through suggest and reports the shares and the times as counters.
void Score(benchmark::State& state, const Suggester& suggest) {
  const auto& cases = Cases();
  for (auto _ : state) {
    std::size_t top1 = 0, top5 = 0, top10 = 0;
    double total = 0, worst = 0;
    for (const Case& c : cases) {
      const auto start = std::chrono::steady_clock::now();
      const auto list = suggest(c.misspelt);
      const double us =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      total += us;
      worst = std::max(worst, us);
      const auto at = std::find(list.begin(), list.end(), c.correction) - list.begin();
      top1 += at < 1;
      top5 += at < 5;
      top10 += at < 10;
    }
    const double n = static_cast<double>(std::max<std::size_t>(1, cases.size()));
    state.counters["words"] = n;
    state.counters["top1_pct"] = 100.0 * top1 / n;
    state.counters["top5_pct"] = 100.0 * top5 / n;
    state.counters["top10_pct"] = 100.0 * top10 / n;
    state.counters["mean_us"] = total / n;
    state.counters["worst_us"] = worst;
  }
}

void BM_GetSuggestions(benchmark::State& state) {
  auto spell = ShippedSpell();
  platform::TStringList list;
  Score(state, [&](const std::string& word) {
    spell->GetSuggestions(word, list);
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
    return out;
  });
}
BENCHMARK(BM_GetSuggestions)->Iterations(1)->Unit(benchmark::kMillisecond);

// Another checker in ispell pipe mode ("-a"): one word a line in, one answer line and a
// blank line out. The pipe's own cost is a few microseconds a word.
class PipeChecker {
 public:
  explicit PipeChecker(std::vector<std::string> argv) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      std::vector<char*> args;
      for (std::string& a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
    std::string banner;
    ok_ = ReadLine(banner) && banner.rfind("@(#)", 0) == 0;
  }
  ~PipeChecker() {
    if (to_) fclose(to_);
    if (from_) fclose(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  bool ok() const { return ok_; }

  std::vector<std::string> Suggest(const std::string& word) {
    std::vector<std::string> out;
    std::fprintf(to_, "^%s\n", word.c_str());
    std::fflush(to_);
    for (std::string line; ReadLine(line) && !line.empty();) {
      if (line[0] != '&') continue;
      const auto colon = line.find(": ");
      if (colon == std::string::npos) continue;
      std::string rest = line.substr(colon + 2);
      for (std::size_t start = 0; start <= rest.size();) {
        const auto comma = rest.find(", ", start);
        out.push_back(rest.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 2;
      }
    }
    return out;
  }

 private:
  bool ReadLine(std::string& line) {
    line.clear();
    for (int c; (c = std::fgetc(from_)) != EOF;) {
      if (c == '\n') return true;
      line += static_cast<char>(c);
    }
    return !line.empty();
  }
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
  bool ok_ = false;
};

void PipeBenchmark(benchmark::State& state, std::vector<std::string> argv) {
  PipeChecker checker(std::move(argv));
  if (!checker.ok()) {
    state.SkipWithError("checker not installed");
    return;
  }
  Score(state, [&](const std::string& word) { return checker.Suggest(word); });
}

void BM_Hunspell(benchmark::State& state) { PipeBenchmark(state, {"hunspell", "-a", "-d", "en_US"}); }
BENCHMARK(BM_Hunspell)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Aspell(benchmark::State& state) {
  PipeBenchmark(state, {"aspell", "-a", "--lang=en_US", "--encoding=utf-8"});
}
BENCHMARK(BM_Aspell)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every word of the shipped list (UTF-8), then each reversed as a non-word.
const std::vector<std::string>& AcceptanceWords() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> w = ReadLines(kSourceDir / "data/american/american-english");
    const std::size_t n = w.size();
    for (std::size_t i = 0; i < n; ++i)
      if (Ascii(w[i])) w.emplace_back(w[i].rbegin(), w[i].rend());
    return w;
  }();
  return words;
}

void BM_AcceptsWord(benchmark::State& state) {
  auto spell = ShippedSpell();
  std::vector<std::string> words;
  for (const std::string& w : AcceptanceWords()) words.push_back(platform::Utf8ToAnsi(w));
  std::size_t accepted = 0;
  for (auto _ : state)
    for (const std::string& w : words) accepted += spell->AcceptsWord(w);
  state.counters["words_per_s"] =
      benchmark::Counter(static_cast<double>(words.size()), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["accepted"] = static_cast<double>(accepted) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AcceptsWord)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same words through another checker's batch mode, which lists the words it rejects;
// the time includes starting it and loading its dictionary.
void BatchAccepts(benchmark::State& state, const std::string& command) {
  const auto& words = AcceptanceWords();
  const fs::path in = fs::temp_directory_path() / "qs_bench_words.txt";
  const fs::path out = fs::temp_directory_path() / "qs_bench_rejected.txt";
  {
    std::ofstream file(in);
    for (const std::string& w : words) file << w << '\n';
  }
  for (auto _ : state) {
    if (std::system((command + " < " + in.string() + " > " + out.string() + " 2>/dev/null").c_str()) != 0) {
      state.SkipWithError("checker not installed");
      break;
    }
  }
  state.counters["words_per_s"] =
      benchmark::Counter(static_cast<double>(words.size()), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["accepted"] = static_cast<double>(words.size() - ReadLines(out).size());
  fs::remove(in);
  fs::remove(out);
}

void BM_HunspellAccepts(benchmark::State& state) { BatchAccepts(state, "hunspell -d en_US -l"); }
BENCHMARK(BM_HunspellAccepts)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_AspellAccepts(benchmark::State& state) {
  BatchAccepts(state, "aspell --lang=en_US --encoding=utf-8 list");
}
BENCHMARK(BM_AspellAccepts)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
