/*
 * Drives the shared on-screen keyboard through fields that gain and lose first responder, direct
 * calls and injected touches, and checks what it posts, where it lies and what it types. The
 * fixture records the keyboard's posts in `posts` as they arrive, so a test reads both their
 * number and their contents. Showing posts within the call itself, while the hide after a field
 * resigns waits for the run loop, which is why tests turn the loop between steps. The keyboard is
 * one instance that outlives a test, so its orientation and whether it is up carry over.
 */
#include "toolkit/TKSoftwareKeyboard.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKKeyboardNotifications.h"
#include "toolkit/TKKeyboardWindow.h"
#include "toolkit/TKTextField.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// One recorded notification, cut down to what the tests compare; `frame` is where the keyboard
// will end, not where it starts.
struct Post {
    std::string name;
    Rect frame;
    double duration = 0;
    TKViewAnimationOptions curve = 0;
};

// Two fields in a shown window of the default 375 x 667 main screen, and
// the keyboard's will-show, will-hide and will-rotate posts.
class TKSoftwareKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->makeKeyAndVisible();
        for (const auto& field : {first, second}) window->addSubview(field);
        for (const std::string_view name :
             {TKKeyboardWillShowNotification, TKKeyboardWillHideNotification, TKKeyboardWillRotateNotification}) {
            // The observers go on after the window is shown and filled, so `posts` starts with
            // nothing from the set-up. The block runs while the notification is being posted,
            // which lets a test count posts right after the call that causes them.
            NotificationCenter::defaultCenter()->addObserver(
                observer, std::string(name), nullptr, [this](const Notification& notification) {
                    posts.push_back({notification.name(), TKKeyboardFrameEndFromUserInfo(notification.userInfo()),
                                     notification.userInfo()[TKKeyboardAnimationDurationUserInfoKey].doubleValue(),
                                     TKKeyboardAnimationCurveOptionsFromUserInfo(notification.userInfo())});
                });
        }
    }

    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    std::shared_ptr<TKTextField> first = std::make_shared<TKTextField>(Rect::make(20, 100, 200, 30));
    std::shared_ptr<TKTextField> second = std::make_shared<TKTextField>(Rect::make(20, 200, 200, 30));
    std::shared_ptr<Object> observer = std::make_shared<Object>();
    std::vector<Post> posts;
};

} // namespace

TEST_F(TKSoftwareKeyboardTest, ItPostsThatItWillShowAlongTheBottomAndThatItWillHideBelowTheScreen) {
    // The keyboard's height is in whole points, so the expected value is rounded too before the
    // rectangles are compared.
    const double height = std::round(667 * TKSoftwareKeyboard::kPortraitShareOfScreen);
    ASSERT_TRUE(first->becomeFirstResponder());
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].name, TKKeyboardWillShowNotification);
    EXPECT_EQ(posts[0].frame, Rect::make(0, 667 - height, 375, height));
    EXPECT_EQ(posts[0].duration, TKSoftwareKeyboard::kSlideDuration);
    EXPECT_EQ(posts[0].curve, TKViewAnimationOptionCurveEaseOut);

    // The first field loses its editing here, yet no hide may be left waiting: running the loop
    // until idle would bring such a late post out.
    ASSERT_TRUE(second->becomeFirstResponder());
    RunLoop::runUntilIdle();
    EXPECT_EQ(posts.size(), 1u) << "it stays up from one field to the next";

    ASSERT_TRUE(second->resignFirstResponder());
    EXPECT_EQ(posts.size(), 1u) << "it goes at the end of the turn";
    RunLoop::runUntilIdle();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].name, TKKeyboardWillHideNotification);
    // The size is the same as when it showed, with the top at 667, the screen's bottom edge.
    EXPECT_EQ(posts[1].frame, Rect::make(0, 667, 375, height));
    EXPECT_EQ(posts[1].duration, TKSoftwareKeyboard::kSlideDuration);
}

TEST_F(TKSoftwareKeyboardTest, OrderedOutAtOnceItHidesWithoutAnimationAndOnlyWhenItWasUp) {
    // Nothing has raised the keyboard in this test yet, so even an animated order-out stays
    // silent.
    TKSoftwareKeyboard::sharedInstance()->orderOutWithAnimation(true);
    EXPECT_TRUE(posts.empty());
    ASSERT_TRUE(first->becomeFirstResponder());
    // Unlike the hide after a resign, this one posts before the call returns: the count is read
    // without turning the loop.
    TKSoftwareKeyboard::sharedInstance()->orderOutWithAnimation(false);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].name, TKKeyboardWillHideNotification);
    EXPECT_EQ(posts[1].duration, 0);
}

TEST(TKSoftwareKeyboardFrameTest, ItLiesAlongTheBottomOfTheInterfaceInTheScreensFixedSpace) {
    const auto keyboard = TKSoftwareKeyboard::sharedInstance();
    const double tall = std::round(667 * TKSoftwareKeyboard::kPortraitShareOfScreen);
    // Turned on its side, the interface is 375 high, so the landscape share is taken of that side.
    // In the fixed space this height becomes the width of a strip 667 long.
    const double wide = std::round(375 * TKSoftwareKeyboard::kLandscapeShareOfScreen);
    const struct {
        TKInterfaceOrientation orientation;
        Rect onScreen;
        Rect offScreen;
    } cases[] = {
        {TKInterfaceOrientation::Portrait, Rect::make(0, 667 - tall, 375, tall), Rect::make(0, 667, 375, tall)},
        {TKInterfaceOrientation::PortraitUpsideDown, Rect::make(0, 0, 375, tall), Rect::make(0, -tall, 375, tall)},
        // Turned a quarter clockwise, the interface's bottom is the screen's left edge.
        {TKInterfaceOrientation::LandscapeRight, Rect::make(0, 0, wide, 667), Rect::make(-wide, 0, wide, 667)},
        {TKInterfaceOrientation::LandscapeLeft, Rect::make(375 - wide, 0, wide, 667), Rect::make(375, 0, wide, 667)},
    };
    // The hidden frame is the shown one moved out by its own thickness, across whichever edge is
    // the interface's bottom. In LandscapeLeft that is the right edge, so x goes from 375 - wide
    // to 375.
    for (const auto& c : cases) {
        keyboard->setInterfaceOrientation(c.orientation);
        EXPECT_EQ(keyboard->frameOnScreen(true), c.onScreen) << TKInterfaceOrientationName(c.orientation);
        EXPECT_EQ(keyboard->frameOnScreen(false), c.offScreen) << TKInterfaceOrientationName(c.orientation);
    }
}

namespace {

// Taps the key of the keyboard on screen that types `key`.
void tapKey(const std::string& key) {
    const auto window = TKSoftwareKeyboard::sharedInstance()->_window();
    ASSERT_TRUE(window);
    const Rect frame = window->keyboardView()->frameOfKey(key);
    ASSERT_FALSE(frame.isEmpty()) << key;
    const Point point = window->convertPointToScreen(
        window->keyboardView()->convertPointToView({frame.midX(), frame.midY()}, window));
    const auto finger = TKEventInjector::sharedInstance()->touchDown(point);
    ASSERT_TRUE(finger);
    TKEventInjector::sharedInstance()->touchUp(*finger);
}

} // namespace

TEST_F(TKSoftwareKeyboardTest, ItIsDrawnWhileUpAndItsKeysTypeIntoTheFieldThatEdits) {
    first->setReturnKeyType(TKTextField::kReturnKeySearch);
    ASSERT_TRUE(first->becomeFirstResponder());
    RunLoop::advance(1);
    const auto window = TKSoftwareKeyboard::sharedInstance()->_window();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(window->frame(), TKSoftwareKeyboard::sharedInstance()->frameOnScreen(true));
    // Were it to become key, raising the keyboard could take that status from the window whose
    // field is being edited.
    EXPECT_FALSE(window->canBecomeKeyWindow());

    // Step by step the text grows as "H", "Hi", "Hi ", "Hi x", back to "Hi " at the delete, then
    // "Hi o".
    for (const std::string key : {"shift", "h", "i", " ", "x", "\b", "o"}) tapKey(key);
    EXPECT_EQ(first->text(), "Hi o") << "shift holds for one key; delete takes the last character";
    EXPECT_FALSE(window->keyboardView()->isShifted());

    ASSERT_TRUE(first->resignFirstResponder());
    RunLoop::advance(1);
    EXPECT_TRUE(window->isHidden());
    // The hidden window still exists and still knows its keys, so the tap is really sent; it just
    // has no field to reach.
    tapKey("a");
    EXPECT_EQ(first->text(), "Hi o") << "a keyboard that went types nowhere";
}

TEST_F(TKSoftwareKeyboardTest, UpItSaysWhereItTurnsToAndTurnsItsWindowOffScreenItOnlyTakesTheOrientation) {
    const auto keyboard = TKSoftwareKeyboard::sharedInstance();
    const double height = std::round(375 * TKSoftwareKeyboard::kLandscapeShareOfScreen);
    keyboard->prepareToRotateToInterfaceOrientationDuration(TKInterfaceOrientation::LandscapeLeft, 0.4);
    keyboard->rotateToInterfaceOrientation(TKInterfaceOrientation::LandscapeLeft);
    EXPECT_TRUE(posts.empty());
    EXPECT_EQ(keyboard->interfaceOrientation(), TKInterfaceOrientation::LandscapeLeft);
    keyboard->rotateToInterfaceOrientation(TKInterfaceOrientation::Portrait);

    ASSERT_TRUE(first->becomeFirstResponder());
    // Drops the will-show post, so that the rotation's post is the first one.
    posts.clear();
    keyboard->prepareToRotateToInterfaceOrientationDuration(TKInterfaceOrientation::LandscapeLeft, 0.4);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].name, TKKeyboardWillRotateNotification);
    const Rect turned = posts[0].frame;
    EXPECT_EQ(turned.size, (Size{height, 667})) << "along the landscape bottom, a long side of the screen";
    EXPECT_EQ(posts[0].duration, 0.4);
    EXPECT_EQ(keyboard->interfaceOrientation(), TKInterfaceOrientation::Portrait) << "not turned yet";
    keyboard->rotateToInterfaceOrientation(TKInterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(keyboard->frameOnScreen(true), turned);
    // The centre is compared because it is the same point whichever side the window counts as its
    // width.
    EXPECT_EQ(keyboard->_window()->center(), (Point{turned.midX(), turned.midY()}));

    // Orientation and visibility live in the shared instance, so both are put back for whatever
    // runs next.
    keyboard->rotateToInterfaceOrientation(TKInterfaceOrientation::Portrait);
    ASSERT_TRUE(first->resignFirstResponder());
    RunLoop::runUntilIdle();
}
