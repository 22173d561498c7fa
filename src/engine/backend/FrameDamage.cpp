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

uint64_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

long long Area(const PixelRect& r) { return (long long)r.w * r.h; }
bool Empty(const PixelRect& r) { return r.w <= 0 || r.h <= 0; }
PixelRect Union(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}
bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
// What joining two rectangles would draw that neither covers (overlapping ones: nothing to weigh).
long long Waste(const PixelRect& a, const PixelRect& b) {
    if (Overlap(a, b)) return 0;
    return Area(Union(a, b)) - Area(a) - Area(b);
}

// A coordinate cut to whole pixels, outward, held inside [lo, hi]: NaN and huge values too.
int Outward(float v, bool up, int lo, int hi) {
    if (!(v == v)) return up ? hi : lo;
    const float f = up ? std::ceil(v) + 1.0f : std::floor(v) - 1.0f;
    if (f <= float(lo)) return lo;
    if (f >= float(hi)) return hi;
    return int(f);
}

}  // namespace

void FrameDamage::Collect(const DrawList& list, std::vector<Item>& out) {
    out.clear();
    const auto& vs = list.vertices;
    std::vector<uint64_t>& keys = _vertexKeys;
    keys.resize(vs.size());
    static_assert(sizeof(Engine::Vertex) == 8 * sizeof(float));
    for (size_t i = 0; i < vs.size(); ++i) {
        uint64_t w[4];
        std::memcpy(w, &vs[i], sizeof w);
        keys[i] = Mix(Mix(Mix(Mix(0x243f6a8885a308d3ull, w[0]), w[1]), w[2]), w[3]);
    }
    const int nv = int(vs.size());
    for (const DrawCommand& cmd : list.commands) {
        if (cmd.indexCount == 0) continue;
        uint64_t ck = Mix(0x13198a2e03707344ull, cmd.texture);
        PixelRect bounds{0, 0, _width, _height};
        if (cmd.clip) {
            const Rect& c = cmd.clipRect;
            ck = Mix(Mix(Mix(ck, Bits(c.x) << 32 | Bits(c.y)), Bits(c.width) << 32 | Bits(c.height)), 1);
            const int x0 = Outward(c.x, false, 0, _width), y0 = Outward(c.y, false, 0, _height);
            const int x1 = Outward(c.x + c.width, true, 0, _width), y1 = Outward(c.y + c.height, true, 0, _height);
            bounds = {x0, y0, x1 - x0, y1 - y0};
            if (Empty(bounds)) continue;  // clipped away: draws nothing
        }
        const int* idx = list.indices.data() + cmd.firstIndex;
        for (uint32_t t = 0; t + 3 <= cmd.indexCount; t += 3) {
            const int a = idx[t], b = idx[t + 1], c = idx[t + 2];
            Item item;
            item.texture = cmd.texture;
            if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) continue;  // the batcher skips it too
            item.key = Mix(Mix(Mix(ck, keys[size_t(a)]), keys[size_t(b)]), keys[size_t(c)]);
            const Vector2 &p = vs[size_t(a)].position, &q = vs[size_t(b)].position, &r = vs[size_t(c)].position;
            const float minX = std::min({p.x, q.x, r.x}), maxX = std::max({p.x, q.x, r.x});
            const float minY = std::min({p.y, q.y, r.y}), maxY = std::max({p.y, q.y, r.y});
            // Any NaN corner: anywhere.
            const bool unknown = !(p.x == p.x && q.x == q.x && r.x == r.x && p.y == p.y && q.y == q.y && r.y == r.y);
            int x0 = unknown ? 0 : Outward(minX, false, 0, _width), x1 = unknown ? _width : Outward(maxX, true, 0, _width);
            int y0 = unknown ? 0 : Outward(minY, false, 0, _height), y1 = unknown ? _height : Outward(maxY, true, 0, _height);
            x0 = std::max(x0, bounds.x);
            y0 = std::max(y0, bounds.y);
            x1 = std::min(x1, bounds.x + bounds.w);
            y1 = std::min(y1, bounds.y + bounds.h);
            if (x1 <= x0 || y1 <= y0) continue;  // off the window: draws nothing
            item.box = {x0, y0, x1 - x0, y1 - y0};
            out.push_back(item);
        }
    }
}

bool FrameDamage::Changed(const Item& item) const {
    return item.texture && !_changedTextures.empty() && _changedTextures.count(item.texture);
}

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
    rects.erase(rects.begin() + long(bj));
    rects.erase(rects.begin() + long(bi));
    AddRect(rects, u, width, height);
}

bool FrameDamage::MostOf(const std::vector<PixelRect>& rects, int width, int height) {
    long long area = 0;
    for (const PixelRect& r : rects) area += Area(r);
    return double(area) > double(WHOLE_SHARE) * double(width) * double(height);
}

bool FrameDamage::Compare(const DrawList& list, int width, int height, std::vector<PixelRect>& rects) {
    rects.clear();
    const bool sameWindow = _valid && width == _width && height == _height && list.clearColor == _clearColor;
    _width = width;
    _height = height;
    _clearColor = list.clearColor;
    Collect(list, _now);
    if (!sameWindow) {
        _valid = true;
        _changedTextures.clear();
        _last.swap(_now);
        return false;
    }
    const std::vector<Item>& was = _last;
    const std::vector<Item>& now = _now;
    const size_t m = was.size(), n = now.size();
    // The same triangles at both ends (most of a frame) need no table.
    size_t p = 0;
    while (p < m && p < n && was[p].key == now[p].key && !Changed(now[p])) ++p;
    size_t s = 0;
    while (s < m - p && s < n - p && was[m - 1 - s].key == now[n - 1 - s].key && !Changed(now[n - 1 - s])) ++s;
    const size_t oldCount = m - p - s, newCount = n - p - s;

    // The old middle's triangles by key, each key's in order; the new middle's matched to them in
    // order (the k-th of a key to the k-th).
    size_t slots = 16;
    while (slots < 2 * oldCount) slots *= 2;
    _table.assign(slots, -1);
    _slotKeys.resize(slots);
    _nextSame.assign(oldCount, -1);
    for (size_t k = oldCount; k-- > 0;) {
        const Item& it = was[p + k];
        if (Changed(it)) continue;
        size_t slot = size_t(it.key) & (slots - 1);
        while (_table[slot] != -1 && _slotKeys[slot] != it.key) slot = (slot + 1) & (slots - 1);
        if (_table[slot] == -1) _slotKeys[slot] = it.key;
        _nextSame[k] = _table[slot] >= 0 ? _table[slot] : -1;
        _table[slot] = int(k);
    }
    _matched.assign(newCount, -1);
    for (size_t j = 0; j < newCount; ++j) {
        const Item& it = now[p + j];
        if (Changed(it)) continue;
        size_t slot = size_t(it.key) & (slots - 1);
        while (_table[slot] != -1 && _slotKeys[slot] != it.key) slot = (slot + 1) & (slots - 1);
        if (_table[slot] < 0) continue;  // new, or every old one of its key taken (-2)
        _matched[j] = _table[slot];
        const int next = _nextSame[size_t(_table[slot])];
        _table[slot] = next >= 0 ? next : -2;
    }
    // The longest run of matches in the same order: those keep their pixels.
    _tails.clear();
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
    for (int j = _tails.empty() ? -1 : _tails.back(); j >= 0; j = _before[size_t(j)]) {
        _keptNew[size_t(j)] = 1;
        _keptOld[size_t(_matched[size_t(j)])] = 1;
    }
    bool whole = false;
    for (size_t j = 0; j < newCount && !whole; ++j) {
        if (_keptNew[j]) continue;
        AddRect(rects, now[p + j].box, width, height);
        whole = rects.size() == 1 && Area(rects[0]) == (long long)width * height;
    }
    for (size_t k = 0; k < oldCount && !whole; ++k) {
        if (_keptOld[k]) continue;
        AddRect(rects, was[p + k].box, width, height);
        whole = rects.size() == 1 && Area(rects[0]) == (long long)width * height;
    }
    _changedTextures.clear();
    _last.swap(_now);
    if (whole || MostOf(rects, width, height)) {
        rects.clear();
        return false;
    }
    return true;
}

}  // namespace Engine
