#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace Pelloran {

// Spoken-English frequency ranks (assets-src/word_frequency.txt): one "RANK WORD" a line, 1 the
// most frequent word; '#' starts a comment. Board words must rank high enough in it.
class WordFrequency {
public:
    // Throws std::runtime_error naming the line of the first malformed entry.
    static WordFrequency Parse(const std::string& text);
    // Throws std::runtime_error when the file cannot be read or is malformed.
    static WordFrequency Load(const std::filesystem::path& file);

    // The word's rank, or 0 when the list does not hold it (it is rarer than every listed word).
    int32_t RankOf(const std::string& word) const;
    // Whether the word ranks at `maxRank` or better; `maxRank` 0 accepts every word.
    bool WithinRank(const std::string& word, int32_t maxRank) const;
    size_t Size() const { return _ranks.size(); }
    // The largest rank listed.
    int32_t MaxRank() const { return _maxRank; }

private:
    std::map<std::string, int32_t> _ranks;
    int32_t _maxRank = 0;
};

}  // namespace Pelloran
