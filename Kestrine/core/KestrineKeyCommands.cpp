#include "base/KSShellServices.h"
#include "core/Kestrine.h"

#include "assistant/KSCommandTabController.h"
#include "assistant/KSCommandTabViewController.h"
#include "backlight/KSScreenshotManager.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenManager.h"
#include "controlcenter/KSControlCenterController.h"
#include "hardware/KSSystemGestureManager.h"
#include "homescreen/KSIconController.h"
#include "icons/KSIconStrings.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSLockStateAggregator.h"
#include "notifications/KSNotificationCenterController.h"
#include "settings/KSPrototypeController.h"
#include "update/KSUserSessionController.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "toolkit/TKScreen.h"
#include "toolkit/TKWindow.h"

#include <string_view>

namespace {

constexpr std::string_view kGotoHomeScreenAction = "_handleGotoHomeScreenShortcut:";
constexpr std::string_view kToggleSearchAction = "_toggleSearch";
constexpr std::string_view kScreenShotAction = "_handleScreenShotShortcut:";

TKKeyCommand shortcut(std::string input, TKKeyModifierFlags modifiers, std::string_view action,
                      std::string_view titleKey) {
    return TKKeyCommand{std::move(input), modifiers, std::string(action), KSIconLocalizedString(titleKey)};
}

} // namespace

std::vector<TKKeyCommand> Kestrine::keyCommands() const {
    if (userSessionController() && userSessionController()->isLoginSession()) {
        return {};
    }
    std::vector<TKKeyCommand> commands{
        shortcut("h", TKKeyModifierCommand, kGotoHomeScreenAction, "HOME_SCREEN_SHORTCUT_DISCOVERABILITY"),
        shortcut(" ", TKKeyModifierCommand, kToggleSearchAction, "QUESA_SHORTCUT_DISCOVERABILITY"),
        shortcut("3", TKKeyModifierCommand | TKKeyModifierShift, kScreenShotAction,
                 "SCREENSHOT_SHORTCUT_DISCOVERABILITY"),
    };
    for (auto& command : KSCommandTabController::keyCommands().value_or(std::vector<TKKeyCommand>{})) {
        commands.push_back(std::move(command));
    }
    return commands;
}

bool Kestrine::handleKeyHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event) {
    if (_hardwareEvents->shouldSwallowHIDEvent(event)) {
        return true;
    }
    if (KSShellServices::current().settings().prototypeController()->handleKeyHIDEvent(event)) {
        return true;
    }
    if (KSShellServices::current().lock().lockScreenManager()->handleKeyHIDEvent(event)) {
        return true;
    }
    return WKSystemApp::handleKeyHIDEvent(event);
}

bool Kestrine::handleKeyUIEvent(const TKKeyEvent& event) {
    const auto commandTab = KSShellServices::current().assistant().commandTabController();
    const auto bar = commandTab->commandTabViewController();
    // While the bar is first responder the key commands' actions reach it.
    const bool barResponds = bar && bar->isFirstResponder();
    if (event.down && KSCommandTabIsHardwareKeyboardEvent(event)) {
        for (const auto& command : keyCommands()) {
            if (command.input != event.unmodifiedInput || command.modifierFlags != event.modifierFlags) {
                continue;
            }
            if (command.action == kGotoHomeScreenAction) {
                _handleGotoHomeScreenShortcut();
            } else if (command.action == kToggleSearchAction) {
                _hardwareEvents->toggleSearch();
            } else if (command.action == kScreenShotAction) {
                _handleScreenShotShortcut();
            } else if (!barResponds) {
                commandTab->activateWithKeyCommand(command);
            } else if (command.action == KSCommandTabController::kCommandTabAction) {
                bar->_handleCommandTab();
            } else {
                bar->_handleShiftCommandTab();
            }
            return true;
        }
    }
    if (commandTab->handleApplicationKeyEvent(event)) {
        return false;
    }
    if (barResponds && bar->_handleKeyUIEvent(event)) {
        return true;
    }
    return WKSystemApp::handleKeyUIEvent(event);
}

void Kestrine::_handleGotoHomeScreenShortcut() {
    if (KSShellServices::current().lock().lockStateAggregator()->hasAnyLockState() || KSWorkspaceActiveAlert()) {
        return;
    }
    if (KSWorkspaceMainDisplayHasForegroundApplications()) {
        KSWorkspaceActivateKestrine();
        return;
    }
    const auto notificationCenter = KSShellServices::current().notifications().notificationCenterControllerIfExists();
    const auto controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists();
    const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists();
    if (notificationCenter && notificationCenter->isVisible()) {
        notificationCenter->dismissAnimated(true);
    } else if (controlCenter && controlCenter->isVisible()) {
        controlCenter->dismissAnimated(true);
    } else if (icons && icons->hasOpenFolder()) {
        icons->popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, true, nullptr);
    } else if (icons && icons->isShowingQuesaOrTodayView()) {
        icons->dismissQuesaOrTodayViewAnimated(true);
    }
}

void Kestrine::_handleScreenShotShortcut() {
    const auto lockScreen = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto& viewController = lockScreen ? lockScreen->lockScreenViewController() : nullptr;
    if (viewController && viewController->isInScreenOffMode()) {
        return;
    }
    if (screenshotManager()) {
        screenshotManager()->saveScreenshots();
    }
}

std::shared_ptr<TKWindow> Kestrine::_keyWindowForScreen(const std::shared_ptr<TKScreen>& screen) const {
    const auto corvid = KSShellServices::current().car().corvidScreenManagerIfExists();
    const auto& corvidController = corvid ? corvid->currentScreenController() : nullptr;
    if (corvidController && screen && corvidController->screen() == screen) {
        return corvidController->focusWindow();
    }
    const auto keyWindow = WKSystemApp::_keyWindowForScreen(screen);
    const auto notificationCenter = KSShellServices::current().notifications().notificationCenterControllerIfExists();
    if (notificationCenter && notificationCenter->isVisible() && !notificationCenter->isGrabberVisible()) {
        const auto window = notificationCenter->window();
        if (window && (!keyWindow || window->windowLevel() > keyWindow->windowLevel())) {
            return window;
        }
    }
    return keyWindow;
}
