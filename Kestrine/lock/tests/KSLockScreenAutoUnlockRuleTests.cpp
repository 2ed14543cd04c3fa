#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "core/Kestrine.h"
#include "lock/KSAutoUnlockComposableRule.h"
#include "lock/KSLockScreenAutoUnlockAggregateRule.h"
#include "lock/KSLockScreenDisableAssertion.h"
#include "lock/KSLockScreenDisabledAssertionManager.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "testsupport/KSTestShell.h"
#include "update/KSSyncController.h"

#include "dispatch/RunLoop.h"
#include "foundation/Value.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSFAuthenticationAssertion.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"

#include "foundation/SystemNotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr const char* kPasscode = "135790";

// A member rule with a fixed answer that counts the questions it hears.
class FixedRule final : public KSAutoUnlockRule {
public:
    explicit FixedRule(bool answer) : _answer(answer) {}
    bool shouldAutoUnlockForSource(KSUnlockSource) const override {
        ++asked;
        return _answer;
    }
    mutable int asked = 0;

private:
    const bool _answer;
};

TEST(KSAutoUnlockComposableRuleTests, AnyMemberSayingYesIsEnoughAndEachIsAskedOnce) {
    KSAutoUnlockComposableRule rule;
    EXPECT_FALSE(rule.shouldAutoUnlockForSource(KSUnlockSource::Cover)) << "no member, no auto-unlock";

    const auto no = std::make_shared<FixedRule>(false);
    rule.addAutoUnlockRule(no);
    rule.addAutoUnlockRule(no);
    EXPECT_EQ(rule.rules().size(), 1U);
    EXPECT_FALSE(rule.shouldAutoUnlockForSource(KSUnlockSource::Cover));
    EXPECT_EQ(no->asked, 1);

    const auto yes = std::make_shared<FixedRule>(true);
    rule.addAutoUnlockRule(yes);
    EXPECT_TRUE(rule.shouldAutoUnlockForSource(KSUnlockSource::Cover));
    rule.removeAutoUnlockRule(yes);
    EXPECT_FALSE(rule.shouldAutoUnlockForSource(KSUnlockSource::Cover));
}

TEST(KSLockScreenAutoUnlockAggregateRuleTests, AuthenticationAndARunningRestoreOrResetComeFirst) {
    const auto authentication = KSUserAuthenticationController::sharedInstance();
    const auto sync = std::make_shared<KSSyncController>(SystemNotificationCenter::sharedInstance());
    KSLockScreenAutoUnlockAggregateRule rule(authentication, sync);
    const auto yes = std::make_shared<FixedRule>(true);

    authentication->setAuthenticated(true);
    EXPECT_FALSE(rule.shouldAutoUnlockForSource(KSUnlockSource::Cover))
        << "an authenticated user with no member still waits";
    rule.addAutoUnlockRule(yes);
    EXPECT_TRUE(rule.shouldAutoUnlockForSource(KSUnlockSource::Cover));

    authentication->setPasscode(kPasscode);
    authentication->setAuthenticated(false);
    EXPECT_FALSE(rule.shouldAutoUnlockForSource(KSUnlockSource::Cover));
    authentication->setAuthenticated(true);

    struct Case {
        bool restoring;
        bool resetting;
    };
    for (const Case c : std::vector<Case>{{true, false}, {false, true}}) {
        sync->setRestoring(c.restoring);
        sync->setResetting(c.resetting);
        EXPECT_FALSE(rule.shouldAutoUnlockForSource(KSUnlockSource::Cover)) << c.restoring << c.resetting;
    }
    sync->setRestoring(false);
    sync->setResetting(false);
    EXPECT_TRUE(rule.shouldAutoUnlockForSource(KSUnlockSource::Cover));
}

// The launched shell with the legacy lock screen, unlocked, on a device with a passcode.
class KSLockScreenDisableAssertionTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(false)));
        application = shell.application();
        manager = KSShellServices::current().lock().lockScreenManager();
        authentication = KSUserAuthenticationController::sharedInstance();
        authentication->setPasscode(kPasscode);
        authentication->setAuthenticated(true);
    }

    bool autoUnlocks(KSUnlockSource source) const {
        return manager->autoUnlockRuleAggregator()->shouldAutoUnlockForSource(source);
    }

    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<KSLockScreenManager> manager;
    std::shared_ptr<KSUserAuthenticationController> authentication;
};

TEST_F(KSLockScreenDisableAssertionTests, AHeldAssertionUnlocksFromAnySourceOnlyWhileTheLockScreenIsUp) {
    const auto sustaining = [this] {
        return authentication->assertionCountOfType(KSFAuthenticationAssertion::SustainAuthentication);
    };
    const int sustainingBefore = sustaining();
    auto assertion = std::make_shared<KSLockScreenDisableAssertion>("car");
    EXPECT_EQ(assertion->description(), "<KSLockScreenDisableAssertion: reason car>");
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Adding lock screen disable assertion <KSLockScreenDisableAssertion: reason car>"));
    EXPECT_TRUE(manager->isLockScreenDisabledForAssertion());
    EXPECT_EQ(sustaining(), sustainingBefore + 1);
    EXPECT_FALSE(manager->isLockScreenActive());
    EXPECT_FALSE(autoUnlocks(KSUnlockSource::HomeButton)) << "no lock screen to keep away";

    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    ASSERT_TRUE(manager->isUILocked());
    ASSERT_TRUE(manager->isLockScreenActive());
    EXPECT_TRUE(authentication->isAuthenticated()) << "the assertion keeps the user authenticated";
    EXPECT_TRUE(autoUnlocks(KSUnlockSource::HomeButton));
    EXPECT_TRUE(autoUnlocks(KSUnlockSource::LockButton));
    // A wake by the home button skips the lock screen altogether.
    EXPECT_TRUE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::HomeButton, {}));
    RunLoop::advance(1);
    EXPECT_FALSE(manager->isUILocked());
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    ASSERT_TRUE(manager->isLockScreenActive());

    // Released without being invalidated, it ends just the same.
    const int sustainingLocked = sustaining();
    assertion.reset();
    EXPECT_FALSE(manager->isLockScreenDisabledForAssertion());
    EXPECT_EQ(sustaining(), sustainingLocked - 1);
    EXPECT_FALSE(autoUnlocks(KSUnlockSource::HomeButton));
}

TEST_F(KSLockScreenDisableAssertionTests, TwoAssertionsOfOneReasonAreTwoEntriesAndEndingTwiceIsHarmless) {
    const auto first = std::make_shared<KSLockScreenDisableAssertion>("car");
    const auto second = std::make_shared<KSLockScreenDisableAssertion>("car");
    first->invalidate();
    first->invalidate();
    EXPECT_TRUE(manager->isLockScreenDisabledForAssertion()) << "the other keeps the lock screen away";
    second->invalidate();
    EXPECT_FALSE(manager->isLockScreenDisabledForAssertion());
}

TEST_F(KSLockScreenDisableAssertionTests, TheManagerDescribesWhatItHolds) {
    KSLockScreenDisabledAssertionManager disabled;
    EXPECT_NE(disabled.description().find("lockScreenDisabled = NO"), std::string::npos);
    EXPECT_EQ(disabled.description().find("assertions"), std::string::npos);
    const auto assertion = std::make_shared<KSLockScreenDisableAssertion>("car");
    disabled.addLockScreenDisableAssertion(assertion.get());
    EXPECT_NE(disabled.description().find("lockScreenDisabled = YES"), std::string::npos);
    EXPECT_NE(disabled.description().find("assertions = (<KSLockScreenDisableAssertion: reason car>)"),
              std::string::npos);
    disabled.removeLockScreenDisableAssertion(assertion.get());
    EXPECT_FALSE(disabled.isLockScreenDisabledForAssertion());
}

} // namespace
