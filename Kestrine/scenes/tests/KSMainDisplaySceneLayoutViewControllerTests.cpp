/*
 * Checks the layout arithmetic of the main-display controller: frames, hiding transforms, dimming
 * levels and anchor edges. No transaction runs; the fixture builds layout states by hand from a
 * primary element and an optional side and breadcrumb element, then asks the controller about
 * them. Expected values are written in terms of the display's own size, so they do not depend on
 * one screen. The device class is shared by the whole process, so tests set it before they ask for
 * frames and the fixture restores it afterwards.
 */
#include "scenes/KSBreadcrumbState.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "scenes/KSSideAppState.h"
#include "testsupport/KSTestDevice.h"
#include "applications/KSActivationSettings.h"
#include "workspace/KSWorkspaceApplication.h"

#include "graphics/Geometry.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using KSTestDevice::application;
using KSTestDevice::install;

const std::string kPrimary = "com.example.primary";
const std::string kSide = "com.example.side";
const std::string kCrumb = "com.example.crumb";
constexpr double D = KSMainDisplaySceneLayoutViewController::kDefaultSideLayoutElementWidth;

class KSMainDisplaySceneLayoutViewControllerTests : public testing::Test {
protected:
    void SetUp() override {
        // The applications are installed first because the elements are later made from their
        // identifiers through the entity generator.
        install({application(kPrimary, true), application(kSide, true), application(kCrumb, true)}, true);
        environment.appEntityGenerator = KSWorkspaceApplication::applicationEntityGenerator();
        // Reading the side state gives null and writing it does nothing, so a layout state here
        // depends only on the side state handed to its constructor.
        environment.sideAppState = [] { return std::shared_ptr<KSSideAppState>(); };
        environment.setSideAppState = [](const std::shared_ptr<KSSideAppState>&) {};
        controller = std::make_shared<KSMainDisplaySceneLayoutViewController>(
            WKDisplayManager::sharedInstance()->mainDisplay());
        reference = controller->display()->referenceBounds().size;
    }
    // The platform object is a singleton, so a device class left behind would change the frames in
    // tests that run later.
    void TearDown() override { SWPlatform::sharedInstance()->setDeviceClass(SWPlatform::kDefaultDeviceClass); }

    // Goes through the generator on each call, so the element is equal to the one in a layout
    // without being that same object. The dimming test relies on this difference.
    static std::shared_ptr<KSLayoutElement> in(const std::string& identifier, KSLayoutRole role) {
        return KSWorkspaceApplication::applicationEntityGenerator()(identifier)->layoutElementForRole(role);
    }
    // The primary element is in every layout. Without a style there is no side element, the side
    // state stays at its initial value and the width argument has no effect.
    std::shared_ptr<KSMainDisplayLayoutState>
    state(bool crumb, std::optional<KSSideAppPresentationStyle> style,
          KSSideAppPresentationWidth width = KSSideAppPresentationWidth::Narrow,
          TKInterfaceOrientation orientation = TKInterfaceOrientation::Portrait) const {
        std::vector<std::shared_ptr<KSLayoutElement>> elements{in(kPrimary, KSLayoutRole::Primary)};
        auto side = KSSideAppState::initialState();
        if (style) {
            elements.push_back(in(kSide, KSLayoutRole::Side));
            side->setSideAppIdentifier(kSide);
            side->setPresentationStyle(*style);
            side->setPresentationWidth(width);
        }
        if (crumb) {
            elements.push_back(in(kCrumb, KSLayoutRole::Breadcrumb));
        }
        return std::make_shared<KSMainDisplayLayoutState>(std::move(elements),
                                                          std::make_shared<KSBreadcrumbState>(std::vector<std::string>{}),
                                                          side, nullptr, orientation, environment);
    }
    Rect frameOf(const std::string& identifier, const std::shared_ptr<KSLayoutState>& layout) const {
        return controller->referenceFrameForIdentifierInLayoutState(identifier, layout);
    }
    // Two halves share the width with a gap of 10 between them, rounded to the screen's scale: a
    // width of 768 gives (768 - 10) * 0.5 = 379.
    double half() const {
        return RoundToScale((reference.width - 10) * 0.5, TKScreen::mainScreen()->scale());
    }

    KSMainDisplayLayoutState::Environment environment;
    std::shared_ptr<KSMainDisplaySceneLayoutViewController> controller;
    Size reference;
};

using Style = KSSideAppPresentationStyle;
using Width = KSSideAppPresentationWidth;

TEST_F(KSMainDisplaySceneLayoutViewControllerTests, RolesAreLaidOutForEverySideAndBreadcrumbConfiguration) {
    const double W = reference.width;
    const double H = reference.height;
    const double hw = half();
    // An empty side or breadcrumb frame means that nothing is checked for that role, not that the
    // role is expected to be missing from the layout.
    struct Case {
        const char* name;
        std::int64_t deviceClass;
        bool crumb;
        std::optional<Style> style;
        Width width;
        Rect primary;
        std::optional<Rect> side;
        std::optional<Rect> crumbFrame;
    };
    // With W = 768 and hw = 379, the pinned half case puts the side at 389 and gives the primary
    // 768 - 379 - 10 = 379, leaving the gap from 379 to 389. An overlay takes nothing from the
    // primary. A breadcrumb moves the primary right by 64: on a tablet it also becomes 64
    // narrower, on a phone it keeps its full width and runs past the edge.
    const std::vector<Case> cases{
        {"primary alone", 0, false, std::nullopt, Width::Narrow, {{0, 0}, {W, H}}, std::nullopt, std::nullopt},
        {"breadcrumb, tablet", 2, true, std::nullopt, Width::Narrow, {{64, 0}, {W - 64, H}}, std::nullopt,
         Rect{{0, 0}, {W, H}}},
        {"breadcrumb, phone", 0, true, std::nullopt, Width::Narrow, {{64, 0}, {W, H}}, std::nullopt,
         Rect{{0, 0}, {W, H}}},
        {"overlay, narrow", 2, false, Style::Overlay, Width::Narrow, {{0, 0}, {W, H}}, Rect{{W - D, 0}, {D, H}},
         std::nullopt},
        {"overlay, half", 2, false, Style::Overlay, Width::HalfScreen, {{0, 0}, {W, H}},
         Rect{{W - hw, 0}, {hw, H}}, std::nullopt},
        {"pinned, narrow", 2, false, Style::Pinned, Width::Narrow, {{0, 0}, {W - D - 10, H}},
         Rect{{W - D, 0}, {D, H}}, std::nullopt},
        {"pinned, half", 2, false, Style::Pinned, Width::HalfScreen, {{0, 0}, {W - hw - 10, H}},
         Rect{{W - hw, 0}, {hw, H}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SWPlatform::sharedInstance()->setDeviceClass(c.deviceClass);
        const auto layout = state(c.crumb, c.style, c.width);
        EXPECT_EQ(frameOf(kPrimary, layout), c.primary);
        if (c.side) {
            EXPECT_EQ(frameOf(kSide, layout), *c.side);
        }
        if (c.crumbFrame) {
            EXPECT_EQ(frameOf(kCrumb, layout), *c.crumbFrame);
            // The breadcrumb's frame covers the whole display, but the primary lies over all of it
            // except the first 64 points, and the visible frame is that strip.
            const auto crumb = layout->elementWithIdentifier(kCrumb);
            EXPECT_EQ(controller->visibleReferenceFrameForElementInLayoutState(*crumb, layout),
                      (Rect{{0, 0}, {64, H}}));
        }
    }
}

TEST_F(KSMainDisplaySceneLayoutViewControllerTests, ReferenceGeometryFollowsTheOrientationAndTheElement) {
    // In landscape the pinned primary and the side split the long side; the
    // reference frames come back in the portrait space.
    SWPlatform::sharedInstance()->setDeviceClass(2);
    const auto landscape = state(false, Style::Pinned, Width::Narrow, TKInterfaceOrientation::LandscapeRight);
    // The reference size is in portrait, so its height is the long side that the two elements
    // share in landscape.
    const double W = reference.height;
    const Rect side = frameOf(kSide, landscape);
    const Rect primary = frameOf(kPrimary, landscape);
    // The landscape width D comes back as a portrait height, and the short side of the display
    // becomes the width.
    EXPECT_EQ(side.size, (Size{reference.width, D}));
    EXPECT_EQ(primary.size, (Size{reference.width, W - D - 10}));
    // Accepts either direction of the turn. With W = 1024 and D = 320, a side element at y = 0
    // needs the primary at 330; otherwise the side element itself must start at 704.
    EXPECT_EQ(side.origin.y == 0 ? primary.origin.y : side.origin.y, side.origin.y == 0 ? D + 10 : W - D)
        << "the side and the primary do not overlap";
    // Bounds have the size of the frame but start at zero, wherever the element lies.
    EXPECT_EQ(controller->referenceBoundsForIdentifierInLayoutState(kSide, landscape),
              (Rect{{0, 0}, {reference.width, D}}));

    // An identifier that is not in the layout gets the whole display; so
    // does a suspended entity, even while its element is still there.
    const auto portrait = state(false, Style::Pinned);
    EXPECT_EQ(frameOf("com.example.absent", portrait), (Rect{{0, 0}, reference}));
    const auto entity = KSWorkspaceApplication::applicationEntityGenerator()(kSide);
    // Taken before the flag is set, to show that the entity first gets its element's size and that
    // the flag alone causes the change below.
    EXPECT_EQ(controller->referenceBoundsForEntityInLayoutState(*entity, portrait).size, (Size{D, reference.height}));
    entity->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingSuspended);
    EXPECT_EQ(controller->referenceBoundsForEntityInLayoutState(*entity, portrait), (Rect{{0, 0}, reference}));
}

TEST_F(KSMainDisplaySceneLayoutViewControllerTests, HiddenElementsMovePastTheirEdge) {
    const auto layout = state(true, Style::Pinned);
    const Rect frame{{0, 0}, {100, 200}};
    // Starting from the identity, the image of the origin is simply the distance by which the
    // element is moved.
    const auto moved = [&](KSLayoutRole role, const KSLayoutState& in) {
        return controller
            ->transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(role, frame,
                                                                                   AffineTransform::identity(), in)
            .applyToPoint({0, 0});
    };
    // The side moves right by its width and the gap, 100 + 10 = 110, so that the gap leaves the
    // display too. The primary moves left by its width of 100. The breadcrumb moves by its visible
    // 64 and not by the width of the frame.
    EXPECT_EQ(moved(KSLayoutRole::Side, *layout), (Point{110, 0}));
    EXPECT_EQ(moved(KSLayoutRole::Primary, *layout), (Point{-100, 0}));
    EXPECT_EQ(moved(KSLayoutRole::Breadcrumb, *layout), (Point{-64, 0}));
    const auto landscape = state(true, Style::Pinned, Width::Narrow, TKInterfaceOrientation::LandscapeRight);
    // In landscape the same edges lie along the portrait y axis, so the movement turns with them,
    // and the side now uses the frame's height: 200 + 10 = 210.
    EXPECT_EQ(moved(KSLayoutRole::Breadcrumb, *landscape), (Point{0, -64}));
    EXPECT_EQ(moved(KSLayoutRole::Side, *landscape), (Point{0, 210}));
}

TEST_F(KSMainDisplaySceneLayoutViewControllerTests, OnlyASideOverlayDimsWhatLiesUnderIt) {
    for (const Style style : {Style::Overlay, Style::Pinned}) {
        SCOPED_TRACE(static_cast<int>(style));
        const auto layout = state(true, style);
        const bool overlay = style == Style::Overlay;
        EXPECT_EQ(KSLayoutShowsSideOverlay(*layout), overlay);
        const auto dimming = [&](KSLayoutRole role) {
            return controller->dimmingLevelForElementInLayout(*layout->elementWithRole(role), *layout);
        };
        // Levels add up from the top down: an overlay dims the primary once and the breadcrumb,
        // which lies under both, twice. With a pinned side element only the primary lies over the
        // breadcrumb, so the levels are 0 and 1.
        EXPECT_EQ(dimming(KSLayoutRole::Primary), overlay ? 1 : 0);
        EXPECT_EQ(dimming(KSLayoutRole::Side), 0);
        EXPECT_EQ(dimming(KSLayoutRole::Breadcrumb), overlay ? 2 : 1);
        // An equal element that is not the layout's own side element is dimmed too.
        const auto equalSide = in(kSide, KSLayoutRole::Side);
        // The exemption from dimming goes by object identity, so callers must pass the element
        // taken from the layout itself and not one rebuilt from its identifier.
        EXPECT_EQ(controller->dimmingLevelForElementInLayout(*equalSide, *layout), overlay ? 1 : 0);
    }
    EXPECT_FALSE(KSLayoutShowsSideOverlay(*state(false, std::nullopt)));
}

TEST_F(KSMainDisplaySceneLayoutViewControllerTests, AnchorEdgesTurnWithTheInterface) {
    using E = KSAnchorEdge;
    // The second argument swaps left and right. A role that has no edge on this display gives an
    // empty optional, which callers have to handle.
    EXPECT_EQ(KSMainDisplaySceneLayoutViewController::anchorEdgeForLayoutRole(KSLayoutRole::Side, false), E::Right);
    EXPECT_EQ(KSMainDisplaySceneLayoutViewController::anchorEdgeForLayoutRole(KSLayoutRole::Side, true), E::Left);
    EXPECT_EQ(KSMainDisplaySceneLayoutViewController::anchorEdgeForLayoutRole(KSLayoutRole::Primary, true), E::Right);
    EXPECT_EQ(KSMainDisplaySceneLayoutViewController::anchorEdgeForLayoutRole(KSLayoutRole::ExternalInactiveSide,
                                                                               false),
              std::nullopt);
    struct Case {
        E edge;
        TKInterfaceOrientation orientation;
        E expected;
    };
    // LandscapeRight moves an edge one step clockwise (left to top, top to right, right to
    // bottom), LandscapeLeft one step the other way, and upside down gives the opposite edge. This
    // agrees with the hiding test, where the side element leaves by the bottom in LandscapeRight.
    for (const Case& c : std::vector<Case>{{E::Left, TKInterfaceOrientation::Portrait, E::Left},
                                           {E::Left, TKInterfaceOrientation::PortraitUpsideDown, E::Right},
                                           {E::Left, TKInterfaceOrientation::LandscapeRight, E::Top},
                                           {E::Left, TKInterfaceOrientation::LandscapeLeft, E::Bottom},
                                           {E::Right, TKInterfaceOrientation::LandscapeRight, E::Bottom},
                                           {E::Right, TKInterfaceOrientation::LandscapeLeft, E::Top},
                                           {E::Top, TKInterfaceOrientation::LandscapeRight, E::Right},
                                           {E::Bottom, TKInterfaceOrientation::PortraitUpsideDown, E::Top}}) {
        EXPECT_EQ(KSMainDisplaySceneLayoutViewController::convertAnchorEdgeToLayoutOrientation(c.edge, c.orientation),
                  c.expected);
    }
}

} // namespace
