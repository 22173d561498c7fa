#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// Where a root canvas is laid out: the game's canvas, the strip kept below it (UISystem's bottom
// inset), or the whole window, letter-box bars and strip included.
enum class CanvasArea { Game, BottomInset, Window };

// The root of a UI tree drawn in canvas space (the reference resolution, y up, origin lower-left).
// Canvases draw by sorting layer ("Default" under "UI"), then sortingOrder, then hierarchy order.
// A nested canvas draws with its parent unless it overrides the sorting.
class Canvas : public UIBehaviour {
public:
    bool overrideSorting = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    CanvasArea area = CanvasArea::Game;

    Kind uiKind() const override { return Kind::Canvas; }
    // A canvas with no canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Whether this canvas draws on its own (a root, or a nested canvas that overrides sorting).
    bool drawsSeparately() const { return isRootCanvas() || overrideSorting; }
    // Order of a sorting layer: "Default" 0, "UI" 1; unknown names count as "Default".
    static int SortingLayerIndex(const std::string& name);
    // Window pixels per canvas unit.
    float scaleFactor() const;

protected:
    void OnEnable() override;
};

// How the canvas maps onto the window: the reference resolution, and whether the width (0) or the
// height (1) decides the scale, blended in log space between.
class CanvasScaler : public Component {
public:
    Vector2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;
    float ScaleFactorFor(Vector2 screenSize) const;
};

// Alpha, interactivity and raycast blocking for a subtree: alphas multiply down the tree, and any
// false flag above wins (unless a group ignores its parents' groups).
class CanvasGroup : public UIBehaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    Kind uiKind() const override { return Kind::CanvasGroup; }

    // What the groups on `object` and above it add up to.
    static float InheritedAlpha(const GameObject* object);
    static bool InheritedInteractable(const GameObject* object);
    static bool InheritedBlocksRaycasts(const GameObject* object);
};

}  // namespace Engine
