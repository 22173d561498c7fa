/*
 * Finds which parts of the window differ between two successive draw lists and picks out the
 * triangles needed to repaint them. Compare has Collect reduce a list to keyed, clipped triangles,
 * strips the ends both frames share, matches the middle by key, and feeds the boxes of what lost
 * its place to AddRect. That list then becomes the reference for the next call; Select reads the
 * same reference, so it must be given the list last compared. Texture changes pile up until
 * Compare drops them, so they have to be reported before the frame that shows them is compared.
 */
#include "engine/backend/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {

using PixelRect = Batching::PixelRect;

// Two rectangles closer than this (the area a union would add) are drawn as one.
constexpr long long NEAR_AREA = 32 * 32;

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v * 0xbf58476d1ce4e5b9ull;
    h = (h << 27 | h >> 37) * 0x94d049bb133111ebull;
    return h ^ (h >> 31);
}

// `by` has to stay within 1..63: at 0 the right shift would be by 64, which is undefined.
uint64_t Rotl(uint64_t v, int by) { return v << by | v >> (64 - by); }

// Four words in one key: each multiplied apart (independent of the others, so quick), then mixed.
uint64_t Key4(uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
    // A different multiplier and rotation per word make the position count, so the same three
    // corners listed in another order give another key.
    const uint64_t h = a * 0x9e3779b97f4a7c15ull ^ Rotl(b * 0xc2b2ae3d27d4eb4full, 17) ^
                       Rotl(c * 0x165667b19e3779f9ull, 31) ^ Rotl(d * 0xd6e8feb86659fd93ull, 47);
    return Mix(h, 0x27d4eb2f165667c5ull);
}

// Compares floats by bit pattern: 0.0 and -0.0 count as different, which costs only some extra
// damage, and a NaN equals itself when its bits do.
uint64_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

long long Area(const PixelRect& r) { return (long long)r.w * r.h; }
PixelRect Union(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}
bool Overlap(const PixelRect& a, const PixelRect& b) {
    // Strict on both axes, so rectangles that only share an edge do not overlap.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
// What joining two rectangles would draw that neither covers (overlapping ones: nothing to weigh).
long long Waste(const PixelRect& a, const PixelRect& b) {
    if (Overlap(a, b)) return 0;
    // Two 10 × 10 squares with a 10 pixel gap between them: the union is 30 × 10, so 300 - 100 -
    // 100 = 100 pixels wasted, well under NEAR_AREA.
    return Area(Union(a, b)) - Area(a) - Area(b);
}

// A coordinate cut to whole pixels, outward and a pixel more, held inside [lo, hi]: NaN and huge
// values too. (No floor or ceil: without SSE4.1 they are calls.)
[[gnu::always_inline]] inline int Outward(float v, bool up, int lo, int hi) {
    if (!(v == v)) return up ? hi : lo;
    // These two returns also keep the cast below in range, as converting a float that does not fit
    // an int is undefined.
    if (v <= float(lo) - 2.0f) return lo;
    if (v >= float(hi) + 2.0f) return hi;
    const int i = int(v);  // toward zero
    // The cast drops the fraction, so the comparison restores the floor or ceil and the last 1 is
    // the spare pixel: 10.5 gives 9 downward and 12 upward, 10.0 gives 9 and 11.
    const int f = up ? i + (v > float(i)) + 1 : i - (v < float(i)) - 1;
    return f < lo ? lo : f > hi ? hi : f;
}

}  // namespace

void FrameDamage::Collect(const DrawList& list, std::vector<Item>& out) {
    out.clear();
    const auto& vs = list.vertices;
    _corners.resize(vs.size());
    static_assert(sizeof(Engine::Vertex) == 8 * sizeof(float));
    for (size_t i = 0; i < vs.size(); ++i) {
        uint64_t w[4];
        // The vertex's eight floats are read as four 64-bit words, so a change in any bit of it
        // changes the key. The assertion above guards this copy against a vertex of another size.
        std::memcpy(w, &vs[i], sizeof w);
        Corner& c = _corners[i];
        c.key = Key4(w[0], w[1], w[2], w[3]);
        const Vector2 p = vs[i].position;
        if (p.x == p.x && p.y == p.y) {
            c.x0 = Outward(p.x, false, 0, _width);
            c.x1 = Outward(p.x, true, 0, _width);
            c.y0 = Outward(p.y, false, 0, _height);
            c.y1 = Outward(p.y, true, 0, _height);
        } else {
            c = {c.key, 0, 0, _width, _height};  // NaN: anywhere
        }
    }
    const int nv = int(vs.size());
    for (size_t ci = 0; ci < list.commands.size(); ++ci) {
        const DrawCommand& cmd = list.commands[ci];
        if (cmd.indexCount == 0) continue;
        // The key starts from texture and clip only. The command's number and index range stay out
        // of it, so a triangle still matches after moving to another place in the list.
        uint64_t ck = Mix(0x13198a2e03707344ull, cmd.texture);
        int bx0 = 0, by0 = 0, bx1 = _width, by1 = _height;
        if (cmd.clip) {
            const Rect& c = cmd.clipRect;
            ck = Mix(Mix(Mix(ck, Bits(c.x) << 32 | Bits(c.y)), Bits(c.width) << 32 | Bits(c.height)), 1);
            // Rounded outward like the corners, so a box may be too large but does not cut off
            // drawn pixels. A clip of no width at x = 10 still spans 9 to 11; the skip below
            // catches clips well off the window.
            bx0 = Outward(c.x, false, 0, _width);
            by0 = Outward(c.y, false, 0, _height);
            bx1 = Outward(c.x + c.width, true, 0, _width);
            by1 = Outward(c.y + c.height, true, 0, _height);
            if (bx1 <= bx0 || by1 <= by0) continue;  // clipped away: draws nothing
        }
        const int* idx = list.indices.data() + cmd.firstIndex;
        // One or two indices left over at the end form no triangle and are ignored. The command's
        // range must lie inside the index list, as only the vertex numbers are checked.
        for (uint32_t t = 0; t + 3 <= cmd.indexCount; t += 3) {
            const int a = idx[t], b = idx[t + 1], c = idx[t + 2];
            if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) continue;  // names no vertex: nothing drawn
            const Corner &p = _corners[size_t(a)], &q = _corners[size_t(b)], &r = _corners[size_t(c)];
            const int x0 = std::max(std::min({p.x0, q.x0, r.x0}), bx0), x1 = std::min(std::max({p.x1, q.x1, r.x1}), bx1);
            const int y0 = std::max(std::min({p.y0, q.y0, r.y0}), by0), y1 = std::min(std::max({p.y1, q.y1, r.y1}), by1);
            if (x1 <= x0 || y1 <= y0) continue;  // off the window: draws nothing
            Item item;
            // From here on equal keys stand for identical triangles: the vertices themselves are
            // not compared again.
            item.key = Key4(ck, p.key, q.key, r.key);
            item.texture = cmd.texture;
            item.box = {x0, y0, x1 - x0, y1 - y0};
            item.command = uint32_t(ci);
            item.first = cmd.firstIndex + t;
            out.push_back(item);
        }
    }
}

void FrameDamage::Select(const DrawList& list, const std::vector<PixelRect>& rects, DrawList& out) {
    out.Clear();
    out.clearColor = list.clearColor;
    // Only the vertices the chosen triangles use, in their first use's order.
    _remap.assign(list.vertices.size(), -1);
    // The items hold positions in the compared list, not copies of its vertices. Triangles are
    // passed on whole and may reach outside `rects`, so the redraw still has to clip to them.
    for (const Item& it : _last) {
        bool in = false;
        // A single flag for all rectangles, so a triangle that meets several of them is emitted
        // once and not blended twice.
        for (const PixelRect& r : rects) in = in || Overlap(it.box, r);
        if (!in || it.command >= list.commands.size() || size_t(it.first) + 3 > list.indices.size()) continue;
        const DrawCommand& cmd = list.commands[it.command];
        out.Begin(cmd.texture, cmd.clip, cmd.clipRect);
        int tri[3];
        for (int k = 0; k < 3; ++k) {
            const int v = list.indices[size_t(it.first) + size_t(k)];
            int& to = _remap[size_t(v)];
            // -1 marks a vertex not copied yet; later triangles that share it reuse the new index.
            if (to < 0) {
                to = int(out.vertices.size());
                out.vertices.push_back(list.vertices[size_t(v)]);
            }
            tri[k] = to;
        }
        out.AddTriangle(tri[0], tri[1], tri[2]);
    }
}

void FrameDamage::TextureChanged(TextureId id, int width, int height, PixelRect texels) {
    TexelChanges& c = _changedTextures[id];
    if (c.whole) return;
    // Regions are kept in texels of one size, so a different size makes them incomparable and the
    // whole texture counts as changed. So does a 65th region, which bounds the search in Changed.
    if (width <= 0 || height <= 0 || (!c.regions.empty() && (c.width != width || c.height != height)) ||
        c.regions.size() >= 64) {
        c.whole = true;
        return;
    }
    c.width = width;
    c.height = height;
    c.regions.push_back(texels);
}

// Reads the texture coordinates through the item's first index, so `item` must have been collected
// from this very `list`; an item of the previous frame would point at unrelated indices.
bool FrameDamage::Changed(const Item& item, const DrawList& list) const {
    if (!item.texture || _changedTextures.empty()) return false;
    auto it = _changedTextures.find(item.texture);
    if (it == _changedTextures.end()) return false;
    const TexelChanges& c = it->second;
    if (c.whole) return true;
    // The texels the triangle's texture coordinates span, and one more each way.
    float u0 = 1e30f, v0 = 1e30f, u1 = -1e30f, v1 = -1e30f;
    for (int k = 0; k < 3; ++k) {
        const Vector2 uv = list.vertices[size_t(list.indices[size_t(item.first) + size_t(k)])].uv;
        if (!(uv.x == uv.x && uv.y == uv.y)) return true;
        u0 = std::min(u0, uv.x);
        u1 = std::max(u1, uv.x);
        v0 = std::min(v0, uv.y);
        v1 = std::max(v1, uv.y);
    }
    // For a texture 64 texels wide, u from 0.25 to 0.5 is 16 to 32, widened to 15 to 33. The
    // limits reach 2 past the texture so that spans at its border keep their extra texel.
    const PixelRect span{Outward(u0 * float(c.width), false, -2, c.width + 2), Outward(v0 * float(c.height), false, -2, c.height + 2),
                         0, 0};
    const int x1 = Outward(u1 * float(c.width), true, -2, c.width + 2), y1 = Outward(v1 * float(c.height), true, -2, c.height + 2);
    const PixelRect texels{span.x, span.y, x1 - span.x, y1 - span.y};
    for (const PixelRect& r : c.regions)
        if (Overlap(texels, r)) return true;
    return false;
}

// Expects `rects` to be disjoint and at most MAX_RECTS long, and leaves it so. Their order is not
// kept.
void FrameDamage::AddRect(std::vector<PixelRect>& rects, PixelRect r, int width, int height) {
    const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    const int x1 = std::min(width, r.x + r.w), y1 = std::min(height, r.y + r.h);
    if (x1 <= x0 || y1 <= y0) return;
    r = {x0, y0, x1 - x0, y1 - y0};
    for (;;) {
        // Joined with whatever it overlaps or nearly touches, again until nothing is left to join.
        bool joined = false;
        for (size_t i = 0; i < rects.size(); ++i) {
            if (Waste(rects[i], r) > NEAR_AREA) continue;
            // The grown rectangle may now reach ones already passed over, hence the restart from
            // the beginning. Each join removes an entry, so the loop ends.
            r = Union(rects[i], r);
            rects[i] = rects.back();
            rects.pop_back();
            joined = true;
            break;
        }
        if (!joined) break;
    }
    rects.push_back(r);
    if (rects.size() <= size_t(MAX_RECTS)) return;
    size_t bi = 0, bj = 1;
    long long best = -1;
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const long long w = Waste(rects[i], rects[j]);
            if (best < 0 || w < best) {
                best = w;
                bi = i;
                bj = j;
            }
        }
    const PixelRect u = Union(rects[bi], rects[bj]);
    // The higher index goes first; erasing `bi` before it would shift `bj` by one.
    rects.erase(rects.begin() + long(bj));
    rects.erase(rects.begin() + long(bi));
    // The union may now touch other rectangles, so it goes through the merging again. Seven
    // entries less two, plus this one, is at most six, so the call does not recurse further.
    AddRect(rects, u, width, height);
}

bool FrameDamage::MostOf(const std::vector<PixelRect>& rects, int width, int height) {
    long long area = 0;
    // The sum equals the covered area only because the rectangles are disjoint.
    for (const PixelRect& r : rects) area += Area(r);
    return double(area) > double(WHOLE_SHARE) * double(width) * double(height);
}

bool FrameDamage::Compare(const DrawList& list, int width, int height, std::vector<PixelRect>& rects) {
    rects.clear();
    const bool sameWindow = _valid && width == _width && height == _height && list.clearColor == _clearColor;
    _width = width;
    _height = height;
    _clearColor = list.clearColor;
    // Collect cuts boxes to _width and _height, so both must be set before it runs, and
    // `sameWindow` worked out before they are overwritten.
    Collect(list, _now);
    if (!sameWindow) {
        _valid = true;
        // A whole redraw samples the textures afresh, so the pending changes are settled by it.
        _changedTextures.clear();
        _last.swap(_now);
        return false;
    }
    const std::vector<Item>& was = _last;
    const std::vector<Item>& now = _now;
    const size_t m = was.size(), n = now.size();
    // The same triangles at both ends (most of a frame) need no table.
    size_t p = 0;
    while (p < m && p < n && was[p].key == now[p].key && !Changed(now[p], list)) ++p;
    // The limits m - p and n - p keep the tail from counting triangles already in the head. Old A
    // B C D against new A C D: p = 1, s = 2, leaving B as the old middle and an empty new one.
    size_t s = 0;
    while (s < m - p && s < n - p && was[m - 1 - s].key == now[n - 1 - s].key && !Changed(now[n - 1 - s], list)) ++s;
    const size_t oldCount = m - p - s, newCount = n - p - s;

    // The old middle's triangles by key, each key's in order; the new middle's matched to them in
    // order (the k-th of a key to the k-th).
    size_t slots = 16;
    while (slots < 2 * oldCount) slots *= 2;
    // A slot holds -1 when empty, the first unused old triangle of its key, or -2 when those are
    // used up. With at least twice as many slots as old triangles a probe always meets an empty
    // one, and the power of two lets a mask replace the modulo.
    _table.assign(slots, -1);
    _slotKeys.resize(slots);
    _nextSame.assign(oldCount, -1);
    // Runs backward because each triangle is put at the head of its key's chain, which leaves the
    // chains in ascending order.
    for (size_t k = oldCount; k-- > 0;) {
        const Item& it = was[p + k];
        size_t slot = size_t(it.key) & (slots - 1);
        while (_table[slot] != -1 && _slotKeys[slot] != it.key) slot = (slot + 1) & (slots - 1);
        if (_table[slot] == -1) _slotKeys[slot] = it.key;
        _nextSame[k] = _table[slot] >= 0 ? _table[slot] : -1;
        _table[slot] = int(k);
    }
    _matched.assign(newCount, -1);
    for (size_t j = 0; j < newCount; ++j) {
        const Item& it = now[p + j];
        if (Changed(it, list)) continue;  // its match, if any, stays unmatched too
        size_t slot = size_t(it.key) & (slots - 1);
        while (_table[slot] != -1 && _slotKeys[slot] != it.key) slot = (slot + 1) & (slots - 1);
        if (_table[slot] < 0) continue;  // new, or every old one of its key taken (-2)
        _matched[j] = _table[slot];
        const int next = _nextSame[size_t(_table[slot])];
        // Not -1: an emptied slot would end the probe early for other keys stored beyond it.
        _table[slot] = next >= 0 ? next : -2;
    }
    // The longest run of matches in the same order: those keep their pixels.
    _tails.clear();
    // _tails[k] is the new triangle that ends a run of k + 1 matches with the lowest old position;
    // _before links it to its predecessor. Old A B C, new C A B: the matches are 2, 0, 1, the run
    // kept is A B, and C becomes damage.
    _before.assign(newCount, -1);
    for (size_t j = 0; j < newCount; ++j) {
        if (_matched[j] < 0) continue;
        const int o = _matched[j];
        auto at = std::lower_bound(_tails.begin(), _tails.end(), o,
                                   [&](int tail, int value) { return _matched[size_t(tail)] < value; });
        if (at != _tails.begin()) _before[j] = *(at - 1);
        if (at == _tails.end()) _tails.push_back(int(j));
        else *at = int(j);
    }
    _keptNew.assign(newCount, 0);
    _keptOld.assign(oldCount, 0);
    // Only the last tail's chain is the longest run, so it is followed backward from there.
    for (int j = _tails.empty() ? -1 : _tails.back(); j >= 0; j = _before[size_t(j)]) {
        _keptNew[size_t(j)] = 1;
        _keptOld[size_t(_matched[size_t(j)])] = 1;
    }
    bool whole = false;
    for (size_t j = 0; j < newCount && !whole; ++j) {
        if (_keptNew[j]) continue;
        // Both places count: here the box where a triangle is drawn now, in the next loop the one
        // where an old triangle no longer is.
        AddRect(rects, now[p + j].box, width, height);
        whole = rects.size() == 1 && Area(rects[0]) == (long long)width * height;
    }
    for (size_t k = 0; k < oldCount && !whole; ++k) {
        if (_keptOld[k]) continue;
        AddRect(rects, was[p + k].box, width, height);
        whole = rects.size() == 1 && Area(rects[0]) == (long long)width * height;
    }
    _changedTextures.clear();
    // `was` and `now` refer to these two vectors, so the swap has to come after their last use.
    _last.swap(_now);
    if (whole || MostOf(rects, width, height)) {
        // The new list is already stored, so the next frame can be compared in part even though
        // this one is drawn whole.
        rects.clear();
        return false;
    }
    return true;
}

}  // namespace Engine
