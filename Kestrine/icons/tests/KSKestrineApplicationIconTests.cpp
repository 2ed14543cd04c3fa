/*
 * Checks the icon that stands for the shell itself: it can be made only for one device class, has
 * a fixed name and image, and offers no identifier, badge or uninstall.
 */
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKImage.h"
#include "icons/KSIconImageFormat.h"
#include "icons/KSKestrineApplicationIcon.h"
#include "sillwork/SWPlatform.h"

#include <gtest/gtest.h>

TEST(KSKestrineApplicationIconTests, OnlyATabletMakesTheShellsIcon) {
    // The platform object is shared and keeps its device class after a test, so both tests set the
    // class they need before calling make().
    SWPlatform::sharedInstance()->setDeviceClass(1);
    EXPECT_THROW(KSKestrineApplicationIcon::make(), InternalInconsistencyException);
}

TEST(KSKestrineApplicationIconTests, ItShowsTheShellAndDoesNothingElse) {
    SWPlatform::sharedInstance()->setDeviceClass(2);
    std::shared_ptr<KSKestrineApplicationIcon> icon = KSKestrineApplicationIcon::make();
    EXPECT_FALSE(icon->leafIdentifier()) << "no layout can hold it";
    EXPECT_FALSE(icon->applicationBundleID());
    EXPECT_EQ(icon->displayNameForLocation(KSIconLocation::None), "Home Screen");
    EXPECT_EQ(icon->displayNameForLocation(KSIconLocation::Dock), "Home Screen");
    EXPECT_FALSE(icon->canEllipsizeLabel());
    EXPECT_TRUE(icon->launchEnabled());
    EXPECT_FALSE(icon->isUninstallSupported());
    EXPECT_TRUE(icon->badgeNumberOrString().isNull());

    const std::shared_ptr<TKImage> image = icon->generateIconImage(2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), KSIconImageSizeForFormat(2));
    EXPECT_FALSE(icon->generateIconImage(99)) << "no such format";

    // Watches the icon without owning it. If the icon held a strong reference to itself as its
    // source, the reset would not free it.
    const std::weak_ptr<KSKestrineApplicationIcon> weak = icon;
    icon.reset();
    EXPECT_TRUE(weak.expired()) << "being its own source does not keep it alive";
}
