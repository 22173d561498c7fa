#include "content/UIFactory.h"

namespace Content {

using namespace Engine;

void Gradient::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    Rect r = rectTransform()->rect();
    Color t = top * color, b = bottom * color;
    int a = vh.AddVert({r.xMin(), r.yMin()}, b);
    int c = vh.AddVert({r.xMin(), r.yMax()}, t);
    int d = vh.AddVert({r.xMax(), r.yMax()}, t);
    int e = vh.AddVert({r.xMax(), r.yMin()}, b);
    vh.AddQuad(a, c, d, e);
}

GameObject* UI::Node(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                     Vector2 position, Vector2 size, Vector2 pivot) {
    GameObject* g = GameObject::CreateUI(name, parent);
    RectTransform* rt = g->rectTransform();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return g;
}

GameObject* UI::Fill(const std::string& name, Transform* parent) {
    GameObject* g = GameObject::CreateUI(name, parent);
    g->rectTransform()->Stretch();
    return g;
}

Image* UI::Panel(GameObject* g, float radius, Color color) {
    Image* img = g->AddComponent<Image>();
    img->SetRounded(radius);
    img->color = color;
    img->shadow.enabled = true;
    return img;
}

Text* UI::Label(GameObject* g, const std::string& text, float size, Color color, TextAnchor align) {
    Text* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    t->raycastTarget = false;
    return t;
}

Button* UI::Button(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                   const std::string& label, Color fill, Color textColor, float fontSize) {
    GameObject* g = Node(name, parent, anchor, anchor, position, size);
    Image* img = Panel(g, std::min(size.x, size.y) * 0.5f, fill);
    (void)img;
    Engine::Button* b = g->AddComponent<Engine::Button>();
    Label(Fill("Label", g->transform()), label, fontSize, textColor);
    return b;
}

}  // namespace Content
