#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/DrawList.h"
#include "engine/backend/DrawBatches.h"

namespace Engine {

// What changed on screen from one frame's draw list to the next: the pixels a partial redraw
// must cover. Each triangle is keyed by what it draws and where (its corners, colours, texture
// coordinates, texture and clip). The triangles both frames draw in the same order keep their
// pixels; the rest (added, removed, changed, drawn in another order, or sampling a texture whose
// texels changed) are the damage: their bounds, cut outward to whole pixels and a pixel more,
// merged into a few rectangles. Outside those every pixel is covered by the same triangles in
// the same order as before, so it holds what a full redraw would write.
class FrameDamage {
public:
    using PixelRect = Batching::PixelRect;

    // At most this many rectangles: more are merged, the pair that wastes least first.
    static constexpr int MAX_RECTS = 6;
    // Damage over this share of the window is drawn whole.
    static constexpr float WHOLE_SHARE = 0.6f;

    // The next comparison finds everything changed (the first frame; the window's pixels lost).
    void Invalidate() { _valid = false; }
    // The texels of a texture changed (or it is gone): whatever samples it is damage.
    void TextureChanged(TextureId id) { _changedTextures[id].whole = true; }
    // Texels `texels` of a `width` × `height` texture changed: what samples them, or a texel
    // beside them (filtering), is damage.
    void TextureChanged(TextureId id, int width, int height, PixelRect texels);

    // Compares `list` with the list of the last call and keeps it for the next. False: the frame
    // is to be drawn whole (the first one, a new size, an invalidation, most of it changed); else
    // `rects` holds the damage, disjoint rectangles inside the window (none: nothing changed).
    bool Compare(const DrawList& list, int width, int height, std::vector<PixelRect>& rects);

    // The triangles of the list last compared that draw inside `rects`, in their order, with the
    // list's vertices and clear colour: what a redraw limited to those rectangles needs.
    void Select(const DrawList& list, const std::vector<PixelRect>& rects, DrawList& out);

    // Adds `r` (cut to the window) to `rects` and merges as Compare does: overlapping or nearly
    // touching rectangles become one, and past MAX_RECTS the cheapest pair is joined.
    static void AddRect(std::vector<PixelRect>& rects, PixelRect r, int width, int height);
    // Whether `rects` cover too much of width × height to be worth drawing in part.
    static bool MostOf(const std::vector<PixelRect>& rects, int width, int height);

private:
    struct Item {
        uint64_t key;
        PixelRect box;
        TextureId texture;
        uint32_t command;  // in the list
        uint32_t first;    // its first index in the list
    };
    // A vertex's key and its place cut outward to whole pixels inside the window.
    struct Corner {
        uint64_t key;
        int x0, y0, x1, y1;
    };
    void Collect(const DrawList& list, std::vector<Item>& out);
    // Whether the triangle samples changed texels (a new triangle of `list`).
    bool Changed(const Item& item, const DrawList& list) const;

    bool _valid = false;
    int _width = 0, _height = 0;
    Color _clearColor;
    std::vector<Item> _last, _now;
    struct TexelChanges {
        bool whole = false;
        int width = 0, height = 0;
        std::vector<PixelRect> regions;
    };
    std::unordered_map<TextureId, TexelChanges> _changedTextures;
    // Reused from frame to frame.
    std::vector<Corner> _corners;
    std::vector<uint64_t> _slotKeys;
    std::vector<int> _remap, _table, _nextSame, _matched, _tails, _before;
    std::vector<char> _keptNew, _keptOld;
};

}  // namespace Engine
