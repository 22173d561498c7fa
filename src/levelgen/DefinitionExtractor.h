#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "levelgen/JapaneseDictionary.h"
#include "levelgen/SenseFilter.h"
#include "levelgen/SenseReview.h"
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
    // A card's Japanese meaning: at most this many terms of one sense, joined by "・".
    static constexpr size_t JAPANESE_TERMS = 2;

    // One sense a card may show, with its WordNet sense number.
    struct Candidate {
        WordSense sense;
        int32_t senseNumber = 1;
    };

    // The first definition of a gloss: the text before its examples and before any further
    // definition after ';', cut to MAX_DEFINITION.
    static std::string ShortDefinition(const std::string& gloss);
    // The senses of a word, most common first: every sense of every base form in every part of
    // speech (no noun or adjective base under 3 letters: "his" is no plural of "hi"), ordered by
    // WordNet's tag counts, then the word's own form before its base forms, then sense number,
    // then noun, verb, adjective, adverb; senses written as a name last. Filtered senses and repeated
    // definitions are left out; at most `limit`.
    static std::vector<WordSense> SensesOf(const WordNet& wordnet, const SenseFilter& filter, const std::string& word,
                                           size_t limit = SENSES_PER_WORD);
    // Every sense SensesOf orders, before the limit and before repeated definitions go.
    static std::vector<Candidate> Candidates(const WordNet& wordnet, const SenseFilter& filter, const std::string& word);
    // The senses a card shows: `lead` first (two of them are the whole card), then the
    // candidates in order, no definition twice, at most `limit`.
    static std::vector<WordSense> Pick(const std::vector<Candidate>& candidates, const std::vector<WordSense>& lead, size_t limit);
    // The Japanese meaning of a card with these senses: from the dictionary's entry of the first
    // sense's lemma (the word itself when it has none; else the first of `synonyms`, the other
    // words of the first sense's WordNet synset, that has one) in the first sense's part of
    // speech, the sense whose English gloss shares most words with the card's first definition
    // (else its first), its first JAPANESE_TERMS terms. Senses and terms the filter blocks are
    // never used. Empty when the dictionary has nothing fit to show.
    static std::string JapaneseOf(const JapaneseDictionary& dictionary, const SenseFilter& filter, const std::string& word,
                                  const std::vector<WordSense>& senses, const std::vector<std::string>& synonyms = {});
    // A word's card: as the review says where it lists the word, else as SensesOf and JapaneseOf
    // give it (`japanese` and `review` may be null). Throws std::runtime_error when a reviewed
    // sense is no sense of the word or the filter blocks it, or a reviewed Japanese term is blocked.
    static WordCard CardOf(const WordNet& wordnet, const SenseFilter& filter, const JapaneseDictionary* japanese, const SenseReview* review,
                           const std::string& word);
    // The terms of a Japanese meaning ("岬・ケープ" -> "岬", "ケープ").
    static std::vector<std::string> Split(const std::string& japanese);
    static std::map<std::string, WordCard> Extract(const WordNet& wordnet, const SenseFilter& filter, const JapaneseDictionary* japanese,
                                                   const SenseReview* review, const std::set<std::string>& words);

    // The lower-case words of every level file under assetRoot/Levels.
    static std::set<std::string> BoardWords(const std::filesystem::path& assetRoot);
    // The board words and the words of assetRoot/Words/words.txt.
    static std::set<std::string> AssetWords(const std::filesystem::path& assetRoot);

    struct Result {
        size_t words = 0;      // words asked for
        size_t defined = 0;    // words in the asset
        size_t bytes = 0;
        size_t japanese = 0;   // words with a Japanese meaning
    };
    // Writes the asset under assetRoot (through a temporary file and a rename). Throws
    // std::runtime_error when it cannot be written.
    static Result Write(const std::filesystem::path& assetRoot, const WordNet& wordnet, const SenseFilter& filter,
                        const JapaneseDictionary* japanese = nullptr, const SenseReview* review = nullptr);
};

}  // namespace Pelloran
