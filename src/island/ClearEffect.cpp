#include "island/ClearEffect.h"

#include <algorithm>
#include <cmath>
#include <string>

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
    float x = (t - start) / (end - start);
    return x < rise ? x / rise : 1 - (x - rise) / (1 - rise);
}
}  // namespace

void ClearEffect::Awake() {
    Transform* t = transform();
    Image* glow = Piece("Glow", t, 2 * ringRadius, Image::Shape::Circle);
    glow->color = ringColor.WithAlpha(0);
    _glow = Ref<Image>(glow);
    Image* ring = Piece("Ring", t, 2 * ringRadius, Image::Shape::Circle);
    ring->color = Color(1, 1, 1, 0);
    ring->outline.enabled = true;
    ring->outline.width = 14;
    ring->outline.color = ringColor;
    _ring = Ref<Image>(ring);
    for (int i = 0; i < SPARKLES; ++i) {
        // Spread evenly round the object with a little jitter, staggered in time.
        float angle = (90.0f + 360.0f * float(i) / SPARKLES + float((i * 37) % 23) - 11) * Mathf::Deg2Rad;
        Sparkle s;
        s.size = 26.0f + float((i * 13) % 4) * 8;
        s.delay = 0.12f * float(i % 6) + 0.05f * float(i / 6);
        s.speed = 150 + float((i * 29) % 5) * 30;
        s.direction = {std::cos(angle), std::sin(angle) * 0.8f + 0.5f};
        Image* image = Piece("Sparkle" + std::to_string(i), t, s.size, Image::Shape::RoundedRect);
        image->cornerRadius = s.size * 0.2f;
        image->color = sparkleColor.WithAlpha(0);
        image->transform()->SetLocalRotationZ(45);  // a diamond
        s.image = Ref<Image>(image);
        _sparkles.push_back(s);
    }
    Pose();
}

void ClearEffect::OnEnable() {
    _elapsed = 0;
    Pose();
}

void ClearEffect::Update() {
    if (_elapsed >= LENGTH) return;
    _elapsed = std::min(LENGTH, _elapsed + Time::unscaledDeltaTime());
    Pose();
}

void ClearEffect::Pose() {
    float t = _elapsed;
    // The ring spreads over 1.4 s while it fades; a soft glow swells and settles beneath it.
    if (Image* ring = _ring.Get()) {
        float k = EaseOutCubic(t / 1.4f);
        float s = 0.15f + 0.85f * k;
        ring->transform()->SetLocalScale({s, s, 1});
        ring->outline.width = 6 + 14 * (1 - k);
        ring->outline.color = ringColor.WithAlpha(ringColor.a * Envelope(t, 0, 1.4f, 0.15f));
        ring->SetVerticesDirty();
    }
    if (Image* glow = _glow.Get()) {
        float s = 0.3f + 0.5f * EaseOutCubic(t / 1.0f);
        glow->transform()->SetLocalScale({s, s, 1});
        glow->color = ringColor.WithAlpha(0.35f * Envelope(t, 0, 2.2f, 0.2f));
    }
    // Sparkles rise outward, slowing, and fade; the last has faded well before the end.
    for (Sparkle& s : _sparkles) {
        Image* image = s.image.Get();
        if (!image) continue;
        float local = t - s.delay;
        float life = 1.6f;
        float x = std::clamp(local / life, 0.0f, 1.0f);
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
