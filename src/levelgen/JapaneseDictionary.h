#pragma once
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace Pelloran {

// One sense of an English headword in the English-Japanese dictionary: its Japanese terms
// ("犬", "狗") and the English gloss that says which sense it is ("animal").
struct JapaneseSense {
    std::vector<std::string> terms;
    std::string gloss;
};

// One entry: a headword in one part of speech, as the dictionary tags it ("n", "v", "adj",
// "adv", "pronoun", "prep", ...), with its senses in the dictionary's order.
struct JapaneseEntry {
    std::string pos;
    std::vector<JapaneseSense> senses;
};

// The English-Japanese dictionary of FreeDict (Debian's dict-freedict-eng-jpn, CC BY-SA 3.0):
// a dictd database, an index of "headword TAB offset TAB length" lines (numbers in base 64)
// over the gzip-compressed text of its entries.
class JapaneseDictionary {
public:
    static constexpr const char* DEFAULT_INDEX = "/usr/share/dictd/freedict-eng-jpn.index";
    static constexpr const char* DEFAULT_DICT = "/usr/share/dictd/freedict-eng-jpn.dict.dz";

    // Throws std::runtime_error naming a file that cannot be read or is damaged.
    static JapaneseDictionary Load(const std::filesystem::path& index, const std::filesystem::path& dict);
    // From the index text and the uncompressed entry text (what Load reads).
    static JapaneseDictionary Parse(const std::string& index, const std::string& text);
    // One entry's text: a headword line ending in "<pos>", then per sense a line of terms
    // (numbered "1. " when there are several) and its English gloss.
    static JapaneseEntry ParseEntry(const std::string& text);

    // The entries of a lower-case headword; empty when it has none.
    const std::vector<JapaneseEntry>& Entries(const std::string& headword) const;
    size_t HeadwordCount() const { return _entries.size(); }

private:
    std::unordered_map<std::string, std::vector<JapaneseEntry>> _entries;
};

}  // namespace Pelloran
