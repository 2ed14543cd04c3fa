#include "car/KSCorvidScreenFocusController.h"

#include "foundation/InternalInconsistencyException.h"
#include "rearward/RWSEventFocusDeferralProperties.h"
#include "rearward/RWSEventFocusManager.h"
#include "toolkit/TKFocusSystem.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWindow.h"

#include <fmt/format.h>

#include <algorithm>

#include <unistd.h>

namespace {

constexpr const char* kShellClientIdentifier = "com.orvane.kestrine";
// The one priority the car screen's deferral is made at.
constexpr int kCarFocusDeferralPriority = 0;

} // namespace

KSCorvidScreenFocusAssertion::KSCorvidScreenFocusAssertion(std::string name, std::int64_t type, double priority,
                                                           const std::shared_ptr<TKWindow>& window,
                                                           std::string bundleID, pid_t pid)
    : _name(std::move(name)), _type(type), _priority(priority), _bundleID(std::move(bundleID)), _pid(pid),
      _window(window) {
    KS_ASSERT(!_name.empty(), "must supply a focus assertion name");
}

std::string KSCorvidScreenFocusAssertion::description() const {
    const auto window = _window.lock();
    return fmt::format("<{}:{} type={} priority={:f} name={} window={} bundleID={} pid={}>", className(),
                       fmt::ptr(this), _type == Suspend ? "suspend" : "take", _priority, _name,
                       window ? window->description() : "(null)", _bundleID, _pid);
}

KSCorvidScreenFocusController::KSCorvidScreenFocusController(std::shared_ptr<TKScreen> screen,
                                                             std::string displayID)
    : _screen(std::move(screen)), _displayID(std::move(displayID)),
      _focusSystem(TKFocusSystem::focusSystemForScreen(_screen)) {}

void KSCorvidScreenFocusController::setFocusWindow(const std::shared_ptr<TKWindow>& window) {
    _focusWindow = window;
    if (_focusSystem) {
        _focusSystem->setFocusWindow(window);
    }
}

KSCorvidScreenFocusController::~KSCorvidScreenFocusController() {
    invalidate();
}

void KSCorvidScreenFocusController::takeWithPriority(double priority, const std::string& reason,
                                                     const std::shared_ptr<TKWindow>& window,
                                                     const std::string& bundleIdentifier, pid_t pid) {
    _applyAssertion(std::make_shared<KSCorvidScreenFocusAssertion>(reason, KSCorvidScreenFocusAssertion::Take,
                                                                   priority, window, bundleIdentifier, pid));
}

void KSCorvidScreenFocusController::dropReason(const std::string& reason) {
    KS_ASSERT(!reason.empty(), "must supply a focus assertion reason");
    if (_invalidated) {
        return;
    }
    const auto removed = std::erase_if(_assertions, [&reason](const auto& assertion) {
        return assertion->name() == reason;
    });
    if (removed > 0) {
        _updateEventFocus();
    }
}

void KSCorvidScreenFocusController::_applyAssertion(
    const std::shared_ptr<KSCorvidScreenFocusAssertion>& assertion) {
    KS_ASSERT(assertion, "must supply a focus assertion");
    if (_invalidated) {
        return;
    }
    std::erase_if(_assertions, [&assertion](const auto& held) { return held->name() == assertion->name(); });
    // After every claim of the same priority: the newest of equals wins.
    const auto position = std::find_if(_assertions.begin(), _assertions.end(), [&assertion](const auto& held) {
        return held->priority() > assertion->priority();
    });
    _assertions.insert(position, assertion);
    _updateEventFocus();
}

pid_t KSCorvidScreenFocusController::focusedPid() const {
    return _lastFocusAssertion ? _lastFocusAssertion->pid() : 0;
}

void KSCorvidScreenFocusController::_deferEventsTo(
    const std::shared_ptr<const RWSEventFocusDeferralProperties>& target) {
    const auto shell =
        std::make_shared<RWSEventFocusDeferralProperties>(kShellClientIdentifier, ::getpid(), _displayID, 0);
    RWSEventFocusManager::sharedInstance()->deferEventsForClientWithPropertiesToClientWithPropertiesWithPriority(
        shell, target && !target->isEqual(*shell) ? target : nullptr, kCarFocusDeferralPriority);
}

void KSCorvidScreenFocusController::_updateEventFocus() {
    if (_invalidated) {
        return;
    }
    const auto top = _assertions.empty() ? nullptr : _assertions.back();
    if (top != _lastFocusAssertion) {
        _lastFocusAssertion = top;
        const auto window = top ? top->window() : nullptr;
        _deferEventsTo(std::make_shared<RWSEventFocusDeferralProperties>(
            top ? top->bundleID() : "", top ? top->pid() : 0, _displayID, window ? window->_contextId() : 0));
    }
    const auto window = top ? top->window() : nullptr;
    if (window != _focusWindow.lock()) {
        setFocusWindow(window);
        _screenFocusEnabled = window != nullptr;
    }
}

void KSCorvidScreenFocusController::invalidate() {
    if (_invalidated) {
        return;
    }
    _invalidated = true;
    _deferEventsTo(nullptr);
    _assertions.clear();
    _lastFocusAssertion = nullptr;
    setFocusWindow(nullptr);
    if (_focusSystem) {
        _focusSystem->updateFocusIfNeeded();
    }
    _screenFocusEnabled = false;
}

std::string KSCorvidScreenFocusController::description() const {
    std::string assertions;
    for (const auto& assertion : _assertions) {
        assertions += (assertions.empty() ? "" : ", ") + assertion->description();
    }
    return fmt::format("<{}:{}> -> ({})", className(), fmt::ptr(this), assertions);
}

bool KSCorvidFocusMovementManager::isMovementAllowedForHeading(std::uint64_t heading, std::int64_t direction,
                                                               bool isRTL, bool isLeftHandDrive) const {
    if (direction != 0 && direction != 1) {
        return false;
    }
    // Into the status bar goes towards its side of the screen; back out goes away from it.
    const bool towardsLeft = (direction == 0) == isLeftHandDrive;
    const std::uint64_t horizontal = towardsLeft ? Left : Right;
    // "Previous" runs against the reading order: leftwards in left-to-right text.
    const std::uint64_t ordered = (towardsLeft != isRTL) ? Previous : Next;
    return (heading & (horizontal | ordered)) != 0;
}
