/*
 * Checks the monogram picture of a user, from the view that draws it to the controller that fills
 * it with the signed-in user's names. The view draws nothing until it has a contact, and its
 * legibility settings then pick the monogram style and the shadow strength. The order of the two
 * setters matters: settings given before the contact reach the legibility view as it is created,
 * while later ones redraw the image but leave that view's own settings alone.
 */
#include "base/KSShellServices.h"
#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerRegion.h"
#include "cover/KSFoyerUserPictureView.h"
#include "cover/KSFoyerUserPictureViewController.h"
#include "update/KSUserSessionController.h"
#include "workspace/KSFoyerBehavior.h"

#include "graphics/TKImage.h"
#include "kestrineuiservices/CNMonogrammer.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKLegibilityView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a new object on each call, so two results of the same style are distinct pointers and can
// match only by value.
std::shared_ptr<const TKLegibilitySettings> settingsOfStyle(std::int64_t style) {
    return std::make_shared<const TKLegibilitySettings>(style, nullptr);
}

} // namespace

TEST(KSFoyerUserPictureViewTests, NothingIsDrawnWithoutAContact) {
    auto view = std::make_shared<KSFoyerUserPictureView>(Rect::make(0, 0, 320, 568));
    view->setLegibilitySettings(settingsOfStyle(2));
    EXPECT_EQ(view->monogramLegibilityView(), nullptr);
    EXPECT_TRUE(view->presentationRegions().empty());
    EXPECT_EQ(view->diameter(), 256);
}

TEST(KSFoyerUserPictureViewTests, TheMonogramFollowsTheLegibilityStyleAndSitsAboveTheCentre) {
    auto view = std::make_shared<KSFoyerUserPictureView>(Rect::make(0, 0, 320, 568));
    view->setContact(CNContact{"Ada", "Lovelace"});
    ASSERT_NE(view->monogramLegibilityView(), nullptr);
    // The count is taken after the contact has caused the first drawing. Style 1 on a view that
    // was never given settings leaves it unchanged, while style 2 raises it by exactly one.
    const auto count = view->imageGenerationCount();
    view->setLegibilitySettings(settingsOfStyle(1));
    EXPECT_EQ(view->imageGenerationCount(), count) << "equal settings draw nothing";
    view->setLegibilitySettings(settingsOfStyle(2));
    EXPECT_EQ(view->imageGenerationCount(), count + 1);
    EXPECT_EQ(view->strength(), 0.15);

    struct Case {
        std::int64_t legibilityStyle;
        std::int64_t monogramStyle;
    };
    // Legibility styles 0 and 1 share monogram style 3, and styles 2 and 3 share monogram style 2.
    for (const Case item : {Case{0, 3}, Case{1, 3}, Case{2, 2}, Case{3, 2}}) {
        EXPECT_EQ(KSFoyerUserPictureView::monogrammerForLegibilitySettingsDiameter(settingsOfStyle(item.legibilityStyle), 256)
                      .style(),
                  item.monogramStyle);
    }

    view->layoutSubviews();
    const Rect frame = view->monogramLegibilityView()->frame();
    EXPECT_EQ(frame.size, (Size{256, 256}));
    EXPECT_EQ(frame.origin.x + frame.size.width / 2, 160);
    // The view is 568 high, so its middle is 284 and the monogram's centre lies 20 above it, at
    // 264. With a diameter of 256 the frame starts at x = 160 - 128 = 32 and y = 264 - 128 = 136.
    EXPECT_EQ(frame.origin.y + frame.size.height / 2, 284 - 20);
    ASSERT_EQ(view->presentationRegions().size(), 1u);
    EXPECT_EQ(view->presentationRegions()[0]->role(), KSFoyerRegionRole::Content);
}

TEST(KSFoyerUserPictureViewTests, TheMonogramStandsOverAShadowOfTheStrengthItsFirstSettingsGive) {
    auto view = std::make_shared<KSFoyerUserPictureView>(Rect::make(0, 0, 320, 568));
    view->setLegibilitySettings(settingsOfStyle(2));
    view->setContact(CNContact{"Ada", "Lovelace"});
    const auto& monogram = view->monogramLegibilityView();
    ASSERT_NE(monogram, nullptr);
    EXPECT_EQ(monogram->strength(), 0.15);
    EXPECT_EQ(monogram->settings()->style(), 2);
    ASSERT_TRUE(monogram->image());
    ASSERT_TRUE(monogram->shadowImage()) << "the strength is drawn, not only stored";
    // The shadow extends past the image on both sides, hence twice the outset. An image 256 wide
    // with an outset of 10 would need a shadow 276 wide.
    EXPECT_EQ(monogram->shadowImage()->size().width,
              monogram->image()->size().width + 2 * kLegibilityShadowOutset);

    view->setLegibilitySettings(settingsOfStyle(1));
    EXPECT_EQ(view->monogramLegibilityView(), monogram);
    EXPECT_EQ(monogram->settings()->style(), 2) << "a later change redraws the monogram, not its view";
    EXPECT_TRUE(monogram->shadowImage());

    auto unshaded = std::make_shared<KSFoyerUserPictureView>(Rect::make(0, 0, 320, 568));
    unshaded->setContact(CNContact{"Ada", "Lovelace"});
    EXPECT_TRUE(unshaded->monogramLegibilityView()->image());
    EXPECT_FALSE(unshaded->monogramLegibilityView()->shadowImage()) << "no strength yet, no shadow";
}

TEST(KSFoyerUserPictureViewControllerTests, ThePictureIsTheSignedInUsersAndHoldsNotificationsBack) {
    // The names go into the shared session controller before the picture controller is made, so
    // they are there whenever it reads them.
    KSShellServices::current().update().userSessionController()->setCurrentUserNames("Grace", "Hopper");
    auto controller = std::make_shared<KSFoyerUserPictureViewController>();
    EXPECT_EQ(controller->userPictureView()->contact(), (CNContact{"Grace", "Hopper"}));
    EXPECT_EQ(controller->user().initials(), "GH");
    // The controller has no presenter here, so both records are rebuilt by hand before they are
    // read.
    controller->rebuildBehavior();
    controller->rebuildAppearance();
    EXPECT_EQ(controller->behavior()->notificationBehavior(), KSFoyerNotificationBehavior::Disabled);
    EXPECT_EQ(controller->appearance()->backgroundStyle(), KSFoyerBackgroundStyle::Default);
    EXPECT_EQ(controller->presentationType(), 2);
    EXPECT_FALSE(KSFoyerUserPictureViewController::isUserPictureSupported());
}
