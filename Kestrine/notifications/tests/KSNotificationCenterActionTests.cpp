/*
 * Checks whether a bulletin's action runs at once or is kept as a context for the lock screen. The
 * fixture takes the shell's lock services through startup, and the actions it builds append
 * identifier@origin to ran, so one list shows which handler ran, in what order and for which
 * origin. With the device unlocked the controller runs the handler inside the call; once lock()
 * has run, the work waits in the controller's lockScreenActionContext. One test skips the
 * controller and asks the context factory how an action's flags turn into unlock requirements.
 */
#include "base/KSShellServices.h"
#include "notifications/KSNotificationCenterController.h"

#include "lock/KSLockScreenActionContextFactory.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockStateAggregator.h"
#include "lock/KSUserAuthenticationController.h"
#include "workspace/KSLockScreenActionContext.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "dispatch/RunLoop.h"
#include "tidings/TDBulletin.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// A bulletin whose actions record the origins they ran for.
class KSNotificationCenterActionTests : public testing::Test {
protected:
    void SetUp() override {
        auto made = std::make_shared<TDBulletin>();
        made->bulletinID = "b1";
        made->sectionID = "com.example.messages";
        made->defaultAction = action("open", false);
        made->alternateAction = action("alternate", false);
        bulletin = made;
        KSWorkspaceNoteSystemBootComplete();
        KSShellServices::current().lock().lockStateAggregator();
        lockManager->_noteStartupTransitionWillBegin();
        lockManager->noteStartupTransitionDidBegin();
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    }

    TDBulletinAction action(const std::string& identifier, bool answer) {
        TDBulletinAction made;
        made.identifier = identifier;
        // Identifier and answer are captured by value because the parameters are gone when the
        // handler runs; this is captured as a pointer, so an action must not run after its test's
        // fixture is destroyed. action("open", false) run for origin 1 appends "open@1" and
        // returns false.
        made.handler = [this, identifier, answer](std::int64_t origin) {
            ran.push_back(identifier + "@" + std::to_string(origin));
            return answer;
        };
        return made;
    }

    // Returns void because gtest's fatal assertions need it; a failure here leaves this helper,
    // and the test body carries on after the call.
    void lock() {
        lockManager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        ASSERT_TRUE(lockManager->isUILocked());
        ASSERT_TRUE(KSShellServices::current().lock().lockStateAggregator()->hasAnyLockState());
    }

    // Initialised when the fixture is constructed, which gtest does before it calls SetUp, so
    // lockManager is ready for the startup calls there.
    std::shared_ptr<KSNotificationCenterController> controller =
        KSShellServices::current().notifications().notificationCenterController();
    std::shared_ptr<KSLockScreenManager> lockManager = KSShellServices::current().lock().lockScreenManager();
    std::shared_ptr<const TDBulletin> bulletin;
    std::vector<std::string> ran;
    int completions = 0;
};

} // namespace

TEST_F(KSNotificationCenterActionTests, AnUnlockedDeviceRunsTheActionAtOnceAndAnswersItsResult) {
    auto answersYes = action("reply", true);
    EXPECT_TRUE(controller->handleActionForBulletinWithCompletion(answersYes, bulletin, [&] { ++completions; }));
    EXPECT_FALSE(controller->handleActionForBulletinWithCompletion(bulletin->defaultAction, bulletin, nullptr));
    EXPECT_EQ(ran, (std::vector<std::string>{"reply@1", "open@1"}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(controller->lockScreenActionContext());

    // An action without a handler does nothing, but the caller still hears the end.
    TDBulletinAction empty;
    empty.identifier = "nothing";
    EXPECT_FALSE(controller->handleActionForBulletinWithCompletion(empty, bulletin, [&] { ++completions; }));
    EXPECT_EQ(completions, 2);
}

TEST_F(KSNotificationCenterActionTests, ALockedDeviceKeepsTheActionForTheLockScreenUntilItUnlocks) {
    lock();
    // The handler of open would answer false too, so it is the empty list below that shows it was
    // not run.
    EXPECT_FALSE(controller->handleActionForBulletinWithCompletion(bulletin->defaultAction, bulletin,
                                                                  [&] { ++completions; }));
    EXPECT_TRUE(ran.empty()) << "it waits for the unlock";
    EXPECT_TRUE(lockManager->isUILocked());
    const auto context = controller->lockScreenActionContext();
    ASSERT_TRUE(context);
    EXPECT_EQ(context->identifier(), "open");
    EXPECT_TRUE(context->requiresUIUnlock());
    EXPECT_TRUE(context->deactivateAwayController());
    EXPECT_EQ(context->bulletin(), bulletin);
    // action() hands back a callable and the second pair of parentheses runs it. That calls the
    // handler and brings completions to 1, so the caller's completion travels with the context.
    context->action()();
    EXPECT_EQ(ran, (std::vector<std::string>{"open@6"})) << "run for the lock screen";
    EXPECT_EQ(completions, 1);
    controller->invalidateLockScreenActionContext();
    EXPECT_FALSE(controller->lockScreenActionContext());
}

TEST_F(KSNotificationCenterActionTests, TheActionContextFollowsTheActionsFlags) {
    struct Case {
        const char* name;
        TDBulletinAction::ActivationMode mode;
        bool canBypassPinLock;
        bool plugin;
        bool authenticationRequired;
        bool requiresUIUnlock;
        bool deactivateAwayController;
    };
    // After the name come the four inputs in the order of the struct, then the two expected
    // results. A foreground action needs the unlock and deactivates the away controller, a
    // background one does neither. For a foreground plug-in the away controller stays, and
    // canBypassPinLock decides the unlock: true gives no unlock, false requires it.
    const std::vector<Case> cases = {
        {"foreground", TDBulletinAction::ActivationModeForeground, false, false, false, true, true},
        {"background", TDBulletinAction::ActivationModeBackground, false, false, true, false, false},
        {"bypassing plug-in", TDBulletinAction::ActivationModeForeground, true, true, false, false, false},
        {"passcode plug-in", TDBulletinAction::ActivationModeForeground, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = action(c.name, false);
        made.activationMode = c.mode;
        made.canBypassPinLock = c.canBypassPinLock;
        made.pluginAction = c.plugin;
        made.authenticationRequired = c.authenticationRequired;
        const auto context =
            KSShellServices::current().lock().lockScreenActionContextFactory()->lockScreenActionContextForBulletin(
                bulletin, made, 6, true, nullptr);
        ASSERT_TRUE(context);
        EXPECT_EQ(context->requiresUIUnlock(), c.requiresUIUnlock);
        EXPECT_EQ(context->deactivateAwayController(), c.deactivateAwayController);
        EXPECT_EQ(context->canBypassPinLock(), c.canBypassPinLock);
        EXPECT_EQ(context->requiresAuthentication(), c.authenticationRequired);
    }
}

TEST_F(KSNotificationCenterActionTests, APlugInDefaultActionGivesWayToTheAlternateOneOnTheLockScreen) {
    // The default action passed in is still open; the context comes back as alternate because of
    // the flag set on this copy.
    auto withPlugIn = std::make_shared<TDBulletin>(*bulletin);
    withPlugIn->defaultAction->pluginAction = true;
    lock();
    EXPECT_FALSE(controller->handleActionForBulletinWithCompletion(withPlugIn->defaultAction, withPlugIn, nullptr));
    const auto context = controller->lockScreenActionContext();
    ASSERT_TRUE(context);
    EXPECT_EQ(context->identifier(), "alternate");
    controller->invalidateLockScreenActionContext();
}

TEST_F(KSNotificationCenterActionTests, AnActionNeedingAuthenticationRunsWhenTheLockScreenAsksForNoPasscode) {
    // The lock screen in use asks for no passcode for notification actions,
    // so an unauthenticated user's action is not held back.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    auto guarded = action("pay", true);
    guarded.authenticationRequired = true;
    guarded.activationMode = TDBulletinAction::ActivationModeBackground;
    EXPECT_TRUE(controller->handleActionForBulletinWithCompletion(guarded, bulletin, nullptr));
    EXPECT_EQ(ran, (std::vector<std::string>{"pay@1"}));
}
