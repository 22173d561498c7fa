/*
 * Draws a short celebration from generated shapes (a glow, a ring mesh and a set of sparkles), all
 * posed from one clock. Awake builds the pieces fully transparent, OnEnable rewinds _elapsed, and
 * Update advances it and calls Pose, which works out positions, scales and alphas from _elapsed
 * and each piece's fixed values. Because no pose depends on the one before, a reactivated effect
 * replays from the start and a long frame only skips ahead.
 */
#include "island/ClearEffect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Accessibility.h"
#include "engine/FrameRequest.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace Mivaro {

using namespace Engine;

namespace {
Image* Piece(const std::string& name, Transform* parent, float size, Image::Shape shape) {
    GameObject* g = GameObject::CreateUI(name, parent);
    RectTransform* rt = g->rectTransform();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {size, size};
    auto* image = g->AddComponent<Image>();
    image->shape = shape;
    image->raycastTarget = false;
    return image;
}
float EaseOutCubic(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float u = 1 - t;
    return 1 - u * u * u;
}
// 0 → 1 → 0 over [start, end], rising over the first `rise` of it: a fade, never a blink.
float Envelope(float t, float start, float end, float rise) {
    if (t <= start || t >= end) return 0;
    // With the glow's values (0 to 2.4 s, rise 0.2) the peak is at 0.48 s; at 1.44 s x is 0.6,
    // which gives 1 − 0.4 / 0.8 = 0.5.
    float x = (t - start) / (end - start);
    return x < rise ? x / rise : 1 - (x - rise) / (1 - rise);
}
}  // namespace

void SoftRing::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    float outer = std::min(r.width, r.height) * 0.5f;
    float t = std::clamp(thickness, 1.0f, outer);
    // Each of the 72 steps round the circle adds three vertices, at the inner edge, the middle and
    // the outer edge, with alpha 0, full and 0; blending between them makes the soft edges without
    // a texture.
    const float radii[3] = {outer - t, outer - t * 0.5f, outer};
    const float alphas[3] = {0, 1, 0};
    const int segments = 72;
    Vector2 c = r.center();
    int base = vh.currentVertCount();
    for (int i = 0; i < segments; ++i) {
        float a = 2 * Mathf::PI * float(i) / segments;
        Vector2 d{std::cos(a), std::sin(a)};
        for (int k = 0; k < 3; ++k) vh.AddVert(c + d * radii[k], color.WithAlpha(color.a * alphas[k]));
    }
    for (int i = 0; i < segments; ++i) {
        // The modulo joins the last segment to the first: for i = 71, b is base again. Adding base
        // keeps the indices right when the helper already holds vertices.
        int a = base + i * 3, b = base + ((i + 1) % segments) * 3;
        for (int k = 0; k < 2; ++k) {
            vh.AddTriangle(a + k, b + k, b + k + 1);
            vh.AddTriangle(a + k, b + k + 1, a + k + 1);
        }
    }
}

void ClearEffect::Awake() {
    Transform* t = transform();
    Image* glow = Piece("Glow", t, 2 * ringRadius, Image::Shape::Circle);
    glow->color = ringColor.WithAlpha(0);
    _glow = Ref<Image>(glow);
    GameObject* ringObject = GameObject::CreateUI("Ring", t);
    RectTransform* ringRect = ringObject->rectTransform();
    ringRect->anchorMin = ringRect->anchorMax = ringRect->pivot = {0.5f, 0.5f};
    ringRect->sizeDelta = {2 * ringRadius, 2 * ringRadius};
    auto* ring = ringObject->AddComponent<SoftRing>();
    ring->raycastTarget = false;
    ring->color = ringColor.WithAlpha(0);
    _ring = Ref<SoftRing>(ring);
    for (int i = 0; i < SPARKLES; ++i) {
        // Spread evenly round the object with a little jitter, staggered in time.
        float angle = (90.0f + 360.0f * float(i) / SPARKLES + float((i * 37) % 23) - 11) * Mathf::Deg2Rad;
        Sparkle s;
        s.size = 34.0f + float((i * 13) % 4) * 10;
        // Two nearly overlapping waves of six: sparkle 7 waits 0.12 + 0.05 = 0.17 s, and sparkle
        // 11 waits longest, 0.6 + 0.05 = 0.65 s. With a life of 1.6 s it ends at 2.25 s, inside
        // LENGTH; longer delays or lives must still fit.
        s.delay = 0.12f * float(i % 6) + 0.05f * float(i / 6);
        s.speed = 150 + float((i * 29) % 5) * 30;
        s.direction = {std::cos(angle), std::sin(angle) * 0.8f + 0.5f};
        Image* image = Piece("Sparkle" + std::to_string(i), t, s.size, Image::Shape::RoundedRect);
        image->cornerRadius = s.size * 0.08f;
        image->color = sparkleColor.WithAlpha(0);
        image->outline.enabled = true;
        image->outline.width = s.size * 0.16f;
        image->outline.color = sparkleRim;
        image->transform()->SetLocalRotationZ(45);  // a diamond
        s.image = Ref<Image>(image);
        _sparkles.push_back(s);
    }
    Pose();
}

void ClearEffect::OnEnable() {
    _elapsed = 0;
    Pose();
    FrameRequest::Next();
}

void ClearEffect::Update() {
    if (_elapsed >= LENGTH) return;
    // Unscaled time keeps the pace the same whatever the time scale is. The cap makes the last
    // pose land exactly on LENGTH, after which no more frames are requested.
    _elapsed = std::min(LENGTH, _elapsed + Time::unscaledDeltaTime());
    Pose();
    if (_elapsed < LENGTH) FrameRequest::Next();
}

void ClearEffect::Pose() {
    float t = _elapsed;
    if (Engine::Accessibility::ReducedMotion()) {
        // No ring, no sparkles: a still glow fades in and out behind the rebuilt object.
        if (SoftRing* ring = _ring.Get()) ring->color = ringColor.WithAlpha(0);
        if (Image* glow = _glow.Get()) {
            glow->transform()->SetLocalScale({0.8f, 0.8f, 1});
            glow->color = ringColor.WithAlpha(0.4f * Envelope(t, 0, 2.4f, 0.2f));
        }
        // Cleared here too, since the setting is read on each pose and may change while sparkles
        // are showing.
        for (Sparkle& s : _sparkles)
            if (Image* image = s.image.Get()) image->color = sparkleColor.WithAlpha(0);
        return;
    }
    // The ring spreads over 1.4 s while it fades; a soft glow swells and settles beneath it.
    if (SoftRing* ring = _ring.Get()) {
        float k = EaseOutCubic(t / 1.6f);
        float s = 0.15f + 0.85f * k;
        ring->transform()->SetLocalScale({s, s, 1});
        // Thickness is in the ring's own units and shrinks with its scale: 90 at scale 0.15 shows
        // as 13.5, and the full-size ring ends at 50.
        ring->thickness = 90 - 40 * k;
        ring->color = ringColor.WithAlpha(ringColor.a * Envelope(t, 0, 1.6f, 0.12f));
    }
    if (Image* glow = _glow.Get()) {
        float s = 0.3f + 0.5f * EaseOutCubic(t / 1.0f);
        glow->transform()->SetLocalScale({s, s, 1});
        glow->color = ringColor.WithAlpha(0.4f * Envelope(t, 0, 2.4f, 0.2f));
    }
    // Sparkles rise outward, slowing, and fade; the last has faded well before the end.
    for (Sparkle& s : _sparkles) {
        Image* image = s.image.Get();
        if (!image) continue;
        float local = t - s.delay;
        float life = 1.6f;
        // Until its delay has passed a sparkle's local time is negative: x is held at 0 and
        // Envelope returns 0, so it waits unseen at its starting distance.
        float x = std::clamp(local / life, 0.0f, 1.0f);
        // Before direction is applied, this runs from 60 to 300 for the slowest sparkle (150 ×
        // 1.6) and to 492 for the fastest (270 × 1.6).
        float d = 60 + s.speed * EaseOutCubic(x) * 1.6f;
        auto* rt = image->rectTransform();
        rt->anchoredPosition = {s.direction.x * d, s.direction.y * d + 40 * x};
        float scale = 0.6f + 0.6f * std::sin(std::min(1.0f, x) * Mathf::PI);
        image->transform()->SetLocalScale({scale, scale, 1});
        image->transform()->SetLocalRotationZ(45 + 90 * x);
        image->color = sparkleColor.WithAlpha(Envelope(local, 0, life, 0.2f));
    }
}

}  // namespace Mivaro
