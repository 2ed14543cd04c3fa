/*
 * Builds the alert's views in loadView and refills them from the call centre's displayed call
 * whenever a call-status notification arrives. _update keeps that call in _shownCall, which the
 * button actions read, so a tap acts on the call last drawn. Layout places all three buttons and
 * _update decides which of them are visible. Both use the labels and buttons without a null check,
 * so loadView has to create them first.
 */
#include "simulator/SimulatedInCallViewController.h"

#include "kestrineuiservices/KSUIRemoteAlertHostInterface.h"
#include "telephony/RadlCallCenter.h"
#include "telephony/RadlTelephonyServer.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKControl.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKView.h"
#include "viewservices/TKViewServiceRegistry.h"

#include "foundation/NotificationCenter.h"

namespace {

constexpr double kButtonSize = 72;
constexpr double kTitleHeight = 22;
// From the bottom edge to the buttons' centres.
constexpr double kButtonsInset = 140;
constexpr double kNumberTop = 120;

std::shared_ptr<TKLabel> centredLabel(double size, double alpha) {
    auto label = std::make_shared<TKLabel>(Rect{});
    label->setFont(TKFont::systemFontOfSize(size));
    label->setTextColor(TKColor::withWhiteAlpha(1, alpha));
    label->setTextAlignment(TKTextAlignment::Center);
    return label;
}

void answer(const std::shared_ptr<RadlCall>& call) {
    RadlCallCenter::sharedInstance()->setCallStatus(call, RadlCallStatus::Active);
}

void hangUp(const std::shared_ptr<RadlCall>& call) {
    RadlCallCenter::sharedInstance()->disconnectCall(call);
}

} // namespace

void SimulatedInCallViewController::registerWithViewServices() {
    TKViewServiceRegistry::sharedInstance()->registerViewControllerClass(
        kServiceBundleIdentifier, kViewControllerClassName,
        [] { return std::make_shared<SimulatedInCallViewController>(); });
}

// The token is set in loadView, so a controller whose view was never loaded has no observer to
// remove.
SimulatedInCallViewController::~SimulatedInCallViewController() {
    if (_callToken) {
        RadlTelephonyServer::sharedInstance()->center()->removeObserver(_callToken);
    }
}

void SimulatedInCallViewController::loadView() {
    auto screen = std::make_shared<TKView>(Rect{});
    screen->setBackgroundColor(TKColor::withWhiteAlpha(0.08, 0.94));
    _numberLabel = centredLabel(34, 1);
    _statusLabel = centredLabel(17, 0.7);
    screen->addSubview(_numberLabel);
    screen->addSubview(_statusLabel);
    // The view is set before the buttons are made, because _addButton adds each one to view().
    setView(std::move(screen));
    _declineButton = _addButton("Decline", TKColor::withRedGreenBlueAlpha(0.92, 0.23, 0.2, 1), &hangUp);
    _acceptButton = _addButton("Accept", TKColor::withRedGreenBlueAlpha(0.2, 0.78, 0.35, 1), &answer);
    _endButton = _addButton("End", TKColor::withRedGreenBlueAlpha(0.92, 0.23, 0.2, 1), &hangUp);

    // The observer holds the controller weakly. With a strong capture the registered block would
    // keep the controller alive, and the destructor that removes the observer would not run.
    const std::weak_ptr<SimulatedInCallViewController> weakSelf = sharedFromThis<SimulatedInCallViewController>();
    _callToken = RadlTelephonyServer::sharedInstance()->center()->addObserverForName(
        std::string(Radl::CallStatusChanged), nullptr, nullptr, [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                self->_update();
            }
        });
    // The call can already be ringing when the view loads, so the first state is drawn here
    // without waiting for a notification.
    _update();
}

std::shared_ptr<TKControl> SimulatedInCallViewController::_addButton(
    const std::string& title, std::shared_ptr<const TKColor> colour,
    std::function<void(const std::shared_ptr<RadlCall>&)> action) {
    // The control is 72 wide and 94 high: the disc fills the top 72 and the title takes the 22
    // below it, so a touch on the title counts too.
    auto button = std::make_shared<TKControl>(Rect{{0, 0}, {kButtonSize, kButtonSize + kTitleHeight}});
    auto disc = std::make_shared<TKView>(Rect{{0, 0}, {kButtonSize, kButtonSize}});
    disc->setBackgroundColor(std::move(colour));
    // A radius of half the side turns the square into a circle.
    disc->layer()->setCornerRadius(kButtonSize / 2);
    // The disc takes no touches itself, so they go to the control that carries the action.
    disc->setUserInteractionEnabled(false);
    button->addSubview(disc);
    auto label = centredLabel(15, 1);
    label->setText(title);
    // The title is twice as wide as the button and starts half a button to its left, running from
    // -36 to 108. Its middle stays at 36, the centre of the disc, with room for longer text.
    label->setFrame(Rect{{-kButtonSize / 2, kButtonSize}, {2 * kButtonSize, kTitleHeight}});
    button->addSubview(label);
    const std::weak_ptr<SimulatedInCallViewController> weakSelf = sharedFromThis<SimulatedInCallViewController>();
    button->addTargetActionForControlEvents(
        nullptr,
        [weakSelf, action = std::move(action)](TKControl&, TKEvent*) {
            const auto self = weakSelf.lock();
            // After the last call has ended _shownCall is null, and a tap does nothing.
            if (self && self->_shownCall) {
                action(self->_shownCall);
            }
        },
        TKControlEventTouchUpInside);
    view()->addSubview(button);
    return button;
}

void SimulatedInCallViewController::viewWillLayoutSubviews() {
    TKServiceViewController::viewWillLayoutSubviews();
    const Rect bounds = view()->bounds();
    _numberLabel->setFrame(Rect{{bounds.minX(), bounds.minY() + kNumberTop}, {bounds.width(), 42}});
    // The number's frame is 42 high, so an offset of 46 leaves a gap of 4 between the two labels.
    _statusLabel->setFrame(Rect{{bounds.minX(), bounds.minY() + kNumberTop + 46}, {bounds.width(), 24}});
    const double centreY = bounds.maxY() - kButtonsInset;
    const auto place = [&](const std::shared_ptr<TKControl>& button, double centreX) {
        // The centre given is that of the disc, not of the whole control. With a bottom edge at
        // 800, centreY is 660, the disc spans 624 to 696 and the title reaches 718.
        button->setFrame(Rect{{centreX - kButtonSize / 2, centreY - kButtonSize / 2},
                              {kButtonSize, kButtonSize + kTitleHeight}});
    };
    // In a width of 400 the centres fall at 100 for Decline, 300 for Accept and 200 for End. End
    // can share the row because _update never shows it together with the other two.
    place(_declineButton, bounds.minX() + bounds.width() / 4);
    place(_acceptButton, bounds.minX() + bounds.width() * 3 / 4);
    place(_endButton, bounds.midX());
}

void SimulatedInCallViewController::_update() {
    _shownCall = RadlCallCenter::sharedInstance()->displayedCall();
    if (!_shownCall) {
        // With no call left the labels keep their last text while the host is asked to dismiss the
        // alert; without a host proxy nothing is asked.
        if (const auto host = _hostProxy<KSUIRemoteAlertHostInterface>()) {
            host->dismiss();
        }
        return;
    }
    // Ringing alone selects Decline and Accept. Any other status shows End, and any but Held among
    // those reads "connected".
    const bool ringing = _shownCall->status == RadlCallStatus::Ringing;
    _numberLabel->setText(_shownCall->destination);
    _statusLabel->setText(ringing ? "incoming call" : _shownCall->status == RadlCallStatus::Held ? "on hold" : "connected");
    _declineButton->setHidden(!ringing);
    _acceptButton->setHidden(!ringing);
    _endButton->setHidden(ringing);
}
