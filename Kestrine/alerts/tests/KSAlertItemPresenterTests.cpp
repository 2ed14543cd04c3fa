/*
 * Checks how alert items are put up and taken down by the shared, unlocked and lock screen
 * presenters. The fixture installs the presenters on the shell's alert items controller with a
 * lock-out provider the tests can switch. Items then go in either through the controller, which
 * picks the presenter, or straight to a presenter, and the run loop is advanced before windows and
 * controllers are inspected. The test items record how they were configured and how often they
 * were tapped, which shows the locked and passcode arguments a presenter passed on. The last test
 * boots a whole shell, because it needs a real control centre.
 */
#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemWindow.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSDiskSpaceAlertItem.h"
#include "alerts/KSLockedModalAlertItemPresenter.h"
#include "alerts/KSModalViewControllerStack.h"
#include "alerts/KSSharedModalAlertItemPresenter.h"
#include "alerts/KSUnlockedAlertItemPresenter.h"
#include "alerts/tests/KSAlertItemsTesting.h"
#include "base/KSShellServices.h"
#include "controlcenter/KSControlCenterController.h"
#include "lock/KSLockScreenManager.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSLockScreenActionContext.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSFLockOutStatusProvider.h"
#include "toolkit/TKAlertController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The two other kinds of block stay false, so a passcode demand seen in a test comes from
// lockedOut alone.
class FixedLockOutProvider final : public Object, public KSFLockOutStatusProvider {
public:
    // May be switched after the presenters are installed: they share this object, and a change
    // made before presenting still takes effect.
    bool lockedOut = false;
    bool isBlocked() const override { return false; }
    bool isThermallyBlocked() const override { return false; }
    bool isLockedOut() const override { return lockedOut; }
};

// An item with one button that records its taps and the arguments of each configuration.
class ButtonAlertItem final : public KSTestAlertItem {
public:
    std::string name;
    int taps = 0;
    // Grows by one entry for each configuration. For example, locked true with requirePasscode
    // true records "locked+passcode", and both false records "unlocked".
    std::vector<std::string> configurations;

    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override {
        // The base class configures first, then the button is added to the same controller.
        // alertController() must already be set by this point, as it is used without a check.
        KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscode);
        configurations.push_back(std::string(locked ? "locked" : "unlocked") + (requirePasscode ? "+passcode" : ""));
        // A strong reference in the handler would let the action keep its item alive. With a weak
        // one, a tap that comes after the item is gone does nothing.
        const std::weak_ptr<ButtonAlertItem> weakSelf = sharedFromThis<ButtonAlertItem>();
        alertController()->addAction(
            std::make_shared<TKAlertAction>("OK", TKAlertActionStyle::Default, [weakSelf](TKAlertAction&) {
                if (const auto self = weakSelf.lock()) {
                    ++self->taps;
                }
            }));
    }
};

class KSAlertItemPresenterTests : public ::testing::Test {
protected:
    void SetUp() override {
        controller = KSShellServices::current().alerts().alertItemsController();
        // Items wait while the boot reason is held, so without this release activateAlertItem
        // would show nothing in these tests.
        controller->setForceAlertsToPendForReason(false, std::string(KSForceAlertItemsToPendForBootReason));
        // Must come before the two casts, which read back the presenters it installs.
        KSInstallModalAlertItemPresenters(*controller, lockOut);
        // The cast gives null if a different kind of presenter is installed; the first test checks
        // both results.
        unlocked = std::dynamic_pointer_cast<KSUnlockedAlertItemPresenter>(controller->unlockedAlertItemPresenter());
        locked = std::dynamic_pointer_cast<KSLockedModalAlertItemPresenter>(
            controller->lockScreenModalAlertItemPresenter());
    }

    std::shared_ptr<ButtonAlertItem> makeItem(std::string name) {
        auto item = std::make_shared<ButtonAlertItem>();
        item->name = std::move(name);
        return item;
    }

    // Null when nothing is presented, and also when the item on top is not a ButtonAlertItem.
    static std::shared_ptr<ButtonAlertItem> topItem(const KSSharedModalAlertItemPresenter& presenter) {
        return std::dynamic_pointer_cast<ButtonAlertItem>(presenter.currentlyPresentedAlertItem());
    }

    // Gives animations and queued work one second of run loop time to finish.
    void settle() { RunLoop::advance(1.0); }

    // Created with the fixture object, so it already exists when SetUp hands it to the presenters.
    std::shared_ptr<FixedLockOutProvider> lockOut = std::make_shared<FixedLockOutProvider>();
    std::shared_ptr<KSAlertItemsController> controller;
    std::shared_ptr<KSUnlockedAlertItemPresenter> unlocked;
    std::shared_ptr<KSLockedModalAlertItemPresenter> locked;
};

} // namespace

TEST_F(KSAlertItemPresenterTests, StartUpInstallsTheLockedAndUnlockedPresenters) {
    EXPECT_TRUE(unlocked);
    EXPECT_TRUE(locked);
}

TEST_F(KSAlertItemPresenterTests, NewerAlertCoversTheOlderAndTheWindowHidesOnlyAtTheEnd) {
    // A presenter separate from the installed ones, so its window and stack hold just the two
    // items of this test.
    const auto shared = KSSharedModalAlertItemPresenter::withLockOutProvider(lockOut);
    auto first = makeItem("first");
    auto second = makeItem("second");
    EXPECT_TRUE(shared->window()->isHidden());

    shared->presentAlertItemIsLockedAnimated(first, false, true);
    shared->presentAlertItemIsLockedAnimated(second, false, true);
    settle();
    EXPECT_FALSE(shared->window()->isHidden());
    EXPECT_EQ(topItem(*shared), second);
    const auto root = std::dynamic_pointer_cast<TKViewController>(shared->window()->rootViewController());
    // The root view controller presents one alert controller at a time, the newest. The older item
    // stays in the stack, marked occluded, and is presented again once the newer one goes.
    EXPECT_EQ(root->presentedViewController(), second->alertController());
    EXPECT_FALSE(second->_isOccluded());
    EXPECT_TRUE(first->_isOccluded());

    shared->dismissAlertItemAnimated(second, true);
    settle();
    EXPECT_EQ(root->presentedViewController(), first->alertController());
    EXPECT_FALSE(first->_isOccluded());
    // Between the two dismissals the window must stay up, since an item is still waiting beneath.
    EXPECT_FALSE(shared->window()->isHidden());

    shared->dismissAlertItemAnimated(first, true);
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(shared->window()->isHidden());
    EXPECT_EQ(shared->currentlyPresentedAlertItem(), nullptr);
}

TEST_F(KSAlertItemPresenterTests, TappingAButtonRunsOnlyItsHandler) {
    auto item = makeItem("tapped");
    controller->activateAlertItem(item);
    settle();
    ASSERT_TRUE(item->alertController());
    EXPECT_EQ(item->configurations, (std::vector<std::string>{"unlocked"}));

    // Runs the first action as a tap would, without any touch handling.
    item->alertController()->_performAction(item->alertController()->actions().front());
    settle();
    EXPECT_EQ(item->taps, 1);
    // Still shown: only the item takes itself down.
    EXPECT_EQ(controller->visibleAlertItem(), item);
    EXPECT_NE(item->alertController()->presentingViewController(), nullptr);

    // The item starts its own removal here, and the controller follows by no longer reporting a
    // visible alert.
    item->deactivate();
    settle();
    EXPECT_FALSE(controller->hasVisibleAlert());
}

TEST_F(KSAlertItemPresenterTests, LockedOutDeviceAsksForThePasscodeForActions) {
    lockOut->lockedOut = true;
    auto item = makeItem("lockedOut");
    unlocked->presentAlertItemAnimated(item, false);
    // Checked before the run loop turns: the item is configured inside the present call. The
    // device is unlocked but locked out, hence "unlocked+passcode".
    EXPECT_EQ(item->configurations, (std::vector<std::string>{"unlocked+passcode"}));
    unlocked->dismissAlertItemAnimated(item, false);
    settle();
}

TEST_F(KSAlertItemPresenterTests, LockScreenPresenterHoldsOffFingerprintUnlockWhileShown) {
    const auto lockManager = KSShellServices::current().lock().lockScreenManager();
    auto item = makeItem("overLock");
    // Before an item is shown there is no action context to offer the lock screen.
    EXPECT_EQ(locked->lockScreenActionContext(), nullptr);

    locked->presentAlertItemAnimated(item, false);
    settle();
    EXPECT_TRUE(lockManager->isBiometricAutoUnlockingDisabled());
    // The locked state is the lock manager's at the moment of presenting.
    EXPECT_EQ(item->configurations,
              (std::vector<std::string>{lockManager->isUILocked() ? "locked" : "unlocked"}));
    const auto context = locked->lockScreenActionContext();
    ASSERT_TRUE(context);
    // The context has to carry an action as well as exist.
    EXPECT_TRUE(context->action());

    locked->dismissAlertItemAnimated(item, false);
    settle();
    // The hold on biometric unlocking ends with the item; if it stayed, fingerprint unlocking
    // would remain off.
    EXPECT_FALSE(lockManager->isBiometricAutoUnlockingDisabled());
}

TEST_F(KSAlertItemPresenterTests, MisuseIsAProgrammingError) {
    const auto shared = KSSharedModalAlertItemPresenter::withLockOutProvider(lockOut);
    EXPECT_THROW(shared->presentAlertItemIsLockedAnimated(nullptr, false, false), InternalInconsistencyException);
    // Never presented: no alert controller to dismiss.
    EXPECT_THROW(shared->dismissAlertItemAnimated(makeItem("never"), false), InternalInconsistencyException);

    auto item = makeItem("stacked");
    shared->presentAlertItemIsLockedAnimated(item, false, false);
    settle();
    // A controller may not be reported as gone while its item is still in the stack. The normal
    // dismissal below still works after the throw.
    EXPECT_THROW(shared->alertControllerDidDisappear(item->alertController()), InternalInconsistencyException);
    shared->dismissAlertItemAnimated(item, false);
    settle();
}

TEST_F(KSAlertItemPresenterTests, DiskSpaceAlertOffersItsButtonsOnlyWhenUnlocked) {
    auto item = std::make_shared<KSDiskSpaceAlertItem>();
    // Prepares a controller as for a locked device without showing it. The title is there, but
    // there are no buttons.
    const auto lockedController = item->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(true, false);
    EXPECT_EQ(lockedController->title(), item->alertTitle());
    EXPECT_TRUE(lockedController->actions().empty());

    controller->activateAlertItem(item);
    settle();
    ASSERT_TRUE(item->alertController());
    // Activation configures the item anew for the unlocked state, so the two buttons appear
    // although the earlier preparation had none.
    ASSERT_EQ(item->alertController()->actions().size(), 2u);
    EXPECT_FALSE(item->alertController()->message().empty());
    // Unlike the test item above, this item's first button takes the alert down itself.
    item->alertController()->_performAction(item->alertController()->actions().front());
    settle();
    EXPECT_FALSE(controller->hasAlertOfClass<KSDiskSpaceAlertItem>());
}

namespace {

class OverlayDismissingAlertItem final : public KSTestAlertItem {
public:
    bool dismissesOverlays = true;
    bool dismissesOverlaysOnLockScreen() const override { return dismissesOverlays; }
};

} // namespace

// An item shown over the lock screen that asks for it takes the control
// centre down with it; any other item leaves it up.
TEST(KSLockedModalAlertItemPresenterInTheShellTests, AnItemThatAsksTakesTheControlCentreDown) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone")));
    RunLoop::advance(5);
    const auto controlCenter = KSShellServices::current().controlCenter().controlCenterController();
    const auto presenter = KSShellServices::current().alerts().alertItemsController()->lockScreenModalAlertItemPresenter();
    ASSERT_NE(presenter, nullptr);
    // The item that leaves the control centre up goes first. The second pass calls for it again
    // and then expects the item to remove it.
    for (const bool dismissesOverlays : {false, true}) {
        controlCenter->presentAnimated(false);
        RunLoop::advance(1);
        ASSERT_TRUE(controlCenter->isVisible());
        const auto item = std::make_shared<OverlayDismissingAlertItem>();
        item->dismissesOverlays = dismissesOverlays;
        presenter->presentAlertItemAnimated(item, false);
        RunLoop::advance(1);
        EXPECT_EQ(controlCenter->isVisible(), !dismissesOverlays) << dismissesOverlays;
        // Takes the item off so that the next pass starts with none over the lock screen.
        presenter->dismissAlertItemAnimated(item, false);
        RunLoop::advance(1);
    }
}
