#include "screens/Popup.h"

#include "engine/GameObject.h"
#include "engine/ui/LargeTextPanel.h"
#include "screens/PopupManager.h"
#include "screens/UIAnimation.h"

namespace Quarnell {

void Popup::Show(const PopupData& inData, PopupClosed closed) {
    callback = std::move(closed);
    if (isShowing) return;
    isShowing = true;
    gameObject()->SetActive(true);
    canvasGroup();  // the popup's own group, so the fade does not add and remove one

    UIAnimation* alpha = UIAnimation::Alpha(gameObject(), 0, 1, animDuration);
    alpha->style = animType == AnimType::Zoom ? UIAnimation::Style::EaseOut : UIAnimation::Style::Linear;
    alpha->startOnFirstFrame = true;
    // Re-opened during its fade-out: the pending deactivation must not close it again.
    alpha->OnAnimationFinished = nullptr;
    alpha->Play();

    // The panel grows as a whole with larger text (its texts keep their size).
    float zoom = 1;
    if (Engine::RectTransform* container = animContainer.Get()) {
        auto* panel = container->gameObject()->GetComponent<Engine::LargeTextPanel>();
        if (!panel) panel = container->gameObject()->AddComponent<Engine::LargeTextPanel>();
        zoom = panel->Zoom();
        if (animType != AnimType::Zoom) container->SetLocalScale({zoom, zoom, 1});
    }
    if (animType == AnimType::Zoom) {
        if (Engine::RectTransform* container = animContainer.Get()) {
            for (UIAnimation* scale : {UIAnimation::ScaleX(container, 0, zoom, animDuration),
                                       UIAnimation::ScaleY(container, 0, zoom, animDuration)}) {
                scale->style = UIAnimation::Style::Custom;
                scale->animationCurve = animCurve;
                scale->startOnFirstFrame = true;
                scale->OnAnimationFinished = nullptr;
                scale->Play();
            }
        }
    }
    OnShowing(inData);
    // After OnShowing: it may show or hide the buttons the focus can go to.
    Focus()->Open();
}

Engine::FocusGroup* Popup::Focus() {
    Engine::FocusGroup* focus = GetComponent<Engine::FocusGroup>();
    return focus ? focus : gameObject()->AddComponent<Engine::FocusGroup>();
}

void Popup::Hide(bool cancelled, const PopupData& outData) {
    if (!isShowing) return;
    isShowing = false;
    // A copy: the callback may open this popup again and replace it.
    if (PopupClosed closed = callback) closed(cancelled, outData);

    UIAnimation* alpha = UIAnimation::Alpha(gameObject(), 1, 0, animDuration);
    alpha->style = UIAnimation::Style::EaseOut;
    alpha->startOnFirstFrame = true;
    alpha->OnAnimationFinished = [](Engine::GameObject* g) { g->SetActive(false); };
    alpha->Play();

    OnHiding();
}

void Popup::OnHiding() {
    if (PopupManager* manager = PopupManager::Instance()) manager->OnPopupHiding(this);
}

}  // namespace Quarnell
