/*
 * Loads the WordNet database files into memory and answers lookups by lemma, exception form, sense
 * count and synset offset. Load parses the index, exception and count files into maps but keeps
 * the data files as raw text. Synset parses a single record from that text on each call, using an
 * offset that Senses or a pointer of another synset supplied. A missing file or a malformed index
 * line or synset throws, while a lookup of an unknown word gives an empty list or 0.
 */
#include "levelgen/WordNet.h"

#include <fstream>
#include <sstream>
#include <stdexcept>


namespace fs = std::filesystem;

namespace Pelloran {

namespace {
// The order matters: these positions also index _index, _exceptions and _data, and PosOfSynsetType
// returns the same numbers.
constexpr const char* POS_FILE[4] = {"noun", "verb", "adj", "adv"};

// Binary mode keeps every byte in place, which the data files need because synset offsets are byte
// positions in them.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("WordNet: cannot read " + file.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The fields are views into the line, so they are valid only while its text lives. Runs of spaces
// produce no empty fields.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Hands each line over as a view into the text, without its line ending. A last line without a
// newline is still visited, and a final newline adds no empty line. Callers that pass a temporary
// string must copy what they keep.
template <class F>
void ForEachLine(const std::string& text, F&& f) {
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        std::string_view line(text.data() + start, nl - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        f(line);
        start = nl + 1;
    }
}

// Digits are read as hexadecimal first and then checked against the base: "1f" gives 1 * 16 + 15 =
// 31 in base 16, but in base 10 the 'f' is 15 and throws.
uint32_t Number(std::string_view s, int base, const std::string& where) {
    uint32_t v = 0;
    if (s.empty()) throw std::runtime_error("WordNet: " + where + ": a number is missing");
    for (char c : s) {
        int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
        if (d >= base) throw std::runtime_error("WordNet: " + where + ": \"" + std::string(s) + "\" is not a number");
        v = v * uint32_t(base) + uint32_t(d);
    }
    return v;
}

// The part of speech of a sense key's synset type digit (5: an adjective satellite).
int32_t PosOfSynsetType(char c) {
    switch (c) {
        case '1': return 0;
        case '2': return 1;
        case '3':
        case '5': return 2;
        case '4': return 3;
        default: return -1;
    }
}
}  // namespace

WordNet WordNet::Load(const fs::path& dir) {
    WordNet wn;
    for (size_t p = 0; p < 4; ++p) {
        const std::string indexName = std::string("index.") + POS_FILE[p];
        ForEachLine(ReadFile(dir / indexName), [&](std::string_view line) {
            // The licence text at the top is indented.
            if (line.empty() || line[0] == ' ') return;
            const auto f = Fields(line);
            // lemma pos synset_cnt p_cnt [ptr_symbol...] sense_cnt tagsense_cnt synset_offset...
            if (f.size() < 4) throw std::runtime_error("WordNet: " + indexName + ": short line");
            const uint32_t synsets = Number(f[2], 10, indexName), pointers = Number(f[3], 10, indexName);
            // The two counts must account for every field. With 2 pointers and 3 senses the line
            // has 4 + 2 + 2 + 3 = 11 fields, and the offsets are fields 8 to 10.
            if (f.size() != 4 + pointers + 2 + synsets) throw std::runtime_error("WordNet: " + indexName + ": bad line for " + std::string(f[0]));
            auto& offsets = wn._index[p][std::string(f[0])];
            // The offsets stay in the order of the line, which is WordNet's sense order.
            for (size_t i = 4 + pointers + 2; i < f.size(); ++i) offsets.push_back(Number(f[i], 10, indexName));
        });
        const std::string excName = std::string(POS_FILE[p]) + ".exc";
        ForEachLine(ReadFile(dir / excName), [&](std::string_view line) {
            const auto f = Fields(line);
            if (f.empty()) return;
            auto& bases = wn._exceptions[p][std::string(f[0])];
            // One inflected form can have several bases; all of them are kept in file order.
            for (size_t i = 1; i < f.size(); ++i) bases.emplace_back(f[i]);
        });
        wn._data[p] = ReadFile(dir / (std::string("data.") + POS_FILE[p]));
    }
    ForEachLine(ReadFile(dir / "cntlist.rev"), [&](std::string_view line) {
        // "lemma%ss_type:lex_filenum:lex_id:head_word:head_id sense_number tag_cnt"
        const auto f = Fields(line);
        // Lines of another shape are skipped here rather than reported, unlike in the index files.
        if (f.size() != 3) return;
        const size_t percent = f[0].find('%');
        if (percent == std::string_view::npos || percent + 1 >= f[0].size()) return;
        // The digit right after '%' gives the part of speech: "run%2:..." yields 1, the verb.
        // Adjectives and their satellites share position 2.
        const int32_t pos = PosOfSynsetType(f[0][percent + 1]);
        if (pos < 0) return;
        wn._tagCounts[{std::string(f[0].substr(0, percent)), pos, int32_t(Number(f[1], 10, "cntlist.rev"))}] =
            int32_t(Number(f[2], 10, "cntlist.rev"));
    });
    return wn;
}

bool WordNet::InIndex(const std::string& lemma, PartOfSpeech pos) const { return _index[Index(pos)].count(lemma) != 0; }

const std::vector<uint32_t>& WordNet::Senses(const std::string& lemma, PartOfSpeech pos) const {
    // A static empty list lets the function return a reference for unknown lemmas too.
    static const std::vector<uint32_t> none;
    auto it = _index[Index(pos)].find(lemma);
    return it == _index[Index(pos)].end() ? none : it->second;
}

const std::vector<std::string>& WordNet::Exceptions(const std::string& word, PartOfSpeech pos) const {
    static const std::vector<std::string> none;
    auto it = _exceptions[Index(pos)].find(word);
    return it == _exceptions[Index(pos)].end() ? none : it->second;
}

int32_t WordNet::TagCount(const std::string& lemma, PartOfSpeech pos, int32_t senseNumber) const {
    auto it = _tagCounts.find({lemma, int32_t(pos), senseNumber});
    return it == _tagCounts.end() ? 0 : it->second;
}

WordNetSynset WordNet::Synset(PartOfSpeech pos, uint32_t offset) const {
    const std::string& data = _data[Index(pos)];
    const std::string where = std::string("data.") + POS_FILE[Index(pos)] + " at " + std::to_string(offset);
    // An offset is accepted only at the start of a line, so one that points into the middle of a
    // record is refused before anything is parsed.
    if (offset >= data.size() || (offset > 0 && data[offset - 1] != '\n')) throw std::runtime_error("WordNet: " + where + ": no synset");
    size_t end = data.find('\n', offset);
    if (end == std::string::npos) end = data.size();
    const std::string_view line(data.data() + offset, end - offset);
    // The gloss is split off first, as its free text would otherwise be counted among the fields.
    // Without a bar the whole line is fields and the gloss stays empty.
    const size_t bar = line.find(" | ");
    const auto f = Fields(line.substr(0, bar));
    // offset lex_filenum ss_type w_cnt [word lex_id]... p_cnt [symbol offset pos source/target]...
    if (f.size() < 4 || Number(f[0], 10, where) != offset) throw std::runtime_error("WordNet: " + where + ": no synset");
    WordNetSynset s;
    s.offset = offset;
    s.lexFile = int32_t(Number(f[1], 10, where));
    // The word count is hexadecimal, unlike the other numbers: "0a" means 10 words.
    const size_t words = Number(f[3], 16, where);
    // Each word takes two fields, itself and its lex_id. With 2 words they are at fields 4 and 6,
    // and the pointer count is at field 8.
    size_t i = 4 + 2 * words;
    if (i >= f.size()) throw std::runtime_error("WordNet: " + where + ": cut off");
    for (size_t k = 0; k < words; ++k) {
        std::string_view w = f[4 + 2 * k];
        if (const size_t paren = w.find('('); paren != std::string_view::npos) w = w.substr(0, paren);  // "galore(ip)"
        s.words.emplace_back(w);
    }
    const size_t pointers = Number(f[i], 10, where);
    ++i;
    // More fields than needed are allowed, because verb records carry sentence frames after their
    // pointers.
    if (i + 4 * pointers > f.size()) throw std::runtime_error("WordNet: " + where + ": cut off");
    // Each pointer takes four fields: symbol, offset, part of speech and source/target. Hypernyms
    // are kept only when they point to nouns, so their offsets can be looked up in the noun data;
    // other relations are passed over.
    for (size_t k = 0; k < pointers; ++k, i += 4) {
        if (f[i] == ";u") s.usageDomains.push_back(Number(f[i + 1], 10, where));
        else if (f[i] == ";r") s.regionDomains.push_back(Number(f[i + 1], 10, where));
        else if ((f[i] == "@" || f[i] == "@i") && f[i + 2] == "n") s.hypernyms.push_back(Number(f[i + 1], 10, where));
    }
    if (bar != std::string_view::npos) {
        std::string_view gloss = line.substr(bar + 3);
        while (!gloss.empty() && gloss.back() == ' ') gloss.remove_suffix(1);
        s.gloss = gloss;
    }
    return s;
}

}  // namespace Pelloran
