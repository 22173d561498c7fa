/*
 * Audits a finished definitions asset against the level files beside it and gathers broken rules
 * as text, so one run can show many of them. Check moves from file size to parsing to the rules on
 * single words; it returns early while there is no parsed book, because the later steps all query
 * one. Counts are filled in along the way, so after an early return the remaining ones are still
 * zero.
 */
#include "levelgen/DefinitionChecker.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/Resources.h"
#include "levelgen/DefinitionExtractor.h"
#include "puzzle/DefinitionBook.h"

namespace fs = std::filesystem;

namespace Pelloran {

namespace {
const std::string FIX = " (levelgen definitions ASSET_DIR rebuilds it from WordNet)";
}

std::set<std::string> DefinitionChecker::LoadWordList(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::set<std::string> out;
    for (std::string line; std::getline(in, line);) {
        // The comment goes before the split, so "his hers # pronouns" yields two words. Splitting
        // on whitespace also swallows the '\r' of a CRLF file.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        for (std::string w; words >> w;) out.insert(w);
    }
    return out;
}

DefinitionReport DefinitionChecker::Check(const fs::path& assetRoot, const std::set<std::string>& allowedMissing, const SenseFilter* filter,
                                          const SenseReview* review, double minJapanese) {
    DefinitionReport report;
    const std::string name = DefinitionExtractor::ASSET;
    const fs::path file = assetRoot / name;
    std::error_code ec;
    // With the error code a file that cannot be measured becomes a reported problem instead of an
    // exception.
    const auto size = fs::file_size(file, ec);
    if (ec) {
        report.problems.push_back(name + ": missing" + FIX);
        return report;
    }
    report.bytes = size;
    // Tested before the read, so an oversized file is never loaded into memory.
    if (size > Engine::Resources::MAX_DATA_BYTES) {
        report.problems.push_back(name + ": " + std::to_string(size) + " bytes, more than the game reads (" +
                                  std::to_string(Engine::Resources::MAX_DATA_BYTES) + ")");
        return report;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto book = DefinitionBook::Parse(std::move(bytes), &error);
    if (!book) {
        report.problems.push_back(name + ": " + error + FIX);
        return report;
    }
    report.words = book->WordCount();
    const auto board = DefinitionExtractor::BoardWords(assetRoot);
    report.boardWords = board.size();
    // BoardWords gives lower-case words and the lookup in allowedMissing is exact, so an exception
    // written with a capital matches nothing here.
    for (const auto& w : board) {
        const WordCard card = book->Card(w);
        const bool defined = !card.senses.empty();
        if (!defined && !allowedMissing.count(w))
            report.problems.push_back(name + ": board word \"" + w + "\" has no definition and is no allowed exception" + FIX);
        if (!defined && allowedMissing.count(w)) ++report.undefined;
        if (!card.japanese.empty()) ++report.japanese;
        if (review && !review->Contains(w))
            report.problems.push_back(name + ": the card of board word \"" + w +
                                      "\" has not been reviewed: read it (levelgen senses ASSET_DIR " + w +
                                      ") and list it in assets-src/sense_review.txt");
    }
    for (const auto& w : allowedMissing)
        if (!book->Lookup(w).empty()) report.problems.push_back(name + ": \"" + w + "\" is listed as an allowed exception but has a definition");
    // The share is compared as a fraction: with 7 board words and 0.5 the bound is 3.5, so 3 is
    // reported and 4 passes. Only the message rounds to a whole percent.
    if (minJapanese > 0 && !board.empty() && double(report.japanese) < minJapanese * double(board.size()))
        report.problems.push_back(name + ": " + std::to_string(report.japanese) + " of " + std::to_string(board.size()) +
                                  " board words have a Japanese meaning, fewer than " + std::to_string(int(minJapanese * 100 + 0.5)) + " %");
    if (filter) {
        // The filter rules run over the book's own words, not just those on a board.
        book->ForEach([&](std::string_view word, const WordCard& card) {
            for (const auto& s : card.senses)
                if (filter->BlocksText(s.definition))
                    report.problems.push_back(name + ": \"" + std::string(word) + "\" has a definition the sense filter blocks: \"" + s.definition + "\"");
            for (const auto& term : DefinitionExtractor::Split(card.japanese))
                if (filter->BlocksJapanese(term))
                    report.problems.push_back(name + ": \"" + std::string(word) + "\" has a Japanese term the sense filter blocks: " + term);
        });
    }
    return report;
}

}  // namespace Pelloran
