#include "base/KSShellServices.h"
#include "core/Kestrine.h"
#include "homescreen/KSUIController.h"

#include "animations/KSAppStatusBarTransitionInfo.h"
#include "homescreen/KSIconListPageControl.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "testsupport/KSTestShell.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKColor.h"
#include "sillwork/SWPlatform.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAnimation.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarView.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "toolkit/TKStatusBarWindow.h"
#include "toolkit/TKTapGestureRecognizer.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kDoubleHeightStyle = TKStatusBar::kFirstDoubleHeightStyle;

// Each call makes a new object with the same white colour, so two requests for one style are equal
// in value but differ as pointers. The test of equal requests depends on that difference.
std::shared_ptr<const TKStatusBarStyleRequest> request(std::int64_t style) {
    return std::make_shared<const TKStatusBarStyleRequest>(style, false, 0, TKColor::whiteColor());
}

class KSUIControllerFakeStatusBarTests : public ::testing::Test {
protected:
    void SetUp() override {
        // Past the start-up, which holds the orientation still, and unlocked:
        // on a phone the lock screen holds the shell in portrait.
        ASSERT_TRUE(shell.boot());
        application = shell.application();
        controller = KSShellServices::current().homeScreen().uiController();
        window = TKStatusBar::applicationStatusBar().statusBarWindow();
    }

    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<KSUIController> controller;
    std::shared_ptr<TKStatusBarWindow> window;
};

} // namespace

// The height depends on three things together. Style kDoubleHeightStyle on class 1 in Portrait
// gives kDoubleHeight, but the same style in LandscapeLeft, or on class 2 in Portrait, falls back
// to kDefaultHeight.
TEST_F(KSUIControllerFakeStatusBarTests, TheBarIsTwoLinesHighOnlyForADoubleHeightStyleOnAPhoneInPortrait) {
    struct Case {
        std::int64_t deviceClass;
        TKInterfaceOrientation orientation;
        std::int64_t style;
        double height;
    };
    for (const Case& test : {
             Case{1, TKInterfaceOrientation::Portrait, 0, TKStatusBar::kDefaultHeight},
             Case{1, TKInterfaceOrientation::Portrait, kDoubleHeightStyle, TKStatusBar::kDoubleHeight},
             Case{1, TKInterfaceOrientation::PortraitUpsideDown, kDoubleHeightStyle, TKStatusBar::kDoubleHeight},
             Case{1, TKInterfaceOrientation::LandscapeLeft, kDoubleHeightStyle, TKStatusBar::kDefaultHeight},
             Case{1, TKInterfaceOrientation::LandscapeRight, kDoubleHeightStyle, TKStatusBar::kDefaultHeight},
             Case{2, TKInterfaceOrientation::Portrait, kDoubleHeightStyle, TKStatusBar::kDefaultHeight},
         }) {
        SCOPED_TRACE(testing::Message() << "class " << test.deviceClass << " orientation "
                                        << static_cast<int>(test.orientation) << " style " << test.style);
        // Class and orientation are set before the bar is configured, because the frame is checked
        // straight after the call and so must be worked out from what is in place at that moment.
        SWPlatform::sharedInstance()->setDeviceClass(test.deviceClass);
        application->orientation().noteInterfaceOrientationChangedForceLogMessage(test.orientation, true,
                                                                                  "test");
        controller->configureFakeKestrineStatusBarWithStyleRequest(request(test.style));

        const auto& bar = controller->_fakeKestrineStatusBar();
        ASSERT_NE(bar, nullptr);
        // The width is read from the window after the rotation rather than written into the table,
        // so one expectation serves both portrait and landscape rows.
        EXPECT_EQ(bar->frame(), Rect::make(0, 0, window->bounds().size.width, test.height));
        // The controller's own answer must agree with the height it laid out: true for the two
        // rows that expect kDoubleHeight, false for the other four.
        EXPECT_EQ(controller->isFakeStatusBarStyleEffectivelyDoubleHeight(test.style),
                  test.height == TKStatusBar::kDoubleHeight);
    }
}

TEST_F(KSUIControllerFakeStatusBarTests, ConfiguringResetsTheOneBarAndShowsItInTheStatusBarWindow) {
    // Booting alone makes no bar; the first configuration does.
    EXPECT_EQ(controller->_fakeKestrineStatusBar(), nullptr);
    // Turns the window alone, not the application's orientation. The bar is later expected to
    // report LandscapeRight, which shows that it takes its orientation from the window it goes
    // into.
    window->setOrientationAnimationParameters(TKInterfaceOrientation::LandscapeRight, std::nullopt);
    controller->configureFakeKestrineStatusBarWithStyleRequest(request(1));
    // A copy of the pointer, not a reference: it keeps the first bar alive, so the later
    // comparison can't match a new bar that happens to reuse the address.
    const auto bar = controller->_fakeKestrineStatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->showsForegroundView()) << "it draws the bar's items";

    // What an animation may leave behind.
    bar->setTransform(AffineTransform::makeScale(2, 2));
    bar->setShowsOnlyCenterItems(true);
    bar->addGestureRecognizer(std::make_shared<TKTapGestureRecognizer>());
    bar->setOverrideBreadcrumbTitleSecondaryTitle("Notes", "");
    // Held in a local so that it outlives the second configuration. The null check afterwards then
    // shows a reset, not just a delegate that went away by itself.
    const auto delegate = std::make_shared<Object>();
    bar->setStyleDelegate(delegate);
    bar->setTintColor(TKColor::blackColor());
    bar->setAlpha(0);
    bar->setHidden(true);
    // Style 0 differs from the first request's style 1, so the new style has to arrive along with
    // the reset of everything changed above.
    controller->configureFakeKestrineStatusBarWithStyleRequest(request(0));

    EXPECT_EQ(controller->_fakeKestrineStatusBar(), bar);
    // Over the shell's own bar, which the window always holds.
    const std::shared_ptr<TKView> ownBar = TKStatusBar::applicationStatusBar().statusBarView();
    EXPECT_EQ(window->subviews(), (std::vector<std::shared_ptr<TKView>>{ownBar, bar}));
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(bar->transform(), AffineTransform::identity());
    EXPECT_FALSE(bar->showsOnlyCenterItems());
    EXPECT_TRUE(bar->gestureRecognizers().empty());
    EXPECT_EQ(bar->overrideBreadcrumbTitle(), "");
    EXPECT_EQ(bar->styleDelegate(), nullptr);
    EXPECT_EQ(bar->tintColor(), nullptr);
    EXPECT_EQ(bar->alpha(), 1);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->orientation(), TKInterfaceOrientation::LandscapeRight);
    EXPECT_EQ(bar->autoresizingMask(), TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleBottomMargin);
    EXPECT_EQ(bar->styleRequest()->style(), 0);
}

// The stored animation parameters serve as a trace. Setting a style with parameters leaves them on
// the bar, and a configuration that really sets a new request clears them, so their presence tells
// whether the request was set again.
TEST_F(KSUIControllerFakeStatusBarTests, AnEqualRequestIsNotSetAgain) {
    controller->configureFakeKestrineStatusBarWithStyleRequest(request(1));
    const auto bar = controller->_fakeKestrineStatusBar();
    const auto first = request(3);
    bar->setStyleRequestAnimationParameters(first, TKStatusBarAnimationParameters::defaultParameters());

    controller->configureFakeKestrineStatusBarWithStyleRequest(request(3));
    // Compares pointers: the bar must still hold the first object, although the controller was
    // handed another one of equal value.
    EXPECT_EQ(bar->styleRequest(), first);
    EXPECT_TRUE(bar->lastStyleAnimationParameters().has_value());

    // Same style 3, but black instead of white. The colour alone makes the requests unequal, so a
    // comparison by style number would not be enough.
    const auto other = std::make_shared<const TKStatusBarStyleRequest>(3, false, 0, TKColor::blackColor());
    controller->configureFakeKestrineStatusBarWithStyleRequest(other);
    EXPECT_EQ(bar->styleRequest(), other);
    EXPECT_FALSE(bar->lastStyleAnimationParameters().has_value());
}

TEST_F(KSUIControllerFakeStatusBarTests, RemovingKeepsTheBarForTheNextConfigurationAndLeavesTheShellsOwnBar) {
    // Removing and showing before any configuration must do nothing, and in particular must not
    // make a bar.
    controller->removeFakeKestrineStatusBar();
    controller->setFakeKestrineStatusBarVisible(true);
    EXPECT_EQ(controller->_fakeKestrineStatusBar(), nullptr);

    controller->configureFakeKestrineStatusBarWithStyleRequest(request(0));
    const auto bar = controller->_fakeKestrineStatusBar();
    controller->removeFakeKestrineStatusBar();
    EXPECT_EQ(bar->superview(), nullptr);
    EXPECT_EQ(window->subviews(),
              (std::vector<std::shared_ptr<TKView>>{TKStatusBar::applicationStatusBar().statusBarView()}));

    controller->configureFakeKestrineStatusBarWithStyleRequest(request(0));
    // The same object returns, so a pointer taken before the removal remains the controller's bar
    // after the next configuration.
    EXPECT_EQ(controller->_fakeKestrineStatusBar(), bar);
    EXPECT_EQ(bar->superview(), window);
}

TEST_F(KSUIControllerFakeStatusBarTests, TheDefaultRequestTakesTheHomeScreensLegibility) {
    controller->configureFakeKestrineStatusBarWithDefaultStyleRequestForStyle(4);
    const auto& styleRequest = controller->_fakeKestrineStatusBar()->styleRequest();
    const auto legibility = controller->_legibilitySettings();
    EXPECT_EQ(styleRequest->style(), 4);
    EXPECT_FALSE(styleRequest->isLegacy());
    EXPECT_EQ(styleRequest->legibilityStyle(), legibility->style());
    // Both sides are dereferenced, so the colours are compared by value and need not be the same
    // object.
    EXPECT_EQ(*styleRequest->foregroundColor(), *KSIconListPageControl::primaryColorForSettings(*legibility));
}

// FadeIn ends at 1 and FadeOut at 0, whatever the bar's alpha was. Persist starts at 0.5, a value
// neither fade ends on, so finding 0.5 afterwards shows that the alpha was left alone.
TEST_F(KSUIControllerFakeStatusBarTests, AnimatingFadesByTheTransitionKindAndMovesToTheEndStyle) {
    struct Case {
        KSAppStatusBarTransitionKind kind;
        double startAlpha;
        double endAlpha;
    };
    for (const Case& test : {Case{KSAppStatusBarTransitionKind::FadeIn, 0, 1},
                             Case{KSAppStatusBarTransitionKind::FadeOut, 1, 0},
                             Case{KSAppStatusBarTransitionKind::Persist, 0.5, 0.5}}) {
        SCOPED_TRACE(static_cast<int>(test.kind));
        // Puts style 0 back in each round; without it the bar would already hold the end style 1
        // from the round before and the move would prove nothing.
        controller->configureFakeKestrineStatusBarWithStyleRequest(request(0));
        const auto bar = controller->_fakeKestrineStatusBar();
        bar->setAlpha(test.startAlpha);

        TKStatusBarAnimationParameters parameters;
        parameters.duration = 0.4;
        parameters.delay = 0.1;
        KSAppStatusBarTransitionInfo transition;
        transition.transitionKind = test.kind;
        transition.endStyleRequest = request(1);
        controller->animateFakeStatusBarWithParametersTransition(parameters, transition);

        // The bar's alpha has its final value at once, before any time passes; the visible change
        // is carried by the layer's opacity animation.
        EXPECT_EQ(bar->alpha(), test.endAlpha);
        const auto fade = bar->layer()->animationForKey("opacity");
        // An animation is expected just where the alpha changes, so Persist, going from 0.5 to
        // 0.5, must add none.
        EXPECT_EQ(fade != nullptr, test.startAlpha != test.endAlpha);
        if (fade) {
            // The fade lasts 0.4, not 0.5: the delay of 0.1 is not added to the duration.
            EXPECT_DOUBLE_EQ(fade->duration(), 0.4);
        }
        EXPECT_EQ(bar->styleRequest(), transition.endStyleRequest);
        ASSERT_TRUE(bar->lastStyleAnimationParameters().has_value());
        EXPECT_EQ(bar->lastStyleAnimationParameters()->duration, 0.4);
        // One second outlasts the 0.1 delay and the 0.4 fade, so the next round can't find this
        // round's opacity animation still on the layer.
        RunLoop::advance(1);
    }
}

TEST_F(KSUIControllerFakeStatusBarTests, AFactoryShapesTheFade) {
    controller->configureFakeKestrineStatusBarWithStyleRequest(request(0));
    const auto bar = controller->_fakeKestrineStatusBar();
    bar->setAlpha(0);

    TKStatusBarAnimationParameters parameters;
    // No duration is set on the parameters themselves, so the 0.7 found on the fade can only come
    // from the factory.
    parameters.animationFactory = SWUIAnimationFactory::factoryWithDuration(0.7);
    KSAppStatusBarTransitionInfo transition;
    transition.transitionKind = KSAppStatusBarTransitionKind::FadeIn;
    controller->animateFakeStatusBarWithParametersTransition(parameters, transition);

    const auto fade = bar->layer()->animationForKey("opacity");
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->duration(), 0.7);
    // No end style: the bar keeps the one it has.
    EXPECT_EQ(bar->styleRequest()->style(), 0);
}
