/*
 * Draws a USSD alert: the network's text above one or two buttons, with a reply field and its
 * counter added when the user chooses to reply. The content comes from the keys stored on the
 * alert when the display becomes visible, and from direct calls by the alert afterwards. Both
 * paths set the text first and then whether a reply is allowed. Replying and cancelling mark the
 * alert as answered before dismissing it, because its deactivation cancels an unanswered session.
 */
#include "telephony/KSUSSDAlertDisplay.h"

#include "icons/KSIconStrings.h"
#include "telephony/KSUSSDAlert.h"

#include "graphics/TKColor.h"
#include "telephony/RadlTelephonyServer.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKLabel.h"

#include "toolkit/TKTextField.h"
#include <algorithm>

KSUSSDAlertDisplay::KSUSSDAlertDisplay(const Rect& frame) : KSAlertView(frame) {
    setBackgroundColor(TKColor::withRedGreenBlueAlpha(89 / 255.0, 89 / 255.0, 89 / 255.0, 1));
    _textView = std::make_shared<TKLabel>(Rect{{3, 50}, {frame.size.width - 6, frame.size.height - 150}});
    _textView->setTextAlignment(TKTextAlignment::Center);
    _textView->setNumberOfLines(0);
}

std::shared_ptr<KSUSSDAlertDisplay> KSUSSDAlertDisplay::withFrame(const Rect& frame) {
    auto display = std::make_shared<KSUSSDAlertDisplay>(frame);
    display->addSubview(display->_textView);
    return display;
}

void KSUSSDAlertDisplay::alertDisplayWillBecomeVisible() {
    const auto alert = this->alert();
    const Value string = alert ? alert->objectForKey("KSUSSDString") : Value();
    if (string.isString()) {
        alertStringAvailable(string.stringValue());
        setAllowsResponse(alert->objectForKey("KSUSSDAllowsResponse").boolValue());
    } else {
        // This page has no buttons: the bar is built only once a string arrives.
        _showingProgress = true;
        displayString(KSIconLocalizedString("PLEASE_WAIT"));
    }
    KSAlertView::alertDisplayWillBecomeVisible();
}

void KSUSSDAlertDisplay::alertStringAvailable(const std::string& string) {
    _setupResponseBar();
    _showingProgress = false;
    displayString(string);
}

void KSUSSDAlertDisplay::displayString(const std::string& string) {
    _textView->setText(string);
    setNeedsLayout();
}

std::string KSUSSDAlertDisplay::displayedString() const {
    return _textView->text();
}

namespace {

// The call UI library's bottom-bar metrics.
constexpr double kInterButtonSpacing = 12;
constexpr double kSingleButtonSideMargin = 16;
constexpr double kBottomMargin = 24;
constexpr double kButtonHeight = 50;

} // namespace

std::shared_ptr<TKButton> KSUSSDAlertDisplay::_makeButton(const std::string& title,
                                                          void (KSUSSDAlertDisplay::*action)()) {
    auto button = TKButton::buttonWithType(TKButtonType::System);
    button->setTitleForState(title, TKControlStateNormal);
    // The display holds the button and the button holds this action, so a strong pointer here
    // would form a cycle that keeps both alive.
    const std::weak_ptr<KSUSSDAlertDisplay> weakSelf = sharedFromThis<KSUSSDAlertDisplay>();
    button->addTargetActionForControlEvents(
        nullptr,
        [weakSelf, action](auto&&...) {
            if (const auto self = weakSelf.lock()) {
                ((*self).*action)();
            }
        },
        TKControlEventTouchUpInside);
    addSubview(button);
    return button;
}

// Makes the buttons anew because the dismiss action is fixed at creation: it cancels the session
// when a reply is allowed and otherwise just closes. The reply button is cleared first, as
// layoutSubviews reads its presence as the sign for two columns.
void KSUSSDAlertDisplay::_setupResponseBar() {
    for (const auto& button : {_dismissButton, _replyButton}) {
        if (button) {
            button->removeFromSuperview();
        }
    }
    _replyButton.reset();
    _dismissButton = _makeButton(KSIconLocalizedString("DISMISS_ALERT"),
                                 _allowsResponse ? &KSUSSDAlertDisplay::_cancelClicked
                                                 : &KSUSSDAlertDisplay::_okayClicked);
    if (_allowsResponse) {
        _replyButton = _makeButton(KSIconLocalizedString("REPLY"), &KSUSSDAlertDisplay::_replyClicked);
    }
    setNeedsLayout();
}

void KSUSSDAlertDisplay::layoutSubviews() {
    KSAlertView::layoutSubviews();
    const Size size = bounds().size;
    // At a width of 320, a lone button is 288 wide; two are 141 each, starting at 16 and 166.
    const double width = _replyButton ? (size.width - 32 - kInterButtonSpacing / 2) / 2
                                      : size.width - 2 * kSingleButtonSideMargin;
    const double y = size.height - kBottomMargin - kButtonHeight;
    if (_dismissButton) {
        _dismissButton->setFrame(Rect{{16, y}, {width, kButtonHeight}});
    }
    if (_replyButton) {
        _replyButton->setFrame(Rect{{size.width / 2 + kInterButtonSpacing / 2, y}, {width, kButtonHeight}});
    }
    // The text is centred vertically in the room above the buttons and limited to its height. In a
    // view 480 high the room runs from 50 to 356, so a text 100 high starts at 153.
    const Rect room{{3, 50}, {size.width - 6, size.height - (kButtonHeight + 100 + kBottomMargin)}};
    const double fitting = _textView->sizeThatFits({room.size.width, room.size.height}).height;
    const double height = std::min(fitting, room.size.height);
    _textView->setFrame(
        Rect{{room.origin.x, room.origin.y + (room.size.height - height) / 2}, {room.size.width, height}});
}

void KSUSSDAlertDisplay::setAllowsResponse(bool allowsResponse) {
    if (allowsResponse == _allowsResponse) {
        return;
    }
    _allowsResponse = allowsResponse;
    if (!allowsResponse) {
        return;
    }
    // A bar built by alertStringAvailable before the flag changed has no reply button, so it is
    // built again.
    _setupResponseBar();
    // The reply page: the received text over the reply field and its counter.
    const Rect bounds = this->bounds();
    // Field and counter are made here but join the view only in _replyClicked. At a height of 480
    // the field spans 196 to 234 and the counter starts right below, at 234.
    _responseField = std::make_shared<TKTextField>(Rect{{3, bounds.size.height - 216 - 68}, {314, 38}});
    _charsRemainingView =
        std::make_shared<TKLabel>(Rect{{3, bounds.size.height - 216 - 30}, {bounds.size.width - 6, 28}});
    _charsRemainingView->setTextAlignment(TKTextAlignment::Center);
    _updateCharsRemaining();
}

// At the limit only an edit that does not lengthen the text passes: three characters replaced by
// two are accepted, one typed into a full field is refused.
bool KSUSSDAlertDisplay::textFieldShouldInsertTextReplacingRange(std::size_t replacedLength,
                                                                 std::size_t insertedLength) const {
    const std::size_t length = _responseField ? _responseField->text().size() : 0;
    return length < kMaximumReplyLength || replacedLength >= insertedLength;
}

void KSUSSDAlertDisplay::_updateCharsRemaining() {
    if (!_charsRemainingView) {
        return;
    }
    // Signed arithmetic lets a text over the limit give a negative count instead of wrapping
    // around. The field needs no check, as it is made before the counter.
    const long left =
        static_cast<long>(kMaximumReplyLength) - static_cast<long>(_responseField->text().size());
    _charsRemainingView->setText(KSIconStringWithName(
        KSIconLocalizedString(left == 1 ? "CHAR_REMAINING" : "CHARS_REMAINING"), std::to_string(left)));
}

std::string KSUSSDAlertDisplay::charsRemainingText() const {
    return _charsRemainingView ? _charsRemainingView->text() : std::string();
}

void KSUSSDAlertDisplay::_replyClicked() {
    if (!_responseField) {
        return;
    }
    _showingReplyPage = true;
    addSubview(_responseField);
    addSubview(_charsRemainingView);
    _responseField->becomeFirstResponder();
}

void KSUSSDAlertDisplay::_setSentResponse() {
    if (const auto alert = this->alert()) {
        alert->setObjectForKey(Value(true), "KSUSSDAlertSentResponse");
    }
}

void KSUSSDAlertDisplay::_okayClicked() {
    if (!_allowsResponse) {
        dismiss();
        return;
    }
    const std::string text = _responseField ? _responseField->text() : std::string();
    // The flag is set before dismiss, since the alert's deactivation would otherwise see an
    // unanswered question and cancel the session just replied to.
    _setSentResponse();
    RadlTelephonyServer::sharedInstance()->sendUSSDResponse(text);
    dismiss();
}

void KSUSSDAlertDisplay::_cancelClicked() {
    // Nothing was sent, yet the flag is set: the cancel goes out here, and deactivate would send
    // another.
    _setSentResponse();
    RadlTelephonyServer::sharedInstance()->cancelUSSDSession();
    dismiss();
}
