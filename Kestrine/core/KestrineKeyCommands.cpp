#include "core/Kestrine.h"

#include "assistant/KSCommandTabController.h"
#include "lock/KSLockScreenManager.h"
#include "settings/KSPrototypeController.h"
#include "update/KSUserSessionController.h"

std::vector<TKKeyCommand> Kestrine::keyCommands() const {
    if (_userSessionController && _userSessionController->isLoginSession()) {
        return {};
    }
    return KSCommandTabController::keyCommands().value_or(std::vector<TKKeyCommand>{});
}

bool Kestrine::handleKeyHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event) {
    if (_shouldSwallowHIDEvent(event)) {
        return true;
    }
    if (KSPrototypeController::sharedInstance()->handleKeyHIDEvent(event)) {
        return true;
    }
    if (KSLockScreenManager::sharedInstance()->handleKeyHIDEvent(event)) {
        return true;
    }
    return WKSystemApp::handleKeyHIDEvent(event);
}

bool Kestrine::handleKeyUIEvent(const TKKeyEvent& event) {
    const auto commandTab = KSCommandTabController::sharedInstance();
    const auto bar = commandTab->commandTabViewController();
    // While the bar is first responder the key commands' actions reach it.
    const bool barResponds = bar && bar->isFirstResponder();
    if (event.down && KSCommandTabIsHardwareKeyboardEvent(event)) {
        for (const auto& command : keyCommands()) {
            if (command.input != event.unmodifiedInput || command.modifierFlags != event.modifierFlags) {
                continue;
            }
            if (!barResponds) {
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
    return barResponds && bar->_handleKeyUIEvent(event);
}
