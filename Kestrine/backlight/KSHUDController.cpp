/*
 * Shows one HUD view at a time in a window built when none is up and dropped once the HUD has
 * faded out. Presenting cancels the pending hide, swaps or revives the view, centres it and may
 * queue a new hide. That hide, or hideHUDView, starts the view's fade, and the fade's completion
 * tears the window down and posts the notification. The alpha of the HUD view is the shared sign
 * of its state: 0 means faded or fading.
 */
#include "backlight/KSHUDController.h"

#include "backlight/KSHUDView.h"
#include "backlight/KSHUDWindow.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"

#include "dispatch/DelayedMessages.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <cmath>

namespace {

constexpr std::string_view kOrderWindowOutMessage = "_orderWindowOut";

} // namespace

std::shared_ptr<KSHUDController> KSHUDController::create() {
    KS_ASSERT_MAIN_THREAD();
    return std::make_shared<KSHUDController>();
}

std::shared_ptr<KSHUDController> KSBacklightServices::hudController() {
    return _made(_hudController, &KSHUDController::create);
}

KSHUDController::~KSHUDController() {
    // The queued hide is keyed by this object's address, so it is withdrawn before the address can
    // belong to something else.
    RunLoop::main().delayedMessages().cancelAllPerformRequests(this);
    if (_hudWindow) {
        _hudWindow->setHidden(true);
    }
}

void KSHUDController::presentHUDViewAutoDismissWithDelay(const std::shared_ptr<KSHUDView>& view, double delay) {
    KS_ASSERT_MAIN_THREAD();
    if (!view) {
        return;
    }
    // Levels are compared as unsigned numbers, so a negative level outranks the others: -1 counts
    // as 4294967295. With no HUD up the current level is 0 and nothing is turned away.
    const auto currentLevel = static_cast<std::uint32_t>(_hudView ? _hudView->level() : 0);
    if (static_cast<std::uint32_t>(view->level()) < currentLevel) {
        return;
    }
    auto& delayed = RunLoop::main().delayedMessages();
    // A hide queued for the previous presentation would cut the new one short. This comes after
    // the level check, so a HUD that is turned away leaves the shown one's timer running.
    delayed.cancelPreviousPerformRequests(this, kOrderWindowOutMessage, Value());
    // The same view may be in the middle of its fade. Its alpha goes back to 1, and the completion
    // of that fade then leaves the window alone.
    if (view == _hudView) {
        view->cancelDismissal();
    } else {
        if (_hudView) {
            _hudView->removeFromSuperview();
        }
        _hudView = view;
    }
    if (!_hudWindow) {
        _createUI();
    } else if (_hudView->alpha() == 0) {
        _hudView->setAlpha(1);
    }
    _hudContentView->addSubview(_hudView);
    _recenterHUDView();
    _hudWindow->setHidden(false);
    // Stays true through the fade, so visibleOrFadingHUDView still returns the view when its alpha
    // is already 0.
    _hudVisibleOrFading = true;
    if (delay >= 0) {
        const std::weak_ptr<KSHUDController> weakSelf = sharedFromThis<KSHUDController>();
        delayed.performAfterDelay(this, std::string(kOrderWindowOutMessage), Value(), delay, [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_orderWindowOut();
            }
        });
    }
}

void KSHUDController::hideHUDView() {
    KS_ASSERT_MAIN_THREAD();
    RunLoop::main().delayedMessages().cancelPreviousPerformRequests(this, kOrderWindowOutMessage, Value());
    _orderWindowOut();
}

std::shared_ptr<KSHUDView> KSHUDController::visibleHUDView() const {
    return _hudView && _hudView->alpha() != 0 ? _hudView : nullptr;
}

std::shared_ptr<KSHUDView> KSHUDController::visibleOrFadingHUDView() const {
    return _hudView && (_hudView->alpha() != 0 || _hudVisibleOrFading) ? _hudView : nullptr;
}

void KSHUDController::_orderWindowOut() {
    // A second hide during the fade ends here, so one HUD does not get two fades and two
    // completions.
    if (!_hudView || _hudView->alpha() == 0) {
        return;
    }
    const std::weak_ptr<KSHUDController> weakSelf = sharedFromThis<KSHUDController>();
    // Lets the completion tell whether the view that faded is still the one presented, without
    // keeping a replaced view alive.
    const std::weak_ptr<KSHUDView> fading = _hudView;
    _hudView->dismissWithCompletion([weakSelf, fading](bool finished) {
        const auto self = weakSelf.lock();
        if (!self || !finished || !self->_hudWindow) {
            return;
        }
        // Presented again (or replaced) while it faded: it stays.
        const auto view = fading.lock();
        if (!view || view != self->_hudView || view->alpha() != 0) {
            return;
        }
        self->_hudVisibleOrFading = false;
        if (self->_hudView) {
            self->_hudView->setAlpha(0);
        }
        self->_tearDown();
    });
}

void KSHUDController::_createUI() {
    _hudWindow = KSHUDWindow::withScreenDebugName(nullptr, "HUDWindow");
    _hudWindow->setWindowLevel(TKWindowLevelHUD);
    _hudWindow->setUserInteractionEnabled(false);
    // The turn is applied to this view and not to the window, whose bounds stay the fixed measure
    // for each orientation.
    _hudContentView = std::make_shared<TKView>(_hudWindow->bounds());
    _hudWindow->addSubview(_hudContentView);
    _orientation = TKInterfaceOrientation::Portrait;
    reorientHUDIfNeeded(false);
}

void KSHUDController::reorientHUDIfNeeded(bool animated) {
    if (!_hudWindow || !_hudContentView) {
        return;
    }
    const TKInterfaceOrientation old = _orientation;
    const auto& host = KSShellServices::current().base().windowHost();
    _orientation = host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
    const TKInterfaceOrientation orientation = _orientation;
    const std::weak_ptr<KSHUDController> weakSelf = sharedFromThis<KSHUDController>();
    const auto turn = [weakSelf, orientation] {
        const auto self = weakSelf.lock();
        if (!self || !self->_hudWindow || !self->_hudContentView) {
            return;
        }
        const Rect window = self->_hudWindow->bounds();
        // Bounds and centre are set instead of a frame, since the content is rotated. In a 390 by
        // 844 window on its side the content becomes 844 by 390, still centred on 195, 422.
        self->_hudContentView->setTransform(TKInterfaceOrientationTransform(orientation));
        // On its side the content is as wide as the window is tall.
        self->_hudContentView->setBounds(Rect{{0, 0}, TKSizeForInterfaceOrientation(window.size, orientation)});
        self->_hudContentView->setCenter(Point{window.size.width / 2, window.size.height / 2});
        self->_recenterHUDView();
    };
    if (!animated || !host) {
        turn();
        return;
    }
    // Orientations whose angles lie pi apart, such as 0 and pi, make a half turn and take double
    // time; pi/2 apart is a single one. The tolerance absorbs rounding.
    const bool halfTurn =
        std::abs(std::abs(TKInterfaceOrientationAngle(orientation) - TKInterfaceOrientationAngle(old)) - M_PI) < 1e-9;
    const double duration = host->windowRotationDuration() * (halfTurn ? 2 : 1);
    TKView::animateWithDurationAnimations(duration, turn);
}

void KSHUDController::_tearDown() {
    if (_hudWindow) {
        _hudWindow->setHidden(true);
    }
    _hudWindow = nullptr;
    _hudContentView = nullptr;
    _hudView = nullptr;
    // Posted last, so an observer that asks the controller finds no window and no HUD.
    NotificationCenter::defaultCenter()->post(std::string(KSHUDControllerDidDismissHUDWindowNotification),
                                              sharedFromThis<KSHUDController>());
}

void KSHUDController::_recenterHUDView() {
    if (!_hudView || !_hudContentView) {
        return;
    }
    const Rect bounds = _hudContentView->bounds();
    const Size size = _hudView->bounds().size;
    // Rounded down to whole points, and 5 points higher when the content is taller than wide. A
    // 155 point HUD in 390 by 844 gets y = 344 - 5 = 339 and x = 117; in 844 by 390 it gets y =
    // 117.
    double y = std::floor((bounds.size.height - size.height) * 0.5);
    if (bounds.size.width > 0 && bounds.size.height / bounds.size.width > 1) {
        y -= 5;
    }
    _hudView->setFrame(Rect{{std::floor((bounds.size.width - size.width) * 0.5), y}, size});
}
