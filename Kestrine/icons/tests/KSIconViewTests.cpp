/*
 * Tests the icon view with its image, label, badge, label dot, close box and crossfade, and the
 * builder that turns an icon and a location into label parameters. glyphIcon makes an icon with
 * drawn artwork, and iconView puts it in a view and lays it out, so most tests begin with a
 * finished view and then change one thing. Sizes, offsets and artwork depend on the device, which
 * the fixture sets before each of its tests; a test for another device must switch before building
 * its views. Flags on TestIcon notify nobody, so a test that changes one after the view exists
 * must also send the matching update. Some tests render views and compare the picture with a
 * stored golden image.
 */
#include "base/KSShellServices.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewLabel.h"

#include "IconTestSupport.h"
#include "DeviceScreenTestSupport.h"
#include "foundation/FileManager.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "harness/TestEnvironment.h"
#include "iconartwork/IAIconImageMaker.h"
#include "iconartwork/IAIconVariant.h"
#include "icons/KSAnimatableCorneredView.h"
#include "icons/KSIconAccessoryViewMap.h"
#include "icons/KSIconBadgeView.h"
#include "car/KSCorvidIconImageView.h"
#include "icons/KSIconImageCrossfadeView.h"
#include "icons/KSIconImageFormat.h"
#include "icons/KSIconLabelAccessoryView.h"
#include "icons/KSIconLabelAccessoryViewMap.h"
#include "icons/KSIconImageView.h"
#include "icons/KSIconLabelImage.h"
#include "icons/KSIconLabelImageParameters.h"
#include "icons/KSIconLabelImageParametersBuilder.h"
#include "icons/KSIconProgressView.h"
#include "homescreen/KSIconController.h"
#include "tidings/TDSectionInfo.h"
#include "foundation/Locale.h"
#include "graphics/TKFontLanguageOutsets.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKLegibilitySettings.h"
#include "dispatch/RunLoop.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWindow.h"

#include "homescreen/KSIconControllerTestApi.h"
#include "icons/KSCloseBoxView.h"
#include "icons/KSIconViewTestApi.h"
#include "kestrinefoundation/KSFParallaxSettings.h"
#include "settings/KSAppParallaxSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "testsupport/KSTestViewAnimation.h"
#include "toolkit/TKMotionEffect.h"
#include "toolkit/TKMotionEffects.h"

#include <gtest/gtest.h>

using namespace icontest;

namespace {

// A leaf icon drawn from the artwork's glyph, with a badge and label accessory flags a test sets.
class TestIcon final : public KSLeafIcon {
public:
    explicit TestIcon(const std::string& name) : KSLeafIcon(name, name) {}
    // These flags are plain fields. Changing one on an icon already shown does not reach its view:
    // for the label dot a test calls iconAccessoriesDidUpdate on the view, for launching it calls
    // noteLaunchEnabledChanged.
    bool beta = false;
    bool recentlyUpdated = false;
    bool launchable = true;
    // The badge shows only on the home screen.
    bool badgeOnlyOnHomeScreen = false;
    // Whether the label may be cut short or tightened.
    bool shortens = true;
    bool isBeta() const override { return beta; }
    bool canEllipsizeLabel() const override { return shortens; }
    bool canTightenLabel() const override { return shortens; }
    bool isRecentlyUpdated() const override { return recentlyUpdated; }
    bool launchEnabled() const override { return launchable; }
    KSIconAccessoryType accessoryTypeForLocation(KSIconLocation location) const override {
        // With the flag set, an icon whose badge is "3" still reports no accessory in the dock. On
        // the home screen the inherited answer applies.
        if (badgeOnlyOnHomeScreen && location != KSIconLocation::HomeScreen) return KSIconAccessoryType::None;
        return KSLeafIcon::accessoryTypeForLocation(location);
    }
    // Makes the inherited notification callable from a test. Set launchable first, since observers
    // read the new value when they are told.
    void noteLaunchEnabledChanged() { _notifyLaunchEnabledDidChange(); }
};

// The shell shows an application's badge only where its notification section
// allows it: an icon given a badge here stands for an application whose does.
void allowBadgesOf(const std::string& name) {
    TDSectionInfo section;
    section.sectionID = name;
    section.pushSettings = TDSectionPushSettingsBadges;
    // Goes through the running shell's icon controller, so the permission belongs to the shared
    // shell and not to one icon.
    KSIconControllerTestApi::updateEnabledBadgesSetWithSections(*KSShellServices::current().homeScreen().iconController(),
                                                                {section});
}

std::shared_ptr<TestIcon> glyphIcon(const std::string& name, const Value& badge = Value()) {
    // Permission is arranged before the icon exists, so the badge is already allowed when a view
    // first asks for it. An icon without a badge needs none.
    if (!badge.isNull()) allowBadgesOf(name);
    auto icon = std::make_shared<TestIcon>(name);
    auto source = std::make_shared<TestDataSource>(name, 1);
    // The variant uses the main screen's scale, so the device must be set before an icon is made.
    // It must also exist for format 2 at that scale, as the result is dereferenced unchecked.
    const auto variant = *IAIconVariant::forFormatScale(2, TKScreen::mainScreen()->scale());
    source->image = IAIconImageMaker::iconForImageVariantOptions(
        *IAIconImageMaker::glyphArtworkForIdentifierVariant("com.example." + name, variant), variant, 0);
    source->badge = badge;
    icon->addIconDataSource(source);
    return icon;
}

std::shared_ptr<KSIconView> iconView(const std::shared_ptr<KSIcon>& icon) {
    auto view = std::make_shared<KSIconView>();
    view->setIcon(icon);
    // Lays out at once, so that the image view and label exist with their frames when the test
    // looks at them. The view is in no window.
    view->layoutIfNeeded();
    return view;
}

class KSIconViewTests : public ::testing::Test {
protected:
    // Device class 1, 375 by 667 points at scale 2, is set anew for each test of this fixture, so
    // a test that switches to another device does not affect the next one here.
    void SetUp() override { useDevice(1, {375, 667}, 2); }
};

} // namespace

TEST_F(KSIconViewTests, FullIconsHaveALabelBelowTheImageAndImageOnlyViewsNone) {
    auto view = iconView(glyphIcon("Mail"));
    EXPECT_EQ(view->bounds().size, KSIconView::defaultIconSize());
    ASSERT_NE(view->_iconImageView(), nullptr);
    EXPECT_EQ(view->_currentImageView(), view->_iconImageView());
    EXPECT_EQ(view->_iconImageView()->frame(), KSIconView::_rectForLayoutMetric(0));
    // The image view sits in front of the label.
    EXPECT_EQ(view->subviews().back(), view->_iconImageView());
    ASSERT_NE(KSIconViewTestApi::labelImage(*view), nullptr);
    const Rect label = view->label().labelView()->frame();
    // The label may touch the visible image's lower edge but not overlap it, and its centre may be
    // up to a point off the view's centre.
    EXPECT_GE(label.minY(), view->_frameForVisibleImage().maxY());
    EXPECT_NEAR(label.midX(), view->bounds().midX(), 1);
    // Scaling pivots on the visible image's centre.
    const Rect visible = view->_frameForVisibleImage();
    // An anchor point is given as a fraction of the bounds, hence the division: a point 30 across
    // a view 60 wide is 0.5. The visible image lies above the label, so its centre is not the
    // view's centre.
    EXPECT_EQ(view->layer()->anchorPoint(),
              (Point{visible.midX() / view->bounds().width(), visible.midY() / view->bounds().height()}));

    auto imageOnly = std::make_shared<KSIconView>(KSIconView::kContentTypeImageOnly);
    // The icon is marked beta, so that it does have a label dot to show. The view must still
    // report none, as it has no label to put one beside.
    auto beta = glyphIcon("Beta");
    beta->beta = true;
    imageOnly->setIcon(beta);
    EXPECT_EQ(imageOnly->bounds().size, KSIconView::_rectForLayoutMetric(1).size);
    EXPECT_TRUE(imageOnly->label().isLabelHidden());
    EXPECT_EQ(KSIconViewTestApi::labelImage(*imageOnly), nullptr);
    EXPECT_FALSE(imageOnly->label().shouldShowLabelAccessoryView());
    EXPECT_EQ(imageOnly->label().currentLabelAccessoryType(), 0);
}

TEST_F(KSIconViewTests, LabelOffsetAndAccessoryMarginFollowTheDevice) {
    struct Case {
        std::int64_t deviceClass;
        Size screen;
        double scale;
        double labelOffset;
        double accessoryMargin;
    };
    // The offset varies with both device class and screen: 6.5 and 4 on the two class 2 screens,
    // 2.5 or minus a third of a point on class 1. The margin is 4.5 except at 320 wide, where
    // scale 2 gives 0 and scale 1 gives 4.
    const Case cases[] = {
        {2, {1024, 1366}, 2, 6.5, 4.5}, {2, {768, 1024}, 2, 4, 4.5},    {1, {414, 736}, 3, -1.0 / 3.0, 4.5},
        {1, {375, 667}, 2, 2.5, 4.5},   {1, {320, 568}, 2, 2.5, 0},     {1, {320, 568}, 1, 2.5, 4},
    };
    for (const Case& c : cases) {
        useDevice(c.deviceClass, c.screen, c.scale);
        SCOPED_TRACE(c.screen.height);
        // Compared with a few units of rounding allowed, which -1/3 needs because it has no exact
        // binary form.
        EXPECT_DOUBLE_EQ(KSIconViewTestApi::labelVerticalOffset(), c.labelOffset);
        EXPECT_DOUBLE_EQ(KSIconView::labelAccessoryViewRightMargin(), c.accessoryMargin);
    }
}

TEST_F(KSIconViewTests, DockLabelsAreDarkAndIncreasedContrastDarkensFolderLabels) {
    struct Case {
        const char* name;
        KSIconLocation location;
        bool increasedContrast;
        bool dark;
    };
    for (const Case& c : {Case{"dock", KSIconLocation::Dock, false, true},
                          Case{"dock, increased contrast", KSIconLocation::Dock, true, true},
                          Case{"folder, increased contrast", KSIconLocation::FolderPage, true, true},
                          Case{"folder", KSIconLocation::FolderPage, false, false},
                          Case{"page, increased contrast", KSIconLocation::HomeScreen, true, false},
                          Case{"page", KSIconLocation::HomeScreen, false, false}}) {
        SCOPED_TRACE(c.name);
        auto view = iconView(glyphIcon("Mail"));
        auto parameters = std::make_shared<KSMutableIconLabelImageParameters>();
        parameters->setAccessibilityIncreaseContrastEnabled(c.increasedContrast);
        // The location is given through the parameters. The view itself stays on the home screen,
        // so the answer must come from what is passed in.
        parameters->setIconLocation(static_cast<std::int32_t>(c.location));
        const auto settings = KSIconViewTestApi::legibilitySettingsWithParameters(*view, parameters);
        if (c.dark) {
            EXPECT_EQ(settings->style(), 2);
            EXPECT_TRUE(ObjectsEqual(settings->contentColor(), TKColor::blackColor()));
        } else {
            // The view's own settings: style 1, light labels.
            EXPECT_EQ(settings, view->legibilitySettings());
        }
    }
}

TEST_F(KSIconViewTests, BetaOutranksRecentlyUpdated) {
    auto icon = glyphIcon("Notes");
    icon->beta = true;
    icon->recentlyUpdated = true;
    auto view = iconView(icon);
    EXPECT_TRUE(view->label().shouldShowLabelAccessoryView());
    EXPECT_EQ(view->label().currentLabelAccessoryType(), KSIconView::kLabelAccessoryBeta);
    icon->beta = false;
    // Clearing the beta flag tells nobody, so the view is told here. With beta gone the recently
    // updated mark, which was set all along, comes through.
    view->iconAccessoriesDidUpdate(icon);
    EXPECT_EQ(view->label().currentLabelAccessoryType(), KSIconView::kLabelAccessoryRecentlyUpdated);
    view->label().setLabelAccessoryViewHidden(true);
    // Hiding wins over the icon's flags: the type reads 0 although the icon is still recently
    // updated.
    EXPECT_EQ(view->label().currentLabelAccessoryType(), 0);
    EXPECT_FALSE(view->label().shouldShowLabelAccessoryView());
}

TEST_F(KSIconViewTests, TheLabelAccessoryDotSitsBeforeTheLabelAndGoesBackToItsMapWhenItChanges) {
    auto icon = glyphIcon("Notes");
    icon->recentlyUpdated = true;
    auto view = iconView(icon);
    view->layoutIfNeeded();
    const auto dot = view->label().labelAccessoryView();
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->superview(), view);
    EXPECT_NE(std::dynamic_pointer_cast<KSIconRecentlyUpdatedLabelAccessoryView>(dot), nullptr);
    EXPECT_EQ(dot->frame().size, (Size{8, 8}));
    // The dot ends one margin before the label starts. On the fixture's device the margin is 4.5,
    // so a label starting at x = 20 would have its dot from 7.5 to 15.5.
    EXPECT_DOUBLE_EQ(dot->frame().maxX() + KSIconView::labelAccessoryViewRightMargin(),
                     view->label().labelView()->frame().minX());
    EXPECT_EQ(dot->subviews().size(), 2U) << "the dot in its two blended layers";

    view->setIconLabelAlpha(0.5);
    EXPECT_DOUBLE_EQ(dot->alpha(), 0.5) << "the dot goes with the label";
    view->label().configureLabelAccessoryViewsForAnimation(true);
    // Half of the 8 point size, so the layer's own rounding gives a full circle while it is set up
    // for animation.
    EXPECT_DOUBLE_EQ(dot->layer()->cornerRadius(), 4);
    view->label().configureLabelAccessoryViewsForAnimation(false);

    icon->beta = true;
    view->iconAccessoriesDidUpdate(icon);
    // The new type has a view class of its own, so the view is exchanged rather than recoloured.
    // The old dot must also leave the icon view, or two would show.
    EXPECT_NE(std::dynamic_pointer_cast<KSIconBetaLabelAccessoryView>(view->label().labelAccessoryView()), nullptr);
    EXPECT_EQ(dot->superview(), nullptr) << "the old dot left the icon view";
}

TEST(KSIconLabelAccessoryViewTests, OnlyTheTwoKnownTypesGetADot) {
    auto& map = KSIconLabelAccessoryViewMap::homescreenMap();
    EXPECT_EQ(map.viewForLabelAccessoryType(0), nullptr);
    // Types 0 and 3 have no view, yet the size for type 3 is still 8 by 8. A size is therefore no
    // sign that a dot exists.
    EXPECT_EQ(map.viewForLabelAccessoryType(3), nullptr);
    EXPECT_EQ(KSIconLabelAccessoryViewMap::labelAccessoryViewSizeForType(3), (Size{8, 8}));
    // The base class used directly has the dot's size but draws nothing; its subclasses bring the
    // dot.
    const auto empty = KSIconLabelAccessoryView::make<KSIconLabelAccessoryView>();
    EXPECT_EQ(empty->bounds().size, (Size{8, 8}));
    EXPECT_TRUE(empty->subviews().empty());
}

TEST_F(KSIconViewTests, SameIconAgainDoesNothingAndNoIconOnlyClearsLaunchDisabled) {
    auto icon = glyphIcon("Mail");
    icon->launchable = false;
    auto view = iconView(icon);
    EXPECT_TRUE(view->isLaunchDisabled());
    // An icon that cannot be launched is shown at half brightness.
    EXPECT_EQ(view->_iconImageView()->brightness(), 0.5);
    const auto imageView = view->_iconImageView();
    const auto label = view->label().labelView();
    // Setting the icon that is already there must not rebuild anything, so the image view and the
    // label are the very same objects afterwards.
    view->setIcon(icon);
    EXPECT_EQ(view->_iconImageView(), imageView);
    EXPECT_EQ(view->label().labelView(), label);

    // Clearing the icon ends the observation and the dimming, but the image view stays and still
    // holds the old icon. Emptying that as well is left to prepareForReuse.
    view->setIcon(nullptr);
    EXPECT_FALSE(view->isLaunchDisabled());
    EXPECT_FALSE(icon->hasObserver(view.get()));
    EXPECT_EQ(view->_iconImageView(), imageView);
    EXPECT_EQ(imageView->icon(), icon);
    EXPECT_EQ(imageView->brightness(), 1);

    // Highlighting darkens to 0.6 unless launch is disabled.
    auto other = glyphIcon("Notes");
    view->setIcon(other);
    view->setHighlighted(true);
    EXPECT_EQ(view->_iconImageView()->brightness(), 0.6);
    // The view is still highlighted, but the launch state outranks that: brightness goes from 0.6
    // to 0.5. The call on the next line is what makes the view look again.
    other->launchable = false;
    other->noteLaunchEnabledChanged();
    EXPECT_EQ(view->_iconImageView()->brightness(), 0.5);
}

TEST_F(KSIconViewTests, BadgeFollowsTheLocationAndGoesBackToItsMap) {
    auto icon = glyphIcon("Mail", Value("3"));
    icon->badgeOnlyOnHomeScreen = true;
    auto view = iconView(icon);
    const auto badge = std::dynamic_pointer_cast<KSIconBadgeView>(KSIconViewTestApi::accessoryView(*view));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->superview(), view);
    EXPECT_TRUE(badge->displayingAccessory());
    // At the image's upper trailing corner.
    const Rect visible = view->_frameForVisibleImage();
    // The badge reaches past the image on the right and at the top, so it overhangs the corner
    // instead of sitting inside it.
    EXPECT_GT(badge->frame().maxX(), visible.maxX());
    EXPECT_LT(badge->frame().minY(), visible.minY());
    const EdgeInsets insets = view->snapshotEdgeInsets();
    // Negative insets enlarge the area, so a snapshot of the view takes in the overhanging badge
    // and does not cut it off.
    EXPECT_LT(insets.top, 0);
    EXPECT_LT(insets.right, 0);

    // No badge wanted in the dock: the old one is given back and none is shown.
    view->setLocation(KSIconLocation::Dock);
    EXPECT_EQ(KSIconViewTestApi::accessoryView(*view), nullptr);
    EXPECT_EQ(badge->superview(), nullptr);
}

TEST_F(KSIconViewTests, TheCarDisplayTradesTheImageViewForItsOwnClassAndBack) {
    auto view = iconView(glyphIcon("Maps"));
    const auto home = view->_iconImageView();
    ASSERT_NE(home, nullptr);
    view->setLocation(KSIconLocation::CarDisplay);
    const auto car = std::dynamic_pointer_cast<KSCorvidIconImageView>(view->_iconImageView());
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(home->superview(), nullptr) << "the home-screen image view went back to the recycler";
    EXPECT_EQ(KSCorvidIconImageView::cornerRadius(), 14);
    view->setLocation(KSIconLocation::Dock);
    const KSIconImageView& dock = *view->_iconImageView();
    // typeid asks for the exact class. The car's image view is also a KSIconImageView, so a
    // dynamic cast would accept it and miss a view that was not traded back.
    EXPECT_EQ(typeid(dock), typeid(KSIconImageView));
}

TEST_F(KSIconViewTests, CrossfadeMorphsTheContainerToTheSnapshotsProportions) {
    auto view = iconView(glyphIcon("Mail"));
    const auto imageView = view->_iconImageView();
    const Size visible = imageView->visibleBounds().size;
    // A snapshot of the icon's proportions but three times taller.
    auto snapshot = std::make_shared<TKView>(Rect::make(0, 0, visible.width * 4, visible.height * 12));
    // Corners are masked, but this is not a true crossfade, so the icon does not fade while the
    // snapshot appears over it.
    view->prepareToCrossfadeImageWithViewCrossfadeTypeMaskCornersTrueCrossfade(snapshot, 1, true, false);
    const auto crossfade = view->_crossfadeView();
    ASSERT_NE(crossfade, nullptr);
    EXPECT_EQ(view->_currentImageView(), crossfade);
    EXPECT_FALSE(view->allowsJitter());
    // During the crossfade the image view is moved out of the icon view, to three levels below the
    // crossfade view. The cleanup has to move it back.
    EXPECT_EQ(imageView->superview()->superview()->superview(), crossfade);
    // The snapshot starts covering the visible image: scaled by 1/4 and 1/12.
    EXPECT_DOUBLE_EQ(snapshot->transform().a, 0.25);
    EXPECT_DOUBLE_EQ(snapshot->transform().d, 1.0 / 12);
    EXPECT_DOUBLE_EQ(crossfade->containerScaleX(), 1);
    EXPECT_DOUBLE_EQ(crossfade->containerScaleY(), 3);
    // Halfway between no stretch, 1, and the full y scale of 3 is 2.
    view->setMorphFractionTotalScale(0.5, 2);
    EXPECT_DOUBLE_EQ(crossfade->containerView()->transform().d, 2);

    // Without a true crossfade the icon stays opaque; label and badge fade out.
    view->setCrossfadeFraction(0.25);
    EXPECT_EQ(snapshot->alpha(), 0.25);
    EXPECT_EQ(imageView->alpha(), 1);
    // The label fades against the snapshot: 1 - 0.25 = 0.75.
    EXPECT_EQ(view->label().labelView()->alpha(), 0.75);
    view->setAppSnapshotCornerRadiusFraction(0.5);
    EXPECT_DOUBLE_EQ(snapshot->superview()->layer()->cornerRadius(), 3);

    // Cleanup undoes the whole setup: the image view returns to the icon view, the label is opaque
    // again, jitter is allowed, and the snapshot gets back an identity transform, as the test
    // still holds that view.
    view->cleanupAfterCrossfade();
    EXPECT_EQ(view->_crossfadeView(), nullptr);
    EXPECT_EQ(view->_currentImageView(), imageView);
    EXPECT_EQ(imageView->superview(), view);
    EXPECT_TRUE(view->allowsJitter());
    EXPECT_EQ(view->label().labelView()->alpha(), 1);
    EXPECT_EQ(snapshot->transform(), AffineTransform::identity());
}

TEST_F(KSIconViewTests, FolderCrossfadeStraightensCornersAndEqualScalesDoNotMorph) {
    auto view = iconView(glyphIcon("Folder"));
    const Size visible = view->_iconImageView()->visibleBounds().size;
    // Five times in both directions keeps the image's proportions, so neither container scale
    // differs from 1 and nothing has to be stretched.
    auto folder = std::make_shared<TKView>(Rect::make(0, 0, visible.width * 5, visible.height * 5));
    view->prepareToCrossfadeImageWithViewCrossfadeTypeMaskCornersTrueCrossfade(folder, KSIconView::kCrossfadeTypeFolder,
                                                                               true, true);
    const auto crossfade = view->_crossfadeView();
    EXPECT_DOUBLE_EQ(crossfade->containerScaleX(), 1);
    EXPECT_DOUBLE_EQ(crossfade->containerScaleY(), 1);
    EXPECT_TRUE(view->_iconImageView()->showsSquareCorners());
    view->setCrossfadeFraction(0.5);
    // The rounding is now the container's, as the image shows square corners. At half of the
    // crossfade half of the radius is left.
    EXPECT_DOUBLE_EQ(crossfade->containerView()->layer()->cornerRadius(), KSIconImageView::cornerRadius() / 2);
    // This one is a true crossfade, so the icon fades out as the folder comes in.
    EXPECT_EQ(view->_iconImageView()->alpha(), 0.5);
    view->cleanupAfterCrossfade();
    EXPECT_FALSE(view->_iconImageView()->showsSquareCorners());
    EXPECT_EQ(view->_iconImageView()->alpha(), 1);
}

TEST_F(KSIconViewTests, ACrossfadesCornerRadiusAnimatesInAViewAnimation) {
    const auto cornered = std::make_shared<KSAnimatableCorneredView>();
    TKView::animateWithDurationAnimations(0.3, [&] {
        cornered->setCornerRadius(6);
        // Set inside the same animation block as the radius, to show that being in the block is
        // not enough to animate a property.
        cornered->layer()->setBorderWidth(2);
    });
    EXPECT_NE(cornered->layer()->animationForKey("cornerRadius"), nullptr);
    EXPECT_EQ(cornered->layer()->animationForKey("borderWidth"), nullptr) << "only its radius animates";
    // The view reports the final radius at once, although the animation has only been added.
    EXPECT_DOUBLE_EQ(cornered->cornerRadius(), 6);
    // Runs past the 0.3 seconds, so that the animation is over before the next test starts.
    RunLoop::advance(0.5);
}

TEST_F(KSIconViewTests, ItsDepthAnimatesInAViewAnimation) {
    const auto view = iconView(glyphIcon("Mail", Value()));
    EXPECT_TRUE(
        KSTestViewAnimationAnimatesOnly(*view, "zPosition", [&view] { view->layer()->setZPosition(10); }));
}

TEST_F(KSIconViewTests, ReuseClearsTheViewForItsNextIcon) {
    auto icon = glyphIcon("Mail", Value("2"));
    // The view is moved away from its defaults in several ways here: launch state, location, label
    // alpha and transform. Each must be back afterwards, or the next icon would inherit it.
    icon->launchable = false;
    auto view = iconView(icon);
    view->setLocation(KSIconLocation::Dock);
    view->setIconLabelAlpha(0.3);
    view->setTransform(AffineTransform::makeScale(2, 2));
    view->prepareForReuse();
    EXPECT_EQ(view->icon(), nullptr);
    EXPECT_EQ(view->location(), KSIconLocation::HomeScreen);
    EXPECT_FALSE(view->isLaunchDisabled());
    EXPECT_EQ(view->iconLabelAlpha(), 1);
    EXPECT_EQ(view->transform(), AffineTransform::identity());
    EXPECT_EQ(view->frame(), (Rect{{0, 0}, KSIconView::defaultIconSize()}));
    // Goes further than setIcon(nullptr), after which the image view keeps its old icon.
    EXPECT_EQ(view->_iconImageView()->icon(), nullptr);
    EXPECT_FALSE(icon->hasObserver(view.get()));
}

TEST_F(KSIconViewTests, FrameDescribesTheUntransformedView) {
    auto view = iconView(glyphIcon("Mail"));
    view->setTransform(AffineTransform::makeScale(1.5, 1.5));
    // The frame is given while the view is scaled by 1.5, and is taken as the frame it has without
    // the scale. The transform stays, and once it is removed the frame reads back exactly as
    // given.
    view->setFrame(Rect{{100, 200}, KSIconView::defaultIconSize()});
    EXPECT_EQ(view->transform(), AffineTransform::makeScale(1.5, 1.5));
    view->setTransform(AffineTransform::identity());
    EXPECT_EQ(view->frame(), (Rect{{100, 200}, KSIconView::defaultIconSize()}));
    EXPECT_EQ(view->unjitterPoint(), view->layer()->position());
}

namespace {

// Icon views drawn side by side, at their frames' sizes, over a dark plate.
void expectViewsMatchGolden(const std::vector<std::shared_ptr<KSIconView>>& views, const std::string& name) {
    const Size size = KSIconView::defaultIconSize();
    const double margin = 24;
    const auto count = static_cast<double>(views.size());
    // One margin before each view and one after the last. Two views need twice the width plus 3 *
    // 24 = 72 points, and the second begins at 24 + 24 + one view's width.
    const Size canvas{count * size.width + (count + 1) * margin, size.height + 2 * margin};
    for (std::size_t i = 0; i < views.size(); ++i) {
        views[i]->setFrame(Rect{{margin + static_cast<double>(i) * (margin + size.width), margin}, size});
    }
    TKGraphicsBeginImageContextWithOptions(canvas, false, 2);
    const auto context = TKGraphicsGetCurrentContext();
    // A fatal check needs a function returning void and leaves only this helper, not the test that
    // called it.
    ASSERT_NE(context, nullptr);
    context->setFillColor(TKColor(0.2, 0.3, 0.45, 1));
    context->fillRect(Rect{{0, 0}, canvas});
    for (const auto& view : views) {
        // The frames were set above, so a layout is due before drawing; rendering a layer alone
        // would show the former arrangement.
        view->layoutIfNeeded();
        TKRenderer::renderLayerInContext(view->layer(), *context);
    }
    // The image has to be taken while the context is still current, before it is ended on the next
    // line.
    const auto image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    ASSERT_NE(image, nullptr);
    const auto comparison = TKGoldenImage::compareWithGoldenFile(
        *image->pixelBuffer(),
        FileManager::join(TestEnvironment::sourceDirectory(), "Kestrine/icons/tests/goldens/" + name + ".png"));
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

// One plain icon view and one with a badge and a download under way.
void expectIconViewsMatchGolden(const std::string& name) {
    auto busyView = iconView(glyphIcon("Messages", Value("12")));
    // Loading, not paused, at 40 percent and without animation, so the progress is drawn at a
    // fixed state and the picture comes out the same each time.
    busyView->_iconImageView()->setProgressStatePausedPercentAnimated(KSIconProgressState::Loading, false, 0.4, false);
    expectViewsMatchGolden({iconView(glyphIcon("Calendar")), busyView}, name);
}

// Shows close boxes on every view.
class CloseBoxDelegate final : public KSIconViewDelegate {
public:
    // Answers yes for whichever view asks. The tests set this delegate before editing starts, so
    // the answer is there when the close box is due.
    bool iconViewDisplaysCloseBox(KSIconView&) override { return true; }
};

} // namespace

TEST_F(KSIconViewTests, IconViewsOnAPhoneMatchTheGolden) { expectIconViewsMatchGolden("icon-views-phone"); }

TEST_F(KSIconViewTests, IconViewsOnATabletMatchTheGolden) {
    // Switches before any view or icon is made, since the default size and the artwork's scale are
    // taken from the current device.
    useDevice(2, {1024, 1366}, 2);
    expectIconViewsMatchGolden("icon-views-tablet");
}

// Editing: a close box on an icon, the drop glow under an icon another one
// hovers over, and a lifted icon.
TEST_F(KSIconViewTests, EditingIconViewsMatchTheGolden) {
    const auto delegate = std::make_shared<CloseBoxDelegate>();
    auto editing = iconView(glyphIcon("Calendar"));
    editing->setDelegate(delegate);
    editing->setIsEditing(true);
    auto recipient = iconView(glyphIcon("Mail"));
    recipient->prepareDropGlow();
    // This view plays the icon being hovered over: the glow is prepared, the overlap is marked,
    // and then the glow is shown.
    recipient->setIsOverlapping(true);
    recipient->showDropGlow(true);
    auto lifted = iconView(glyphIcon("Messages"));
    lifted->setIsGrabbed(true);
    // Still, so the picture holds no jitter.
    editing->removeAllIconAnimations();
    // Drawn from left to right in this order, which the golden image fixes.
    expectViewsMatchGolden({editing, recipient, lifted}, "icon-views-editing");
}

TEST_F(KSIconViewTests, TheCloseBoxSlidesWithTheTiltAsTheBadgesDo) {
    const auto delegate = std::make_shared<CloseBoxDelegate>();
    auto editing = iconView(glyphIcon("Calendar"));
    editing->setDelegate(delegate);
    editing->setIsEditing(true);
    ASSERT_NE(editing->closeBox(), nullptr);
    // Looks the effects up afresh at each call, so the checks after the settings change see the
    // effects attached then and not those from before.
    const auto effectsOf = [&] { return TKMotionEffects::sharedInstance()->motionEffectsForView(*editing->closeBox()); };
    ASSERT_EQ(effectsOf().size(), 2u);
    const auto tilted = effectsOf().front()->keyPathsAndRelativeValuesForViewerOffset(Point{1, 1});
    ASSERT_EQ(tilted.size(), 1u);
    // With the viewer offset at 1 the first effect moves the box 4 points sideways. It has no
    // vertical part, though the offset has one.
    EXPECT_EQ(tilted.front().second.transformValue(), Transform3D::makeTranslation(4, 0, 0));

    const auto settings = KSShellServices::current()
                              .settings().prototypeController()
                              ->rootSettings()
                              ->parallaxSettings()
                              ->iconBadgeSettings();
    // The change reaches a close box already on show: 2 slide pixels give a shift of 1. There are
    // still two effects, so the old ones were replaced and not added to.
    settings->setSlidePixelsX(2);
    EXPECT_EQ(effectsOf().size(), 2u);
    EXPECT_EQ(effectsOf().front()->keyPathsAndRelativeValuesForViewerOffset(Point{1, 1}).front().second.transformValue(),
              Transform3D::makeTranslation(1, 0, 0));
    // These settings belong to the shared shell; without the reset, later tests would see the
    // smaller slide.
    settings->setDefaultValues();
}

TEST_F(KSIconViewTests, TheCloseBoxOverhangsTheImagesLeadingTopCorner) {
    const auto delegate = std::make_shared<CloseBoxDelegate>();
    for (const bool rightToLeft : {false, true}) {
        auto editing = iconView(glyphIcon("Calendar"));
        // The direction is set before editing starts, so the close box is placed for it from the
        // beginning.
        if (rightToLeft) editing->setSemanticContentAttribute(TKSemanticContentAttribute::ForceRightToLeft);
        editing->setDelegate(delegate);
        editing->setIsEditing(true);
        editing->removeAllIconAnimations();
        editing->layoutIfNeeded();
        const auto& closeBox = editing->closeBox();
        ASSERT_NE(closeBox, nullptr);
        // The visible bounds are in the image view's own coordinates and the close box's frame is
        // in the icon view's, so they are converted before being compared.
        const Rect image = editing->convertRectFromView(editing->_iconImageView()->visibleBounds(),
                                                        editing->_iconImageView());
        const Rect box = closeBox->frame();
        // The box's top lies 10 points above the image in both directions; only the side it
        // overhangs changes.
        EXPECT_DOUBLE_EQ(box.minY(), image.minY() - 10) << rightToLeft;
        if (rightToLeft) {
            EXPECT_DOUBLE_EQ(box.maxX(), image.maxX() + 10) << "over the top right corner";
        } else {
            EXPECT_DOUBLE_EQ(box.minX(), image.minX() - 10) << "over the top left corner";
        }
    }
}

TEST_F(KSIconViewTests, LabelParametersFollowTheLocationAndTheText) {
    KSIconLabelImageParametersBuilder builder;
    builder.setSettings(std::make_shared<TKLegibilitySettings>(1, TKColor::blackColor()));
    // Settings alone are not enough: without an icon the builder gives null, so callers must check
    // the result.
    EXPECT_EQ(builder.buildParameters(), nullptr);

    struct Case {
        const char* name;
        KSIconLocation location;
        double fontSize;
        bool pooled;
    };
    const Case cases[] = {
        {"home page", KSIconLocation::HomeScreen, 12, true},
        {"dock", KSIconLocation::Dock, 12, true},
        {"switcher", KSIconLocation::AppSwitcher, 13, true},
        {"label location 6", KSIconLocation::Location6, 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KSIconLabelImageParametersBuilder located;
        located.setIconForLocation(glyphIcon("Mail"), c.location);
        located.setSettings(std::make_shared<TKLegibilitySettings>(1, TKColor::blackColor()));
        const auto parameters = located.buildParameters();
        ASSERT_NE(parameters, nullptr);
        EXPECT_EQ(parameters->text(), "Mail");
        EXPECT_EQ(parameters->font()->pointSize(), c.fontSize);
        EXPECT_EQ(parameters->canUseMemoryPool(), c.pooled);
        EXPECT_EQ(parameters->iconLocation(), static_cast<std::int32_t>(c.location));
        EXPECT_EQ(parameters->style(), 1);
        // A label that may be shortened keeps 6 points clear at each side.
        EXPECT_EQ(parameters->textInsets(), (EdgeInsets{0, 6, 0, 6}));
        // Plain text is white although the settings here carry black, so the legibility colour is
        // not used for it.
        EXPECT_TRUE(ObjectsEqual(parameters->textColor(), TKColor::whiteColor()));
    }

    // Text with emoji takes the legibility colour; black in the dock with increased contrast.
    KSIconLabelImageParametersBuilder emoji;
    emoji.setIconForLocation(glyphIcon("Party \xF0\x9F\x8E\x89"), KSIconLocation::Dock);
    emoji.setSettings(std::make_shared<TKLegibilitySettings>(1, TKColor::withWhiteAlpha(0.5, 1)));
    // The half-grey colour given in the settings comes back unchanged, where a label without emoji
    // would be white.
    EXPECT_TRUE(ObjectsEqual(emoji.buildParameters()->textColor(), TKColor::withWhiteAlpha(0.5, 1)));
    emoji.setAccessibilityIncreaseContrastEnabled(true);
    EXPECT_TRUE(ObjectsEqual(emoji.buildParameters()->textColor(), TKColor::blackColor()));
}

TEST_F(KSIconViewTests, LabelsMakeRoomForWhatTheUsersLanguagesDrawOutOfTheLine) {
    // The language list is shared by the process, so it is kept here and put back at the end of
    // the test.
    const std::vector<std::string> languages = Locale::preferredLanguages();
    const auto build = [](KSIconLocation location) {
        KSIconLabelImageParametersBuilder builder;
        builder.setIconForLocation(glyphIcon("Mail"), location);
        return builder.buildParameters();
    };
    EXPECT_EQ(build(KSIconLocation::HomeScreen)->fontLanguageInsets(), EdgeInsets{}) << "nothing for Latin languages";

    Locale::setPreferredLanguages({"ar", "en"});
    for (const KSIconLocation location : {KSIconLocation::HomeScreen, KSIconLocation::Dock, KSIconLocation::CarDisplay}) {
        const auto parameters = build(location);
        ASSERT_NE(parameters, nullptr);
        const auto outsets =
            TKFontLanguageAwareOutsets(parameters->font()->familyName(), parameters->font()->pointSize());
        ASSERT_TRUE(outsets.has_value());
        ASSERT_GT(outsets->top, 0);
        const EdgeInsets insets = parameters->fontLanguageInsets();
        // An outset tells how far glyphs may reach out, and an inset of the opposite sign widens
        // the drawing area by that much: an outset of 3 at the top becomes an inset of -3.
        EXPECT_EQ(insets.top, -outsets->top);
        EXPECT_EQ(insets.bottom, -outsets->bottom);
        EXPECT_LE(insets.left, 0);
        EXPECT_LE(insets.right, 0);
    }
    Locale::setPreferredLanguages(languages);
}

TEST_F(KSIconViewTests, WithBoldTextTheSwitchersAndLocation6sLabelsMayBeCutShort) {
    const auto icon = glyphIcon("Mail");
    // The icon itself refuses to be shortened, so any shortening seen below comes from the bold
    // text setting and the location together.
    icon->shortens = false;
    struct Case {
        KSIconLocation location;
        bool shortensInBold;
    };
    const Case cases[] = {{KSIconLocation::AppSwitcher, true},
                          {KSIconLocation::Location6, true},
                          {KSIconLocation::Location5, false},
                          {KSIconLocation::HomeScreen, false}};
    for (const bool bold : {false, true}) {
        TKAccessibilitySettings::sharedInstance()->setBoldTextEnabled(bold);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "location " << static_cast<int>(c.location) << " bold " << bold);
            KSIconLabelImageParametersBuilder builder;
            builder.setIconForLocation(icon, c.location);
            const auto parameters = builder.buildParameters();
            const bool shortens = bold && c.shortensInBold;
            EXPECT_EQ(parameters->canEllipsize(), shortens);
            EXPECT_EQ(parameters->canTighten(), shortens);
            // Room at the sides goes together with shortening: 6 points where the label may be
            // cut, none where it must be shown whole.
            const double inset = shortens ? 6 : 0;
            EXPECT_EQ(parameters->textInsets(), (EdgeInsets{0, inset, 0, inset}));
        }
    }
}

TEST_F(KSIconViewTests, LabelsOfScriptsThatOutgrowTheLineTakeASmallerFontExceptInFoldersAndLocation6) {
    // Lao, its marks reaching above the line.
    const auto icon = glyphIcon("\xE0\xBB\x81\xE0\xBA\xAA\xE0\xBB\x89\xE0\xBA\x87");
    for (const auto location : {KSIconLocation::HomeScreen, KSIconLocation::CarDisplay, KSIconLocation::Dock,
                                KSIconLocation::AppSwitcher, KSIconLocation::Location5, KSIconLocation::Location6,
                                KSIconLocation::FolderPage}) {
        SCOPED_TRACE(static_cast<int>(location));
        KSIconLabelImageParametersBuilder builder;
        builder.setIconForLocation(icon, location);
        const auto font = KSIconLabelImageParametersBuilder::fontForLocation(location);
        const auto parameters = builder.buildParameters();
        // These two locations keep their usual font, so the very same font is expected. In the
        // other five the point size must drop, by an amount the test leaves open.
        if (location == KSIconLocation::Location6 || location == KSIconLocation::FolderPage) {
            EXPECT_EQ(parameters->font(), font);
        } else {
            EXPECT_LT(parameters->font()->pointSize(), font->pointSize());
        }
    }
    KSIconLabelImageParametersBuilder latin;
    // Latin text on the home page keeps the location's font, so the smaller size depends on the
    // script and not on the place alone.
    latin.setIconForLocation(glyphIcon("Mail"), KSIconLocation::HomeScreen);
    EXPECT_EQ(latin.buildParameters()->font(), KSIconLabelImageParametersBuilder::fontForLocation(KSIconLocation::HomeScreen));
}

TEST_F(KSIconViewTests, TheLabelFollowsTheEnhanceBackgroundContrastSetting) {
    const auto view = iconView(glyphIcon("Party \xF0\x9F\x8E\x89"));
    view->setLocation(KSIconLocation::Dock);
    view->layoutIfNeeded();
    EXPECT_FALSE(view->_labelImageParameters()->accessibilityIncreaseContrastEnabled());
    // Holding the old label keeps its address in use, so a different pointer after the change
    // really means a new label.
    const auto before = view->label().labelView();
    ASSERT_NE(before, nullptr);

    // Nothing is told to the view by hand: it follows the setting itself, and its parameters and
    // label are new as soon as the setting has changed.
    TKAccessibilitySettings::sharedInstance()->setEnhanceBackgroundContrastEnabled(true);
    const auto parameters = view->_labelImageParameters();
    EXPECT_TRUE(parameters->accessibilityIncreaseContrastEnabled());
    EXPECT_TRUE(ObjectsEqual(parameters->textColor(), TKColor::blackColor())) << "emoji in the dock";
    ASSERT_NE(view->label().labelView(), nullptr);
    EXPECT_NE(view->label().labelView(), before) << "the label is made again";
}

TEST_F(KSIconViewTests, CarLabelsTakeTheirInsetFromTheCarScreenAndDrawTheFocusDarkOnTeal) {
    struct Case {
        double screenWidth;
        double inset;
    };
    // 10 points at 374 wide, a point less each 10 points more (7.5 rounds
    // to 8), never under 5 nor over 10; a focused label gives 4 of it to
    // its highlight.
    const Case cases[] = {{300, 10}, {374, 10}, {399, 8}, {424, 5}, {800, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenWidth);
        const auto screen = TKScreen::withSizeScaleIdiom(Size{c.screenWidth, 480}, 1, TKUserInterfaceIdiom::Unspecified);
        const auto window = std::make_shared<TKWindow>(Rect::make(0, 0, c.screenWidth, 480));
        window->setScreen(screen);
        // This local hides the iconView helper inside the loop. The view must be in the window, as
        // that is how the car screen's width reaches the builder.
        const auto iconView = std::make_shared<KSIconView>();
        window->addSubview(iconView);
        for (const bool focused : {false, true}) {
            KSIconLabelImageParametersBuilder builder;
            builder.setIconForLocation(glyphIcon("Maps"), KSIconLocation::CarDisplay);
            builder.setIconView(iconView.get());
            builder.setSettings(std::make_shared<TKLegibilitySettings>(0, TKColor::whiteColor()));
            builder.setWantsFocusHighlight(focused);
            const auto parameters = builder.buildParameters();
            ASSERT_NE(parameters, nullptr);
            // At the lower limit a focused label still keeps 5 - 4 = 1 point, so the inset does
            // not become negative.
            const double inset = c.inset - (focused ? 4 : 0);
            EXPECT_EQ(parameters->textInsets(), (EdgeInsets{2, inset, 2, inset})) << "focused " << focused;
            EXPECT_TRUE(ObjectsEqual(parameters->textColor(), focused ? TKColor::blackColor() : TKColor::whiteColor()));
            EXPECT_EQ(parameters->focusHighlightColor() != nullptr, focused);
        }
    }

    // Only car labels are highlighted.
    KSIconLabelImageParametersBuilder home;
    home.setIconForLocation(glyphIcon("Maps"), KSIconLocation::HomeScreen);
    // The request is accepted but has no effect outside the car, where the highlight colour stays
    // null.
    home.setWantsFocusHighlight(true);
    EXPECT_EQ(home.buildParameters()->focusHighlightColor(), nullptr);
}

TEST_F(KSIconViewTests, LabelWidthAndScaleComeFromTheDelegateWhereItAnswersThemAndMakeRoomForTheAccessory) {
    class SizingDelegate final : public KSIconViewDelegate {
    public:
        std::optional<double> iconLabelWidth() const override { return 120; }
        std::optional<double> scale() const override { return 1; }
    };
    const auto delegate = std::make_shared<SizingDelegate>();
    const auto icon = glyphIcon("Mail");
    const auto view = iconView(icon);
    const auto parametersAt = [&](KSIconLocation location, bool withDelegate) {
        // Sets or clears the delegate on each call, so one check does not depend on what the check
        // before it left behind.
        view->setDelegate(withDelegate ? delegate : nullptr);
        KSIconLabelImageParametersBuilder builder;
        builder.setIconForLocation(icon, location);
        builder.setIconView(view.get());
        return builder.buildParameters();
    };
    const double width = KSIconView::maxLabelSize().width;
    EXPECT_DOUBLE_EQ(parametersAt(KSIconLocation::AppSwitcher, true)->maxSize().width, 120);
    EXPECT_DOUBLE_EQ(parametersAt(KSIconLocation::Location6, false)->maxSize().width, width);
    EXPECT_DOUBLE_EQ(parametersAt(KSIconLocation::HomeScreen, true)->maxSize().width, width) << "only locations 4 to 6";
    // The delegate's scale of 1 is used. Without a delegate the result is 2, the scale of the
    // fixture's device.
    EXPECT_DOUBLE_EQ(parametersAt(KSIconLocation::CarDisplay, true)->scale(), 1);
    EXPECT_DOUBLE_EQ(parametersAt(KSIconLocation::CarDisplay, false)->scale(), 2);

    // A label beside an accessory keeps its width free on both sides.
    icon->recentlyUpdated = true;
    // The flag is a plain field, so the view has to be told before it counts the dot.
    view->iconAccessoriesDidUpdate(icon);
    ASSERT_TRUE(view->label().shouldShowLabelAccessoryView());
    const double accessory =
        KSIconLabelAccessoryViewMap::labelAccessoryViewSizeForType(view->label().currentLabelAccessoryType()).width;
    // The label is centred, so the space is taken off on both sides. On this device that is 2 * (8
    // + 4.5) = 25 points.
    EXPECT_DOUBLE_EQ(parametersAt(KSIconLocation::HomeScreen, false)->maxSize().width,
                     width - 2 * (accessory + KSIconView::labelAccessoryViewRightMargin()));
    // In the app switcher the dot takes nothing off: the label keeps the full width.
    EXPECT_DOUBLE_EQ(parametersAt(KSIconLocation::AppSwitcher, false)->maxSize().width, width);
}
