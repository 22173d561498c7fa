#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/backend/Backend.h"

namespace Engine {

// Rasters of vector art kept on disk between runs, so a start reads the island's texels instead
// of drawing them again. An entry is found by what makes its texels: the source document's
// bytes (a hash and the length), the box it was drawn for and the rasteriser's name. Each file
// holds one raster, run-length coded, under a checksum; an entry that is stale (another source,
// size or rasteriser) or damaged (a bad checksum, cut short) is never used: it is drawn again and
// written anew. Files are written through the durable file layer (a temporary renamed into
// place), at most MAX_SIZES sizes of one source and MAX_BYTES in all are kept, the ones used
// longest ago going first. A directory that cannot be written is one log line; the art is then
// drawn at every start.
class RasterCache {
public:
    struct Key {
        uint64_t source = 0, sourceSize = 0;  // the document's hash and length
        int boxWidth = 0, boxHeight = 0;      // the box it is drawn for
        uint64_t rasterizer = 0;              // the hash of the rasteriser's name
        bool operator==(const Key&) const = default;
    };
    static Key KeyOf(std::span<const uint8_t> source, int boxWidth, int boxHeight, std::string_view rasterizerName);

    // Where entries are kept (created when the first is written); empty: nothing is kept.
    static void SetDirectory(const std::filesystem::path& dir);
    static std::filesystem::path Directory();
    static bool Enabled() { return !Directory().empty(); }
    // The file of a key's entry.
    static std::filesystem::path PathOf(const Key& key);

    // An entry read and checked (its header, key and checksum), its texels still coded.
    class Kept {
    public:
        int width() const { return _width; }
        int height() const { return _height; }
        // Decodes the texels into RGBA8 rows `stride` bytes apart; false when the runs do not
        // make the raster (the entry is then of no use).
        bool DecodeInto(uint8_t* rgba, size_t stride) const;

    private:
        friend class RasterCache;
        std::vector<uint8_t> _bytes;
        int _width = 0, _height = 0;
    };
    // The entry kept for the key; nothing when there is none, or it is stale or damaged (then
    // the file is removed, with a line in the log).
    static std::optional<Kept> Find(const Key& key);
    // An entry whose texels turned out unusable: removed, with a line in the log.
    static void Discard(const Key& key);
    // Find, decoded.
    static std::optional<RgbaImage> Load(const Key& key);
    // Writes the key's entry now, on this thread, then prunes; false (logged once) when it could
    // not be written.
    static bool Store(const Key& key, const RgbaImage& art);
    // The same on a background job, which takes the texels; nothing is kept once the jobs are
    // being stopped at exit.
    static void StoreSoon(const Key& key, RgbaImage&& art);

    // The file's bytes for a raster, and the raster back from them when they are whole and of
    // this key (nothing otherwise).
    static std::vector<uint8_t> Encode(const Key& key, const RgbaImage& art);
    static std::optional<RgbaImage> Decode(const Key& key, std::span<const uint8_t> bytes);
    // The header and checksum of an entry's bytes checked against the key.
    static std::optional<Kept> Check(const Key& key, std::vector<uint8_t> bytes);
    // A 64-bit hash of bytes (not a secure one: it tells damage and other sources apart).
    static uint64_t Hash(std::span<const uint8_t> bytes, uint64_t seed = 0);

    static constexpr uintmax_t MAX_BYTES = 24u << 20;
    static constexpr int MAX_SIZES = 3;
    static constexpr size_t HEADER_BYTES = 72;
    static constexpr const char* EXTENSION = ".raster";

private:
    static bool StoreBytes(const Key& key, const std::vector<uint8_t>& bytes);

public:
    // For tests: forget the logged problems, so each test sees its own line.
    static void ResetForTests();
};

}  // namespace Engine
