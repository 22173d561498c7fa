/*
 * Reads a dictd dictionary, a text index plus a gzip-compressed body, into entries of Japanese
 * terms with English glosses. Load fetches both files, and Parse uses each index line to cut one
 * slice from the body and hands it to ParseEntry. Damaged input throws, while entries without a
 * term fit to show are quietly left out. Lookups by headword afterwards are exact, including case.
 */
#include "levelgen/JapaneseDictionary.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace Pelloran {

namespace {
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string() + " (apt-get install dict-freedict-eng-jpn)");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The whole uncompressed text of a gzip (dictzip) file.
std::string ReadGzip(const fs::path& file) {
    gzFile gz = gzopen(file.string().c_str(), "rb");
    if (!gz) throw std::runtime_error("cannot read " + file.string() + " (apt-get install dict-freedict-eng-jpn)");
    std::string out;
    char buffer[1 << 16];
    int n = 0;
    while ((n = gzread(gz, buffer, sizeof buffer)) > 0) out.append(buffer, size_t(n));
    // gzread returns 0 at the end and a negative number on an error. The result is noted first so
    // that the handle is closed before the exception leaves.
    const bool failed = n < 0;
    gzclose(gz);
    if (failed) throw std::runtime_error(file.string() + " is damaged");
    return out;
}

// dictd's base-64 numbers: "A" is 0, "/" is 63, most significant digit first.
bool Base64Number(const std::string& s, uint64_t& value) {
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Eight digits of 6 bits make at most 48 bits, so neither the value nor the sum of offset and
    // length in Parse can overflow 64 bits. "BA" reads as 1 x 64 + 0 = 64.
    if (s.empty() || s.size() > 8) return false;
    value = 0;
    for (char c : s) {
        const size_t d = digits.find(c);
        if (d == std::string::npos) return false;
        value = value * 64 + d;
    }
    return true;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "12. " at the start of a line: its length, else 0.
size_t NumberPrefix(const std::string& line) {
    size_t i = 0;
    while (i < line.size() && IsDigit(line[i])) ++i;
    // The size test comes before line[i], because a line made only of digits leaves i at the end.
    // Such a line has no dot and counts as no number.
    if (i == 0 || i + 1 > line.size() || line[i] != '.') return 0;
    // Covers the digits and the dot but not the blank: "12. dog" gives 3, so the caller trims the
    // rest.
    return i + 1;
}

// A line of Japanese terms holds a character beyond ASCII that is not Latin: kana or kanji
// (UTF-8 lead bytes 0xE3..0xE9 and the CJK compatibility ranges).
bool HasJapanese(const std::string& line) {
    for (unsigned char c : line)
        if (c >= 0xE3 && c <= 0xEF) return true;
    return false;
}

// A term the card can show: Japanese, with no Latin letters or the dictionary's notation
// ("adj.1 + れば").
bool ShowableTerm(const std::string& term) {
    if (term.empty() || !HasJapanese(term)) return false;
    for (unsigned char c : term)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '~' || c == '(' || c == ')' || c == '/') return false;
    return true;
}

// Splits at ASCII commas and keeps only showable terms, so the list may come back empty.
// ParseEntry removes such senses at the end.
std::vector<std::string> SplitTerms(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= line.size()) {
        size_t comma = line.find(',', start);
        if (comma == std::string::npos) comma = line.size();
        std::string term = Trim(line.substr(start, comma - start));
        // "-のために": the dash stands for the headword's place.
        while (!term.empty() && term[0] == '-') term = Trim(term.substr(1));
        if (ShowableTerm(term)) out.push_back(term);
        start = comma + 1;
    }
    return out;
}
}  // namespace

JapaneseEntry JapaneseDictionary::ParseEntry(const std::string& text) {
    JapaneseEntry entry;
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line)) return entry;
    // The headword line: "dog //dɑɡ// //dɒɡ// <n>".
    if (const size_t open = line.rfind('<'), close = line.rfind('>'); open != std::string::npos && close != std::string::npos && open < close)
        entry.pos = line.substr(open + 1, close - open - 1);
    // True while the latest sense still waits for its gloss. Only the first fitting line after the
    // terms is taken; further English lines are ignored.
    bool glossNext = false;
    while (std::getline(lines, line)) {
        std::string t = Trim(line);
        if (t.empty()) continue;
        const size_t number = NumberPrefix(t);
        // " 3." alone: another gloss of the terms before it.
        if (number == t.size()) {
            // A number before any terms has nothing to repeat and is ignored. Otherwise the terms
            // are copied into a new sense, so each gloss can be scored separately against a card's
            // definition.
            glossNext = !entry.senses.empty();
            if (glossNext) entry.senses.push_back({entry.senses.back().terms, {}});
            continue;
        }
        if (HasJapanese(t)) {
            std::string terms = Trim(t.substr(number));
            // "缶 2." : the terms, then the number of the gloss that follows.
            if (const size_t space = terms.rfind(' '); space != std::string::npos && NumberPrefix(terms.substr(space + 1)) == terms.size() - space - 1)
                terms = Trim(terms.substr(0, space));
            // Stored even when no term survives, so that the next line becomes this sense's gloss
            // and does not replace the one before.
            entry.senses.push_back({SplitTerms(terms), {}});
            glossNext = true;
            continue;
        }
        if (glossNext && !entry.senses.empty()) {
            // A leading number stays in the gloss; ContentWords, which reads it later, skips
            // digits.
            entry.senses.back().gloss = t;
            glossNext = false;
        }
    }
    // Senses without terms can go only now, since during the loop they kept the glosses lined up.
    std::vector<JapaneseSense> kept;
    for (auto& s : entry.senses)
        if (!s.terms.empty()) kept.push_back(std::move(s));
    entry.senses = std::move(kept);
    return entry;
}

JapaneseDictionary JapaneseDictionary::Parse(const std::string& index, const std::string& text) {
    JapaneseDictionary dict;
    std::istringstream lines(index);
    std::string line;
    int32_t lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // A line holds headword, offset and length, separated by tabs. A missing first tab carries
        // over to tab2, so one test catches both.
        const size_t tab1 = line.find('\t'), tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        uint64_t offset = 0, length = 0;
        if (tab2 == std::string::npos || !Base64Number(line.substr(tab1 + 1, tab2 - tab1 - 1), offset) ||
            !Base64Number(line.substr(tab2 + 1), length))
            throw std::runtime_error("Japanese dictionary index line " + std::to_string(lineNo) + ": cannot read \"" + line + "\"");
        // Checked here because substr would silently shorten an entry that runs past the end.
        if (offset + length > text.size())
            throw std::runtime_error("Japanese dictionary index line " + std::to_string(lineNo) + ": the entry lies outside the text");
        const std::string headword = line.substr(0, tab1);
        // dictd's own entries ("00databaseinfo") are no words.
        if (headword.rfind("00database", 0) == 0) continue;
        JapaneseEntry entry = ParseEntry(text.substr(size_t(offset), size_t(length)));
        // Index lines with the same headword add up in index order, for example a noun and a verb
        // entry, and JapaneseOf chooses between them by part of speech.
        if (!entry.senses.empty()) dict._entries[headword].push_back(std::move(entry));
    }
    return dict;
}

JapaneseDictionary JapaneseDictionary::Load(const fs::path& index, const fs::path& dict) {
    return Parse(ReadFile(index), ReadGzip(dict));
}

const std::vector<JapaneseEntry>& JapaneseDictionary::Entries(const std::string& headword) const {
    // One shared empty list lets an unknown headword return a valid reference, so callers test for
    // empty rather than null.
    static const std::vector<JapaneseEntry> none;
    auto it = _entries.find(headword);
    return it == _entries.end() ? none : it->second;
}

}  // namespace Pelloran
