#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/DefinitionBook.h"

namespace Pelloran {

// The reviewed cards (assets-src/sense_review.txt): for each board word, read once by eye, what
// its card leads with. One word a line, '#' starts a comment:
//   word  =                       its senses as WordNet orders them
//   word  n:lemma:2               sense 2 of the noun "lemma" first (n, v, a, r), then the others
//   word  v:run:1 n:run:3         those two senses, in that order
//   word  n:elf:1 .               that sense alone ('.' ends the card)
//   word  = ja=今・現在            a Japanese meaning of the reviewer's own (terms joined by ・)
//   word  - ja=彼女                no English sense (a function word); "ja=-": no Japanese
// The lemma is the word itself or a base form WordNet's morphology gives it. The cards after the
// line "[ladder only]" are of words only the ladder's boards take (the island's levels keep the
// words they were made with).
class SenseReview {
public:
    struct SenseRef {
        PartOfSpeech pos = PartOfSpeech::Noun;
        std::string lemma;
        int32_t sense = 1;  // from 1, WordNet's sense number
    };
    struct Entry {
        std::vector<SenseRef> lead;       // empty: as WordNet orders it
        bool noSenses = false;            // "-": the card shows no English sense
        bool only = false;                // ".": the listed senses are the whole card
        std::optional<std::string> japanese;  // set: the reviewer's Japanese ("" for none)
        bool ladderOnly = false;              // listed after "[ladder only]"
    };

    // Throws std::runtime_error naming the line it cannot read or a word listed twice.
    static SenseReview Parse(const std::string& text);
    // Throws std::runtime_error when the file cannot be read.
    static SenseReview Load(const std::filesystem::path& file);

    const Entry* Find(const std::string& word) const;
    bool Contains(const std::string& word) const { return Find(word) != nullptr; }
    size_t Size() const { return _entries.size(); }
    // The words listed.
    std::set<std::string> Words() const;
    // The words listed after "[ladder only]".
    std::set<std::string> LadderOnlyWords() const;

private:
    std::map<std::string, Entry> _entries;
};

}  // namespace Pelloran
