#pragma once
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "levelgen/WordNet.h"

namespace Pelloran {

// The WordNet senses a definition card never shows: not for a family game. One rule a line,
// '#' starts a comment:
//   usage OFFSET        senses whose usage domain is that noun synset (slang, obscenity, ...)
//   lexfile N           senses of that lexicographer file
//   synset POS OFFSET   one synset (POS: n, v, a, r)
//   gloss WORD          senses whose definitions (the gloss without its examples) have that
//                       word; "WORD*" for any word starting so. The English glosses of the
//                       Japanese dictionary's senses are read by the same rules.
//   japanese TERM       a Japanese term never shown (slurs, slang); "*TERM*" for any term
//                       that holds it
class SenseFilter {
public:
    // Throws std::runtime_error naming the line of a rule it does not understand.
    static SenseFilter Parse(const std::string& text);
    // Throws std::runtime_error when the file cannot be read.
    static SenseFilter Load(const std::filesystem::path& file);

    bool Blocks(PartOfSpeech pos, const WordNetSynset& synset) const;
    // Whether a definition's text has a blocked word (also used on the finished asset).
    bool BlocksText(const std::string& text) const;
    // Whether a Japanese term is blocked.
    bool BlocksJapanese(const std::string& term) const;

private:
    std::set<uint32_t> _usage;
    std::set<int32_t> _lexFiles;
    std::set<std::pair<int32_t, uint32_t>> _synsets;
    std::set<std::string> _words;
    std::vector<std::string> _stems;
    std::vector<std::string> _japanese;
};

}  // namespace Pelloran
