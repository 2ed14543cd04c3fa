#include "icons/KSLiveIconImageView.h"

#include "applications/KSApplication.h"
#include "base/KSGraphicsQuality.h"
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "deviceinfo/DeviceInfo.h"
#include "foundation/LogFormat.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "icons/KSIconView.h"
#include "icons/KSModelsHost.h"
#include "kestrineui/KSUINotificationNames.h"
#include "toolkit/TKScrollView.h"

#include <array>

namespace {

// Posted by the home screen's folder views (their object) and by the
// notification centre, which live above the icons.
constexpr std::string_view kFolderViewWillBeginScrollingNotification = "KSFolderViewWillBeginScrollingNotification";
constexpr std::string_view kFolderViewDidEndScrollingNotification = "KSFolderViewDidEndScrollingNotification";
constexpr std::string_view kNotificationCenterWillAppearNotification = "KSNotificationCenterWillAppearNotification";
constexpr std::string_view kNotificationCenterDidDisappearNotification = "KSNotificationCenterDidDisappearNotification";

// Below full quality, live icons also rest while other things move.
bool isReducedGraphicsQuality() { return KSGraphicsQuality() != 100; }

constexpr std::array<std::pair<std::uint64_t, const char*>, 10> kPauseCauseNames = {{
    {KSLiveIconPauseCauseWindowless, "windowless"},
    {KSLiveIconPauseCauseAppLaunch, "appLaunch"},
    {KSLiveIconPauseCauseControlCenter, "controlCenter"},
    {KSLiveIconPauseCauseIconInstructed, "iconInstructed"},
    {KSLiveIconPauseCauseScrolling, "scrolling"},
    {KSLiveIconPauseCauseRecycled, "recycled (no icon)"},
    {KSLiveIconPauseCauseSignificantAnimation, "significantAnimation"},
    {KSLiveIconPauseCauseQuesaActivation, "quesaActivation"},
    {KSLiveIconPauseCauseNotificationCenter, "notificationCenter"},
    {KSLiveIconPauseCauseUILocked, "uiLocked"},
}};

// The device-type keys of the models whose live icons rest while the
// notification centre shows.
constexpr std::array<std::string_view, 3> kNotificationCenterPausingDeviceTypeKeys = {
    "qHLhFgDeGvrUbIKPwA5ZJA", "7yO1Xp4EoC8tQ2gWmRzsNg", "Ld3kVh9aYb6nTu0fSiJx1w"};

// Which application is in front, for the whole process: followed from the
// display activations once the first live view exists.
struct KSLiveIconActiveDisplay {
    std::optional<std::string> identifier;
    std::vector<std::shared_ptr<Object>> observations;

    static std::shared_ptr<KSLiveIconActiveDisplay> shared() {
        return SharedInstance<KSLiveIconActiveDisplay>::get([] {
            auto state = std::make_shared<KSLiveIconActiveDisplay>();
            state->observe();
            return state;
        });
    }

    ~KSLiveIconActiveDisplay() {
        for (const std::shared_ptr<Object>& observation : observations) {
            NotificationCenter::defaultCenter()->removeObserver(observation);
        }
    }

    void observe() {
        const auto center = NotificationCenter::defaultCenter();
        observations.push_back(center->addObserverForName(
            std::string(KSDisplayWillActivateNotification), nullptr, nullptr,
            [this](const Notification& notification) { _displayWillActivate(notification); }));
        observations.push_back(center->addObserverForName(
            std::string(KSDisplayDidDeactivateNotification), nullptr, nullptr,
            [this](const Notification& notification) { _displayDidDeactivate(notification); }));
        observations.push_back(center->addObserverForName(
            std::string(KSApplicationDidExitNotification), nullptr, nullptr,
            [this](const Notification& notification) { _applicationDidExit(notification); }));
    }

    void _displayWillActivate(const Notification& notification) {
        const Value& info = notification.userInfo();
        if (info[kKSNotificationKeyDisplaySuspended].boolValue(false)) {
            return;
        }
        identifier = info[kKSNotificationKeyDisplayIdentifier].asString();
        post();
    }

    void _displayDidDeactivate(const Notification& notification) {
        if (notification.userInfo()[kKSNotificationKeyDisplayIdentifier].asString() == identifier) {
            identifier.reset();
        }
        post();
    }

    void _applicationDidExit(const Notification& notification) {
        const auto application = std::dynamic_pointer_cast<KSApplication>(notification.object());
        if (application && identifier == application->bundleIdentifier()) {
            identifier.reset();
            post();
        }
    }

    static void post() {
        NotificationCenter::defaultCenter()->post(std::string(KSLiveIconActiveDisplayChangedNotification));
    }
};

} // namespace

KSLiveIconImageView::KSLiveIconImageView() : KSLiveIconImageView(Rect{}) {}

KSLiveIconImageView::KSLiveIconImageView(const Rect& frame) : KSIconImageView(frame) {
    KSLiveIconActiveDisplay::shared();
    if (_shouldPauseForNotificationCenter()) {
        _observe(kNotificationCenterWillAppearNotification, [this](const Notification&) { _notificationCenterWillAppear(); });
        _observe(kNotificationCenterDidDisappearNotification, [this](const Notification&) { _notificationCenterDidDisappear(); });
    }
    _observe(KSLiveIconActiveDisplayChangedNotification, [this](const Notification&) { _activeDisplayChanged(); });
    _observe(KSDeviceLockStateChangedNotification, [this](const Notification& notification) {
        _lockStateChanged(notification.userInfo()[kKSNotificationKeyDeviceLockState].boolValue(false));
    });
    // A new view has no window and no icon.
    _pauseCauses = KSLiveIconPauseCauseWindowless | KSLiveIconPauseCauseRecycled;
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    if (host && host->isUILocked()) {
        _pauseCauses |= KSLiveIconPauseCauseUILocked;
    }
}

KSLiveIconImageView::~KSLiveIconImageView() {
    for (const auto& [name, observation] : _observations) {
        NotificationCenter::defaultCenter()->removeObserver(observation);
    }
    if (_joinedControlCenterObservers) {
        if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
            host->removeControlCenterObserver(this);
        }
    }
}

void KSLiveIconImageView::_observe(std::string_view name, std::function<void(const Notification&)> handler) {
    if (_observations.contains(name)) {
        return;
    }
    // Removed before the view goes, so the handler never runs on a dead view.
    _observations.emplace(std::string(name), NotificationCenter::defaultCenter()->addObserverForName(
                                                 std::string(name), nullptr, nullptr, std::move(handler)));
}

void KSLiveIconImageView::_stopObserving(std::string_view name) {
    if (const auto found = _observations.find(name); found != _observations.end()) {
        NotificationCenter::defaultCenter()->removeObserver(found->second);
        _observations.erase(found);
    }
}

void KSLiveIconImageView::_joinControlCenterObserversIfNeeded() {
    if (_joinedControlCenterObservers || !isReducedGraphicsQuality()) {
        return;
    }
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
        host->addControlCenterObserver(sharedFromThis<KSLiveIconImageView>());
        _joinedControlCenterObservers = true;
    }
}

std::string KSLiveIconImageView::description() const {
    std::string causes;
    for (const auto& [cause, name] : kPauseCauseNames) {
        if (_pauseCauses & cause) {
            causes += (causes.empty() ? "" : ", ") + std::string(name);
        }
    }
    return LogFormat::format("<%@: %p; pause causes: %@>", {className(), this, causes.empty() ? "none" : causes});
}

void KSLiveIconImageView::setIconLocationAnimated(const std::shared_ptr<KSIcon>& icon, KSIconLocation location,
                                                  bool animated) {
    KSIconImageView::setIconLocationAnimated(icon, location, animated);
    if (icon) {
        _joinControlCenterObserversIfNeeded();
        updateUnanimated();
        if (isReducedGraphicsQuality()) {
            _observe(KSSignificantAnimationWillBeginNotification, [this](const Notification&) { _significantAnimationWillBegin(); });
            _observe(KSSignificantAnimationDidEndNotification, [this](const Notification&) { _significantAnimationDidEnd(); });
            if (KSSignificantAnimationInProgress()) {
                _addPauseCause(KSLiveIconPauseCauseSignificantAnimation);
            }
        }
        _removePauseCause(KSLiveIconPauseCauseRecycled);
    } else {
        _addPauseCause(KSLiveIconPauseCauseRecycled);
        _stopObserving(KSSignificantAnimationWillBeginNotification);
        _stopObserving(KSSignificantAnimationDidEndNotification);
        _removePauseCause(KSLiveIconPauseCauseSignificantAnimation);
    }
}

bool KSLiveIconImageView::isAnimationAllowed() const { return _pauseCauses == 0; }

bool KSLiveIconImageView::_isPausedForCause(std::uint64_t causes) const { return (_pauseCauses & causes) == causes; }

void KSLiveIconImageView::_addPauseCause(std::uint64_t causes) {
    if (_isPausedForCause(causes)) {
        return;
    }
    _pauseCauses |= causes;
    updateAnimatingState();
}

void KSLiveIconImageView::_removePauseCause(std::uint64_t causes) {
    if (!_isPausedForCause(causes)) {
        return;
    }
    _pauseCauses &= ~causes;
    updateAnimatingState();
}

std::optional<std::string> KSLiveIconImageView::_stringForPauseCause(std::uint64_t cause) {
    for (const auto& [value, name] : kPauseCauseNames) {
        if (value == cause) {
            return std::string(name);
        }
    }
    return std::nullopt;
}

void KSLiveIconImageView::setPaused(bool paused) {
    KSIconImageView::setPaused(paused);
    if (paused) {
        _addPauseCause(KSLiveIconPauseCauseIconInstructed);
    } else {
        _removePauseCause(KSLiveIconPauseCauseIconInstructed);
    }
}

void KSLiveIconImageView::updateImageAnimated(bool animated) {
    KSIconImageView::updateImageAnimated(animated);
    updateAnimatingState();
}

void KSLiveIconImageView::prepareForReuse() {
    KSIconImageView::prepareForReuse();
    updateAnimatingState();
    _removePauseCause(KSLiveIconPauseCauseScrolling);
}

std::shared_ptr<TKImage> KSLiveIconImageView::snapshot() {
    const std::shared_ptr<KSIcon>& icon = this->icon();
    return icon ? icon->getIconImage(2) : nullptr;
}

void KSLiveIconImageView::didMoveToWindow() {
    KSIconImageView::didMoveToWindow();
    if (window()) {
        _joinControlCenterObserversIfNeeded();
        if (!_isPausedForCause(KSLiveIconPauseCauseRecycled)) {
            updateUnanimated();
        }
        _removePauseCause(KSLiveIconPauseCauseWindowless);
    } else {
        _addPauseCause(KSLiveIconPauseCauseWindowless);
    }
}

void KSLiveIconImageView::didMoveToSuperview() {
    KSIconImageView::didMoveToSuperview();
    if (!isReducedGraphicsQuality()) {
        return;
    }
    bool insideIconView = false;
    for (std::shared_ptr<TKView> ancestor = superview(); ancestor && !insideIconView; ancestor = ancestor->superview()) {
        insideIconView = dynamic_cast<const KSIconView*>(ancestor.get()) != nullptr;
    }
    if (insideIconView) {
        _observe(kFolderViewWillBeginScrollingNotification,
                 [this](const Notification& notification) { _willBeginScrolling(notification); });
        _observe(kFolderViewDidEndScrollingNotification,
                 [this](const Notification& notification) { _didEndScrolling(notification); });
    } else {
        _stopObserving(kFolderViewWillBeginScrollingNotification);
        _stopObserving(kFolderViewDidEndScrollingNotification);
        _removePauseCause(KSLiveIconPauseCauseScrolling);
    }
}

bool KSLiveIconImageView::_isInsideScrollViewOfFolderView(const Object* folderView) const {
    // Inside the folder view's scroll view: a scroll view lies between the
    // view and the folder view.
    bool throughScrollView = false;
    for (std::shared_ptr<TKView> ancestor = superview(); ancestor; ancestor = ancestor->superview()) {
        if (static_cast<const Object*>(ancestor.get()) == folderView) {
            return throughScrollView;
        }
        throughScrollView = throughScrollView || dynamic_cast<const TKScrollView*>(ancestor.get()) != nullptr;
    }
    return false;
}

void KSLiveIconImageView::_willBeginScrolling(const Notification& notification) {
    if (!_isInsideScrollViewOfFolderView(notification.object().get())) {
        return;
    }
    if (!isAnimationAllowed()) {
        updateUnanimated();
    }
    _addPauseCause(KSLiveIconPauseCauseScrolling);
}

void KSLiveIconImageView::_didEndScrolling(const Notification& notification) {
    if (_isInsideScrollViewOfFolderView(notification.object().get())) {
        _removePauseCause(KSLiveIconPauseCauseScrolling);
    }
}

void KSLiveIconImageView::_activeDisplayChanged() {
    if (activeDisplayIdentifier()) {
        _addPauseCause(KSLiveIconPauseCauseAppLaunch);
    } else {
        _removePauseCause(KSLiveIconPauseCauseAppLaunch);
    }
}

void KSLiveIconImageView::_lockStateChanged(bool locked) {
    if (locked) {
        _addPauseCause(KSLiveIconPauseCauseUILocked);
    } else {
        _removePauseCause(KSLiveIconPauseCauseUILocked);
    }
}

bool KSLiveIconImageView::_shouldPauseForNotificationCenter() {
    for (const std::string_view key : kNotificationCenterPausingDeviceTypeKeys) {
        if (DeviceInfo::capabilityAnswer(key).boolValue(false)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> KSLiveIconImageView::activeDisplayIdentifier() {
    return KSLiveIconActiveDisplay::shared()->identifier;
}
