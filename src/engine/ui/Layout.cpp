/*
 * Sizes and places UI rects by letting registered controllers write anchors, sizes and positions
 * into RectTransforms. Enabling a controller adds it to one shared list and disabling it takes it
 * out; a rebuild picks the active ones from that list, sorts them by depth and runs the horizontal
 * pass before the vertical one. Groups ask each child for its minimum, preferred and flexible
 * size, then divide their own rect among the children, while the fitter turns the same figures
 * into the size of its own rect. The order matters because each step reads rects that earlier
 * steps have written.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/UISystem.h"

namespace Engine {

namespace {
// Built on first use and shared by registration and rebuilds. Its refs can turn null when a
// controller goes away, so Run drops those before it dereferences any.
std::vector<Ref<LayoutController>>& Controllers() {
    static std::vector<Ref<LayoutController>> list;
    return list;
}

// Returns a reference so callers can assign to one axis; AxisOf takes a copy and therefore also
// works on temporaries such as size().
float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float AxisOf(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// Counts the transform itself, so a root has depth 1 and null has 0. Only the order of the results
// matters.
int Depth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent()) ++d;
    return d;
}

// A null `under` means no filter: every active controller runs.
void Run(RectTransform* under) {
    auto& list = Controllers();
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<LayoutController>& r) { return !r; }), list.end());
    struct Item {
        LayoutController* c;
        int depth;
        bool group;
    };
    // A separate list, so a SetLayout that enables or disables a controller cannot invalidate the
    // loop. It holds raw pointers, so SetLayout must not delete one.
    std::vector<Item> items;
    for (auto& r : list) {
        LayoutController* c = r.Get();
        if (!c->isActiveAndEnabled() || c->gameObject()->IsDestroyed()) continue;
        if (under && !c->transform()->IsChildOf(under)) continue;
        items.push_back({c, Depth(c->transform()), dynamic_cast<LayoutGroup*>(c) != nullptr});
    }
    if (items.empty()) return;
    // Parents before children; on one object the fitter before the group it sizes.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        // Controllers that tie on both keys keep the order in which they were enabled, because the
        // sort is stable.
        return !a.group && b.group;
    });
    // Every width is final before any height is asked for, so a height may depend on a width, as
    // in a grid whose columns wrap.
    for (int axis = 0; axis < 2; ++axis)
        for (auto& i : items) i.c->SetLayout(axis);
}

}  // namespace

// What the layout elements on one object say about each size, the highest priority winning.
void LayoutUtility::GetSizes(RectTransform* rect, int axis, float& min, float& preferred, float& flexible) {
    // The three sizes are decided separately, so one element can win the minimum while another
    // supplies the preferred size. A null rect leaves all of them at 0.
    float value[3] = {0, 0, 0};
    int priority[3] = {-1000000, -1000000, -1000000};
    if (rect)
        for (auto& c : rect->gameObject()->components()) {
            ILayoutElement* e = c->AsLayoutElement();
            if (!e || c->IsDestroyed() || !c->enabled() || e->ignoresLayout()) continue;
            float v[3];
            e->LayoutSizes(axis, v[0], v[1], v[2]);
            const int p = e->layoutPriority();
            for (int k = 0; k < 3; ++k) {
                // A negative size means the element has no say in it. With min 0 and preferred 80
                // at priority 0, and min 50 and preferred -1 at priority 1, the result is min 50
                // and preferred 80.
                if (v[k] < 0) continue;
                if (p > priority[k]) {
                    priority[k] = p;
                    value[k] = v[k];
                } else if (p == priority[k]) {
                    // At equal priority the larger request wins, so component order does not
                    // matter.
                    value[k] = std::max(value[k], v[k]);
                }
            }
        }
    min = value[0];
    // Callers rely on preferred never being below the minimum, also when the two come from
    // different elements.
    preferred = std::max(value[0], value[1]);
    flexible = value[2];
}

float LayoutUtility::GetMinSize(RectTransform* rect, int axis) {
    float min, pref, flex;
    GetSizes(rect, axis, min, pref, flex);
    return min;
}

float LayoutUtility::GetPreferredSize(RectTransform* rect, int axis) {
    float min, pref, flex;
    GetSizes(rect, axis, min, pref, flex);
    return pref;
}

float LayoutUtility::GetFlexibleSize(RectTransform* rect, int axis) {
    float min, pref, flex;
    GetSizes(rect, axis, min, pref, flex);
    return flex;
}

// One enabled element asking to be ignored is enough to take the whole object out. Unlike
// GetSizes, this needs a non-null rect.
bool LayoutUtility::IgnoresLayout(RectTransform* rect) {
    for (auto& c : rect->gameObject()->components())
        if (ILayoutElement* e = c->AsLayoutElement(); e && c->enabled() && e->ignoresLayout()) return true;
    return false;
}

void LayoutController::OnEnable() {
    auto& list = Controllers();
    // A second entry would make the controller run twice in each pass.
    for (auto& r : list)
        if (r.Get() == this) return;
    list.push_back(this);
}

void LayoutController::OnDisable() {
    auto& list = Controllers();
    list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<LayoutController>& r) { return r.Get() == this; }),
               list.end());
}

// ---- LayoutGroup ------------------------------------------------------------------------------

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (auto& child : transform()->children()) {
        if (!child->activeInHierarchy() || child->IsDestroyed()) continue;
        RectTransform* rt = child->rectTransform();
        // The null test comes first because IgnoresLayout dereferences the rect. Objects without a
        // RectTransform take no part.
        if (!rt || LayoutUtility::IgnoresLayout(rt)) continue;
        out.push_back(rt);
    }
    return out;
}

// Relies on the alignment values being numbered row by row, three to a row: 5 gives 5 % 3 = 2, so
// 1 across, and 5 / 3 = 1, so 0.5 down.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = int(childAlignment);
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

// `requiredSpace` excludes padding, which is added here. In a width of 200 with padding 10 on both
// sides, 100 of content leaves a surplus of 80; centred, it starts at 10 + 40 = 50. Content that
// is too large gives a negative surplus and, unless aligned to the start, moves back past the
// padding.
float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
    float required = requiredSpace + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = AxisOf(rectTransform()->rect().size(), axis);
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    // Children are placed from the parent's upper-left corner.
    Axis(child->anchorMin, axis) = axis == 0 ? 0.0f : 1.0f;
    Axis(child->anchorMax, axis) = axis == 0 ? 0.0f : 1.0f;
    // With both anchors at one point on this axis, sizeDelta is the size itself.
    Axis(child->sizeDelta, axis) = size;
    // anchoredPosition locates the pivot, and y points up while `pos` runs down. For pos 20, size
    // 40 and a centred pivot, x becomes 40 and y becomes -40.
    Axis(child->anchoredPosition, axis) =
        axis == 0 ? pos + size * child->pivot.x : -pos - size * (1 - child->pivot.y);
}

void LayoutGroup::SetChildAlongAxisKeepSize(RectTransform* child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, AxisOf(child->sizeDelta, axis));
}

// ---- Horizontal / vertical -------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, bool control, bool expand, float& min,
                                                 float& pref, float& flex) {
    // An uncontrolled child reports its present size as both minimum and preferred, so shrinking
    // the group never changes its slot.
    if (!control) {
        min = pref = AxisOf(child->sizeDelta, axis);
        flex = 0;
    } else {
        LayoutUtility::GetSizes(child, axis, min, pref, flex);
    }
    // Forced expansion gives every child at least one share of spare room; a child that asks for
    // more keeps its larger share.
    if (expand) flex = std::max(flex, 1.0f);
}

float HorizontalOrVerticalLayoutGroup::Total(int axis, bool preferred) {
    float min, pref;
    Totals(axis, min, pref);
    return preferred ? pref : min;
}

void HorizontalOrVerticalLayoutGroup::LayoutSizes(int axis, float& min, float& preferred, float& flexible) {
    // One call fills both values, where asking for them separately would walk the children twice.
    Totals(axis, min, preferred);
    flexible = axis == 0 ? flexibleWidth() : flexibleHeight();
}

void HorizontalOrVerticalLayoutGroup::Totals(int axis, float& min, float& preferred) {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // True when `axis` runs across the line of children: the height of a row or the width of a
    // column.
    bool alongOther = _vertical != (axis == 1);
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    float totalMin = 0, totalPref = 0;
    auto children = LayoutChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        float mn, pf, fx;
        ChildSizes(children[i], axis, control, expand, mn, pf, fx);
        // Across the line the largest child decides; along it sizes add up with spacing between
        // neighbours. Three children of 20 with spacing 5 and padding 10 in total need 60 + 10 +
        // 10 = 80.
        if (alongOther) {
            totalMin = std::max(totalMin, mn);
            totalPref = std::max(totalPref, pf);
        } else {
            totalMin += mn + (i > 0 ? spacing : 0);
            totalPref += pf + (i > 0 ? spacing : 0);
        }
    }
    totalMin += pad;
    min = totalMin;
    preferred = std::max(totalMin, totalPref + pad);
}

// Negative, so GetSizes skips it and another element on the object can supply the flexible size.
float HorizontalOrVerticalLayoutGroup::flexibleWidth() { return -1; }
float HorizontalOrVerticalLayoutGroup::flexibleHeight() { return -1; }

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    RectTransform* self = rectTransform();
    if (!self) return;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float size = AxisOf(self->rect().size(), axis);
    float align = AlignmentOnAxis(axis);
    bool alongOther = _vertical != (axis == 1);
    auto children = LayoutChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();

    if (alongOther) {
        float inner = size - pad;
        for (RectTransform* child : children) {
            float mn, pf, fx;
            ChildSizes(child, axis, control, expand, mn, pf, fx);
            // Both upper bounds are at least `mn`, as std::clamp requires. With size 200 and
            // padding 20, a child of min 50 and preferred 100 gets 100, or the full inner 180 if
            // flexible. If the inner space is below the minimum, the child keeps its minimum and
            // overflows.
            float required = std::clamp(inner, mn, fx > 0 ? std::max(mn, size) : std::max(mn, pf));
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its size and is aligned within its slot: 40 wide in a slot of
                // 180, centred, it moves by 70.
                float offset = (required - AxisOf(child->sizeDelta, axis)) * align;
                SetChildAlongAxisKeepSize(child, axis, start + offset);
            }
        }
        return;
    }

    float totalMin = 0, totalPref = 0, totalFlex = 0;
    struct Sizes {
        float min, pref, flex;
    };
    std::vector<Sizes> sizes(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        float mn, pf, fx;
        ChildSizes(children[i], axis, control, expand, mn, pf, fx);
        sizes[i] = {mn, pf, fx};
        totalMin += mn + (i > 0 ? spacing : 0);
        totalPref += pf + (i > 0 ? spacing : 0);
        totalFlex += fx;
    }
    totalMin += pad;
    totalPref = std::max(totalMin, totalPref + pad);

    float pos = axis == 0 ? padding.left : padding.top;
    float flexMultiplier = 0;
    float surplus = size - totalPref;
    if (surplus > 0) {
        // Without flexible children the spare room goes around the block as alignment, which also
        // avoids dividing by zero. The padding is taken off because StartOffset adds it again.
        if (totalFlex == 0)
            pos = StartOffset(axis, totalPref - pad);
        else
            flexMultiplier = surplus / totalFlex;
    }
    // How far children grow from minimum to preferred. With totals of 100 and 200 and a size of
    // 150 this is 0.5, so a child of 20 to 60 gets 40. Below the total minimum it stays 0 and the
    // children overflow.
    float minMaxLerp = totalMin != totalPref ? Mathf::Clamp01((size - totalMin) / (totalPref - totalMin)) : 0;
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* child = children[i];
        const auto [mn, pf, fx] = sizes[i];
        // The flexible part is nonzero only when there is a surplus, and then the first part is
        // already the preferred size. A surplus of 100 over shares of 1 and 3 adds 25 and 75.
        float childSize = Mathf::LerpUnclamped(mn, pf, minMaxLerp) + fx * flexMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offset = (childSize - AxisOf(child->sizeDelta, axis)) * align;
            SetChildAlongAxisKeepSize(child, axis, pos + offset);
        }
        // Advances by the slot, not by the child's own size, so uncontrolled children stay evenly
        // spread.
        pos += childSize + spacing;
    }
}

// ---- Grid -------------------------------------------------------------------------------------

void GridLayoutGroup::GridSize(int& columns, int& rows) {
    int n = int(LayoutChildren().size());
    Rect r = rectTransform()->rect();
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = std::max(1, constraintCount);
        // Division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        cellsY = std::max(1, (n + cellsX - 1) / cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = std::max(1, constraintCount);
        cellsX = std::max(1, (n + cellsY - 1) / cellsY);
    } else {
        float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
        // The last cell has no spacing after it, so one spacing is added to the width: 320 holds
        // (320 + 10) / 110 = 3 cells of 100 with spacing 10. The small addition keeps an exact fit
        // from rounding down, and a step of zero or less gives one column.
        cellsX = stepX > 0 ? std::max(1, int(std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) / stepX))) : 1;
        cellsY = stepY > 0 ? std::max(1, int(std::floor((r.height - padding.vertical() + spacing.y + 0.001f) / stepY))) : 1;
    }
    if (startAxis == Axis::Horizontal) {
        // No more columns than children, so alignment works on the occupied width and not on empty
        // cells.
        columns = std::clamp(cellsX, 1, std::max(1, n));
        rows = std::clamp(cellsY, 1, std::max(1, (n + cellsX - 1) / cellsX));
        // Every child must get a cell, even outside the rect. For 10 children where 3 by 2 cells
        // fit, 6 is too few, so the rows grow to 4.
        if (constraint != Constraint::Flexible || rows * columns < n) rows = std::max(1, (n + columns - 1) / columns);
    } else {
        // The same with the axes swapped: rows are settled first and columns grow to hold the
        // rest.
        rows = std::clamp(cellsY, 1, std::max(1, n));
        columns = std::clamp(cellsX, 1, std::max(1, (n + cellsY - 1) / cellsY));
        if (constraint != Constraint::Flexible || rows * columns < n) columns = std::max(1, (n + rows - 1) / rows);
    }
}

float GridLayoutGroup::preferredWidth() {
    int n = int(LayoutChildren().size());
    // A flexible grid aims for a square and does not read its current width, so a fitter's result
    // cannot feed back into it: 10 children give 4 columns.
    int cols = constraint == Constraint::FixedColumnCount ? std::max(1, constraintCount)
               : constraint == Constraint::FixedRowCount  ? std::max(1, (n + constraintCount - 1) / std::max(1, constraintCount))
                                                          : std::max(1, int(std::ceil(std::sqrt(float(n)))));
    return padding.horizontal() + (cellSize.x + spacing.x) * float(cols) - spacing.x;
}

float GridLayoutGroup::preferredHeight() {
    // Depends on the current width through GridSize, so the horizontal pass must come first.
    int cols = 1, rows = 1;
    GridSize(cols, rows);
    // A fixed row count reserves all its rows, even when the children fill fewer.
    if (constraint == Constraint::FixedRowCount) rows = std::max(1, constraintCount);
    return padding.vertical() + (cellSize.y + spacing.y) * float(rows) - spacing.y;
}

void GridLayoutGroup::SetLayout(int axis) {
    auto children = LayoutChildren();
    if (children.empty()) return;
    int cols = 1, rows = 1;
    GridSize(cols, rows);
    // Cells filled before wrapping to the next row or column; GridSize keeps it at 1 or more, so
    // the divisions below are valid.
    int perMain = startAxis == Axis::Horizontal ? cols : rows;
    bool right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool lower = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    float required = axis == 0 ? float(cols) * cellSize.x + float(cols - 1) * spacing.x
                               : float(rows) * cellSize.y + float(rows - 1) * spacing.y;
    float start = StartOffset(axis, required);
    for (size_t i = 0; i < children.size(); ++i) {
        int x, y;
        if (startAxis == Axis::Horizontal) {
            // With 3 columns, child 4 lands at x = 1, y = 1.
            x = int(i) % perMain;
            y = int(i) / perMain;
        } else {
            x = int(i) / perMain;
            y = int(i) % perMain;
        }
        // Mirroring the index moves the start to the other side: of 3 columns, 0 becomes 2. An
        // incomplete last line then also begins at that side.
        if (right) x = cols - 1 - x;
        if (lower) y = rows - 1 - y;
        if (axis == 0)
            SetChildAlongAxis(children[i], 0, start + (cellSize.x + spacing.x) * float(x), cellSize.x);
        else
            SetChildAlongAxis(children[i], 1, start + (cellSize.y + spacing.y) * float(y), cellSize.y);
    }
}

// ---- ContentSizeFitter ------------------------------------------------------------------------

void ContentSizeFitter::SetLayout(int axis) {
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    RectTransform* rt = rectTransform();
    if (fit == FitMode::Unconstrained || !rt) return;
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    Rect parent = rt->ParentRect();
    float anchorSpan = AxisOf(rt->anchorMax, axis) - AxisOf(rt->anchorMin, axis);
    // A rect's size is its anchor span times the parent's size plus sizeDelta, so the stretched
    // part is subtracted. Anchored 0 to 1 in a parent of 300, a wanted size of 120 needs -180.
    Axis(rt->sizeDelta, axis) = size - anchorSpan * AxisOf(parent.size(), axis);
}

// ---- Rebuild ----------------------------------------------------------------------------------

void LayoutRebuilder::ForceRebuild(RectTransform* rect) {
    if (!rect) return;
    // Canvas rects come first because the controllers measure against the sizes above them.
    UISystem::UpdateCanvasRects();
    Run(rect);
}

void LayoutRebuilder::RebuildAll() { Run(nullptr); }

}  // namespace Engine
