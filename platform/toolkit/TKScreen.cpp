/*
 * Keeps the process's list of screens, whose front entry is the main screen, and builds the
 * screens in it. The list starts with one screen and is never emptied: setMainScreen() replaces
 * the front entry and removeScreen() refuses to take it out, which lets front() be called without
 * a check. The methods that change the list assert the main thread.
 */
#include "toolkit/TKScreen.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace {

Logger& screenLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.toolkit", "Screen");
    return logger;
}

// The screens of the process, main first. A registry singleton, so every test
// starts from the default phone screen.
struct TKScreenList {
    // 375 by 667 points at scale 2 gives a native size of 750 by 1334.
    std::vector<std::shared_ptr<TKScreen>> screens{
        TKScreen::withSizeScaleIdiom({375, 667}, 2, TKUserInterfaceIdiom::Phone)};

    static std::shared_ptr<TKScreenList> shared() {
        return SharedInstance<TKScreenList>::get([] { return std::make_shared<TKScreenList>(); });
    }
};

const char* idiomName(TKUserInterfaceIdiom idiom) {
    switch (idiom) {
    case TKUserInterfaceIdiom::Phone:
        return "phone";
    case TKUserInterfaceIdiom::Pad:
        return "pad";
    case TKUserInterfaceIdiom::Unspecified:
        break;
    }
    return "unspecified";
}

} // namespace

TKScreen::TKScreen(const Size& size, const Size& nativeSize, double scale, TKUserInterfaceIdiom idiom)
    : _size(size), _nativeSize(nativeSize), _scale(scale), _idiom(idiom) {
    // A zero size passes but a zero scale does not; a NaN side fails too, since its comparison is
    // false.
    KS_PARAMETER_ASSERT(size.width >= 0 && size.height >= 0);
    KS_PARAMETER_ASSERT(nativeSize.width >= 0 && nativeSize.height >= 0);
    KS_PARAMETER_ASSERT(std::isfinite(scale) && scale > 0);
}

std::shared_ptr<TKScreen> TKScreen::withSizeScaleIdiom(const Size& size, double scale,
                                                       TKUserInterfaceIdiom idiom) {
    return std::make_shared<TKScreen>(size, Size{size.width * scale, size.height * scale}, scale, idiom);
}

std::shared_ptr<TKScreen> TKScreen::mainScreen() {
    return TKScreenList::shared()->screens.front();
}

// Returns a copy, so a caller's loop is not disturbed when a screen is added or removed meanwhile.
std::vector<std::shared_ptr<TKScreen>> TKScreen::screens() {
    return TKScreenList::shared()->screens;
}

void TKScreen::setMainScreen(std::shared_ptr<TKScreen> screen) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(screen != nullptr);
    auto& screens = TKScreenList::shared()->screens;
    if (screens.front() == screen) {
        return;
    }
    // An added screen that becomes the main one leaves its old place.
    std::erase(screens, screen);
    // The former main screen drops out of the list, with no disconnect notification: when B
    // becomes main in the list A, B, the erase leaves A and this line overwrites it, so B stands
    // alone.
    screens.front() = std::move(screen);
}

void TKScreen::addScreen(std::shared_ptr<TKScreen> screen) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(screen != nullptr);
    auto& screens = TKScreenList::shared()->screens;
    // A screen already listed, the main one included, stays where it is; a new one goes to the
    // end, so the main screen does not change.
    if (std::find(screens.begin(), screens.end(), screen) == screens.end()) {
        screens.push_back(std::move(screen));
    }
}

void TKScreen::removeScreen(const std::shared_ptr<TKScreen>& screen) {
    KS_ASSERT_MAIN_THREAD();
    auto& screens = TKScreenList::shared()->screens;
    if (screen == screens.front()) {
        screenLog().error("Refusing to remove the main screen %@", screen->description());
        return;
    }
    if (std::erase(screens, screen) == 0) {
        screenLog().error("Refusing to remove the screen %@: it is not one of the screens", screen->description());
        return;
    }
    // Posted after the erase, so an observer that calls screens() no longer finds the screen; the
    // two refusals above post nothing.
    NotificationCenter::defaultCenter()->post(std::string(TKScreenDidDisconnectNotification), screen);
}

std::string TKScreen::description() const {
    return fmt::format("<TKScreen: {}; bounds = {}; scale = {}; idiom = {}>", static_cast<const void*>(this),
                       bounds().description(), _scale, idiomName(_idiom));
}
