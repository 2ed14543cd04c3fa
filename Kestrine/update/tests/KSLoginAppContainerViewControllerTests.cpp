#include "update/KSLoginAppContainerViewController.h"
#include "update/KSLoginAppContainerView.h"

#include "backlight/KSOrientationLockManager.h"
#include "base/KSDefaults.h"
#include "lock/KSLockScreenManager.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "update/KSUserSessionController.h"

#include "foundation/SingletonRegistry.h"
#include "toolkit/TKScreen.h"
#include "kestrinefoundation/KSMultiUserDefaults.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

class RecordingLoginObserver final : public KSLoginAppContainerViewControllerObserver {
public:
    void loginAppDidFinishLaunching(const std::shared_ptr<KSLoginAppContainerViewController>& container) override {
        containers.push_back(container);
    }
    std::vector<std::shared_ptr<KSLoginAppContainerViewController>> containers;
};

} // namespace

TEST(KSLoginAppContainerViewControllerTests, ALoginSessionOrAForcedLoginWindowGetsTheLoginContainer) {
    const struct {
        bool loginSession;
        bool forceLoginWindow;
        bool container;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.loginSession << " " << test.forceLoginWindow);
        SingletonRegistry::resetAll();
        KSUserSessionController::sharedInstance()->setLoginSession(test.loginSession);
        KSDefaults::localDefaults()->multiUserDefaults()->setForceLoginWindow(test.forceLoginWindow);
        const auto controller = KSLockScreenManager::sharedInstance()->lockScreenViewController();
        EXPECT_EQ(std::dynamic_pointer_cast<KSLoginAppContainerViewController>(controller) != nullptr, test.container);
    }
}

TEST(KSLoginAppContainerViewControllerTests, ObserversHearTheLoginApplicationFinishOnceEach) {
    auto container = std::make_shared<KSLoginAppContainerViewController>();
    auto kept = std::make_shared<RecordingLoginObserver>();
    auto removed = std::make_shared<RecordingLoginObserver>();
    container->addLoginObserver(kept);
    container->addLoginObserver(kept);
    container->addLoginObserver(removed);
    container->removeLoginObserver(removed.get());

    container->_loginAppDidFinishLaunching();
    ASSERT_EQ(kept->containers.size(), 1U);
    EXPECT_EQ(kept->containers.front(), container);
    EXPECT_TRUE(removed->containers.empty());
}

TEST(KSLoginAppContainerViewControllerTests, TheLoginWindowNeverUnlocksAndAutoUnlocksOnlyForItsTwoSources) {
    const auto container = std::make_shared<KSLoginAppContainerViewController>();
    for (int source = 0; source <= 30; ++source) {
        SCOPED_TRACE(source);
        EXPECT_FALSE(container->canUIUnlockFromSource(source));
        EXPECT_FALSE(container->canBeDeactivatedForUIUnlockFromSource(source));
        EXPECT_EQ(container->shouldAutoUnlockForSource(source), source == 3 || source == 22);
    }
    EXPECT_TRUE(container->hasTranslucentBackground());
    EXPECT_FALSE(container->showsKestrineStatusBar());
    EXPECT_TRUE(container->allowsStackingOfAlert(nullptr));
    EXPECT_TRUE(container->shouldShowLockStatusBarTime());
    EXPECT_FALSE(container->shouldDisableALS());
}

TEST(KSLoginAppContainerViewControllerTests, ItsDisplayIsTheContainerViewAtTheAskedSize) {
    const auto container = std::make_shared<KSLoginAppContainerViewController>();
    const auto display = container->alertDisplayViewWithSize({300, 200});
    EXPECT_EQ(display, std::static_pointer_cast<KSAlertView>(container->loginContainerView()));
    EXPECT_EQ(display->frame().size, (Size{300, 200}));
}

TEST(KSLoginAppContainerViewControllerTests, TheLoginApplicationSetsTheIdleTimerAndRotationLock) {
    SingletonRegistry::resetAll();
    const auto container = std::make_shared<KSLoginAppContainerViewController>();
    EXPECT_FALSE(container->wantsLockScreenIdleTimer());
    container->sceneUpdatedIdleTimerMode(1);
    EXPECT_TRUE(container->wantsLockScreenIdleTimer());
    container->sceneUpdatedIdleTimerMode(2);
    EXPECT_FALSE(container->wantsLockScreenIdleTimer());

    const auto orientationLock = KSOrientationLockManager::sharedInstance();
    for (const std::int64_t mode : {1, 2, 1, 0}) {
        SCOPED_TRACE(mode);
        container->sceneUpdatedRotationMode(mode);
        EXPECT_EQ(orientationLock->lockOverrideReasons().count(KSLoginAppContainerViewController::kRotationLockReason),
                  mode == 1 ? 1U : 0U);
    }
}

TEST(KSLoginAppContainerViewControllerTests, TheStatusBarShowsWhileAnyReasonAsksAndGoesWithTheContainer) {
    const auto container = std::make_shared<KSLoginAppContainerViewController>();
    container->_setTargetScreen(TKScreen::mainScreen());
    container->activate();
    const auto assertion = container->_statusBarSettingsAssertion();
    ASSERT_NE(assertion, nullptr);
    EXPECT_EQ(assertion->level(), KSLoginAppContainerViewController::kStatusBarAssertionLevel);
    EXPECT_TRUE(assertion->statusBarHidden());

    container->_showStatusBarForReason("SeekwardLockScreen");
    container->_showStatusBarForReason("SeekwardLockScreen");
    container->_showStatusBarForReason("other");
    EXPECT_FALSE(assertion->statusBarHidden());
    container->_hideStatusBarForReason("SeekwardLockScreen");
    EXPECT_FALSE(assertion->statusBarHidden());
    container->_hideStatusBarForReason("absent");
    EXPECT_FALSE(assertion->statusBarHidden());
    container->_hideStatusBarForReason("other");
    EXPECT_TRUE(assertion->statusBarHidden());
    EXPECT_EQ(container->_statusBarSettingsAssertion(), assertion);

    container->deactivate();
    EXPECT_FALSE(assertion->isValid());
    EXPECT_EQ(container->_statusBarSettingsAssertion(), nullptr);
}
