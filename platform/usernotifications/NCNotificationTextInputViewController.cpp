/*
 * Shows a text field beside a send button and passes the typed text to a weakly held delegate when
 * the button is tapped. loadView builds the controls without a width, and viewDidLayoutSubviews
 * gives them their real frames.
 */
#include "usernotifications/NCNotificationTextInputViewController.h"

#include "toolkit/TKButton.h"
#include "toolkit/TKTextField.h"
#include "toolkit/TKView.h"

#include <algorithm>

void NCNotificationTextInputViewController::setButtonTitle(std::string title) {
    _buttonTitle = std::move(title);
    // Before the view loads the title is only stored; loadView puts it on the button.
    if (_sendButton) {
        _sendButton->setTitleForState(_buttonTitle, TKControlStateNormal);
    }
}

void NCNotificationTextInputViewController::loadView() {
    auto root = std::make_shared<TKView>(Rect::make(0, 0, 0, kHeight));
    _textField = std::make_shared<TKTextField>(Rect::make(0, 0, 0, TKTextField::kDefaultHeight));
    root->addSubview(_textField);
    _sendButton = TKButton::buttonWithType(TKButtonType::System);
    _sendButton->setTitleForState(_buttonTitle, TKControlStateNormal);
    // The controller owns the button and the button keeps this handler, so a strong capture would
    // keep both alive for good.
    const std::weak_ptr<NCNotificationTextInputViewController> weakSelf =
        sharedFromThis<NCNotificationTextInputViewController>();
    _sendButton->addTargetActionForControlEvents(
        nullptr,
        [weakSelf](TKControl&, TKEvent*) {
            if (const auto self = weakSelf.lock()) {
                self->_send();
            }
        },
        TKControlEventTouchUpInside);
    root->addSubview(_sendButton);
    setView(root);
}

void NCNotificationTextInputViewController::viewDidLayoutSubviews() {
    TKViewController::viewDidLayoutSubviews();
    const Rect bounds = view()->bounds();
    const double fieldHeight = TKTextField::kDefaultHeight;
    const double y = std::max(0.0, (bounds.size.height - fieldHeight) / 2);
    // The three margins lie left of the field, between field and button, and right of the button.
    // In a very narrow view the width stops at 0 rather than going negative.
    const double fieldWidth = std::max(0.0, bounds.size.width - kButtonWidth - 3 * kMargin);
    _textField->setFrame(Rect::make(kMargin, y, fieldWidth, fieldHeight));
    _sendButton->setFrame(Rect::make(bounds.size.width - kButtonWidth - kMargin, y, kButtonWidth, fieldHeight));
}

void NCNotificationTextInputViewController::interactiveNotificationDidAppear() {
    // Does nothing until the view has been loaded.
    if (_textField) {
        _textField->becomeFirstResponder();
    }
}

void NCNotificationTextInputViewController::_send() {
    const std::string text = _textField ? _textField->text() : std::string();
    // Only empty text is held back; spaces alone are sent.
    if (text.empty()) {
        return;
    }
    if (const auto delegate = _textInputDelegate.lock()) {
        delegate->textInputViewControllerDidSendTypedText(*this, text);
    }
}
