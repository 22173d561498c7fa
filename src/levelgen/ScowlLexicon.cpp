/*
 * Reads size-numbered word lists into one map from word to the smallest list size holding it. Both
 * public loaders go through LoadLists and differ in the list names they pass and in whether
 * finding no file is an error. Lookups afterwards only read the map.
 */
#include "levelgen/ScowlLexicon.h"

#include <fstream>
#include <stdexcept>

namespace Pelloran {

bool ScowlLexicon::IsPlainWord(const std::string& w) {
    if (w.empty()) return false;
    for (char c : w)
        if (c < 'a' || c > 'z') return false;
    return true;
}

ScowlLexicon ScowlLexicon::LoadLists(const std::filesystem::path& dir, int32_t maxSize, std::initializer_list<const char*> varieties,
                                     int& files) {
    ScowlLexicon lex;
    files = 0;
    for (int32_t size : SIZES) {
        // The break and the first-wins emplace below both rely on SIZES being in ascending order:
        // a word in lists 10 and 35 keeps 10.
        if (size > maxSize) break;
        for (const char* variety : varieties) {
            std::ifstream in(dir / (variety + std::to_string(size)), std::ios::binary);
            if (!in) continue;
            ++files;
            std::string line;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (IsPlainWord(line)) lex._words.emplace(line, size);  // the smaller size was read first
            }
        }
    }
    return lex;
}

ScowlLexicon ScowlLexicon::Load(const std::filesystem::path& dir, int32_t maxSize) {
    int files = 0;
    ScowlLexicon lex = LoadLists(dir, maxSize, {"english-words.", "american-words."}, files);
    if (files == 0) throw std::runtime_error("no SCOWL word lists found in " + dir.string());
    return lex;
}

ScowlLexicon ScowlLexicon::LoadBritish(const std::filesystem::path& dir, int32_t maxSize) {
    int files = 0;
    // The file count is dropped, so absent British lists give an empty lexicon, not an exception.
    return LoadLists(dir, maxSize, {"british-words."}, files);
}

int32_t ScowlLexicon::SizeOf(const std::string& w) const {
    auto it = _words.find(w);
    return it == _words.end() ? 0 : it->second;
}

}  // namespace Pelloran
