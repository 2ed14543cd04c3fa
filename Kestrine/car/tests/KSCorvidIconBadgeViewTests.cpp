/*
 * Gives one icon a badge of 7 and checks which badge class each location picks, then what the
 * chosen views draw. The car view and the home view render the same text under separate keys of
 * one shared counted image map, so the counts show who holds which bitmap. The view checks come
 * before the direct checkout, which takes images from the same map again.
 */
#include "car/KSCorvidIconBadgeView.h"

#include "core/KSCommonInitialize.h"
#include "core/KSShellHosts.h"
#include "icons/KSDarkeningImageView.h"
#include "icons/KSIcon.h"

#include <gtest/gtest.h>

namespace {

class BadgedIcon final : public KSIcon {};

class KSCorvidIconBadgeViewTests : public ::testing::Test {
protected:
    void SetUp() override {
        KSCommonInitialize();
        KSInstallShellHosts();
    }
};

} // namespace

TEST_F(KSCorvidIconBadgeViewTests, CarIconsTakeTheCarsBadgesWithTheirOwnBitmaps) {
    auto icon = std::make_shared<BadgedIcon>();
    icon->setBadge(Value(7));
    const auto carClass = KSIconAccessoryViewClassForIcon(*icon, KSIconLocation::CarDisplay);
    ASSERT_EQ(carClass, KSCorvidIconBadgeViewClass::badgeViewClass());
    EXPECT_EQ(KSIconAccessoryViewClassForIcon(*icon, KSIconLocation::FolderPage),
              KSIconBadgeViewClass::badgeViewClass());

    // The class hands back its view under a more general type, so the cast proves that the car's
    // own view was built.
    const auto view = std::dynamic_pointer_cast<KSCorvidIconBadgeView>(carClass->viewClass().make());
    ASSERT_TRUE(view);
    auto home = std::make_shared<KSIconBadgeView>();
    view->configureForIconLocationHighlighted(*icon, KSIconLocation::CarDisplay, false);
    home->configureForIconLocationHighlighted(*icon, KSIconLocation::HomeScreen, false);
    EXPECT_TRUE(view->displayingAccessory());
    // The same text on the car display and on the home screen: two keys, two bitmaps.
    EXPECT_EQ(KSIconAccessoryImageCountedMap().countForKey("KSCorvidIconBadgeView - 7"), 1u);
    EXPECT_EQ(KSIconAccessoryImageCountedMap().countForKey("KSIconBadgeView - 7"), 1u);
    EXPECT_NE(view->_textView()->baseImage(), home->_textView()->baseImage());
    EXPECT_EQ(KSIconAccessoryImageCountedMap().countForKey(KSCorvidIconBadgeViewClass::kBackgroundKey), 1u);
    EXPECT_EQ(view->bounds().size, (Size{24, 24}));

    // This checkout belongs to the caller, and the checkin at the end balances it. The background
    // comes second in the list, after the text.
    const auto images = carClass->checkoutAccessoryImagesForIconLocation(*icon, KSIconLocation::CarDisplay);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[1]->countedMapKey(), KSCorvidIconBadgeViewClass::kBackgroundKey);
    KSIconAccessoryImageCountedMap().checkinValues(images);
}
