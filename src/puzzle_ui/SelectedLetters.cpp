#include "puzzle_ui/SelectedLetters.h"

#include <algorithm>
#include <memory>

#include "engine/Accessibility.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "screens/UIAnimation.h"
#include "ui_style/Contrast.h"

namespace Pelloran {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

namespace {
constexpr const char* TEXT_COPY_NAME = "SelectedLettersTextCopy";
}

void SelectedLetters::SetSelectedLetters(const std::string& selectedLetters, Engine::Color packColor) {
    // Stopping comes first: a shake or fade still running would overwrite the values restored
    // below.
    StopAllRoutines();
    StopAnimations();
    GameObject* box = container.Get();
    if (box) {
        // An interrupted shake can leave the pill off centre, anywhere between -10 and 10.
        if (RectTransform* rt = box->rectTransform()) rt->anchoredPosition.x = 0;
        if (Engine::CanvasGroup* group = box->GetComponent<Engine::CanvasGroup>()) group->alpha = 1;
        // Nothing to show (the keyboard took every letter back): no empty pill.
        box->SetActive(!selectedLetters.empty());
    }
    // SetCorrect and SetExtraWord leave the text at alpha 0, so it has to be made visible again
    // for the next selection.
    SetTextAlpha(1);
    // The task colour as the pill shows it (deep enough for white letters).
    _packColor = Style::LetterFill(packColor);
    if (Engine::Image* bg = backgroundImage.Get()) bg->color = _packColor;
    if (Engine::Text* text = selectedLettersText.Get()) {
        text->SetText(selectedLetters);
        // The width is measured after the new text is set. Letters 100 wide give 100 + 2 * 48 =
        // 196; on a pill 140 high, letters 30 wide would give 126, so the height wins and the pill
        // becomes 140 wide.
        if (box)
            if (RectTransform* rt = box->rectTransform())
                rt->sizeDelta.x = std::max(rt->sizeDelta.y, text->preferredWidth() + 2 * PillPadding);
    }
}

void SelectedLetters::SetCorrect() {
    // Only the image's alpha fades here; the container's group keeps its opacity.
    FadeBackground(FadeAnimDuration);
    // The letters rise and fade away.
    GameObject* copy = CreateTextCopy(transform(), false);
    // The copy starts opaque at the same place, so the swap from original to copy is not visible.
    // Without a copy the letters simply disappear.
    SetTextAlpha(0);
    if (!copy) return;
    auto* copyText = copy->GetComponent<Engine::Text>();
    RectTransform* rt = copy->rectTransform();
    // Counts the animations that were really created, since a null one will never report its end
    // to DiscardWhenFinished.
    int count = 0;
    if (UIAnimation* fade = UIAnimation::Color(copyText, copyText->color.WithAlpha(0), FadeAnimDuration)) {
        fade->style = UIAnimation::Style::EaseOut;
        fade->Play();
        ++count;
    }
    if (UIAnimation* rise = UIAnimation::PositionY(rt, rt->anchoredPosition.y + FadeUpDistance, FadeAnimDuration)) {
        rise->style = UIAnimation::Style::EaseOut;
        rise->Play();
        ++count;
    }
    DiscardWhenFinished(copy, count);
}

void SelectedLetters::SetWrong() {
    StopAllRoutines();
    // Not by its colour alone: the letters get a cross after them.
    if (Engine::Text* text = selectedLettersText.Get()) {
        text->SetText(text->text + WRONG_MARK);
        if (GameObject* box = container.Get())
            if (RectTransform* rt = box->rectTransform())
                rt->sizeDelta.x = std::max(rt->sizeDelta.y, text->preferredWidth() + 2 * PillPadding);
    }
    StartRoutine(ShakeRoutine());
}

Engine::Routine SelectedLetters::ShakeRoutine() {
    GameObject* box = container.Get();
    if (!box) co_return;
    const Engine::Ref<RectTransform> rect = box->rectTransform();
    // The pill takes the error colour with the first move and keeps it while it shakes and fades.
    const Engine::Ref<Engine::Image> bg = backgroundImage;
    if (Engine::Image* b = bg.Get())
        if (UIAnimation* tint = UIAnimation::Color(b, wrongColor.WithAlpha(b->color.a), ShakeAnimDuration)) tint->Play();
    // With reduced motion it holds still for as long as the shake would take.
    const bool still = Engine::Accessibility::ReducedMotion();
    for (float x : {-ShakeAmount, ShakeAmount, -ShakeAmount, ShakeAmount, 0.0f}) {
        if (!rect) co_return;
        if (!still)
            if (UIAnimation* move = UIAnimation::PositionX(rect.Get(), x, ShakeAnimDuration)) move->Play();
        co_await Engine::WaitForSeconds(ShakeAnimDuration);
    }
    FadeContainer(FadeAnimDuration);
    co_await Engine::WaitForSeconds(FadeAnimDuration);
    // Faded out: the pill is back in the task colour for whatever shows it next.
    if (Engine::Image* b = bg.Get()) b->color = _packColor;
}

// Fades pill and letters together in place, with no copy. The strip stays transparent until
// SetSelectedLetters sets the group's alpha back to 1.
void SelectedLetters::SetAlreadyFound() { FadeContainer(FadeAnimDuration); }

// Without a target the copy shrinks and fades where it is; with one it also flies there. Fade and
// shrinking ease in while the movement eases out, so the letters cover most of the way before they
// get small and faint.
void SelectedLetters::SetExtraWord(RectTransform* animateTo) {
    FadeBackground(FadeAnimDuration);
    // The letters fly on a pill of their own, over everything on the way: white letters alone
    // would vanish over the white wheel.
    RectTransform* layer = flightLayer.Get();
    GameObject* copy = CreateTextCopy(layer ? static_cast<Engine::Transform*>(layer) : transform(), true);
    SetTextAlpha(0);
    if (!copy) return;
    // A copy made with onPill set has a canvas group, so the pointer is used below without a test.
    auto* copyGroup = copy->GetComponent<Engine::CanvasGroup>();
    RectTransform* rt = copy->rectTransform();
    int count = 0;
    // Starts one animation and counts it; a null one is left out, so the count matches the number
    // of finish callbacks to expect.
    auto play = [&count](UIAnimation* a, UIAnimation::Style style) {
        if (!a) return;
        a->style = style;
        a->Play();
        ++count;
    };
    play(UIAnimation::Alpha(copy, copyGroup->alpha, 0, FadeAnimDuration), UIAnimation::Style::EaseIn);
    if (animateTo) {
        // The counter's position in the copy's parent space, as the copy's anchored position.
        const Engine::Vector3 world = animateTo->position();
        const Vector2 target = rt->parent()->InverseTransformPoint({world.x, world.y});
        const Engine::Vector3 here = rt->localPosition();
        // The animations move the anchored position, while the target is known as a local
        // position. The two differ by a fixed offset, so the local distance is added to the
        // anchored position: from local (0, 50) and anchored (0, 20), a target of (300, 400) gives
        // (300, 370).
        const Vector2 anchored = rt->anchoredPosition + (target - Vector2{here.x, here.y});
        play(UIAnimation::PositionX(rt, anchored.x, FadeAnimDuration), UIAnimation::Style::EaseOut);
        play(UIAnimation::PositionY(rt, anchored.y, FadeAnimDuration), UIAnimation::Style::EaseOut);
    }
    play(UIAnimation::ScaleX(rt, ExtraWordEndScale, FadeAnimDuration), UIAnimation::Style::EaseIn);
    play(UIAnimation::ScaleY(rt, ExtraWordEndScale, FadeAnimDuration), UIAnimation::Style::EaseIn);
    DiscardWhenFinished(copy, count);
}

// Without a container the strip counts as invisible and this returns 0.
float SelectedLetters::ContainerAlpha() const {
    const GameObject* box = container.Get();
    if (!box) return 0;
    const Engine::CanvasGroup* group = box->GetComponent<Engine::CanvasGroup>();
    return group ? group->alpha : 1.0f;
}

int SelectedLetters::ActiveTextCopies() const { return int(TextCopies().size()); }

// Destroyed copies stay listed in _copies until the next copy is made, so they are filtered out
// here.
std::vector<GameObject*> SelectedLetters::TextCopies() const {
    std::vector<GameObject*> live;
    for (const auto& r : _copies)
        if (GameObject* g = r.Get(); g && !g->IsDestroyed()) live.push_back(g);
    return live;
}

// Covers the container, the pill's image and the text. Copies already flying are left alone and
// finish even when a new selection begins.
void SelectedLetters::StopAnimations() {
    auto stopAll = [](GameObject* g) {
        if (!g) return;
        for (UIAnimation* a : g->GetComponents<UIAnimation>()) a->Stop();
    };
    stopAll(container.Get());
    if (Engine::Image* bg = backgroundImage.Get()) stopAll(bg->gameObject());
    if (Engine::Text* text = selectedLettersText.Get()) stopAll(text->gameObject());
}

Engine::CanvasGroup* SelectedLetters::EnsureContainerGroup() {
    GameObject* box = container.Get();
    if (!box) return nullptr;
    // A group of the strip's own: one that an animation added would leave with the animation
    // and bring the faded strip back.
    Engine::CanvasGroup* group = box->GetComponent<Engine::CanvasGroup>();
    if (!group) {
        group = box->AddComponent<Engine::CanvasGroup>();
        // The added group lets touches through. A group that already exists keeps its own
        // settings.
        group->blocksRaycasts = false;
    }
    return group;
}

// The group has to exist before the animation is created, for the reason given in
// EnsureContainerGroup.
void SelectedLetters::FadeContainer(float duration) {
    EnsureContainerGroup();
    if (UIAnimation* fade = UIAnimation::Alpha(container.Get(), 0, duration)) fade->Play();
}

void SelectedLetters::FadeBackground(float duration) {
    Engine::Image* bg = backgroundImage.Get();
    if (!bg) return;
    if (UIAnimation* fade = UIAnimation::Color(bg, bg->color.WithAlpha(0), duration)) fade->Play();
}

// Builds an opaque duplicate of the shown letters under the given parent, centred on the original,
// and records it in _copies. Returns null when there is no source text. The caller must pass the
// result to DiscardWhenFinished, or the copy stays in the scene.
GameObject* SelectedLetters::CreateTextCopy(Engine::Transform* parent, bool onPill) {
    Engine::Text* source = selectedLettersText.Get();
    if (!source) return nullptr;
    // Drops the entries of finished copies, which keeps the list from growing with every word.
    std::erase_if(_copies, [](const Engine::Ref<GameObject>& r) { return !r || r->IsDestroyed(); });
    GameObject* copy = GameObject::CreateUI(TEXT_COPY_NAME, parent);
    _copies.emplace_back(copy);
    // Without a pill the text sits on the copy itself, where SetCorrect looks it up; with one it
    // goes on a child, because the copy carries the image.
    GameObject* letters = copy;
    if (onPill) {
        // The pill (the strip's look, in the task colour) under the letters; the copy's group fades both.
        auto* group = copy->AddComponent<Engine::CanvasGroup>();
        group->blocksRaycasts = false;
        group->interactable = false;
        auto* pill = copy->AddComponent<Engine::Image>();
        const float height = container ? container->rectTransform()->size().y : PillPadding;
        // A radius of half the height makes the ends half circles: 80 high gives 40. Without a
        // container the padding of 48 stands in for the height.
        pill->SetRounded(height * 0.5f);
        pill->color = _packColor.WithAlpha(1);
        pill->raycastTarget = false;
        letters = GameObject::CreateUI("Letters", copy->transform());
        letters->rectTransform()->Stretch();
    }
    auto* text = letters->AddComponent<Engine::Text>();
    text->text = source->text;
    text->fontSize = source->fontSize;
    text->fontStyle = source->fontStyle;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->horizontalOverflow = Engine::HorizontalWrapMode::Overflow;
    text->lineSpacing = source->lineSpacing;
    // The alpha is forced to 1 because an earlier verdict may have left the source text hidden.
    text->color = source->color.WithAlpha(1);
    text->raycastTarget = false;
    // Sized to its content (on a pill: the pill as the strip shows it), centred where the strip's
    // letters are.
    RectTransform* rt = copy->rectTransform();
    // With both anchors at one point, sizeDelta is the size itself, and with the pivot in the
    // middle the local position set below is the copy's centre.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {source->preferredWidth(), source->preferredHeight()};
    if (onPill && container) rt->sizeDelta = container->rectTransform()->size();
    const RectTransform* srt = source->gameObject()->rectTransform();
    // The centre goes through world space because the copy's parent can be the flight layer, whose
    // origin need not match the strip's.
    const Vector2 centre = srt->TransformPoint(srt->rect().center());
    const Vector2 local = parent->InverseTransformPoint(centre);
    rt->SetLocalPosition({local.x, local.y, 0});
    return copy;
}

// Destroys the copy once all its animations have ended. The count must equal the animations on the
// copy object itself: a higher number would never reach zero, a lower one would destroy the copy
// early.
void SelectedLetters::DiscardWhenFinished(GameObject* copy, int animationCount) {
    // With nothing running no callback would ever come, so the copy goes at once.
    if (animationCount <= 0) {
        Engine::Destroy(copy);
        return;
    }
    // The callbacks share one counter, which outlives this call. An extra word flying to a target
    // starts at 5 (alpha, x, y and two scales), a correct word at 2, and the callback that reaches
    // 0 destroys the copy.
    auto left = std::make_shared<int>(animationCount);
    const Engine::Ref<GameObject> ref = copy;
    for (UIAnimation* a : copy->GetComponents<UIAnimation>()) {
        a->OnAnimationFinished = [left, ref](GameObject*) {
            if (--*left == 0)
                if (GameObject* g = ref.Get()) Engine::Destroy(g);
        };
    }
}

void SelectedLetters::SetTextAlpha(float alpha) {
    if (Engine::Text* text = selectedLettersText.Get()) text->color = text->color.WithAlpha(alpha);
}

}  // namespace Pelloran
