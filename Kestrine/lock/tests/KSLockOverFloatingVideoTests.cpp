#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"

#include "backlight/KSBacklightController.h"
#include "multitasking/KSPIPController.h"
#include "multitasking/tests/KSTabletWorkspaceTesting.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "hoverglass/HGPictureInPictureApplication.h"
#include "hoverglass/HGPictureInPictureController.h"

#include <gtest/gtest.h>

namespace {

using KSTestDevice::application;

constexpr const char* kVideo = "com.example.video";
constexpr std::int32_t kVideoProcess = 42;

// A tablet whose application's video floats over the home screen, and the lock manager ready.
class KSLockOverFloatingVideoTests : public KSTabletWorkspaceTest {
protected:
    void SetUp() override {
        installApplications({application(kVideo, true)});
        KSWorkspaceNoteSystemBootComplete();
        manager = KSShellServices::current().lock().lockScreenManager();
        manager->_noteStartupTransitionWillBegin();
        manager->noteStartupTransitionDidBegin();
        pip = KSShellServices::current().multitasking().pipController();
        ASSERT_NE(pip, nullptr);
        library = pip->pictureInPictureController();
        library->addPictureInPictureApplication(
            std::make_shared<HGPictureInPictureApplication>(kVideoProcess, kVideo, Size{1920, 1080}, true));
        bool started = false;
        pip->startPictureInPictureForApplicationWithProcessIdentifierEnteringBackgroundAnimatedCompletionHandler(
            kVideoProcess, false, [&](bool success, auto) { started = success; });
        RunLoop::advance(1);
        ASSERT_TRUE(started);
        ASSERT_TRUE(pip->isPictureInPictureWindowVisible());
    }

    bool hiddenForTheLock() const {
        return pip->_hiddenReasons().contains(std::string(KSPIPController::kLockScreenHiddenReason));
    }

    std::shared_ptr<KSLockScreenManager> manager;
    std::shared_ptr<KSPIPController> pip;
    std::shared_ptr<HGPictureInPictureController> library;
};

} // namespace

TEST_F(KSLockOverFloatingVideoTests, LockingHidesTheVideoAndInterruptsItUntilTheUnlockBringsItBack) {
    manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    settle();
    ASSERT_TRUE(manager->isUILocked());
    EXPECT_TRUE(hiddenForTheLock());
    EXPECT_FALSE(pip->isPictureInPictureWindowVisible());
    EXPECT_TRUE(library->isInterrupted());

    KSShellServices::current().backlight().backlightController()->turnOnScreenFullyWithBacklightSource(
        KSBacklightChangeSourceHomeButton);
    ASSERT_TRUE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard, {}));
    settle();
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_FALSE(KSWorkspaceActiveAlert());
    EXPECT_FALSE(hiddenForTheLock());
    EXPECT_FALSE(library->isInterrupted());
    EXPECT_TRUE(pip->isPictureInPictureWindowVisible());
}
