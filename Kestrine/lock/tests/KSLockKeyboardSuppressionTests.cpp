#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "backlight/KSBacklightController.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "multitasking/tests/KSTabletWorkspaceTesting.h"
#include "scenes/KSKeyboardSuppressionManager.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include <gtest/gtest.h>

namespace {

using KSTestDevice::application;

constexpr const char* kPrimary = "com.example.primary";
constexpr const char* kSide = "com.example.side";

// A tablet with two applications side by side, and the lock manager ready.
class KSLockKeyboardSuppressionTests : public KSTabletWorkspaceTest {
protected:
    void SetUp() override {
        installApplications({application(kPrimary, true), application(kSide, true)});
        KSWorkspaceNoteSystemBootComplete();
        manager = KSShellServices::current().lock().lockScreenManager();
        manager->_noteStartupTransitionWillBegin();
        manager->noteStartupTransitionDidBegin();
        launch(kPrimary);
    }

    void showBothApplications() {
        putInSideRole(entityOf(kSide));
        ASSERT_EQ(KSWorkspaceForegroundApplications().size(), 2u);
    }

    void lock() {
        manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        settle();
        ASSERT_TRUE(manager->isUILocked());
        ASSERT_EQ(KSWorkspaceActiveAlert(), manager->lockScreenViewController());
        KSShellServices::current().backlight().backlightController()->turnOnScreenFullyWithBacklightSource(
            KSBacklightChangeSourceHomeButton);
    }

    static bool suppressed() {
        return KSShellServices::current().scenes().keyboardSuppressionManager()->isSuppressingKeyboardWithReason(
            KSSuppressKeyboardForUILock);
    }

    std::shared_ptr<KSLockScreenManager> manager;
};

} // namespace

TEST_F(KSLockKeyboardSuppressionTests, ALockOverTwoApplicationsHoldsTheKeyboardsOffUntilTheyComeBack) {
    showBothApplications();
    lock();
    EXPECT_TRUE(suppressed());

    ASSERT_TRUE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard, {}));
    settle();
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_FALSE(KSWorkspaceActiveAlert());
    EXPECT_FALSE(suppressed());
}

TEST_F(KSLockKeyboardSuppressionTests, AnUnlockIntoAnAlertEndsTheSuppressionWhenTheAlertGivesWay) {
    showBothApplications();
    lock();
    ASSERT_TRUE(suppressed());
    // An alert comes up over the lock screen, and the unlock reveals it.
    const auto other = std::make_shared<KSAlert>();
    KSWorkspaceMainAlertManager()->activate(other);
    settle();
    ASSERT_TRUE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard, {}));
    settle();
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_FALSE(KSWorkspaceMainAlertManager()->containsAlert(manager->lockScreenViewController()));
    EXPECT_TRUE(suppressed()) << "the alert still stands over the applications";

    KSWorkspaceDeactivateAlert(other);
    settle();
    EXPECT_FALSE(KSWorkspaceActiveAlert());
    EXPECT_FALSE(suppressed());
}

TEST_F(KSLockKeyboardSuppressionTests, ALockOverOneApplicationLeavesTheKeyboardAlone) {
    ASSERT_EQ(KSWorkspaceForegroundApplications().size(), 1u);
    lock();
    EXPECT_FALSE(suppressed());
}
