/*
 * Checks how the layout direction is chosen at three levels: from a language string, from the
 * application's preferred languages, and for a view from semantic content attributes. The
 * preferred languages are state held by Locale and outlive each test, so a test's result depends
 * on what was set last. The view test sets them anew for each row and builds a fresh parent and
 * child.
 */
#include "foundation/Locale.h"
#include "toolkit/TKLayoutDirection.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr auto kLeftToRight = TKUserInterfaceLayoutDirection::LeftToRight;
constexpr auto kRightToLeft = TKUserInterfaceLayoutDirection::RightToLeft;

} // namespace

TEST(TKLayoutDirectionTests, TheBaseLanguageDecidesTheDirection) {
    // Letter case, the separator and later subtags must not matter, so "AR", "fa_IR" and
    // "ur-Arab-PK" are all right to left. "arn" guards against matching by prefix: it begins with
    // "ar" but is another language.
    const std::vector<std::pair<std::string, TKUserInterfaceLayoutDirection>> cases{
        {"en", kLeftToRight},    {"ar", kRightToLeft}, {"he-IL", kRightToLeft}, {"fa_IR", kRightToLeft},
        {"ur-Arab-PK", kRightToLeft}, {"AR", kRightToLeft}, {"arn", kLeftToRight}, {"de-AT", kLeftToRight},
        {"", kLeftToRight},
    };
    for (const auto& [language, direction] : cases) {
        EXPECT_EQ(TKLayoutDirectionForLanguage(language), direction) << language;
    }
}

TEST(TKLayoutDirectionTests, TheApplicationFollowsTheFirstPreferredLanguage) {
    // Read before this test sets a language, so it needs a process where no right-to-left language
    // is preferred yet.
    EXPECT_EQ(TKApplicationUserInterfaceLayoutDirection(), kLeftToRight);
    Locale::setPreferredLanguages({"he", "en"});
    EXPECT_EQ(TKApplicationUserInterfaceLayoutDirection(), kRightToLeft);
    Locale::setPreferredLanguages({"en", "he"});
    EXPECT_EQ(TKApplicationUserInterfaceLayoutDirection(), kLeftToRight);
    Locale::setPreferredLanguages({});
    EXPECT_EQ(TKApplicationUserInterfaceLayoutDirection(), kLeftToRight);
}

TEST(TKLayoutDirectionTests, AViewTakesItsOwnAttributeElseTheNearestAncestorsElseTheApplications) {
    struct Case {
        const char* language;
        TKSemanticContentAttribute parent;
        TKSemanticContentAttribute child;
        TKUserInterfaceLayoutDirection expected;
    };
    using A = TKSemanticContentAttribute;
    // In the third row the child has no attribute, so its parent's ForceRightToLeft beats English.
    const std::vector<Case> cases{
        {"en", A::Unspecified, A::Unspecified, kLeftToRight},
        {"ar", A::Unspecified, A::Unspecified, kRightToLeft},
        {"en", A::ForceRightToLeft, A::Unspecified, kRightToLeft},
        {"ar", A::ForceLeftToRight, A::Unspecified, kLeftToRight},
        {"en", A::ForceRightToLeft, A::ForceLeftToRight, kLeftToRight},
        // Playback and spatial content reads left to right whatever the language.
        {"ar", A::Unspecified, A::Playback, kLeftToRight},
        {"ar", A::ForceRightToLeft, A::Spatial, kLeftToRight},
    };
    for (const auto& c : cases) {
        Locale::setPreferredLanguages({c.language});
        const auto parent = std::make_shared<TKView>();
        const auto child = std::make_shared<TKView>();
        // The child is attached before either attribute is set, so later changes on the parent
        // must still reach it.
        parent->addSubview(child);
        parent->setSemanticContentAttribute(c.parent);
        child->setSemanticContentAttribute(c.child);
        EXPECT_EQ(child->effectiveUserInterfaceLayoutDirection(), c.expected)
            << c.language << " " << static_cast<int>(c.parent) << " " << static_cast<int>(c.child);
        EXPECT_EQ(child->_shouldReverseLayoutDirection(), c.expected == kRightToLeft);
    }
}

