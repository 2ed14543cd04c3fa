#include "base/KSShellServices.h"
#include "hardware/KSSystemGestureManager.h"

#include "base/KSDefaults.h"
#include "hardware/KSMainDisplaySystemGestureManager.h"
#include "hardware/KSStylusPriorityGestureRecognizer.h"
#include "base/KSSystemGestureOrientationLock.h"

#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKGestureEnvironment.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSystemGestureManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::shared_ptr<TKGestureRecognizer> recognizer() {
    return std::make_shared<TKGestureRecognizer>();
}

TEST(KSSystemGestureManager, MainDisplayInstallsEachTypeByItsRule) {
    struct Case {
        KSSystemGestureType type;
        bool installed;
    };
    const auto manager = KSShellServices::current().hardware().mainDisplaySystemGestureManager();
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{3, true}, Case{4, false}, Case{7, false},
                          Case{14, false}, Case{15, true}, Case{30, true}, Case{34, true}, Case{40, true}}) {
        manager->addGestureRecognizerWithType(recognizer(), c.type);
        EXPECT_EQ(manager->isGestureTypeInstalled(c.type), c.installed) << c.type;
    }
    EXPECT_THROW(manager->addGestureRecognizerWithType(recognizer(), 1), InternalInconsistencyException);
    EXPECT_EQ(KSSystemGestureTypeDescription(1), "Show NotificationCenter");
    EXPECT_EQ(KSSystemGestureTypeDescription(22), "Unknown");
    EXPECT_EQ(KSSystemGestureTypeDescription(34), "Edge Scroll Foyer");
    EXPECT_EQ(KSSystemGestureTypeDescription(35), "Unknown");
}

TEST(KSSystemGestureManager, TabletMultitaskingGesturesFollowThePreference) {
    SWPlatform::sharedInstance()->setDeviceClass(2);
    const auto manager = KSShellServices::current().hardware().mainDisplaySystemGestureManager();
    const auto pinch = recognizer();
    manager->addGestureRecognizerWithType(pinch, 4);
    const bool capable = std::static_pointer_cast<KSMainDisplaySystemGestureManager>(manager)
                             ->_isMultitaskingGesturesEnabled();
    EXPECT_EQ(manager->isGestureTypeInstalled(4), capable);
    manager->removeGestureRecognizer(pinch);
    EXPECT_FALSE(manager->isGestureTypeInstalled(4));
    manager->removeGestureRecognizer(pinch);
}

std::vector<std::shared_ptr<TKGestureRecognizer>> onMainDisplay() {
    return WKSystemGestureManager::sharedInstance()->gestureRecognizersForDisplay(
        WKDisplayManager::sharedInstance()->mainDisplay());
}

TEST(KSSystemGestureManager, InstallingHandsTheRecognizerToTheSceneHost) {
    using Recognizers = std::vector<std::shared_ptr<TKGestureRecognizer>>;
    const auto display = WKDisplayManager::sharedInstance()->mainDisplay();
    auto manager = KSMainDisplaySystemGestureManager::create(display);
    const auto edge = recognizer();
    const auto pinch = recognizer();
    manager->addGestureRecognizerWithType(edge, 1);
    manager->addGestureRecognizerWithType(pinch, 4);
    EXPECT_EQ(onMainDisplay(), Recognizers{edge}) << "a type its rule refuses stays off the display";

    const auto held = recognizer();
    manager->setGesturesPreventedByStylus({held});
    EXPECT_EQ(onMainDisplay(), (Recognizers{edge, manager->stylusPriorityRecognizer()}));
    manager->removeGestureRecognizer(edge);
    manager->removeGestureRecognizer(edge);
    EXPECT_EQ(onMainDisplay(), Recognizers{manager->stylusPriorityRecognizer()});

    manager->addGestureRecognizerWithType(edge, 2);
    manager.reset();
    EXPECT_TRUE(onMainDisplay().empty()) << "a manager that goes takes its recognizers off";
}

// A pan on a window's view, registered as a system gesture.
struct PanScene {
    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    std::shared_ptr<TKView> view = std::make_shared<TKView>(Rect::make(0, 0, 300, 500));
    std::shared_ptr<TKPanGestureRecognizer> pan = std::make_shared<TKPanGestureRecognizer>();
    TKEventInjector& injector = *TKEventInjector::sharedInstance();

    PanScene() {
        window->setHidden(false);
        window->addSubview(view);
        TKGestureEnvironment::sharedInstance()->addGestureRecognizerToView(pan, view);
    }
    long beginPan() {
        const long finger = *injector.touchDown({100, 200});
        for (int step = 1; step <= 30; ++step) {
            injector.touchMove(finger, {100.0 + step, 200});
        }
        return finger;
    }
};

TEST(KSSystemGestureManager, TouchGesturesAreTrackedWhileTheyRecognize) {
    const auto manager = KSShellServices::current().hardware().mainDisplaySystemGestureManager();
    PanScene scene;
    manager->addGestureRecognizerWithType(scene.pan, 1);
    const long finger = scene.beginPan();
    EXPECT_TRUE(manager->isAnyTouchGestureRunning());
    scene.injector.touchUp(finger);
    EXPECT_FALSE(manager->isAnyTouchGestureRunning());

    scene.beginPan();
    ASSERT_TRUE(manager->isAnyTouchGestureRunning());
    manager->removeGestureRecognizer(scene.pan);
    EXPECT_FALSE(manager->isAnyTouchGestureRunning()) << "unregistering ends the tracking";
    scene.injector.cancelAllTouches();
}

TEST(KSSystemGestureManager, ButtonRecognizersAreNeverTracked) {
    const auto manager = KSShellServices::current().hardware().mainDisplaySystemGestureManager();
    PanScene scene;
    manager->addGestureRecognizerWithType(scene.pan, 17);
    EXPECT_TRUE(manager->isGestureTypeInstalled(17));
    const long finger = scene.beginPan();
    EXPECT_FALSE(manager->isAnyTouchGestureRunning());
    scene.injector.touchUp(finger);
}

TEST(KSSystemGestureManager, TheDebugDescriptionListsRegisteredAndInstalledTypes) {
    auto manager =
        KSMainDisplaySystemGestureManager::create(WKDisplayManager::sharedInstance()->mainDisplay());
    manager->addGestureRecognizerWithType(recognizer(), 3);
    manager->addGestureRecognizerWithType(recognizer(), 7);
    const std::string succinct = manager->description();
    EXPECT_NE(succinct.find("display"), std::string::npos) << succinct;
    EXPECT_EQ(succinct.find("_typeToGesture"), std::string::npos) << succinct;
    const std::string full = manager->debugDescription();
    EXPECT_NE(full.find("_recognizingTouchGestures = [];"), std::string::npos) << full;
    EXPECT_NE(full.find("_multitaskingGesturesEnabled"), std::string::npos) << full;
    const auto states = full.substr(full.find("_typeToState"));
    EXPECT_NE(states.find("3 = "), std::string::npos) << full;
    EXPECT_EQ(states.find("7 = "), std::string::npos) << "the side-by-side type is registered, not installed: " << full;
    EXPECT_NE(full.substr(full.find("_typeToGesture")).find("7 = "), std::string::npos) << full;
}

TEST(KSSystemGestureManager, AccessibilityRefusesWithoutUninstalling) {
    const auto manager = KSShellServices::current().hardware().mainDisplaySystemGestureManager();
    manager->addGestureRecognizerWithType(recognizer(), 3);
    EXPECT_TRUE(manager->isGestureWithTypeAllowed(3));
    manager->setSystemGesturesDisabledForAccessibility(true);
    EXPECT_FALSE(manager->isGestureWithTypeAllowed(3));
    EXPECT_FALSE(manager->isGestureWithTypeAllowed(17));
    EXPECT_TRUE(manager->isGestureTypeInstalled(3));
}

TEST(KSSystemGestureManager, AStylusHoldsOffOnlyTheChosenGestures) {
    const auto manager = KSShellServices::current().hardware().mainDisplaySystemGestureManager();
    const auto held = recognizer();
    const auto free = recognizer();
    manager->setGesturesPreventedByStylus({held});
    const auto stylus = manager->stylusPriorityRecognizer();
    ASSERT_TRUE(stylus);
    EXPECT_EQ(stylus->allowedTouchTypes(), std::vector<TKTouchType>{TKTouchType::Stylus});
    EXPECT_TRUE(manager->gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(stylus, held));
    EXPECT_FALSE(manager->gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(stylus, free));
    EXPECT_TRUE(manager->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(stylus, free));
    EXPECT_FALSE(manager->gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(free, held));

    manager->setGesturesPreventedByStylus({free});
    EXPECT_EQ(manager->stylusPriorityRecognizer(), stylus) << "a new set keeps the recognizer";
    manager->setGesturesPreventedByStylus({});
    EXPECT_FALSE(manager->stylusPriorityRecognizer());
}

TEST(KSSystemGestureOrientationLock, HoldsForThreeSecondsUntilCleared) {
    KSSystemGestureLockOrientation(TKInterfaceOrientation::LandscapeLeft);
    KSSystemGestureLockOrientation(TKInterfaceOrientation::LandscapeRight);
    EXPECT_EQ(KSSystemGestureInterfaceOrientation(), TKInterfaceOrientation::LandscapeLeft);
    RunLoop::advance(2.0);
    KSSystemGestureRefreshOrientationLock();
    RunLoop::advance(2.5);
    EXPECT_EQ(KSSystemGestureInterfaceOrientation(), TKInterfaceOrientation::LandscapeLeft);
    RunLoop::advance(0.5);
    EXPECT_EQ(KSSystemGestureInterfaceOrientation(), TKInterfaceOrientation::Portrait)
        << "at exactly the expiry";
    KSSystemGestureLockOrientation(TKInterfaceOrientation::LandscapeRight);
    EXPECT_TRUE(KSSystemGestureIsOrientationLocked());
    EXPECT_EQ(KSSystemGestureInterfaceOrientation(), TKInterfaceOrientation::Portrait)
        << "an expired lock still holds";
    KSSystemGestureUnlockOrientation();
    KSSystemGestureLockOrientation(TKInterfaceOrientation::LandscapeRight);
    EXPECT_EQ(KSSystemGestureInterfaceOrientation(), TKInterfaceOrientation::LandscapeRight);
}

} // namespace
