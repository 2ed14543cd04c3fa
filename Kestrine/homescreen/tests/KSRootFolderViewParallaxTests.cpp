/*
 * Checks that the pages of a root folder view slide with the tilt as the icon parallax settings
 * say. The fixture fetches those settings from the current shell services and builds a view that
 * follows them. The tests then change a setting, hold or release a disable reason, or drop the
 * view, and compare the scroll view's transform at tilt 1 with a plain translation. The expected
 * shift is half the slide pixels on each axis, turned round when the direction is -1.
 */
#include "base/KSShellServices.h"
#include "homescreen/KSRootFolderView.h"

#include "icons/KSRootFolder.h"
#include "icons/tests/DeviceScreenTestSupport.h"
#include "icons/tests/MotionEffectTestSupport.h"
#include "settings/KSAppParallaxSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "kestrinefoundation/KSFParallaxSettings.h"
#include "toolkit/TKMotionEffects.h"
#include "toolkit/TKScrollView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class KSRootFolderViewParallaxTests : public ::testing::Test {
protected:
    void SetUp() override {
        useDevice(1, {375, 667}, 2);
        settings = KSShellServices::current()
                       .settings().prototypeController()
                       ->rootSettings()
                       ->parallaxSettings()
                       ->iconSettings();
        // Fixes the vertical shift at 12 / 2 = 6. The horizontal value stays as the settings have
        // it, so the tests read it and work out its half.
        settings->setSlidePixelsY(12);
        view = std::make_shared<KSRootFolderView>(KSRootFolder::withMaxListCountMaxIconCountInLists(15, 24),
                                                  TKInterfaceOrientation::Portrait, nullptr);
        view->_setUpRootFolderView(true);
    }

    // How far the pages slide at full tilt, each way.
    Transform3D fullTilt() const { return tiltedTransform(*view->scrollView(), 1); }
    static Transform3D slide(double x, double y) { return Transform3D::makeTranslation(x, y, 0); }

    std::shared_ptr<KSFParallaxSettings> settings;
    std::shared_ptr<KSRootFolderView> view;
};

} // namespace

TEST_F(KSRootFolderViewParallaxTests, ThePagesSlideByTheIconListSettingsAndFollowTheirChanges) {
    EXPECT_EQ(view->parallaxSettings(), settings);
    const double half = settings->slidePixelsX() / 2;
    // With a zero slide, a view that ignored the horizontal setting would pass as well.
    ASSERT_GT(half, 0);
    ASSERT_EQ(TKMotionEffects::sharedInstance()->motionEffectsForView(*view->scrollView()).size(), 2u);
    EXPECT_EQ(fullTilt(), slide(half, 6));
    EXPECT_EQ(tiltedTransform(*view->scrollView(), 0), Transform3D::identity()) << "at rest the pages stay put";

    settings->setSlidePixelsX(30);
    settings->setSlideDirectionY(-1);
    ASSERT_EQ(TKMotionEffects::sharedInstance()->motionEffectsForView(*view->scrollView()).size(), 2u)
        << "replaced, not added";
    // 30 / 2 = 15 across; the vertical slide is still 12, so direction -1 turns 6 into -6.
    EXPECT_EQ(fullTilt(), slide(15, -6));
}

TEST_F(KSRootFolderViewParallaxTests, ReasonsHoldThePagesStillUntilTheLastOneGoes) {
    const double half = settings->slidePixelsX() / 2;
    view->_setParallaxDisabledForReason(true, "today");
    view->_setParallaxDisabledForReason(true, "menu");
    EXPECT_TRUE(view->isParallaxDisabled());
    EXPECT_EQ(fullTilt(), Transform3D::identity());

    view->_setParallaxDisabledForReason(false, "today");
    // Releasing a reason that was not held must not use up the hold of "menu".
    view->_setParallaxDisabledForReason(false, "never held");
    EXPECT_EQ(fullTilt(), Transform3D::identity()) << "another reason still holds";
    settings->setSlidePixelsY(10);
    EXPECT_EQ(fullTilt(), Transform3D::identity()) << "a change while held keeps the pages still";

    view->_setParallaxDisabledForReason(false, "menu");
    EXPECT_FALSE(view->isParallaxDisabled());
    EXPECT_EQ(fullTilt(), slide(half, 5)) << "back, with the values changed meanwhile";
}

TEST_F(KSRootFolderViewParallaxTests, AViewThatHasGoneStopsFollowingTheSettings) {
    // Keeps the scroll view alive past its owner, so that its effects can still be read.
    const auto pages = view->scrollView();
    // Read before the change: a view still following would give 40 / 2 = 20 instead.
    const double half = settings->slidePixelsX() / 2;
    const std::weak_ptr<KSRootFolderView> gone = view;
    view.reset();
    ASSERT_TRUE(gone.expired());
    settings->setSlidePixelsX(40);
    EXPECT_EQ(tiltedTransform(*pages, 1), slide(half, 6)) << "nobody applies the new values to the old pages";
}
