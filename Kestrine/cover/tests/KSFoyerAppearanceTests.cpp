/*
 * Pins down how cover components record which properties were set, and how an appearance gathers
 * components and picks the one that decides a property. The component tests cover the property
 * bits, resetting, equality and descriptions; the appearance tests build on them with adding,
 * union, priority lookup and comparison. A lookup considers only components whose bit for the
 * property is set, so the bit rules tested first carry the winner rules tested later. The tests
 * build their own objects and share no state.
 */
#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerComponent.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Sets one property at a time and compares the whole mask, so a setter that marks a wrong or an
// additional bit fails as well.
TEST(KSFoyerComponentTests, EachSetterMarksTheBitOfItsProperty) {
    struct Case {
        std::string property;
        std::function<void(KSFoyerComponent&)> set;
        KSFoyerComponentProperties bit;
    };
    // Being set is separate from the value: hidden NO and null legibility settings still mark
    // their bits. Alpha, priority and identifier have no bit, so they expect 0 and cannot be
    // looked up as properties.
    const Case cases[] = {
        {"hidden NO", [](auto& c) { c.setHidden(false); }, KSFoyerComponentPropertyHidden},
        {"string", [](auto& c) { c.setString("12:00"); }, KSFoyerComponentPropertyString},
        {"color", [](auto& c) { c.setColor(TKColor::whiteColor()); }, KSFoyerComponentPropertyColor},
        {"offset",
         [](auto& c) {
             c.setOffset({0, 10});
         },
         KSFoyerComponentPropertyOffset},
        {"value", [](auto& c) { c.setValue(3); }, KSFoyerComponentPropertyValue},
        {"flag", [](auto& c) { c.setFlag(SWSettingFlagNo); }, KSFoyerComponentPropertyFlag},
        {"view", [](auto& c) { c.setView(std::make_shared<TKView>()); }, KSFoyerComponentPropertyView},
        {"legibility", [](auto& c) { c.setLegibilitySettings(nullptr); },
         KSFoyerComponentPropertyLegibilitySettings},
        {"alpha", [](auto& c) { c.setAlpha(0.5); }, 0},
        {"priority", [](auto& c) { c.setPriority(5); }, 0},
        {"identifier", [](auto& c) { c.setIdentifier("x"); }, 0},
    };
    for (const Case& c : cases) {
        // A fresh component for each case, as the bits of earlier setters would otherwise add up.
        const auto component = KSFoyerComponent::dateView();
        c.set(*component);
        EXPECT_EQ(component->properties(), c.bit) << c.property;
    }

    const auto component = KSFoyerComponent::pageContent()->flag(SWSettingFlagYes);
    EXPECT_TRUE(component->hasValueForProperty(KSFoyerComponentPropertyFlag));
    // The flag is the exception among the bits: setting it to NotSet clears the bit again, which
    // leaves the component as if the flag had never been given.
    component->setFlag(SWSettingFlagNotSet);
    EXPECT_EQ(component->properties(), 0u);
    EXPECT_EQ(KSFoyerComponent::statusBar()->flag(), SWSettingFlagNotSet);
    // The chained identifier setter refuses a missing identifier, although a new component starts
    // without one.
    EXPECT_THROW(KSFoyerComponent::wallpaper()->identifier(std::nullopt), InternalInconsistencyException);
}

TEST(KSFoyerComponentTests, ResettingAPropertyEmptiesItAndClearsOnlyItsBit) {
    const auto component = KSFoyerComponent::slideableContent()->offset({3, 4})->string("text")->hidden(true);
    // Only the offset goes back to its empty value, Point(); string and hidden keep both their
    // values and their bits.
    component->resetProperties(KSFoyerComponentPropertyOffset);
    EXPECT_EQ(component->offset(), Point());
    EXPECT_EQ(component->properties(), KSFoyerComponentPropertyString | KSFoyerComponentPropertyHidden);
    EXPECT_EQ(component->string(), "text");

    // Alpha has no bit to show that it was changed, so a full reset has to return it to 0
    // regardless of the mask.
    component->setAlpha(1);
    component->resetAllProperties();
    EXPECT_EQ(component->properties(), 0u);
    EXPECT_FALSE(component->isHidden());
    EXPECT_EQ(component->string(), std::nullopt);
    EXPECT_EQ(component->alpha(), 0);
}

TEST(KSFoyerComponentTests, ComponentsCompareByValueAndDescribeTheirSetProperties) {
    const auto a = KSFoyerComponent::dateView()->identifier("page")->priority(10)->hidden(true);
    const auto b = a->copy();
    EXPECT_TRUE(a->isEqual(*b));
    // The hash is just the type's number, so components of one type share a hash and only isEqual
    // tells them apart.
    EXPECT_EQ(a->hash(), static_cast<std::size_t>(KSFoyerComponentType::DateView));
    // Alpha counts in the comparison even without a bit. The copy is independent: the description
    // of the first component below still prints alpha 0.00.
    b->setAlpha(0.25);
    EXPECT_FALSE(a->isEqual(*b));

    const std::string text = a->description();
    // Type, identifier, priority and alpha are printed without a bit of their own, while a
    // bit-marked property such as string appears only once it is set.
    EXPECT_NE(text.find("type = DateView; identifier = page; priority = 10; hidden = YES; alpha = 0.00"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("string"), std::string::npos) << text;
    EXPECT_EQ(KSFoyerComponentTypeDescription(KSFoyerComponentType::None), "(none)");
    // A number outside the named types is described like None instead of failing.
    EXPECT_EQ(KSFoyerComponentTypeDescription(static_cast<KSFoyerComponentType>(8)), "(none)");
}

TEST(KSFoyerAppearanceTests, AnAppearanceNeedsAnIdentifier) {
    EXPECT_THROW(KSFoyerAppearance::appearanceWithIdentifier(std::nullopt), InternalInconsistencyException);
    // No provider gives no appearance, whereas a missing identifier is a programming error and
    // throws.
    EXPECT_EQ(KSFoyerAppearance::appearanceForProvider(nullptr), nullptr);
    const auto appearance = KSFoyerAppearance::appearanceWithIdentifier("main");
    EXPECT_EQ(appearance->identifier(), "main");
    EXPECT_TRUE(appearance->components().empty());
    EXPECT_EQ(appearance->backgroundStyle(), KSFoyerBackgroundStyle::Inherit);
}

TEST(KSFoyerAppearanceTests, ComponentsAreHeldOnceAndStampedWithTheFirstPublisher) {
    const auto a = KSFoyerAppearance::appearanceWithIdentifier("A");
    const auto component = KSFoyerComponent::dateView()->priority(1)->hidden(true);
    a->addComponent(component);
    // The appearance holds a stamped copy: the caller's component keeps its empty identifier.
    // Adding the same component again must still be seen as a duplicate, although the one held now
    // carries "A".
    a->addComponent(component);
    ASSERT_EQ(a->components().size(), 1u);
    EXPECT_EQ(a->components().front()->identifier(), "A");
    EXPECT_EQ(component->identifier(), std::nullopt);
    // The copy differs only in priority, which is enough to count as another component.
    a->addComponent(component->copy()->priority(2));
    EXPECT_EQ(a->components().size(), 2u);

    const auto b = KSFoyerAppearance::appearanceWithIdentifier("B");
    // A union takes the components over with the identifier they already have. They stay "A"
    // inside "B", so one publisher's components can still be found and removed as a group.
    b->unionAppearance(a.get());
    ASSERT_EQ(b->components().size(), 2u);
    for (const auto& held : b->components()) {
        EXPECT_EQ(held->identifier(), "A");
    }
    EXPECT_NE(b->componentForTypeIdentifier(KSFoyerComponentType::DateView, "A"), nullptr);
    EXPECT_EQ(b->componentForTypeIdentifier(KSFoyerComponentType::DateView, "B"), nullptr);

    b->removeAllComponentsWithIdentifier("A");
    EXPECT_TRUE(b->components().empty());
}

TEST(KSFoyerAppearanceTests, TheWinnerOfATypeIsTheHighestPrioritySettingTheProperty) {
    const auto appearance = KSFoyerAppearance::appearanceWithIdentifier("root");
    // The highest priority of the type, but it sets only hidden, so it must not win the lookup for
    // string. The status bar's 5000 is out as another type, which leaves 100 against 10.
    appearance->addComponent(KSFoyerComponent::dateView()->priority(1000)->hidden(true));
    appearance->addComponent(KSFoyerComponent::dateView()->priority(10)->string("low"));
    appearance->addComponent(KSFoyerComponent::dateView()->priority(100)->string("high"));
    appearance->addComponent(KSFoyerComponent::statusBar()->priority(5000)->string("other type"));

    const auto winner =
        appearance->componentForTypeProperty(KSFoyerComponentType::DateView, KSFoyerComponentPropertyString);
    ASSERT_NE(winner, nullptr);
    EXPECT_EQ(winner->string(), "high");
    // Null when no component of the type is held, so callers have to check before using the
    // answer.
    EXPECT_EQ(appearance->componentForTypeProperty(KSFoyerComponentType::PageControl, 0), nullptr);
    EXPECT_EQ(appearance->flagForComponentType(KSFoyerComponentType::DateView), SWSettingFlagNotSet);
    appearance->addComponent(KSFoyerComponent::pageContent()->flag(SWSettingFlagYes));
    EXPECT_EQ(appearance->flagForComponentType(KSFoyerComponentType::PageContent), SWSettingFlagYes);

    // With the winner gone the next in priority, 10, decides the string; the losers are kept, not
    // dropped when they are added.
    appearance->removeComponent(winner);
    EXPECT_EQ(
        appearance->componentForTypeProperty(KSFoyerComponentType::DateView, KSFoyerComponentPropertyString)
            ->string(),
        "low");
}

// The three looks merge by different rules, so the order of the unions matters for colour and
// settings: red comes first and gives the colour, blue comes last and gives the settings. The
// style goes by darkness, so the later Light does not replace Dark.
TEST(KSFoyerAppearanceTests, AUnionKeepsTheDarkerStyleTheFirstColourAndTheLastSettings) {
    const auto s1 = std::make_shared<const TKLegibilitySettings>(1, TKColor::whiteColor());
    const auto s2 = std::make_shared<const TKLegibilitySettings>(2, TKColor::blackColor());
    const auto red = KSFoyerAppearance::appearanceWithIdentifier("red");
    red->setBackgroundColor(TKColor::withRedGreenBlueAlpha(1, 0, 0, 1));
    red->setLegibilitySettings(s1);
    red->setBackgroundStyle(KSFoyerBackgroundStyle::Dark);
    const auto blue = KSFoyerAppearance::appearanceWithIdentifier("blue");
    blue->setBackgroundColor(TKColor::withRedGreenBlueAlpha(0, 0, 1, 1));
    blue->setLegibilitySettings(s2);
    blue->setBackgroundStyle(KSFoyerBackgroundStyle::Light);

    const auto union_ = KSFoyerAppearance::appearanceWithIdentifier("union");
    union_->setTransitional(true);
    union_->unionAppearance(red.get());
    union_->unionAppearance(blue.get());
    // A null appearance is accepted and changes nothing.
    union_->unionAppearance(nullptr);
    EXPECT_TRUE(union_->backgroundColor()->isEqual(*red->backgroundColor()));
    EXPECT_EQ(union_->legibilitySettings(), s2);
    EXPECT_EQ(union_->backgroundStyle(), KSFoyerBackgroundStyle::Dark);
    // The union's own identifier and transitional mark are not taken from the appearances merged
    // into it.
    EXPECT_EQ(union_->identifier(), "union");
    EXPECT_TRUE(union_->isTransitional());

    // Reset returns the style to Inherit and drops the settings, but the background colour is
    // still there afterwards.
    union_->reset();
    EXPECT_EQ(union_->backgroundStyle(), KSFoyerBackgroundStyle::Inherit);
    EXPECT_EQ(union_->legibilitySettings(), nullptr);
    EXPECT_NE(union_->backgroundColor(), nullptr);
}

TEST(KSFoyerAppearanceTests, AppearancesCompareByLookNotByName) {
    const auto a = KSFoyerAppearance::appearanceWithIdentifier("a");
    a->addComponent(KSFoyerComponent::tinting()->identifier("x")->hidden(true));
    a->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(1, nullptr));
    const auto b = a->copy();
    // The identifier is left out of both equality and hash, so renaming the copy changes neither.
    b->setIdentifier("b");
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_EQ(a->hash(), b->hash());
    // A separate settings object with the same contents: settings are compared by value, not by
    // pointer.
    b->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(1, nullptr));
    EXPECT_TRUE(a->isEqual(*b));
    // Being transitional is part of the comparison, and a copy carries it along.
    b->setTransitional(true);
    EXPECT_FALSE(a->isEqual(*b));
    EXPECT_TRUE(b->copy()->isTransitional());
}

TEST(KSFoyerAppearanceTests, OnlyTheDarkStylesBringTheirOwnLegibility) {
    // Runs past the described styles on purpose, as 8 has no description below. Only 6 and 7
    // answer settings; other values give null, which a caller has to allow for.
    for (int style = -1; style <= 8; ++style) {
        const auto settings =
            KSFoyerLegibilitySettingsForBackgroundStyle(static_cast<KSFoyerBackgroundStyle>(style));
        if (style == 6 || style == 7) {
            ASSERT_NE(settings, nullptr) << style;
            EXPECT_EQ(settings->style(), 1);
            EXPECT_TRUE(settings->contentColor()->isEqual(*TKColor::whiteColor()));
        } else {
            EXPECT_EQ(settings, nullptr) << style;
        }
    }
    EXPECT_EQ(KSFoyerBackgroundStyleDescription(KSFoyerBackgroundStyle::Inherit), "(inherit)");
    // An unknown style has no description at all, unlike an unknown component type, which gives
    // "(none)".
    EXPECT_EQ(KSFoyerBackgroundStyleDescription(static_cast<KSFoyerBackgroundStyle>(8)), std::nullopt);
}

TEST(KSFoyerAppearanceTests, TheLongDescriptionListsComponentsByPriority) {
    const auto appearance = KSFoyerAppearance::appearanceWithIdentifier("page");
    // The list of components is left out while there are none.
    EXPECT_EQ(appearance->description().find("components"), std::string::npos);
    appearance->addComponent(KSFoyerComponent::wallpaper()->priority(1)->hidden(true));
    appearance->addComponent(KSFoyerComponent::tinting()->priority(9)->hidden(true));
    const std::string text = appearance->description();
    EXPECT_NE(text.find("ID = page; transitional = NO"), std::string::npos) << text;
    EXPECT_NE(text.find("backgoundStyle = (inherit)"), std::string::npos) << text;
    // Tinting was added last but has priority 9 against 1, so it must be printed first: the order
    // is by falling priority, not by adding.
    EXPECT_LT(text.find("Tinting"), text.find("Wallpaper")) << text;
}

} // namespace
