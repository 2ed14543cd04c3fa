#include "base/KSShellServices.h"
#include "core/KSBaseStartupTransition.h"
#include "core/KSInitialRestartState.h"
#include "core/KSStartupTransitionContext.h"
#include "core/KSStartupTransitionFactory.h"

#include "base/KSDefaults.h"
#include "kestrinefoundation/KSBootDefaults.h"
#include "sillwork/SWPlatform.h"

#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

using Destination = KSStartupTransitionDestination;

struct Case {
    const char* name;
    bool authenticated = true;
    bool lost = false;
    bool blocked = false;
    bool passcode = false;
    bool setup = false;
    bool neverLock = false;
    bool loginUser = false;
    bool powerDown = false;
    bool dontLockAfterCrash = false;
    bool internal = true;
    bool dark = false;
    bool login = false;
    bool launchURL = false;
    bool fromLocked = false;
    Destination expected;
};

// Each case names the rule it shows; the cases marked "mended" are where
// the never-lock switches or a locked restart would have skipped the lock
// screen.
const Case kCases[] = {
    {.name = "first boot, no power-down: lock screen", .expected = Destination::LockOut},
    {.name = "user power-down without passcode: home", .powerDown = true, .expected = Destination::Home},
    {.name = "user power-down with passcode: lock screen",
     .passcode = true,
     .powerDown = true,
     .expected = Destination::LockOut},
    {.name = "login user beats setup and block",
     .blocked = true,
     .setup = true,
     .loginUser = true,
     .expected = Destination::LoginWindow},
    {.name = "login context, unlocked: home", .login = true, .expected = Destination::Home},
    {.name = "login context, unlocked, setup: setup",
     .setup = true,
     .login = true,
     .expected = Destination::Setup},
    {.name = "login context, locked, setup: lock screen",
     .authenticated = false,
     .setup = true,
     .login = true,
     .expected = Destination::LockOut},
    {.name = "setup required", .setup = true, .expected = Destination::Setup},
    {.name = "unauthenticated: lock screen", .authenticated = false, .expected = Destination::LockOut},
    {.name = "lost: lock screen", .lost = true, .expected = Destination::LockOut},
    {.name = "launch URL, unlocked: application", .launchURL = true, .expected = Destination::Application},
    {.name = "launch URL, dark boot: lock screen",
     .dark = true,
     .launchURL = true,
     .expected = Destination::LockOut},
    {.name = "launch URL, dark boot, never-lock: application",
     .neverLock = true,
     .dark = true,
     .launchURL = true,
     .expected = Destination::Application},
    {.name = "never-lock without passcode, internal: home", .neverLock = true, .expected = Destination::Home},
    {.name = "never-lock, unauthenticated without passcode, internal: home",
     .authenticated = false,
     .neverLock = true,
     .expected = Destination::Home},
    {.name = "dontLockAfterCrash, internal: home", .dontLockAfterCrash = true, .expected = Destination::Home},
    {.name = "mended: never-lock on a blocked device",
     .blocked = true,
     .neverLock = true,
     .launchURL = true,
     .expected = Destination::LockOut},
    {.name = "mended: never-lock on a lost device",
     .lost = true,
     .neverLock = true,
     .expected = Destination::LockOut},
    {.name = "mended: never-lock with a passcode, unauthenticated",
     .authenticated = false,
     .passcode = true,
     .neverLock = true,
     .expected = Destination::LockOut},
    {.name = "mended: never-lock on a customer install",
     .authenticated = false,
     .neverLock = true,
     .internal = false,
     .expected = Destination::LockOut},
    {.name = "mended: dontLockAfterCrash with a passcode",
     .passcode = true,
     .dontLockAfterCrash = true,
     .expected = Destination::LockOut},
    {.name = "mended: dontLockAfterCrash on a customer install",
     .dontLockAfterCrash = true,
     .internal = false,
     .expected = Destination::LockOut},
    {.name = "mended: never-lock in a login context on a blocked device",
     .blocked = true,
     .neverLock = true,
     .login = true,
     .expected = Destination::LockOut},
    {.name = "mended: restart taken while locked does not reopen the application",
     .launchURL = true,
     .fromLocked = true,
     .expected = Destination::LockOut},
};

TEST(KSStartupTransitionFactory, ChoosesTheDestinationByRule) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SWPlatform::sharedInstance()->setInternalInstall(c.internal);
        const auto bootDefaults = KSShellServices::current().base().localDefaults()->bootDefaults();
        bootDefaults->setComingFromUserPowerDown(c.powerDown);
        UserDefaults::forDomain(KSDefaultsDomain)
            ->setObjectForKey(c.dontLockAfterCrash, "dontLockAfterCrash");

        const auto state = std::make_shared<KSInitialRestartState>();
        state->setAuthenticated(c.authenticated);
        state->setInLostMode(c.lost);
        state->setBlocked(c.blocked);
        state->setHasPasscodeSet(c.passcode);
        state->setRequiresSetup(c.setup);
        state->setShouldNeverLock(c.neverLock);
        state->setCurrentUserLoginUser(c.loginUser);
        state->setBootDefaults(bootDefaults);

        auto context = std::make_shared<KSStartupTransitionContext>();
        context->setDark(c.dark);
        context->setLogin(c.login);
        context->setFromLocked(c.fromLocked);
        if (c.launchURL) {
            context->setApplicationLaunchURL("notes://open");
        }

        KSStartupTransitionDestination destination = Destination::Setup;
        const auto transition =
            KSStartupTransitionFactory(state).transitionForContextOutDestination(context, &destination);
        EXPECT_EQ(destination, c.expected) << KSStartupTransitionDestinationDescription(destination);
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(transition->destination(), c.expected);
        EXPECT_EQ(transition->context(), context);
    }
}

} // namespace
