/*
 * Turns WordNet senses, review decisions and Japanese dictionary entries into word cards and
 * writes them as one binary asset. Write collects the words, Extract has CardOf build a card for
 * each, and the result is serialized and swapped into place. Within CardOf the senses are settled
 * first, because the Japanese lookup depends on the lemma, part of speech and definition of the
 * leading one. Candidates filters and ranks, Pick cuts to what the card shows, and no state is
 * kept between calls.
 */
#include "levelgen/DefinitionExtractor.h"
#include "levelgen/LevelChecker.h"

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
// An unreadable file gives the same empty string as an empty one, so a folder without a word list
// simply adds no words in AssetWords.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Changes ASCII letters only, whatever the locale, so the bytes of multi-byte UTF-8 characters
// pass through untouched.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// The two ends differ: commas and colons go from the back along with blanks, but only blanks go
// from the front. "a box: " becomes "a box".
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
    // A stray ')' cannot push the depth below zero, which would stop the break further down from
    // firing. After an unclosed '(' no separator ends the text, and only the length cut does.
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
    // The search starts at index 117, so the kept text is at most 117 bytes and the three dots
    // bring it to 120 at most. A text with no usable blank is cut at 117 itself. The second Trim
    // removes a comma left hanging before the dots.
    size_t cut = first.rfind(' ', MAX_DEFINITION - 3);
    if (cut == std::string::npos || cut == 0) cut = MAX_DEFINITION - 3;
    return Trim(first.substr(0, cut)) + "...";
}

// Walks part of speech, then base form, then synset, and keeps the sort keys beside each sense
// until the order is settled. Neither a limit nor a check for repeated texts applies here, since
// CardOf must be able to find any unfiltered sense that a review names.
std::vector<DefinitionExtractor::Candidate> DefinitionExtractor::Candidates(const WordNet& wordnet, const SenseFilter& filter,
                                                                            const std::string& word) {
    // A sense in which the word is written as a name ("Nut", "DOE") comes after the word's
    // plain senses, whatever its tag count.
    const auto writtenAsName = [](const WordNetSynset& synset, const std::string& lemma) {
        // The first spelling that equals the lemma when case is ignored decides; the other words
        // of the synset have no say. With no such spelling the sense counts as plain.
        for (const auto& written : synset.words) {
            std::string lower = written;
            for (auto& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
            if (lower != lemma) continue;
            return std::any_of(written.begin(), written.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
        }
        return false;
    };
    // The sort keys travel with the value. `base` is only 0 for the word itself or 1 for a base
    // form, not the position in the list of base forms.
    struct Ranked {
        bool name;
        int32_t count, base, sense, pos;
        Candidate value;
    };
    std::vector<Ranked> ranked;
    for (int32_t p = 0; p < 4; ++p) {
        const auto pos = PartOfSpeech(p);
        const auto bases = BaseForms(wordnet, word, pos);
        for (size_t b = 0; b < bases.size(); ++b) {
            // A noun or adjective of under 3 letters is no base of a card's word ("his" is no
            // plural of the greeting "hi"); short verbs are ("goes", "does").
            if (bases[b] != word && bases[b].size() < 3 && pos != PartOfSpeech::Verb) continue;
            const auto& offsets = wordnet.Senses(bases[b], pos);
            for (size_t s = 0; s < offsets.size(); ++s) {
                const auto synset = wordnet.Synset(pos, offsets[s]);
                if (filter.Blocks(pos, synset)) continue;
                auto text = ShortDefinition(synset.gloss);
                if (text.empty()) continue;
                // Counted from 1 over the unfiltered list, so a skipped sense still uses up its
                // number: if the first is blocked, the next remains 2. TagCount and the review's
                // references both use this numbering, and CardOf subtracts 1 to get back to the
                // offset.
                const int32_t senseNumber = int32_t(s) + 1;
                // The word's own senses before its base forms' where the tag counts do not tell.
                const int32_t own = bases[b] == word ? 0 : 1;
                ranked.push_back({writtenAsName(synset, bases[b]), wordnet.TagCount(bases[b], pos, senseNumber), own, senseNumber, p,
                                  Candidate{WordSense{pos, bases[b], std::move(text)}, senseNumber}});
            }
        }
    }
    // False sorts before true, which puts names last, and the negated count puts the most frequent
    // first. A base form's sense with count 10 therefore beats the word's own with count 3; `base`
    // matters only between equal counts. The stable sort leaves full ties in the order they were
    // found.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return std::make_tuple(a.name, -a.count, a.base, a.sense, a.pos) < std::make_tuple(b.name, -b.count, b.base, b.sense, b.pos);
    });
    std::vector<Candidate> out;
    for (auto& r : ranked) out.push_back(std::move(r.value));
    return out;
}

std::vector<WordSense> DefinitionExtractor::SensesOf(const WordNet& wordnet, const SenseFilter& filter, const std::string& word,
                                                     size_t limit) {
    return Pick(Candidates(wordnet, filter, word), {}, limit);
}

// The limit governs only what is added from the candidates. A lead that already reaches it is
// returned whole, and two leads come back unchanged even when the limit is 1.
std::vector<WordSense> DefinitionExtractor::Pick(const std::vector<Candidate>& candidates, const std::vector<WordSense>& lead, size_t limit) {
    std::vector<WordSense> out = lead;
    // Looks at `out` as it grows, so a candidate is compared with the lead and with those taken
    // before it. Only the shortened text counts: two senses whose glosses differ after the first
    // ';' are the same here.
    auto repeated = [&](const WordSense& s) {
        return std::any_of(out.begin(), out.end(), [&](const WordSense& o) { return o.definition == s.definition; });
    };
    // Two reviewed senses are the card; one leads the others.
    if (lead.size() >= 2) return out;
    for (const auto& c : candidates) {
        if (out.size() >= limit) break;
        if (!repeated(c.sense)) out.push_back(c.sense);
    }
    return out;
}

namespace {
// The words of an English text that say something: lower case, three letters or more, no
// function words.
std::set<std::string> ContentWords(const std::string& text) {
    static const std::set<std::string> skip = {"the", "and", "for", "with", "that", "which", "from", "into", "one", "who", "its", "are",
                                               "was", "has", "have", "not", "but", "any", "all", "used", "something", "someone", "being",
                                               "make", "made", "other", "such", "more", "very", "usually", "especially", "person", "thing"};
    std::set<std::string> out;
    std::string w;
    // Runs one step past the end and reads a blank there, so a word that closes the text is stored
    // too.
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? char(std::tolower(static_cast<unsigned char>(text[i]))) : ' ';
        if (c >= 'a' && c <= 'z') { w.push_back(c); continue; }
        // Dropping the final 's' lets "horses" meet "horse". Words of four letters or fewer keep
        // it, so "dogs" and "dog" stay apart. Odd stems such as "glas" do no harm, because both
        // texts in a comparison pass through here. The skip list is checked before the cut.
        if (w.size() >= 3 && !skip.count(w)) out.insert(w.size() > 4 && w.back() == 's' ? w.substr(0, w.size() - 1) : w);
        w.clear();
    }
    return out;
}

// These codes must equal the text that ParseEntry takes from between '<' and '>' in a headword
// line. When none matches, JapaneseOf stays with the first entry.
const char* JapanesePos(PartOfSpeech pos) {
    switch (pos) {
        case PartOfSpeech::Noun: return "n";
        case PartOfSpeech::Verb: return "v";
        case PartOfSpeech::Adjective: return "adj";
        case PartOfSpeech::Adverb: return "adv";
    }
    return "n";
}
}  // namespace

std::string DefinitionExtractor::JapaneseOf(const JapaneseDictionary& dictionary, const SenseFilter& filter, const std::string& word,
                                            const std::vector<WordSense>& senses, const std::vector<std::string>& synonyms) {
    const std::string lemma = senses.empty() ? word : senses.front().lemma;
    // Held as a pointer so that the fallbacks below can redirect it. Entries returns a reference
    // to a stored list or to a static empty one, so it stays valid as long as the dictionary does.
    const auto* entries = &dictionary.Entries(lemma);
    if (entries->empty() && lemma != word) entries = &dictionary.Entries(word);
    // Else a word of the same WordNet sense ("sleigh" for "sled").
    for (size_t i = 0; entries->empty() && i < synonyms.size(); ++i) {
        std::string other = synonyms[i];
        // WordNet joins the words of a phrase with underscores, while the lookup is made with
        // blanks: "ice_cream" is sought as "ice cream".
        std::replace(other.begin(), other.end(), '_', ' ');
        entries = &dictionary.Entries(other);
    }
    if (entries->empty()) return {};
    // The entry of the card's first part of speech, else the first one.
    const JapaneseEntry* entry = &entries->front();
    if (!senses.empty())
        for (const auto& e : *entries)
            if (e.pos == JapanesePos(senses.front().pos)) { entry = &e; break; }
    // Without senses this set is empty, each score below is 0 and the first usable sense of the
    // entry wins.
    const std::set<std::string> english = senses.empty() ? std::set<std::string>{} : ContentWords(senses.front().definition);
    // The sense whose English gloss shares most words with the card's first definition; the
    // dictionary's first when none does.
    const JapaneseSense* best = nullptr;
    std::vector<std::string> bestTerms;
    size_t bestScore = 0;
    for (const auto& sense : entry->senses) {
        // A blocked gloss rules out the whole sense, while a blocked term is dropped alone. A
        // sense left without terms is passed over before scoring, so it cannot win on its gloss
        // and leave the card blank.
        if (filter.BlocksText(sense.gloss)) continue;
        std::vector<std::string> terms;
        for (const auto& t : sense.terms)
            if (!filter.BlocksJapanese(t) && std::find(terms.begin(), terms.end(), t) == terms.end()) terms.push_back(t);
        if (terms.empty()) continue;
        size_t score = 0;
        for (const auto& w : ContentWords(sense.gloss)) score += english.count(w);
        // The first usable sense is taken even with score 0, and later ones must beat it strictly.
        // Scores of 0, 2 and 2 choose the second.
        if (!best || score > bestScore) {
            best = &sense;
            bestTerms = std::move(terms);
            bestScore = score;
        }
    }
    if (!best) return {};
    std::string out;
    // The separator is the UTF-8 form of the middle dot, the same bytes that Split cuts at; change
    // both together.
    for (size_t i = 0; i < bestTerms.size() && i < JAPANESE_TERMS; ++i) out += (i ? "\xE3\x83\xBB" : "") + bestTerms[i];
    return out;
}

// The review can override senses and Japanese independently: a word with reviewed senses may still
// take its Japanese from the dictionary, and the other way round. A review that no longer fits the
// data stops the build with an exception instead of being skipped.
WordCard DefinitionExtractor::CardOf(const WordNet& wordnet, const SenseFilter& filter, const JapaneseDictionary* japanese,
                                     const SenseReview* review, const std::string& word) {
    const auto candidates = Candidates(wordnet, filter, word);
    const SenseReview::Entry* reviewed = review ? review->Find(word) : nullptr;
    WordCard card;
    if (reviewed && reviewed->noSenses) {
        // a function word: Japanese alone
    } else if (reviewed && !reviewed->lead.empty()) {
        std::vector<WordSense> lead;
        for (const auto& ref : reviewed->lead) {
            // Part of speech, lemma and sense number must all agree. The candidates are already
            // filtered, so a blocked sense is not found either, and the one error covers both
            // cases.
            auto it = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) {
                return c.sense.pos == ref.pos && c.sense.lemma == ref.lemma && c.senseNumber == ref.sense;
            });
            if (it == candidates.end())
                throw std::runtime_error("the reviewed card of \"" + word + "\" leads with sense " + std::to_string(ref.sense) + " of " +
                                         PartOfSpeechName(ref.pos) + " \"" + ref.lemma + "\", which is no sense of it or is filtered");
            lead.push_back(it->sense);
        }
        // With `only` set, a single reviewed sense stays alone; otherwise Pick fills the free
        // place from the ranking.
        card.senses = reviewed->only ? lead : Pick(candidates, lead, SENSES_PER_WORD);
    } else {
        card.senses = Pick(candidates, {}, SENSES_PER_WORD);
    }
    if (reviewed && reviewed->japanese) {
        // Reviewed Japanese is tested term by term before it is used. A text that is present but
        // empty has no terms to test and leaves the card without Japanese, with no fallback to the
        // dictionary.
        for (const auto& term : Split(*reviewed->japanese))
            if (filter.BlocksJapanese(term))
                throw std::runtime_error("the reviewed Japanese of \"" + word + "\" holds a term the filter blocks: " + term);
        card.japanese = *reviewed->japanese;
    } else if (japanese) {
        std::vector<std::string> synonyms;
        if (!card.senses.empty()) {
            const auto& lead = card.senses.front();
            // The card's senses no longer carry their number, so the candidate is looked up again
            // to reach the synset. The range check below guards the step from the 1-based number
            // to an offset.
            auto it = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.sense == lead; });
            const auto& offsets = wordnet.Senses(lead.lemma, lead.pos);
            if (it != candidates.end() && it->senseNumber >= 1 && size_t(it->senseNumber) <= offsets.size())
                for (const auto& w : wordnet.Synset(lead.pos, offsets[size_t(it->senseNumber - 1)]).words) {
                    std::string lower = w;
                    for (auto& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
                    // Only words written in lower case: a name's Japanese is no meaning of the word.
                    if (lower == w && lower != lead.lemma) synonyms.push_back(lower);
                }
        }
        card.japanese = JapaneseOf(*japanese, filter, word, card.senses, synonyms);
    }
    return card;
}

// Empty pieces are dropped, so two separators in a row or one at either end add nothing. After the
// last piece `start` lies beyond the end, which ends the loop.
std::vector<std::string> DefinitionExtractor::Split(const std::string& japanese) {
    std::vector<std::string> out;
    const std::string dot = "\xE3\x83\xBB";
    size_t start = 0;
    while (start <= japanese.size()) {
        size_t at = japanese.find(dot, start);
        if (at == std::string::npos) at = japanese.size();
        if (at > start) out.push_back(japanese.substr(start, at - start));
        start = at + dot.size();
    }
    return out;
}

std::map<std::string, WordCard> DefinitionExtractor::Extract(const WordNet& wordnet, const SenseFilter& filter,
                                                             const JapaneseDictionary* japanese, const SenseReview* review,
                                                             const std::set<std::string>& words) {
    std::map<std::string, WordCard> out;
    for (const auto& w : words) {
        auto card = CardOf(wordnet, filter, japanese, review, w);
        // A word whose card is empty gets no entry, which is why Write can report fewer words
        // defined than asked for.
        if (!card.Empty()) out.emplace(w, std::move(card));
    }
    return out;
}

std::set<std::string> DefinitionExtractor::BoardWords(const fs::path& assetRoot) {
    std::set<std::string> out;
    std::error_code ec;
    const fs::path levels = assetRoot / "Levels";
    // Without a Levels folder there are no board words, and the caller gets an empty set rather
    // than an exception.
    if (!fs::is_directory(levels, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(levels, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file(ec)) continue;
        // The ladder's count file is no level.
        if (fs::relative(it->path(), assetRoot, ec).generic_string() == std::string(LadderFiles::INFO_PATH) + ".json") continue;
        LevelData level(ReadText(it->path()), it->path().generic_string());
        // A file that LevelData refuses is passed over without a message and contributes no words.
        if (level.IsRefused()) continue;
        for (const auto& w : level.Words()) out.insert(Lower(w.Word));
    }
    return out;
}

// Takes each line of the list as one word, blanks included, and knows no '#' comments, unlike
// DefinitionChecker::LoadWordList. The text is read in binary mode, so the '\r' of a CRLF line
// must be removed by hand.
std::set<std::string> DefinitionExtractor::AssetWords(const fs::path& assetRoot) {
    auto out = BoardWords(assetRoot);
    std::istringstream lines(ReadText(assetRoot / "Words" / "words.txt"));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.insert(Lower(line));
    }
    return out;
}

DefinitionExtractor::Result DefinitionExtractor::Write(const fs::path& assetRoot, const WordNet& wordnet, const SenseFilter& filter,
                                                       const JapaneseDictionary* japanese, const SenseReview* review) {
    // Everything that can throw over a review happens before a file is opened, so a rejected card
    // leaves the present asset as it was.
    const auto words = AssetWords(assetRoot);
    const auto entries = Extract(wordnet, filter, japanese, review, words);
    const auto bytes = DefinitionBook::Build(entries);
    const fs::path file = assetRoot / ASSET;
    const fs::path tmp = file.string() + ".tmp";
    std::error_code ec;
    // The error is not looked at here: if the folder is absent afterwards, opening the temporary
    // file fails and the flush test below throws.
    fs::create_directories(file.parent_path(), ec);
    {
        // The inner block closes the stream before the rename, which some platforms refuse for an
        // open file.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Flushing pushes out buffered bytes, so a full disk shows up before the old asset is
        // replaced. The same test catches a failed open or write.
        if (!out.flush()) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, file, ec);
    if (ec) throw std::runtime_error("cannot replace " + file.string() + ": " + ec.message());
    Result result{words.size(), entries.size(), bytes.size(), 0};
    for (const auto& [w, card] : entries) result.japanese += card.japanese.empty() ? 0 : 1;
    return result;
}

}  // namespace Pelloran
