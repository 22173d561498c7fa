/*
 * Keeps drawn rasters as checksummed, run-length coded files, so that a later run can decode them
 * instead of drawing. Reading goes from Find, through Check, to a Kept whose texels stay coded
 * until DecodeInto; Load does it all in one call. Writing goes from Encode to StoreBytes, which
 * replaces the file and then calls Prune. The directory and the failure flags live in one shared
 * State under a short lock, while a second lock makes stores take turns. Most failures end as a
 * miss or a false return, so the caller can simply draw the art again.
 */
#include "engine/RasterCache.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/BackgroundThreads.h"
#include "engine/FileUtil.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace Engine {

namespace {

constexpr char MAGIC[8] = {'W', 'I', 'R', 'A', 'S', 'T', 'E', 'R'};
constexpr uint32_t FORMAT = 1;
// 67,108,864 texels, or 256 MiB once decoded at 4 bytes each.
constexpr size_t MAX_TEXELS = size_t(1) << 26;
// Runs of the same texel, or texels as they are, up to 32768 to a packet.
constexpr uint16_t RUN = 0x8000;
// A packet's length is stored less one in the low 15 bits, so 32768 texels are written as 0x7FFF.
constexpr size_t MAX_PACKET = 0x8000;

// When both locks are needed, storeMutex is taken first; taking them the other way round could
// deadlock with StoreBytes.
struct State {
    std::mutex mutex;       // the directory and the logged problems (held only briefly)
    std::mutex storeMutex;  // one store at a time (held through its write, never by a load)
    fs::path dir;
    bool storeFailed = false;        // logged once; no more stores this run
    std::set<std::string> damaged;   // entries logged as damaged
};
State& S() {
    static State s;
    return s;
}

// The Put and Get helpers fix the file's byte order, lowest byte first, whatever the machine's own
// order is: 0x8002 is stored as 02 80.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}
void Put64(uint8_t* at, uint64_t v) {
    for (int i = 0; i < 8; ++i) at[i] = uint8_t(v >> (8 * i));
}
uint32_t Get32(const uint8_t* at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | at[i];
    return v;
}
uint64_t Get64(const uint8_t* at) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | at[i];
    return v;
}

// Each step can be undone (shifts folded in by xor, multiplications by odd numbers), so two
// different inputs never mix to the same value.
uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

// The checksum of a file's bytes: its header up to the checksum, then its payload.
uint64_t Checksum(std::span<const uint8_t> bytes) {
    // Covers bytes 0 to 63 and leaves out the checksum's own 8 bytes; the result seeds the
    // payload's hash, which ties the two parts together. `bytes` must hold at least HEADER_BYTES.
    const uint64_t head = RasterCache::Hash(bytes.subspan(0, RasterCache::HEADER_BYTES - 8), 0x5241535445520001ull);
    return RasterCache::Hash(bytes.subspan(RasterCache::HEADER_BYTES), head);
}

// Padded to 16 digits, so 5 becomes 0000000000000005 and every source prefix has the same length.
std::string Hex(uint64_t v) {
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

bool SameTexel(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 4) == 0; }

// Keeps the entry just written (`kept`) and, the most recently used first, MAX_SIZES entries of
// each source and MAX_BYTES in all; temporaries left by an interrupted write go too. Another
// file in the directory is left alone.
void Prune(const fs::path& dir, const fs::path& written) {
    struct Entry {
        fs::path path;
        std::string source;
        uintmax_t size = 0;
        struct timespec used {};
    };
    std::vector<Entry> entries;
    std::error_code ec;
    // An error while listing ends the loop, and pruning goes on with the entries seen so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path p = it->path();
        const std::string name = p.filename().string();
        struct stat st {};
        // lstat looks at a link itself rather than its target, so links and directories are
        // skipped.
        if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (name.size() > 4 && name.ends_with(std::string(RasterCache::EXTENSION) + ".tmp")) {
            FileUtil::Remove(p);
            continue;
        }
        // The part before the dash is the source's hash, which groups the different box sizes of
        // one document.
        if (!name.ends_with(RasterCache::EXTENSION) || name.find('-') == std::string::npos) continue;
        entries.push_back({p, name.substr(0, name.find('-')), uintmax_t(st.st_size), st.st_mtim});
    }
    // The new entry comes first, then the latest modification time, which Find renews on each hit.
    // The path settles ties, so the order is fully determined.
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if ((a.path == written) != (b.path == written)) return a.path == written;
        if (a.used.tv_sec != b.used.tv_sec) return a.used.tv_sec > b.used.tv_sec;
        if (a.used.tv_nsec != b.used.tv_nsec) return a.used.tv_nsec > b.used.tv_nsec;
        return a.path < b.path;
    });
    std::map<std::string, int> sizes;
    uintmax_t kept = 0;
    for (const Entry& e : entries) {
        // The new entry always passes, since StoreBytes has refused anything above MAX_BYTES. An
        // entry that does not fit adds nothing to `kept`, so an older, smaller one may still stay:
        // with 20 MiB kept, one of 6 MiB goes and a following one of 3 MiB remains.
        if (++sizes[e.source] > RasterCache::MAX_SIZES || kept + e.size > RasterCache::MAX_BYTES) {
            FileUtil::Remove(e.path);
            continue;
        }
        kept += e.size;
    }
}

}  // namespace

uint64_t RasterCache::Hash(std::span<const uint8_t> bytes, uint64_t seed) {
    // The length is part of the starting value, so the bytes {1} and {1, 0}, whose tails are both
    // 1, still hash differently.
    uint64_t h = Mix(seed ^ (0x9E3779B97F4A7C15ull * (bytes.size() + 1)));
    size_t i = 0;
    // Takes 8 bytes at a time, and the rest goes into `tail`: 20 bytes make two words and a tail
    // of 4. memcpy allows data at any alignment.
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, bytes.data() + i, 8);
        h = (h ^ Mix(w + 0x9E3779B97F4A7C15ull)) * 0x100000001B3ull;
        h = (h << 27) | (h >> 37);
    }
    uint64_t tail = 0;
    for (size_t k = 0; i < bytes.size(); ++i, ++k) tail |= uint64_t(bytes[i]) << (8 * k);
    return Mix(h ^ Mix(tail ^ 0xA5A5A5A5A5A5A5A5ull));
}

RasterCache::Key RasterCache::KeyOf(std::span<const uint8_t> source, int boxWidth, int boxHeight,
                                    std::string_view rasterizerName) {
    Key k;
    k.source = Hash(source);
    k.sourceSize = source.size();
    k.boxWidth = boxWidth;
    k.boxHeight = boxHeight;
    k.rasterizer = Hash({reinterpret_cast<const uint8_t*>(rasterizerName.data()), rasterizerName.size()}, 7);
    return k;
}

void RasterCache::SetDirectory(const fs::path& dir) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.dir = dir;
    // A new directory gets its own chance after an earlier one failed.
    s.storeFailed = false;
}

fs::path RasterCache::Directory() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.dir;
}

// The name carries only the source's hash and the box. A raster from another rasteriser therefore
// has the same path; Check tells it apart by the header, and the next store replaces it.
fs::path RasterCache::PathOf(const Key& key) {
    return Directory() / (Hex(key.source) + "-" + std::to_string(key.boxWidth) + "x" + std::to_string(key.boxHeight) +
                          EXTENSION);
}

// `art.rgba` must hold width * height * 4 bytes, as they are read through a bare pointer; the
// storing methods test this with Whole. The header's space is set aside first and filled last,
// when the payload's size is known.
std::vector<uint8_t> RasterCache::Encode(const Key& key, const RgbaImage& art) {
    const size_t texels = size_t(art.width) * size_t(art.height);
    std::vector<uint8_t> out(HEADER_BYTES);
    out.reserve(HEADER_BYTES + texels / 8 + 64);
    const uint8_t* p = art.rgba.data();
    size_t i = 0;
    while (i < texels) {
        // A run of two or more of the same texel, else texels as they are up to the next run.
        size_t run = 1;
        while (i + run < texels && run < MAX_PACKET && SameTexel(p + 4 * (i + run), p + 4 * i)) ++run;
        // The texels A A A B C become 0x8002 and A, then 0x0001 and B C: 16 bytes instead of 20.
        if (run >= 2) {
            Put16(out, uint16_t(RUN | (run - 1)));
            out.insert(out.end(), p + 4 * i, p + 4 * i + 4);
            i += run;
            continue;
        }
        // The packet stops before a texel that equals its successor, so in B C C only B is copied
        // and the two C form a run.
        size_t n = 1;
        while (i + n < texels && n < MAX_PACKET &&
               !(i + n + 1 < texels && SameTexel(p + 4 * (i + n), p + 4 * (i + n + 1))))
            ++n;
        Put16(out, uint16_t(n - 1));
        out.insert(out.end(), p + 4 * i, p + 4 * (i + n));
        i += n;
    }
    // Taken only now, because growing `out` could have moved its bytes.
    uint8_t* h = out.data();
    std::memcpy(h, MAGIC, 8);
    Put32(h + 8, FORMAT);
    Put32(h + 12, uint32_t(art.width));
    Put32(h + 16, uint32_t(art.height));
    Put32(h + 20, uint32_t(key.boxWidth));
    Put32(h + 24, uint32_t(key.boxHeight));
    Put32(h + 28, 0);
    Put64(h + 32, key.source);
    Put64(h + 40, key.sourceSize);
    Put64(h + 48, key.rasterizer);
    Put64(h + 56, uint64_t(out.size() - HEADER_BYTES));
    // Must be the last field written, since it covers all the header fields before it.
    Put64(h + 64, Checksum(out));
    return out;
}

std::optional<RasterCache::Kept> RasterCache::Check(const Key& key, std::vector<uint8_t> bytes) {
    // The size test comes first: the header reads and Checksum below rely on it.
    if (bytes.size() < HEADER_BYTES || std::memcmp(bytes.data(), MAGIC, 8) != 0) return std::nullopt;
    const uint8_t* h = bytes.data();
    if (Get32(h + 8) != FORMAT || Get64(h + 56) != bytes.size() - HEADER_BYTES || Get64(h + 64) != Checksum(bytes))
        return std::nullopt;
    if (Get32(h + 20) != uint32_t(key.boxWidth) || Get32(h + 24) != uint32_t(key.boxHeight) ||
        Get64(h + 32) != key.source || Get64(h + 40) != key.sourceSize || Get64(h + 48) != key.rasterizer)
        return std::nullopt;
    const uint32_t w = Get32(h + 12), hgt = Get32(h + 16);
    // The sizes come from the file, so they are bounded before anyone allocates by them: 65536 x
    // 1024 is just allowed, 65536 x 1025 is not. Whether the runs really fill the raster is left
    // to DecodeInto.
    if (w == 0 || hgt == 0 || w > (1u << 16) || hgt > (1u << 16) || size_t(w) * size_t(hgt) > MAX_TEXELS) return std::nullopt;
    Kept kept;
    kept._width = int(w);
    kept._height = int(hgt);
    kept._bytes = std::move(bytes);
    return kept;
}

// `rgba` needs room for every row at `stride`, and both must suit 4-byte alignment, as runs are
// written as uint32_t. After a false return the buffer may be partly filled.
bool RasterCache::Kept::DecodeInto(uint8_t* rgba, size_t stride) const {
    const size_t width = size_t(_width), texels = width * size_t(_height);
    if (texels == 0 || stride < width * 4) return false;
    const uint8_t* p = _bytes.data() + HEADER_BYTES;
    const uint8_t* end = _bytes.data() + _bytes.size();
    size_t at = 0;  // texels written
    // Writes n texels from `src` (a run: the same one n times) across rows.
    auto put = [&](const uint8_t* src, size_t n, bool run) {
        while (n > 0) {
            // A packet may cross rows: at width 10, 8 texels starting at column 7 are split into 3
            // and then 5 on the next row.
            const size_t x = at % width, y = at / width, k = std::min(n, width - x);
            uint8_t* dst = rgba + y * stride + x * 4;
            if (run) {
                uint32_t texel;
                std::memcpy(&texel, src, 4);
                uint32_t* out = reinterpret_cast<uint32_t*>(dst);
                std::fill(out, out + k, texel);
            } else {
                std::memcpy(dst, src, k * 4);
                src += k * 4;
            }
            at += k;
            n -= k;
        }
    };
    while (p < end) {
        if (end - p < 2) return false;
        const uint16_t head = uint16_t(p[0] | (p[1] << 8));
        p += 2;
        // 0x8002 gives 2 + 1 = 3 texels. No packet is empty, so the loop always advances.
        const size_t n = size_t(head & (RUN - 1)) + 1;
        // Tested before anything is written, so a bad length cannot run past the last row.
        if (at + n > texels) return false;
        if (head & RUN) {
            if (end - p < 4) return false;
            put(p, n, true);
            p += 4;
        } else {
            if (size_t(end - p) < 4 * n) return false;
            put(p, n, false);
            p += 4 * n;
        }
    }
    // Packets can end cleanly and still be too few; only an exact fill counts.
    return at == texels;
}

std::optional<RgbaImage> RasterCache::Decode(const Key& key, std::span<const uint8_t> bytes) {
    auto kept = Check(key, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (!kept) return std::nullopt;
    RgbaImage art;
    art.width = kept->width();
    art.height = kept->height();
    art.rgba.resize(size_t(art.width) * size_t(art.height) * 4);
    if (!kept->DecodeInto(art.rgba.data(), size_t(art.width) * 4)) return std::nullopt;
    return art;
}

namespace {
void NoteDamaged(const fs::path& path) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // insert reports true only the first time, so each path is logged once until ResetForTests.
    // The log runs under this mutex, so a log sink must not call back into the cache's locked
    // methods.
    if (s.damaged.insert(path.string()).second)
        Log::Info("the kept raster " + path.string() + " is stale or damaged; the art is drawn again");
}
}  // namespace

std::optional<RasterCache::Kept> RasterCache::Find(const Key& key) {
    const fs::path dir = Directory();
    if (dir.empty()) return std::nullopt;
    const fs::path path = PathOf(key);
    std::vector<uint8_t> bytes;
    try {
        bytes = FileUtil::ReadAll(path, MAX_BYTES);
    } catch (const FileError& e) {
        // A missing file is the normal case on a first run, so it is not logged.
        if (e.code == ENOENT || e.code == ENOTDIR) return std::nullopt;  // not drawn yet
        Log::Warning("the kept raster " + path.string() + " cannot be read (" + e.what() + "); the art is drawn again");
        try {
            FileUtil::ClearAway(path);
        } catch (const FileError&) {
        }
        // A miss is returned whether or not the clearing worked.
        return std::nullopt;
    }
    auto kept = Check(key, std::move(bytes));
    if (!kept) {
        // Stale or damaged: drawn again, and written anew.
        Discard(key);
        return std::nullopt;
    }
    // Used now: the last to go when the cache is pruned.
    (void)::utimensat(AT_FDCWD, path.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
    return kept;
}

// Call it without holding State's mutex: PathOf and NoteDamaged both lock it. A failed removal is
// ignored, since Check or DecodeInto would refuse the entry again.
void RasterCache::Discard(const Key& key) {
    const fs::path path = PathOf(key);
    NoteDamaged(path);
    try {
        FileUtil::Remove(path);
    } catch (const FileError&) {
    }
}

std::optional<RgbaImage> RasterCache::Load(const Key& key) {
    auto kept = Find(key);
    if (!kept) return std::nullopt;
    RgbaImage art;
    art.width = kept->width();
    art.height = kept->height();
    art.rgba.resize(size_t(art.width) * size_t(art.height) * 4);
    // The checksum can match while the runs do not make the raster, so the entry is dropped here
    // too. Callers that use Find and DecodeInto themselves need to do the same.
    if (!kept->DecodeInto(art.rgba.data(), size_t(art.width) * 4)) {
        Discard(key);
        return std::nullopt;
    }
    return art;
}

namespace {
bool Whole(const RgbaImage& art) {
    return art.width > 0 && art.height > 0 && art.rgba.size() == size_t(art.width) * size_t(art.height) * 4;
}
}  // namespace

bool RasterCache::Store(const Key& key, const RgbaImage& art) { return Whole(art) && StoreBytes(key, Encode(key, art)); }

bool RasterCache::StoreBytes(const Key& key, const std::vector<uint8_t>& bytes) {
    State& s = S();
    // Held through the write and the pruning, so no other store in this process adds or removes
    // files meanwhile.
    std::lock_guard storing(s.storeMutex);
    fs::path dir;
    {
        std::lock_guard lock(s.mutex);
        // After one failed write every store stops here, until SetDirectory or ResetForTests
        // clears the flag.
        if (s.dir.empty() || s.storeFailed) return false;
        dir = s.dir;
    }
    // An oversized entry is refused without setting storeFailed, so smaller ones can still be
    // kept.
    if (bytes.size() > MAX_BYTES) return false;
    // Built from the copied `dir` rather than through PathOf, which would read the directory again
    // and might find one set in the meantime.
    const fs::path path = dir / (Hex(key.source) + "-" + std::to_string(key.boxWidth) + "x" + std::to_string(key.boxHeight) +
                                 EXTENSION);
    try {
        // Thrown so that an unusable directory and a failed write share one handler.
        if (!FileUtil::MakeOwnDirectory(dir)) throw FileError("not a directory of this user: " + dir.string(), ENOTDIR);
        FileUtil::ReplaceDurably(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const FileError& e) {
        std::lock_guard lock(s.mutex);
        s.storeFailed = true;
        Log::Warning(std::string("drawn art cannot be kept in ") + dir.string() + " (" + e.what() +
                     "); it is drawn again at each start");
        return false;
    }
    // The entry is already in place, so trouble with pruning is only logged and the store still
    // counts as done.
    try {
        Prune(dir, path);
    } catch (const FileError& e) {
        Log::Warning(std::string("old drawn art in ") + dir.string() + " cannot be removed: " + e.what());
    }
    return true;
}

void RasterCache::StoreSoon(const Key& key, RgbaImage&& art) {
    // Tested before the move, so on this early return the caller's art is untouched.
    if (!Enabled() || !Whole(art)) return;
    auto texels = std::make_shared<RgbaImage>(std::move(art));
    // The job may outlive this call, so it holds its own copy of the key and shares ownership of
    // the texels. Encoding happens on the job as well, which spares the calling thread.
    BackgroundThreads::Start(
        [key, texels] {
            const std::vector<uint8_t> bytes = Encode(key, *texels);
            std::vector<uint8_t>().swap(texels->rgba);  // the window-sized texels go before the write
            StoreBytes(key, bytes);
        },
        {});
}

// The directory is left as set; only the failure flag and the list of logged entries are cleared.
void RasterCache::ResetForTests() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.storeFailed = false;
    s.damaged.clear();
}

}  // namespace Engine
