/*
 * Implements the object tree and its 2D geometry. Each transform owns its child objects and stores
 * only local values; world matrices are multiplied up the parent chain on request, with no cache
 * to invalidate. RectTransform derives its size and local position from anchors and the parent's
 * rectangle, and feeds them into the same matrices through the virtual localPosition and
 * SetLocalPosition.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace Engine {

Matrix2D Matrix2D::Inverse() const {
    float det = a * d - b * c;
    // A matrix that flattens space, such as one with a zero scale, has no inverse; the identity is
    // returned instead of dividing by almost zero.
    if (std::fabs(det) < 1e-12f) return {};
    float id = 1.0f / det;
    Matrix2D m{d * id, -b * id, -c * id, a * id, 0, 0};
    // The offset is undone in the inverted axes: scale 2 with offset 10 inverts to scale 0.5 with
    // offset -5, taking 14 back to 2.
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    return m;
}

// Scales first, then rotates, then moves: with scale (2, 1), 90 degrees and offset (5, 0), the
// point (1, 0) lands on (5, 2).
Matrix2D Matrix2D::TRS(Vector2 t, float degrees, Vector2 s) {
    float r = degrees * Mathf::Deg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Transform* Transform::GetChild(size_t index) const {
    return index < _children.size() ? _children[index]->transform() : nullptr;
}

int Transform::GetSiblingIndex() const {
    // An object without a parent is counted among the roots of its scene.
    const auto& list = _parent ? _parent->_children : gameObject()->scene()->roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == gameObject()) return int(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    assert(!World::Get().Walking() && "tree changed while the engine walks it");
    if (!_parent) return;
    auto& list = _parent->_children;
    int from = GetSiblingIndex();
    if (from < 0) return;
    // The index is the final place, counted after removal: moving A to 2 in A B C D gives B C A D.
    index = std::clamp(index, 0, int(list.size()) - 1);
    auto item = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(item));
}

void Transform::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(int(_parent->_children.size()) - 1);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Find(const std::string& childName) const {
    for (auto& c : _children)
        if (c->name == childName) return c->transform();
    return nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    assert(!World::Get().Walking() && "tree changed while the engine walks it");
    World& w = World::Get();
    // Read before detaching, while the old parent chain still defines it.
    Vector3 world = position();
    GameObject* self = gameObject();
    Scene* scene = self->scene();
    std::unique_ptr<GameObject> owned = w.Detach(self);
    if (!owned) return;
    _parent = parent;
    if (parent) {
        parent->_children.push_back(std::move(owned));
    } else {
        w.AddRoot(std::move(owned), scene ? scene : w.ActiveScene());
    }
    // Only the position is preserved; local rotation and scale are kept as numbers, so they look
    // different under a rotated or scaled parent.
    if (worldPositionStays) SetPosition(world);
    bool parentActive = !parent || parent->gameObject()->activeInHierarchy();
    self->RefreshActive(parentActive);
}

Matrix2D Transform::LocalMatrix() const {
    Vector3 p = localPosition();
    return Matrix2D::TRS({p.x, p.y}, _rotationZ, {_localScale.x, _localScale.y});
}

Matrix2D Transform::WorldMatrix() const {
    Matrix2D m = LocalMatrix();
    // Each ancestor goes on the left, so a point passes through the nearest parent first and the
    // root last.
    for (const Transform* t = _parent; t; t = t->_parent) m = t->LocalMatrix() * m;
    return m;
}

Vector3 Transform::position() const {
    Vector2 p = WorldMatrix().Apply({0, 0});
    return {p.x, p.y, 0};
}

void Transform::SetPosition(Vector3 world) {
    Vector2 local = _parent ? _parent->WorldMatrix().Inverse().Apply(world) : Vector2(world);
    SetLocalPosition({local.x, local.y, 0});
}

// ---- RectTransform ---------------------------------------------------------------------------

Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return {0, 0, 0, 0};
}

Rect RectTransform::rect() const {
    Rect pr = ParentRect();
    // Size is the anchored share of the parent plus sizeDelta: a parent 400 wide, anchors 0 to 1
    // and a delta of -20 give 380, and pivot 0.5 puts the left edge at -190.
    float w = (anchorMax.x - anchorMin.x) * pr.width + sizeDelta.x;
    float h = (anchorMax.y - anchorMin.y) * pr.height + sizeDelta.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

Vector3 RectTransform::localPosition() const {
    Rect pr = ParentRect();
    // The reference point lies between the anchors at the pivot's fraction. With a parent from
    // -200 to 200 and both anchors at 0 it is -200, so an anchoredPosition of 10 gives -190.
    float ax = pr.x + pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x);
    float ay = pr.y + pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y);
    return {ax + anchoredPosition.x, ay + anchoredPosition.y, 0};
}

void RectTransform::SetLocalPosition(Vector3 p) {
    Vector3 now = localPosition();
    // Shifts by the difference, so anchors and size stay as they are and localPosition then
    // returns p.
    anchoredPosition += Vector2{p.x - now.x, p.y - now.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Vector2 s) {
    Rect pr = ParentRect();
    sizeDelta = {s.x - (anchorMax.x - anchorMin.x) * pr.width, s.y - (anchorMax.y - anchorMin.y) * pr.height};
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

void RectTransform::GetWorldCorners(Vector2 out[4]) const {
    Rect r = rect();
    Matrix2D m = WorldMatrix();
    out[0] = m.Apply({r.xMin(), r.yMin()});
    out[1] = m.Apply({r.xMin(), r.yMax()});
    out[2] = m.Apply({r.xMax(), r.yMax()});
    out[3] = m.Apply({r.xMax(), r.yMin()});
}

// A rotated rectangle gets larger bounds: a 100 by 100 square turned 45 degrees spans about 141
// each way.
Rect RectTransform::WorldRect() const {
    Vector2 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
    // The point is brought into local space, so a rotated rectangle is tested by its true shape,
    // not by its WorldRect bounds.
    Vector2 local = WorldMatrix().Inverse().Apply(world);
    return rect().Contains(local);
}

}  // namespace Engine
