/*
 * Reads a ranked word list into a map and answers whether a word is frequent enough. Parsing is
 * strict: the first malformed or repeated entry throws, so no partial list is returned. Load adds
 * the file name to such errors.
 */
#include "levelgen/WordFrequency.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/ParseInteger.h"
#include "levelgen/ScowlLexicon.h"

namespace Pelloran {

WordFrequency WordFrequency::Parse(const std::string& text) {
    WordFrequency list;
    std::istringstream in(text);
    std::string line;
    int32_t lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        std::string rankText, word, rest;
        if (!(fields >> rankText)) continue;  // blank or comment
        const auto rank = Engine::ParseInteger<int32_t>(rankText, 1, INT32_MAX);
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        // The third read must fail: any extra field after the word makes the line malformed.
        if (!rank || !(fields >> word) || (fields >> rest))
            throw std::runtime_error(where + "needs \"RANK WORD\" with a rank of 1 or more");
        if (!ScowlLexicon::IsPlainWord(word)) throw std::runtime_error(where + "\"" + word + "\" is not a lower-case word a-z");
        // emplace leaves an existing entry alone and reports it, which exposes a word listed twice
        // even with the same rank.
        if (!list._ranks.emplace(word, *rank).second) throw std::runtime_error(where + "\"" + word + "\" is listed twice");
        list._maxRank = std::max(list._maxRank, *rank);
    }
    return list;
}

WordFrequency WordFrequency::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the word frequency list " + file.string());
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return Parse(ss.str());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(file.string() + " " + e.what());
    }
}

int32_t WordFrequency::RankOf(const std::string& word) const {
    auto it = _ranks.find(word);
    return it == _ranks.end() ? 0 : it->second;
}

// With maxRank 5000, rank 5000 passes and 5001 fails. An unlisted word has rank 0, which would
// pass a bare upper-bound test, hence the check for rank > 0. A negative limit also means no
// limit.
bool WordFrequency::WithinRank(const std::string& word, int32_t maxRank) const {
    if (maxRank <= 0) return true;
    const int32_t rank = RankOf(word);
    return rank > 0 && rank <= maxRank;
}

}  // namespace Pelloran
