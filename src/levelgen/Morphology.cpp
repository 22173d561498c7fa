#include "levelgen/Morphology.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace Pelloran {

namespace {
using Rule = std::pair<const char*, const char*>;  // suffix -> ending
// WordNet's detachment rules, per part of speech (adverbs have only their exception list).
constexpr Rule NOUN_RULES[] = {{"s", ""}, {"ses", "s"}, {"xes", "x"}, {"zes", "z"}, {"ches", "ch"}, {"shes", "sh"}, {"men", "man"}, {"ies", "y"}};
// Overlapping suffixes are deliberate: "tries" gives "trie" through "s", "try" through "ies", and
// "trie" again through "es", which the duplicate check drops.
constexpr Rule VERB_RULES[] = {{"s", ""}, {"ies", "y"}, {"es", "e"}, {"es", ""}, {"ed", "e"}, {"ed", ""}, {"ing", "e"}, {"ing", ""}};
constexpr Rule ADJ_RULES[] = {{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}};

bool EndsWith(const std::string& s, const char* suffix) {
    const std::string t = suffix;
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Whether English spelling makes `word` from `base` by the rule: "-es" follows s, x, z, ch, sh
// or o ("boxes", "goes"; not "sites" from "sit"), a bare "-s" follows none of the first five.
bool SpellingFits(const std::string& base, const std::string& suffix, const std::string& ending) {
    const bool sibilant = EndsWith(base, "s") || EndsWith(base, "x") || EndsWith(base, "z") || EndsWith(base, "ch") || EndsWith(base, "sh");
    if (suffix == "s" && ending.empty()) return !sibilant;
    if (suffix == "es" && ending.empty()) return sibilant || EndsWith(base, "o");
    return true;
}

// A lemma WordNet writes in lower case in one of its senses at least: "IT" and "HI" (Hawaii) are
// no nouns a plural is made of.
bool WrittenPlainly(const WordNet& wn, const std::string& lemma, PartOfSpeech pos) {
    for (uint32_t offset : wn.Senses(lemma, pos)) {
        const auto synset = wn.Synset(pos, offset);
        for (const auto& written : synset.words) {
            if (written.size() != lemma.size()) continue;
            bool same = true, lower = true;
            for (size_t i = 0; i < written.size(); ++i) {
                const char c = written[i];
                if (char(std::tolower(static_cast<unsigned char>(c))) != lemma[i]) same = false;
                if (std::isupper(static_cast<unsigned char>(c))) lower = false;
            }
            if (same && lower) return true;
        }
    }
    return false;
}

template <size_t N>
void ApplyRules(const WordNet& wn, const std::string& word, PartOfSpeech pos, const Rule (&rules)[N], std::vector<std::string>& out) {
    for (const auto& [suffix, ending] : rules) {
        if (word.size() <= std::char_traits<char>::length(suffix) || !EndsWith(word, suffix)) continue;
        const std::string base = word.substr(0, word.size() - std::char_traits<char>::length(suffix)) + ending;
        if (!wn.InIndex(base, pos) || std::find(out.begin(), out.end(), base) != out.end()) continue;
        if (!SpellingFits(base, suffix, ending) || !WrittenPlainly(wn, base, pos)) continue;
        out.push_back(base);
    }
}

bool LemmaOfItsOwn(const WordNet& wn, const std::string& word) {
    for (int32_t p = 0; p < 4; ++p)
        if (wn.InIndex(word, PartOfSpeech(p))) return true;
    return false;
}
}  // namespace

std::vector<std::string> BaseForms(const WordNet& wordnet, const std::string& word, PartOfSpeech pos) {
    std::vector<std::string> out;
    const bool own = wordnet.InIndex(word, pos);
    if (own) out.push_back(word);
    for (const auto& base : wordnet.Exceptions(word, pos))
        if (wordnet.InIndex(base, pos) && std::find(out.begin(), out.end(), base) == out.end()) out.push_back(base);
    switch (pos) {
        case PartOfSpeech::Noun:
            // A noun ending in "ss" is no plural ("glass", "moss").
            if (!EndsWith(word, "ss")) ApplyRules(wordnet, word, pos, NOUN_RULES, out);
            break;
        case PartOfSpeech::Verb:
            // A verb of its own is no inflection of another ("bed" is not "be" + "d", nor "seed" "see" + "d").
            if (!own) ApplyRules(wordnet, word, pos, VERB_RULES, out);
            break;
        case PartOfSpeech::Adjective:
            // Nor is a word of its own a comparison ("owner" of "own", "outer" of "out", "number" of "numb").
            if (!LemmaOfItsOwn(wordnet, word)) ApplyRules(wordnet, word, pos, ADJ_RULES, out);
            break;
        case PartOfSpeech::Adverb: break;
    }
    return out;
}

}  // namespace Pelloran
