/*
 * Keeps the list of connected displays and, by identifier, the toolkit screens of all but the main
 * one. Both connect functions check their input, make a display with a fresh identifier and hand
 * it with its screen to _connectDisplayWithScreen, which registers the screen, then tells the
 * observers before and after the display joins the list. Disconnecting takes display and screen
 * out first and tells the observers last. The main display is put first at construction and cannot
 * be disconnected, which is what lets mainDisplay() read the front of the list unchecked.
 */
#include "welkin/WKDisplayManager.h"

#include "welkin/WKExternalDisplayScenes.h"

#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

Logger& logDisplay() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.welkin", "Display");
    return logger;
}

// The finite check matters for infinity, which would pass the comparisons with zero. A size of 390
// by 0 fails, as does one with a NaN side.
bool isPositive(const Size& size) {
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 && size.height > 0;
}

} // namespace

std::shared_ptr<WKDisplayManager> WKDisplayManager::sharedInstance() {
    return SharedInstance<WKDisplayManager>::get([] {
        Size size = DeviceInfo::current()->mainScreenSize();
        if (!isPositive(size)) {
            // Falls back to the main screen when the device gives no usable size, since the
            // constructor asserts a positive one.
            size = TKScreen::mainScreen()->bounds().size;
        }
        return std::make_shared<WKDisplayManager>(size);
    });
}

std::shared_ptr<WKDisplayManager> WKDisplayManager::sharedInstanceIfExists() {
    return SharedInstance<WKDisplayManager>::ifExists();
}

WKDisplayManager::WKDisplayManager(const Size& mainDisplaySize) {
    KS_PARAMETER_ASSERT(isPositive(mainDisplaySize));
    _displays.push_back(
        std::make_shared<WKSDisplay>(WKSDisplayType::Main, "main", Rect{{0, 0}, mainDisplaySize}));
}

std::shared_ptr<WKSDisplay> WKDisplayManager::carDisplay() const {
    KS_ASSERT_MAIN_THREAD();
    auto found = std::ranges::find_if(_displays, [](const auto& display) { return display->isCarDisplay(); });
    return found == _displays.end() ? nullptr : *found;
}

std::shared_ptr<TKScreen>
WKDisplayManager::screenForDisplay(const std::shared_ptr<WKSDisplay>& display) const {
    KS_ASSERT_MAIN_THREAD();
    if (display == nullptr) {
        return nullptr;
    }
    // The simulated device may replace the main screen after the displays are made.
    if (display->isMainDisplay()) {
        // The main screen is asked for on each call and never kept in `_screens`. A main display
        // that does not equal this manager's own gets no screen.
        return display->isEqual(*mainDisplay()) ? TKScreen::mainScreen() : nullptr;
    }
    // A display that is connecting has its screen already (its observers
    // hear of it with the screen in place); one that has gone has none.
    auto found = _screens.find(display->identifier());
    return found == _screens.end() ? nullptr : found->second;
}

void WKDisplayManager::addObserver(const std::shared_ptr<WKDisplayManagerObserver>& observer) {
    KS_ASSERT_MAIN_THREAD();
    _observers.add(observer);
}

void WKDisplayManager::removeObserver(const WKDisplayManagerObserver* observer) {
    KS_ASSERT_MAIN_THREAD();
    _observers.remove(observer);
}

std::shared_ptr<WKSDisplay> WKDisplayManager::connectCarDisplay(const Size& size) {
    KS_ASSERT_MAIN_THREAD();
    if (!isPositive(size)) {
        logDisplay().error("Refusing to connect a car display of %{public}@ points", size.description());
        return nullptr;
    }
    if (carDisplay()) {
        logDisplay().error("Refusing to connect a second car display");
        return nullptr;
    }
    // The counter rises only after the refusals, so a refused call uses up no number. Numbers are
    // not reused: after car-1 disconnects, the next is car-2. The "car-" and "display-" prefixes
    // keep the two counters from producing the same key in `_screens`.
    auto display = std::make_shared<WKSDisplay>(
        WKSDisplayType::Car, "car-" + std::to_string(++_carDisplaysConnected), Rect{{0, 0}, size});
    _connectDisplayWithScreen(display,
                              TKScreen::withSizeScaleIdiom(size, kCarDisplayScale, TKUserInterfaceIdiom::Unspecified));
    return display;
}

// Unlike car displays, several displays of the same type may be connected at once.
std::shared_ptr<WKSDisplay> WKDisplayManager::connectDisplayOfTypeSizeProcessIdentifier(
    WKSDisplayType type, const Size& size, std::int32_t processIdentifier) {
    KS_ASSERT_MAIN_THREAD();
    if (type == WKSDisplayType::Main || type == WKSDisplayType::Car || !isPositive(size)) {
        logDisplay().error("Refusing to connect a %{public}@ display of %{public}@ points",
                           WKSDisplay::nameForDisplayType(type), size.description());
        return nullptr;
    }
    // The applications' scenes on such displays, and what the displays show.
    WKExternalDisplayScenes::sharedInstance();
    auto display = std::make_shared<WKSDisplay>(
        type, "display-" + std::to_string(++_otherDisplaysConnected), Rect{{0, 0}, size}, processIdentifier);
    _connectDisplayWithScreen(display, TKScreen::withSizeScaleIdiom(size, 1, TKUserInterfaceIdiom::Unspecified));
    return display;
}

void WKDisplayManager::_connectDisplayWithScreen(std::shared_ptr<WKSDisplay> display,
                                                 std::shared_ptr<TKScreen> screen) {
    // Must come before the next line, which moves `screen` into the map and leaves the local
    // pointer null.
    TKScreen::addScreen(screen);
    _screens[display->identifier()] = std::move(screen);
    auto self = sharedFromThis<WKDisplayManager>();
    logDisplay().info("Connecting %@", display);
    // At this point screenForDisplay() already answers for the new display, while displays() and
    // carDisplay() do not include it yet.
    _observers.notify(&WKDisplayManagerObserver::displayManagerWillConnectDisplay, self, display);
    _displays.push_back(display);
    _observers.notify(&WKDisplayManagerObserver::displayManagerDidConnectDisplay, self, display);
}

void WKDisplayManager::noteModeDidChangeForDisplay(const std::shared_ptr<WKSDisplay>& display) {
    KS_ASSERT_MAIN_THREAD();
    // The main display is accepted too. A null display has no screen and so ends in the refusal
    // below.
    const auto screen = screenForDisplay(display);
    if (!screen) {
        logDisplay().error("Refusing a mode change of %@: it has no screen", display);
        return;
    }
    NotificationCenter::defaultCenter()->post(std::string(TKScreenModeDidChangeNotification), screen);
}

void WKDisplayManager::disconnectDisplay(const std::shared_ptr<WKSDisplay>& display) {
    KS_ASSERT_MAIN_THREAD();
    // Matches by pointer, so an equal but separate WKSDisplay object is refused, and a null one is
    // never found.
    auto found = std::ranges::find(_displays, display);
    if (display == nullptr || found == _displays.end() || display->isMainDisplay()) {
        logDisplay().error("Refusing to disconnect %@: it is not a connected display other than the main one",
                           display);
        return;
    }
    _displays.erase(found);
    // extract() takes the entry out of the map but keeps the screen alive in the node until
    // removeScreen has run. It is gone from both places before the observers hear, so
    // screenForDisplay() gives them null.
    if (auto screen = _screens.extract(display->identifier())) {
        TKScreen::removeScreen(screen.mapped());
    }
    logDisplay().info("Disconnected %@", display);
    _observers.notify(&WKDisplayManagerObserver::displayManagerDidDisconnectDisplay,
                      sharedFromThis<WKDisplayManager>(), display);
}
