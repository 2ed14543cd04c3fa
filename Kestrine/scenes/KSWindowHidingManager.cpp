#include "scenes/KSWindowHidingManager.h"

#include "base/KSShellServices.h"
#include "base/KSWindow.h"
#include "scenes/KSSceneLayoutWindow.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSWindowHideRequest.h"
#include "scenes/KSWindowHideState.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKKeyboardArbiter.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKWindowList.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"
#include "welkin/WKSceneMonitor.h"

#include <algorithm>
#include <utility>

std::shared_ptr<KSWindowHidingManager> KSWindowHidingManager::create() {
    KS_ASSERT_MAIN_THREAD();
    std::shared_ptr<KSWindowHidingManager> manager(new KSWindowHidingManager());
    manager->_start();
    return manager;
}

std::shared_ptr<KSWindowHidingManager> KSSceneServices::windowHidingManager() {
    return _made(_windowHidingManager, &KSWindowHidingManager::create);
}

KSWindowHidingManager::~KSWindowHidingManager() {
    if (_keyboardMonitor) {
        _keyboardMonitor->invalidate();
    }
}

void KSWindowHidingManager::start() {
    KSShellServices::current().scenes().windowHidingManager();
}

void KSWindowHidingManager::_start() {
    _keyboardMonitor = std::make_shared<WKSceneMonitor>(std::string(TKKeyboardArbiterSceneIdentifier));
    _keyboardMonitor->setDelegate(sharedFromThis<KSWindowHidingManager>());
    for (const std::shared_ptr<TKWindow>& window : TKWindowList::sharedInstance()->windows()) {
        takeNoteOfWindowOnScreen(window, window->screen());
    }
}

void KSWindowHidingManager::takeNoteOfWindowOnScreen(const std::shared_ptr<TKWindow>& window,
                                                      const std::shared_ptr<TKScreen>& screen) {
    KS_ASSERT_MAIN_THREAD();
    if (!screen || screen != TKScreen::mainScreen()) {
        _releaseWindow(*window);
    } else if (const std::shared_ptr<KSWindow> shellWindow = std::dynamic_pointer_cast<KSWindow>(window)) {
        _captureWindow(shellWindow);
    } else {
        KSLogCommon().info("KSWindowManager: Ignoring window %p because it isn't an KSWindow", window.get());
    }
}

void KSWindowHidingManager::_captureWindow(const std::shared_ptr<KSWindow>& window) {
    TrackedWindow* tracked = _trackedWindow(*window);
    if (tracked) {
        KSLogCommon().info("KSWindowManager: already tracking window %p", window.get());
    } else {
        _windowStates.push_back({window, std::make_shared<KSWindowHideState>(window->alpha())});
        tracked = &_windowStates.back();
        KSLogCommon().info("KSWindowManager now tracking window %p", window.get());
    }
    // A window that shows up while a range is active follows it at once.
    _adjustWindowForActiveHideRange(*window, *tracked->state);
}

void KSWindowHidingManager::_releaseWindow(const TKWindow& window) {
    const TrackedWindow* tracked = _trackedWindow(window);
    if (!tracked) {
        return;
    }
    KSLogCommon().info("KSWindowManager is releasing window %p", &window);
    const std::shared_ptr<KSWindow> shellWindow = tracked->window.lock();
    const std::shared_ptr<KSWindowHideState> state = tracked->state;
    if (state->isHidden()) {
        KSLogCommon().info("KSWindowManager restoring alpha to %.f for released window %p",
                           state->desiredAlpha(), &window);
        shellWindow->setAlphaAndObeyBecauseIAmTheWindowManager(state->desiredAlpha());
    }
    std::erase_if(_windowStates, [&](const TrackedWindow& entry) { return entry.state == state; });
}

void KSWindowHidingManager::startHidingWindowsExclusivelyFromLevelToLevelForContextReason(
    double fromLevel, double toLevel, const std::shared_ptr<Object>& context, const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(context != nullptr);
    const KSWindowLevelRange range{fromLevel, toLevel};
    if (!range.isValid()) {
        KSLogCommon().info("Context %p (%@) passed an invalid window level range %@", context.get(), context,
                           range.description());
        return;
    }
    auto request = KSWindowHideRequest::hideRequestWithWindowLevelRangeReason(range, reason);
    if (const auto existing = _hidingContext(*context); existing != _hidingContexts.end()) {
        KSLogCommon().info("Context %p (%@) updating hide window request %@ -> %@", context.get(), context,
                           existing->second->windowLevelRange().description(), range.description());
        existing->second = std::move(request);
    } else {
        _hidingContexts.emplace_back(context, std::move(request));
    }
    _recomputeHideRangeAndAdjustWindows();
}

void KSWindowHidingManager::stopHidingWindowsForContext(const std::shared_ptr<Object>& context) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(context != nullptr);
    const auto existing = _hidingContext(*context);
    if (existing == _hidingContexts.end()) {
        KSLogCommon().info("Stop hiding request from unknown context %p (%{public}@) ignored", context.get(),
                           context);
        return;
    }
    KSLogCommon().info("Context %p (%@) cleared.", context.get(), context);
    _hidingContexts.erase(existing);
    _recomputeHideRangeAndAdjustWindows();
}

void KSWindowHidingManager::_recomputeHideRangeAndAdjustWindows() {
    KSWindowLevelRange range = KSWindowLevelRange::empty();
    for (const HidingContext& context : _hidingContexts) {
        range = range.unionWith(context.second->windowLevelRange());
    }
    _hideRange = range;
    _adjustWindowsForActiveHideRange();
}

void KSWindowHidingManager::_adjustWindowsForActiveHideRange() {
    // What is drawn so far goes to the screen before windows vanish or come back.
    TKWindow::synchronizeDrawing();
    for (const TrackedWindow& tracked : _windowStates) {
        if (const std::shared_ptr<KSWindow> window = tracked.window.lock()) {
            _adjustWindowForActiveHideRange(*window, *tracked.state);
        }
    }
    _adjustKeyboardForActiveHideRange();
}

void KSWindowHidingManager::_adjustWindowForActiveHideRange(KSWindow& window,
                                                            KSWindowHideState& state) const {
    const bool shouldHide = _isHidingWindowLevel(window.windowLevel());
    if (shouldHide && !state.isHidden()) {
        state.setDesiredAlpha(window.alpha());
        state.setHidden(true);
        window.setAlphaAndObeyBecauseIAmTheWindowManager(0);
    } else if (!shouldHide && state.isHidden()) {
        state.setHidden(false);
        window.setAlphaAndObeyBecauseIAmTheWindowManager(state.desiredAlpha());
    }
}

void KSWindowHidingManager::_adjustKeyboardForActiveHideRange() {
    const std::shared_ptr<WKScene> keyboard = _keyboardMonitor ? _keyboardMonitor->scene() : nullptr;
    if (!keyboard) {
        return;
    }
    const std::shared_ptr<WKSceneHostManager>& hostManager = keyboard->hostManager();
    const std::string requester(kHostRequester);
    if (_isHidingWindowLevel(keyboard->settings()->level())) {
        // Hosted into a hidden view, the keyboard's content is drawn nowhere else.
        hostManager->enableHostingForRequesterPriority(requester, kHostPriority);
        if (std::shared_ptr<WKSceneHostView> hostView = hostManager->hostViewForRequester(requester)) {
            hostView->setHidden(true);
            KSShellServices::current()
                .scenes().sceneManagerCoordinator()
                ->mainDisplaySceneManager()
                ->window()
                ->addSubview(hostView);
            _keyboardHostView = std::move(hostView);
        }
    } else {
        hostManager->disableHostingForRequester(requester);
        _removeKeyboardHostView();
    }
}

// A requester that stops hosting is forgotten, and its view with it: the next
// hiding gets a new one.
void KSWindowHidingManager::_removeKeyboardHostView() {
    if (const std::shared_ptr<WKSceneHostView> hostView = std::exchange(_keyboardHostView, nullptr)) {
        hostView->removeFromSuperview();
    }
}

bool KSWindowHidingManager::_isHidingWindowLevel(double level) const {
    return _hideRange.containsLevelExclusively(level);
}

void KSWindowHidingManager::setAlphaForWindow(double alpha, const std::shared_ptr<TKWindow>& window) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(window != nullptr);
    const std::shared_ptr<KSWindow> shellWindow = std::dynamic_pointer_cast<KSWindow>(window);
    if (const TrackedWindow* tracked = _trackedWindow(*window)) {
        if (tracked->state->isHidden()) {
            tracked->state->setDesiredAlpha(alpha);
        } else {
            shellWindow->setAlphaAndObeyBecauseIAmTheWindowManager(alpha);
        }
        return;
    }
    KSLogCommon().info(
        "KSWindowManager changing alpha for an untracked window. It may be untracked if the alpha "
        "change occurred while it was still hidden.");
    if (shellWindow) {
        shellWindow->setAlphaAndObeyBecauseIAmTheWindowManager(alpha);
    } else {
        window->setAlpha(alpha);
    }
}

void KSWindowHidingManager::sceneMonitorSceneWasCreated(const std::shared_ptr<WKSceneMonitor>& /*monitor*/,
                                                        const std::shared_ptr<WKScene>& /*scene*/) {
    if (!_hidingContexts.empty()) {
        _adjustKeyboardForActiveHideRange();
    }
}

void KSWindowHidingManager::sceneMonitorSceneWasDestroyed(const std::shared_ptr<WKSceneMonitor>& /*monitor*/,
                                                          const std::shared_ptr<WKScene>& /*scene*/) {
    _removeKeyboardHostView();
}

void KSWindowHidingManager::sceneMonitorSceneSettingsDidChangeWithDiffPreviousSettings(
    const std::shared_ptr<WKSceneMonitor>& monitor,
    const std::shared_ptr<const WKSSceneSettingsDiff>& /*diff*/,
    const std::shared_ptr<const WKSSceneSettings>& previousSettings) {
    const std::shared_ptr<WKScene> keyboard = monitor->scene();
    if (!keyboard || !previousSettings || keyboard->settings()->level() == previousSettings->level()) {
        return;
    }
    if (!_hidingContexts.empty()) {
        _adjustWindowsForActiveHideRange();
    }
}

std::string KSWindowHidingManager::dumpHidingState() const {
    std::string dump = LogFormat::format(
        "Active hide range is: %@\n", {_hideRange.isValid() ? _hideRange.description() : std::string("OFF")});
    dump += "These are our active hide requests:\n";
    for (const auto& [context, request] : _hidingContexts) {
        dump += LogFormat::format("Context %p (%@): %@\n", {context.get(), context->className(), request});
    }
    return dump;
}

std::string KSWindowHidingManager::dumpKnownWindows() const {
    std::string dump = "These are our known windows:\n";
    std::vector<const TKWindow*> known;
    for (const TrackedWindow& tracked : _windowStates) {
        if (const std::shared_ptr<KSWindow> window = tracked.window.lock()) {
            known.push_back(window.get());
            dump +=
                LogFormat::format("Window %p [%@]: %@\n", {window.get(), window->className(), tracked.state});
        }
    }
    std::vector<std::shared_ptr<TKWindow>> unknown = TKWindowList::sharedInstance()->windows();
    std::erase_if(unknown, [&](const std::shared_ptr<TKWindow>& window) {
        return std::ranges::find(known, window.get()) != known.end();
    });
    if (unknown.empty()) {
        return dump;
    }
    dump += "There are additional Viewkit windows that we don't know about:\n";
    for (const std::shared_ptr<TKWindow>& window : unknown) {
        if (window->screen() == TKScreen::mainScreen()) {
            dump += LogFormat::format("%p: %@ (%@)\n",
                                      {window.get(), window->className(),
                                       window->isKindOf<KSWindow>() ? "KSWindow" : "NOT an KSWindow"});
        }
    }
    return dump;
}

KSWindowHidingManager::TrackedWindow* KSWindowHidingManager::_trackedWindow(const TKWindow& window) {
    std::erase_if(_windowStates, [](const TrackedWindow& entry) { return entry.window.expired(); });
    const auto found = std::ranges::find_if(
        _windowStates, [&](const TrackedWindow& entry) { return entry.window.lock().get() == &window; });
    return found == _windowStates.end() ? nullptr : &*found;
}

std::vector<KSWindowHidingManager::HidingContext>::iterator
KSWindowHidingManager::_hidingContext(const Object& context) {
    return std::ranges::find_if(_hidingContexts,
                                [&](const HidingContext& entry) { return entry.first.get() == &context; });
}
