#pragma once
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "puzzle/DefinitionBook.h"
#include "support/TempDir.h"

namespace Support {

struct FakeSynset {
    std::string id;                 // the test's name for it
    Pelloran::PartOfSpeech pos;
    std::vector<std::string> words; // as WordNet writes them: "ETA" for a name, "eta" for a letter
    std::string gloss;
    int32_t lexFile = 3;
    bool slang = false;             // a ";u" pointer to the usage domain 07157273 (slang in WordNet 3.0)
    // Pointers to noun synsets of the same database: symbol ("@", "@i", ";u", ";r") and target id.
    std::vector<std::pair<std::string, std::string>> pointers = {};
};

// A small WordNet database in WordNet's own file formats: index, data, exception and count
// files, data lines found by their byte offset, a licence header of indented lines at the top
// of each file. Index lemmas are the words in lower case, without markers.
class FakeWordNet {
public:
    explicit FakeWordNet(std::vector<FakeSynset> synsets) : _synsets(std::move(synsets)) {}
    std::map<std::string, std::string> exc[4];
    // "lemma pos sense" -> tag count
    std::map<std::tuple<std::string, int, int>, int> counts;

    // Writes the files to `dir`/wn and returns that folder.
    std::filesystem::path Write(const TempDir& dir) {
        const char* names[4] = {"noun", "verb", "adj", "adv"};
        std::string data[4];
        // Offsets are written in 8 digits, so a first pass with the targets unknown places
        // every line where the second pass puts it.
        for (int pass = 0; pass < 2; ++pass) {
            for (int p = 0; p < 4; ++p) {
                data[p] = "  1 This software and database is being provided to you, the LICENSEE\n  2 licence text\n";
                for (const auto& s : _synsets)
                    if (int(s.pos) == p) data[p] += Line(s, uint32_t(data[p].size()));
            }
        }
        for (int p = 0; p < 4; ++p) {
            std::map<std::string, std::vector<uint32_t>> lemmas;
            for (const auto& s : _synsets)
                if (int(s.pos) == p)
                    for (const auto& w : s.words) lemmas[Lower(w)].push_back(_offsets.at(s.id));
            std::string index = "  1 This software and database is being provided to you, the LICENSEE\n";
            for (const auto& [lemma, offsets] : lemmas) {
                index += lemma + " " + POS_LETTER[p] + " " + std::to_string(offsets.size()) + " 1 @ " + std::to_string(offsets.size()) + " 0";
                for (uint32_t o : offsets) index += " " + Offset(o);
                index += "  \n";
            }
            dir.Write(std::string("wn/data.") + names[p], data[p]);
            dir.Write(std::string("wn/index.") + names[p], index);
            std::string excText;
            for (const auto& [form, base] : exc[p]) excText += form + " " + base + "\n";
            dir.Write(std::string("wn/") + names[p] + ".exc", excText);
        }
        std::string cnt;
        for (const auto& [key, n] : counts) {
            const auto& [lemma, pos, sense] = key;
            cnt += lemma + "%" + std::to_string(pos + 1) + ":03:00:: " + std::to_string(sense) + " " + std::to_string(n) + "\n";
        }
        dir.Write("wn/cntlist.rev", cnt);
        return dir / "wn";
    }

    // The offset a synset was written at (after Write).
    uint32_t OffsetOf(const std::string& id) const { return _offsets.at(id); }

private:
    static constexpr char POS_LETTER[4] = {'n', 'v', 'a', 'r'};

    // The index lemma of a word as written: lower case, without a marker like "(ip)".
    static std::string Lower(std::string s) {
        s = s.substr(0, s.find('('));
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    static std::string Offset(uint32_t o) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08u", o);
        return buf;
    }
    std::string Line(const FakeSynset& s, uint32_t offset) {
        _offsets[s.id] = offset;
        char head[64];
        std::snprintf(head, sizeof head, "%08u %02d %c %02x ", offset, s.lexFile, POS_LETTER[int(s.pos)], unsigned(s.words.size()));
        std::string line = head;
        for (const auto& w : s.words) line += w + " 0 ";
        std::vector<std::string> pointers;
        if (s.slang) pointers.push_back(";u 07157273 n 0000 ");
        for (const auto& [symbol, target] : s.pointers) {
            auto it = _offsets.find(target);
            pointers.push_back(symbol + " " + Offset(it == _offsets.end() ? 0 : it->second) + " n 0000 ");
        }
        line += Offset(uint32_t(pointers.size())).substr(5) + " ";
        for (const auto& p : pointers) line += p;
        if (s.pos == Pelloran::PartOfSpeech::Verb) line += "01 + 02 00 ";
        line += "| " + s.gloss + "  \n";
        return line;
    }

    std::vector<FakeSynset> _synsets;
    std::map<std::string, uint32_t> _offsets;
};

}  // namespace Support
