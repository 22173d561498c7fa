#pragma once
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/FocusGroup.h"
#include "screens/UIElement.h"

namespace Quarnell {

// The values handed to a popup when it opens and back from it when it closes, in an order each
// popup fixes. An empty array stands for no data.
using PopupData = std::vector<std::any>;

// A window opened over the screens by the PopupManager. Closed: inactive object; open:
// `isShowing`; fading out: `isShowing` cleared, the object active until the fade ends.
class Popup : public UIElement {
public:
    enum class AnimType { Fade = 0, Zoom = 1 };
    // The close callback: whether the popup was cancelled (the back key) and what it returns.
    using PopupClosed = std::function<void(bool cancelled, const PopupData& outData)>;

    bool canAndroidBackClosePopup = true;
    float animDuration = 0.25f;  // seconds, show and hide
    AnimType animType = AnimType::Fade;
    Engine::AnimationCurve animCurve;            // easing of the zoom
    Engine::Ref<Engine::RectTransform> animContainer;  // the part that zooms
    bool isInitialized = false;
    bool isShowing = false;
    PopupClosed callback;

    virtual void Initialize() {}
    virtual void OnShowing(const PopupData& inData) { (void)inData; }
    // Tells the popup manager that the popup is closing.
    virtual void OnHiding();

    void Show(const PopupData& inData, PopupClosed closed);
    void Show() { Show({}, nullptr); }
    // Closes the popup; the callback gets `cancelled` and `outData` as given, once per opening.
    void Hide(bool cancelled) { Hide(cancelled, {}); }
    void Hide(bool cancelled, const PopupData& outData);
    // Closes with a chosen action: not cancelled, out data [action].
    void HideWithAction(const std::string& action) { Hide(false, PopupData{std::any(action)}); }

    // The popup's keyboard focus (one is made on first use when the template has none).
    Engine::FocusGroup* Focus();
};

}  // namespace Quarnell
