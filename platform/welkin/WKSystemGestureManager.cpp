/*
 * Keeps, for each display, a list of gesture recognizers and one window, and passes both to the
 * toolkit's event dispatcher. The list is the lasting record: a recognizer may be added while the
 * display has no screen, and is attached once a window can be made. When the display's screen
 * changes, a new window replaces the old one and the whole list is registered with it.
 */
#include "welkin/WKSystemGestureManager.h"

#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"

#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWindow.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>

std::shared_ptr<WKSystemGestureManager> WKSystemGestureManager::sharedInstance() {
    return SharedInstance<WKSystemGestureManager>::get(
        [] { return std::make_shared<WKSystemGestureManager>(); });
}

std::shared_ptr<WKSystemGestureManager> WKSystemGestureManager::sharedInstanceIfExists() {
    return SharedInstance<WKSystemGestureManager>::ifExists();
}

void WKSystemGestureManager::addGestureRecognizerToDisplay(
    const std::shared_ptr<TKGestureRecognizer>& recognizer, const std::shared_ptr<WKSDisplay>& display) {
    KS_ASSERT_MAIN_THREAD();
    if (!recognizer || !display) {
        return;
    }
    auto& recognizers = _recognizersByDisplay[display->identifier()];
    // The list is filled before the window is asked for, because making a window registers
    // whatever the list holds.
    if (std::find(recognizers.begin(), recognizers.end(), recognizer) == recognizers.end()) {
        recognizers.push_back(recognizer);
    }
    // No window means that the display has no screen now; the recognizer stays listed for the
    // window made later.
    if (const std::shared_ptr<TKWindow> window = windowForSystemGesturesForDisplay(display)) {
        TKEventDispatcher::sharedInstance()->addSystemTouchGestureRecognizer(recognizer, window);
    }
    // The device's own buttons belong to the main display.
    if (display->isMainDisplay()) {
        TKEventDispatcher::sharedInstance()->addSystemPressGestureRecognizer(recognizer);
    }
}

void WKSystemGestureManager::removeGestureRecognizerFromDisplay(
    const std::shared_ptr<TKGestureRecognizer>& recognizer, const std::shared_ptr<WKSDisplay>& display) {
    KS_ASSERT_MAIN_THREAD();
    if (!recognizer || !display) {
        return;
    }
    // Uses find rather than the index operator, so that a removal from an unknown display leaves
    // no empty entry behind.
    if (auto found = _recognizersByDisplay.find(display->identifier());
        found != _recognizersByDisplay.end()) {
        std::erase(found->second, recognizer);
    }
    TKEventDispatcher::sharedInstance()->removeSystemTouchGestureRecognizer(recognizer);
    if (display->isMainDisplay()) {
        TKEventDispatcher::sharedInstance()->removeSystemPressGestureRecognizer(recognizer);
    }
}

std::vector<std::shared_ptr<TKGestureRecognizer>>
WKSystemGestureManager::gestureRecognizersForDisplay(const std::shared_ptr<WKSDisplay>& display) const {
    if (!display) {
        return {};
    }
    const auto found = _recognizersByDisplay.find(display->identifier());
    // Returns a copy, so a caller can add or remove recognizers while walking the result.
    return found == _recognizersByDisplay.end() ? std::vector<std::shared_ptr<TKGestureRecognizer>>{}
                                                : found->second;
}

std::shared_ptr<TKWindow>
WKSystemGestureManager::windowForSystemGesturesForDisplay(const std::shared_ptr<WKSDisplay>& display) {
    KS_ASSERT_MAIN_THREAD();
    const std::shared_ptr<TKScreen> screen =
        display ? WKDisplayManager::sharedInstance()->screenForDisplay(display) : nullptr;
    if (!screen) {
        return nullptr;
    }
    // A reference into the map: the assignment below replaces the stored window itself. On first
    // use the entry is created as null, which the next test catches.
    std::shared_ptr<TKWindow>& window = _windowsByDisplay[display->identifier()];
    // The simulated device may replace the main screen: the gestures follow it.
    if (!window || window->screen() != screen) {
        window = std::make_shared<TKWindow>(screen->bounds());
        window->setScreen(screen);
        // Earlier registrations name the previous window, so each listed recognizer is registered
        // again with the new one.
        for (const auto& recognizer : gestureRecognizersForDisplay(display)) {
            TKEventDispatcher::sharedInstance()->addSystemTouchGestureRecognizer(recognizer, window);
        }
    }
    return window;
}
