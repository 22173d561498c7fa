/*
 * Builds and reads a binary word book: a header, then an index of words, a pool of strings and the
 * sense records. Build pools the strings, shares equal records and sorts the index by word. Parse
 * checks the offsets, the word order and the part-of-speech values once, and the private readers
 * then follow offsets without checks of their own. Lookups search the sorted index by halves and
 * decode one record. The book reads from bytes that its shared owner keeps alive.
 */
#include "puzzle/DefinitionBook.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace Pelloran {

namespace {
constexpr char MAGIC[4] = {'W', 'I', 'D', 'F'};
// Two 32-bit offsets: the word in the strings section, then its record in the records section.
constexpr size_t INDEX_ENTRY = 8;
// One byte for the part of speech, then the 32-bit string offsets of the lemma and the definition.
constexpr size_t SENSE_BYTES = 9;
constexpr size_t RECORD_HEAD = 5;  // sense count, Japanese string

// Lowest byte first, which is the order U32 reads back on any machine.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Changes only A to Z, whatever the locale; bytes of non-ASCII text pass through unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}

// The strings section while it is built: each distinct string once, in first-use order.
class StringPool {
public:
    // Returns the string's offset in the pool, where a two-byte length, low byte first, precedes
    // the text. In an empty pool "cat" gets offset 0 and takes 5 bytes, so the next new string
    // gets offset 5.
    uint32_t Add(const std::string& s) {
        if (s.size() > DefinitionBook::MAX_STRING_BYTES)
            throw std::invalid_argument("definitions: a text of " + std::to_string(s.size()) + " bytes is too long");
        // The offset is taken before the bytes are appended, so it points at the length.
        auto [it, added] = _offsets.try_emplace(s, uint32_t(_bytes.size()));
        if (added) {
            _bytes.push_back(uint8_t(s.size()));
            _bytes.push_back(uint8_t(s.size() >> 8));
            _bytes.insert(_bytes.end(), s.begin(), s.end());
        }
        return it->second;
    }
    const std::vector<uint8_t>& Bytes() const { return _bytes; }

private:
    std::unordered_map<std::string, uint32_t> _offsets;
    std::vector<uint8_t> _bytes;
};
}  // namespace

const char* PartOfSpeechName(PartOfSpeech pos) {
    switch (pos) {
        case PartOfSpeech::Noun: return "noun";
        case PartOfSpeech::Verb: return "verb";
        case PartOfSpeech::Adjective: return "adjective";
        case PartOfSpeech::Adverb: return "adverb";
    }
    // Reached only by a value outside the enumerators, which Parse refuses in a file.
    return "noun";
}

std::vector<uint8_t> DefinitionBook::Build(const std::map<std::string, std::vector<WordSense>>& words) {
    std::map<std::string, WordCard> cards;
    for (const auto& [word, senses] : words) cards[word].senses = senses;
    return Build(cards);
}

std::vector<uint8_t> DefinitionBook::Build(const std::map<std::string, WordCard>& words) {
    StringPool strings;
    std::vector<uint8_t> records;
    std::unordered_map<std::string, uint32_t> recordOffsets;  // a record's bytes -> its offset
    std::vector<std::pair<uint32_t, uint32_t>> index;
    for (const auto& [word, card] : words) {
        const auto& senses = card.senses;
        // Skipped before anything is pooled, so an empty card leaves neither a word nor a record.
        // Parse would refuse a record that has neither senses nor Japanese.
        if (card.Empty()) continue;
        // Lookups lower-case the query, so a word with a capital could never be found.
        if (word != Lowered(word)) throw std::invalid_argument("definitions: \"" + word + "\" is not lower-case");
        const uint32_t wordString = strings.Add(word);
        // The count is clipped to the same limit as the loop below; a larger count would make
        // readers run on into the next record.
        std::string record(1, char(std::min(senses.size(), MAX_SENSES)));
        const uint32_t japanese = card.japanese.empty() ? NO_STRING : strings.Add(card.japanese);
        for (int b = 0; b < 4; ++b) record.push_back(char(uint8_t(japanese >> (8 * b))));
        for (size_t i = 0; i < senses.size() && i < MAX_SENSES; ++i) {
            record.push_back(char(senses[i].pos));
            const uint32_t lemma = strings.Add(senses[i].lemma), text = strings.Add(senses[i].definition);
            for (uint32_t v : {lemma, text})
                for (int b = 0; b < 4; ++b) record.push_back(char(uint8_t(v >> (8 * b))));
        }
        // Equal strings already share one offset, so words with the same content produce the same
        // record bytes and can point to a single record.
        auto [it, added] = recordOffsets.try_emplace(record, uint32_t(records.size()));
        if (added) records.insert(records.end(), record.begin(), record.end());
        index.emplace_back(wordString, it->second);
    }
    // std::map orders by char, which is byte order for these words as long as they are ASCII;
    // Parse insists on byte order, so sort by unsigned bytes to be sure.
    const auto& pool = strings.Bytes();
    // `off` points at the length bytes, so the text begins 2 bytes later. The views stay valid
    // because nothing is added to the pool from here on.
    auto text = [&](uint32_t off) {
        return std::string_view(reinterpret_cast<const char*>(pool.data()) + off + 2, size_t(pool[off]) | (size_t(pool[off + 1]) << 8));
    };
    std::stable_sort(index.begin(), index.end(), [&](const auto& a, const auto& b) {
        const auto x = text(a.first), y = text(b.first);
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                            [](char l, char r) { return uint8_t(l) < uint8_t(r); });
    });

    // Sections follow one another without gaps. The header is 4 magic bytes and eight 32-bit
    // values, 36 bytes, and HEADER_BYTES must agree with that. Two words then make a 16-byte index
    // and put the strings at 52.
    const uint32_t indexOffset = HEADER_BYTES, indexSize = uint32_t(index.size() * INDEX_ENTRY);
    const uint32_t stringsOffset = indexOffset + indexSize, stringsSize = uint32_t(pool.size());
    const uint32_t recordsOffset = stringsOffset + stringsSize, recordsSize = uint32_t(records.size());
    std::vector<uint8_t> out(MAGIC, MAGIC + 4);
    // Parse reads these by fixed position: version at 4, word count at 8, then offset and size
    // pairs at 12, 20 and 28. A change of order here needs the same change there.
    for (uint32_t v : {VERSION, uint32_t(index.size()), indexOffset, indexSize, stringsOffset, stringsSize, recordsOffset, recordsSize})
        Put32(out, v);
    for (const auto& [w, r] : index) {
        Put32(out, w);
        Put32(out, r);
    }
    out.insert(out.end(), pool.begin(), pool.end());
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

// Does no bounds check: the four bytes from `at` must lie inside `_bytes`. Reading byte by byte
// also allows unaligned offsets.
uint32_t DefinitionBook::U32(size_t at) const {
    return uint32_t(_bytes[at]) | (uint32_t(_bytes[at + 1]) << 8) | (uint32_t(_bytes[at + 2]) << 16) | (uint32_t(_bytes[at + 3]) << 24);
}

// The view points into the book's bytes, so it must not outlive their owner. `offset` counts from
// the start of the strings section.
std::string_view DefinitionBook::String(uint32_t offset) const {
    const size_t at = _strings + offset;
    const size_t length = size_t(_bytes[at]) | (size_t(_bytes[at + 1]) << 8);
    return {reinterpret_cast<const char*>(_bytes.data()) + at + 2, length};
}

std::string_view DefinitionBook::WordAt(size_t i) const { return String(U32(_index + i * INDEX_ENTRY)); }

// Relies on Parse having checked the count, the record's length and its string offsets; the layout
// must match what Build writes.
WordCard DefinitionBook::Record(uint32_t offset) const {
    size_t at = _records + offset;
    const size_t count = _bytes[at];
    WordCard card;
    if (const uint32_t japanese = U32(at + 1); japanese != NO_STRING) card.japanese = String(japanese);
    at += RECORD_HEAD;
    std::vector<WordSense>& senses = card.senses;
    senses.resize(count);
    for (auto& sense : senses) {
        sense.pos = PartOfSpeech(_bytes[at]);
        sense.lemma = String(U32(at + 1));
        sense.definition = String(U32(at + 5));
        at += SENSE_BYTES;
    }
    return card;
}

// The bytes move into a shared vector first, so the span taken from it stays valid when the owner
// is handed to the other overload and kept by the book.
std::optional<DefinitionBook> DefinitionBook::Parse(std::vector<uint8_t> bytes, std::string* error) {
    auto owner = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    const std::span<const uint8_t> view(owner->data(), owner->size());
    return Parse(std::move(owner), view, error);
}

std::optional<DefinitionBook> DefinitionBook::Parse(std::shared_ptr<const void> owner, std::span<const uint8_t> bytes,
                                                    std::string* error, const std::function<void()>& everyFewWords) {
    // On failure the half-filled book is dropped, so a caller never receives one that is only
    // partly checked.
    auto fail = [&](const std::string& why) -> std::optional<DefinitionBook> {
        if (error) *error = why;
        return std::nullopt;
    };
    DefinitionBook book;
    book._owner = std::move(owner);
    book._bytes = bytes;
    const auto& b = book._bytes;
    // The size is tested before anything else is read, so the U32 calls on the header below stay
    // in range.
    if (b.size() < HEADER_BYTES || std::memcmp(b.data(), MAGIC, 4) != 0) return fail("not a definitions file");
    if (book.U32(4) != VERSION) return fail("definitions file version " + std::to_string(book.U32(4)) + ", expected " + std::to_string(VERSION));
    book._wordCount = book.U32(8);
    // Each section lies inside the file (sizes checked in 64 bits, so no sum wraps).
    auto section = [&](size_t at, size_t& offset, size_t& size) {
        offset = book.U32(at);
        size = book.U32(at + 4);
        return uint64_t(offset) + uint64_t(size) <= b.size() && offset >= HEADER_BYTES;
    };
    size_t indexSize = 0, recordsSize = 0;
    if (!section(12, book._index, indexSize) || !section(20, book._strings, book._stringsSize) ||
        !section(28, book._records, recordsSize))
        return fail("a section lies outside the file");
    // Makes WordAt valid for every i below `_wordCount`, since the index then holds exactly that
    // many entries.
    if (uint64_t(book._wordCount) * INDEX_ENTRY != indexSize) return fail("the index does not hold the word count");

    auto stringOk = [&](uint32_t offset) {
        // First the two length bytes must fit, then the text they announce. In a section of 5
        // bytes, offset 0 with length 3 passes as 0 + 2 + 3 = 5, while offset 4 fails before its
        // length is read.
        if (uint64_t(offset) + 2 > book._stringsSize) return false;
        const size_t at = book._strings + offset;
        const size_t length = size_t(b[at]) | (size_t(b[at + 1]) << 8);
        return uint64_t(offset) + 2 + length <= book._stringsSize;
    };
    for (size_t i = 0; i < book._wordCount; ++i) {
        // Runs after each full stretch, at i = CHECK_STRIDE - 1 and every CHECK_STRIDE words from
        // there; a book with fewer words never calls it.
        if (everyFewWords && i % CHECK_STRIDE == CHECK_STRIDE - 1) everyFewWords();
        const size_t entry = book._index + i * INDEX_ENTRY;
        const uint32_t word = book.U32(entry), record = book.U32(entry + 4);
        if (!stringOk(word)) return fail("word " + std::to_string(i) + " lies outside the strings");
        const auto text = book.String(word);
        if (text.empty()) return fail("word " + std::to_string(i) + " is empty");
        for (char c : text)
            if (Lower(c) != c) return fail("word " + std::to_string(i) + " is not lower-case");
        // Strictly ascending order is what the search in Find depends on, and it also rules out
        // the same word twice. The previous word was checked in the last round, so reading it here
        // is in range.
        if (i > 0) {
            const auto prev = book.WordAt(i - 1);
            const bool ascending = std::lexicographical_compare(prev.begin(), prev.end(), text.begin(), text.end(),
                                                                [](char l, char r) { return uint8_t(l) < uint8_t(r); });
            if (!ascending) return fail("the words are not in order at " + std::to_string(i));
        }
        // Guarantees the count byte can be read; the full length is checked once the count is
        // known.
        if (record >= recordsSize) return fail("word " + std::to_string(i) + " has no record");
        const size_t at = book._records + record;
        const size_t count = b[at];
        if (count > MAX_SENSES) return fail("word " + std::to_string(i) + " has " + std::to_string(count) + " senses");
        // A record with 2 senses needs 5 + 2 * 9 = 23 bytes. This comes before the Japanese offset
        // and the senses are read, as both lie in that range.
        if (uint64_t(record) + RECORD_HEAD + count * SENSE_BYTES > recordsSize) return fail("word " + std::to_string(i) + "'s record is cut off");
        const uint32_t japanese = book.U32(at + 1);
        if (japanese != NO_STRING && !stringOk(japanese)) return fail("word " + std::to_string(i) + "'s Japanese lies outside the strings");
        if (japanese == NO_STRING && count == 0) return fail("word " + std::to_string(i) + " has neither senses nor Japanese");
        for (size_t s = 0; s < count; ++s) {
            const size_t sense = at + RECORD_HEAD + s * SENSE_BYTES;
            // Adverb must stay the highest enumerator: a part of speech added after it is refused
            // here until this bound moves.
            if (b[sense] > uint8_t(PartOfSpeech::Adverb)) return fail("word " + std::to_string(i) + " has an unknown part of speech");
            if (!stringOk(book.U32(sense + 1)) || !stringOk(book.U32(sense + 5)))
                return fail("word " + std::to_string(i) + "'s senses lie outside the strings");
        }
    }
    return book;
}

// Returns `_wordCount` when the word is absent, so callers must compare before using the result as
// an index. `lowered` must already be lower-case. Among "ant", "bee" and "cat", a search for "cat"
// tries 1, moves `lo` to 2 and finds it there.
size_t DefinitionBook::Find(std::string_view lowered) const {
    size_t lo = 0, hi = _wordCount;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        const auto w = WordAt(mid);
        const int c = w.compare(lowered);
        if (c == 0) return mid;
        // string_view compares as unsigned char, the order Parse checked.
        if (c < 0) lo = mid + 1;
        else hi = mid;
    }
    return _wordCount;
}

WordCard DefinitionBook::Card(std::string_view word) const {
    const size_t i = Find(Lowered(word));
    // An unknown word gives an empty card, which Lookup passes on as an empty list of senses.
    if (i == _wordCount) return {};
    return Record(U32(_index + i * INDEX_ENTRY + 4));
}

std::vector<WordSense> DefinitionBook::Lookup(std::string_view word) const { return Card(word).senses; }

bool DefinitionBook::Contains(std::string_view word) const { return Find(Lowered(word)) != _wordCount; }

// Visits the words in the index's byte order and decodes each record anew, so words that share a
// record each get their own card. The word passed is a view into the book's bytes.
void DefinitionBook::ForEach(const std::function<void(std::string_view, const WordCard&)>& visit) const {
    for (size_t i = 0; i < _wordCount; ++i) visit(WordAt(i), Record(U32(_index + i * INDEX_ENTRY + 4)));
}

}  // namespace Pelloran
