#pragma once
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

namespace Engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Something that sets sizes and positions of rects each frame, before drawing. Controllers run
// shallow first, the horizontal axis of all of them before the vertical one.
class LayoutController : public UIBehaviour {
public:
    virtual void SetLayout(int axis) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class LayoutGroup : public LayoutController, public ILayoutElement {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    ILayoutElement* AsLayoutElement() override { return this; }
    // The children that take part (active, not ignoring layout), in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;

protected:
    // Places a child along one axis at `pos` (from the parent's top or left edge) with `size`.
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    void SetChildAlongAxisKeepSize(RectTransform* child, int axis, float pos);
    float AlignmentOnAxis(int axis) const;  // 0 start, 0.5 middle, 1 end
    float StartOffset(int axis, float requiredSpace) const;
};

// A row (horizontal) or column (vertical) of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    void SetLayout(int axis) override;
    float minWidth() override { return Total(0, false); }
    float minHeight() override { return Total(1, false); }
    float preferredWidth() override { return Total(0, true); }
    float preferredHeight() override { return Total(1, true); }
    float flexibleWidth() override;
    float flexibleHeight() override;
    void LayoutSizes(int axis, float& min, float& preferred, float& flexible) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}
    float Total(int axis, bool preferred);
    // The minimum and preferred size of the children along `axis`, in one pass over them.
    void Totals(int axis, float& min, float& preferred);
    void ChildSizes(RectTransform* child, int axis, bool control, bool expand, float& min, float& pref, float& flex);
    bool _vertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Children in cells of one size, filled row by row from the start corner.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout(int axis) override;
    float minWidth() override { return preferredWidth(); }
    float minHeight() override { return preferredHeight(); }
    float preferredWidth() override;
    float preferredHeight() override;

    // Columns and rows for the current children and width.
    void GridSize(int& columns, int& rows);
};

// Resizes its own rect to the preferred (or minimum) size of its content: the text or layout
// group on the same object.
class ContentSizeFitter : public LayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout(int axis) override;
};

// Runs layout now.
struct LayoutRebuilder {
    // Lays out every active controller under (and on) `rect`.
    static void ForceRebuild(RectTransform* rect);
    // Lays out every active controller of the loaded scenes (the UI system does this each frame).
    static void RebuildAll();
};

}  // namespace Engine
