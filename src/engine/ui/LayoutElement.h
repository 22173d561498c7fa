#pragma once
#include "engine/ui/Graphic.h"

namespace Engine {

// Sizes a layout group asks of a child: minimum, preferred and flexible, per axis (-1: no opinion).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float minWidth() { return -1; }
    virtual float minHeight() { return -1; }
    virtual float preferredWidth() { return -1; }
    virtual float preferredHeight() { return -1; }
    virtual float flexibleWidth() { return -1; }
    virtual float flexibleHeight() { return -1; }
    // Elements with a higher priority override lower ones on the same object.
    virtual int layoutPriority() { return 0; }
    // The three sizes along one axis (0: horizontal) at once; a group works them out in one pass.
    virtual void LayoutSizes(int axis, float& min, float& preferred, float& flexible) {
        min = axis == 0 ? minWidth() : minHeight();
        preferred = axis == 0 ? preferredWidth() : preferredHeight();
        flexible = axis == 0 ? flexibleWidth() : flexibleHeight();
    }
    // Takes its object out of its parent's layout group.
    virtual bool ignoresLayout() const { return false; }
};

// Sizes authored on an object; overrides what its graphics report. ignoreLayout takes the object
// out of its parent's layout group.
class LayoutElement : public Component, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float minWidthValue = -1, minHeightValue = -1;
    float preferredWidthValue = -1, preferredHeightValue = -1;
    float flexibleWidthValue = -1, flexibleHeightValue = -1;

    float minWidth() override { return minWidthValue; }
    float minHeight() override { return minHeightValue; }
    float preferredWidth() override { return preferredWidthValue; }
    float preferredHeight() override { return preferredHeightValue; }
    float flexibleWidth() override { return flexibleWidthValue; }
    float flexibleHeight() override { return flexibleHeightValue; }
    int layoutPriority() override { return 1; }
    bool ignoresLayout() const override { return ignoreLayout; }
    ILayoutElement* AsLayoutElement() override { return this; }
};

// Reads the sizes of an object as layout groups see them.
struct LayoutUtility {
    // axis 0: horizontal, 1: vertical.
    static float GetMinSize(RectTransform* rect, int axis);
    static float GetPreferredSize(RectTransform* rect, int axis);  // at least the minimum
    static float GetFlexibleSize(RectTransform* rect, int axis);
    // The three at once (the preferred at least the minimum), reading each element once.
    static void GetSizes(RectTransform* rect, int axis, float& min, float& preferred, float& flexible);
    static bool IgnoresLayout(RectTransform* rect);
};

}  // namespace Engine
