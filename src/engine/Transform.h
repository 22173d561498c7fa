#pragma once
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class GameObject;

// A 2D affine matrix: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr Matrix2D operator*(const Matrix2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Matrix2D Inverse() const;
    static Matrix2D TRS(Vector2 translation, float degrees, Vector2 scale);
};

// Position, rotation and scale in the parent's space; owns the children of its object.
class Transform : public Component {
public:
    Transform* parent() const { return _parent; }
    void SetParent(Transform* parent, bool worldPositionStays = false);
    size_t childCount() const { return _children.size(); }
    Transform* GetChild(size_t index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;
    Transform* Find(const std::string& childName) const;  // a direct child by name

    virtual Vector3 localPosition() const { return _localPosition; }
    virtual void SetLocalPosition(Vector3 p) { _localPosition = p; }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) { _localScale = s; }
    float localRotationZ() const { return _rotationZ; }  // degrees, counter-clockwise
    void SetLocalRotationZ(float degrees) { _rotationZ = degrees; }

    Matrix2D LocalMatrix() const;
    Matrix2D WorldMatrix() const;
    Vector3 position() const;
    void SetPosition(Vector3 world);
    Vector2 TransformPoint(Vector2 local) const { return WorldMatrix().Apply(local); }
    Vector2 InverseTransformPoint(Vector2 world) const { return WorldMatrix().Inverse().Apply(world); }

    const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }

protected:
    Vector3 _localPosition;
    Vector3 _localScale = Vector3::One();
    float _rotationZ = 0;

private:
    friend class GameObject;
    friend class World;
    friend class RectTransform;
    Transform* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
};

// A rectangle laid out in its parent's rectangle: anchors, pivot, anchored position and size.
class RectTransform : public Transform {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // The rectangle in this object's own space (the pivot at the origin).
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // The parent's rectangle in the parent's space (a plain parent counts as a zero-size rect).
    Rect ParentRect() const;
    // Sets the size along the anchors so the rectangle becomes w × h.
    void SetSizeWithCurrentAnchors(Vector2 size);
    // Stretches over the whole parent.
    void Stretch();
    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector2 out[4]) const;
    // The axis-aligned bounds of the world corners.
    Rect WorldRect() const;
    bool ContainsWorldPoint(Vector2 world) const;

    Vector3 localPosition() const override;
    void SetLocalPosition(Vector3 p) override;
};

}  // namespace Engine
