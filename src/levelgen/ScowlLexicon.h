#pragma once
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>

namespace Pelloran {

// English words from the SCOWL lists ("english-words.N" and "american-words.N"), each with the
// smallest size N that holds it (10 = most common). Only words of the letters a-z are kept:
// no capitals (proper nouns), no apostrophes, no accents.
class ScowlLexicon {
public:
    static constexpr int32_t SIZES[] = {10, 20, 35, 40, 50, 55, 60, 70, 80, 95};

    // Reads every list of size <= maxSize from `dir`. Throws std::runtime_error when no list
    // can be read.
    static ScowlLexicon Load(const std::filesystem::path& dir, int32_t maxSize);
    // The British-only spellings ("british-words.N": colour, centre, realise) up to maxSize;
    // empty when there are none in `dir`.
    static ScowlLexicon LoadBritish(const std::filesystem::path& dir, int32_t maxSize);

    // Word -> its SCOWL size.
    const std::map<std::string, int32_t>& Words() const { return _words; }
    bool Contains(const std::string& w) const { return _words.count(w) != 0; }
    // 0 when the word is not known.
    int32_t SizeOf(const std::string& w) const;

    static bool IsPlainWord(const std::string& w);

private:
    static ScowlLexicon LoadLists(const std::filesystem::path& dir, int32_t maxSize, std::initializer_list<const char*> varieties, int& files);
    std::map<std::string, int32_t> _words;
};

}  // namespace Pelloran
