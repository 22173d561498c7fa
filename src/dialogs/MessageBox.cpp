/*
 * Fills the texts of a message box and wires its buttons to close it before running their actions.
 * Bind has to come before the updates, since they write straight into the widgets and keep nothing
 * for later. A missing widget is skipped, which lets one class serve both the one-button and the
 * two-button template.
 */
#include "dialogs/MessageBox.h"

#include "dialogs/RootCanvas.h"
#include "engine/GameObject.h"

namespace Mivaro {

void MessageBox::Bind(Engine::Text* title, Engine::Text* body, SafeButton* okButton, SafeButton* cancelButton,
                      Engine::Text* okButtonText, Engine::Text* cancelButtonText) {
    _title = title;
    _body = body;
    _okButton = okButton;
    _cancelButton = cancelButton;
    _okButtonText = okButtonText;
    _cancelButtonText = cancelButtonText;
}

void MessageBox::UpdateText(const std::string& title, const std::string& body) {
    if (Engine::Text* t = _title.Get()) {
        t->text = title;
        // No empty line above the body.
        t->gameObject()->SetActive(!title.empty());
    }
    if (Engine::Text* b = _body.Get()) b->text = body;
}

void MessageBox::UpdateOkButtonText(const std::string& text) {
    if (Engine::Text* t = _okButtonText.Get()) t->text = text;
}

void MessageBox::UpdateCancelButtonText(const std::string& text) {
    if (Engine::Text* t = _cancelButtonText.Get()) t->text = text;
}

Engine::Action<> MessageBox::CloseThen(Engine::Action<> action) {
    Engine::Ref<MessageBox> self(this);
    // The button keeps this closure, so it holds the box by Ref and looks it up at the tap. The
    // action runs even when the box is gone or has no root; only the removal is skipped then.
    return [self, action = std::move(action)] {
        if (MessageBox* box = self.Get(); box && box->Root()) box->Root()->RemoveDialog(box);
        Engine::Invoke(action);
    };
}

void MessageBox::UpdateOkCallback(Engine::Action<> onOk) {
    // Assigning replaces the earlier closure, so only the last action set will run.
    if (SafeButton* ok = _okButton.Get()) ok->OnClicked = CloseThen(std::move(onOk));
}

void MessageBox::UpdateOkCancelCallback(Engine::Action<> onOk, Engine::Action<> onCancel) {
    UpdateOkCallback(std::move(onOk));
    if (SafeButton* cancel = _cancelButton.Get()) cancel->OnClicked = CloseThen(std::move(onCancel));
}

void MessageBox::OnBackKey() {
    // Goes through the button's Click instead of calling the action directly, so the key closes
    // the box by the same route as the button.
    if (SafeButton* cancel = _cancelButton.Get())
        cancel->Click();
    else if (SafeButton* ok = _okButton.Get())
        ok->Click();
}

Engine::Button* MessageBox::DefaultButton() const {
    SafeButton* ok = _okButton.Get();
    return ok ? ok->Button() : nullptr;
}

// The cancel button alone tells the two templates apart.
std::string MessageBox::Kind() const { return _cancelButton ? "message_box_ok_cancel" : "message_box_ok"; }

std::string MessageBox::TitleText() const {
    const Engine::Text* t = _title.Get();
    return t ? t->text : "";
}

std::string MessageBox::BodyText() const {
    const Engine::Text* b = _body.Get();
    return b ? b->text : "";
}

std::vector<std::string> MessageBox::ButtonNames() const {
    std::vector<std::string> names;
    // The order is fixed, OK before Cancel, and a missing button leaves no gap: the one-button box
    // gives a single name.
    for (const SafeButton* b : {_okButton.Get(), _cancelButton.Get()})
        if (b) names.push_back(b->gameObject()->name);
    return names;
}

}  // namespace Mivaro
