/*
 * Parses a line-based review of words into entries that say which senses a card leads with, which
 * Japanese terms it takes and whether the word is for the ladder only. Parse splits each line at
 * white space and moves one index through the fields: the word, then the senses part, then the
 * optional Japanese part. The first bad line throws, and Load adds the file name to that message.
 * The finished map is then only read.
 */
#include "levelgen/SenseReview.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/ParseInteger.h"

namespace Pelloran {

namespace {
bool PosOfLetter(const std::string& s, PartOfSpeech& pos) {
    if (s == "n") pos = PartOfSpeech::Noun;
    else if (s == "v") pos = PartOfSpeech::Verb;
    else if (s == "a") pos = PartOfSpeech::Adjective;
    else if (s == "r") pos = PartOfSpeech::Adverb;
    else return false;
    return true;
}

// Accepts '_' and '-' besides a-z, since WordNet joins the words of a compound lemma with
// underscores.
bool LowerWord(const std::string& w) {
    if (w.empty()) return false;
    for (char c : w)
        if (!((c >= 'a' && c <= 'z') || c == '_' || c == '-')) return false;
    return true;
}
}  // namespace

SenseReview SenseReview::Parse(const std::string& text) {
    SenseReview review;
    std::istringstream lines(text);
    std::string line;
    int32_t lineNo = 0;
    bool ladderOnly = false;  // after the line "[ladder only]"
    while (std::getline(lines, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::vector<std::string> f;
        for (std::string t; in >> t;) f.push_back(t);
        if (f.empty()) continue;
        // The heading holds a space, so it arrives as two fields. It applies to every entry after
        // it, down to the end of the text, as nothing switches it back.
        if (f.size() == 2 && f[0] == "[ladder" && f[1] == "only]") {
            ladderOnly = true;
            continue;
        }
        auto bad = [&](const std::string& why) {
            return std::runtime_error("sense review line " + std::to_string(lineNo) + ": " + why + " (\"" + line + "\")");
        };
        if (f.size() < 2 || !LowerWord(f[0])) throw bad("a word and what its card leads with are needed");
        Entry entry;
        entry.ladderOnly = ladderOnly;
        size_t i = 1;
        // "=" leaves the entry with no lead senses and noSenses unset, which keeps it distinct
        // from "-".
        if (f[1] == "=") ++i;
        else if (f[1] == "-") { entry.noSenses = true; ++i; }
        else {
            for (; i < f.size() && f[i].rfind("ja=", 0) != 0; ++i) {
                // A "." closes the list and needs a sense before it; as the first field it falls
                // through and is refused as a malformed sense.
                if (f[i] == "." && !entry.lead.empty()) {
                    entry.only = true;
                    ++i;
                    break;
                }
                // In "n:bank:2" the colons are at 1 and 6, so the lemma is the 4 characters from 2
                // and the sense is 2. With no first colon c2 is npos too, and the check below
                // throws before any substr uses them.
                const size_t c1 = f[i].find(':'), c2 = c1 == std::string::npos ? c1 : f[i].find(':', c1 + 1);
                SenseRef ref;
                if (c2 == std::string::npos || !PosOfLetter(f[i].substr(0, c1), ref.pos)) throw bad("\"" + f[i] + "\" is no POS:lemma:N");
                ref.lemma = f[i].substr(c1 + 1, c2 - c1 - 1);
                auto n = Engine::ParseInteger<int32_t>(f[i].substr(c2 + 1), 1, 999);
                if (!n || !LowerWord(ref.lemma)) throw bad("\"" + f[i] + "\" is no POS:lemma:N");
                ref.sense = *n;
                entry.lead.push_back(ref);
            }
            if (entry.lead.size() > DefinitionBook::MAX_SENSES) throw bad("too many senses");
        }
        for (; i < f.size(); ++i) {
            // A set value, even an empty one, marks ja= as already given, so a second one is
            // refused, as is any stray field after the senses.
            if (f[i].rfind("ja=", 0) != 0 || entry.japanese) throw bad("\"" + f[i] + "\" is not understood");
            const std::string ja = f[i].substr(3);
            if (ja.empty()) throw bad("ja= needs terms, or - for none");
            // Three states result: unset without ja=, an empty string for "ja=-", and otherwise
            // the terms as written.
            entry.japanese = ja == "-" ? std::string() : ja;
        }
        // The word is a key, so a repeat is an error even when one of the two lines is under the
        // ladder heading.
        if (!review._entries.emplace(f[0], std::move(entry)).second) throw bad("\"" + f[0] + "\" is listed twice");
    }
    return review;
}

SenseReview SenseReview::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the sense review " + file.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    try {
        return Parse(ss.str());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

const SenseReview::Entry* SenseReview::Find(const std::string& word) const {
    auto it = _entries.find(word);
    return it == _entries.end() ? nullptr : &it->second;
}

// Includes the ladder-only words; a caller that wants the others has to take out LadderOnlyWords.
std::set<std::string> SenseReview::Words() const {
    std::set<std::string> out;
    for (const auto& [word, entry] : _entries) out.insert(word);
    return out;
}

std::set<std::string> SenseReview::LadderOnlyWords() const {
    std::set<std::string> out;
    for (const auto& [word, entry] : _entries)
        if (entry.ladderOnly) out.insert(word);
    return out;
}

}  // namespace Pelloran
