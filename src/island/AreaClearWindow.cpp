/*
 * Fills the area-clear dialog with the area's name and arms its OK button to take the dialog off
 * the canvas. The bound text and button are optional; an absent one is skipped.
 */
#include "island/AreaClearWindow.h"

#include "core/StringManager.h"
#include "engine/GameObject.h"

namespace Mivaro {

using namespace Engine;

void AreaClearWindow::Open(int areaId) {
    if (Text* body = _body.Get())
        body->text = StringManager::Format(StringManager::Find("ui_area_clear_body"), StringManager::GetAreaName(areaId));
    if (SafeButton* ok = _okButton.Get()) {
        // The action holds Refs and looks them up when pressed, so a window or button already gone
        // is simply passed over.
        Ref<AreaClearWindow> self(this);
        Ref<SafeButton> button(ok);
        ok->OnClicked = [self, button] {
            // A second press does nothing. Clearing the action ends this lambda's captures: only
            // the copy is used after.
            Ref<AreaClearWindow> window = self;
            if (SafeButton* b = button.Get()) b->OnClicked = nullptr;
            if (AreaClearWindow* w = window.Get()) w->RemoveFromCanvas();
        };
    }
}

std::string AreaClearWindow::BodyText() const {
    Text* body = _body.Get();
    return body ? body->text : "";
}

std::vector<std::string> AreaClearWindow::ButtonNames() const {
    SafeButton* ok = _okButton.Get();
    return ok ? std::vector<std::string>{ok->gameObject()->name} : std::vector<std::string>{};
}

}  // namespace Mivaro
