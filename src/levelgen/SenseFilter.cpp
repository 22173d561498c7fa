/*
 * Turns a text of one-line rules into sets and lists, then tests WordNet senses, definition texts
 * and Japanese terms against them. Parse sorts each rule into the container for its kind and stops
 * at the first line it cannot read, so a filter is never half loaded. Blocks tries the
 * number-based rules first and falls back to BlocksText on the gloss; BlocksJapanese uses its own
 * list alone.
 */
#include "levelgen/SenseFilter.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/ParseInteger.h"

namespace Pelloran {

namespace {
int32_t PosOfLetter(const std::string& s) {
    if (s == "n") return int32_t(PartOfSpeech::Noun);
    if (s == "v") return int32_t(PartOfSpeech::Verb);
    if (s == "a") return int32_t(PartOfSpeech::Adjective);
    if (s == "r") return int32_t(PartOfSpeech::Adverb);
    return -1;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

SenseFilter SenseFilter::Parse(const std::string& text) {
    SenseFilter f;
    std::istringstream lines(text);
    std::string line;
    int32_t lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        // The comment is cut before splitting, so a rule's value can't contain '#', and a line
        // holding only a comment counts as blank. The line number still advances for such lines.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::vector<std::string> w;
        for (std::string t; in >> t;) w.push_back(t);
        if (w.empty()) continue;
        auto bad = [&]() { return std::runtime_error("sense filter line " + std::to_string(lineNo) + ": cannot read \"" + line + "\""); };
        if (w[0] == "usage" && w.size() == 2) {
            auto off = Engine::ParseInteger<uint32_t>(w[1]);
            if (!off) throw bad();
            f._usage.insert(*off);
        } else if (w[0] == "lexfile" && w.size() == 2) {
            auto n = Engine::ParseInteger<int32_t>(w[1], 0, 99);
            if (!n) throw bad();
            f._lexFiles.insert(*n);
        } else if (w[0] == "synset" && w.size() == 3) {
            auto off = Engine::ParseInteger<uint32_t>(w[2]);
            const int32_t pos = PosOfLetter(w[1]);
            if (!off || pos < 0) throw bad();
            // The part of speech belongs to the key because WordNet offsets are positions in a
            // separate data file for each part of speech, so the same number can occur in two of
            // them.
            f._synsets.insert({pos, *off});
        } else if (w[0] == "gloss" && w.size() == 2) {
            std::string word;
            // Rules are stored in lower case because BlocksText lowers the text before comparing.
            for (char c : w[1]) word.push_back(Lower(c));
            const bool stem = word.back() == '*';
            if (stem) word.pop_back();
            // Only the letters a-z can match, since BlocksText splits at everything else: a rule
            // such as "so-called" could never hit and is rejected here, as is a lone "*".
            if (word.empty() || !std::all_of(word.begin(), word.end(), IsLetter)) throw bad();
            if (stem) f._stems.push_back(word);
            else f._words.insert(word);
        } else if (w[0] == "japanese" && w.size() == 2) {
            // Stored as written, asterisks included; BlocksJapanese interprets them.
            f._japanese.push_back(w[1]);
        } else {
            throw bad();
        }
    }
    return f;
}

SenseFilter SenseFilter::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the sense filter " + file.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str());
}

bool SenseFilter::BlocksText(const std::string& text) const {
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && !IsLetter(text[i])) ++i;
        // Whole words are compared, so a rule "art" does not hit "party", while "art*" hits
        // "artist" but still not "party".
        std::string word;
        while (i < text.size() && IsLetter(text[i])) word.push_back(Lower(text[i++]));
        // Reached when the text ends in something other than a letter, such as a full stop; the
        // outer loop then ends.
        if (word.empty()) continue;
        if (_words.count(word)) return true;
        for (const auto& stem : _stems)
            if (word.compare(0, stem.size(), stem) == 0) return true;
    }
    return false;
}

bool SenseFilter::BlocksJapanese(const std::string& term) const {
    for (const auto& j : _japanese) {
        // The size check keeps "**" from becoming an empty search term, which would be found in
        // every string.
        if (j.size() > 2 && j.front() == '*' && j.back() == '*') {
            if (term.find(j.substr(1, j.size() - 2)) != std::string::npos) return true;
        } else if (term == j) {
            return true;
        }
    }
    return false;
}

bool SenseFilter::Blocks(PartOfSpeech pos, const WordNetSynset& synset) const {
    if (_lexFiles.count(synset.lexFile) || _synsets.count({int32_t(pos), synset.offset})) return true;
    for (uint32_t d : synset.usageDomains)
        if (_usage.count(d)) return true;
    // The examples after the definitions are never shown, and they quote anything ("cruel
    // tortures" is an example of "cruel"), so only the definitions are read.
    return BlocksText(synset.gloss.substr(0, synset.gloss.find('"')));
}

}  // namespace Pelloran
