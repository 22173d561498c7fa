/*
 * Answers questions about a UI tree by walking from an object up through its parents: which canvas
 * is the root, and what the canvas groups add up to. The three group queries share ForGroups and
 * start from 1 or true, which is what an object without groups gets.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/ui/UISystem.h"

namespace Engine {

namespace detail {
void RegisterCanvas(Canvas* canvas);
}

static GameObject* ParentObject(const GameObject* g) {
    Transform* p = g->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// Disabled canvases above don't count, so a nested canvas is a root while those over it are off.
bool Canvas::isRootCanvas() const {
    for (GameObject* g = ParentObject(gameObject()); g; g = ParentObject(g))
        if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Goes all the way up and keeps the last match, the topmost enabled canvas.
    for (GameObject* g = ParentObject(gameObject()); g; g = ParentObject(g))
        if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

int Canvas::SortingLayerIndex(const std::string& name) { return name == "UI" ? 1 : 0; }

float Canvas::scaleFactor() const { return UISystem::CanvasScale(); }

void Canvas::OnEnable() { detail::RegisterCanvas(this); }

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Blending logarithms makes 0.5 the geometric mean: a screen twice the reference width and
    // just its height gives 2^0.5, about 1.41.
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Mathf::LerpUnclamped(lw, lh, Mathf::Clamp01(matchWidthOrHeight)));
}

template <class F>
static void ForGroups(const GameObject* object, F f) {
    for (const GameObject* g = object; g; g = ParentObject(g)) {
        bool stop = false;
        for (auto& c : g->components()) {
            UIBehaviour* ub = c->AsUIBehaviour();
            if (!ub || ub->uiKind() != UIBehaviour::Kind::CanvasGroup) continue;
            auto* cg = static_cast<CanvasGroup*>(ub);
            // A skipped group doesn't stop the walk either, even with ignoreParentGroups set.
            if (!cg->enabled() || cg->IsDestroyed()) continue;
            f(*cg);
            if (cg->ignoreParentGroups) stop = true;
        }
        // Checked after the whole object, so the ignoring group and others beside it still count.
        if (stop) return;
    }
}

float CanvasGroup::InheritedAlpha(const GameObject* object) {
    float a = 1;
    // 0.5 under 0.5 gives 0.25, or 0.5 when the lower group ignores its parents.
    ForGroups(object, [&](CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::InheritedInteractable(const GameObject* object) {
    bool on = true;
    ForGroups(object, [&](CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::InheritedBlocksRaycasts(const GameObject* object) {
    bool on = true;
    ForGroups(object, [&](CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace Engine
