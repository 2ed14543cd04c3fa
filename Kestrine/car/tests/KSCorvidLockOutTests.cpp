/*
 * Exercises the car lock-out screen from three sides: the view's layout, the controller that
 * switches modes, and the animation that slides a screen's parts into place. The tests plug in a
 * simulated car and then either build a view directly with chosen texts or write a mode into the
 * shared car display settings and ask the screen controller to re-read it. Time moves when a test
 * advances the run loop, so checks made before an advance see a transition under way and checks
 * after it see the settled state.
 */
#include "base/KSShellServices.h"
#include "car/tests/KSCorvidWorkspaceTesting.h"

#include "car/KSCorvidLockOutView.h"
#include "car/KSCorvidLockOutViewController.h"
#include "car/KSCorvidLockOutWindow.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "car/KSUICorvidStartupToLockoutAnimation.h"
#include "settings/KSCarDisplaySettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKFont.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKBasicAnimation.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKPress.h"
#include "toolkit/TKTapGestureRecognizer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace KSCorvidTesting;

// 40 by 60 pixels at scale 1 gives an image of 40 by 60 points, the size the layout expectations
// are worked out from.
std::shared_ptr<TKImage> solidImage() {
    return TKImage::imageWithPixelSurfaceScaleOpaque(*TKPixelSurface::surfaceWithPixelSize(40, 60), 1, true);
}

// Where the view's transform animation starts, vertically.
double slideStart(const TKView& view) {
    // The slide is found by its key path, not by an assumed animation key. Animations of another
    // class fail the cast and are skipped.
    for (const auto& key : view.layer()->animationKeys()) {
        const auto slide =
            std::dynamic_pointer_cast<const TKBasicAnimation>(view.layer()->animationForKey(key));
        if (slide && slide->keyPath() == "transform") {
            return slide->fromValue().transformValue().m42;
        }
    }
    // Zero also means that no transform animation was found. The smallest start expected by the
    // tests is 50, so a missing slide can't pass for a real one.
    return 0;
}

std::shared_ptr<KSCarDisplaySettings> carSettings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->carDisplaySettings();
}

class KSCorvidLockOutTests : public KSCorvidPhoneWithCarApplications {
protected:
    std::shared_ptr<KSCorvidScreenController> connectedCar(RLCarDevice::Description description = {}) {
        auto controller = plugInCar(std::move(description));
        // Gives the connection work time to run before a test looks at the lock-out controller.
        RunLoop::advance(5);
        // EXPECT, not ASSERT, because gtest's fatal assertions return without a value and so don't
        // compile in a function that returns one.
        EXPECT_NE(controller, nullptr);
        return controller;
    }
    // Forces a lock-out mode through the car display settings.
    static void forceMode(const std::shared_ptr<KSCorvidScreenController>& controller, std::int64_t mode,
                          bool animated) {
        // Both settings are written before the update call, so that a single update sees the new
        // mode together with its animation flag. They live in the shell's shared settings, not in
        // the controller passed in.
        carSettings()->animateLockOutModeChanges = animated;
        carSettings()->lockOutMode = mode;
        controller->_updateLockOutMode();
    }
    static std::shared_ptr<KSCorvidLockOutView>
    view(const std::shared_ptr<KSCorvidScreenController>& controller, std::optional<std::string> title,
         std::shared_ptr<TKImage> image, std::optional<std::string> message,
         std::vector<double> separations) {
        // The 800 by 480 frame is what the literal positions in the layout test derive from;
        // changing it means recomputing them.
        return KSCorvidLockOutView::withFrameConfigurationTitleImageMessageBaselineSeparations(
            Rect::make(0, 0, 800, 480), controller->sessionConfiguration(), title, std::move(image), message,
            separations);
    }
};

TEST_F(KSCorvidLockOutTests, TheBlockIsCentredAndEachBaselineFollowsItsSeparation) {
    const auto controller = connectedCar();
    const auto image = solidImage();
    const auto screen = view(controller, "Too hot", image, "Let it cool down", {59, 26});
    screen->layoutSubviews();
    const Rect title = screen->titleLabel()->frame();
    const Rect picture = screen->imageView()->frame();
    const Rect message = screen->messageLabel()->frame();
    // The image's bottom sits on the title's baseline plus 59, the message's
    // first baseline 26 below that.
    EXPECT_DOUBLE_EQ(picture.maxY() - title.minY(),
                     title.height() + screen->titleLabel()->font()->descender() + 59);
    // Uses the ascender to get from the message frame's top to its first baseline, since the
    // separation of 26 runs to the baseline and not to the frame.
    EXPECT_DOUBLE_EQ(message.minY() + screen->messageLabel()->font()->ascender() - picture.maxY(), 26);
    EXPECT_DOUBLE_EQ(picture.size.height, 60);
    // Centred horizontally: (800 - 40) / 2 = 380.
    EXPECT_DOUBLE_EQ(picture.origin.x, 380);
    // The block runs from the title's top to the message's bottom. Half of the leftover height is
    // rounded down, so a block 301 high would start at 89, not 89.5.
    EXPECT_DOUBLE_EQ(title.minY(), std::floor((480 - (message.maxY() - title.minY())) / 2));
    // The button isn't part of the centred block. It is centred by itself, (800 - 210) / 2 = 295,
    // and ends at 436 + 28 = 464, 16 above the screen's bottom.
    EXPECT_EQ(screen->backToOEMButton()->frame(), Rect::make(295, 436, 210, 28));
}

TEST_F(KSCorvidLockOutTests, LongTextsShrinkToTheirFloorsAndSeparationsMustSuffice) {
    const auto controller = connectedCar();
    const std::string longText(400, 'W');
    // 400 wide letters can't fit at the normal size, which drives both fonts down to their
    // minimum. Without an image, one separation is enough for title and message.
    const auto screen = view(controller, longText, nullptr, longText, {10});
    screen->layoutSubviews();
    EXPECT_DOUBLE_EQ(screen->titleLabel()->font()->pointSize(), KSCorvidLockOutView::kMinimumTitleFontSize);
    EXPECT_DOUBLE_EQ(screen->messageLabel()->font()->pointSize(),
                     KSCorvidLockOutView::kMinimumMessageFontSize);
    // A title alone has nothing below it to separate, so an empty list is accepted, and a short
    // text keeps the full font size.
    const auto fitting = view(controller, "Locked", nullptr, std::nullopt, {});
    fitting->layoutSubviews();
    EXPECT_DOUBLE_EQ(fitting->titleLabel()->font()->pointSize(), KSCorvidLockOutView::kTitleFontSize);

    // Title and message need one separation between them; an empty list is refused at
    // construction, before any layout.
    EXPECT_THROW(view(controller, "Title", nullptr, "Message", {}), InternalInconsistencyException);
    // A lone title needs no separations, as shown above, so the list isn't the reason for this
    // throw; the session configuration is null here.
    EXPECT_THROW(KSCorvidLockOutView(Rect(), nullptr, "Title", nullptr, std::nullopt, {}),
                 InternalInconsistencyException);
}

TEST_F(KSCorvidLockOutTests, TheButtonAndTheCarsBackPressHandTheScreenBackToTheCar) {
    const auto controller = connectedCar();
    const auto screen = view(controller, "Locked", nullptr, std::nullopt, {});
    const auto device = controller->sessionConfiguration()->device();
    ASSERT_NE(device, nullptr);
    // Compared as a difference, because connecting may already have left requests on the device.
    const auto before = device->carUIRequests().size();
    screen->backToOEMButton()->sendActionsForControlEvents(TKControlEventTouchUpInside);
    EXPECT_EQ(device->carUIRequests().size(), before + 1);
    // The recognizer is checked by its configuration, without sending a press: it must react to
    // Back and to no other press type.
    const std::vector<TKPressType> backOnly{TKPressType::Back};
    EXPECT_EQ(screen->backToOEMGestureRecognizer()->allowedPressTypes(), backOnly);
    EXPECT_EQ(screen->preferredFocusedItem(), screen->backToOEMButton());
}

TEST_F(KSCorvidLockOutTests, AModeRequestedDuringAnAnimationWaitsAndOnlyTheLastOneIsApplied) {
    const auto controller = connectedCar();
    const auto lockOut = controller->lockOutViewController();
    ASSERT_TRUE(lockOut->isViewLoaded());
    forceMode(controller, 3, true);
    ASSERT_NE(lockOut->startupAnimation(), nullptr);
    // The displayed mode already reads 3 while the animation into it is still running.
    EXPECT_EQ(lockOut->displayedMode(), 3);
    ASSERT_NE(lockOut->lockoutView(), nullptr);
    EXPECT_NE(lockOut->lockoutView()->messageLabel(), nullptr);

    // These two calls go straight to the view controller while it is busy. The requested mode
    // follows at once, 3 to 2 to 4, but the displayed mode stays at 3 until the animation ends.
    lockOut->setLockOutModeAnimated(2, true);
    lockOut->setLockOutModeAnimated(4, false);
    EXPECT_EQ(lockOut->lockOutMode(), 4);
    EXPECT_EQ(lockOut->displayedMode(), 3);
    RunLoop::advance(2);
    // 4 came in without animation, at once, once the animation into 3 was over.
    EXPECT_EQ(lockOut->displayedMode(), 4);
    EXPECT_EQ(lockOut->startupAnimation(), nullptr);
    ASSERT_NE(lockOut->lockoutView(), nullptr);
    EXPECT_EQ(lockOut->lockoutView()->superview(), lockOut->view());
    // One subview means that the screen for mode 3 was removed, not just covered.
    EXPECT_EQ(lockOut->view()->subviews().size(), 1u);

    // The same mode again while idle changes nothing.
    const auto shown = lockOut->lockoutView();
    lockOut->setLockOutModeAnimated(4, true);
    EXPECT_EQ(lockOut->startupAnimation(), nullptr);
    EXPECT_EQ(lockOut->lockoutView(), shown);
}

TEST_F(KSCorvidLockOutTests, ANonAnimatedChangeShowsTheNewScreenWhole) {
    const auto controller = connectedCar();
    const auto lockOut = controller->lockOutViewController();
    forceMode(controller, 4, false);
    EXPECT_EQ(lockOut->startupAnimation(), nullptr);
    const auto screen = lockOut->lockoutView();
    ASSERT_NE(screen, nullptr);
    // The thermal screen shows its thermometer between the title and the message.
    ASSERT_NE(screen->imageView(), nullptr);
    EXPECT_NE(screen->imageView()->image(), nullptr);
    // The casts give the braced list a single element type, which the loop needs to deduce it. A
    // missing part stays null through the cast and is caught by the ASSERT.
    for (const std::shared_ptr<TKView>& part :
         {std::static_pointer_cast<TKView>(screen->titleLabel()),
          std::static_pointer_cast<TKView>(screen->imageView()),
          std::static_pointer_cast<TKView>(screen->messageLabel()),
          std::static_pointer_cast<TKView>(screen->backToOEMButton())}) {
        ASSERT_NE(part, nullptr);
        // A slide-up works on transform and alpha, so a change without animation must leave
        // neither at a starting value.
        EXPECT_TRUE(part->transform().isIdentity());
        EXPECT_DOUBLE_EQ(part->alpha(), 1);
    }

    // Back to normal: no lock-out screen stays and the layout window is let go.
    forceMode(controller, 0, true);
    RunLoop::advance(2);
    // Forcing 0 in the settings ends in displayed mode 1, so the two numbers aren't expected to
    // match.
    EXPECT_EQ(lockOut->displayedMode(), 1);
    EXPECT_EQ(lockOut->lockoutView(), nullptr);
    EXPECT_EQ(lockOut->startupAnimation(), nullptr);
    EXPECT_TRUE(lockOut->view()->subviews().empty());
    EXPECT_EQ(lockOut->layoutWindowHostManager(), nullptr);
}

TEST_F(KSCorvidLockOutTests, TheSlideUpTimingFollowsThePartsAndThePreviousScreen) {
    RLCarDevice::Description knob;
    knob.screenInteractionModels = 2;
    const auto controller = connectedCar(knob);
    const auto image = solidImage();
    const auto four = view(controller, "Title", image, "Message", {59, 26});
    const auto previous = view(controller, "Old", nullptr, std::nullopt, {});
    struct Case {
        const char* name;
        std::shared_ptr<TKView> from;
        std::shared_ptr<KSCorvidLockOutView> to;
        double duration;
        double delay;
    };
    // Read together, the rows separate the influences: a previous screen adds 0.3 to the duration
    // and removes the 0.08 delay, while two parts more add 0.1 (0.8 to 0.9).
    const Case cases[] = {
        {"four parts after a screen", previous, four, 1.2, 0},
        {"four parts from nothing", nullptr, four, 0.9, 0.08},
        {"a title and the button", nullptr, previous, 0.8, 0.08},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto animation =
            std::make_shared<KSUICorvidStartupToLockoutAnimation>(testCase.from, testCase.to, controller);
        EXPECT_NEAR(animation->_animationDuration(), testCase.duration, 1e-9);
        EXPECT_NEAR(animation->_animationDelay(), testCase.delay, 1e-9);
    }

    // The timing cases above need no window, but this run really animates and moves focus, so the
    // view is put into the lock-out window first.
    controller->lockoutWindow()->addSubview(four);
    const auto animation = std::make_shared<KSUICorvidStartupToLockoutAnimation>(nullptr, four, controller);
    animation->begin();
    // Advancing by zero runs what is due without letting time pass, so the slides are still
    // attached to the layers when their start values are read.
    RunLoop::advance(0);
    const auto& parts = animation->viewsToSlideUp();
    ASSERT_EQ(parts.size(), 4u);
    // Each part slides up from lower than the one before; the rotary control
    // lands on the button at once.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The starts are 50, 65, 80 and 95, in the order of the list.
        EXPECT_DOUBLE_EQ(slideStart(*parts[i]), 50 + 15 * static_cast<double>(i));
    }
    EXPECT_TRUE(four->backToOEMButton()->isFirstResponder());
    RunLoop::advance(2);
    EXPECT_TRUE(animation->isComplete());
    EXPECT_FALSE(animation->isFailed());
    // Once complete, the parts must rest at their laid-out place, fully opaque.
    for (const auto& part : parts) {
        EXPECT_TRUE(part->transform().isIdentity());
        EXPECT_DOUBLE_EQ(part->alpha(), 1);
    }
}

} // namespace
