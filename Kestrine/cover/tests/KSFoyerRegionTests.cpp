/*
 * Checks regions, which are rectangles measured in some view or other space, and the presentations
 * that gather them for one space. The fixture builds one root view; tests add child views or bare
 * extents to it, put the resulting regions into a presentation and question that. A region that
 * comes from a child view is converted to the root's coordinates on the way in, while one already
 * measured in the root goes in as it is. The last tests leave presentations aside and look at the
 * role stored on a view and at touches on a cover view.
 */
#include "cover/KSFoyerPresentation.h"
#include "cover/KSFoyerRegion.h"
#include "cover/KSFoyerViewBase.h"

#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A 400 x 600 space holding views at known places.
class KSFoyerRegionTests : public testing::Test {
protected:
    // The space holds the view as well as the caller does, so a test that wants a view gone has to
    // take it out of its superview and also drop its own pointer.
    std::shared_ptr<TKView> addView(const Rect& frame) {
        auto view = std::make_shared<TKView>(frame);
        space->addSubview(view);
        return view;
    }

    // The extent is given in the space's own coordinates, so a presentation of the same space
    // takes the region without converting it. The role setter returns the region, which allows the
    // chain.
    std::shared_ptr<KSFoyerRegion> regionInSpace(const Rect& extent, KSFoyerRegionRole role) {
        return KSFoyerRegion::regionForCoordinateSpaceWithExtent(space, extent)->role(role);
    }

    // The test framework builds a new fixture for each test, so views added by one test are not
    // there for the next.
    std::shared_ptr<TKView> space = std::make_shared<TKView>(Rect::make(0, 0, 400, 600));
};

// The region belongs to a view at y 100 to 150. Its extent is the view's bounds, so it starts at
// 0, 0 and not at the frame's origin.
TEST_F(KSFoyerRegionTests, ARegionOfAViewCoversItsBoundsAndNeverHitsItself) {
    const auto view = addView(Rect::make(0, 100, 400, 50));
    const auto region = KSFoyerRegion::regionForCoordinateSpace(view);
    EXPECT_EQ(region->extent(), Rect::make(0, 0, 400, 50));
    EXPECT_EQ(region->role(), KSFoyerRegionRole::None);
    EXPECT_EQ(region->coordinateSpace(), view);
    EXPECT_EQ(region->identity(), view);
    // The view overlaps its own region completely; it is left out because it is the region's
    // identity. Without this rule a view looking for what lies over it would find itself.
    EXPECT_FALSE(region->intersectsCoordinateSpace(view));
    // This view spans y 120 to 130, inside the region's 100 to 150. The next one starts at y 150,
    // where the region ends: a shared edge is no intersection.
    EXPECT_TRUE(region->intersectsCoordinateSpace(addView(Rect::make(10, 120, 10, 10))));
    EXPECT_FALSE(region->intersectsCoordinateSpace(addView(Rect::make(10, 150, 10, 10))));
    // The new view has the same frame as the one that was hit above, so the hidden mark alone
    // makes the difference.
    region->setHidden(true);
    EXPECT_FALSE(region->intersectsCoordinateSpace(addView(Rect::make(10, 120, 10, 10))));

    // A view without size yields a null extent, which meets nothing, not even the space that
    // contains the view.
    const auto empty = KSFoyerRegion::regionForCoordinateSpace(addView(Rect::make(10, 10, 0, 0)));
    EXPECT_TRUE(empty->extent().isNull());
    EXPECT_FALSE(empty->intersectsCoordinateSpace(space));
    EXPECT_EQ(KSFoyerRegion::regionForCoordinateSpace(nullptr), nullptr);
}

TEST_F(KSFoyerRegionTests, ARegionIsASpaceThatConvertsThroughItsOwnAndGivesZerosOnceItIsGone) {
    // Not const, because the test later has to give up its pointer to let the view die.
    auto view = addView(Rect::make(50, 60, 100, 100));
    const auto region = KSFoyerRegion::regionForCoordinateSpaceWithExtent(view, Rect::make(10, 10, 20, 20));
    EXPECT_EQ(region->bounds(), Rect::make(10, 10, 20, 20));
    // The extent starts at 10, 10 inside a view at 50, 60, which gives 60, 70 in the space.
    EXPECT_EQ(region->convertRectToCoordinateSpace(region->bounds(), *space), Rect::make(60, 70, 20, 20));
    // Points of a region count from the origin of its underlying view, not from the corner of its
    // extent: 0, 0 lands on 50, 60 and not on 60, 70.
    EXPECT_EQ(space->convertPointFromCoordinateSpace({0, 0}, *region), (Point{50, 60}));

    // A region can itself serve as the space of another. The inner one takes over the extent 10,
    // 10, 20, 20, and converting it goes through the outer region and the view to the same 60, 70.
    const auto inRegion = KSFoyerRegion::regionForCoordinateSpace(region);
    EXPECT_TRUE(KSFoyerPresentation::presentationWithCoordinateSpace(space)->bounds() == space->bounds());
    const auto converted = inRegion->convertedRegionForCoordinateSpace(space);
    EXPECT_EQ(converted->extent(), Rect::make(60, 70, 20, 20));

    // After both references are gone the region has no space left, which shows that it does not
    // keep the view alive. Conversions then give a zero point, and nothing intersects it.
    view->removeFromSuperview();
    view.reset();
    EXPECT_EQ(region->coordinateSpace(), nullptr);
    EXPECT_EQ(region->convertPointToCoordinateSpace({5, 5}, *space), Point());
    EXPECT_FALSE(region->intersectsCoordinateSpace(space));
}

TEST_F(KSFoyerRegionTests, ConvertingOrCopyingDropsTheHiddenMark) {
    const auto view = addView(Rect::make(0, 100, 400, 50));
    const auto region = KSFoyerRegion::regionForCoordinateSpace(view)->role(KSFoyerRegionRole::Content);
    region->setHidden(true);
    region->setReservedForHorizontalScrolling(true);
    region->setProvider(view);

    // The region is measured in the view and the presentation in the space, so adding it stores a
    // converted region: a new object, moved from y 0 to y 100, that keeps the role's companions
    // but is visible again.
    const auto presentation = KSFoyerPresentation::presentationWithCoordinateSpace(space);
    presentation->addRegion(region);
    const auto& added = presentation->regions().front();
    EXPECT_NE(added, region);
    EXPECT_FALSE(added->isHidden());
    EXPECT_EQ(added->extent(), Rect::make(0, 100, 400, 50));
    EXPECT_EQ(added->identity(), view);
    EXPECT_EQ(added->provider(), view);
    EXPECT_TRUE(added->isReservedForHorizontalScrolling());
    EXPECT_EQ(added->identifier(), region->identifier());

    // A plain copy loses the provider as well, unlike the conversion above. Equality looks at the
    // hidden mark but not at the provider: the two become equal as soon as the original is shown
    // again, though their providers still differ.
    const auto copy = region->copy();
    EXPECT_FALSE(copy->isHidden());
    EXPECT_EQ(copy->provider(), nullptr);
    EXPECT_FALSE(copy->isEqual(*region));
    region->setHidden(false);
    EXPECT_TRUE(copy->isEqual(*region));
    // The expected hash is just the role's number; the extent does not show in it, so regions of
    // one role can share a hash without being equal.
    EXPECT_EQ(copy->hash(), static_cast<std::size_t>(KSFoyerRegionRole::Content));

    // This region already lives in the presentation's space, so the very same object is stored. A
    // hidden mark set on such a region therefore survives being added.
    const auto inSpace = regionInSpace(Rect::make(0, 0, 1, 1), KSFoyerRegionRole::Accessory);
    presentation->addRegion(inSpace);
    EXPECT_EQ(presentation->regions().back(), inSpace);
}

// Down the space lie the artwork at y 50 to 90, the list at 100 to 400 and the text at 450 to 470.
// They are added in another order, list first, to show that results follow the order of adding and
// not the position.
TEST_F(KSFoyerRegionTests, APresentationSelectsByRoleAndFindsRegionsOverASpace) {
    const auto presentation = KSFoyerPresentation::presentationWithCoordinateSpace(space);
    presentation->setIdentifier("test");
    const auto list = addView(Rect::make(0, 100, 400, 300));
    const auto text = addView(Rect::make(0, 450, 400, 20));
    const auto artwork = addView(Rect::make(0, 50, 400, 40));
    presentation->addRegions(
        {KSFoyerRegion::regionForCoordinateSpace(list)->role(KSFoyerRegionRole::Content),
         KSFoyerRegion::regionForCoordinateSpace(text)->role(KSFoyerRegionRole::Accessory),
         KSFoyerRegion::regionForCoordinateSpace(artwork)->role(KSFoyerRegionRole::Content)});
    ASSERT_EQ(presentation->regions().size(), 3u);
    EXPECT_EQ(presentation->regions()[0]->extent(), list->frame());
    EXPECT_EQ(presentation->regions()[0]->coordinateSpace(), space);

    // A role that no region has gives an empty presentation, not null.
    EXPECT_TRUE(presentation->presentationForRole(KSFoyerRegionRole::None)->regions().empty());
    const auto content = presentation->presentationForRole(KSFoyerRegionRole::Content);
    ASSERT_EQ(content->regions().size(), 2u);
    EXPECT_EQ(content->regions()[0]->identity(), list);
    EXPECT_EQ(content->regions()[1]->identity(), artwork);
    EXPECT_EQ(content->identifier(), "test");
    EXPECT_EQ(content->coordinateSpace(), space);

    const auto overList = addView(Rect::make(10, 200, 10, 10));
    EXPECT_EQ(presentation->firstRegionIntersectingCoordinateSpace(overList)->identity(), list);
    // The list's own region is skipped by identity, and neither the artwork, ending at 90, nor the
    // text, starting at 450, reaches into 100 to 400.
    EXPECT_EQ(presentation->firstRegionIntersectingCoordinateSpace(list), nullptr);
    // With both content regions excluded the text is left, and it lies far below the view at y
    // 200.
    EXPECT_EQ(presentation->firstRegionIntersectingCoordinateSpaceExcludingRegionsWithRole(
                  overList, KSFoyerRegionRole::Content),
              nullptr);
    EXPECT_EQ(presentation->firstRegionIntersectingCoordinateSpace(nullptr), nullptr);
    // The regions handed out here are equal to the stored ones but are separate objects.
    const auto everything = presentation->regionsIntersectingCoordinateSpace(space);
    ASSERT_EQ(everything.size(), 3u);
    EXPECT_NE(everything[1], presentation->regions()[1]);
    EXPECT_TRUE(everything[1]->isEqual(*presentation->regions()[1]));
    EXPECT_TRUE(presentation->intersectsCoordinateSpace(space));
    // The lowest region ends at y 470, so a view starting at 500 meets none.
    EXPECT_FALSE(presentation->intersectsCoordinateSpace(addView(Rect::make(0, 500, 400, 50))));
}

TEST_F(KSFoyerRegionTests, SuggestedInsetsKeepClearOfContentAboveAndAccessoriesBelow) {
    // The frame spans x 100 to 300 over the full height of 600, so a bottom inset is 600 less the
    // top of the accessory.
    const Rect frame = Rect::make(100, 0, 200, 600);
    struct Case {
        std::string name;
        std::vector<std::pair<Rect, KSFoyerRegionRole>> regions;
        EdgeInsets insets;
    };
    // Insets read top, left, bottom, right. Content ending at y 100 gives top 100, and an
    // accessory starting at 500 gives bottom 600 - 500 = 100. An accessory at 80 lies above the
    // content's end at 100 and adds nothing. Content at x 0 to 50 misses the frame, yet the
    // accessory at x 300, which just touches the frame's right edge, still counts: 600 - 520 = 80.
    const Case cases[] = {
        {"none", {}, {0, 0, 0, 0}},
        {"content above, accessory below",
         {{Rect::make(0, 0, 400, 100), KSFoyerRegionRole::Content},
          {Rect::make(0, 500, 400, 60), KSFoyerRegionRole::Accessory}},
         {100, 0, 100, 0}},
        {"an accessory above the content is ignored",
         {{Rect::make(0, 0, 400, 100), KSFoyerRegionRole::Content},
          {Rect::make(0, 80, 400, 10), KSFoyerRegionRole::Accessory}},
         {100, 0, 0, 0}},
        {"content beside the frame is ignored",
         {{Rect::make(0, 0, 50, 300), KSFoyerRegionRole::Content},
          {Rect::make(300, 520, 50, 10), KSFoyerRegionRole::Accessory}},
         {0, 0, 80, 0}},
        {"overlays take no part", {{Rect::make(0, 0, 400, 600), KSFoyerRegionRole::Overlay}}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto presentation = KSFoyerPresentation::presentationWithCoordinateSpace(space);
        for (const auto& [extent, role] : c.regions) {
            presentation->addRegion(regionInSpace(extent, role));
        }
        EXPECT_EQ(presentation->suggestedInsetsForPreferredContentFrame(frame), c.insets) << c.name;
    }

    // Hidden content must not push the frame down: the top inset stays 0, where the same content
    // gave 100 above. The mark is still there after adding because the region is already in the
    // presentation's space.
    const auto presentation = KSFoyerPresentation::presentationWithCoordinateSpace(space);
    const auto hidden = regionInSpace(Rect::make(0, 0, 400, 100), KSFoyerRegionRole::Content);
    hidden->setHidden(true);
    presentation->addRegion(hidden);
    presentation->addRegion(regionInSpace(Rect::make(0, 500, 400, 60), KSFoyerRegionRole::Accessory));
    EXPECT_EQ(presentation->suggestedInsetsForPreferredContentFrame(frame), (EdgeInsets{0, 0, 100, 0}));
}

TEST_F(KSFoyerRegionTests, PresentationsCompareByIdentifierAndRegionsInOrder) {
    const auto a = regionInSpace(Rect::make(0, 0, 10, 10), KSFoyerRegionRole::Content);
    const auto b = regionInSpace(Rect::make(0, 20, 10, 10), KSFoyerRegionRole::Accessory);
    const auto first = KSFoyerPresentation::presentationWithCoordinateSpace(space);
    first->setIdentifier("p");
    first->addRegions({a, b});
    // The copy is shallow: it has its own list but shares the region objects, as the check on the
    // first one shows.
    const auto second = first->copy();
    EXPECT_TRUE(first->isEqual(*second));
    EXPECT_EQ(second->regions().front(), a);
    // The coordinate space takes no part in the comparison.
    second->setCoordinateSpace(nullptr);
    EXPECT_TRUE(first->isEqual(*second));

    const auto reversed = KSFoyerPresentation::presentationWithCoordinateSpace(space);
    reversed->setIdentifier("p");
    reversed->addRegions({b, a});
    EXPECT_FALSE(first->isEqual(*reversed));

    // A presentation without an identifier equals nothing, not even its own copy with the same
    // regions.
    const auto unnamed = first->copy();
    unnamed->setIdentifier(std::nullopt);
    EXPECT_FALSE(unnamed->isEqual(*unnamed->copy()));
    EXPECT_NE(first->description().find("identifier = p; regions = 2"), std::string::npos)
        << first->description();
}

TEST_F(KSFoyerRegionTests, ViewsCarryARoleAndOnlyCoverViewsAreCoverViews) {
    const auto plain = addView(Rect::make(0, 0, 10, 10));
    EXPECT_EQ(foyerRegionRole(*plain), KSFoyerRegionRole::None);
    EXPECT_FALSE(foyerRegionIsReservedForHorizontalScrolling(*plain));
    EXPECT_FALSE(isFoyerView(*plain));
    setFoyerRegionRole(*plain, KSFoyerRegionRole::Overlay);
    setFoyerRegionReservedForHorizontalScrolling(*plain, true);
    EXPECT_EQ(foyerRegionRole(*plain), KSFoyerRegionRole::Overlay);
    EXPECT_TRUE(foyerRegionIsReservedForHorizontalScrolling(*plain));
    // The role is kept per view, so a new view with the same frame starts without one.
    EXPECT_EQ(foyerRegionRole(*addView(Rect::make(0, 0, 10, 10))), KSFoyerRegionRole::None);

    // A cover view is its own presentation space and offers one region that covers its bounds.
    const auto coverView = std::make_shared<KSFoyerViewBase>(Rect::make(0, 0, 30, 40));
    EXPECT_TRUE(isFoyerView(*coverView));
    EXPECT_EQ(coverView->presentationCoordinateSpace(), coverView);
    const auto regions = coverView->presentationRegions();
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions.front()->extent(), Rect::make(0, 0, 30, 40));
    EXPECT_EQ(regions.front()->identity(), coverView);
    // The value 4 has no role of its own and must still give a text.
    EXPECT_EQ(KSFoyerRegionRoleDescription(static_cast<KSFoyerRegionRole>(4)), "(unknown)");
}

// A point that meets just the cover view gives no view, which lets the touch go on to whatever
// lies beneath. The point 15, 15 falls in the button's 10 to 30 and is answered by the button.
TEST_F(KSFoyerRegionTests, TouchesPassThroughACoverViewButReachItsSubviews) {
    const auto coverView = std::make_shared<KSFoyerViewBase>(Rect::make(0, 0, 100, 100));
    const auto button = std::make_shared<TKView>(Rect::make(10, 10, 20, 20));
    coverView->addSubview(button);
    EXPECT_EQ(coverView->hitTestWithEvent({50, 50}, nullptr), nullptr);
    EXPECT_EQ(coverView->hitTestWithEvent({15, 15}, nullptr), button);
}

} // namespace
