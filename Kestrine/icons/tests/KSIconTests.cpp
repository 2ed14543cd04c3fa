/*
 * Checks what an icon does by itself: badges, observers, images, its place in the node tree,
 * sorting and index paths. PlainIcon overrides nothing, so the results come from KSIcon's own
 * defaults, while app() supplies icons with a name where one is needed. Table-driven tests put a
 * row's values into the failure message. The image format test also writes the device class into
 * the shared SWPlatform, which outlives the icon under test.
 */
#include "icons/KSIcon.h"

#include "IconTestSupport.h"
#include "graphics/TKImage.h"
#include "icons/KSIconIndexPath.h"
#include "sillwork/SWPlatform.h"

#include <gtest/gtest.h>

using namespace icontest;

namespace {

// An icon with nothing of its own to show.
class PlainIcon : public KSIcon {};

} // namespace

TEST(KSIconTests, BadgesShowAsAccessories) {
    struct Case {
        Value badge;
        std::optional<std::string> expectedText;
        std::int64_t expectedValue;
    };
    // A number shows as text only when positive, yet -3 still comes back from badgeValue. A string
    // shows even when empty, and its value is read from its leading digits: "12+" gives 12, "!"
    // gives 0.
    const Case cases[] = {
        {Value(), std::nullopt, 0}, {Value(0), std::nullopt, 0}, {Value(-3), std::nullopt, -3},
        {Value(7), "7", 7},         {Value(""), "", 0},          {Value("12+"), "12+", 12},
        {Value("!"), "!", 0},
    };
    for (const Case& test : cases) {
        auto icon = std::make_shared<PlainIcon>();
        icon->setBadge(test.badge);
        const std::string label = test.badge.description();
        EXPECT_EQ(icon->accessoryTextForLocation(KSIconLocation::HomeScreen), test.expectedText) << label;
        EXPECT_EQ(icon->accessoryTypeForLocation(KSIconLocation::Dock),
                  test.expectedText ? KSIconAccessoryType::Badge : KSIconAccessoryType::None)
            << label;
        EXPECT_EQ(icon->badgeValue(), test.expectedValue) << label;
    }
}

TEST(KSIconTests, ABadgeIsAnnouncedWhenItChanges) {
    auto icon = std::make_shared<PlainIcon>();
    auto observer = std::make_shared<RecordingIconObserver>();
    icon->addObserver(observer);
    icon->setBadge(Value());
    EXPECT_EQ(observer->accessoryUpdates, 1) << "an icon without a badge always hears";
    icon->setBadge(Value(3));
    // The repeated 3 equals the badge already set and is not announced, so three calls so far have
    // made two updates.
    icon->setBadge(Value(3));
    EXPECT_EQ(observer->accessoryUpdates, 2);
    // The text "3" is not equal to the number 3, so it is announced although both show the same
    // badge.
    icon->setBadge(Value("3"));
    EXPECT_EQ(observer->accessoryUpdates, 3);
}

TEST(KSIconTests, ObserversAreHeldWeaklyAndOnce) {
    auto icon = std::make_shared<PlainIcon>();
    auto observer = std::make_shared<RecordingIconObserver>();
    icon->addObserver(observer);
    // Adding twice registers once: the single reload below must count one image update, not two.
    icon->addObserver(observer);
    EXPECT_TRUE(icon->hasObserver(observer.get()));
    icon->reloadIconImage();
    EXPECT_EQ(observer->imageUpdates, 1);

    icon->removeObserver(observer.get());
    // Removing an observer that is already gone is allowed and does nothing.
    icon->removeObserver(observer.get());
    EXPECT_FALSE(icon->hasObserver(observer.get()));
    try {
        icon->addObserver(nullptr);
        FAIL() << "no observer must be refused";
    } catch (const InternalInconsistencyException& error) {
        // The message names the icon's runtime class, here PlainIcon rather than KSIcon.
        EXPECT_EQ(error.reason(), "PlainIcon cannot be observed by a nil object");
    }
}

TEST(KSIconTests, EachLocationHasItsImageFormat) {
    struct Case {
        KSIconLocation location;
        std::int64_t deviceClass;
        int expectedFormat;
    };
    // The device class matters here only in the app switcher, where classes 0 and 1 give format 0
    // and class 2 gives format 1. A folder page on class 2 keeps format 2.
    const Case cases[] = {
        {KSIconLocation::HomeScreen, 0, 2},  {KSIconLocation::Dock, 0, 2},
        {KSIconLocation::CarDisplay, 0, 8},  {KSIconLocation::AppSwitcher, 0, 0},
        {KSIconLocation::AppSwitcher, 1, 0}, {KSIconLocation::AppSwitcher, 2, 1},
        {KSIconLocation::FolderPage, 2, 2},  {KSIconLocation::None, 0, 2},
    };
    auto icon = std::make_shared<PlainIcon>();
    for (const Case& test : cases) {
        // The platform object is shared, so the class is set for each row and the last row leaves
        // it at 0.
        SWPlatform::sharedInstance()->setDeviceClass(test.deviceClass);
        EXPECT_EQ(icon->iconFormatForLocation(test.location), test.expectedFormat)
            << static_cast<int>(test.location) << " on device class " << test.deviceClass;
    }
}

TEST(KSIconTests, OnlyTheHomeScreenAndSwitcherImagesAreKept) {
    auto icon = std::make_shared<PlainIcon>();
    const auto carImage = icon->getStandardIconImageForLocation(KSIconLocation::CarDisplay);
    ASSERT_NE(carImage, nullptr);
    EXPECT_EQ(icon->getCachedIconImage(8), nullptr) << "the car format is drawn on each request";
    EXPECT_NE(icon->getStandardIconImageForLocation(KSIconLocation::HomeScreen), nullptr);
    EXPECT_NE(icon->getCachedIconImage(2), nullptr);
    EXPECT_NE(icon->getStandardIconImageForLocation(KSIconLocation::AppSwitcher), nullptr);
    EXPECT_NE(icon->getCachedIconImage(0), nullptr);

    // Purging empties this icon's own cache. The generic image compared next is one object for two
    // separate icons, so it does not belong to either.
    icon->purgeCachedImages();
    EXPECT_EQ(icon->getCachedIconImage(2), nullptr);
    EXPECT_EQ(icon->getGenericIconImage(2), std::make_shared<PlainIcon>()->getGenericIconImage(2))
        << "generic images are shared";
    // A format such as 17 or -1 throws instead of giving null, so a caller cannot take it for an
    // image that is not cached yet.
    EXPECT_THROW(icon->getIconImage(17), InternalInconsistencyException);
    EXPECT_THROW(icon->getIconImage(-1), InternalInconsistencyException);
}

TEST(KSIconTests, TheGridCellImageIsTheVisiblePartOfTheHomeScreenImage) {
    auto icon = std::make_shared<PlainIcon>();
    const auto cell = icon->gridCellImage();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->size(), KSIconImageVisibleSizeForFormat(2));
    EXPECT_EQ(cell->scale(), icon->getIconImage(2)->scale());
}

TEST(KSIconTests, APlainIconIsALeafOfTheTree) {
    auto icon = std::make_shared<PlainIcon>();
    // Without an identifier of its own, the icon is identified by its own address.
    EXPECT_EQ(icon->nodeIdentifier().object(), icon.get());
    EXPECT_TRUE(icon->containsNodeIdentifier(icon->nodeIdentifier()));
    EXPECT_FALSE(icon->containsNodeIdentifier("A"));
    EXPECT_EQ(icon->containedNodeIdentifiers().size(), 1u);
    // A leaf adds no index of its own: the prefix {1, 2} comes back unchanged as the one path
    // found.
    EXPECT_EQ(icon->indexPathsForContainedNodeIdentifierPrefixPath(icon->nodeIdentifier(), {1, 2}),
              (KSIndexPathSet{{1, 2}}));
    EXPECT_TRUE(icon->indexPathsForContainedNodeIdentifierPrefixPath("A", {1, 2}).empty());
    EXPECT_EQ(icon->nodesAlongIndexPathConsumedIndexes({4, 5, 6}, 2).size(), 1u);
    EXPECT_TRUE(icon->children().empty());
    EXPECT_EQ(icon->description().rfind("<PlainIcon: 0x", 0), 0u);
    EXPECT_NE(icon->description().find("; nodeID: 0x"), std::string::npos);
    EXPECT_NE(icon->nodeDescriptionWithPrefix("> ").find("> PlainIcon-0x"), std::string::npos);
    EXPECT_EQ(app("A")->nodeDescriptionWithPrefix("> "), "> A");
    EXPECT_NE(app("A")->description().find("; nodeID: 'A'> A"), std::string::npos);
}

TEST(KSIconTests, NamesSortLikeFileNames) {
    struct Case {
        const char* a;
        const char* b;
        bool aFirst;
    };
    // Digit runs compare as numbers, so item2 comes before item10, where comparing character by
    // character would put the 1 of 10 first. Case does not separate Almond from banana.
    const Case cases[] = {
        {"item2", "item10", true}, {"Almond", "banana", true}, {"b", "B", false},
        {"x", "x1", true},         {"", "a", true},           {"a07", "a7", false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(KSIconDisplayNameLess(app(test.a), app(test.b)), test.aFirst) << test.a << " / " << test.b;
    }
}

TEST(KSIconTests, AutomationIdentifiersNameTheIcon) {
    EXPECT_EQ(app("Mail")->automationID(), "BTN Mail");
    EXPECT_EQ(std::make_shared<PlainIcon>()->automationID().rfind("BTN PlainIcon-0x", 0), 0u);
}

TEST(KSIconTests, IconIndexPathsPutTheListFirst) {
    // Icon 3 of list 10000 becomes {10000, 3}, the reverse of the argument order. A path with one
    // index names a list and no icon.
    EXPECT_EQ(KSIndexPathWithIconIndexListIndex(3, 10000), (KSIndexPath{10000, 3}));
    EXPECT_EQ(KSIconIndexPathIconIndex({4}), KSNotFound);
    EXPECT_EQ(KSIconIndexPathListIndex({}), KSNotFound);
    EXPECT_EQ(KSIconIndexPathListIndex({4}), 4u);
    // The marker is the largest signed 64-bit value, not the largest size_t, so it must not be
    // compared with std::string::npos.
    EXPECT_EQ(KSNotFound, static_cast<std::size_t>(INT64_MAX));
}
