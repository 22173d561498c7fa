/*
 * Decides whether a word has at least one ordinary sense by walking its base forms in each part of
 * speech and marking every sense that is unsuitable. The constructor resolves the domain and
 * letter synsets once, and SenseMark then compares each sense with those sets. WhyNotPlain stops
 * at the first sense without a mark, so the reasons are reported only when all senses have one.
 * Candidates applies that test to a whole word list.
 */
#include "levelgen/PlainWordRule.h"

#include <algorithm>
#include <cctype>

#include "levelgen/Morphology.h"

namespace Pelloran {

namespace {
constexpr PartOfSpeech ALL_POS[] = {PartOfSpeech::Noun, PartOfSpeech::Verb, PartOfSpeech::Adjective, PartOfSpeech::Adverb};

// Usage and region domains (their WordNet lemmas) whose senses are no plain word, with the
// mark shown for them.
const std::pair<const char*, const char*> DOMAINS[] = {
    {"slang", "slang"},           {"colloquialism", "colloquialism"}, {"abbreviation", "abbreviation"},
    {"acronym", "acronym"},       {"archaism", "archaism"},           {"ethnic_slur", "ethnic slur"},
    {"obscenity", "obscenity"},   {"vulgarism", "vulgarism"},         {"disparagement", "disparagement"},
    {"britain", "Britain"},       {"scotland", "Scotland"},           {"dialect", "dialect"},
    {"regionalism", "regionalism"}, {"trademark", "trademark"},
};
// Words of a gloss that mark the sense the same way.
const char* const GLOSS_MARKS[] = {"Scottish", "Scots", "Scotland", "dialect", "archaic", "obsolete",
                                   "abbreviation", "interjection", "informal", "slang", "exclamation"};
// How far up the hypernyms a letter of an alphabet is looked for ("eta" -> Greek letter -> letter).
constexpr int LETTER_DEPTH = 4;

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 can have as plain char.
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The first gloss mark among the gloss's words, or nullptr.
const char* GlossMark(const std::string& gloss) {
    size_t i = 0;
    while (i < gloss.size()) {
        while (i < gloss.size() && !std::isalpha(static_cast<unsigned char>(gloss[i]))) ++i;
        const size_t start = i;
        while (i < gloss.size() && std::isalpha(static_cast<unsigned char>(gloss[i]))) ++i;
        // Whole runs of letters are compared, case included: "informal" matches in "(informal) a
        // child", but "informally" does not. After trailing punctuation the run is empty and
        // matches no mark.
        const std::string_view word(gloss.data() + start, i - start);
        for (const char* mark : GLOSS_MARKS)
            if (word == mark) return mark;
    }
    return nullptr;
}
}  // namespace

PlainWordRule::PlainWordRule(const WordNet& wordnet) : _wordnet(wordnet) {
    // Every noun sense of the lemma is registered. When two lemmas share a synset, emplace keeps
    // the mark of the earlier entry in DOMAINS.
    for (const auto& [lemma, mark] : DOMAINS)
        for (uint32_t offset : wordnet.Senses(lemma, PartOfSpeech::Noun)) _domains.emplace(offset, mark);
    // "letter" has other senses too, such as a written message, so only a synset that also holds
    // "alphabetic_character" becomes a root.
    for (uint32_t offset : wordnet.Senses("letter", PartOfSpeech::Noun)) {
        const auto synset = wordnet.Synset(PartOfSpeech::Noun, offset);
        if (std::find(synset.words.begin(), synset.words.end(), "alphabetic_character") != synset.words.end()) _letterRoots.insert(offset);
    }
}

// Climbs the hypernyms one level at a time, as a synset can have several parents. Depth 0 tests
// the sense itself, and with LETTER_DEPTH 4 the last test is on ancestors four steps up; the limit
// also bounds the work when paths meet again.
bool PlainWordRule::IsLetter(uint32_t nounOffset) const {
    std::vector<uint32_t> level{nounOffset};
    for (int depth = 0; depth <= LETTER_DEPTH && !level.empty(); ++depth) {
        std::vector<uint32_t> up;
        for (uint32_t offset : level) {
            if (_letterRoots.count(offset)) return true;
            const auto synset = _wordnet.Synset(PartOfSpeech::Noun, offset);
            up.insert(up.end(), synset.hypernyms.begin(), synset.hypernyms.end());
        }
        level = std::move(up);
    }
    return false;
}

// The checks run in a fixed order and the first hit gives the mark, so a capitalised sense with a
// slang domain is reported as "name".
std::string PlainWordRule::SenseMark(PartOfSpeech pos, const std::string& base, uint32_t offset) const {
    const auto synset = _wordnet.Synset(pos, offset);
    // Synset words keep their capitals while the base is lower case, so the spelling is folded for
    // the match and its first character examined afterwards.
    for (const auto& w : synset.words)
        if (Lower(w) == base && !w.empty() && !std::islower(static_cast<unsigned char>(w[0]))) return "name";
    // "lis", "ems": forms of words the word list does not hold; a verb's are plain ("went", "did").
    if (pos != PartOfSpeech::Verb && base.size() < 3) return "short form";
    if (pos == PartOfSpeech::Noun && IsLetter(offset)) return "letter";
    for (const auto* domains : {&synset.usageDomains, &synset.regionDomains})
        for (uint32_t d : *domains)
            if (auto it = _domains.find(d); it != _domains.end()) return it->second;
    if (const char* mark = GlossMark(synset.gloss)) return mark;
    return "";
}

std::string PlainWordRule::WhyNotPlain(const std::string& word) const {
    std::vector<std::string> marks;
    for (PartOfSpeech pos : ALL_POS)
        for (const auto& base : BaseForms(_wordnet, word, pos))
            for (uint32_t offset : _wordnet.Senses(base, pos)) {
                std::string mark = SenseMark(pos, base, offset);
                // One plain sense settles the matter, whatever marks the earlier senses collected.
                if (mark.empty()) return "";
                if (std::find(marks.begin(), marks.end(), mark) == marks.end()) marks.push_back(std::move(mark));
            }
    if (marks.empty()) return "not in WordNet";
    // Sorting makes the answer independent of the order of the senses: "slang" found before "name"
    // still gives "name/slang".
    std::sort(marks.begin(), marks.end());
    std::string out;
    for (const auto& m : marks) out += (out.empty() ? "" : "/") + m;
    return out;
}

std::vector<std::pair<std::string, std::string>> PlainWordRule::Candidates(const std::vector<std::string>& words,
                                                                           const std::set<std::string>& kept, size_t minLetters,
                                                                           size_t maxLetters) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& w : words) {
        if (w.size() < minLetters || w.size() > maxLetters || kept.count(w)) continue;
        if (std::string why = WhyNotPlain(w); !why.empty()) out.emplace_back(w, std::move(why));
    }
    return out;
}

}  // namespace Pelloran
