#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Pelloran {

enum class PartOfSpeech : uint8_t { Noun = 0, Verb = 1, Adjective = 2, Adverb = 3 };
// "noun", "verb", "adjective", "adverb".
const char* PartOfSpeechName(PartOfSpeech pos);

// One meaning of a word as a card shows it: its part of speech, the dictionary form it belongs
// to ("box" for "boxes", "run" for "ran"; the word itself when it is a base form) and a short
// definition.
struct WordSense {
    PartOfSpeech pos = PartOfSpeech::Noun;
    std::string lemma;
    std::string definition;
    bool operator==(const WordSense&) const = default;
};

// What a word's card shows: its meaning in Japanese (a few terms joined by "・"; empty when the
// dictionary has none) and its English senses, most common first (none for a function word).
struct WordCard {
    std::string japanese;
    std::vector<WordSense> senses;
    bool Empty() const { return japanese.empty() && senses.empty(); }
    bool operator==(const WordCard&) const = default;
};

// The definitions asset ("Words/definitions.bin"): the senses of every word the game can show,
// looked up by the lower-case word. Built by levelgen from WordNet; read here over one buffer.
//
// Layout, all numbers little-endian:
//   header   "WIDF", u32 version, u32 word count, then (offset, size) u32 pairs of the three
//            sections below, each inside the file
//   index    per word, sorted by its bytes: u32 word string, u32 record (offsets into the sections)
//   strings  per string: u16 length, then its bytes (words, lemmas and definitions, each once)
//   records  u8 sense count (0..MAX_SENSES), u32 Japanese string (NO_STRING: none; a record
//            has senses or Japanese or both), then per sense: u8 part of speech, u32 lemma
//            string, u32 definition string. Words with the same card share a record.
// Parse checks every offset once, so a lookup reads the buffer without further checks.
class DefinitionBook {
public:
    static constexpr uint32_t VERSION = 2;
    static constexpr uint32_t NO_STRING = 0xFFFFFFFF;
    static constexpr size_t MAX_SENSES = 4;
    static constexpr size_t MAX_STRING_BYTES = 0xFFFF;
    static constexpr size_t HEADER_BYTES = 36;

    // The asset's bytes for these words (lower-case) and their cards, senses in sense order.
    // Words with empty cards are left out; more than MAX_SENSES are cut. The same input gives
    // the same bytes. Throws std::invalid_argument for a word or text too long for the format.
    static std::vector<uint8_t> Build(const std::map<std::string, WordCard>& words);
    // English senses alone.
    static std::vector<uint8_t> Build(const std::map<std::string, std::vector<WordSense>>& words);

    // Reads an asset; nothing (and the reason in `error`) when it is damaged.
    static std::optional<DefinitionBook> Parse(std::vector<uint8_t> bytes, std::string* error = nullptr);
    // The same over bytes that `owner` keeps alive (a mapped file: only the pages a card reads
    // need to be in memory); `everyFewWords` runs after each CHECK_STRIDE words checked (a mapped
    // file hands back the pages read so far, so the check never holds the whole file at once).
    static constexpr size_t CHECK_STRIDE = 128;
    static std::optional<DefinitionBook> Parse(std::shared_ptr<const void> owner, std::span<const uint8_t> bytes,
                                               std::string* error = nullptr,
                                               const std::function<void()>& everyFewWords = {});

    // The card of a word (any letter case); empty when it is not in the book.
    WordCard Card(std::string_view word) const;
    // Its English senses alone.
    std::vector<WordSense> Lookup(std::string_view word) const;
    bool Contains(std::string_view word) const;
    size_t WordCount() const { return _wordCount; }
    size_t SizeBytes() const { return _bytes.size(); }
    // Every word and its card, in byte order of the words.
    void ForEach(const std::function<void(std::string_view word, const WordCard&)>& visit) const;

private:
    uint32_t U32(size_t at) const;
    std::string_view String(uint32_t offset) const;
    std::string_view WordAt(size_t i) const;
    WordCard Record(uint32_t offset) const;
    // The index entry of a lower-case word, or _wordCount.
    size_t Find(std::string_view lowered) const;

    std::shared_ptr<const void> _owner;  // what keeps the bytes
    std::span<const uint8_t> _bytes;
    size_t _wordCount = 0;
    size_t _index = 0, _strings = 0, _stringsSize = 0, _records = 0;
};

}  // namespace Pelloran
