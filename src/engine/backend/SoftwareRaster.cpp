#include "engine/backend/SoftwareRaster.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

namespace Engine::SoftwareRaster {

namespace {

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define WI_RASTER_AVX2 1
// Eight pixels at a time, the same arithmetic as the four-at-a-time loop below; for processors
// that have it (the full-screen dims and scrims are most of a frame's blending).
__attribute__((target("avx2"))) int BlendRowAvx2(uint32_t* row, int count, uint32_t pixel, uint32_t a) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i src = _mm256_add_epi16(
        _mm256_mullo_epi16(_mm256_unpacklo_epi8(_mm256_set1_epi32(int(pixel)), zero), _mm256_set1_epi16(short(a))),
        _mm256_set1_epi16(128));
    const __m256i inv = _mm256_set1_epi16(short(255 - a));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
        __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), inv), src);
        __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), inv), src);
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), _mm256_packus_epi16(lo, hi));
    }
    return x;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

}  // namespace

void FillRow(uint32_t* row, int count, uint32_t pixel) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i p = _mm_set1_epi32(int(pixel));
    for (; x + 8 <= count; x += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), p);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x + 4), p);
    }
#endif
    for (; x < count; ++x) row[x] = pixel;
}

void BlendRow(uint32_t* row, int count, uint32_t pixel, int alpha) {
    if (alpha <= 0 || count <= 0) return;
    if (alpha >= 255) {
        FillRow(row, count, pixel);
        return;
    }
    const uint32_t a = uint32_t(alpha);
    int x = 0;
#if defined(WI_RASTER_AVX2)
    if (HasAvx2()) x = BlendRowAvx2(row, count, pixel, a);
#endif
#if defined(__SSE2__)
    // Four pixels at a time in 16-bit lanes, the same arithmetic as Blend.
    const __m128i zero = _mm_setzero_si128();
    const __m128i src = _mm_add_epi16(
        _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_set1_epi32(int(pixel)), zero), _mm_set1_epi16(short(a))),
        _mm_set1_epi16(128));
    const __m128i invA = _mm_set1_epi16(short(255 - a));
    for (; x + 4 <= count; x += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), invA), src);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), invA), src);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < count; ++x) row[x] = Blend(row[x], pixel, a);
}

namespace {

void Span(const Target& t, int y, int x0, int x1, uint32_t pixel, int alpha) {
    uint32_t* row = t.pixels + static_cast<long>(y) * t.stride;
    if (t.hiddenCount == 0) BlendRow(row + x0, x1 - x0, pixel, alpha);
    else ForVisible(t, y, x0, x1, [&](int a, int b) { BlendRow(row + a, b - a, pixel, alpha); });
}

long long FloorDiv(long long n, long long d) {  // d > 0
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

}  // namespace

void FillRect(const Target& t, int x, int y, int w, int h, uint32_t pixel, int alpha) {
    if (alpha <= 0) return;
    const int xa = std::max(x, t.x0), xb = std::min(x + w, t.x1);
    const int ya = std::max(y, t.y0), yb = std::min(y + h, t.y1);
    if (xa >= xb) return;
    for (int row = ya; row < yb; ++row) Span(t, row, xa, xb, pixel, alpha);
}

void FillTriangle(const Target& t, const int xs[3], const int ys[3], uint32_t pixel, int alpha) {
    if (alpha <= 0) return;
    // Doubled coordinates: corners at even numbers, pixel centres at odd ones.
    long long X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        X[i] = 2LL * xs[i];
        Y[i] = 2LL * ys[i];
    }
    long long area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) return;
    if (area < 0) {
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
    }
    int bx0 = std::min({xs[0], xs[1], xs[2]}), bx1 = std::max({xs[0], xs[1], xs[2]});
    int by0 = std::min({ys[0], ys[1], ys[2]}), by1 = std::max({ys[0], ys[1], ys[2]});
    bx0 = std::max(bx0, t.x0);
    bx1 = std::min(bx1, t.x1);
    by0 = std::max(by0, t.y0);
    by1 = std::min(by1, t.y1);
    if (bx0 >= bx1 || by0 >= by1) return;

    // Edge a→b keeps the centres p where dx·(py − ay) − dy·(px − ax) ≥ 0; a centre exactly on the
    // edge belongs to it only on one side of the triangle (the rule SDL's rasterizer follows), so
    // of two triangles sharing an edge, which run along it in opposite directions, one takes it.
    // With px = 2x + 1 the edge function of a row is c − 2·dy·x, so each edge bounds the row's x
    // by floor(c / (2·|dy|)); c grows by 2·dx a row, and the quotient is stepped, not divided.
    struct Edge {
        int kind;           // +1: bounds x from above, −1: from below, 0: a whole row in or out
        long long c, m;     // c of the first row (then of the current one, for kind 0); m = 2·|dy|
        long long q, r;     // floor(c / m) and its remainder
        long long qs, rs;   // the same for the step of c from one row to the next
        long long cs;       // the step of c (rows along the edge)
    } edges[3];
    const long long py0 = 2LL * by0 + 1;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const long long dx = X[j] - X[i], dy = Y[j] - Y[i];
        const long long bias = (dy < 0 || (dy == 0 && dx > 0)) ? 0 : -1;
        Edge& e = edges[i];
        e.c = dx * (py0 - Y[i]) - dy * (1 - X[i]) + bias;
        e.cs = 2 * dx;
        e.kind = dy > 0 ? 1 : dy < 0 ? -1 : 0;
        if (e.kind == 0) continue;
        e.m = 2 * (dy > 0 ? dy : -dy);
        // From above x ≤ floor(c / m); from below (dy < 0) x ≥ ceil(−c / m) = −floor(c / m).
        e.q = FloorDiv(e.c, e.m);
        e.r = e.c - e.q * e.m;
        e.qs = FloorDiv(e.cs, e.m);
        e.rs = e.cs - e.qs * e.m;
    }
    for (int y = by0; y < by1; ++y) {
        long long lo = bx0, hi = bx1 - 1;  // the pixels of the row inside every edge
        for (Edge& e : edges) {
            if (e.kind == 0) {
                if (e.c < 0) lo = hi + 1;
                e.c += e.cs;
                continue;
            }
            if (e.kind > 0) hi = std::min(hi, e.q);
            else lo = std::max(lo, -e.q);
            e.q += e.qs;
            e.r += e.rs;
            if (e.r >= e.m) {
                e.r -= e.m;
                ++e.q;
            }
        }
        if (lo <= hi) Span(t, y, int(lo), int(hi) + 1, pixel, alpha);
    }
}

}  // namespace Engine::SoftwareRaster
