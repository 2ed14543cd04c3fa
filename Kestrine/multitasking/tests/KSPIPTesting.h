#pragma once

#include "base/KSShellServices.h"
#include "multitasking/KSPIPContainerViewController.h"
#include "multitasking/KSPIPController.h"

#include "base/KSActiveInterfaceOrientationFollowingWindow.h"
#include "icons/tests/DeviceScreenTestSupport.h"

#include "dispatch/RunLoop.h"
#include "hoverglass/HGPictureInPictureApplication.h"
#include "hoverglass/HGPictureInPictureController.h"
#include "hoverglass/HGPictureInPictureViewController.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKViewController.h"

#include <gtest/gtest.h>

#include <memory>

// A tablet (768 x 1024 points) with one application whose 16:9 video can
// float, and the shell's picture-in-picture controller.
class KSPIPTest : public ::testing::Test {
protected:
    static constexpr std::int32_t kVideoProcess = 42;

    void SetUp() override {
        useDevice(2, Size{768, 1024}, 2);
        controller = KSShellServices::current().multitasking().pipController();
        ASSERT_NE(controller, nullptr);
        library = controller->pictureInPictureController();
        library->addPictureInPictureApplication(std::make_shared<HGPictureInPictureApplication>(
            kVideoProcess, "com.example.video", Size{1920, 1080}, true));
    }

    // Floats the video, settled in its corner.
    void startPictureInPicture(bool animated = false) {
        bool started = false;
        controller
            ->startPictureInPictureForApplicationWithProcessIdentifierEnteringBackgroundAnimatedCompletionHandler(
                kVideoProcess, animated, [&](bool success, auto) { started = success; });
        RunLoop::advance(1);
        ASSERT_TRUE(started);
    }

    std::shared_ptr<KSPIPContainerViewController> container() const {
        const auto window = controller->_pipWindow();
        if (!window)
            return nullptr;
        const auto root = std::dynamic_pointer_cast<TKViewController>(window->rootViewController());
        for (const auto& child : root->childViewControllers()) {
            if (auto found = std::dynamic_pointer_cast<KSPIPContainerViewController>(child))
                return found;
        }
        return nullptr;
    }

    // The content's frame in screen points (the window is portrait and fills the screen).
    Rect contentFrame() const { return container()->contentView()->frame(); }
    Point contentCenter() const {
        const Rect frame = contentFrame();
        return {frame.midX(), frame.midY()};
    }

    // A finger drags the content by `offset` in steps of the clock, rests so
    // that it lifts without speed, and lifts; the end is then resolved.
    void dragContentBy(const Point& offset, bool lift = true) {
        const auto injector = TKEventInjector::sharedInstance();
        const Point start = contentCenter();
        finger = *injector->touchDown(start);
        constexpr int kSteps = 10;
        for (int step = 1; step <= kSteps; ++step) {
            injector->touchMove(*finger,
                                {start.x + offset.x * step / kSteps, start.y + offset.y * step / kSteps});
            RunLoop::advance(0.016);
        }
        if (!lift)
            return;
        RunLoop::advance(0.3);
        injector->touchUp(*finger);
        RunLoop::advance(1);
    }

    std::shared_ptr<KSPIPController> controller;
    std::shared_ptr<HGPictureInPictureController> library;
    std::optional<long> finger;
};
