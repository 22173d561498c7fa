/*
 * Turns WordNet senses into the short definitions the game ships. Write drives the rest:
 * AssetWords collects lower-case words from the levels and the word list, Extract asks SensesOf
 * for each word, and DefinitionBook::Build packs the result into bytes that replace the asset.
 * SensesOf gathers candidates over all base forms and parts of speech before it sorts, because the
 * best sense may come from any of them. A word left without a sense gets no entry.
 */
#include "levelgen/DefinitionExtractor.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "levelgen/Morphology.h"
#include "puzzle/LevelData.h"

namespace fs = std::filesystem;

namespace Pelloran {

namespace {
// Gives empty text for a file that cannot be opened, so a missing word list adds no words.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Changes only A to Z, whatever the locale; other bytes pass through.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// Strips spaces, commas and colons from the end but only spaces from the start, so a cut never
// leaves "box," before the dots.
std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == ',' || s.back() == ':')) s.pop_back();
    size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return s.substr(b);
}
}  // namespace

std::string DefinitionExtractor::ShortDefinition(const std::string& gloss) {
    // Up to the first ';' or '"' outside parentheses: "a (usually rectangular) container; may
    // have a lid; "he rummaged..."" gives "a (usually rectangular) container".
    std::string first;
    // Nesting depth of parentheses. A stray ')' leaves it at 0, so it cannot hide a later ';'.
    int depth = 0;
    for (char c : gloss) {
        // WordNet quotes a word as `this'.
        if (c == '`') c = '\'';
        if (c == '(') ++depth;
        if (c == ')' && depth > 0) --depth;
        if (depth == 0 && (c == ';' || c == '"')) break;
        first.push_back(c);
    }
    first = Trim(first);
    if (first.size() <= MAX_DEFINITION) return first;
    // Looks for the last space at or before index 117, leaving room for the three dots: at most
    // 117 + 3 = 120 characters. A text with no space there is cut inside the word at 117.
    size_t cut = first.rfind(' ', MAX_DEFINITION - 3);
    if (cut == std::string::npos || cut == 0) cut = MAX_DEFINITION - 3;
    return Trim(first.substr(0, cut)) + "...";
}

std::vector<WordSense> DefinitionExtractor::SensesOf(const WordNet& wordnet, const SenseFilter& filter, const std::string& word,
                                                     size_t limit) {
    // A sense in which the word is written as a name ("Nut", "DOE") comes after the word's
    // plain senses, whatever its tag count.
    struct Candidate {
        bool name;
        int32_t count, sense, pos, base;
        WordSense value;
    };
    // The first spelling in the synset that equals the lemma without regard to case decides: "DOE"
    // for the lemma "doe" gives true, "doe" gives false. With no match the sense counts as plain.
    const auto writtenAsName = [](const WordNetSynset& synset, const std::string& lemma) {
        for (const auto& written : synset.words) {
            std::string lower = written;
            for (auto& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
            if (lower != lemma) continue;
            return std::any_of(written.begin(), written.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
        }
        return false;
    };
    std::vector<Candidate> candidates;
    // The index doubles as a sort key, so the order of the PartOfSpeech values settles ties
    // between parts of speech.
    for (int32_t p = 0; p < 4; ++p) {
        const auto pos = PartOfSpeech(p);
        const auto bases = BaseForms(wordnet, word, pos);
        for (size_t b = 0; b < bases.size(); ++b) {
            const auto& offsets = wordnet.Senses(bases[b], pos);
            for (size_t s = 0; s < offsets.size(); ++s) {
                const auto synset = wordnet.Synset(pos, offsets[s]);
                if (filter.Blocks(pos, synset)) continue;
                auto text = ShortDefinition(synset.gloss);
                if (text.empty()) continue;
                // Sense numbers count from 1, while the offsets are indexed from 0.
                const int32_t senseNumber = int32_t(s) + 1;
                candidates.push_back({writtenAsName(synset, bases[b]), wordnet.TagCount(bases[b], pos, senseNumber), senseNumber, p, int32_t(b),
                                      WordSense{pos, bases[b], std::move(text)}});
            }
        }
    }
    // False sorts before true, so a plain sense with count 0 precedes a name with count 40.
    // Negating the count puts large counts first: 12 and 5 compare as -12 < -5.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return std::make_tuple(a.name, -a.count, a.sense, a.pos, a.base) < std::make_tuple(b.name, -b.count, b.sense, b.pos, b.base);
    });
    std::vector<WordSense> out;
    for (auto& c : candidates) {
        if (out.size() >= limit) break;
        // Compares the text alone, so one definition reached through two base forms or parts of
        // speech is kept once, in its best place. Repeats do not use up the limit.
        const bool repeated = std::any_of(out.begin(), out.end(), [&](const WordSense& s) { return s.definition == c.value.definition; });
        if (!repeated) out.push_back(std::move(c.value));
    }
    return out;
}

std::map<std::string, std::vector<WordSense>> DefinitionExtractor::Extract(const WordNet& wordnet, const SenseFilter& filter,
                                                                           const std::set<std::string>& words) {
    std::map<std::string, std::vector<WordSense>> out;
    for (const auto& w : words) {
        auto senses = SensesOf(wordnet, filter, w);
        if (!senses.empty()) out.emplace(w, std::move(senses));
    }
    return out;
}

std::set<std::string> DefinitionExtractor::BoardWords(const fs::path& assetRoot) {
    std::set<std::string> out;
    std::error_code ec;
    const fs::path levels = assetRoot / "Levels";
    if (!fs::is_directory(levels, ec)) return out;
    // The error-code overloads end the walk on a folder error instead of throwing; the words found
    // so far are returned.
    for (auto it = fs::recursive_directory_iterator(levels, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file(ec)) continue;
        LevelData level(ReadText(it->path()), it->path().generic_string());
        if (level.IsRefused()) continue;
        for (const auto& w : level.Words()) out.insert(Lower(w.Word));
    }
    return out;
}

std::set<std::string> DefinitionExtractor::AssetWords(const fs::path& assetRoot) {
    auto out = BoardWords(assetRoot);
    std::istringstream lines(ReadText(assetRoot / "Words" / "words.txt"));
    for (std::string line; std::getline(lines, line);) {
        // The text was read in binary, so lines ending in "\r\n" still carry the '\r'.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.insert(Lower(line));
    }
    return out;
}

DefinitionExtractor::Result DefinitionExtractor::Write(const fs::path& assetRoot, const WordNet& wordnet, const SenseFilter& filter) {
    const auto words = AssetWords(assetRoot);
    const auto entries = Extract(wordnet, filter, words);
    const auto bytes = DefinitionBook::Build(entries);
    const fs::path file = assetRoot / ASSET;
    // Placed beside the asset so that the rename stays within one file system.
    const fs::path tmp = file.string() + ".tmp";
    std::error_code ec;
    // The error code is not tested here: without the folder the stream below cannot open, and the
    // flush test throws.
    fs::create_directories(file.parent_path(), ec);
    {
        // The block closes the stream before the rename, since some platforms refuse to rename an
        // open file.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Flushing brings out write errors such as a full disk while the old asset is still in
        // place.
        if (!out.flush()) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, file, ec);
    if (ec) throw std::runtime_error("cannot replace " + file.string() + ": " + ec.message());
    return {words.size(), entries.size(), bytes.size()};
}

}  // namespace Pelloran
