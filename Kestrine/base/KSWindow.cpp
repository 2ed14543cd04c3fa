#include "base/KSWindow.h"

#include "base/KSDefaultWindowLayoutStrategy.h"
#include "base/KSRecycledViewsContainer.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "base/KSWindowLayoutStrategy.h"

#include "dispatch/DispatchQueue.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKViewController.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// Only the device's own screen turns with the device.
bool isRotatable(const std::shared_ptr<TKScreen>& screen) {
    return screen && screen == TKScreen::mainScreen();
}

TKInterfaceOrientation applicationInterfaceOrientation() {
    const std::shared_ptr<KSWindowHost>& host = KSShellServices::current().base().windowHost();
    return host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
}

} // namespace

KSWindow::KSWindow() : _layoutStrategy(defaultLayoutStrategy()) {}

std::shared_ptr<KSWindowLayoutStrategy> KSWindow::defaultLayoutStrategy() {
    return KSShellServices::current().base().defaultWindowLayoutStrategy();
}

void KSWindow::_initWithScreenLayoutStrategyDebugNameRootViewControllerScene(
    std::shared_ptr<TKScreen> screen, std::shared_ptr<KSWindowLayoutStrategy> strategy, std::string debugName,
    std::shared_ptr<TKViewController> controller, std::shared_ptr<WKScene> scene) {
    KS_ASSERT_MAIN_THREAD();
    if (!screen) {
        screen = TKScreen::mainScreen();
    }
    if (!strategy) {
        strategy = defaultLayoutStrategy();
    }
    TKInterfaceOrientation orientation = _initialInterfaceOrientationOnScreen(screen);
    if (controller && !TKInterfaceOrientationMaskContainsInterfaceOrientation(
                          controller->supportedInterfaceOrientations(), orientation)) {
        orientation = TKInterfaceOrientation::Portrait;
    }

    _name = std::move(debugName);
    _scene = std::move(scene);
    _layoutStrategy = std::move(strategy);
    _autorotates = _followsInterfaceOrientationOnScreen(screen);
    setFrame({{0, 0}, TKSizeForInterfaceOrientation(screen->bounds().size, orientation)});
    setScreen(std::move(screen));
    setClipsToBounds(_layoutStrategy->shouldClipForWindow(*this));
    setFrame(_layoutStrategy->frameForWindow(*this));
    _interfaceOrientation = orientation;

    if (controller) {
        const bool wasHidden = isHidden();
        setHidden(false);
        setRootViewController(std::move(controller));
        setHidden(wasHidden);
    }
}

TKInterfaceOrientation
KSWindow::_initialInterfaceOrientationOnScreen(const std::shared_ptr<TKScreen>& screen) const {
    return _followsInterfaceOrientationOnScreen(screen) ? applicationInterfaceOrientation()
                                                        : TKInterfaceOrientation::Portrait;
}

bool KSWindow::_followsInterfaceOrientationOnScreen(const std::shared_ptr<TKScreen>& screen) const {
    return ks_autorotates() && isRotatable(screen);
}

bool KSWindow::isActive() const {
    return !isHidden() && rootViewController() != nullptr;
}

std::string KSWindow::orientationSourceDescription() const {
    SWDescriptionBuilder builder(this);
    builder.appendString(_name);
    builder.appendStringWithName(TKInterfaceOrientationName(_interfaceOrientation), "orientation");
    builder.appendIntegerWithName(static_cast<std::int64_t>(std::trunc(windowLevel())), "level");
    builder.appendBoolWithName(isActive(), "active");
    return builder.build();
}

std::string KSWindow::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendString(_name);
    builder.appendString(TKWindow::description());
    return builder.build();
}

std::shared_ptr<KSRecycledViewsContainer> KSWindow::recycledViewsContainer() {
    if (!_recycledViewsContainer) {
        _recycledViewsContainer = std::make_shared<KSRecycledViewsContainer>();
        addSubview(_recycledViewsContainer);
    }
    return _recycledViewsContainer;
}

void KSWindow::setAutorotatesForceUpdateInterfaceOrientation(bool /*autorotates*/,
                                                             bool forceUpdateInterfaceOrientation) {
    _autorotates = _followsInterfaceOrientationOnScreen(screen());
    if (_autorotates && forceUpdateInterfaceOrientation) {
        _interfaceOrientation = applicationInterfaceOrientation();
    }
}

void KSWindow::handleStatusBarChangeFromHeightToHeight(double /*fromHeight*/, double /*toHeight*/) {
    if (ks_disableStatusBarHeightChanges()) {
        return;
    }
    setFrame(_layoutStrategy->frameForWindow(*this));
}

void KSWindow::setAlphaAndObeyBecauseIAmTheWindowManager(double alpha) {
    TKWindow::setAlpha(alpha);
}

void KSWindow::setHidden(bool hidden) {
    const bool wasHidden = isHidden();
    TKWindow::setHidden(hidden);
    if (wasHidden && !hidden) {
        _noteWithWindowHost();
    }
}

void KSWindow::_placeOverScreenInInterfaceOrientationWithDuration(double duration) {
    const auto windowScreen = screen();
    if (!windowScreen) {
        return;
    }
    const Size portrait = windowScreen->bounds().size;
    const TKInterfaceOrientation orientation = interfaceOrientation();
    const auto place = [this, portrait, orientation] {
        setTransform(TKInterfaceOrientationTransform(orientation));
        setBounds(Rect{{0, 0}, TKSizeForInterfaceOrientation(portrait, orientation)});
        setCenter(Point{portrait.width / 2, portrait.height / 2});
    };
    if (duration > 0) {
        TKView::animateWithDurationAnimations(duration, place);
    } else {
        place();
    }
}

void KSWindow::setScreen(std::shared_ptr<TKScreen> screen) {
    TKWindow::setScreen(std::move(screen));
    _noteWithWindowHost();
}

void KSWindow::_noteWithWindowHost() {
    if (const std::shared_ptr<KSWindowHost>& host = KSShellServices::current().base().windowHost()) {
        host->windowIsOnScreen(sharedFromThis<KSWindow>(), screen());
    }
}
