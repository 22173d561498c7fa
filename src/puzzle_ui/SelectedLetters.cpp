#include "puzzle_ui/SelectedLetters.h"

#include <algorithm>
#include <memory>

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
    StopAllRoutines();
    StopAnimations();
    GameObject* box = container.Get();
    if (box) {
        if (RectTransform* rt = box->rectTransform()) rt->anchoredPosition.x = 0;
        if (Engine::CanvasGroup* group = box->GetComponent<Engine::CanvasGroup>()) group->alpha = 1;
        // Nothing to show (the keyboard took every letter back): no empty pill.
        box->SetActive(!selectedLetters.empty());
    }
    SetTextAlpha(1);
    if (Engine::Image* bg = backgroundImage.Get()) bg->color = Style::LetterFill(packColor);
    if (Engine::Text* text = selectedLettersText.Get()) {
        text->SetText(selectedLetters);
        if (box)
            if (RectTransform* rt = box->rectTransform())
                rt->sizeDelta.x = std::max(rt->sizeDelta.y, text->preferredWidth() + 2 * PillPadding);
    }
}

void SelectedLetters::SetCorrect() {
    FadeBackground(FadeAnimDuration);
    // The letters rise and fade away.
    GameObject* copy = CreateTextCopy();
    SetTextAlpha(0);
    if (!copy) return;
    auto* copyText = copy->GetComponent<Engine::Text>();
    RectTransform* rt = copy->rectTransform();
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
    StartRoutine(ShakeRoutine());
}

Engine::Routine SelectedLetters::ShakeRoutine() {
    GameObject* box = container.Get();
    if (!box) co_return;
    const Engine::Ref<RectTransform> rect = box->rectTransform();
    for (float x : {-ShakeAmount, ShakeAmount, -ShakeAmount, ShakeAmount, 0.0f}) {
        if (!rect) co_return;
        if (UIAnimation* move = UIAnimation::PositionX(rect.Get(), x, ShakeAnimDuration)) move->Play();
        co_await Engine::WaitForSeconds(ShakeAnimDuration);
    }
    FadeContainer(FadeAnimDuration);
}

void SelectedLetters::SetAlreadyFound() { FadeContainer(FadeAnimDuration); }

void SelectedLetters::SetExtraWord(RectTransform* animateTo) {
    FadeBackground(FadeAnimDuration);
    GameObject* copy = CreateTextCopy();
    SetTextAlpha(0);
    if (!copy) return;
    auto* copyText = copy->GetComponent<Engine::Text>();
    RectTransform* rt = copy->rectTransform();
    int count = 0;
    auto play = [&count](UIAnimation* a, UIAnimation::Style style) {
        if (!a) return;
        a->style = style;
        a->Play();
        ++count;
    };
    play(UIAnimation::Color(copyText, copyText->color.WithAlpha(0), FadeAnimDuration), UIAnimation::Style::EaseIn);
    if (animateTo) {
        // The counter's position in the strip's space, as the copy's anchored position.
        const Engine::Vector3 world = animateTo->position();
        const Vector2 target = transform()->InverseTransformPoint({world.x, world.y});
        const Engine::Vector3 here = rt->localPosition();
        const Vector2 anchored = rt->anchoredPosition + (target - Vector2{here.x, here.y});
        play(UIAnimation::PositionX(rt, anchored.x, FadeAnimDuration), UIAnimation::Style::EaseOut);
        play(UIAnimation::PositionY(rt, anchored.y, FadeAnimDuration), UIAnimation::Style::EaseOut);
    }
    play(UIAnimation::ScaleX(rt, ExtraWordEndScale, FadeAnimDuration), UIAnimation::Style::EaseIn);
    play(UIAnimation::ScaleY(rt, ExtraWordEndScale, FadeAnimDuration), UIAnimation::Style::EaseIn);
    DiscardWhenFinished(copy, count);
}

float SelectedLetters::ContainerAlpha() const {
    const GameObject* box = container.Get();
    if (!box) return 0;
    const Engine::CanvasGroup* group = box->GetComponent<Engine::CanvasGroup>();
    return group ? group->alpha : 1.0f;
}

int SelectedLetters::ActiveTextCopies() const {
    int n = 0;
    for (const auto& child : transform()->children())
        if (child->name == TEXT_COPY_NAME && !child->IsDestroyed()) ++n;
    return n;
}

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
        group->blocksRaycasts = false;
    }
    return group;
}

void SelectedLetters::FadeContainer(float duration) {
    EnsureContainerGroup();
    if (UIAnimation* fade = UIAnimation::Alpha(container.Get(), 0, duration)) fade->Play();
}

void SelectedLetters::FadeBackground(float duration) {
    Engine::Image* bg = backgroundImage.Get();
    if (!bg) return;
    if (UIAnimation* fade = UIAnimation::Color(bg, bg->color.WithAlpha(0), duration)) fade->Play();
}

GameObject* SelectedLetters::CreateTextCopy() {
    Engine::Text* source = selectedLettersText.Get();
    if (!source) return nullptr;
    GameObject* copy = GameObject::CreateUI(TEXT_COPY_NAME, transform());
    auto* text = copy->AddComponent<Engine::Text>();
    text->text = source->text;
    text->fontSize = source->fontSize;
    text->fontStyle = source->fontStyle;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->horizontalOverflow = Engine::HorizontalWrapMode::Overflow;
    text->lineSpacing = source->lineSpacing;
    text->color = source->color.WithAlpha(1);
    text->raycastTarget = false;
    // Sized to its content, centred where the strip's letters are.
    RectTransform* rt = copy->rectTransform();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {source->preferredWidth(), source->preferredHeight()};
    const RectTransform* srt = source->gameObject()->rectTransform();
    const Vector2 centre = srt->TransformPoint(srt->rect().center());
    const Vector2 local = transform()->InverseTransformPoint(centre);
    rt->SetLocalPosition({local.x, local.y, 0});
    return copy;
}

void SelectedLetters::DiscardWhenFinished(GameObject* copy, int animationCount) {
    if (animationCount <= 0) {
        Engine::Destroy(copy);
        return;
    }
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
