#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "cover/KSFoyerPowerChangeObserver.h"

#include "applications/KSApplicationController.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSUIController.h"
#include "lock/KSLockScreenManager.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "simulator/SimulatedPowerSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The UI controller up, so that power changes of the device reach the cover.
class KSFoyerPowerChangeObserverTests : public testing::Test {
protected:
    KSTestShell shell;
    void SetUp() override {
        registry = KSTestDevice::install({}, false);
        ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
        KSShellServices::current().lock().lockScreenManager()->_noteStartupTransitionWillBegin();
        KSShellServices::current().homeScreen().iconController();
        KSShellServices::current().homeScreen().uiController();
        RunLoop::runUntilIdle();
    }

    std::shared_ptr<KSFoyerPowerChangeObserver> makeObserver() {
        return KSFoyerPowerChangeObserver::withBlock([this](bool connected) { calls.push_back(connected); });
    }

    static void setPower(bool connected) { SimulatedPowerSource::sharedInstance()->setExternalPowerConnected(connected); }

    std::shared_ptr<KSApplicationController> registry;
    std::vector<bool> calls;
};

} // namespace

TEST_F(KSFoyerPowerChangeObserverTests, ConnectAndDisconnectCallTheBlockOncePerRealChange) {
    setPower(true);
    const auto observer = makeObserver();
    EXPECT_TRUE(observer->isConnectedToPower());
    EXPECT_TRUE(calls.empty());

    setPower(false);
    // The notification again without a change is no change.
    NotificationCenter::defaultCenter()->post(KSUIACStatusChangedNotification);
    setPower(true);
    EXPECT_EQ(calls, (std::vector<bool>{false, true}));
}

TEST_F(KSFoyerPowerChangeObserverTests, UpdateFindsAMissedChangeAndTheFreedObserverHearsNothing) {
    auto observer = makeObserver();
    // As if the notification was missed.
    observer->setConnectedToPower(true);
    observer->update();
    EXPECT_EQ(calls, std::vector<bool>{false});
    observer->update();
    EXPECT_EQ(calls, std::vector<bool>{false});

    // The plain setter with the real state, then update: nothing.
    setPower(true);
    observer->setConnectedToPower(true);
    observer->update();
    EXPECT_EQ(calls, (std::vector<bool>{false, true}));

    observer.reset();
    setPower(false);
    EXPECT_EQ(calls.size(), 2u);
}

TEST(KSFoyerPowerChangeObserverWithoutUIControllerTests, ThePowerStateIsOffUntilTheUIControllerExists) {
    SimulatedPowerSource::sharedInstance()->setExternalPowerConnected(true);
    const auto observer = KSFoyerPowerChangeObserver::withBlock(nullptr);
    EXPECT_FALSE(observer->isConnectedToPower());
    observer->update();
    EXPECT_FALSE(observer->isConnectedToPower());
}
