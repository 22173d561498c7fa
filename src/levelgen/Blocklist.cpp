/*
 * Reads a word list into three sets: whole words, stems that block by prefix, and words kept off
 * the boards only. Parse lowercases entries but the lookups compare as given, so callers must pass
 * lower case. Malformed section lines, board-only stems and an unreadable file throw.
 */
#include "levelgen/Blocklist.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Pelloran {

Blocklist Blocklist::Parse(const std::string& text) {
    Blocklist list;
    std::istringstream in(text);
    std::string line;
    bool boardsOnly = false;
    while (std::getline(in, line)) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream entries(line);
        std::string entry, first;
        if (!(entries >> first)) continue;
        if (first.front() == '[') {  // a section line
            std::string rest, more;
            // Reading splits at spaces, so the section line arrives as the two pieces "[boards"
            // and "only]"; a third piece is an error.
            if (first != "[boards" || !(entries >> rest) || rest != "only]" || entries >> more)
                throw std::runtime_error("blocklist: a section line reads \"[boards only]\", not \"" + line + "\"");
            // Holds to the end of the text, as no section line switches it back.
            boardsOnly = true;
            continue;
        }
        for (std::istringstream all(line); all >> entry;) {
            for (char& c : entry) c = char(std::tolower(static_cast<unsigned char>(c)));
            if (!boardsOnly) list.Add(entry);
            else if (entry.back() == '*') throw std::runtime_error("blocklist: no stems among the words kept off the boards only (\"" + entry + "\")");
            else list.AddBoardOnly(entry);
        }
    }
    return list;
}

Blocklist Blocklist::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the blocklist " + file.string());
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str());
}

void Blocklist::Add(const std::string& entry) {
    // "cat*" is stored as the stem "cat"; a lone "*" is kept as a word, since an empty stem would
    // match everything.
    if (entry.size() > 1 && entry.back() == '*')
        _stems.push_back(entry.substr(0, entry.size() - 1));
    else if (!entry.empty())
        _words.insert(entry);
}

void Blocklist::AddBoardOnly(const std::string& entry) {
    if (!entry.empty()) _boardOnly.insert(entry);
}

// A fully blocked word is off the boards too, so it needs no second entry.
bool Blocklist::OffBoards(const std::string& word) const { return _boardOnly.count(word) || Contains(word); }

bool Blocklist::Contains(const std::string& word) const {
    if (_words.count(word)) return true;
    // The stem "cat" matches "cat" and "catalog" but not "ca", which is shorter than the stem.
    for (const auto& s : _stems)
        if (word.compare(0, s.size(), s) == 0) return true;
    return false;
}

}  // namespace Pelloran
