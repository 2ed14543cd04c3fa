#include "icons/KSPlaceholderIcon.h"

#include "IconTestSupport.h"
#include "icons/KSFolder.h"

#include <gtest/gtest.h>

using namespace icontest;

TEST(KSPlaceholderIconTests, TheSharedPlaceholdersAreKnownByIdentity) {
    const auto empty = KSPlaceholderIcon::emptyPlaceholder();
    const auto grabbed = KSPlaceholderIcon::grabbedIconPlaceholder();
    EXPECT_EQ(empty, KSPlaceholderIcon::emptyPlaceholder());
    EXPECT_EQ(empty->nodeIdentifier(), KSNodeIdentifier("Placeholder: Empty"));
    EXPECT_EQ(grabbed->nodeIdentifier(), KSNodeIdentifier("Placeholder: Grabbed"));
    EXPECT_TRUE(empty->isEmptyPlaceholder());
    EXPECT_FALSE(empty->isGrabbedIconPlaceholder());
    EXPECT_TRUE(grabbed->isGrabbedIconPlaceholder());
    EXPECT_TRUE(empty->isPlaceholder());
    EXPECT_FALSE(app("A")->isPlaceholder());
    EXPECT_EQ(empty->automationID(), "BTN Placeholder: Empty");
    EXPECT_EQ(grabbed->automationID(), "BTN DestinationHole");

    const auto icon = app("A");
    KSPlaceholderIcon::setGrabbedIcon(icon);
    EXPECT_EQ(grabbed->referencedIcon(), icon);
    KSPlaceholderIcon::setGrabbedIcon(nullptr);
    EXPECT_EQ(grabbed->referencedIcon(), nullptr);
}

TEST(KSPlaceholderIconTests, TwoPlaceholdersForOneIconShareTheirIdentifier) {
    const auto icon = app("com.example.mail");
    const auto first = KSPlaceholderIcon::placeholderForIcon(icon);
    const auto second = KSPlaceholderIcon::placeholderForIcon(icon);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->nodeIdentifier(), KSNodeIdentifier("Placeholder: com.example.mail"));
    EXPECT_EQ(first->nodeIdentifier(), second->nodeIdentifier());
    EXPECT_EQ(first->referencedIcon(), icon);
    EXPECT_EQ(first->automationID(), "BTN DestinationHole");

    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(15, 4);
    folder->addIcon(first);
    EXPECT_TRUE(folder->containsNodeIdentifier(second->nodeIdentifier()));
    EXPECT_EQ(folder->indexPathForIconIncludingPlaceholders(*icon, true), (KSIndexPath{0, 0}));
    EXPECT_EQ(folder->indexPathForIconIncludingPlaceholders(*icon, false), std::nullopt);
}

TEST(KSPlaceholderIconTests, TheGrabbedPlaceholderIsFoundForItsIcon) {
    const auto icon = app("A");
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(15, 4);
    folder->addIcon(app("B"));
    folder->addIcon(KSPlaceholderIcon::grabbedIconPlaceholder());
    KSPlaceholderIcon::setGrabbedIcon(icon);
    EXPECT_EQ(folder->indexPathForIconIncludingPlaceholders(*icon, true), (KSIndexPath{0, 1}));
}

TEST(KSPlaceholderIconTests, AnIconPlaceholderNeverTakesASharedPlaceholdersIdentifier) {
    struct Case {
        const char* leafIdentifier;
        const char* expected;
    };
    const Case cases[] = {
        {"Empty", "Placeholder: Empty'"},
        {"Grabbed", "Placeholder: Grabbed'"},
        {"Empty'", "Placeholder: Empty''"},
        {"Emptyish", "Placeholder: Emptyish"},
        {"'", "Placeholder: '"},
    };
    for (const Case& test : cases) {
        const auto placeholder = KSPlaceholderIcon::placeholderForIcon(app(test.leafIdentifier));
        EXPECT_EQ(placeholder->nodeIdentifier(), KSNodeIdentifier(test.expected)) << test.leafIdentifier;
        EXPECT_FALSE(placeholder->isEmptyPlaceholder()) << test.leafIdentifier;
        EXPECT_FALSE(placeholder->isGrabbedIconPlaceholder()) << test.leafIdentifier;
    }
}

TEST(KSPlaceholderIconTests, AnApplicationNamedEmptyIsNotMistakenForAHole) {
    const auto icon = app("Empty");
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(15, 4);
    folder->addIcon(app("B"));
    folder->addIcon(app("C"));
    folder->removeIconAtIndexPath({0, 0});
    folder->listAtIndex(0)->addIcon(KSPlaceholderIcon::placeholderForIcon(icon));
    EXPECT_EQ(pageNames(*folder), "_ C Placeholder: Empty'") << "the hole stays a hole";

    const auto path = folder->indexPathForIconIncludingPlaceholders(*icon, true);
    EXPECT_EQ(path, (KSIndexPath{0, 2}));
}

TEST(KSPlaceholderIconTests, APlaceholderShowsTheGenericImageAndCachesNothing) {
    const auto placeholder = KSPlaceholderIcon::placeholderForIcon(app("A"));
    for (int format : {0, 2, 8}) {
        const auto image = placeholder->getIconImage(format);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image, placeholder->getGenericIconImage(format));
        EXPECT_EQ(placeholder->getCachedIconImage(format), nullptr) << format;
    }
}

TEST(KSPlaceholderIconTests, APlaceholderStandsForAnIcon) {
    EXPECT_THROW(KSPlaceholderIcon::placeholderForIcon(nullptr), InternalInconsistencyException);
}
