#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "puzzle/DefinitionBook.h"

namespace Pelloran {

// One synset of a WordNet data file, as far as the definitions need it.
struct WordNetSynset {
    uint32_t offset = 0;
    int32_t lexFile = 0;                  // lexicographer file number ("noun.body" is 8)
    std::vector<uint32_t> usageDomains;   // noun synsets named by ";u" pointers (slang, obscenity, ...)
    std::vector<uint32_t> regionDomains;  // noun synsets named by ";r" pointers (Britain, Scotland, ...)
    std::vector<uint32_t> hypernyms;      // noun synsets named by "@" and "@i" pointers
    std::vector<std::string> words;       // its lemmas as written ("ETA", "eta"), markers like "(a)" cut off
    std::string gloss;                    // definitions and examples, as written after '|'
};

// The WordNet 3.0 database files of a folder (Debian's wordnet-base: /usr/share/wordnet):
// index.POS and data.POS of the four parts of speech, the exception lists POS.exc and the sense
// tag counts cntlist.rev. Lemmas are lower-case, with '_' between the words of a phrase.
class WordNet {
public:
    static constexpr const char* DEFAULT_DIR = "/usr/share/wordnet";

    // Throws std::runtime_error naming the file that is missing or cannot be read.
    static WordNet Load(const std::filesystem::path& dir);

    bool InIndex(const std::string& lemma, PartOfSpeech pos) const;
    // The synset offsets of a lemma in WordNet's sense order (sense 1 first: most often tagged).
    const std::vector<uint32_t>& Senses(const std::string& lemma, PartOfSpeech pos) const;
    // Base forms the exception list gives for an irregular form ("geese" -> "goose").
    const std::vector<std::string>& Exceptions(const std::string& word, PartOfSpeech pos) const;
    // How often sense `senseNumber` (from 1) of a lemma was tagged in WordNet's corpus.
    int32_t TagCount(const std::string& lemma, PartOfSpeech pos, int32_t senseNumber) const;
    // Throws std::runtime_error when the data file holds no synset at the offset.
    WordNetSynset Synset(PartOfSpeech pos, uint32_t offset) const;

private:
    static size_t Index(PartOfSpeech pos) { return size_t(pos); }
    std::unordered_map<std::string, std::vector<uint32_t>> _index[4];
    std::unordered_map<std::string, std::vector<std::string>> _exceptions[4];
    std::map<std::tuple<std::string, int32_t, int32_t>, int32_t> _tagCounts;  // (lemma, pos, sense)
    std::string _data[4];
};

}  // namespace Pelloran
