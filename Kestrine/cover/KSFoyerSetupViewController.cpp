#include "cover/KSFoyerSetupViewController.h"

#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerRegion.h"
#include "cover/KSFoyerSetupView.h"
#include "legacylock/KSSetupGreetingLanguages.h"
#include "workspace/KSFoyerAction.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerEvent.h"

#include "base/KSLog.h"
#include "update/KSSetupManager.h"
#include "update/KSSetupRegulatoryInfoViewController.h"

#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "kestrineuiservices/KSUICallToActionLabel.h"
#include "sillwork/SWChildViewControllers.h"
#include "toolkit/TKControl.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScreen.h"

#include <algorithm>

namespace {

constexpr std::int64_t kLightLegibilityStyle = 2;

} // namespace

KSFoyerSetupViewController::KSFoyerSetupViewController()
    : _languages(std::make_shared<KSSetupGreetingLanguages>()) {}

std::shared_ptr<KSFoyerSetupViewController> KSFoyerSetupViewController::make() {
    auto controller = std::make_shared<KSFoyerSetupViewController>();
    const std::weak_ptr<KSFoyerSetupViewController> weak = controller;
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(weak, std::string(KSWorkspaceDidShowSetupLogoNotification), nullptr,
                        [weak](const Notification&) {
                            if (const auto self = weak.lock()) {
                                self->setupView()->setViewState(KSFoyerSetupView::Hidden);
                            }
                        });
    center->addObserver(weak, std::string(KSWorkspaceDidHideSetupLogoNotification), nullptr,
                        [weak](const Notification&) {
                            if (const auto self = weak.lock()) {
                                self->_transitionFromFakeBootLogoToWelcomeStrings();
                            }
                        });
    return controller;
}

KSFoyerSetupViewController::~KSFoyerSetupViewController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<KSFoyerSetupView> KSFoyerSetupViewController::setupView() {
    return std::static_pointer_cast<KSFoyerSetupView>(view());
}

// MARK: - Languages

const std::vector<std::string>& KSFoyerSetupViewController::currentStringsOrdering() const {
    return _languages->currentStringsOrdering();
}

std::uint64_t KSFoyerSetupViewController::currentStringIndex() const { return _languages->currentStringIndex(); }

const std::optional<std::string>& KSFoyerSetupViewController::telephonyPrimaryLanguage() const {
    return _languages->telephonyPrimaryLanguage();
}

const std::optional<std::string>& KSFoyerSetupViewController::wifiPrimaryLanguage() const {
    return _languages->wifiPrimaryLanguage();
}

const std::shared_ptr<KSSetupWiFiScanner>& KSFoyerSetupViewController::wifiScanner() const {
    return _languages->wifiScanner();
}

std::vector<std::string> KSFoyerSetupViewController::_importantLanguageIdentifiers() const {
    return _languages->importantLanguageIdentifiers();
}

void KSFoyerSetupViewController::_updateWifiPrimaryLanguageFromGuessedCountries(
    const std::vector<std::string>& countries) {
    if (_languages->updateWifiPrimaryLanguageFromGuessedCountries(countries)) {
        _importantLanguagesChanged();
    }
}

void KSFoyerSetupViewController::_importantLanguagesChanged() {
    if (_cyclingLabels) {
        _languages->setShouldResetOrderingOnNextCycle(true);
    } else {
        resetDisplayedLocalizedStringsImmediately(true);
    }
}

void KSFoyerSetupViewController::resetDisplayedLocalizedStringsImmediately(bool immediately) {
    _languages->resetOrdering();
    if (immediately) {
        _updateDisplayedStrings();
        setupView()->setViewState(KSFoyerSetupView::Visible);
    }
}

std::optional<std::string> KSFoyerSetupViewController::_currentLanguageIdentifier() const {
    return _languages->currentLanguageIdentifier();
}

void KSFoyerSetupViewController::_updateDisplayedStrings() {
    const auto language = _currentLanguageIdentifier();
    if (!language) {
        return;
    }
    const auto view = setupView();
    view->setTitleStringForLanguage(_languages->currentTextForKey("Greeting"), *language);
    view->callToActionLabel()->setTextForLanguageAnimated(_languages->currentTextForKey("Configure"), *language,
                                                          false);
    view->setNeedsLayout();
}

// MARK: - The cycle

void KSFoyerSetupViewController::_startCyclingLocalizedStringsWithDelay(double delay) {
    if (!_viewVisible) {
        return;
    }
    const std::weak_ptr<KSFoyerSetupViewController> weakSelf = sharedFromThis<KSFoyerSetupViewController>();
    _languages->startCyclingWithDelayInterval(delay, kCycleInterval, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->cycleTimerDidFire();
        }
    });
    _cyclingLabels = true;
}

void KSFoyerSetupViewController::_stopCyclingLocalizedStrings() {
    _cyclingLabels = false;
    _languages->stopCycling();
}

void KSFoyerSetupViewController::cycleTimerDidFire() {
    _languages->advanceToIndex(_languages->currentStringIndex() + 1);
    const auto view = setupView();
    const auto label = view->callToActionLabel();
    label->fadeOut();
    const std::weak_ptr<KSFoyerSetupViewController> weakSelf = sharedFromThis<KSFoyerSetupViewController>();
    TKView::animateWithDurationAnimationsCompletion(
        kLanguageChangeDuration, [view] { view->setViewState(KSFoyerSetupView::ChangingLanguage); },
        [weakSelf](bool) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            const auto view = self->setupView();
            view->callToActionLabel()->setAlpha(0);
            self->_updateDisplayedStrings();
            TKView::animateWithDurationAnimationsCompletion(
                kLanguageChangeDuration, [view] { view->setViewState(KSFoyerSetupView::Visible); },
                [weakSelf](bool) {
                    const auto self = weakSelf.lock();
                    if (!self) {
                        return;
                    }
                    const auto label = self->setupView()->callToActionLabel();
                    label->setAlpha(1);
                    label->fadeInImmediately(true);
                    self->rebuildAppearance();
                });
        });
}

// MARK: - Regulatory information

void KSFoyerSetupViewController::infoButtonTapped() {
    const auto view = setupView();
    if (_regulatoryInfoViewController) {
        const std::weak_ptr<KSFoyerSetupViewController> weakSelf =
            sharedFromThis<KSFoyerSetupViewController>();
        sw_removeChildViewControllerAnimatedTransitionBlock(
            sharedFromThis<KSFoyerSetupViewController>(), _regulatoryInfoViewController, false,
            [weakSelf](std::function<void()> completion) {
                if (const auto self = weakSelf.lock()) {
                    self->setupView()->setRegulatoryInfoView(nullptr);
                    self->_regulatoryInfoViewController = nullptr;
                }
                completion();
            });
    } else {
        _regulatoryInfoButtonTapped();
    }
    view->setNeedsLayout();
}

void KSFoyerSetupViewController::_regulatoryInfoButtonTapped() {
    if (!_regulatoryInfoViewController) {
        const auto information = std::make_shared<KSSetupRegulatoryInfoViewController>();
        const std::weak_ptr<KSFoyerSetupViewController> weakSelf =
            sharedFromThis<KSFoyerSetupViewController>();
        sw_addChildViewControllerAnimatedTransitionBlock(
            sharedFromThis<KSFoyerSetupViewController>(), information, false,
            [weakSelf, information](std::function<void()> completion) {
                if (const auto self = weakSelf.lock()) {
                    self->_regulatoryInfoViewController = information;
                    self->setupView()->setRegulatoryInfoView(information->view());
                }
                completion();
            });
    }
    setupView()->setNeedsLayout();
}

// MARK: - Wi-Fi

void KSFoyerSetupViewController::_startWifiScan() {
    const std::weak_ptr<KSFoyerSetupViewController> weakSelf = sharedFromThis<KSFoyerSetupViewController>();
    _languages->startWifiScan([weakSelf](bool firstLanguageChanged) {
        const auto self = weakSelf.lock();
        if (self && firstLanguageChanged) {
            self->_importantLanguagesChanged();
        }
    });
}

// MARK: - Participant

void KSFoyerSetupViewController::aggregateBehavior(KSFoyerBehavior& behavior) {
    KSFoyerViewControllerBase::aggregateBehavior(behavior);
    behavior.setIdleTimerDuration(KSFoyerIdleTimerDuration::DeepInteraction);
    behavior.setIdleTimerMode(KSFoyerIdleTimerMode::Manual);
    behavior.setIdleWarnMode(KSFoyerIdleWarnMode::Disabled);
}

void KSFoyerSetupViewController::aggregateAppearance(KSFoyerAppearance& appearance) {
    KSFoyerViewControllerBase::aggregateAppearance(appearance);
    appearance.setBackgroundColor(TKColor::whiteColor());
    appearance.setLegibilitySettings(
        std::make_shared<TKLegibilitySettings>(kLightLegibilityStyle, TKColor::blackColor()));
}

bool KSFoyerSetupViewController::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    if (KSFoyerViewControllerBase::handleEvent(event) && event->isConsumable()) {
        return true;
    }
    switch (event->type()) {
    case KSFoyerEventType::ScreenOff:
        _stopCyclingLocalizedStrings();
        break;
    case KSFoyerEventType::ScreenOn:
        resetDisplayedLocalizedStringsImmediately(true);
        _transitionFromFakeBootLogoToWelcomeStrings();
        break;
    case KSFoyerEventType::AppearanceChanged:
        if (const auto active = activeAppearance()) {
            setupView()->callToActionLabel()->setLegibilitySettings(active->legibilitySettings());
        }
        break;
    default:
        break;
    }
    return false;
}

// MARK: - Life cycle

void KSFoyerSetupViewController::loadView() {
    auto view = KSFoyerSetupView::withFrame(TKScreen::mainScreen()->bounds());
    view->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    const std::weak_ptr<KSFoyerSetupViewController> weakSelf = sharedFromThis<KSFoyerSetupViewController>();
    view->infoButton()->addTargetActionForControlEvents(
        nullptr,
        [weakSelf](TKControl&, TKEvent*) {
            if (const auto self = weakSelf.lock()) {
                self->infoButtonTapped();
            }
        },
        TKControlEventTouchUpInside);
    setView(view);
    resetDisplayedLocalizedStringsImmediately(true);
}

void KSFoyerSetupViewController::viewDidLoad() {
    registerViewForRole(view(), KSFoyerRegionRole::Content);
    KSFoyerViewControllerBase::viewDidLoad();
}

void KSFoyerSetupViewController::viewWillAppear(bool animated) {
    KSFoyerViewControllerBase::viewWillAppear(animated);
    resetDisplayedLocalizedStringsImmediately(true);
    _startCyclingLocalizedStrings();
    setupView()->setViewState(KSFoyerSetupView::Visible);
    _startWifiScan();
}

void KSFoyerSetupViewController::viewDidAppear(bool animated) {
    KSFoyerViewControllerBase::viewDidAppear(animated);
    _viewVisible = true;
    _transitionFromFakeBootLogoToWelcomeStrings();
    sendAction(KSFoyerAction::actionWithType(KSFoyerActionType::ResetIdleTimer));
}

void KSFoyerSetupViewController::viewWillDisappear(bool animated) {
    KSFoyerViewControllerBase::viewWillDisappear(animated);
    _stopCyclingLocalizedStrings();
    _languages->cancelWifiScan();
}

void KSFoyerSetupViewController::viewDidDisappear(bool animated) {
    KSFoyerViewControllerBase::viewDidDisappear(animated);
    _viewVisible = false;
}
