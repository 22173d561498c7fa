// Loading and looking up the word list: the game's flat set against a plain
// std::unordered_set<std::string> loader that applies the same rules.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "puzzle/WordSet.h"

namespace {

using Pelloran::WordSet;

// The shipped list; WI_WORD_LIST overrides it (for measuring before the asset exists).
std::string WordListPath() {
    if (const char* p = std::getenv("WI_WORD_LIST"); p && *p) return p;
    return std::string(WI_SOURCE_DIR) + "/assets/Words/words.txt";
}

const std::string& WordListText() {
    static const std::string text = [] {
        std::ifstream in(WordListPath(), std::ios::binary);
        if (!in) {
            std::cerr << "word list not found: " << WordListPath() << "\n";
            std::exit(1);
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }();
    return text;
}

// The straightforward loader: split at '\n', drop '\r', trim, lower, insert.
std::unordered_set<std::string> BaselineLoad(const std::string& text) {
    std::unordered_set<std::string> words;
    std::string_view all(text);
    if (all.size() >= 3 && all.substr(0, 3) == "\xEF\xBB\xBF") all.remove_prefix(3);
    size_t start = 0;
    for (;;) {
        const size_t nl = all.find('\n', start);
        const std::string_view line = all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        std::string word;
        for (char c : line)
            if (c != '\r') word.push_back(WordSet::Lower(c));
        size_t b = 0, e = word.size();
        while (b < e && WordSet::IsSpace(word[b])) ++b;
        while (e > b && WordSet::IsSpace(word[e - 1])) --e;
        words.insert(word.substr(b, e - b));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return words;
}

void BM_WordSetLoad(benchmark::State& state) {
    const std::string& text = WordListText();
    size_t words = 0, memory = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string copy = text;  // the set takes its text over
        state.ResumeTiming();
        WordSet set(std::move(copy));
        benchmark::DoNotOptimize(set);
        words = set.Size();
        memory = set.MemoryBytes();
    }
    state.counters["words"] = double(words);
    state.counters["memory_MB"] = double(memory) / (1024.0 * 1024.0);
    state.counters["file_MB"] = double(text.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_WordSetLoad)->Unit(benchmark::kMillisecond);

// The game's load: the table built offline (levelgen wordtable), checked against the list's text
// and taken in; the text and the table are in memory, as the text is for the loads above.
void BM_WordTableLoad(benchmark::State& state) {
    const std::string& text = WordListText();
    const std::string table = WordSet(text).ToTable(WordSet::Checksum(text));
    size_t words = 0;
    for (auto _ : state) {
        auto set = WordSet::FromTable(table, WordSet::Checksum(text));
        if (!set) {
            state.SkipWithError("the table was refused");
            return;
        }
        benchmark::DoNotOptimize(*set);
        words = set->Size();
    }
    state.counters["words"] = double(words);
    state.counters["table_MB"] = double(table.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_WordTableLoad)->Unit(benchmark::kMillisecond);

void BM_BaselineLoad(benchmark::State& state) {
    const std::string& text = WordListText();
    size_t words = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string copy = text;  // same start as the set: a fresh copy of the text
        state.ResumeTiming();
        auto set = BaselineLoad(copy);
        benchmark::DoNotOptimize(set);
        words = set.size();
        state.PauseTiming();
        { auto drop = std::move(set); }  // freeing the nodes is not part of the load
        state.ResumeTiming();
    }
    state.counters["words"] = double(words);
}
BENCHMARK(BM_BaselineLoad)->Unit(benchmark::kMillisecond);

// Half the queries are words of the list, half are not (random letters of word-like lengths).
void BM_WordSetLookup(benchmark::State& state) {
    const WordSet set{std::string(WordListText())};
    std::vector<std::string> listed;
    set.ForEach([&](std::string_view w) { if (!w.empty()) listed.emplace_back(w); });
    std::mt19937 rng(12345);
    std::vector<std::string> queries;
    for (int i = 0; i < 1 << 14; ++i) {
        if (i % 2 == 0) {
            queries.push_back(listed[rng() % listed.size()]);
        } else {
            std::string w(3 + rng() % 6, 'a');
            for (char& c : w) c = char('a' + rng() % 26);
            queries.push_back(std::move(w));
        }
    }
    std::shuffle(queries.begin(), queries.end(), rng);
    std::vector<std::string_view> views(queries.begin(), queries.end());
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        hits += set.Contains(views[i]);
        i = (i + 1) & (views.size() - 1);
    }
    benchmark::DoNotOptimize(hits);
    state.counters["memory_MB"] = double(set.MemoryBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_WordSetLookup);

}  // namespace

BENCHMARK_MAIN();
