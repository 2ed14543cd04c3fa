#include "legacylock/KSLockScreenGreetelViewController.h"

#include "backlight/KSBacklightController.h"
#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewController.h"
#include "legacylock/KSSetupGreetingLanguages.h"
#include "update/KSSetupManager.h"
#include "update/KSSetupRegulatoryInfoViewController.h"

#include "foundation/NotificationCenter.h"
#include "toolkit/TKControl.h"
#include "toolkit/TKScreen.h"

std::shared_ptr<KSLockScreenGreetelViewController>
KSLockScreenGreetelViewController::withLockScreenViewController(const std::shared_ptr<KSLockScreenViewController>& host) {
    auto controller = std::make_shared<KSLockScreenGreetelViewController>(host);
    const std::weak_ptr<KSLockScreenGreetelViewController> weak = controller;
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(weak, std::string(KSWorkspaceDidShowSetupLogoNotification), nullptr,
                        [weak](const Notification&) {
                            if (const auto self = weak.lock())
                                self->_didShowBootSetupLogo();
                        });
    center->addObserver(weak, std::string(KSWorkspaceDidHideSetupLogoNotification), nullptr,
                        [weak](const Notification&) {
                            if (const auto self = weak.lock())
                                self->_didHideBootSetupLogo();
                        });
    return controller;
}

KSLockScreenGreetelViewController::KSLockScreenGreetelViewController(
    const std::shared_ptr<KSLockScreenViewController>& host)
    : _languages(std::make_shared<KSSetupGreetingLanguages>()), _lockScreenViewController(host) {}

KSLockScreenGreetelViewController::~KSLockScreenGreetelViewController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (const auto view = std::dynamic_pointer_cast<KSLockScreenGreetelView>(viewIfLoaded()))
        view->setGreetelDelegate(nullptr);
}

std::shared_ptr<KSLockScreenGreetelView> KSLockScreenGreetelViewController::greetelView() {
    return std::dynamic_pointer_cast<KSLockScreenGreetelView>(view());
}

std::optional<std::string> KSLockScreenGreetelViewController::slideToUnlockText() const {
    std::string text = _languages->currentTextForKey("Configure");
    if (text.empty())
        return std::nullopt;
    return text;
}

// MARK: - Languages

void KSLockScreenGreetelViewController::resetDisplayedLocalizedStringsImmediately(bool immediately) {
    _languages->resetOrdering();
    if (immediately && isViewLoaded()) {
        _updateDisplayedStrings();
        greetelView()->setViewState(KSLockScreenGreetelView::Greeting);
    }
}

void KSLockScreenGreetelViewController::_updateDisplayedStrings() {
    const auto language = _languages->currentLanguageIdentifier();
    if (!language)
        return;
    const auto host = _lockScreenViewController.lock();
    if (const auto lockScreen = host ? host->lockScreenViewIfLoaded() : nullptr) {
        lockScreen->slideToUnlock().setCustomSlideToUnlockLanguage(*language);
        lockScreen->slideToUnlock().setCustomSlideToUnlockText(slideToUnlockText());
    }
    const auto view = greetelView();
    view->setTitleLanguage(*language);
    view->setTitleString(_languages->currentTextForKey("Greeting"));
}

void KSLockScreenGreetelViewController::_startWifiScan() {
    const std::weak_ptr<KSLockScreenGreetelViewController> weakSelf =
        sharedFromThis<KSLockScreenGreetelViewController>();
    _languages->startWifiScan([weakSelf](bool firstLanguageChanged) {
        const auto self = weakSelf.lock();
        if (!self || !firstLanguageChanged)
            return;
        if (self->_cyclingLabels)
            self->_languages->setShouldResetOrderingOnNextCycle(true);
        else
            self->resetDisplayedLocalizedStringsImmediately(true);
    });
}

// MARK: - The cycle

void KSLockScreenGreetelViewController::_startCyclingLocalizedStringsWithDelay(double delay) {
    if (!_viewVisible || _cyclingLabels)
        return;
    const std::weak_ptr<KSLockScreenGreetelViewController> weakSelf =
        sharedFromThis<KSLockScreenGreetelViewController>();
    _languages->startCyclingWithDelayInterval(delay, kCycleInterval, [weakSelf] {
        if (const auto self = weakSelf.lock())
            self->cycleTimerDidFire();
    });
    _cyclingLabels = true;
}

void KSLockScreenGreetelViewController::stopCyclingLocalizedStrings() {
    _cyclingLabels = false;
    _languages->stopCycling();
}

void KSLockScreenGreetelViewController::_transitionFromFakeBootLogoToWelcomeStrings() {
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    if (!_showingBootLogo && !_cyclingLabels && _viewVisible && backlight && backlight->screenIsOn())
        _startCyclingLocalizedStringsWithDelay(kDelayAfterBootLogo);
}

void KSLockScreenGreetelViewController::_setSlideToUnlockHiddenForCycle(bool hidden) {
    const auto host = _lockScreenViewController.lock();
    if (const auto lockScreen = host ? host->lockScreenViewIfLoaded() : nullptr)
        lockScreen->slideToUnlock().setSlideToUnlockHiddenForRequester(hidden, kLocalizationCycleRequester);
}

void KSLockScreenGreetelViewController::cycleTimerDidFire() {
    const auto view = greetelView();
    const bool fromLogo = view->viewState() == KSLockScreenGreetelView::BootLogo;
    if (fromLogo)
        view->setTitleString(std::string());
    _languages->advanceToIndex(fromLogo ? 0 : _languages->currentStringIndex() + 1);
    const std::weak_ptr<KSLockScreenGreetelViewController> weakSelf =
        sharedFromThis<KSLockScreenGreetelViewController>();
    TKView::animateWithDurationAnimationsCompletion(
        kLanguageChangeDuration,
        [weakSelf, fromLogo] {
            const auto self = weakSelf.lock();
            if (!self)
                return;
            self->_setSlideToUnlockHiddenForCycle(true);
            self->greetelView()->setViewState(KSLockScreenGreetelView::BetweenGreetings);
            if (fromLogo)
                self->_noteLogoVisible(false);
        },
        [weakSelf](bool) {
            const auto self = weakSelf.lock();
            if (!self || self->_showingBootLogo)
                return;
            self->_updateDisplayedStrings();
            TKView::animateWithDurationAnimationsCompletion(
                kLanguageChangeDuration,
                [weakSelf] {
                    if (const auto self = weakSelf.lock()) {
                        self->_setSlideToUnlockHiddenForCycle(false);
                        self->greetelView()->setViewState(KSLockScreenGreetelView::Greeting);
                    }
                },
                nullptr);
        });
}

// MARK: - The setup logo

void KSLockScreenGreetelViewController::_noteLogoVisible(bool visible) {
    const auto host = _lockScreenViewController.lock();
    const auto lockScreen = host ? host->lockScreenViewIfLoaded() : nullptr;
    if (!lockScreen)
        return;
    lockScreen->slideToUnlock().setSlideToUnlockHiddenForRequester(visible, kFakeLogoRequester);
    lockScreen->hudContent().setStatusTextHiddenForRequester(visible, kFakeLogoRequester);
    lockScreen->hudContent().setLogoutButtonHiddenForRequester(visible, kFakeLogoRequester);
    lockScreen->hudContent().setDeviceInformationTextHiddenForRequester(visible, kFakeLogoRequester);
}

void KSLockScreenGreetelViewController::_didShowBootSetupLogo() {
    _showingBootLogo = true;
    _startsWithBlackBackground = false;
    stopCyclingLocalizedStrings();
    if (isViewLoaded())
        greetelView()->setViewState(KSLockScreenGreetelView::BootLogo);
    _noteLogoVisible(true);
}

void KSLockScreenGreetelViewController::_didHideBootSetupLogo() {
    _showingBootLogo = false;
    _transitionFromFakeBootLogoToWelcomeStrings();
}

// MARK: - Screen off

void KSLockScreenGreetelViewController::setInScreenOffMode(bool screenOff) {
    if (screenOff) {
        stopCyclingLocalizedStrings();
        return;
    }
    if (!_showingBootLogo) {
        if (isViewLoaded() && greetelView()->viewState() != KSLockScreenGreetelView::BootLogo) {
            resetDisplayedLocalizedStringsImmediately(true);
            _startCyclingLocalizedStringsWithDelay(kCycleInterval);
        } else {
            _transitionFromFakeBootLogoToWelcomeStrings();
        }
    }
    if (const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists())
        backlight->resetLockScreenIdleTimerWithDuration(kIdleTimerDuration);
}

// MARK: - Regulatory information

void KSLockScreenGreetelViewController::infoButtonTapped() {
    const auto view = greetelView();
    if (const auto shown = std::exchange(_regulatoryInfoViewController, nullptr)) {
        shown->willMoveToParentViewController(nullptr);
        shown->view()->removeFromSuperview();
        shown->removeFromParentViewController();
        view->setRegulatoryInfoView(nullptr);
        if (const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists())
            backlight->resetLockScreenIdleTimer();
    } else {
        _regulatoryInfoViewController = std::make_shared<KSSetupRegulatoryInfoViewController>();
        addChildViewController(_regulatoryInfoViewController);
        view->setRegulatoryInfoView(_regulatoryInfoViewController->view());
        _regulatoryInfoViewController->didMoveToParentViewController(sharedFromThis<KSLockScreenGreetelViewController>());
    }
    view->setNeedsLayout();
}

// MARK: - Style

void KSLockScreenGreetelViewController::greetelViewDidChangeToStyle(KSLockScreenGreetelView&, std::uint64_t style) {
    if (const auto host = delegate())
        host->overlayWantsStyleChange(*this, style);
}

// MARK: - Life cycle

void KSLockScreenGreetelViewController::loadView() {
    const auto screen = TKScreen::mainScreen();
    auto view = KSLockScreenGreetelView::withFrameUseWhiteLogo(screen ? screen->bounds() : Rect{},
                                                                _startsWithBlackBackground);
    const std::weak_ptr<KSLockScreenGreetelViewController> weakSelf =
        sharedFromThis<KSLockScreenGreetelViewController>();
    view->infoButton()->addTargetActionForControlEvents(
        nullptr,
        [weakSelf](TKControl&, TKEvent*) {
            if (const auto self = weakSelf.lock())
                self->infoButtonTapped();
        },
        TKControlEventTouchUpInside);
    view->setGreetelDelegate(sharedFromThis<KSLockScreenGreetelViewController>());
    setView(view);
    resetDisplayedLocalizedStringsImmediately(true);
}

void KSLockScreenGreetelViewController::viewWillAppear(bool animated) {
    KSLockOverlayViewController::viewWillAppear(animated);
    if (_showingBootLogo) {
        greetelView()->setViewState(KSLockScreenGreetelView::BootLogo);
        _noteLogoVisible(true);
        stopCyclingLocalizedStrings();
    } else {
        // The lock screen's slide text takes the greeting's language again.
        _updateDisplayedStrings();
        greetelView()->setViewState(KSLockScreenGreetelView::Greeting);
    }
    _startWifiScan();
}

void KSLockScreenGreetelViewController::viewDidAppear(bool animated) {
    KSLockOverlayViewController::viewDidAppear(animated);
    _viewVisible = true;
    if (!_showingBootLogo)
        _transitionFromFakeBootLogoToWelcomeStrings();
    if (const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists())
        backlight->resetLockScreenIdleTimerWithDuration(kIdleTimerDuration);
}

void KSLockScreenGreetelViewController::viewWillDisappear(bool animated) {
    KSLockOverlayViewController::viewWillDisappear(animated);
    stopCyclingLocalizedStrings();
    _noteLogoVisible(false);
    _languages->cancelWifiScan();
}

void KSLockScreenGreetelViewController::viewDidDisappear(bool animated) {
    KSLockOverlayViewController::viewDidDisappear(animated);
    _viewVisible = false;
    _setSlideToUnlockHiddenForCycle(false);
    _noteLogoVisible(false);
    const auto host = _lockScreenViewController.lock();
    if (const auto lockScreen = host ? host->lockScreenViewIfLoaded() : nullptr)
        lockScreen->slideToUnlock().setCustomSlideToUnlockLanguage(std::string());
}
