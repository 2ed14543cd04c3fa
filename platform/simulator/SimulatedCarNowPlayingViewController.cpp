/*
 * Builds and lays out the car display's now-playing screen from a shared media controls controller
 * and one status line. A factory given to the view service registry makes the controller. loadView
 * creates the subviews and starts observing now-playing changes, and each change leads to
 * _updateStatus. Layout only sets frames, and the destructor ends the observation.
 */
#include "simulator/SimulatedCarNowPlayingViewController.h"

#include "audio/NowPlayingService.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "kestrineuiservices/MPULockScreenMediaControlsViewController.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKView.h"
#include "viewservices/TKViewServiceRegistry.h"

#include <algorithm>

namespace {

constexpr double kMargin = 24;
constexpr double kControlsHeight = 150;
constexpr double kStatusHeight = 28;

} // namespace

void SimulatedCarNowPlayingViewController::registerWithViewServices() {
    TKViewServiceRegistry::sharedInstance()->registerViewControllerClass(
        kServiceBundleIdentifier, kViewControllerClassName,
        [] { return std::make_shared<SimulatedCarNowPlayingViewController>(); });
}

SimulatedCarNowPlayingViewController::~SimulatedCarNowPlayingViewController() {
    // The token is null when loadView never ran, and then there is nothing to remove.
    if (_nowPlayingToken) {
        NotificationCenter::defaultCenter()->removeObserver(_nowPlayingToken);
    }
}

void SimulatedCarNowPlayingViewController::switchToState(
    const std::shared_ptr<const KSSUICarNowPlayingStateContext>& context) {
    // The context is only stored for stateContext(); no view changes with it.
    _context = context;
}

void SimulatedCarNowPlayingViewController::loadView() {
    auto screen = std::make_shared<TKView>(Rect{});
    screen->setBackgroundColor(TKColor::blackColor());
    _controls = std::make_shared<MPULockScreenMediaControlsViewController>();
    addChildViewController(_controls);
    screen->addSubview(_controls->artworkView());
    screen->addSubview(_controls->view());
    // Containment goes in order: the child is added, its views join the screen, and only then is
    // it told that the move is done.
    _controls->didMoveToParentViewController(sharedFromThis<SimulatedCarNowPlayingViewController>());

    _statusLabel = std::make_shared<TKLabel>(Rect{});
    _statusLabel->setFont(TKFont::systemFontOfSize(17));
    _statusLabel->setTextColor(TKColor::withWhiteAlpha(1, 0.6));
    _statusLabel->setTextAlignment(TKTextAlignment::Center);
    screen->addSubview(_statusLabel);
    setView(std::move(screen));

    // The observer block holds the controller weakly. A strong pointer would keep it alive, so the
    // destructor that removes the observer would never run.
    const std::weak_ptr<SimulatedCarNowPlayingViewController> weakSelf =
        sharedFromThis<SimulatedCarNowPlayingViewController>();
    _nowPlayingToken = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(NowPlayingService::kDidChangeNotification), nullptr, nullptr, [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                self->_updateStatus();
            }
        });
    // Notifications tell only of later changes, so the first text is set here, once the label
    // exists.
    _updateStatus();
}

void SimulatedCarNowPlayingViewController::viewWillLayoutSubviews() {
    TKServiceViewController::viewWillLayoutSubviews();
    // The artwork fills the height on the left; the controls and the status
    // line share the rest, centred one over the other.
    const Rect bounds = view()->bounds();
    // With bounds of 800 by 480 the side is min(480, 400) - 48 = 352, so left is 400, width 376
    // and top 240 - 89 = 151. Bounds too small for the margins give 0 rather than a negative size.
    const double side = std::max(0.0, std::min(bounds.size.height, bounds.size.width / 2) - 2 * kMargin);
    _controls->artworkView()->setFrame(
        Rect{{bounds.minX() + kMargin, bounds.midY() - side / 2}, {side, side}});
    const double left = bounds.minX() + 2 * kMargin + side;
    const double width = std::max(0.0, bounds.maxX() - kMargin - left);
    const double top = bounds.midY() - (kControlsHeight + kStatusHeight) / 2;
    _controls->view()->setFrame(Rect{{left, top}, {width, kControlsHeight}});
    _statusLabel->setFrame(Rect{{left, top + kControlsHeight}, {width, kStatusHeight}});
}

void SimulatedCarNowPlayingViewController::_updateStatus() {
    // A process identifier of 0 or less counts as nothing playing.
    const bool playsSomething = NowPlayingService::current()->state().applicationPID > 0;
    _statusLabel->setText(playsSomething ? std::string() : std::string("Not Playing"));
}
