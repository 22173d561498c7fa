// The definitions asset: its size, reading and checking it (the loader thread's work) and a
// lookup as a word card makes it (its English senses and its Japanese meaning). Goals: a lookup under 5 us, the asset under 6 MB.
// Run: build/definitions_bench (WI_DEFINITIONS overrides the shipped asset).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "puzzle/DefinitionBook.h"

namespace {

using Pelloran::DefinitionBook;
using Pelloran::WordSense;

const std::vector<uint8_t>& AssetBytes() {
    static const std::vector<uint8_t> bytes = [] {
        std::string path = std::string(WI_SOURCE_DIR) + "/assets/Words/definitions.bin";
        if (const char* p = std::getenv("WI_DEFINITIONS"); p && *p) path = p;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << "definitions asset not found: " << path << "\n";
            std::exit(1);
        }
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

const DefinitionBook& Book() {
    static const DefinitionBook book = [] {
        std::string why;
        auto b = DefinitionBook::Parse(AssetBytes(), &why);
        if (!b) {
            std::cerr << "definitions asset damaged: " << why << "\n";
            std::exit(1);
        }
        return std::move(*b);
    }();
    return book;
}

void BM_DefinitionsParse(benchmark::State& state) {
    size_t words = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = AssetBytes();
        state.ResumeTiming();
        auto book = DefinitionBook::Parse(std::move(copy));
        benchmark::DoNotOptimize(book);
        words = book ? book->WordCount() : 0;
    }
    state.counters["words"] = double(words);
    state.counters["asset_MB"] = double(AssetBytes().size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_DefinitionsParse)->Unit(benchmark::kMillisecond);

// Nine in ten queries are words of the asset (a found word), one in ten is not.
void BM_DefinitionLookup(benchmark::State& state) {
    const DefinitionBook& book = Book();
    std::vector<std::string> words;
    book.ForEach([&](std::string_view w, const Pelloran::WordCard&) { words.emplace_back(w); });
    std::mt19937 rng(4242);
    std::vector<std::string> queries;
    for (int i = 0; i < 1 << 12; ++i) {
        if (i % 10 != 0) {
            std::string w = words[rng() % words.size()];
            if (i % 3 == 0) w[0] = char(w[0] - 'a' + 'A');  // the board shows capitals
            queries.push_back(std::move(w));
        } else {
            std::string w(3 + rng() % 5, 'a');
            for (char& c : w) c = char('a' + rng() % 26);
            queries.push_back(std::move(w));
        }
    }
    size_t i = 0, senses = 0;
    for (auto _ : state) {
        const auto card = book.Card(queries[i]);
        senses += card.senses.size() + card.japanese.size();
        i = (i + 1) & (queries.size() - 1);
    }
    benchmark::DoNotOptimize(senses);
    state.counters["asset_MB"] = double(book.SizeBytes()) / (1024.0 * 1024.0);
    state.counters["words"] = double(book.WordCount());
}
BENCHMARK(BM_DefinitionLookup)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
