#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "levelgen/SenseFilter.h"
#include "levelgen/WordNet.h"
#include "puzzle/DefinitionBook.h"

namespace Pelloran {

// Builds the definitions asset "Words/definitions.bin" from WordNet for the words of an asset
// folder: every board word of its level files and every word of its word list that WordNet
// knows, inflected forms through their base forms.
class DefinitionExtractor {
public:
    static constexpr size_t SENSES_PER_WORD = 2;
    // A definition longer than this is cut at a word and ends in "...".
    static constexpr size_t MAX_DEFINITION = 120;
    static constexpr const char* ASSET = "Words/definitions.bin";

    // The first definition of a gloss: the text before its examples and before any further
    // definition after ';', cut to MAX_DEFINITION.
    static std::string ShortDefinition(const std::string& gloss);
    // The senses of a word, most common first: every sense of every base form in every part of
    // speech, ordered by WordNet's tag counts, then sense number, then noun, verb, adjective,
    // adverb, then the word's own form before others. Filtered senses and repeated
    // definitions are left out; at most `limit`.
    static std::vector<WordSense> SensesOf(const WordNet& wordnet, const SenseFilter& filter, const std::string& word,
                                           size_t limit = SENSES_PER_WORD);
    static std::map<std::string, std::vector<WordSense>> Extract(const WordNet& wordnet, const SenseFilter& filter,
                                                                 const std::set<std::string>& words);

    // The lower-case words of every level file under assetRoot/Levels.
    static std::set<std::string> BoardWords(const std::filesystem::path& assetRoot);
    // The board words and the words of assetRoot/Words/words.txt.
    static std::set<std::string> AssetWords(const std::filesystem::path& assetRoot);

    struct Result {
        size_t words = 0;      // words asked for
        size_t defined = 0;    // words in the asset
        size_t bytes = 0;
    };
    // Writes the asset under assetRoot (through a temporary file and a rename). Throws
    // std::runtime_error when it cannot be written.
    static Result Write(const std::filesystem::path& assetRoot, const WordNet& wordnet, const SenseFilter& filter);
};

}  // namespace Pelloran
