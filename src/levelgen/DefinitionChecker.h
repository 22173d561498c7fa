#pragma once
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "levelgen/SenseFilter.h"
#include "levelgen/SenseReview.h"

namespace Pelloran {

struct DefinitionReport {
    std::vector<std::string> problems;  // "file: rule"
    size_t words = 0;          // words in the asset
    size_t boardWords = 0;
    size_t undefined = 0;      // board words without a definition, all of them allowed exceptions
    size_t japanese = 0;       // board words whose card has a Japanese meaning
    uintmax_t bytes = 0;
    bool Ok() const { return problems.empty(); }
};

// The definitions asset of an asset folder: present and readable within the game's size cap
// for data; a definition for every board word, or the word listed in `allowedMissing` (an
// exception that has a definition after all is reported, so the list stays true); and, with a
// filter, no definition text or Japanese term the filter blocks. With a review, every board
// word's card has been reviewed; with `minJapanese` above 0, at least that share of the board
// words has a Japanese meaning.
class DefinitionChecker {
public:
    static DefinitionReport Check(const std::filesystem::path& assetRoot, const std::set<std::string>& allowedMissing,
                                  const SenseFilter* filter, const SenseReview* review = nullptr, double minJapanese = 0);
    // Words one a line, '#' starts a comment. Throws std::runtime_error when it cannot be read.
    static std::set<std::string> LoadWordList(const std::filesystem::path& file);
};

}  // namespace Pelloran
