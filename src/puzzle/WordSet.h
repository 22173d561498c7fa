#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Pelloran {

// A fast 32-bit hash of a word: 8 bytes at a time, then a final mix.
struct WordHash {
    uint32_t operator()(std::string_view s) const noexcept {
        const char* p = s.data();
        size_t n = s.size();
        uint64_t h = 0x9E3779B97F4A7C15ull ^ (uint64_t(n) * 0xC2B2AE3D27D4EB4Full);
        while (n > 8) {
            h = (h ^ Load64(p)) * 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
            p += 8;
            n -= 8;
        }
        // The last 1 to 8 bytes, read without a byte loop (n is part of the seed).
        uint64_t v;
        if (n >= 4)
            v = uint64_t(Load32(p)) | (uint64_t(Load32(p + n - 4)) << 32);
        else if (n > 0)
            v = uint64_t(uint8_t(p[0])) | (uint64_t(uint8_t(p[n / 2])) << 8) | (uint64_t(uint8_t(p[n - 1])) << 16);
        else
            v = 0;
        h = (h ^ v) * 0x94D049BB133111EBull;
        h ^= h >> 29;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
        return uint32_t(h);
    }
    static uint64_t Load64(const char* p) noexcept {
        uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    }
    static uint32_t Load32(const char* p) noexcept {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
};

// The valid words of the word list: one buffer holding the normalised file text, and a flat,
// linear-probing table of (offset into the buffer, hash). Every stored word is followed by a
// '\n' in the buffer, and no word contains one, so a slot needs no length.
//
// Building it from a file's text: lines are split at '\n'; every '\r' is removed; white space
// is trimmed at both ends; ASCII letters are lowered; a repeated word is stored once. A text
// ending in '\n' (and an empty text) also yields the empty word, as splitting gives it.
// A leading UTF-8 byte-order mark is not part of the first word.
template <class Hash = WordHash>
class BasicWordSet {
public:
    BasicWordSet() = default;
    // Takes the text over as its buffer and normalises it in place.
    explicit BasicWordSet(std::string text) { Build(std::move(text)); }

    BasicWordSet(BasicWordSet&& o) noexcept
        : _buffer(std::move(o._buffer)), _slots(std::move(o._slots)),
          _mask(std::exchange(o._mask, 0)), _size(std::exchange(o._size, 0)) {
        o._buffer.clear();
        o._slots.clear();
    }
    BasicWordSet& operator=(BasicWordSet&& o) noexcept {
        if (this != &o) {
            _buffer = std::move(o._buffer);
            _slots = std::move(o._slots);
            _mask = std::exchange(o._mask, 0);
            _size = std::exchange(o._size, 0);
            o._buffer.clear();
            o._slots.clear();
        }
        return *this;
    }
    BasicWordSet(const BasicWordSet&) = delete;
    BasicWordSet& operator=(const BasicWordSet&) = delete;

    // Exact membership; the caller lowers a selection first (see ToLower).
    bool Contains(std::string_view word) const noexcept {
        if (_slots.empty()) return false;
        const uint32_t h = Hash{}(word);
        for (size_t i = h & _mask;; i = (i + 1) & _mask) {
            const Slot s = _slots[i];
            if (s.offset == EMPTY) return false;
            if (s.hash == h && Matches(s.offset, word)) return true;
        }
    }

    size_t Size() const noexcept { return _size; }
    bool Empty() const noexcept { return _size == 0; }
    size_t Capacity() const noexcept { return _slots.size(); }
    // Heap bytes held: the text buffer and the table.
    size_t MemoryBytes() const noexcept { return _buffer.capacity() + _slots.capacity() * sizeof(Slot); }

    // Calls f(std::string_view) for every word, in table order.
    template <class F>
    void ForEach(F&& f) const {
        for (const Slot& s : _slots) {
            if (s.offset == EMPTY) continue;
            const char* p = _buffer.data() + s.offset;
            const void* nl = std::memchr(p, '\n', _buffer.size() - s.offset);
            f(std::string_view(p, nl ? size_t(static_cast<const char*>(nl) - p) : _buffer.size() - s.offset));
        }
    }

    // The table as a file of its own, built offline beside the word list and loaded in one read:
    // a header (layout, word count, the checksum of the source text it was built from and of its
    // own payload), then the normalised buffer and the slots, little-endian.
    std::string ToTable(uint64_t sourceChecksum) const {
        const uint64_t bufferBytes = _buffer.size(), padded = (bufferBytes + 7) & ~uint64_t(7);
        std::string out(TABLE_HEADER + padded + _slots.size() * sizeof(Slot), '\0');
        char* payload = out.data() + TABLE_HEADER;
        std::memcpy(payload, _buffer.data(), bufferBytes);
        if (!_slots.empty()) std::memcpy(payload + padded, _slots.data(), _slots.size() * sizeof(Slot));
        const uint64_t header[TABLE_HEADER / 8] = {TABLE_MAGIC, TableLayout(), sourceChecksum, bufferBytes,
                                                   uint64_t(_slots.size()), uint64_t(_size),
                                                   Checksum(std::string_view(payload, out.size() - TABLE_HEADER))};
        std::memcpy(out.data(), header, TABLE_HEADER);
        return out;
    }
    // The set a table written by ToTable holds, if the bytes are one for a source text of that
    // checksum; nullopt when they are cut short, damaged, of another layout or of another text.
    static std::optional<BasicWordSet> FromTable(std::string_view bytes, uint64_t sourceChecksum) {
        if (bytes.size() < TABLE_HEADER) return std::nullopt;
        uint64_t header[TABLE_HEADER / 8];
        std::memcpy(header, bytes.data(), TABLE_HEADER);
        const uint64_t bufferBytes = header[3], slots = header[4], words = header[5];
        if (header[0] != TABLE_MAGIC || header[1] != TableLayout() || header[2] != sourceChecksum) return std::nullopt;
        if (bufferBytes >= uint64_t(EMPTY) - 1 || slots < 4 || slots > (uint64_t(1) << 32) || (slots & (slots - 1)) ||
            words >= slots)
            return std::nullopt;
        const uint64_t padded = (bufferBytes + 7) & ~uint64_t(7);
        if (bytes.size() != TABLE_HEADER + padded + slots * sizeof(Slot)) return std::nullopt;
        const std::string_view payload = bytes.substr(TABLE_HEADER);
        if (Checksum(payload) != header[6]) return std::nullopt;
        BasicWordSet set;
        set._buffer.assign(payload.data(), bufferBytes);
        set._slots.resize(slots);
        std::memcpy(set._slots.data(), payload.data() + padded, slots * sizeof(Slot));
        size_t used = 0;
        for (const Slot& s : set._slots) {
            if (s.offset == EMPTY) continue;
            if (s.offset > bufferBytes) return std::nullopt;
            ++used;
        }
        if (used != words) return std::nullopt;
        set._mask = slots - 1;
        set._size = words;
        return set;
    }
    // A checksum of bytes, 32 at a time in four lanes: the word list's text and a table's payload.
    static uint64_t Checksum(std::string_view bytes) noexcept {
        constexpr uint64_t K = 0x9FB21C651E98DF25ull;
        uint64_t a = 0x84222325CBF29CE4ull ^ bytes.size(), b = 0x9E3779B97F4A7C15ull, c = 0xC2B2AE3D27D4EB4Full,
                 d = 0x165667B19E3779F9ull;
        const char* p = bytes.data();
        size_t i = 0;
        for (; i + 32 <= bytes.size(); i += 32) {
            a = std::rotl((a ^ WordHash::Load64(p + i)) * K, 29);
            b = std::rotl((b ^ WordHash::Load64(p + i + 8)) * K, 29);
            c = std::rotl((c ^ WordHash::Load64(p + i + 16)) * K, 29);
            d = std::rotl((d ^ WordHash::Load64(p + i + 24)) * K, 29);
        }
        uint64_t h = a ^ (b * 3) ^ (c * 5) ^ (d * 7);
        for (; i < bytes.size(); ++i) h = (h ^ uint8_t(p[i])) * 0x100000001B3ull;
        h ^= h >> 32;
        h *= 0xFF51AFD7ED558CCDull;
        return h ^ (h >> 29);
    }
    static constexpr bool IsSpace(char c) noexcept {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
    static constexpr char Lower(char c) noexcept {
        return char(c + (unsigned(uint8_t(c) - uint8_t('A')) < 26u ? 32 : 0));
    }
    static std::string ToLower(std::string_view s) {
        std::string out(s);
        for (char& c : out) c = Lower(c);
        return out;
    }

private:
    struct Slot {
        uint32_t offset;
        uint32_t hash;
    };
    static constexpr uint32_t EMPTY = 0xFFFFFFFFu;
    static constexpr size_t TABLE_HEADER = 7 * 8;
    static constexpr uint64_t TABLE_MAGIC = 0x31454C4241545757ull;  // "WWTABLE1"
    // The layout, and the hash of a probe word: a table made with another hash is another layout.
    static uint64_t TableLayout() noexcept { return uint64_t(1) << 32 | Hash{}("word island table"); }

    bool Matches(uint32_t offset, std::string_view word) const noexcept {
        const size_t end = size_t(offset) + word.size();
        if (end > _buffer.size() || (end < _buffer.size() && _buffer[end] != '\n')) return false;
        return EqualWithoutLineFeed(_buffer.data() + offset, word.data(), word.size());
    }

    // a and b hold the same n bytes, none of them '\n' (a query spanning a line end would match
    // the bytes of two stored words).
    static bool EqualWithoutLineFeed(const char* a, const char* b, size_t n) noexcept {
        constexpr uint64_t LF = 0x0A0A0A0A0A0A0A0Aull;
        if (n >= 8) {
            for (size_t i = 0;; i += 8) {
                if (i + 8 > n) i = n - 8;  // the last 8 bytes, overlapping
                const uint64_t x = WordHash::Load64(a + i), y = WordHash::Load64(b + i);
                if (x != y || ZeroBytes(x ^ LF)) return false;
                if (i + 8 == n) return true;
            }
        }
        if (n >= 4) {
            const uint64_t x = uint64_t(WordHash::Load32(a)) | (uint64_t(WordHash::Load32(a + n - 4)) << 32);
            const uint64_t y = uint64_t(WordHash::Load32(b)) | (uint64_t(WordHash::Load32(b + n - 4)) << 32);
            return x == y && !ZeroBytes(x ^ LF);
        }
        for (size_t i = 0; i < n; ++i)
            if (a[i] != b[i] || a[i] == '\n') return false;
        return true;
    }

    static constexpr uint64_t ONES = 0x0101010101010101ull, HIGHS = 0x8080808080808080ull;
    // The high bit of every byte of x that is zero, and no other bit.
    static constexpr uint64_t ZeroBytes(uint64_t x) noexcept {
        const uint64_t low7 = ~HIGHS;
        return ~(((x & low7) + low7) | x | low7);
    }
    // The number of bytes flagged by ZeroBytes (a byte sum; no popcount instruction needed).
    static constexpr size_t CountFlags(uint64_t flags) noexcept { return size_t(((flags >> 7) * ONES) >> 56); }
    // Lower() on each of the 8 bytes.
    static constexpr uint64_t LowerBytes(uint64_t x) noexcept {
        const uint64_t heptets = x & ~HIGHS;
        const uint64_t atLeastA = heptets + ONES * (0x80 - 'A');
        const uint64_t aboveZ = heptets + ONES * (0x80 - 'Z' - 1);
        const uint64_t upper = (atLeastA ^ aboveZ) & ~x & HIGHS;
        return x | (upper >> 2);
    }

    // The first '\n' in [p, end), or end.
    static const char* FindLineEnd(const char* p, const char* end) noexcept {
        while (end - p >= 8) {
            uint64_t x;
            std::memcpy(&x, p, 8);
            x ^= ONES * uint8_t('\n');
            // The lowest flagged byte is the first zero byte of x (this needs little endian).
            if (const uint64_t t = (x - ONES) & ~x & HIGHS) return p + (__builtin_ctzll(t) >> 3);
            p += 8;
        }
        while (p < end && *p != '\n') ++p;
        return p;
    }

    void Build(std::string text) {
        static_assert(std::endian::native == std::endian::little);
        _buffer = std::move(text);
        size_t start = 0;
        if (_buffer.size() >= 3 && std::memcmp(_buffer.data(), "\xEF\xBB\xBF", 3) == 0) start = 3;
        // Offsets are 32-bit and EMPTY marks a free slot.
        if (_buffer.size() >= size_t(EMPTY) - 1) throw std::length_error("word list larger than 4 GiB");

        // Lowering touches letters only, so it runs over the whole text at once, 8 bytes at a
        // time, counting line feeds and carriage returns on the way.
        char* const base = _buffer.data();
        const size_t textEnd = _buffer.size();
        size_t pieces = 1, returns = 0;
        size_t i = start;
        for (; i + 8 <= textEnd; i += 8) {
            uint64_t x;
            std::memcpy(&x, base + i, 8);
            pieces += CountFlags(ZeroBytes(x ^ (ONES * uint8_t('\n'))));
            returns += CountFlags(ZeroBytes(x ^ (ONES * uint8_t('\r'))));
            x = LowerBytes(x);
            std::memcpy(base + i, &x, 8);
        }
        for (; i < textEnd; ++i) {
            const char c = base[i];
            pieces += c == '\n';
            returns += c == '\r';
            base[i] = Lower(c);
        }

        size_t capacity = 4;
        while (capacity * 3 < pieces * 4) capacity *= 2;  // load factor at most 3/4
        _slots.assign(capacity, Slot{EMPTY, 0});
        _mask = capacity - 1;
        _size = 0;

        // Words are hashed a batch at a time, and their slots prefetched, so the table's cache
        // misses overlap instead of coming one after another.
        constexpr size_t BATCH = 32;
        Pending batch[BATCH];
        size_t queued = 0;
        size_t lineStart = start;
        for (;;) {
            const char* nl = FindLineEnd(base + lineStart, base + textEnd);
            const size_t lineEnd = size_t(nl - base);
            char* p = base + lineStart;
            size_t w = lineEnd - lineStart;
            if (returns > 0) {
                // Carriage returns go wherever they are, not only before the line feed.
                size_t kept = 0;
                for (size_t i = 0; i < w; ++i) {
                    const char c = p[i];
                    p[kept] = c;
                    kept += c != '\r';
                }
                w = kept;
            }
            size_t s = 0;
            while (s < w && IsSpace(p[s])) ++s;
            while (w > s && IsSpace(p[w - 1])) --w;
            // The word ends at a '\n' (its own line's, or one written over a removed byte) or
            // at the end of the buffer.
            if (lineStart + w < textEnd) p[w] = '\n';
            const std::string_view word(p + s, w - s);
            const uint32_t h = Hash{}(word);
            __builtin_prefetch(&_slots[h & _mask], 1);
            batch[queued++] = Pending{uint32_t(lineStart + s), uint32_t(w - s), h};
            if (queued == BATCH) {
                for (size_t i = 0; i < queued; ++i) Insert(batch[i]);
                queued = 0;
            }
            if (lineEnd == textEnd) break;
            lineStart = lineEnd + 1;
        }
        for (size_t i = 0; i < queued; ++i) Insert(batch[i]);
    }

    struct Pending {
        uint32_t offset, length, hash;
    };

    void Insert(const Pending& w) {
        const std::string_view word(_buffer.data() + w.offset, w.length);
        for (size_t i = w.hash & _mask;; i = (i + 1) & _mask) {
            Slot& s = _slots[i];
            if (s.offset == EMPTY) {
                s = Slot{w.offset, w.hash};
                ++_size;
                return;
            }
            if (s.hash == w.hash && Matches(s.offset, word)) return;
        }
    }

    std::string _buffer;
    std::vector<Slot> _slots;
    size_t _mask = 0;
    size_t _size = 0;
};

using WordSet = BasicWordSet<>;
extern template class BasicWordSet<WordHash>;

}  // namespace Pelloran
