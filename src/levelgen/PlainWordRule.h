#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "levelgen/WordNet.h"

namespace Pelloran {

// Whether WordNet knows a word as a plain word, through its morphology: a sense whose lemma it
// writes in lower case (not a name or an acronym), that is no letter of an alphabet, no form of
// a word under 3 letters other than a verb's ("lis", "ems"; not "went"), with no slang,
// colloquial, abbreviation, archaic, dialect, disparaging or regional (Britain, Scotland) usage
// and no gloss that says "informal", "Scottish", "dialect" or the like. Short words of the word
// list without one are the candidates for the blocklist that `levelgen review` lists.
class PlainWordRule {
public:
    // The domains and the letter synsets are looked up by their lemmas; the rule keeps a
    // reference to `wordnet`.
    explicit PlainWordRule(const WordNet& wordnet);

    // Empty when the word has a plain sense; else why not: "not in WordNet", or the marks of
    // its senses ("name", "letter", "short form", "slang", "Scotland", ...) each once, joined by '/'.
    std::string WhyNotPlain(const std::string& word) const;

    // The words of `words` of minLetters..maxLetters letters that are not in `kept` and have no
    // plain sense, each with WhyNotPlain's answer, in the order given.
    std::vector<std::pair<std::string, std::string>> Candidates(const std::vector<std::string>& words, const std::set<std::string>& kept,
                                                                size_t minLetters, size_t maxLetters) const;

private:
    // Empty for a plain sense of `base` (the lemma reached from the word), else its mark.
    std::string SenseMark(PartOfSpeech pos, const std::string& base, uint32_t offset) const;
    bool IsLetter(uint32_t nounOffset) const;

    const WordNet& _wordnet;
    std::set<uint32_t> _letterRoots;            // "letter, letter of the alphabet, alphabetic character"
    std::map<uint32_t, std::string> _domains;   // usage and region domain synsets -> their mark
};

}  // namespace Pelloran
