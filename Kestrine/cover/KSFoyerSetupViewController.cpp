#include "cover/KSFoyerSetupViewController.h"

#include "cover/KSFoyerAction.h"
#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerBehavior.h"
#include "cover/KSFoyerEvent.h"
#include "cover/KSFoyerRegion.h"
#include "cover/KSFoyerSetupView.h"

#include "base/KSLog.h"
#include "update/KSSetupManager.h"
#include "update/KSSetupRegulatoryInfoViewController.h"
#include "update/KSSetupWiFiScanner.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/FileManager.h"
#include "foundation/LanguageRegions.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/ResourceDirectory.h"
#include "graphics/TKColor.h"
#include "kestrineuiservices/KSUICallToActionLabel.h"
#include "sillwork/SWChildViewControllers.h"
#include "telephony/Subscriber.h"
#include "toolkit/TKControl.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScreen.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kStringsResource = "Kestrine/SetupFoyerStrings.plist";
constexpr std::int64_t kLightLegibilityStyle = 2;

bool containsLanguage(const std::vector<std::string>& list, const std::string& language) {
    return std::find(list.begin(), list.end(), language) != list.end();
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char character) { return static_cast<char>(std::toupper(character)); });
    return text;
}

// The greetings file: its order and its texts by language; nothing when it
// is missing or unreadable (logged).
struct SetupStrings {
    std::vector<std::string> order;
    Value strings;
};

SetupStrings readSetupStrings() {
    SetupStrings result;
    const auto resources = ResourceDirectory::path();
    if (!resources) {
        KSLogFoyer().error("No resources folder: the setup greetings stay empty.");
        return result;
    }
    const auto read = PropertyList::readFile(FileManager::join(*resources, kStringsResource));
    if (!read || !read.value.isDictionary()) {
        KSLogFoyer().error("The setup greetings file is missing or unreadable.");
        return result;
    }
    const Value& order = read.value["order"];
    if (order.type() == Value::Type::Array) {
        for (const auto& language : order.arrayValue()) {
            if (language.isString()) {
                result.order.push_back(language.stringValue());
            }
        }
    }
    result.strings = read.value["strings"];
    return result;
}

} // namespace

KSFoyerSetupViewController::KSFoyerSetupViewController() : _setupManager(KSSetupManager::sharedInstance()) {
    auto strings = readSetupStrings();
    _stringsOrdering = std::move(strings.order);
    _currentStringsOrdering = _stringsOrdering;
    _localizedStrings = std::move(strings.strings);
    _fetchLanguageFromTelephony();
}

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
    if (_stringCycleTimer) {
        _stringCycleTimer->invalidate();
    }
    if (_wifiScanner) {
        _wifiScanner->cancel();
    }
}

std::shared_ptr<KSFoyerSetupView> KSFoyerSetupViewController::setupView() {
    return std::static_pointer_cast<KSFoyerSetupView>(view());
}

// MARK: - Languages

void KSFoyerSetupViewController::_fetchLanguageFromTelephony() {
    const std::string country = Subscriber::current()->state().isoCountryCode;
    if (!country.empty() && containsLanguage(_stringsOrdering, country)) {
        _telephonyPrimaryLanguage = country;
    }
}

std::vector<std::string> KSFoyerSetupViewController::_importantLanguageIdentifiers() const {
    std::vector<std::string> languages;
    if (_telephonyPrimaryLanguage) {
        languages.push_back(*_telephonyPrimaryLanguage);
    }
    if (_wifiPrimaryLanguage && (languages.empty() || languages.front() != *_wifiPrimaryLanguage)) {
        languages.push_back(*_wifiPrimaryLanguage);
    }
    if (languages.empty()) {
        return {"en", "es"};
    }
    if (languages.size() == 1) {
        languages.push_back(languages.front() == "en" ? "es" : "en");
    }
    return languages;
}

bool KSFoyerSetupViewController::_hasStringsForLanguage(const std::string& language) const {
    return _localizedStrings.isDictionary() && _localizedStrings.contains(language);
}

void KSFoyerSetupViewController::_updateWifiPrimaryLanguageFromGuessedCountries(
    const std::vector<std::string>& countries) {
    // For each country its languages, the most preferred last, each in the
    // first form the greetings have.
    std::vector<std::vector<std::string>> lists;
    for (const auto& country : countries) {
        std::vector<std::string> list;
        auto preferred = LanguageRegions::preferredLanguagesForRegion(country);
        for (auto language = preferred.rbegin(); language != preferred.rend(); ++language) {
            const std::string regional = *language + "-" + upper(country);
            const auto parent = LanguageRegions::parentLocaleIdentifierForIdentifier(regional);
            if (_hasStringsForLanguage(regional)) {
                list.push_back(regional);
            } else if (parent && _hasStringsForLanguage(*parent)) {
                list.push_back(*parent);
            } else if (_hasStringsForLanguage(*language)) {
                list.push_back(*language);
            }
        }
        lists.push_back(std::move(list));
    }
    // Each country's first choice, then each one's second, and so on.
    std::vector<std::string> merged;
    bool remaining = true;
    while (remaining) {
        remaining = false;
        for (auto& list : lists) {
            if (list.empty()) {
                continue;
            }
            if (!containsLanguage(merged, list.back())) {
                merged.push_back(list.back());
            }
            list.pop_back();
            remaining = remaining || !list.empty();
        }
    }
    if (merged.empty()) {
        return;
    }
    const std::string first = _importantLanguageIdentifiers().front();
    _wifiPrimaryLanguage = merged.front();
    if (first != *_wifiPrimaryLanguage) {
        if (_cyclingLabels) {
            _shouldResetOrderingOnNextCycle = true;
        } else {
            _resetDisplayedLocalizedStringsImmediately(true);
        }
    }
}

void KSFoyerSetupViewController::_resetDisplayedLocalizedStringsImmediately(bool immediately) {
    const auto shown = static_cast<std::ptrdiff_t>(
        std::min<std::uint64_t>(_currentStringIndex, _currentStringsOrdering.size()));
    _currentStringsOrdering.erase(_currentStringsOrdering.begin(), _currentStringsOrdering.begin() + shown);
    const auto important = _importantLanguageIdentifiers();
    std::erase_if(_currentStringsOrdering,
                  [&](const std::string& language) { return containsLanguage(important, language); });
    _currentStringsOrdering.insert(_currentStringsOrdering.begin(), important.begin(), important.end());
    _currentStringIndex = 0;
    if (immediately) {
        _updateDisplayedStrings();
        setupView()->setViewState(KSFoyerSetupView::Visible);
    }
    _shouldResetOrderingOnNextCycle = false;
}

std::optional<std::string> KSFoyerSetupViewController::_currentLanguageIdentifier() const {
    if (_currentStringIndex >= _currentStringsOrdering.size()) {
        return std::nullopt;
    }
    return _currentStringsOrdering[_currentStringIndex];
}

void KSFoyerSetupViewController::_updateDisplayedStrings() {
    const auto language = _currentLanguageIdentifier();
    if (!language) {
        return;
    }
    const Value& texts = _localizedStrings.isDictionary() ? _localizedStrings[*language] : Value();
    const auto view = setupView();
    view->setTitleStringForLanguage(texts["Greeting"].stringValue(""), *language);
    view->callToActionLabel()->setTextForLanguageAnimated(texts["Configure"].stringValue(""), *language,
                                                          false);
    view->setNeedsLayout();
}

// MARK: - The cycle

void KSFoyerSetupViewController::_startCyclingLocalizedStringsWithDelay(double delay) {
    if (!_viewVisible) {
        return;
    }
    if (_stringCycleTimer) {
        _stringCycleTimer->invalidate();
    }
    const std::weak_ptr<KSFoyerSetupViewController> weakSelf = sharedFromThis<KSFoyerSetupViewController>();
    _stringCycleTimer = RunLoopTimer::withFireDate(Date::now().dateByAddingTimeInterval(delay),
                                                   kCycleInterval, true, [weakSelf](RunLoopTimer&) {
                                                       if (const auto self = weakSelf.lock()) {
                                                           self->_cycleTimerDidFire();
                                                       }
                                                   });
    RunLoop::main().addTimerForMode(_stringCycleTimer, RunLoopMode::Common);
    _cyclingLabels = true;
}

void KSFoyerSetupViewController::_stopCyclingLocalizedStrings() {
    _cyclingLabels = false;
    if (_stringCycleTimer) {
        _stringCycleTimer->invalidate();
        _stringCycleTimer = nullptr;
    }
}

void KSFoyerSetupViewController::_cycleTimerDidFire() {
    const std::uint64_t next = _currentStringIndex + 1;
    bool reorder = _shouldResetOrderingOnNextCycle;
    if (next >= _currentStringsOrdering.size()) {
        _currentStringsOrdering = _stringsOrdering;
        _currentStringIndex = 0;
    } else {
        _currentStringIndex = next;
        reorder = reorder || next > kChangesBetweenImportantLanguages;
    }
    if (reorder) {
        _resetDisplayedLocalizedStringsImmediately(false);
    }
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

void KSFoyerSetupViewController::_infoButtonTapped() {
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
    if (_wifiScanner) {
        return;
    }
    _wifiScanner = std::make_shared<KSSetupWiFiScanner>();
    const std::weak_ptr<KSFoyerSetupViewController> weakSelf = sharedFromThis<KSFoyerSetupViewController>();
    _wifiScanner->beginScanningWithCompletionHandler(
        [weakSelf](const std::optional<std::vector<std::string>>& countries) {
            DispatchQueue::main()->async([weakSelf, countries] {
                if (const auto self = weakSelf.lock()) {
                    self->_wifiScanner = nullptr;
                    self->_updateWifiPrimaryLanguageFromGuessedCountries(
                        countries.value_or(std::vector<std::string>{}));
                }
            });
        });
}

void KSFoyerSetupViewController::_cancelWifiScan() {
    if (_wifiScanner) {
        _wifiScanner->cancel();
        _wifiScanner = nullptr;
    }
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
        _resetDisplayedLocalizedStringsImmediately(true);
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
                self->_infoButtonTapped();
            }
        },
        TKControlEventTouchUpInside);
    setView(view);
    _resetDisplayedLocalizedStringsImmediately(true);
}

void KSFoyerSetupViewController::viewDidLoad() {
    registerViewForRole(view(), KSFoyerRegionRole::Content);
    KSFoyerViewControllerBase::viewDidLoad();
}

void KSFoyerSetupViewController::viewWillAppear(bool animated) {
    KSFoyerViewControllerBase::viewWillAppear(animated);
    _resetDisplayedLocalizedStringsImmediately(true);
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
    _cancelWifiScan();
}

void KSFoyerSetupViewController::viewDidDisappear(bool animated) {
    KSFoyerViewControllerBase::viewDidDisappear(animated);
    _viewVisible = false;
}
