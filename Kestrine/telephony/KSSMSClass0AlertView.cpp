/*
 * Draws a class-0 message as a card with a title, the text and a dismiss button, and puts a
 * learn-more button below the card near the bottom of the screen. The constructor makes the
 * controls, and withFrame adds them to the view and connects the buttons, which needs a shared
 * owner. The text is pulled from the alert just before the card becomes visible. layoutSubviews
 * then sizes the card around it, and a learn-more tap goes to the delegate.
 */
#include "telephony/KSSMSClass0AlertView.h"

#include "alerts/KSAlert.h"
#include "icons/KSIconStrings.h"
#include "telephony/KSSMSClass0Alert.h"

#include "toolkit/TKButton.h"
#include "toolkit/TKLabel.h"

#include <algorithm>

namespace {

constexpr double kCardWidth = 270;
// Leaves 20 points on either side of the text within the card's 270, matching the card.x + 20 used
// in the layout.
constexpr double kMessageWidth = 230;
constexpr double kButtonHeight = 44;

} // namespace

KSSMSClass0AlertView::KSSMSClass0AlertView(const Rect& frame) : KSAlertView(frame) {
    _messageTitleLabel = std::make_shared<TKLabel>();
    _messageTitleLabel->setText(KSIconLocalizedStringFromTable("CLASS0SMS_ALERT_TITLE", "USSD"));
    _messageTitleLabel->setTextAlignment(TKTextAlignment::Center);
    _messageTextLabel = std::make_shared<TKLabel>();
    _messageTextLabel->setTextAlignment(TKTextAlignment::Center);
    _messageTextLabel->setNumberOfLines(0);
    _dismissButton = TKButton::buttonWithType(TKButtonType::System);
    _dismissButton->setTitleForState(KSIconLocalizedStringFromTable("CLASS0SMS_DISMISS", "USSD"),
                                     TKControlStateNormal);
    _learnMoreButton = TKButton::buttonWithType(TKButtonType::System);
    _learnMoreButton->setTitleForState(
        KSIconLocalizedStringFromTable("CLASS0SMS_ALERT_LEARN_MORE_TITLE", "USSD"), TKControlStateNormal);
}

void KSSMSClass0AlertView::layoutSubviews() {
    KSAlertView::layoutSubviews();
    const Size size = bounds().size;
    const Size title = _messageTitleLabel->sizeThatFits({kCardWidth, size.height});
    const Size learnMore = _learnMoreButton->sizeThatFits(size);
    // The height left for the text once the margins, the title, the learn-more button and the
    // dismiss button have had theirs. With a height of 568, a title of 20 and a learn-more button
    // of 30 it is 568 - 40 - 52 - 24 - 36 - 62 - 44 = 310.
    const double room = size.height - 40 - 52 - 24 - (title.height + 16) - (learnMore.height + 32) - 44;
    const double fitting = _messageTextLabel->sizeThatFits({kMessageWidth, size.height}).height;
    // The text gets its natural height up to the room there is: 400 is cut to 310, while 60 stays
    // 60. The outer max keeps the height from going negative on a very short view.
    const double message = std::max(0.0, std::min(room, fitting));
    // The 52 is the title area (36 + 16), 44 the dismiss button and 24 the gap between text and
    // button. They must agree with the offsets below: the button starts at 52 + message + 24 and
    // ends 44 lower, exactly at the card's bottom edge.
    const double cardHeight = message + 52 + 44 + 24;
    const Point card{(size.width - kCardWidth) / 2, (size.height - cardHeight) / 2};
    // The title is placed by its bottom edge, 36 below the card's top, so a taller title grows
    // upwards and the text beneath does not move.
    _messageTitleLabel->setFrame(
        Rect{{card.x + (kCardWidth - title.width) / 2, card.y + 36 - title.height}, title});
    _messageTextLabel->setFrame(Rect{{card.x + 20, card.y + 36 + 16}, {kMessageWidth, message}});
    _dismissButton->setFrame(Rect{{card.x, card.y + 36 + 16 + message + 24}, {kCardWidth, kButtonHeight}});
    // Placed against the view and not the card, so it keeps its spot 32 points above the bottom
    // whatever the length of the message.
    _learnMoreButton->setFrame(
        Rect{{(size.width - learnMore.width) / 2, size.height - 32 - learnMore.height}, learnMore});
}

std::shared_ptr<KSSMSClass0AlertView> KSSMSClass0AlertView::withFrame(const Rect& frame) {
    auto view = std::make_shared<KSSMSClass0AlertView>(frame);
    for (const auto& subview :
         std::initializer_list<std::shared_ptr<TKView>>{view->_messageTitleLabel, view->_messageTextLabel,
                                                        view->_dismissButton, view->_learnMoreButton}) {
        view->addSubview(subview);
    }
    // The view owns the buttons and the buttons own these actions, so a strong pointer in an
    // action would form a cycle and the view would never be freed.
    const std::weak_ptr<KSSMSClass0AlertView> weakView = view;
    view->_dismissButton->addTargetActionForControlEvents(
        nullptr,
        [weakView](auto&&...) {
            if (const auto self = weakView.lock()) {
                self->dismissButtonClicked();
            }
        },
        TKControlEventTouchUpInside);
    view->_learnMoreButton->addTargetActionForControlEvents(
        nullptr,
        [weakView](auto&&...) {
            if (const auto self = weakView.lock()) {
                self->learnMoreButtonClicked();
            }
        },
        TKControlEventTouchUpInside);
    return view;
}

// Keeps the text and the label in step and asks for a new layout, since the card's height depends
// on the text.
void KSSMSClass0AlertView::setMessageString(const std::string& message) {
    _messageString = message;
    _messageTextLabel->setText(message);
    setNeedsLayout();
}

void KSSMSClass0AlertView::alertDisplayWillBecomeVisible() {
    if (const auto alert = this->alert()) {
        // The text is in place before the base class carries on with the appearance. An alert
        // without the key gives an empty message.
        setMessageString(alert->objectForKey("KSSMSClass0String").stringValue(""));
    }
    KSAlertView::alertDisplayWillBecomeVisible();
}

void KSSMSClass0AlertView::learnMoreButtonClicked() {
    // The delegate is held weakly and may be gone by the time of the tap, in which case nothing
    // happens.
    if (const auto delegate = _delegate.lock()) {
        delegate->smsClass0AlertDisplayDidTapLearnMoreButton(*this);
    }
}
