/*
 * Finds dictionary forms by trying candidates and keeping those WordNet's index lists for the
 * given part of speech. The word itself goes first, then its exceptions, then the suffix rules,
 * all appending to one output list. Callers therefore get the most direct form first, and an empty
 * list when nothing is known.
 */
#include "levelgen/Morphology.h"

#include <algorithm>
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

template <size_t N>
void ApplyRules(const WordNet& wn, const std::string& word, PartOfSpeech pos, const Rule (&rules)[N], std::vector<std::string>& out) {
    for (const auto& [suffix, ending] : rules) {
        const std::string s = suffix;
        // The word must be longer than the suffix, so "men" itself is not turned into "man" here.
        if (word.size() <= s.size() || word.compare(word.size() - s.size(), s.size(), s) != 0) continue;
        const std::string base = word.substr(0, word.size() - s.size()) + ending;
        if (wn.InIndex(base, pos) && std::find(out.begin(), out.end(), base) == out.end()) out.push_back(base);
    }
}
}  // namespace

std::vector<std::string> BaseForms(const WordNet& wordnet, const std::string& word, PartOfSpeech pos) {
    std::vector<std::string> out;
    if (wordnet.InIndex(word, pos)) out.push_back(word);
    // An exception entry is not enough by itself; its base must also be indexed under this part of
    // speech.
    for (const auto& base : wordnet.Exceptions(word, pos))
        if (wordnet.InIndex(base, pos) && std::find(out.begin(), out.end(), base) == out.end()) out.push_back(base);
    switch (pos) {
        case PartOfSpeech::Noun:
            // A noun ending in "ss" is no plural ("glass", "moss").
            if (word.size() < 2 || word.compare(word.size() - 2, 2, "ss") != 0) ApplyRules(wordnet, word, pos, NOUN_RULES, out);
            break;
        case PartOfSpeech::Verb: ApplyRules(wordnet, word, pos, VERB_RULES, out); break;
        case PartOfSpeech::Adjective: ApplyRules(wordnet, word, pos, ADJ_RULES, out); break;
        case PartOfSpeech::Adverb: break;
    }
    return out;
}

}  // namespace Pelloran
