/*
 * Checks how competing requests for the application status bar are merged and applied. An
 * assertion joins the manager when it is made and leaves when it is invalidated or destroyed, and
 * each time the manager merges what remains, key by key, and applies it to the bar. Tests
 * therefore keep assertions in named locals, whose lifetime is part of what is tested. The later
 * tests cover the freezes that hold changes back, and the window level, insets and shell
 * transitions, which the manager handles apart from the assertions.
 */
#include "base/KSShellServices.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "statusbar/KSAppStatusBarSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSBaseStatusBarChangeAssertion.h"

#include "lock/KSDisableAppStatusBarAlphaChangesAssertion.h"

#include "harness/TestEnvironment.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKStatusBar.h"

#include <gtest/gtest.h>

namespace {

// The bar that the manager drives. Reading it shows what was really applied, which can differ from
// the manager's merged settings, as with a style that outlives its assertion.
TKStatusBar& statusBar() {
    return TKStatusBar::applicationStatusBar();
}

// Sets the style and leaves the alpha absent, so the assertion has no say in whether the bar is
// shown. The caller must keep the result, since dropping it withdraws the request.
std::shared_ptr<KSAppStatusBarSettingsAssertion> assertionWithStyle(std::int64_t style, unsigned level) {
    auto settings = std::make_shared<KSMutableAppStatusBarSettings>();
    settings->setStyle(style);
    return std::make_shared<KSAppStatusBarSettingsAssertion>(settings, level, "style");
}

} // namespace

TEST(KSAppStatusBarSettingsTests, UnsetKeysReadTheirDefaultsAndStayAbsent) {
    const KSAppStatusBarSettings settings;
    EXPECT_EQ(settings.alpha(), 1.0);
    EXPECT_EQ(settings.style(), -1);
    EXPECT_EQ(settings.legibilitySettings(), nullptr);
    // The getters above returned defaults without storing them. This matters for merging, where an
    // absent key lets a lower level through and a stored default would hide it.
    EXPECT_TRUE(settings._SWSettings().isEmpty());

    KSMutableAppStatusBarSettings mutableSettings;
    mutableSettings.setStyle(1);
    EXPECT_EQ(mutableSettings._SWSettings().allSettings(), std::vector<SWSettingKey>{KSAppStatusBarSettings::StyleKey});
    const auto copy = mutableSettings.copy();
    EXPECT_EQ(dynamic_cast<const KSMutableAppStatusBarSettings*>(copy.get()), nullptr) << "copies are immutable";
    EXPECT_TRUE(copy->isEqual(mutableSettings));
    mutableSettings.setStyle(2);
    EXPECT_EQ(copy->style(), 1) << "a copy owns its own store";
    EXPECT_FALSE(copy->isEqual(mutableSettings));
}

TEST(KSAppStatusBarSettingsAssertionTests, LevelsAboveTenAndMissingSettingsAreRefused) {
    // The first argument says whether the bar is hidden, so false becomes an alpha of 1. Level 10
    // is the highest accepted.
    const auto shown = std::make_shared<KSAppStatusBarSettingsAssertion>(false, 10, "top");
    EXPECT_EQ(shown->settings()->alpha(), 1.0);
    EXPECT_EQ(shown->settings()->_SWSettings().count(), 1U) << "only the alpha is set";
    // Caught by hand rather than with EXPECT_THROW so that the reason can be checked. FAIL covers
    // the case where nothing is thrown.
    try {
        KSAppStatusBarSettingsAssertion(true, 11, "too high");
        FAIL();
    } catch (const InternalInconsistencyException& exception) {
        EXPECT_EQ(exception.reason(), "invalid status bar settings level");
    }
    try {
        // Level 0 is valid, so the refusal can come only from the missing settings.
        KSAppStatusBarSettingsAssertion(nullptr, 0, "none");
        FAIL();
    } catch (const InternalInconsistencyException& exception) {
        EXPECT_EQ(exception.reason(), "invalid status bar settings");
    }
}

class KSAppStatusBarManagerTests : public testing::Test {
protected:
    // Runs anew for each test, because the test framework builds a fresh fixture object every
    // time.
    std::shared_ptr<KSAppStatusBarManager> manager = KSShellServices::current().statusBar().appStatusBarManager();
};

TEST_F(KSAppStatusBarManagerTests, HigherLevelsWinAndInvalidatingOrDestroyingRestores) {
    const auto home = std::make_shared<KSAppStatusBarSettingsAssertion>(false, 0, "home");
    auto animation = std::make_shared<KSAppStatusBarSettingsAssertion>(true, 5, "animation");
    // Level 5 asks for hidden and level 0 for shown, and the higher level decides. Once it goes,
    // the request at level 0 applies again without being repeated.
    EXPECT_TRUE(manager->isStatusBarHidden());
    animation->invalidate();
    EXPECT_FALSE(manager->isStatusBarHidden());
    animation->invalidate();
    // The text includes this assertion's own description, so removals of other assertions are not
    // counted.
    const auto removals =
        TestEnvironment::logs().recordsContaining("removing status bar settings assertion: " + animation->description());
    ASSERT_EQ(removals.size(), 1U) << "a second invalidation removes nothing";
    EXPECT_EQ(removals.front().level, LogLevel::Info);

    auto hidden = std::make_shared<KSAppStatusBarSettingsAssertion>(true, 7, "power down");
    EXPECT_TRUE(manager->isStatusBarHidden());
    // Drops the only owner held here. The bar comes back because the manager does not keep the
    // assertion alive; an owning reference there would leave the bar hidden for good.
    hidden.reset();
    EXPECT_FALSE(manager->isStatusBarHidden()) << "destruction invalidates";
}

TEST_F(KSAppStatusBarManagerTests, WithinALevelTheLastAddedWins) {
    const auto first = std::make_shared<KSAppStatusBarSettingsAssertion>(true, 3, "first");
    auto second = std::make_shared<KSAppStatusBarSettingsAssertion>(false, 3, "second");
    EXPECT_FALSE(manager->isStatusBarHidden());
    // The older request was outranked, not replaced, so it takes effect again as soon as the newer
    // one leaves.
    second->invalidate();
    EXPECT_TRUE(manager->isStatusBarHidden());
}

TEST_F(KSAppStatusBarManagerTests, KeysMergeIndependentlyAndAGoneStyleStays) {
    // This sets the alpha at level 0 and the next assertion sets the style at level 4. Each key
    // takes its value from the highest level that has it, so both apply at once.
    const auto hidden = std::make_shared<KSAppStatusBarSettingsAssertion>(true, 0, "home");
    auto style = assertionWithStyle(2, 4);
    EXPECT_TRUE(manager->isStatusBarHidden()) << "a style-only assertion keeps the lower alpha";
    EXPECT_EQ(statusBar().style(), 2);
    EXPECT_EQ(statusBar().lastStyleAnimation(), 0);
    style.reset();
    EXPECT_EQ(statusBar().style(), 2) << "the style stays when no one asks for one";
    // The merged settings are back to -1, meaning no style, while the bar keeps 2: an absent style
    // is not applied. An absent alpha differs, reading as 1 and showing the bar, as the last step
    // checks.
    EXPECT_EQ(manager->currentStatusBarSettings()->style(), -1);

    hidden->invalidate();
    EXPECT_EQ(statusBar().alpha(), 1.0) << "no alpha asked for shows the status bar";
}

TEST_F(KSAppStatusBarManagerTests, LegibilitySetsTheForegroundColourAndModifyingReevaluates) {
    const auto assertion = std::make_shared<KSAppStatusBarSettingsAssertion>(false, 0, "home");
    const auto colour = TKColor::withWhiteAlpha(1, 1);
    assertion->modifySettingsWithBlock([&](KSMutableAppStatusBarSettings& settings) {
        settings.setLegibilitySettings(std::make_shared<TKLegibilitySettings>(1, colour));
    });
    EXPECT_EQ(statusBar().foregroundColor(), colour);
    // Holding the old settings keeps their address from being reused, so the pointer comparison
    // below reliably tells a new object from the old one.
    const auto before = manager->currentStatusBarSettings();
    assertion->modifySettingsWithBlock([](KSMutableAppStatusBarSettings&) {});
    EXPECT_NE(manager->currentStatusBarSettings(), before) << "an unchanged block still re-evaluates";
    EXPECT_TRUE(manager->currentStatusBarSettings()->isEqual(*before));
}

TEST_F(KSAppStatusBarManagerTests, AnAlphaFreezeSuppressesChangesUntilItEnds) {
    const auto home = std::make_shared<KSAppStatusBarSettingsAssertion>(false, 0, "home");
    auto freeze = std::make_unique<KSDisableAppStatusBarAlphaChangesAssertion>("lock");
    // Level 4 would win over level 0, but the freeze was made first and so the bar keeps its alpha
    // of 1.
    const auto hidden = std::make_shared<KSAppStatusBarSettingsAssertion>(true, 4, "alert");
    EXPECT_FALSE(manager->isStatusBarHidden());
    const auto suppressions = TestEnvironment::logs().recordsContaining(
        "Suppressing status bar alpha change due to outstanding disablement assertions: ");
    ASSERT_EQ(suppressions.size(), 1U);
    EXPECT_EQ(suppressions.front().level, LogLevel::Info);
    EXPECT_NE(suppressions.front().message.find(freeze->description()), std::string::npos)
        << "the line names the freezes that hold: " << suppressions.front().message;
    // The held-back alpha is not lost. Ending the freeze applies what the assertions ask for at
    // that moment, with no new call from the test.
    freeze.reset();
    EXPECT_TRUE(manager->isStatusBarHidden()) << "the combined alpha applies when the freeze ends";
}

TEST_F(KSAppStatusBarManagerTests, AUserInteractionFreezeDropsChangesAndReappliesNothing) {
    // Unlike the alpha freeze, this one discards what it blocks. The manager keeps no merged value
    // to return to, so the caller has to ask again once the freeze is over.
    auto freeze = std::make_unique<KSDisableAppStatusBarUserInteractionChangesAssertion>("lock");
    manager->setStatusBarUserInteractionEnabled(false);
    EXPECT_TRUE(manager->isStatusBarUserInteractionEnabled());
    freeze->invalidate();
    EXPECT_TRUE(manager->isStatusBarUserInteractionEnabled());
    manager->setStatusBarUserInteractionEnabled(false);
    EXPECT_FALSE(manager->isStatusBarUserInteractionEnabled());
}

TEST_F(KSAppStatusBarManagerTests, ShowingFromZeroForgetsTheEitherSideHistory) {
    // Each pair is a starting alpha and the resets expected when going to 1. A bar at 0 was out of
    // sight and gives one reset; at 0.5 it was already visible and gives none.
    for (const auto& [from, resets] : std::vector<std::pair<double, int>>{{0.0, 1}, {0.5, 0}}) {
        // Set on the bar itself, so that the manager's call below is the only step whose resets
        // are counted.
        statusBar().setAlpha(from);
        const int before = statusBar().eitherSideItemHistoryResetCount();
        manager->setStatusBarAlpha(1.0);
        EXPECT_EQ(statusBar().eitherSideItemHistoryResetCount() - before, resets) << from;
    }
}

TEST_F(KSAppStatusBarManagerTests, TheOldestWindowLevelOverrideDecides) {
    manager->setDefaultWindowLevel(999);
    // Age decides and not height: 2010 was set first and holds against the later 3000.
    manager->setWindowLevelForOverrideReason(2010, "alert");
    manager->setWindowLevelForOverrideReason(3000, "other");
    EXPECT_EQ(statusBar().windowLevel(), 2010);
    manager->setWindowLevelForOverrideReason(2020, "alert");
    EXPECT_EQ(statusBar().windowLevel(), 2020) << "a present reason keeps its place";
    // The next oldest reason takes over. The default of 999 returns only once no override is left.
    manager->removeWindowLevelOverrideReason("alert");
    EXPECT_EQ(statusBar().windowLevel(), 3000);
    manager->removeWindowLevelOverrideReason("other");
    EXPECT_EQ(statusBar().windowLevel(), 999);
}

TEST_F(KSAppStatusBarManagerTests, InsetsFollowTheTopmostActiveLayer) {
    EXPECT_EQ(manager->topmostActiveLayoutLayer(), 0U);
    const Rect standard = TKStatusBar::standardWindowFrame();
    // The second inset is the left and the fourth the right: the window starts 10 further in and
    // loses 10 + 20 = 30 of its width. It applies at once, as the home screen layer is in force
    // without being added.
    manager->setStatusBarEdgeInsetsForLayoutLayer({0, 10, 0, 20}, KSAppStatusBarLayoutLayerHomeScreen);
    EXPECT_EQ(statusBar().windowFrame(),
              Rect::make(standard.origin.x + 10, standard.origin.y, standard.size.width - 30, standard.size.height));

    // Only the topmost layer's insets count. A layer with none gives the standard frame and does
    // not inherit those from below.
    manager->addActiveLayoutLayer(KSAppStatusBarLayoutLayerAlert);
    EXPECT_EQ(manager->topmostActiveLayoutLayer(), KSAppStatusBarLayoutLayerAlert);
    EXPECT_EQ(statusBar().windowFrame(), standard) << "the alert layer has no insets";

    const int changes = statusBar().windowFrameChangeCount();
    // Layers form a set and are not counted: after this second add, the single removal below still
    // brings the home screen's insets back. Removing a layer that is not active is ignored.
    manager->addActiveLayoutLayer(KSAppStatusBarLayoutLayerAlert);
    manager->removeActiveLayoutLayer(5);
    EXPECT_EQ(statusBar().windowFrameChangeCount(), changes) << "no change of the set, no change of the window";

    manager->removeActiveLayoutLayer(KSAppStatusBarLayoutLayerAlert);
    EXPECT_EQ(statusBar().windowFrame().origin.x, standard.origin.x + 10);
    // The home screen layer is the base that must remain when all others are gone, so removing it
    // is refused with an exception.
    EXPECT_THROW(manager->removeActiveLayoutLayer(KSAppStatusBarLayoutLayerHomeScreen),
                 InternalInconsistencyException);
}

TEST_F(KSAppStatusBarManagerTests, TransitionsToTheShellKeepTheChosenAlpha) {
    const auto hidden = std::make_shared<KSAppStatusBarSettingsAssertion>(true, 2, "app");
    // The bar's hidden flag is separate from its alpha. Leaving the shell sets the flag and
    // returning clears it, but the alpha stays at the 0 the assertion asks for, so the bar does
    // not flash into view.
    manager->didTransitionFromKestrine();
    EXPECT_TRUE(statusBar().isHidden());
    manager->willTransitionToKestrine();
    EXPECT_FALSE(statusBar().isHidden());
    EXPECT_EQ(statusBar().alpha(), 0.0);
}

TEST_F(KSAppStatusBarManagerTests, TheDescriptionListsAssertionsByLevel) {
    const auto home = std::make_shared<KSAppStatusBarSettingsAssertion>(false, 0, "home");
    const auto banners = std::make_shared<KSAppStatusBarSettingsAssertion>(true, 10, "banner");
    const std::string description = manager->description();
    EXPECT_NE(description.find("0 - (homescreen)"), std::string::npos) << description;
    EXPECT_NE(description.find("10 - (banners)"), std::string::npos) << description;
    // Level 1 holds no assertion, so its heading is left out.
    EXPECT_EQ(description.find("1 - (folder)"), std::string::npos) << description;
    // One past the highest level gives a word instead of an exception, unlike making an assertion
    // at that level.
    EXPECT_EQ(KSAppStatusBarSettingsLevelDescription(11), "invalid");
}
