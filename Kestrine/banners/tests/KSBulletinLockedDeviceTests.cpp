#include "banners/KSBulletinBannerItem.h"
#include "banners/KSBulletinBannerItemTestApi.h"
#include "banners/KSBulletinModalAlert.h"
#include "banners/KSBulletinModalAlertTestApi.h"
#include "banners/KSBulletinModalController.h"
#include "base/KSShellServices.h"

#include "lock/KSLockScreenManager.h"
#include "workspace/KSLockScreenUnlockRequest.h"
#include "lock/KSLockStateAggregator.h"
#include "lock/KSUserAuthenticationController.h"
#include "testsupport/KSTestShell.h"

#include "core/Kestrine.h"
#include "dispatch/RunLoop.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "tidings/TDObserver.h"

#include <gtest/gtest.h>

namespace {

// A launched shell, locked with a passcode the person has not entered.
class KSBulletinLockedDeviceTests : public testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(shell.boot());
        application = shell.application();
        manager = KSShellServices::current().lock().lockScreenManager();
        KSUserAuthenticationController::sharedInstance()->setPasscode("1234");
        manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        RunLoop::advance(1);
        ASSERT_TRUE(manager->isUILocked());
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
        ASSERT_NE(KSShellServices::current().lock().lockStateAggregator()->lockState() &
                      KSLockStateAggregator::kPasscodeLocked,
                  0u);
    }

    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<KSLockScreenManager> manager;
};

std::shared_ptr<TDBulletin> bulletinWithAction(TDBulletinAction::ActivationMode mode, int& ran) {
    auto made = std::make_shared<TDBulletin>();
    made->bulletinID = "locked";
    made->sectionID = "com.example.chat";
    TDBulletinAction action;
    action.identifier = "act";
    action.activationMode = mode;
    action.appearance = TDBulletinAction::Appearance{"Act", std::nullopt, {}, 0};
    action.handler = [&ran](std::int64_t) {
        ++ran;
        return true;
    };
    made->defaultAction = action;
    made->supplementaryActions = {action};
    return made;
}

} // namespace

TEST_F(KSBulletinLockedDeviceTests, AForegroundBannerActionWaitsForTheUnlockAndABackgroundOneRunsAtOnce) {
    int ran = 0;
    const auto foreground = bulletinWithAction(TDBulletinAction::ActivationModeForeground, ran);
    const auto item =
        KSBulletinBannerItem::itemWithBulletinAndObserver(foreground, std::make_shared<TDObserver>());
    EXPECT_FALSE(KSBulletinBannerItemTestApi::runBannerAction(
        *item, KSBulletinBannerItemTestApi::defaultBBAction(*item), Value()));
    EXPECT_EQ(ran, 0);
    const auto& request = manager->pendingUnlockRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->name(), "KSBulletinBannerItem");
    EXPECT_EQ(request->source(), KSUnlockSource::Notification);
    EXPECT_EQ(request->intent(), 2);

    int ranInBackground = 0;
    const auto background = bulletinWithAction(TDBulletinAction::ActivationModeBackground, ranInBackground);
    const auto backgroundItem =
        KSBulletinBannerItem::itemWithBulletinAndObserver(background, std::make_shared<TDObserver>());
    EXPECT_TRUE(KSBulletinBannerItemTestApi::runBannerAction(
        *backgroundItem, KSBulletinBannerItemTestApi::defaultBBAction(*backgroundItem), Value()));
    EXPECT_EQ(ranInBackground, 1);
}

TEST_F(KSBulletinLockedDeviceTests, AModalAlertAsksForTheUnlockBeforeAForegroundAction) {
    int ran = 0;
    const auto alert = KSBulletinModalAlert::withBulletin(
        bulletinWithAction(TDBulletinAction::ActivationModeForeground, ran));
    KSBulletinModalAlertTestApi::handleAction(
        *alert, {alert->bulletin()->supplementaryActions.front(), std::nullopt});
    EXPECT_EQ(ran, 0);
    ASSERT_TRUE(manager->pendingUnlockRequest());
    EXPECT_EQ(manager->pendingUnlockRequest()->name(), "KSBulletinModalAlert");
}

TEST_F(KSBulletinLockedDeviceTests, ModalBulletinsWaitWhileTheLockScreenIsUpAndComeAfterTheUnlock) {
    const auto controller = KSShellServices::current().banners().bulletinModalController();
    auto make = [](const char* identifier) {
        auto made = std::make_shared<TDBulletin>();
        made->bulletinID = identifier;
        made->sectionID = "com.example.chat";
        return made;
    };
    EXPECT_FALSE(controller->canShowAlertForFeed(4 | 8)) << "not even for the lock screen's feed";
    controller->observerAddBulletinForFeed(*controller->observer(), make("first"), 4 | 8);
    controller->observerAddBulletinForFeed(*controller->observer(), make("second"), 4);
    EXPECT_EQ(controller->pendedEventCount(), 2u);
    EXPECT_FALSE(controller->alertForBulletinID("first"));

    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    shell.turnOnScreenAndUnlock();
    ASSERT_FALSE(manager->isUILocked());
    RunLoop::advance(1.1);
    EXPECT_EQ(controller->pendedEventCount(), 0u);
    EXPECT_TRUE(controller->alertForBulletinID("first"));
    EXPECT_TRUE(controller->alertForBulletinID("second"));
}
