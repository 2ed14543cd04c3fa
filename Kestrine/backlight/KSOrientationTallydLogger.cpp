#include "backlight/KSOrientationTallydLogger.h"

#include "backlight/KSOrientationLockManager.h"
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"

#include "analytics/AnalyticsCounters.h"
#include "toolkit/TKKeyboardNotifications.h"
#include "welkin/WKDisplayLayout.h"
#include "welkin/WKSDisplayLayoutElement.h"

#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr std::array<double, 8> kBuckets{1, 15, 30, 60, 300, 600, 1800, 3600};

TimeInterval now() {
    return Clock::current().mediaTime();
}

// The shell's surfaces are counted by the last part of their identifier.
std::string lastComponent(const std::string& identifier) {
    const auto dot = identifier.rfind('.');
    return dot == std::string::npos ? identifier : identifier.substr(dot + 1);
}

bool sameElements(const std::vector<std::shared_ptr<const WKSDisplayLayoutElement>>& a,
                  const std::vector<std::shared_ptr<const WKSDisplayLayoutElement>>& b) {
    return std::ranges::equal(a, b, [](const auto& x, const auto& y) { return x->isEqual(*y); });
}

} // namespace

std::shared_ptr<KSOrientationTallydLogger> KSOrientationTallydLogger::create() {
    auto logger = std::make_shared<KSOrientationTallydLogger>(AnalyticsCounters::sharedInstance());
    logger->_startObserving();
    return logger;
}

std::shared_ptr<KSOrientationTallydLogger> KSBacklightServices::orientationTallydLogger() {
    return _made(_orientationTallydLogger, &KSOrientationTallydLogger::create);
}

KSOrientationTallydLogger::KSOrientationTallydLogger(std::weak_ptr<AnalyticsCounters> counters)
    : _counters(std::move(counters)),
      _layoutMonitor(WKDisplayLayoutMonitor::sharedMonitorForDisplayType(WKSDisplayType::Main)) {
    _startPeriod(_layoutMonitor->currentLayout().get());
}

KSOrientationTallydLogger::~KSOrientationTallydLogger() {
    _layoutMonitor->removeObserver(this);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void KSOrientationTallydLogger::_startObserving() {
    const auto center = NotificationCenter::defaultCenter();
    const auto self = sharedFromThis<KSOrientationTallydLogger>();
    _layoutMonitor->addObserver(self);
    const std::weak_ptr<KSOrientationTallydLogger> weakSelf = self;
    center->addObserver(weakSelf, std::string(TKKeyboardDidShowNotification), nullptr, [weakSelf](const Notification&) {
        if (const auto self = weakSelf.lock()) {
            self->_keyboardDidShow();
        }
    });
    center->addObserver(weakSelf, std::string(TKKeyboardWillHideNotification), nullptr, [weakSelf](const Notification&) {
        if (const auto self = weakSelf.lock()) {
            self->_keyboardWillHide();
        }
    });
    center->addObserver(weakSelf, std::string(KSOrientationLockChangedNotification), nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto self = weakSelf.lock()) {
                                self->_saveOrientationLockTallydValues();
                            }
                        });
    // At least once a day, for a user who never touches the lock.
    center->addObserver(weakSelf, std::string(KSSignificantTimeChangedNotification), nullptr,
                        [weakSelf](const Notification& notification) {
                            const auto self = weakSelf.lock();
                            if (self &&
                                notification.userInfo()["KSSignificantTimeChangeWasMidnight"].boolValue()) {
                                self->_saveOrientationLockTallydValues();
                            }
                        });
}

void KSOrientationTallydLogger::_startPeriod(const WKDisplayLayout* layout) {
    _currentOrientation = layout ? layout->interfaceOrientation() : TKInterfaceOrientation::Portrait;
    _currentOrientationStartTime = now();
    _currentElements = layout ? layout->elements() : std::vector<std::shared_ptr<const WKSDisplayLayoutElement>>{};
}

void KSOrientationTallydLogger::layoutMonitorDidUpdateDisplayLayout(const std::shared_ptr<WKDisplayLayoutMonitor>&,
                                                                    const std::shared_ptr<const WKDisplayLayout>& layout) {
    if (!layout || layout->displayType() != WKSDisplayType::Main) {
        return;
    }
    if (layout->interfaceOrientation() == _currentOrientation &&
        sameElements(layout->elements(), _currentElements)) {
        return;
    }
    const double seconds = bucketedElapsedTime(now() - _currentOrientationStartTime);
    const std::string orientation = TKInterfaceOrientationName(_currentOrientation);
    if (const auto counters = _counters.lock()) {
        for (const auto& element : _currentElements) {
            const std::string key = element->isTKApplicationElement()
                                        ? fmt::format(fmt::runtime(kApplicationUsageKeyFormat),
                                                      element->identifier(), orientation)
                                        : fmt::format(fmt::runtime(kShellUsageKeyFormat),
                                                      lastComponent(element->identifier()), orientation);
            counters->pushValueForDistributionKey(key, seconds);
        }
    }
    _startPeriod(layout.get());
}

void KSOrientationTallydLogger::_keyboardDidShow() {
    _keyboardOnScreen = true;
    _keyboardOnScreenStartTime = now();
}

void KSOrientationTallydLogger::_keyboardWillHide() {
    if (const auto counters = _counters.lock(); counters && _keyboardOnScreen) {
        counters->pushValueForDistributionKey(fmt::format(fmt::runtime(kKeyboardUsageKeyFormat),
                                                          TKInterfaceOrientationName(_currentOrientation)),
                                              bucketedElapsedTime(now() - _keyboardOnScreenStartTime));
    }
    _keyboardOnScreen = false;
}

void KSOrientationTallydLogger::_saveOrientationLockTallydValues() {
    const auto counters = _counters.lock();
    if (!counters) {
        return;
    }
    const auto lock = KSShellServices::current().backlight().orientationLockManager();
    counters->setValueForScalarKey(kRotationLockEnabledKey, lock->isUserLocked() ? 1 : 0);
    counters->setValueForScalarKey(kRotationLockOrientationKey,
                                   lock->isUserLocked() ? static_cast<std::int64_t>(lock->userLockOrientation()) : 0);
}

double KSOrientationTallydLogger::bucketedElapsedTime(TimeInterval elapsed) {
    const auto above = std::ranges::find_if(kBuckets, [elapsed](double bucket) { return bucket > elapsed; });
    if (above == kBuckets.end()) {
        return kBuckets.back();
    }
    return above <= kBuckets.begin() + 1 ? kBuckets.front() : *(above - 1);
}
