#include "backlight/KSScreenFlash.h"

#include "base/KSSecureWindow.h"
#include "base/KSShellServices.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"

#include <utility>

KSScreenFlash::KSScreenFlash(std::shared_ptr<TKScreen> screen)
    : _screen(screen ? std::move(screen) : TKScreen::mainScreen()) {}

std::shared_ptr<KSScreenFlash> KSScreenFlash::create() {
    KS_ASSERT_MAIN_THREAD();
    return std::make_shared<KSScreenFlash>(TKScreen::mainScreen());
}

std::shared_ptr<KSScreenFlash> KSBacklightServices::mainScreenFlasher() {
    return _made(_mainScreenFlasher, &KSScreenFlash::create);
}

void KSScreenFlash::flashWhiteWithCompletion(Completion completion) {
    flashColorWithCompletion(TKColor::whiteColor(), std::move(completion));
}

void KSScreenFlash::flashColorWithCompletion(std::shared_ptr<const TKColor> color, Completion completion) {
    KS_ASSERT_MAIN_THREAD();
    if (completion) {
        _flashCompletionBlocks.push_back(std::move(completion));
    }
    _orderWindowFrontAndThenOutWithColor(color ? color : TKColor::whiteColor());
}

void KSScreenFlash::_orderWindowFrontAndThenOutWithColor(const std::shared_ptr<const TKColor>& color) {
    _cancelOrderOut();
    if (!_windowVisible) {
        if (_flashWindow) {
            _flashView->setAlpha(1);
            _flashView->setBackgroundColor(color);
        } else {
            _createUIWithColor(color);
        }
        _flashWindow->setHidden(false);
        _windowVisible = true;
    }
    _scheduleOrderOut();
}

void KSScreenFlash::_createUIWithColor(const std::shared_ptr<const TKColor>& color) {
    _flashWindow = KSSecureWindow::withScreenDebugName(_screen, "ScreenFlash");
    _flashWindow->setWindowLevel(TKWindowLevelHUD);
    _flashWindow->setUserInteractionEnabled(false);
    const Rect bounds = _screen->bounds();
    _flashView = std::make_shared<TKView>(Rect{{0, 0}, bounds.size});
    _flashView->setBackgroundColor(color);
    _flashWindow->addSubview(_flashView);
}

void KSScreenFlash::_scheduleOrderOut() {
    _cancelOrderOut();
    // The pending fade and the running one keep the flasher alive, so one
    // dropped by its caller right after asking still ends its flash.
    auto self = sharedFromThis<KSScreenFlash>();
    _orderOutTimer = RunLoopTimer::withTimeInterval(kHoldDuration, false, [self](RunLoopTimer&) {
        self->_orderOutTimer = nullptr;
        self->_orderWindowOut();
    });
    RunLoop::main().addTimerForMode(_orderOutTimer, RunLoopMode::Common);
}

void KSScreenFlash::_cancelOrderOut() {
    if (_orderOutTimer) {
        _orderOutTimer->invalidate();
        _orderOutTimer = nullptr;
    }
}

void KSScreenFlash::_orderWindowOut() {
    if (!_flashView || _flashView->alpha() == 0) {
        return;
    }
    auto self = sharedFromThis<KSScreenFlash>();
    const std::shared_ptr<TKView> view = _flashView;
    TKView::animateWithDurationAnimationsCompletion(
        kFadeDuration, [view] { view->setAlpha(0); },
        [self](bool finished) {
            if (self->_flashWindow && finished) {
                self->_tearDown();
            }
            const std::vector<Completion> completions = std::exchange(self->_flashCompletionBlocks, {});
            for (const Completion& completion : completions) {
                completion();
            }
        });
}

void KSScreenFlash::_tearDown() {
    _flashWindow->setHidden(true);
    _windowVisible = false;
    _flashWindow = nullptr;
    _flashView = nullptr;
}
