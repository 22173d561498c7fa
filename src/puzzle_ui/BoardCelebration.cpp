/*
 * Celebrates a board with a wave of scale pulses over its found cells and rising, fading sparkles
 * above them. Play records each cell's resting scale and start time, then starts Run, which makes
 * the sparkles and moves everything by one shared clock. Stop ends the routine, restores the
 * scales and destroys the sparkles; it serves the natural end, a restart and disabling alike.
 */
#include "puzzle_ui/BoardCelebration.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Accessibility.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "puzzle_ui/WordBoard.h"
#include "ui_style/Style.h"

namespace Pelloran {

namespace {
constexpr float PI = 3.14159265f;
// Used both to find and to create the layer, so later plays reuse the first one.
constexpr const char* LAYER_NAME = "Celebration";

struct SparkleMotion {
    Engine::Vector2 start;
    float delay = 0;
    float life = 0;
};
}  // namespace

// An entry whose object is gone or marked destroyed is not counted, so the result can be below the
// list's size.
int BoardCelebration::SparkleCount() const {
    return int(std::count_if(_sparkles.begin(), _sparkles.end(), [](const Engine::Ref<Engine::GameObject>& r) {
        const Engine::GameObject* g = r.Get();
        return g && !g->IsDestroyed();
    }));
}

void BoardCelebration::Play(const std::vector<WordBoardCell*>& cells, float seconds) {
    // Must come before the scales are read below: a cell caught in mid-pulse would otherwise have
    // its enlarged scale recorded as its resting one.
    Stop();
    _pulses.clear();
    // A wave from left to right: each cell starts by where it stands across the board.
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    for (WordBoardCell* c : cells) {
        if (!c || c->CurrentState != WordBoardCell::State::Found) continue;
        const float x = c->rect()->WorldRect().center().x;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        // The delay field holds the cell's world x for now; the loop below turns it into seconds.
        _pulses.push_back({c, c->transform()->localScale().x, x});
    }
    const float total = std::max(0.0f, seconds - MARGIN);
    // Starts are spread over the time one pulse leaves free, so the rightmost cell ends at total.
    // If the share were 0.4 and total 2, starts would run from 0 to 1.2 and each pulse last 0.8.
    const float spread = total * (1 - PULSE_SHARE);
    // Cells in a single column have no width to divide by, so they all start at once. With x from
    // 100 to 300, a cell at 200 starts after half the spread.
    for (Pulse& p : _pulses) p.delay = maxX > minX ? (p.delay - minX) / (maxX - minX) * spread : 0;
    // With reduced motion the full board shows itself: no pulse, no sparkles.
    if (total <= 0 || !isActiveAndEnabled() || Engine::Accessibility::ReducedMotion()) {
        _pulses.clear();
        return;
    }
    _routine = StartRoutine(Run(total));
}

Engine::Routine BoardCelebration::Run(float total) {
    MakeSparkles(total);
    std::vector<SparkleMotion> motions;
    for (const auto& r : _sparkles) {
        // A missing sparkle still gets an entry, so motions and _sparkles keep matching by index.
        Engine::GameObject* g = r.Get();
        const Engine::Vector3 at = g ? g->transform()->localPosition() : Engine::Vector3{};
        // Each sparkle rises and fades in the second half of a life of half the time, started at random.
        const float life = total * 0.5f;
        motions.push_back({{at.x, at.y}, Engine::Random::Range(0.0f, total - life), life});
    }
    const float pulse = total * PULSE_SHARE;
    float t = 0;
    while (true) {
        co_await Engine::NextFrame();
        // Capped at total, so the last frame reaches the end of each pulse however long that frame
        // was.
        t = std::min(total, t + Engine::Time::deltaTime());
        for (const Pulse& p : _pulses) {
            WordBoardCell* cell = p.cell.Get();
            if (!cell) continue;
            // Stays 0 until the cell's delay has passed and 1 after its pulse. The sine is 0 at
            // both ends and peaks at 0.5, so the cell returns to its own scale.
            const float k = std::clamp((t - p.delay) / pulse, 0.0f, 1.0f);
            const float s = p.scale * (1 + PULSE_SCALE * std::sin(PI * k));
            cell->transform()->SetLocalScale({s, s, 1});
        }
        for (size_t i = 0; i < _sparkles.size() && i < motions.size(); ++i) {
            Engine::GameObject* g = _sparkles[i].Get();
            if (!g) continue;
            const SparkleMotion& m = motions[i];
            const float k = std::clamp((t - m.delay) / m.life, 0.0f, 1.0f);
            const float rise = 1 - (1 - k) * (1 - k);  // eases out
            g->transform()->SetLocalPosition({m.start.x, m.start.y + SPARKLE_RISE * rise, 0});
            const float size = 0.6f + 0.4f * k;
            g->transform()->SetLocalScale({size, size, 1});
            // Transparent before its delay and after its life, and fully opaque halfway, at k =
            // 0.5.
            if (auto* image = g->GetComponent<Engine::Image>()) image->color = image->color.WithAlpha(std::sin(PI * k));
        }
        if (t >= total) break;
    }
    _routine = {};  // over: Stop only puts things back
    Stop();
}

void BoardCelebration::MakeSparkles(float total) {
    (void)total;
    // Without pulses there is no cell to draw from, and the random index below would have no
    // element to refer to.
    if (_pulses.empty()) return;
    Engine::Transform* layer = transform()->Find(LAYER_NAME);
    if (!layer) {
        Engine::GameObject* g = Engine::GameObject::CreateUI(LAYER_NAME, transform());
        g->rectTransform()->Stretch();
        layer = g->transform();
    }
    layer->SetAsLastSibling();  // over the cells
    for (int k = 0; k < SPARKLES; ++k) {
        const Pulse& p = _pulses[size_t(Engine::Random::Range(0, int(_pulses.size())))];
        WordBoardCell* cell = p.cell.Get();
        // A cell that has gone costs its sparkle, so there may be fewer than SPARKLES.
        if (!cell) continue;
        const Engine::Rect r = cell->rect()->WorldRect();
        const Engine::Vector2 world{r.x + Engine::Random::Value() * r.width, r.y + Engine::Random::Value() * r.height};
        // The random point is in world space, but the sparkle is placed in the layer's own space.
        const Engine::Vector2 local = layer->InverseTransformPoint(world);
        Engine::GameObject* g = Engine::GameObject::CreateUI("Sparkle", layer);
        Engine::RectTransform* rt = g->rectTransform();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = {SPARKLE_SIZE, SPARKLE_SIZE};
        rt->SetLocalPosition({local.x, local.y, 0});
        rt->SetLocalRotationZ(45);  // a diamond
        rt->SetLocalScale({0.6f, 0.6f, 1});
        auto* image = g->AddComponent<Engine::Image>();
        image->SetRounded(6);
        // Even ones are white, odd ones gold. Alpha 0 keeps them unseen until Run fades them in.
        image->color = (k % 2 == 0 ? Style::Palette::WHITE : Style::Palette::GOLD).WithAlpha(0);
        // Keeps the sparkles from taking taps meant for the cells beneath.
        image->raycastTarget = false;
        _sparkles.emplace_back(g);
    }
}

// The routine ends first, so it cannot scale a cell again after the reset. With both lists empty,
// a repeated call changes nothing.
void BoardCelebration::Stop() {
    if (_routine) StopRoutine(_routine);
    _routine = {};
    for (const Pulse& p : _pulses)
        if (WordBoardCell* cell = p.cell.Get()) cell->transform()->SetLocalScale({p.scale, p.scale, 1});
    _pulses.clear();
    for (const auto& r : _sparkles)
        if (Engine::GameObject* g = r.Get()) Engine::Destroy(g);
    _sparkles.clear();
}

// Keeps cells from staying enlarged when the board is disabled in mid-pulse.
void BoardCelebration::OnDisable() { Stop(); }

}  // namespace Pelloran
