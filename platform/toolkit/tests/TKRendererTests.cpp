#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKBezierPath.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "graphics/TKPixelSurface.h"
#include "graphics/TKQuickReduction.h"
#include "graphics/TKResampledImages.h"
#include "graphics/TKTextLayout.h"
#include "graphics/Transform3D.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBasicAnimation.h"
#include "toolkit/TKDistanceFieldLayer.h"
#include "toolkit/TKFrozenLayerTree.h"
#include "toolkit/TKGlintyStringView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayerFilter.h"
#include "toolkit/TKLayerHost.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKRendererTestApi.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKVibrantLayer.h"
#include "toolkit/TKVibrantSettings.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKWindowList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kScale = 2;

std::shared_ptr<const TKColor> rgba(double red, double green, double blue, double alpha = 1) {
    return TKColor::withRedGreenBlueAlpha(red, green, blue, alpha);
}

std::shared_ptr<TKLayer> layerWithFrameColor(const Rect& frame, std::shared_ptr<const TKColor> color) {
    auto layer = std::make_shared<TKLayer>();
    layer->setFrame(frame);
    layer->setBackgroundColor(std::move(color));
    return layer;
}

std::shared_ptr<TKView> viewWithFrameColor(const Rect& frame, std::shared_ptr<const TKColor> color) {
    auto view = std::make_shared<TKView>(frame);
    view->setBackgroundColor(std::move(color));
    return view;
}

void expectMatchesGolden(const TKPixelSurface& surface, const std::string& name) {
    const std::string path = FileManager::join(TestEnvironment::sourceDirectory(),
                                               "platform/toolkit/tests/golden/" + name + ".png");
    const TKGoldenImage::Comparison comparison =
        TKGoldenImage::compareWithGoldenFile(surface.pixelBuffer(), path);
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

// The pixel under a point, at kScale.
TKPixel pixelAtPoint(const TKPixelSurface& surface, double x, double y) {
    return surface.pixelBuffer().pixelAt(int(x * kScale), int(y * kScale));
}

std::vector<std::uint8_t> bytesOf(const TKPixelSurface& surface) {
    const TKPixelBuffer& pixels = surface.pixelBuffer();
    return {pixels.data(), pixels.data() + pixels.byteCount()};
}

// A slice of a pie from twelve o'clock, clockwise, over a faint full circle.
class PieView : public TKView {
public:
    PieView(const Rect& frame, double fraction) : TKView(frame), _fraction(fraction) {}
    int drawCount = 0;

    void drawRect(const Rect& rect) override {
        ++drawCount;
        auto context = TKGraphicsGetCurrentContext();
        const Point centre{rect.midX(), rect.midY()};
        const double radius = std::min(rect.width(), rect.height()) / 2 - 4;
        context->setFillColor(TKColor(0.9, 1));
        context->addEllipseInRect(Rect::make(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius));
        context->fillPath();
        auto slice = TKBezierPath::bezierPath();
        slice->moveToPoint(centre);
        const double start = -std::numbers::pi / 2;
        slice->addArcWithCenterRadiusStartAngleEndAngleClockwise(
            centre, radius, start, start + 2 * std::numbers::pi * _fraction, true);
        slice->closePath();
        context->setFillColor(TKColor(0.95, 0.55, 0.1, 1));
        slice->fill();
    }

protected:
    bool _drawsContent() const override { return true; }

private:
    double _fraction;
};

} // namespace

TEST(TKRendererTests, RoundedClippedGroupOpacityTree) {
    auto root = layerWithFrameColor(Rect::make(0, 0, 100, 100), TKColor::whiteColor());
    auto card = layerWithFrameColor(Rect::make(10, 10, 80, 80), rgba(0.2, 0.4, 0.9));
    card->setCornerRadius(18);
    card->setMasksToBounds(true);
    card->setBorderWidth(3);
    card->setBorderColor(rgba(0.1, 0.1, 0.3));
    card->setOpacity(0.6);
    // Overlapping children: as one group the overlap shows only the front one.
    card->addSublayer(layerWithFrameColor(Rect::make(40, 40, 50, 50), rgba(0.9, 0.1, 0.1)));
    card->addSublayer(layerWithFrameColor(Rect::make(20, 20, 40, 40), rgba(0.1, 0.8, 0.2)));
    auto turned = layerWithFrameColor(Rect::make(-10, 50, 40, 16), rgba(1, 0.8, 0));
    turned->setAffineTransform(AffineTransform::makeRotation(std::numbers::pi / 6));
    card->addSublayer(turned);
    root->addSublayer(card);

    auto surface = TKRenderer::surfaceWithLayerScale(root, kScale);
    ASSERT_NE(surface, nullptr);
    expectMatchesGolden(*surface, "rounded-clipped-group-opacity");
    // The corner outside the radius stays white; where the children overlap
    // the front child alone shows at 0.6 over white.
    EXPECT_EQ(pixelAtPoint(*surface, 11, 11), (TKPixel{255, 255, 255, 255}));
    const TKPixel overlap = pixelAtPoint(*surface, 55, 55);
    const TKPixel greenOnly = pixelAtPoint(*surface, 35, 35);
    EXPECT_NEAR(overlap.red, greenOnly.red, 2);
    EXPECT_NEAR(overlap.green, greenOnly.green, 2);
}

TEST(TKRendererTests, EachBlendModeInAStrip) {
    const std::vector<std::string> filters{TKCompositingFilterSourceOver, TKCompositingFilterMultiply,
                                           TKCompositingFilterScreen,     TKCompositingFilterOverlay,
                                           TKCompositingFilterColorDodge, TKCompositingFilterPlusLighter,
                                           TKCompositingFilterPlusDarker};
    const double column = 20;
    auto root =
        layerWithFrameColor(Rect::make(0, 0, column * double(filters.size()), 40), TKColor::whiteColor());
    for (std::size_t index = 0; index < filters.size(); ++index) {
        const double x = column * double(index);
        root->addSublayer(layerWithFrameColor(Rect::make(x, 0, column, 20), rgba(0.9, 0.5, 0.2)));
        root->addSublayer(layerWithFrameColor(Rect::make(x, 20, column, 20), rgba(0.2, 0.3, 0.4)));
        auto top = layerWithFrameColor(Rect::make(x + 3, 8, column - 6, 24), rgba(0.3, 0.6, 0.9, 0.85));
        top->setCompositingFilter(filters[index]);
        root->addSublayer(top);
    }
    auto surface = TKRenderer::surfaceWithLayerScale(root, kScale);
    ASSERT_NE(surface, nullptr);
    expectMatchesGolden(*surface, "blend-modes");
    // Multiply darkens and screen lightens what is below.
    EXPECT_LT(pixelAtPoint(*surface, 30, 12).red, pixelAtPoint(*surface, 10, 12).red);
    EXPECT_GT(pixelAtPoint(*surface, 50, 28).green, pixelAtPoint(*surface, 50, 38).green);
}

TEST(TKRendererTests, BackdropBlursAndTintsWhatLiesBelow) {
    auto root = viewWithFrameColor(Rect::make(0, 0, 100, 100), TKColor::whiteColor());
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            if ((row + column) % 2 == 0) {
                root->addSubview(
                    viewWithFrameColor(Rect::make(column * 10, row * 10, 10, 10), rgba(0.1, 0.2, 0.6)));
            }
        }
    }
    auto backdrop = std::make_shared<TKBackdropView>(Rect::make(20, 20, 60, 60));
    backdrop->setBlurRadius(4);
    backdrop->setTintColor(TKColor::withWhiteAlpha(1, 0.3));
    backdrop->layer()->setCornerRadius(12);
    root->addSubview(backdrop);

    auto surface = TKRenderer::surfaceWithLayerScale(root->layer(), kScale);
    ASSERT_NE(surface, nullptr);
    expectMatchesGolden(*surface, "backdrop-blur");
    // Inside the backdrop the checks are smoothed into one another; outside they stay sharp.
    const TKPixel dark = pixelAtPoint(*surface, 45, 45);
    const TKPixel light = pixelAtPoint(*surface, 55, 45);
    EXPECT_LT(std::abs(int(dark.red) - int(light.red)), 60);
    EXPECT_EQ(pixelAtPoint(*surface, 5, 5), (TKPixel{25, 51, 153, 255}));
}

namespace {

// A board of checks under a backdrop with a blur wide enough to be made at a
// quarter of the pixels, the square at (40, 40) in `square`'s colour.
std::shared_ptr<TKView> boardUnderAWideBlur(std::shared_ptr<const TKColor> square) {
    auto root = viewWithFrameColor(Rect::make(0, 0, 100, 100), TKColor::whiteColor());
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            if ((row + column) % 2 == 0) {
                root->addSubview(viewWithFrameColor(Rect::make(column * 10, row * 10, 10, 10),
                                                    row == 4 && column == 4 ? square : rgba(0.1, 0.2, 0.6)));
            }
        }
    }
    auto backdrop = std::make_shared<TKBackdropView>(Rect::make(20, 20, 60, 60));
    backdrop->setBlurRadius(8);
    root->addSubview(backdrop);
    return root;
}

} // namespace

// The blur of what lies below a backdrop is kept while that stays as it was;
// a change below shows through it at once, as a new picture of it shows.
TEST(TKRendererTests, AChangeUnderABackdropShowsThroughItsKeptBlur) {
    const auto root = boardUnderAWideBlur(rgba(0.1, 0.2, 0.6));
    const auto before = TKRenderer::surfaceWithLayerScale(root->layer(), kScale);
    ASSERT_NE(before, nullptr);
    const auto again = TKRenderer::surfaceWithLayerScale(root->layer(), kScale);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(bytesOf(*again) == bytesOf(*before)) << "nothing changed below";

    const auto square = root->subviews()[22];
    ASSERT_EQ(square->frame(), Rect::make(40, 40, 10, 10));
    square->setBackgroundColor(rgba(1, 0.9, 0));
    const auto after = TKRenderer::surfaceWithLayerScale(root->layer(), kScale);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(pixelAtPoint(*after, 45, 45), pixelAtPoint(*before, 45, 45)) << "the yellow square shows through";
    const auto fresh = TKRenderer::surfaceWithLayerScale(boardUnderAWideBlur(rgba(1, 0.9, 0))->layer(), kScale);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(bytesOf(*after) == bytesOf(*fresh));
}

// The pictures of groups are drawn into surfaces kept from one picture to the
// next: none shows what an earlier picture drew into it.
TEST(TKRendererTests, AGroupsReusedSurfaceShowsNothingOfItsLastPicture) {
    // Two overlapping squares at half opacity: a group.
    const auto groupAt = [](double x, std::shared_ptr<const TKColor> colour) {
        auto root = viewWithFrameColor(Rect::make(0, 0, 100, 100), TKColor::whiteColor());
        auto group = std::make_shared<TKView>(Rect::make(x, 10, 40, 40));
        group->setAlpha(0.5);
        group->addSubview(viewWithFrameColor(Rect::make(0, 0, 30, 30), colour));
        group->addSubview(viewWithFrameColor(Rect::make(10, 10, 30, 30), colour));
        root->addSubview(group);
        return root;
    };
    const auto left = TKRenderer::surfaceWithLayerScale(groupAt(10, rgba(1, 0, 0))->layer(), kScale);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(pixelAtPoint(*left, 25, 25), (TKPixel{255, 255, 255, 255}));
    const auto right = TKRenderer::surfaceWithLayerScale(groupAt(55, rgba(0, 0, 1))->layer(), kScale);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(pixelAtPoint(*right, 25, 25), (TKPixel{255, 255, 255, 255})) << "where the first group was";
    const TKPixel blue = pixelAtPoint(*right, 75, 35);
    EXPECT_GT(blue.blue, blue.red) << "where the second group is";
}

// A group's surface cleared for its next use only where the group painted
// shows nothing of any earlier picture: pictures one after the other, each
// reusing the surfaces the one before let go (groups fading in different
// places, in a blend mode, with a shadow reaching past them, one painting
// nothing), are each the picture drawn into new surfaces.
TEST(TKRendererTests, AGroupClearedOnlyWhereItPaintedShowsTheSamePictureAsANewSurface) {
    struct Group {
        Rect frame;
        double alpha;
        std::string filter;
        bool shadow;
    };
    const auto treeOf = [](const std::vector<Group>& groups) {
        auto root = viewWithFrameColor(Rect::make(0, 0, 120, 100), rgba(0.9, 0.8, 0.7));
        for (const Group& each : groups) {
            auto group = std::make_shared<TKView>(each.frame);
            group->setAlpha(each.alpha);
            group->addSubview(viewWithFrameColor(Rect::make(0, 0, 20, 20), rgba(0.1, 0.4, 0.9)));
            group->addSubview(viewWithFrameColor(Rect::make(8, 8, 20, 20), rgba(0.8, 0.2, 0.1, 0.7)));
            group->layer()->setCompositingFilter(each.filter);
            if (each.shadow) {
                group->layer()->setShadowOpacity(0.8);
                group->layer()->setShadowOffset({6, 5});
                group->layer()->setShadowRadius(3);
            }
            root->addSubview(group);
        }
        return root;
    };
    const std::vector<std::vector<Group>> pictures{
        {{Rect::make(5, 5, 30, 30), 0.6, TKCompositingFilterSourceOver, false},
         {Rect::make(70, 50, 30, 30), 0.3, TKCompositingFilterSourceOver, false}},
        {{Rect::make(60, 8, 30, 30), 0.5, TKCompositingFilterMultiply, false}},
        {{Rect::make(20, 40, 30, 30), 0.7, TKCompositingFilterSourceOver, true}},
        {{Rect::make(200, 200, 30, 30), 0.5, TKCompositingFilterSourceOver, false}},
        {{Rect::make(8, 60, 30, 30), 1, TKCompositingFilterScreen, false},
         {Rect::make(40, 10, 30, 30), 0.4, TKCompositingFilterSourceOver, false}},
    };
    for (std::size_t index = 0; index < pictures.size(); ++index) {
        const auto root = treeOf(pictures[index]);
        const auto reused = TKRenderer::surfaceWithLayerScale(root->layer(), kScale);
        ASSERT_NE(reused, nullptr);
        TKRenderer::letGoOfSpareSurfaces();
        const auto fresh = TKRenderer::surfaceWithLayerScale(root->layer(), kScale);
        ASSERT_NE(fresh, nullptr);
        EXPECT_TRUE(bytesOf(*reused) == bytesOf(*fresh)) << "picture " << index;
    }
}

// The surfaces kept for the next groups go when let go of, and a group drawn
// after that draws into a new one the same picture.
TEST(TKRendererTests, SpareSurfacesLetGoOfComeBackWithTheNextGroup) {
    auto root = viewWithFrameColor(Rect::make(0, 0, 100, 100), TKColor::whiteColor());
    auto group = std::make_shared<TKView>(Rect::make(10, 10, 40, 40));
    group->setAlpha(0.5);
    group->addSubview(viewWithFrameColor(Rect::make(0, 0, 30, 30), rgba(1, 0, 0)));
    group->addSubview(viewWithFrameColor(Rect::make(10, 10, 30, 30), rgba(1, 0, 0)));
    root->addSubview(group);
    const auto before = TKRenderer::surfaceWithLayerScale(root->layer(), kScale);
    ASSERT_NE(before, nullptr);
    ASSERT_GT(TKRendererTestApi::keptSurfaceCount(), 0U);

    TKRenderer::letGoOfSpareSurfaces();
    EXPECT_EQ(TKRendererTestApi::keptSurfaceCount(), 0U);
    const auto after = TKRenderer::surfaceWithLayerScale(root->layer(), kScale);
    ASSERT_NE(after, nullptr);
    EXPECT_GT(TKRendererTestApi::keptSurfaceCount(), 0U);
    EXPECT_TRUE(bytesOf(*after) == bytesOf(*before));
}

TEST(TKRendererTests, PieSliceStartsAtTwelveOClock) {
    auto pie = std::make_shared<PieView>(Rect::make(0, 0, 100, 100), 0.3);
    auto surface = TKRenderer::surfaceWithLayerScale(pie->layer(), kScale);
    ASSERT_NE(surface, nullptr);
    expectMatchesGolden(*surface, "pie-slice");
    // Just right of twelve o'clock is in the slice; just left of it is not.
    const TKPixel right = pixelAtPoint(*surface, 54, 15);
    const TKPixel left = pixelAtPoint(*surface, 46, 15);
    EXPECT_GT(int(right.red) - int(right.blue), 100);
    EXPECT_EQ(left.red, left.blue);
}

TEST(TKRendererTests, LabelTightensItsKerningBeforeItEllipsizes) {
    auto root = viewWithFrameColor(Rect::make(0, 0, 170, 64), TKColor::whiteColor());
    auto tightened = std::make_shared<TKLabel>();
    tightened->setText("Wallpaper Settings");
    tightened->setAllowsDefaultTighteningForTruncation(true);
    const double natural = tightened->textLayoutFittingSize({}).size().width;
    ASSERT_LT(natural, 166);
    tightened->setFrame(Rect::make(4, 4, std::floor(natural) - 6, 26));
    auto ellipsized = std::make_shared<TKLabel>();
    ellipsized->setText("Wallpaper Settings");
    ellipsized->setAllowsDefaultTighteningForTruncation(true);
    ellipsized->setFrame(Rect::make(4, 34, std::floor(natural) - 40, 26));
    root->addSubview(tightened);
    root->addSubview(ellipsized);

    EXPECT_FALSE(tightened->textLayoutFittingSize(tightened->bounds().size).isTruncated());
    EXPECT_TRUE(ellipsized->textLayoutFittingSize(ellipsized->bounds().size).isTruncated());
    auto surface = TKRenderer::surfaceWithLayerScale(root->layer(), kScale);
    ASSERT_NE(surface, nullptr);
    expectMatchesGolden(*surface, "label-tightening");
}

TEST(TKRendererTests, RotatedWindowOnAScreen) {
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({60, 100}, kScale, TKUserInterfaceIdiom::Phone));
    auto window = std::make_shared<TKWindow>();
    window->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
    window->setBounds(Rect::make(0, 0, 100, 60));
    window->setBackgroundColor(TKColor::whiteColor());
    window->addSubview(viewWithFrameColor(Rect::make(0, 0, 100, 10), rgba(0.9, 0.1, 0.1)));
    window->addSubview(viewWithFrameColor(Rect::make(6, 16, 20, 20), rgba(0.1, 0.3, 0.9)));
    auto label = std::make_shared<TKLabel>(Rect::make(30, 16, 66, 20));
    label->setText("Landscape");
    window->addSubview(label);
    window->setHidden(false);

    auto surface = TKRenderer::surfaceWithScreenScale(nullptr, kScale);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->width(), 120);
    expectMatchesGolden(*surface, "rotated-window");
    // Turned a quarter clockwise: the window's top bar runs down the screen's right edge.
    const TKPixel bar = pixelAtPoint(*surface, 56, 50);
    EXPECT_GT(bar.red, 200);
    EXPECT_LT(bar.blue, 40);
    EXPECT_EQ(pixelAtPoint(*surface, 4, 50), (TKPixel{255, 255, 255, 255}));
}

TEST(TKRendererTests, CaptureAtOrBelowALevelLeavesOutTheWindowsAbove) {
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({20, 20}, 1, TKUserInterfaceIdiom::Phone));
    auto normal = std::make_shared<TKWindow>();
    normal->setBackgroundColor(TKColor::withRedGreenBlueAlpha(1, 0, 0, 1));
    normal->setHidden(false);
    auto alert = std::make_shared<TKWindow>();
    alert->setWindowLevel(TKWindowLevelAlert);
    alert->setBackgroundColor(TKColor::withRedGreenBlueAlpha(0, 0, 1, 1));
    alert->setHidden(false);

    auto all = TKRenderer::surfaceWithScreenScale(nullptr, 1);
    auto below = TKRenderer::surfaceWithWindowsOfScreenAtOrBelowLevelScale(nullptr, TKWindowLevelNormal, 1);
    ASSERT_NE(all, nullptr);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(all->pixelBuffer().pixelAt(10, 10), (TKPixel{0, 0, 255, 255}));
    EXPECT_EQ(below->pixelBuffer().pixelAt(10, 10), (TKPixel{255, 0, 0, 255}));
    EXPECT_EQ(TKRenderer::surfaceWithWindowScale(normal, 1)->pixelBuffer().pixelAt(10, 10),
              (TKPixel{255, 0, 0, 255}));
}

TEST(TKRendererTests, CaptureExcludingWindowsLeavesOutExactlyThose) {
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({20, 20}, 1, TKUserInterfaceIdiom::Phone));
    auto normal = std::make_shared<TKWindow>();
    normal->setBackgroundColor(TKColor::withRedGreenBlueAlpha(1, 0, 0, 1));
    normal->setHidden(false);
    auto alert = std::make_shared<TKWindow>();
    alert->setWindowLevel(TKWindowLevelAlert);
    alert->setBackgroundColor(TKColor::withRedGreenBlueAlpha(0, 0, 1, 1));
    alert->setHidden(false);

    const auto withoutAlert = TKRenderer::surfaceWithScreenExcludingWindowsScale(nullptr, {alert}, 1);
    const auto withoutBoth = TKRenderer::surfaceWithScreenExcludingWindowsScale(nullptr, {alert, normal}, 1);
    const auto withoutNone = TKRenderer::surfaceWithScreenExcludingWindowsScale(nullptr, {}, 1);
    ASSERT_NE(withoutAlert, nullptr);
    ASSERT_NE(withoutBoth, nullptr);
    ASSERT_NE(withoutNone, nullptr);
    EXPECT_EQ(withoutAlert->pixelBuffer().pixelAt(10, 10), (TKPixel{255, 0, 0, 255}));
    EXPECT_EQ(withoutBoth->pixelBuffer().pixelAt(10, 10).alpha, 0);
    EXPECT_EQ(withoutNone->pixelBuffer().pixelAt(10, 10), (TKPixel{0, 0, 255, 255}));
}

TEST(TKRendererTests, ALayerHostShowsItsContextsWindowWhichLeavesItsOwnPlace) {
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({40, 20}, 1, TKUserInterfaceIdiom::Phone));
    // Red, with a green square in its top left corner, below the normal level.
    auto hosted = std::make_shared<TKWindow>();
    hosted->setWindowLevel(TKWindowLevelNormal - 4);
    hosted->setBackgroundColor(rgba(1, 0, 0));
    hosted->addSubview(viewWithFrameColor(Rect::make(0, 0, 10, 10), rgba(0, 1, 0)));
    hosted->setHidden(false);
    // Clear, showing the hosted window through a host at (20, 5); a second
    // host of its own context draws nothing.
    auto host = std::make_shared<TKWindow>();
    auto layerHost = std::make_shared<TKLayerHost>();
    layerHost->setFrame(Rect::make(20, 5, 20, 15));
    layerHost->setContextId(hosted->_contextId());
    host->layer()->addSublayer(layerHost);
    auto itself = std::make_shared<TKLayerHost>();
    itself->setFrame(Rect::make(0, 0, 10, 10));
    itself->setContextId(host->_contextId());
    host->layer()->addSublayer(itself);
    host->setHidden(false);

    const auto surface = TKRenderer::surfaceWithScreenScale(nullptr, 1);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->pixelBuffer().pixelAt(25, 10), (TKPixel{0, 255, 0, 255}));
    EXPECT_EQ(surface->pixelBuffer().pixelAt(35, 17), (TKPixel{255, 0, 0, 255}));
    EXPECT_EQ(surface->pixelBuffer().pixelAt(5, 5).alpha, 0);
    EXPECT_EQ(surface->pixelBuffer().pixelAt(15, 15).alpha, 0);

    // Without the host, the window is seen in its own place again.
    layerHost->setContextId(0);
    const auto unhosted = TKRenderer::surfaceWithScreenScale(nullptr, 1);
    ASSERT_NE(unhosted, nullptr);
    EXPECT_EQ(unhosted->pixelBuffer().pixelAt(5, 5), (TKPixel{0, 255, 0, 255}));
    EXPECT_EQ(unhosted->pixelBuffer().pixelAt(25, 10), (TKPixel{255, 0, 0, 255}));
}

// A window shown on a scene has its frame in the scene's space: it is drawn,
// and takes touches, that much further along the screen.
TEST(TKRendererTests, AWindowOnASceneStandsAtTheScenesOrigin) {
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({40, 20}, 1, TKUserInterfaceIdiom::Phone));
    auto window = std::make_shared<TKWindow>(Rect::make(0, 0, 20, 20));
    window->setBackgroundColor(rgba(1, 0, 0));
    const auto square = viewWithFrameColor(Rect::make(0, 0, 10, 10), rgba(0, 1, 0));
    window->addSubview(square);
    window->setHidden(false);
    const auto before = TKRenderer::surfaceWithScreenScale(nullptr, 1);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->pixelBuffer().pixelAt(5, 5), (TKPixel{0, 255, 0, 255}));

    window->_setSceneOrigin({20, 0});
    const auto moved = TKRenderer::surfaceWithScreenScale(nullptr, 1);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->pixelBuffer().pixelAt(5, 5).alpha, 0) << "nothing is left where it stood";
    EXPECT_EQ(moved->pixelBuffer().pixelAt(25, 5), (TKPixel{0, 255, 0, 255}));
    EXPECT_EQ(moved->pixelBuffer().pixelAt(35, 15), (TKPixel{255, 0, 0, 255}));
    EXPECT_EQ(TKWindowList::sharedInstance()->hitTestWithEvent({25, 5}, nullptr, nullptr).view, square);
    EXPECT_EQ(TKWindowList::sharedInstance()->hitTestWithEvent({5, 5}, nullptr, nullptr).view, nullptr);
    EXPECT_EQ(window->convertPointToScreen({5, 5}), (Point{25, 5}));
    EXPECT_EQ(window->convertPointFromScreen({25, 5}), (Point{5, 5}));
}

TEST(TKRendererTests, DrawingIsCachedUntilMarkedOrResized) {
    auto pie = std::make_shared<PieView>(Rect::make(0, 0, 20, 20), 0.5);
    TKRenderer::surfaceWithLayerScale(pie->layer(), 1);
    TKRenderer::surfaceWithLayerScale(pie->layer(), 1);
    EXPECT_EQ(pie->drawCount, 1);
    pie->setNeedsDisplay();
    TKRenderer::surfaceWithLayerScale(pie->layer(), 1);
    EXPECT_EQ(pie->drawCount, 2);
    pie->setBounds(Rect::make(0, 0, 30, 30));
    TKRenderer::surfaceWithLayerScale(pie->layer(), 1);
    EXPECT_EQ(pie->drawCount, 3);
    // A view that does not draw keeps whatever contents it was given.
    auto plain = std::make_shared<TKView>(Rect::make(0, 0, 4, 4));
    plain->setNeedsDisplay();
    TKRenderer::surfaceWithLayerScale(plain->layer(), 1);
    EXPECT_EQ(plain->layer()->contents(), nullptr);
}

TEST(TKRendererTests, DrawsPresentationValuesAtTheCurrentTime) {
    auto root = layerWithFrameColor(Rect::make(0, 0, 10, 10), TKColor::blackColor());
    auto fading = layerWithFrameColor(Rect::make(0, 0, 10, 10), TKColor::whiteColor());
    root->addSublayer(fading);
    auto fade = TKBasicAnimation::animationWithKeyPath("opacity");
    fade->setFromValue(0.0);
    fade->setToValue(1.0);
    fade->setDuration(1);
    fading->addAnimationForKey(fade, "fade");
    RunLoop::runUntilIdle();
    RunLoop::advance(0.5);
    const TKPixel halfway = TKRenderer::surfaceWithLayerScale(root, 1)->pixelBuffer().pixelAt(5, 5);
    EXPECT_NEAR(halfway.red, 128, 3);
}

TEST(TKRendererTests, ContentsFollowTheirGravity) {
    TKGraphicsBeginImageContextWithOptions({2, 2}, true, 1);
    TKGraphicsGetCurrentContext()->setFillColor(TKColor(1, 0, 0, 1));
    TKGraphicsGetCurrentContext()->fillRect(Rect::make(0, 0, 2, 2));
    std::shared_ptr<TKImage> red = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();

    struct Case {
        std::string gravity;
        Point inside;
        Point outside;
    };
    const std::vector<Case> cases{
        {TKLayerContentsGravityResize, {0.5, 0.5}, {-1, -1}},
        {TKLayerContentsGravityCenter, {5, 5}, {1, 1}},
        {TKLayerContentsGravityTopLeft, {0.5, 0.5}, {5, 5}},
        {TKLayerContentsGravityBottomRight, {9.5, 9.5}, {5, 5}},
        {TKLayerContentsGravityResizeAspect, {5, 2}, {1, 2}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.gravity);
        auto layer = std::make_shared<TKLayer>();
        layer->setBounds(Rect::make(0, 0, 10, test.gravity == TKLayerContentsGravityResizeAspect ? 4 : 10));
        layer->setContents(red);
        layer->setContentsGravity(test.gravity);
        auto surface = TKRenderer::surfaceWithLayerScale(layer, 1);
        EXPECT_EQ(surface->pixelBuffer().pixelAt(int(test.inside.x), int(test.inside.y)),
                  (TKPixel{255, 0, 0, 255}));
        if (test.outside.x >= 0) {
            EXPECT_EQ(surface->pixelBuffer().pixelAt(int(test.outside.x), int(test.outside.y)), (TKPixel{}));
        }
    }
}

namespace {

// Each of the nine parts of a 6 x 6 pixel picture, 2 x 2 pixels each, a
// colour of its own; part 0 at the top left, 8 at the bottom right.
TKPixel ninePartColour(int part) {
    return {std::uint8_t(part * 28), std::uint8_t(255 - part * 28), std::uint8_t(part % 2 ? 200 : 40), 255};
}

std::shared_ptr<TKImage> ninePartImage() {
    auto pixels = std::make_shared<TKPixelBuffer>(6, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            pixels->setPixelAt(x, y, ninePartColour(y / 2 * 3 + x / 2));
        }
    }
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up,
                                                                  TKImageAlphaInfo::None);
}

} // namespace

TEST(TKRendererTests, ContentsStretchAroundTheirCentreAndKeepTheirCornersAtEverySize) {
    const Rect middleThird = Rect::make(1.0 / 3, 1.0 / 3, 1.0 / 3, 1.0 / 3);
    for (const Size size : {Size{6, 6}, Size{20, 10}, Size{10, 30}, Size{18, 18}}) {
        SCOPED_TRACE(size.description());
        auto layer = std::make_shared<TKLayer>();
        layer->setBounds({{0, 0}, size});
        layer->setContents(ninePartImage());
        layer->setContentsCenter(middleThird);
        const TKPixelBuffer pixels = TKRenderer::surfaceWithLayerScale(layer, 1)->pixelBuffer();
        const int width = int(size.width);
        const int height = int(size.height);
        // Each corner's pixels as they are.
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                EXPECT_EQ(pixels.pixelAt(x, y), ninePartColour(0));
                EXPECT_EQ(pixels.pixelAt(width - 2 + x, y), ninePartColour(2));
                EXPECT_EQ(pixels.pixelAt(x, height - 2 + y), ninePartColour(6));
                EXPECT_EQ(pixels.pixelAt(width - 2 + x, height - 2 + y), ninePartColour(8));
            }
        }
        // The edges stretched along their length, two pixels deep; the middle both ways.
        EXPECT_EQ(pixels.pixelAt(width / 2, 0), ninePartColour(1));
        EXPECT_EQ(pixels.pixelAt(0, height / 2), ninePartColour(3));
        EXPECT_EQ(pixels.pixelAt(width / 2, height / 2), ninePartColour(4));
        EXPECT_EQ(pixels.pixelAt(width - 1, height / 2), ninePartColour(5));
        EXPECT_EQ(pixels.pixelAt(width / 2, height - 1), ninePartColour(7));
        // Stretched whole, the corner would reach a third of the way across and down.
        if (width > 6) {
            EXPECT_NE(pixels.pixelAt(width / 3 - 1, 0), ninePartColour(0));
        }
        if (height > 6) {
            EXPECT_NE(pixels.pixelAt(0, height / 3 - 1), ninePartColour(0));
        }
    }

    // The whole unit rect, the default, stretches the corners with the rest.
    auto whole = std::make_shared<TKLayer>();
    whole->setBounds(Rect::make(0, 0, 18, 18));
    whole->setContents(ninePartImage());
    EXPECT_EQ(whole->contentsCenter(), Rect::make(0, 0, 1, 1));
    EXPECT_EQ(TKRenderer::surfaceWithLayerScale(whole, 1)->pixelBuffer().pixelAt(4, 4), ninePartColour(0));
}

TEST(TKRendererTests, FiltersAndMasksApplyToTheWholeGroup) {
    auto layer = layerWithFrameColor(Rect::make(0, 0, 10, 10), TKColor::withRedGreenBlueAlpha(1, 0, 0, 1));
    layer->setFilters({TKLayerFilter::colorSaturateWithAmount(0)});
    const TKPixel grey = TKRenderer::surfaceWithLayerScale(layer, 1)->pixelBuffer().pixelAt(5, 5);
    EXPECT_EQ(grey.red, grey.green);
    EXPECT_EQ(grey.green, grey.blue);
    EXPECT_NEAR(grey.red, 54, 2);

    auto mask = layerWithFrameColor(Rect::make(0, 0, 5, 10), TKColor::blackColor());
    layer->setFilters({});
    layer->setMask(mask);
    auto masked = TKRenderer::surfaceWithLayerScale(layer, 1);
    EXPECT_EQ(masked->pixelBuffer().pixelAt(2, 5), (TKPixel{255, 0, 0, 255}));
    EXPECT_EQ(masked->pixelBuffer().pixelAt(7, 5), (TKPixel{}));
}

TEST(TKRendererTests, ABlurWithInputBoundsBlursOnlyThatPart) {
    // Black and white halves; the blur is restricted to the top half.
    auto root = layerWithFrameColor(Rect::make(0, 0, 40, 40), TKColor::whiteColor());
    root->addSublayer(layerWithFrameColor(Rect::make(20, 0, 20, 40), TKColor::blackColor()));
    root->setFilters({TKLayerFilter::gaussianBlurWithRadius(4)->withInputBounds(Rect::make(0, 0, 40, 20))});
    const auto pixels = TKRenderer::surfaceWithLayerScale(root, 1)->pixelBuffer();
    const TKPixel blurredEdge = pixels.pixelAt(19, 10);
    EXPECT_GT(blurredEdge.red, 40);
    EXPECT_LT(blurredEdge.red, 240);
    EXPECT_EQ(pixels.pixelAt(19, 30), (TKPixel{255, 255, 255, 255}));
    EXPECT_EQ(pixels.pixelAt(20, 30), (TKPixel{0, 0, 0, 255}));
}

// A group's blur spreads its pixels past what the group drew, up to the edge
// of the part it blurs, and no further; a surface reused for it shows the
// same picture as a new one.
TEST(TKRendererTests, ABlurredGroupShowsItsBlurPastWhatItDrewWithinItsPart) {
    struct Case {
        std::optional<Rect> part;
        Point halo;
        std::optional<Point> untouched;
    };
    const std::vector<Case> cases{
        {std::nullopt, {27, 20}, std::nullopt},
        {Rect::make(0, 0, 60, 24), {27, 20}, Point{27, 26}},
        {Rect::make(10, 10, 19, 30), {28.5, 20}, Point{30, 20}},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Case& each = cases[index];
        auto root = layerWithFrameColor(Rect::make(0, 0, 60, 60), TKColor::whiteColor());
        auto group = std::make_shared<TKLayer>();
        group->setFrame(Rect::make(0, 0, 60, 60));
        group->addSublayer(layerWithFrameColor(Rect::make(15, 15, 10, 10), TKColor::blackColor()));
        auto filter = TKLayerFilter::gaussianBlurWithRadius(3);
        group->setFilters({each.part ? filter->withInputBounds(*each.part) : filter});
        root->addSublayer(group);
        const auto reused = TKRenderer::surfaceWithLayerScale(root, kScale);
        ASSERT_NE(reused, nullptr);
        EXPECT_LT(pixelAtPoint(*reused, each.halo.x, each.halo.y).red, 250) << "case " << index;
        if (each.untouched) {
            EXPECT_EQ(pixelAtPoint(*reused, each.untouched->x, each.untouched->y), (TKPixel{255, 255, 255, 255}))
                << "case " << index;
        }
        TKRenderer::letGoOfSpareSurfaces();
        const auto fresh = TKRenderer::surfaceWithLayerScale(root, kScale);
        ASSERT_NE(fresh, nullptr);
        EXPECT_TRUE(bytesOf(*reused) == bytesOf(*fresh)) << "case " << index;
    }
}

// A layer drawn right under an opaque one (a card's shadow under its
// snapshot) is drawn only beside it, and the picture is the one drawn whole:
// the same tree with a layer between the two, which nothing is left out for.
namespace {

// Light or dark vibrant content tinted towards one colour.
class TintedVibrantSettings final : public TKVibrantSettings {
public:
    TintedVibrantSettings(std::int64_t style, std::shared_ptr<const TKColor> tint)
        : _style(style), _tint(std::move(tint)) {}
    std::int64_t style() const override { return _style; }
    const std::shared_ptr<const TKColor>& tintColor() const override { return _tint; }

private:
    std::int64_t _style;
    std::shared_ptr<const TKColor> _tint;
};

// A tree (`treeOf(false)`) in which a layer lies right under an opaque one
// shows the same bytes as with a layer put between them (`treeOf(true)`),
// which draws it whole; and it was left out under the opaque one, or not.
void expectTheSamePictureAsDrawnWhole(const std::function<std::shared_ptr<TKLayer>(bool between)>& treeOf,
                                      bool occluded, const std::string& name) {
    const auto whole = TKRenderer::surfaceWithLayerScale(treeOf(true), kScale);
    ASSERT_NE(whole, nullptr);
    const std::size_t before = TKRendererTestApi::occludedDrawingCount();
    const auto beside = TKRenderer::surfaceWithLayerScale(treeOf(false), kScale);
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(TKRendererTestApi::occludedDrawingCount() > before, occluded) << name;
    EXPECT_TRUE(bytesOf(*beside) == bytesOf(*whole)) << name;
}

} // namespace

TEST(TKRendererTests, ALayerUnderAnOpaqueOneShowsTheSamePictureAsDrawnWhole) {
    // A soft, translucent picture, stretched far past its size.
    const auto softImage = [] {
        auto pixels = std::make_shared<TKPixelBuffer>(20, 20);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                const auto alpha = std::uint8_t(std::min({x, y, 19 - x, 19 - y}) * 12 + 10);
                pixels->setPixelAt(x, y, {0, 0, std::uint8_t(alpha / 2), alpha});
            }
        }
        return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up,
                                                                      TKImageAlphaInfo::PremultipliedFirst);
    }();
    // An opaque picture that says it may have alpha, and one that has some.
    const auto pictureImage = [](std::uint8_t alpha) {
        auto pixels = std::make_shared<TKPixelBuffer>(300, 320);
        for (int y = 0; y < pixels->height(); ++y) {
            for (int x = 0; x < pixels->width(); ++x) {
                const auto shade = [&](int value) { return std::uint8_t(value % 256 * alpha / 255); };
                pixels->setPixelAt(x, y, {shade(x), shade(y), shade(x + y), alpha});
            }
        }
        return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up,
                                                                      TKImageAlphaInfo::PremultipliedFirst);
    };
    enum class Over { Picture, RoundedColour, TranslucentPicture };
    // What lies beside the picture in the layers over the under one: other
    // translucent layers before and after it, at two levels, or a layer
    // that reads what lies below it drawn first; or the picture is pinned
    // to the root, away from where its superlayers would put it, or to a
    // layer in the under one's tree, which is drawn only after the under one
    // is looked at.
    enum class Beside { Nothing, TranslucentLayers, AReaderFirst, PinnedPicture, PinnedUnder };
    struct Case {
        const char* name;
        Rect card;
        Over over;
        double cardBlur;
        bool shadowOfItsOwn;
        // A clip around both, with its edge through them.
        std::optional<Rect> clipAbove;
        bool occluded;
        Beside beside = Beside::Nothing;
    };
    const std::vector<Case> cases{
        {"a picture, rounded, between pixels", Rect::make(20.3, 15.7, 150.4, 160.2), Over::Picture, 0, false,
         std::nullopt, true},
        {"a rounded colour", Rect::make(21, 16, 150, 160), Over::RoundedColour, 0, false, std::nullopt, true},
        {"the under one casting a shadow", Rect::make(20.5, 15.25, 150, 160), Over::Picture, 0, true, std::nullopt,
         true},
        {"both in a blurred card", Rect::make(20.3, 15.7, 150.4, 160.2), Over::Picture, 3, false, std::nullopt, true},
        {"a translucent picture", Rect::make(20, 15, 150, 160), Over::TranslucentPicture, 0, false, std::nullopt,
         false},
        {"both under a clip through them", Rect::make(20, 15, 150, 160), Over::Picture, 0, false,
         Rect::make(40.3, 0, 160, 200), false},
        {"the picture among translucent layers", Rect::make(20.3, 15.7, 150.4, 160.2), Over::Picture, 0, false,
         std::nullopt, true, Beside::TranslucentLayers},
        {"the picture after a layer reading below", Rect::make(20, 15, 150, 160), Over::Picture, 0, false,
         std::nullopt, false, Beside::AReaderFirst},
        {"the picture pinned to another layer", Rect::make(20.3, 15.7, 150.4, 160.2), Over::Picture, 0, false,
         std::nullopt, true, Beside::PinnedPicture},
        {"the picture pinned to a layer drawn after the test", Rect::make(20, 15, 150, 160), Over::Picture, 0,
         false, std::nullopt, false, Beside::PinnedUnder},
    };
    for (const Case& each : cases) {
        const auto treeOf = [&](bool between) {
            auto root = layerWithFrameColor(Rect::make(0, 0, 200, 200), rgba(0.9, 0.85, 0.6));
            auto card = std::make_shared<TKLayer>();
            card->setFrame(each.card);
            if (each.cardBlur > 0) {
                card->setFilters({TKLayerFilter::gaussianBlurWithRadius(each.cardBlur)});
            }
            auto shadow = std::make_shared<TKLayer>();
            shadow->setFrame(Rect{{0, 0}, each.card.size}.insetBy(-12, -12));
            shadow->setContents(softImage);
            if (each.shadowOfItsOwn) {
                shadow->setShadowOpacity(0.5);
                shadow->setShadowRadius(4);
                shadow->setShadowOffset({0, 6});
            }
            auto pin = std::make_shared<TKLayer>();
            pin->setFrame(Rect::make(30, 20, 10, 10));
            if (each.beside == Beside::PinnedUnder) {
                shadow->addSublayer(pin);
            }
            card->addSublayer(shadow);
            if (between) {
                card->addSublayer(std::make_shared<TKLayer>());
            }
            // The picture two wrappers down, as a card's snapshot is.
            auto wrapper = std::make_shared<TKLayer>();
            wrapper->setFrame(Rect{{0, 0}, each.card.size});
            auto inner = std::make_shared<TKLayer>();
            inner->setFrame(wrapper->bounds());
            auto picture = std::make_shared<TKLayer>();
            picture->setFrame(inner->bounds());
            picture->setCornerRadius(9);
            picture->setMasksToBounds(true);
            if (each.over == Over::RoundedColour) {
                picture->setBackgroundColor(rgba(0.2, 0.3, 0.4));
            } else {
                picture->setContents(pictureImage(each.over == Over::Picture ? 255 : 200));
            }
            // Larger than the picture, past the card's edge, and translucent.
            const auto translucent = [&](double alpha) {
                auto layer = std::make_shared<TKLayer>();
                layer->setFrame(inner->bounds().insetBy(-6, -4));
                layer->setContents(softImage);
                layer->setOpacity(alpha);
                return layer;
            };
            if (each.beside == Beside::TranslucentLayers) {
                inner->addSublayer(translucent(1));
            } else if (each.beside == Beside::AReaderFirst) {
                auto reader = std::make_shared<TKVibrantLayer>();
                reader->setFrame(inner->bounds().insetBy(-6, -4));
                reader->setVibrantSettings(std::make_shared<const TintedVibrantSettings>(1, rgba(0.5, 0.3, 0.6)));
                reader->addSublayer(layerWithFrameColor(Rect::make(0, 0, 200, 30), TKColor::whiteColor()));
                inner->addSublayer(reader);
            }
            inner->addSublayer(picture);
            wrapper->addSublayer(inner);
            if (each.beside == Beside::PinnedPicture) {
                picture->setMatchMoveLayerRect(root, Rect::make(37.5, 31.25, 150, 160));
            } else if (each.beside == Beside::PinnedUnder) {
                picture->setMatchMoveLayerRect(pin, Rect::make(0, 0, 150, 160));
            }
            if (each.beside == Beside::TranslucentLayers) {
                inner->addSublayer(translucent(0.5));
                wrapper->addSublayer(translucent(0.8));
            }
            card->addSublayer(wrapper);
            if (each.clipAbove) {
                auto clip = std::make_shared<TKLayer>();
                clip->setFrame(*each.clipAbove);
                clip->setBounds(Rect{each.clipAbove->origin, each.clipAbove->size});
                clip->setMasksToBounds(true);
                clip->setCornerRadius(6);
                clip->addSublayer(card);
                root->addSublayer(clip);
            } else {
                root->addSublayer(card);
            }
            return root;
        };
        expectTheSamePictureAsDrawnWhole(treeOf, each.occluded, each.name);
    }
}

// A card drawn as a group (translucent, blurred over a strip) under a card of
// several layers that paints most of it opaquely, as the switcher's deck
// draws its back card: its group is composited only where it shows, and the
// picture is the one drawn whole, whatever its blur reads.
TEST(TKRendererTests, AGroupUnderAnOpaqueCardShowsTheSamePictureAsDrawnWhole) {
    const auto noise = [] {
        auto pixels = std::make_shared<TKPixelBuffer>(160, 170);
        for (int y = 0; y < pixels->height(); ++y) {
            for (int x = 0; x < pixels->width(); ++x) {
                pixels->setPixelAt(x, y, {std::uint8_t(x * 37 % 256), std::uint8_t(y * 53 % 256),
                                          std::uint8_t((x ^ y) * 11 % 256), 255});
            }
        }
        return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up,
                                                                      TKImageAlphaInfo::PremultipliedFirst);
    }();
    struct Case {
        const char* name;
        // The back card's blur: radius, and its part in the card (none: the whole card).
        double blur;
        std::optional<Rect> blurredPart;
        bool lowQuality;
        bool shadow;
    };
    const std::vector<Case> cases{
        {"blurred over the strip that shows", 4, Rect::make(0, 0, 40, 170), false, false},
        {"blurred over a strip reaching far under the front card", 6, Rect::make(10, 0, 90, 170), false, false},
        {"blurred at low quality", 8, Rect::make(0, 0, 50, 170), true, false},
        {"blurred whole", 3, std::nullopt, false, false},
        {"casting a shadow", 3, Rect::make(0, 0, 40, 170), false, true},
        {"not blurred", 0, std::nullopt, false, false},
    };
    for (const Case& each : cases) {
        const auto treeOf = [&](bool between) {
            auto root = layerWithFrameColor(Rect::make(0, 0, 200, 200), rgba(0.9, 0.85, 0.6));
            auto back = std::make_shared<TKLayer>();
            back->setFrame(Rect::make(5.5, 10.25, 160, 170));
            back->setOpacity(0.6);
            if (each.blur > 0) {
                auto blur = TKLayerFilter::gaussianBlurWithRadius(each.blur)->withInputBounds(each.blurredPart);
                back->setFilters({each.lowQuality ? blur->withInputQuality("low") : blur});
            }
            if (each.shadow) {
                back->setShadowOpacity(0.5);
                back->setShadowRadius(4);
            }
            auto snapshot = std::make_shared<TKLayer>();
            snapshot->setFrame(back->bounds());
            snapshot->setContents(noise);
            back->addSublayer(snapshot);
            back->addSublayer(layerWithFrameColor(Rect::make(4, 2, 150, 12), rgba(0.1, 0.1, 0.3, 0.7)));
            root->addSublayer(back);
            if (between) {
                root->addSublayer(std::make_shared<TKLayer>());
            }
            // The front card: its picture beside a translucent bar, so more
            // than a single chain of layers paints over the back one.
            auto front = std::make_shared<TKLayer>();
            front->setFrame(Rect::make(45, 20, 150, 160));
            auto picture = std::make_shared<TKLayer>();
            picture->setFrame(front->bounds());
            picture->setBackgroundColor(rgba(0.2, 0.6, 0.4));
            front->addSublayer(picture);
            front->addSublayer(layerWithFrameColor(Rect::make(0, 0, 150, 14), rgba(1, 1, 1, 0.5)));
            root->addSublayer(front);
            return root;
        };
        expectTheSamePictureAsDrawnWhole(treeOf, true, each.name);
    }
}

TEST(TKRendererTests, ShadowFallsAtItsOffset) {
    auto root = layerWithFrameColor(Rect::make(0, 0, 40, 40), TKColor::whiteColor());
    auto card = layerWithFrameColor(Rect::make(5, 5, 20, 20), TKColor::whiteColor());
    card->setShadowOpacity(1);
    card->setShadowOffset({8, 8});
    card->setShadowRadius(1);
    root->addSublayer(card);
    auto surface = TKRenderer::surfaceWithLayerScale(root, 1);
    EXPECT_LT(surface->pixelBuffer().pixelAt(30, 30).red, 40);
    EXPECT_EQ(surface->pixelBuffer().pixelAt(2, 2), (TKPixel{255, 255, 255, 255}));
}

// Under a perspective of 300 points, a square 10 points wide at the centre is
// seen as wide as its depth makes it, about the centre; at the eye or behind
// it, not at all.
TEST(TKRendererTests, ASublayerUnderAPerspectiveIsAsLargeAsItsDepthMakesIt) {
    struct Case {
        double zPosition;
        double seenWidth;
    };
    for (const Case test : {Case{0, 10}, Case{150, 20}, Case{-300, 5}, Case{300, 0}, Case{450, 0}}) {
        auto root = layerWithFrameColor(Rect::make(0, 0, 100, 100), TKColor::whiteColor());
        auto zoom = std::make_shared<TKLayer>();
        zoom->setFrame(Rect::make(0, 0, 100, 100));
        Transform3D perspective;
        perspective.m34 = -1.0 / 300;
        zoom->setSublayerTransform(perspective);
        auto square = layerWithFrameColor(Rect::make(45, 45, 10, 10), rgba(1, 0, 0));
        square->setZPosition(test.zPosition);
        zoom->addSublayer(square);
        root->addSublayer(zoom);
        auto surface = TKRenderer::surfaceWithLayerScale(root, 1);
        const TKPixelBuffer& pixels = surface->pixelBuffer();
        int redColumns = 0;
        for (int x = 0; x < 100; ++x) {
            redColumns += pixels.pixelAt(x, 50).green < 128 ? 1 : 0;
        }
        EXPECT_NEAR(redColumns, test.seenWidth, 1) << "z " << test.zPosition;
    }
}

TEST(TKRendererTests, AnOpaquePictureIsWrittenWithoutAlphaAndReadsBackTheSame) {
    auto layer = layerWithFrameColor(Rect::make(0, 0, 5, 3), TKColor::withRedGreenBlueAlpha(0.2, 0.6, 1, 1));
    auto surface = TKRenderer::surfaceWithLayerScale(layer, 1);
    surface->pixelBuffer().setPixelAt(4, 2, {255, 0, 7, 255});
    const std::string path = FileManager::join(TestEnvironment::home(), "pictures/opaque.png");
    ASSERT_TRUE(TKRenderer::writePNG(surface->pixelBuffer(), path));
    auto image = TKImage::imageWithContentsOfFile(path, StoredFileKind::Picture);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->alphaInfo(), TKImageAlphaInfo::None);
    EXPECT_EQ(*image->pixelBuffer(), surface->pixelBuffer());
}

TEST(TKRendererTests, WritesPNGAndRefusesImpossibleSizes) {
    auto layer = layerWithFrameColor(Rect::make(0, 0, 3, 2), TKColor::withRedGreenBlueAlpha(0, 1, 0, 0.5));
    auto surface = TKRenderer::surfaceWithLayerScale(layer, 1);
    const std::string path = FileManager::join(TestEnvironment::home(), "pictures/layer.png");
    ASSERT_TRUE(TKRenderer::writePNG(surface->pixelBuffer(), path));
    auto image = TKImage::imageWithContentsOfFile(path, StoredFileKind::Picture);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(*image->pixelBuffer(), surface->pixelBuffer());

    EXPECT_FALSE(TKRenderer::writePNG(surface->pixelBuffer(), "/proc/no-such-place/layer.png"));
    layer->setBounds(Rect::make(0, 0, 100000, 10));
    EXPECT_EQ(TKRenderer::surfaceWithLayerScale(layer, 1), nullptr);
    EXPECT_THROW(TKRenderer::surfaceWithLayerScale(layer, 0), InternalInconsistencyException);
}

TEST(TKRendererTests, AMatchMovedLayerIsDrawnOverItsTargetWhereverItsSuperlayerSits) {
    auto root = layerWithFrameColor(Rect::make(0, 0, 40, 40), rgba(0, 0, 0));
    auto parent = layerWithFrameColor(Rect::make(20, 20, 10, 10), nullptr);
    parent->setMasksToBounds(false);
    auto pinned = layerWithFrameColor(Rect::make(0, 0, 5, 5), rgba(1, 0, 0));
    root->addSublayer(parent);
    parent->addSublayer(pinned);
    // Over the root's top-left 10 x 10 points, whatever the parent does.
    pinned->setMatchMoveLayerRect(root, Rect::make(0, 0, 10, 10));
    for (const Point origin : {Point{20, 20}, Point{5, 30}}) {
        parent->setFrame(Rect{origin, {10, 10}});
        auto surface = TKRenderer::surfaceWithLayerScale(root, kScale);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(pixelAtPoint(*surface, 8, 8).red, 255) << "stretched over the target";
        EXPECT_EQ(pixelAtPoint(*surface, origin.x + 2, origin.y + 2).red, 0) << "not where the parent is";
    }
    // Without its target it is drawn where it sits.
    pinned->removeMatchMove();
    auto surface = TKRenderer::surfaceWithLayerScale(root, kScale);
    EXPECT_EQ(pixelAtPoint(*surface, 7, 32).red, 255);
    EXPECT_EQ(pixelAtPoint(*surface, 2, 2).red, 0);
}

// A picture of the screen leaves out what an opaque layer paints over; every
// way a layer can let what lies below show through keeps it drawn.
TEST(TKRendererTests, WhatAnOpaqueLayerCoversIsLeftOutAndWhatShowsThroughIsDrawn) {
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({20, 20}, 1, TKUserInterfaceIdiom::Phone));
    const TKPixel blue{0, 0, 255, 255};
    auto blueImage = [] {
        auto pixels = std::make_shared<TKPixelBuffer>(20, 20);
        pixels->fill({0, 0, 255, 255});
        return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up,
                                                                       TKImageAlphaInfo::None);
    };
    struct Case {
        const char* name;
        std::function<void(TKView& cover, TKView& holder)> change;
        Point where;
        bool redShows;
    };
    const std::vector<Case> cases{
        {"opaque and whole", [](TKView&, TKView&) {}, {10, 10}, false},
        {"opaque image", [&](TKView& cover, TKView&) {
             cover.setBackgroundColor(nullptr);
             cover.layer()->setContents(blueImage());
         }, {10, 10}, false},
        {"half opaque", [](TKView& cover, TKView&) { cover.setAlpha(0.5); }, {10, 10}, true},
        {"translucent colour", [](TKView& cover, TKView&) { cover.setBackgroundColor(rgba(0, 0, 1, 0.5)); },
         {10, 10}, true},
        {"rounded", [](TKView& cover, TKView&) { cover.layer()->setCornerRadius(6); }, {0, 0}, true},
        {"half a pixel off", [](TKView& cover, TKView&) { cover.setFrame(Rect::make(0.5, 0, 20, 20)); },
         {0, 10}, true},
        {"turned", [](TKView& cover, TKView&) { cover.setTransform(AffineTransform::makeRotation(0.3)); },
         {0, 0}, true},
        {"clipped by its superview", [](TKView&, TKView& holder) {
             holder.setFrame(Rect::make(0, 0, 10, 20));
             holder.setClipsToBounds(true);
         }, {15, 10}, true},
        {"translucent image", [&](TKView& cover, TKView&) {
             cover.setBackgroundColor(nullptr);
             auto pixels = std::make_shared<TKPixelBuffer>(20, 20);
             pixels->fill({0, 0, 128, 128});
             cover.layer()->setContents(TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
                 pixels, 1, TKImageOrientation::Up, TKImageAlphaInfo::PremultipliedFirst));
         }, {10, 10}, true},
    };
    for (const Case& test : cases) {
        auto below = std::make_shared<TKWindow>();
        below->setBackgroundColor(rgba(1, 0, 0));
        below->setHidden(false);
        auto above = std::make_shared<TKWindow>();
        above->setWindowLevel(TKWindowLevelAlert);
        auto holder = std::make_shared<TKView>(Rect::make(0, 0, 20, 20));
        auto cover = viewWithFrameColor(Rect::make(0, 0, 20, 20), rgba(0, 0, 1));
        holder->addSubview(cover);
        above->addSubview(holder);
        test.change(*cover, *holder);
        above->setHidden(false);

        const auto surface = TKRenderer::surfaceWithScreenScale(nullptr, 1);
        ASSERT_NE(surface, nullptr);
        const TKPixel pixel = surface->pixelBuffer().pixelAt(int(test.where.x), int(test.where.y));
        if (test.redShows) {
            EXPECT_GT(pixel.red, 60) << test.name;
        } else {
            EXPECT_EQ(pixel, blue) << test.name;
        }
        EXPECT_NE(pixel, (TKPixel{})) << test.name << ": every pixel is painted";
    }
}

// A layer pinned to its window by a match-move (a blurred copy of the
// wallpaper, drawn from a small picture scaled up, under a clip and a turned
// wrapper) covers the screen as any opaque layer does once its pin is drawn:
// the window below is not painted, and the picture is byte for byte the one
// made without it. Pinned where it is not yet known, or letting what lies
// below show, it is no cover.
TEST(TKRendererTests, AnOpaqueLayerPinnedToItsWindowCoversWhatLiesBelow) {
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({20, 20}, 2, TKUserInterfaceIdiom::Phone));
    auto smallCopy = [](TKPixel pixel) {
        auto pixels = std::make_shared<TKPixelBuffer>(5, 5);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x) {
                pixels->setPixelAt(x, y, TKPixel{pixel.red, std::uint8_t(40 * x), std::uint8_t(40 * y), pixel.alpha});
            }
        }
        return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up,
                                                                       TKImageAlphaInfo::None);
    };
    struct Tree {
        TKWindow& window;
        TKView& wrapper;
        TKView& pinned;
        TKView& picture;
        TKWindow& later;
    };
    struct Case {
        const char* name;
        std::function<void(Tree&)> change;
        bool covers;
        bool belowShows;
    };
    const Rect screen = Rect::make(0, 0, 20, 20);
    const std::vector<Case> cases{
        {"pinned to its window", [](Tree&) {}, true, false},
        {"in a turned wrapper", [](Tree& tree) { tree.wrapper.setTransform(AffineTransform::makeRotation(0.3)); },
         true, false},
        {"its picture zoomed", [](Tree& tree) { tree.picture.setTransform(AffineTransform::makeScale(1.2, 1.2)); },
         true, false},
        {"pinned to a window drawn later",
         [screen](Tree& tree) { tree.pinned.layer()->setMatchMoveLayerRect(tree.later.layer(), screen); }, false,
         false},
        {"pinned over half the screen",
         [](Tree& tree) { tree.pinned.layer()->setMatchMoveLayerRect(tree.window.layer(), Rect::make(0, 0, 10, 20)); },
         false, true},
        {"half opaque", [](Tree& tree) { tree.pinned.setAlpha(0.5); }, false, true},
    };
    for (const Case& test : cases) {
        auto below = std::make_shared<TKWindow>();
        below->setBackgroundColor(rgba(1, 0, 0));
        auto late = std::make_shared<TKView>(screen);
        below->addSubview(late);
        below->setHidden(false);
        int runs = 0;
        TKRenderer::performBeforeLayerIsPainted(*late->layer(), [&] { ++runs; });

        auto window = std::make_shared<TKWindow>();
        window->setWindowLevel(TKWindowLevelAlert);
        auto holder = std::make_shared<TKView>(screen);
        holder->setClipsToBounds(true);
        auto wrapper = std::make_shared<TKView>(screen);
        // Where it sits in its superview does not matter: the pin places it.
        auto pinned = std::make_shared<TKView>(Rect::make(3, 7, 20, 20));
        pinned->layer()->setMatchMoveLayerRect(window->layer(), screen);
        auto picture = std::make_shared<TKView>(screen);
        picture->layer()->setContents(smallCopy(TKPixel{200, 0, 0, 255}));
        pinned->addSubview(picture);
        wrapper->addSubview(pinned);
        holder->addSubview(wrapper);
        window->addSubview(holder);
        // A tint over it.
        window->addSubview(viewWithFrameColor(screen, rgba(1, 1, 1, 0.25)));
        window->setHidden(false);
        auto later = std::make_shared<TKWindow>();
        later->setWindowLevel(TKWindowLevelAlert + 1);
        later->setHidden(false);
        Tree tree{*window, *wrapper, *pinned, *picture, *later};
        test.change(tree);

        const auto withBelow = TKRenderer::surfaceWithScreenScale(nullptr, 2);
        ASSERT_NE(withBelow, nullptr) << test.name;
        EXPECT_EQ(runs == 0, test.covers) << test.name << ": the window below is painted only when not covered";
        below->setHidden(true);
        const auto alone = TKRenderer::surfaceWithScreenScale(nullptr, 2);
        ASSERT_NE(alone, nullptr) << test.name;
        if (test.belowShows) {
            EXPECT_NE(withBelow->pixelBuffer(), alone->pixelBuffer()) << test.name << ": what lies below shows";
        } else {
            EXPECT_EQ(withBelow->pixelBuffer(), alone->pixelBuffer()) << test.name << ": the same pixels";
        }
    }
}

// What is drawn over the opaque layer is drawn as before: a backdrop reads the
// opaque layer below it, and a border drawn after its sublayers stays on top.
TEST(TKRendererTests, WhatIsDrawnOverAnOpaqueLayerReadsItAndStaysOnTop) {
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({20, 20}, 1, TKUserInterfaceIdiom::Phone));
    auto below = std::make_shared<TKWindow>();
    below->setBackgroundColor(rgba(1, 0, 0));
    below->setHidden(false);
    auto above = std::make_shared<TKWindow>();
    above->setWindowLevel(TKWindowLevelAlert);
    above->layer()->setBorderWidth(2);
    above->layer()->setBorderColor(rgba(0, 1, 0));
    above->addSubview(viewWithFrameColor(Rect::make(0, 0, 20, 20), rgba(0, 0, 1)));
    auto backdrop = std::make_shared<TKBackdropView>(Rect::make(5, 5, 10, 10));
    backdrop->setBlurRadius(2);
    above->addSubview(backdrop);
    above->setHidden(false);

    const auto surface = TKRenderer::surfaceWithScreenScale(nullptr, 1);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->pixelBuffer().pixelAt(10, 10), (TKPixel{0, 0, 255, 255})) << "the backdrop blurs blue";
    EXPECT_EQ(surface->pixelBuffer().pixelAt(0, 10), (TKPixel{0, 255, 0, 255})) << "the border is on top";
}

// A view that makes what it shows once it is painted: beneath an opaque cover
// or hidden it is not, and the picture that first shows it has what the
// action added; the action runs once, and a cancelled one never.
TEST(TKRendererTests, AnActionBeforePaintingRunsOnceWhenTheLayerIsFirstPaintedAndNotWhileCovered) {
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({20, 20}, 1, TKUserInterfaceIdiom::Phone));
    auto below = std::make_shared<TKWindow>();
    below->setBackgroundColor(rgba(1, 0, 0));
    auto late = std::make_shared<TKView>(Rect::make(0, 0, 20, 20));
    below->addSubview(late);
    below->setHidden(false);
    int runs = 0;
    TKRenderer::performBeforeLayerIsPainted(*late->layer(), [&] {
        ++runs;
        late->addSubview(viewWithFrameColor(Rect::make(0, 0, 10, 20), rgba(0, 1, 0)));
    });
    auto cover = std::make_shared<TKWindow>();
    cover->setWindowLevel(TKWindowLevelAlert);
    cover->addSubview(viewWithFrameColor(Rect::make(0, 0, 20, 20), rgba(0, 0, 1)));
    cover->setHidden(false);

    ASSERT_NE(TKRenderer::surfaceWithScreenScale(nullptr, 1), nullptr);
    EXPECT_EQ(runs, 0) << "beneath the opaque cover";
    cover->setHidden(true);
    late->setHidden(true);
    ASSERT_NE(TKRenderer::surfaceWithScreenScale(nullptr, 1), nullptr);
    EXPECT_EQ(runs, 0) << "hidden";

    late->setHidden(false);
    auto surface = TKRenderer::surfaceWithScreenScale(nullptr, 1);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(surface->pixelBuffer().pixelAt(5, 10), (TKPixel{0, 255, 0, 255})) << "the first picture shows it";
    EXPECT_EQ(surface->pixelBuffer().pixelAt(15, 10), (TKPixel{255, 0, 0, 255}));
    ASSERT_NE(TKRenderer::surfaceWithScreenScale(nullptr, 1), nullptr);
    EXPECT_EQ(runs, 1) << "once";

    TKRenderer::performBeforeLayerIsPainted(*late->layer(), [&] { ++runs; });
    TKRenderer::cancelActionBeforeLayerIsPainted(*late->layer());
    ASSERT_NE(TKRenderer::surfaceWithScreenScale(nullptr, 1), nullptr);
    EXPECT_EQ(runs, 1) << "cancelled";
}

namespace {

void expectPixelNearColor(const TKPixel& pixel, const TKColor& color, const std::string& where) {
    EXPECT_NEAR(pixel.red, color.red() * 255, 2) << where;
    EXPECT_NEAR(pixel.green, color.green() * 255, 2) << where;
    EXPECT_NEAR(pixel.blue, color.blue() * 255, 2) << where;
}

// The field of a disc of radius 10 in a 32 x 32 grey image: 0.5 on the
// edge, rising inwards by 0.05 a pixel.
std::shared_ptr<TKImage> discFieldImage() {
    auto pixels = std::make_shared<TKPixelBuffer>(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double radius = std::hypot(x + 0.5 - 16, y + 0.5 - 16);
            const auto grey = std::uint8_t(std::lround(std::clamp(0.5 + (10 - radius) / 20, 0.0, 1.0) * 255));
            pixels->setPixelAt(x, y, {grey, grey, grey, 255});
        }
    }
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up,
                                                                  TKImageAlphaInfo::None);
}

} // namespace

TEST(TKRendererTests, ADistanceFieldDrawsItsShapeInItsColour) {
    // Four 40-point squares in a row: filled, outlined, inside out and grown, soft.
    auto root = layerWithFrameColor(Rect::make(0, 0, 160, 40), TKColor::whiteColor());
    const auto red = rgba(0.8, 0.1, 0.1);
    const auto field = [&](double x, auto configure) {
        auto layer = std::make_shared<TKDistanceFieldLayer>();
        layer->setFrame(Rect::make(x, 0, 40, 40));
        layer->setContents(discFieldImage());
        layer->setForegroundColor(red);
        layer->setSharpness(1);
        configure(*layer);
        root->addSublayer(layer);
    };
    field(0, [](TKDistanceFieldLayer&) {});
    field(40, [](TKDistanceFieldLayer& layer) {
        layer.setRenderMode(TKDistanceFieldLayer::kRenderModeStroke);
        layer.setLineWidth(4);
    });
    field(80, [](TKDistanceFieldLayer& layer) {
        layer.setInvertsShape(true);
        layer.setOffset(0.1);
    });
    field(120, [](TKDistanceFieldLayer& layer) { layer.setSharpness(0); });

    auto surface = TKRenderer::surfaceWithLayerScale(root, kScale);
    ASSERT_NE(surface, nullptr);
    expectMatchesGolden(*surface, "distance-field");
    // The disc's edge lies 12.5 points from each square's centre (10 of 32 pixels over 40 points).
    const TKPixel white{255, 255, 255, 255};
    expectPixelNearColor(pixelAtPoint(*surface, 20, 20), *red, "filled, at the centre");
    expectPixelNearColor(pixelAtPoint(*surface, 20, 20 + 11), *red, "filled, inside the edge");
    EXPECT_EQ(pixelAtPoint(*surface, 20, 20 + 14), white) << "filled, outside the edge";
    EXPECT_EQ(pixelAtPoint(*surface, 60, 20), white) << "outlined: the middle is empty";
    expectPixelNearColor(pixelAtPoint(*surface, 60, 20 + 12.5), *red, "outlined, on the edge");
    EXPECT_EQ(pixelAtPoint(*surface, 60, 20 + 15.5), white) << "outlined, beyond the line";
    EXPECT_EQ(pixelAtPoint(*surface, 100, 20), white) << "inside out: the disc is empty";
    EXPECT_EQ(pixelAtPoint(*surface, 100, 20 + 14), white) << "grown by 2.5 points";
    expectPixelNearColor(pixelAtPoint(*surface, 100, 20 + 17), *red, "inside out, beyond the grown edge");
    // Soft: the field's own ramp, half covered on the edge.
    const TKPixel soft = pixelAtPoint(*surface, 140, 20 + 12.5);
    EXPECT_NEAR(soft.green, 255 - 0.5 * (255 - 0.1 * 255), 8);
}

TEST(TKRendererTests, AVibrantLayerBlendsWhatLiesBehindItsShape) {
    const auto dark = rgba(0.1, 0.15, 0.35);
    const auto light = rgba(0.95, 0.8, 0.6);
    const auto tint = rgba(0.5, 0.3, 0.6);
    auto root = layerWithFrameColor(Rect::make(0, 0, 80, 120), dark);
    root->addSublayer(layerWithFrameColor(Rect::make(40, 0, 40, 120), light));
    // Rows: light content, dark content, light content over its own backdrop.
    const auto vibrant = [&](double y, std::int64_t style) {
        auto layer = std::make_shared<TKVibrantLayer>();
        layer->setFrame(Rect::make(0, y, 80, 40));
        layer->setVibrantSettings(std::make_shared<const TintedVibrantSettings>(style, tint));
        layer->addSublayer(layerWithFrameColor(Rect::make(10, 10, 60, 20), TKColor::whiteColor()));
        root->addSublayer(layer);
        return layer;
    };
    vibrant(0, 1);
    vibrant(40, 2);
    auto own = vibrant(80, 1);
    own->setBackgroundColor(rgba(0.2, 0.6, 0.3));
    auto backdrop = layerWithFrameColor(Rect::make(0, 0, 20, 40), rgba(0.7, 0.1, 0.1));
    own->insertSublayerAtIndex(backdrop, 0);
    own->setBackdropSublayer(backdrop);

    auto surface = TKRenderer::surfaceWithLayerScale(root, kScale);
    ASSERT_NE(surface, nullptr);
    expectMatchesGolden(*surface, "vibrant-blend");
    const TintedVibrantSettings lightContent(1, tint);
    const TintedVibrantSettings darkContent(2, tint);
    expectPixelNearColor(pixelAtPoint(*surface, 5, 5), *dark, "beside the shape nothing changes");
    expectPixelNearColor(pixelAtPoint(*surface, 20, 20), lightContent.colorOverBackgroundColor(*dark),
                         "light content lightens the dark side");
    expectPixelNearColor(pixelAtPoint(*surface, 60, 20), lightContent.colorOverBackgroundColor(*light),
                         "and the light side");
    expectPixelNearColor(pixelAtPoint(*surface, 60, 60), darkContent.colorOverBackgroundColor(*light),
                         "dark content darkens what lies behind");
    EXPECT_LT(pixelAtPoint(*surface, 60, 60).red, 255 * light->red());
    // Its own backdrop shows only through the shape.
    expectPixelNearColor(pixelAtPoint(*surface, 5, 85), *dark, "the backdrop is not seen beside the shape");
    expectPixelNearColor(pixelAtPoint(*surface, 65, 85), *light, "nor its background colour");
    expectPixelNearColor(pixelAtPoint(*surface, 15, 100),
                         lightContent.colorOverBackgroundColor(TKColor(0.7, 0.1, 0.1, 1)), "the backdrop");
    expectPixelNearColor(pixelAtPoint(*surface, 50, 100),
                         lightContent.colorOverBackgroundColor(TKColor(0.2, 0.6, 0.3, 1)),
                         "the background colour");

    // Settings without a blend draw the layer as any other.
    own->setVibrantSettings(std::make_shared<const TintedVibrantSettings>(0, tint));
    surface = TKRenderer::surfaceWithLayerScale(root, kScale);
    ASSERT_NE(surface, nullptr);
    expectPixelNearColor(pixelAtPoint(*surface, 5, 85), TKColor(0.7, 0.1, 0.1, 1), "the backdrop, plainly");
    EXPECT_EQ(pixelAtPoint(*surface, 50, 100), (TKPixel{255, 255, 255, 255})) << "the shape, plainly";
}

TEST(TKRendererTests, AGlintyStringsSoftBlurBlursThePictureBehindIt) {
    // Black on the left, white on the right; the text lies over the edge.
    auto root = viewWithFrameColor(Rect::make(0, 0, 200, 40), rgba(0, 0, 0));
    root->addSubview(viewWithFrameColor(Rect::make(100, 0, 100, 40), rgba(1, 1, 1)));
    auto text = TKGlintyStringView::withTextAndFont("u", TKFont::systemFontOfSize(12));
    text->setChevronStyle(0);
    text->setFrame(root->bounds());
    root->addSubview(text);
    text->layoutIfNeeded();
    const auto surface = TKRenderer::surfaceWithLayerScale(root->layer(), kScale);
    ASSERT_NE(surface, nullptr);
    // Far from the letter: the picture under a fifth of black, as a flat dim would leave it.
    expectPixelNearColor(pixelAtPoint(*surface, 180, 2), *TKColor::withWhiteAlpha(0.8, 1), "white, dimmed");
    // Beside the edge the two sides run into each other.
    const TKPixel left = pixelAtPoint(*surface, 98, 2);
    const TKPixel right = pixelAtPoint(*surface, 102, 2);
    EXPECT_GT(left.green, 20) << "white blurred into the black side";
    EXPECT_LT(right.green, 0.8 * 255 - 20) << "black blurred into the white side";
}

TEST(TKRendererTests, AGlintyStringsTextBlendsUnlessItHasACustomBackground) {
    const auto ground = rgba(0.1, 0.15, 0.35);
    auto root = viewWithFrameColor(Rect::make(0, 0, 200, 40), ground);
    auto text = TKGlintyStringView::withTextAndFont("unlock", TKFont::systemFontOfSize(24));
    text->setFrame(root->bounds());
    root->addSubview(text);
    text->layoutIfNeeded();
    const TintedVibrantSettings settings(1, rgba(0.5, 0.3, 0.6));
    text->setVibrantSettings(std::make_shared<const TintedVibrantSettings>(settings));
    text->setChevronBackgroundColor(ground);
    EXPECT_TRUE(text->chevronColor()->isEqual(settings.colorOverBackgroundColor(*ground)));

    // The brightest or the darkest pixel where the letters are, by its green.
    const auto extremeInLetters = [&](const TKPixelSurface& surface, bool brightest) {
        const Rect letters = text->labelFrame();
        TKPixel extreme = pixelAtPoint(surface, letters.minX(), letters.minY());
        for (double y = letters.minY(); y < letters.maxY(); y += 0.5) {
            for (double x = letters.minX(); x < letters.maxX(); x += 0.5) {
                const TKPixel pixel = pixelAtPoint(surface, x, y);
                extreme = (pixel.green > extreme.green) == brightest ? pixel : extreme;
            }
        }
        return extreme;
    };
    auto surface = TKRenderer::surfaceWithLayerScale(root->layer(), kScale);
    ASSERT_NE(surface, nullptr);
    // Under the letters lies the ground darkened by the soft blur behind the text.
    const TKColor underLetters = *TKColor::withWhiteAlpha(0, 0.2)->colorByCompositingOverColor(*ground);
    expectPixelNearColor(extremeInLetters(*surface, true), settings.colorOverBackgroundColor(underLetters),
                         "the letters show the ground lightened");

    // The white display: black letters on white, whatever the settings say.
    text->setBackgroundView(std::make_shared<TKView>());
    text->setBackgroundColor(TKColor::whiteColor());
    text->setUsesCustomBackgroundColor(true);
    text->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(2, TKColor::blackColor()));
    EXPECT_TRUE(text->chevronColor()->isEqual(*TKColor::blackColor()));
    surface = TKRenderer::surfaceWithLayerScale(root->layer(), kScale);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(pixelAtPoint(*surface, 1, 1), (TKPixel{255, 255, 255, 255})) << "the background colour shows";
    expectPixelNearColor(extremeInLetters(*surface, false), *TKColor::blackColor(), "the letters are black");
}

namespace {

// A small home screen: a wallpaper, icons with labels, a clock, a folder drawn
// as a group through a colour filter, a blurred layer, and a dock whose
// backdrop blurs what lies below it.
struct HomeScene {
    std::shared_ptr<TKWindow> window;
    std::shared_ptr<TKView> wallpaper;
    std::vector<std::shared_ptr<TKView>> icons;
    std::vector<std::shared_ptr<TKLabel>> labels;
    std::shared_ptr<TKLabel> clock;
    std::shared_ptr<TKView> folder;
    std::shared_ptr<TKView> folderIcon;
    std::shared_ptr<TKView> blurred;
    std::shared_ptr<TKBackdropView> dock;
    // A page that paints nothing itself, holding two icons (addPage).
    std::shared_ptr<TKView> page;
};

std::shared_ptr<TKImage> wallpaperImage(int shade) {
    auto pixels = std::make_shared<TKPixelBuffer>(90, 150);
    for (int y = 0; y < pixels->height(); ++y) {
        for (int x = 0; x < pixels->width(); ++x) {
            pixels->setPixelAt(x, y, {std::uint8_t((x * 7 + shade) % 256), std::uint8_t((y * 5) % 256),
                                      std::uint8_t((x * y + shade) % 256), 255});
        }
    }
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up,
                                                                   TKImageAlphaInfo::None);
}

HomeScene makeHomeScene() {
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({60, 100}, kScale, TKUserInterfaceIdiom::Phone));
    HomeScene scene;
    scene.window = std::make_shared<TKWindow>();
    scene.window->setBackgroundColor(TKColor::blackColor());
    scene.wallpaper = std::make_shared<TKView>(Rect::make(0, 0, 60, 100));
    scene.wallpaper->layer()->setContents(wallpaperImage(0));
    scene.window->addSubview(scene.wallpaper);
    for (int index = 0; index < 4; ++index) {
        auto icon = viewWithFrameColor(Rect::make(4 + index * 14, 12, 10, 10), rgba(0.2 * index, 0.6, 0.9 - 0.2 * index));
        icon->layer()->setCornerRadius(3);
        scene.window->addSubview(icon);
        scene.icons.push_back(icon);
        auto label = std::make_shared<TKLabel>(Rect::make(2 + index * 14, 23, 14, 8));
        label->setText("A" + std::to_string(index));
        label->setFont(TKFont::systemFontOfSize(6));
        label->setTextColor(TKColor::whiteColor());
        scene.window->addSubview(label);
        scene.labels.push_back(label);
    }
    scene.clock = std::make_shared<TKLabel>(Rect::make(15, 0, 30, 9));
    scene.clock->setText("12:00");
    scene.clock->setFont(TKFont::systemFontOfSize(7));
    scene.window->addSubview(scene.clock);
    scene.folder = std::make_shared<TKView>(Rect::make(6, 40, 14, 14));
    scene.folder->layer()->setFilters({TKLayerFilter::colorSaturateWithAmount(0.2)});
    scene.folderIcon = viewWithFrameColor(Rect::make(2, 2, 6, 6), rgba(0.9, 0.2, 0.1));
    scene.folder->addSubview(scene.folderIcon);
    scene.folder->addSubview(viewWithFrameColor(Rect::make(7, 7, 6, 6), rgba(0.1, 0.8, 0.2)));
    scene.window->addSubview(scene.folder);
    scene.blurred = std::make_shared<TKView>(Rect::make(36, 40, 14, 14));
    scene.blurred->layer()->setFilters({TKLayerFilter::gaussianBlurWithRadius(1)});
    scene.blurred->addSubview(viewWithFrameColor(Rect::make(3, 3, 8, 8), rgba(1, 1, 0)));
    scene.window->addSubview(scene.blurred);
    scene.dock = std::make_shared<TKBackdropView>(Rect::make(0, 80, 60, 20));
    scene.dock->setBlurRadius(2);
    scene.dock->setTintColor(rgba(1, 1, 1, 0.3));
    scene.dock->addSubview(viewWithFrameColor(Rect::make(5, 5, 10, 10), rgba(0.8, 0.5, 0.1)));
    scene.window->addSubview(scene.dock);
    scene.window->setHidden(false);
    return scene;
}

// A page over the icons, as a home screen's scrolled pages are: it paints
// nothing itself; its icons, one over the second icon of the scene, do.
void addPage(HomeScene& scene) {
    scene.page = std::make_shared<TKView>(Rect::make(0, 10, 60, 60));
    scene.page->addSubview(viewWithFrameColor(Rect::make(16, 4, 8, 8), rgba(0.9, 0.9, 0.2)));
    scene.page->addSubview(viewWithFrameColor(Rect::make(2, 50, 8, 8), rgba(0.3, 0.2, 0.9)));
    scene.window->insertSubviewAboveSubview(scene.page, scene.wallpaper);
}

// Turned a quarter, as on a tablet held sideways.
void turnSideways(HomeScene& scene) {
    scene.window->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
    scene.window->setBounds(Rect::make(0, 0, 100, 60));
}

} // namespace

// The next picture of the screen redraws only what changed since the last,
// in the same surface; what it shows is, byte for byte, what a whole new
// picture shows. A change it cannot bound draws a new picture whole.
TEST(TKRendererTests, APictureRedrawnWhereItChangedIsTheWholePicture) {
    struct Case {
        const char* name;
        std::function<void(HomeScene&)> change;
        bool inPlace;
        std::function<void(HomeScene&)> before = [](HomeScene&) {};
    };
    const std::vector<Case> cases{
        {"nothing changed", [](HomeScene&) {}, true},
        {"an icon moved", [](HomeScene& scene) { scene.icons[1]->setFrame(Rect::make(19, 15, 10, 10)); }, true},
        {"a label changed", [](HomeScene& scene) { scene.labels[2]->setText("B2"); }, true},
        {"the time changed", [](HomeScene& scene) { scene.clock->setText("12:01"); }, true},
        {"a layer hidden", [](HomeScene& scene) { scene.icons[0]->setHidden(true); }, true},
        {"an opacity", [](HomeScene& scene) { scene.icons[3]->setAlpha(0.4); }, true},
        {"a layer removed", [](HomeScene& scene) { scene.icons[2]->removeFromSuperview(); }, true},
        {"a badge added past an icon's corner",
         [](HomeScene& scene) { scene.icons[1]->addSubview(viewWithFrameColor(Rect::make(7, -2, 5, 5), rgba(1, 0, 0))); },
         true},
        {"an icon brought in front of another", [](HomeScene& scene) {
             scene.icons[0]->setFrame(Rect::make(12, 14, 10, 10));
             scene.window->bringSubviewToFront(scene.icons[1]);
         }, true},
        {"a page scrolled", [](HomeScene& scene) { scene.page->setBounds(Rect::make(3.5, 0, 60, 60)); }, true,
         addPage},
        {"a page brought in front", [](HomeScene& scene) { scene.window->bringSubviewToFront(scene.page); }, true,
         addPage},
        {"a page's rounded clip",
         [](HomeScene& scene) { scene.page->layer()->setCornerRadius(12); }, true,
         [](HomeScene& scene) {
             addPage(scene);
             scene.page->layer()->setMasksToBounds(true);
             scene.page->layer()->setCornerRadius(2);
         }},
        {"an icon with a badge past its corner brought in front of the next",
         [](HomeScene& scene) { scene.window->bringSubviewToFront(scene.icons[0]); }, true,
         [](HomeScene& scene) { scene.icons[0]->addSubview(viewWithFrameColor(Rect::make(8, 2, 12, 6), rgba(1, 0, 0))); }},
        {"a page scrolled after a label was added past its icon as the icon was first painted",
         [](HomeScene& scene) { scene.page->setBounds(Rect::make(3.5, 0, 60, 60)); }, true,
         [](HomeScene& scene) {
             addPage(scene);
             const std::weak_ptr<TKView> icon = scene.page->subviews()[0];
             TKRenderer::performBeforeLayerIsPainted(*icon.lock()->layer(), [icon] {
                 icon.lock()->addSubview(viewWithFrameColor(Rect::make(-3, 6, 14, 5), rgba(1, 1, 1)));
             });
         }},
        {"a backdrop over a moved layer",
         [](HomeScene& scene) { scene.icons[0]->setFrame(Rect::make(20, 86, 10, 10)); }, true},
        {"a wide backdrop, blurred smaller, over a moved layer",
         [](HomeScene& scene) { scene.icons[0]->setFrame(Rect::make(20, 86, 10, 10)); }, true,
         [](HomeScene& scene) { scene.dock->setBlurRadius(8); }},
        {"a layer changed under a wide backdrop",
         [](HomeScene& scene) { scene.icons[0]->setBackgroundColor(rgba(1, 1, 0)); }, true,
         [](HomeScene& scene) {
             scene.dock->setBlurRadius(8);
             scene.icons[0]->setFrame(Rect::make(20, 86, 10, 10));
         }},
        {"a backdrop's tint", [](HomeScene& scene) { scene.dock->setTintColor(rgba(0, 0, 0, 0.3)); }, true},
        {"inside a group", [](HomeScene& scene) { scene.folderIcon->setBackgroundColor(rgba(0.1, 0.1, 0.9)); }, true},
        {"a group's filter",
         [](HomeScene& scene) { scene.folder->layer()->setFilters({TKLayerFilter::colorSaturateWithAmount(1)}); },
         true},
        {"turned, an icon moved", [](HomeScene& scene) { scene.icons[1]->setFrame(Rect::make(19, 15, 10, 10)); },
         true, turnSideways},
        {"under a blur", [](HomeScene& scene) { scene.blurred->subviews()[0]->setBackgroundColor(rgba(0, 1, 1)); },
         false},
        {"an orientation change", turnSideways, false},
        {"the wallpaper changed", [](HomeScene& scene) { scene.wallpaper->layer()->setContents(wallpaperImage(90)); },
         false},
    };
    for (const Case& test : cases) {
        HomeScene scene = makeHomeScene();
        test.before(scene);
        std::shared_ptr<TKPixelSurface> first = TKRenderer::surfaceWithScreenScale(nullptr, kScale);
        ASSERT_NE(first, nullptr) << test.name;
        const TKPixelSurface* firstSurface = first.get();
        const std::vector<std::uint8_t> firstBytes = bytesOf(*first);
        first.reset();

        test.change(scene);
        const std::shared_ptr<TKPixelSurface> next = TKRenderer::surfaceWithScreenScale(nullptr, kScale);
        const std::shared_ptr<TKPixelSurface> whole =
            TKRenderer::surfaceWithScreenExcludingWindowsScale(nullptr, {}, kScale);
        ASSERT_NE(next, nullptr) << test.name;
        ASSERT_NE(whole, nullptr) << test.name;
        EXPECT_EQ(next.get() == firstSurface, test.inPlace) << test.name;
        ASSERT_EQ(next->width(), whole->width()) << test.name;
        ASSERT_EQ(next->height(), whole->height()) << test.name;
        EXPECT_TRUE(bytesOf(*next) == bytesOf(*whole)) << test.name;
        EXPECT_EQ(bytesOf(*next) == firstBytes, std::string(test.name) == "nothing changed") << test.name;
    }
}

// A page scrolled is redrawn where its icons were and are, not over all of
// its bounds: a mark left in the kept picture inside the page, away from its
// icons, stays.
TEST(TKRendererTests, APageScrolledIsRedrawnOnlyWhereItsIconsPaint) {
    HomeScene scene = makeHomeScene();
    addPage(scene);
    std::shared_ptr<TKPixelSurface> first = TKRenderer::surfaceWithScreenScale(nullptr, kScale);
    ASSERT_NE(first, nullptr);
    TKPixelSurface* const kept = first.get();
    first.reset();
    const TKPixel mark{1, 2, 3, 255};
    const int x = int(30 * kScale);
    const int y = int(40 * kScale);
    kept->pixelBuffer().setPixelAt(x, y, mark);

    scene.page->setBounds(Rect::make(3.5, 0, 60, 60));
    const std::shared_ptr<TKPixelSurface> next = TKRenderer::surfaceWithScreenScale(nullptr, kScale);
    ASSERT_EQ(next.get(), kept);
    EXPECT_EQ(next->pixelBuffer().pixelAt(x, y), mark);
}

// A caller holding the last picture keeps it as it was: the next is a new one.
TEST(TKRendererTests, APictureStillHeldIsNotDrawnOver) {
    HomeScene scene = makeHomeScene();
    const std::shared_ptr<TKPixelSurface> first = TKRenderer::surfaceWithScreenScale(nullptr, kScale);
    ASSERT_NE(first, nullptr);
    const std::vector<std::uint8_t> firstBytes = bytesOf(*first);
    scene.clock->setText("12:01");
    const std::shared_ptr<TKPixelSurface> next = TKRenderer::surfaceWithScreenScale(nullptr, kScale);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next.get(), first.get());
    EXPECT_TRUE(bytesOf(*first) == firstBytes);
    EXPECT_FALSE(bytesOf(*next) == firstBytes);
}

// A page moved between pixels, as a scroll moves it, draws its icons from
// copies kept for the fraction of a pixel where they land; an icon whose
// picture changes while the page moves shows its new picture at once, upright
// and turned, and each picture is the one drawn whole.
TEST(TKRendererTests, AnIconChangedWhileItsPageMovesIsDrawnChanged) {
    const auto solid = [](const TKPixel& colour) {
        auto pixels = std::make_shared<TKPixelBuffer>(int(10 * kScale), int(10 * kScale));
        pixels->fill(colour);
        return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, kScale, TKImageOrientation::Up,
                                                                       TKImageAlphaInfo::PremultipliedFirst);
    };
    const TKPixel red{255, 0, 0, 255};
    const TKPixel blue{0, 0, 255, 255};
    // Both pictures live on (the red one's copies too), as an icon's may.
    const std::shared_ptr<TKImage> redPicture = solid(red);
    const std::shared_ptr<TKImage> bluePicture = solid(blue);
    for (const bool turned : {false, true}) {
        HomeScene scene = makeHomeScene();
        if (turned) {
            turnSideways(scene);
        }
        auto page = std::make_shared<TKView>(Rect::make(0, 0, 60, 60));
        auto icon = std::make_shared<TKView>(Rect::make(10, 40, 10, 10));
        icon->layer()->setContents(redPicture);
        page->addSubview(icon);
        scene.window->addSubview(page);
        // Half a pixel off the grid at each place; the picture changes at the second.
        const struct Step {
            double offset;
            TKPixel shown;
        } steps[] = {{0.25, red}, {3.25, blue}, {6.25, blue}, {0.25, blue}};
        for (const Step& step : steps) {
            icon->layer()->setContents(step.shown == blue ? bluePicture : redPicture);
            page->setFrame(Rect::make(step.offset, 0, 60, 60));
            const std::shared_ptr<TKPixelSurface> next = TKRenderer::surfaceWithScreenScale(nullptr, kScale);
            const std::shared_ptr<TKPixelSurface> whole =
                TKRenderer::surfaceWithScreenExcludingWindowsScale(nullptr, {}, kScale);
            ASSERT_NE(next, nullptr);
            ASSERT_NE(whole, nullptr);
            // The icon's middle on the screen: turned, the window's (x, y) is the screen's (60 - y, x).
            const double x = step.offset + 15;
            EXPECT_EQ(turned ? pixelAtPoint(*next, 15, x) : pixelAtPoint(*next, x, 45), step.shown)
                << (turned ? "turned" : "upright") << " at " << step.offset;
            EXPECT_TRUE(bytesOf(*next) == bytesOf(*whole)) << (turned ? "turned" : "upright") << " at " << step.offset;
        }
    }
}

// A wide backdrop moved over layers that stay, as the notification centre is
// pulled down over the home screen, blurs what it reaches from what it read
// of them before: each picture is, byte for byte, the one drawn whole, also
// where the last picture showed the backdrop's own content over what now
// lies below it, where it reaches past what it read before, and once a layer
// below it changed or went.
TEST(TKRendererTests, AWideBackdropMovedOverWhatStaysShowsWhatAWholePictureShows) {
    struct Step {
        const char* name;
        std::function<void(HomeScene&)> change;
    };
    const auto moveDock = [](double x, double y) {
        return [x, y](HomeScene& scene) { scene.dock->setFrame(Rect::make(x, y, 60, 20)); };
    };
    const std::vector<Step> steps{
        {"first", [](HomeScene&) {}},
        {"pulled up over what its content covered", moveDock(0, 70)},
        {"further up", moveDock(0, 52.5)},
        {"back down within what it read", moveDock(0, 60)},
        {"aside", moveDock(-7, 60)},
        {"a layer below changed", [](HomeScene& scene) { scene.icons[0]->setBackgroundColor(rgba(1, 1, 0)); }},
        {"moved after that", moveDock(0, 44)},
        {"a layer below went", [](HomeScene& scene) { scene.labels[1]->removeFromSuperview(); }},
        {"a layer below hidden", [](HomeScene& scene) { scene.icons[2]->setHidden(true); }},
        {"down again", moveDock(0, 80)},
    };
    // Blurs made smaller four times, three times (a scale the compositor
    // cannot hold exactly), and not at all. Moved over what stays, a blur
    // made smaller four times is drawn from the blur of all that lies below.
    const struct {
        double radius;
        bool blursAllBelow;
    } blurs[] = {{8, true}, {6, false}, {3, false}};
    for (const auto& blur : blurs) {
        HomeScene scene = makeHomeScene();
        scene.dock->setBlurRadius(blur.radius);
        for (const Step& step : steps) {
            step.change(scene);
            const std::shared_ptr<TKPixelSurface> next = TKRenderer::surfaceWithScreenScale(nullptr, kScale);
            const std::shared_ptr<TKPixelSurface> whole =
                TKRenderer::surfaceWithScreenExcludingWindowsScale(nullptr, {}, kScale);
            ASSERT_NE(next, nullptr) << step.name;
            ASSERT_NE(whole, nullptr) << step.name;
            EXPECT_TRUE(bytesOf(*next) == bytesOf(*whole)) << "radius " << blur.radius << ": " << step.name;
        }
        EXPECT_EQ(TKRendererTestApi::wholeBackdropBlurCount() > 0, blur.blursAllBelow) << blur.radius;
    }
}

// A smooth picture of 600 by 600 pixels, as a snapshot is.
std::shared_ptr<TKImage> largeSmoothImage() {
    auto pixels = std::make_shared<TKPixelBuffer>(600, 600);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 600; ++x) {
            pixels->setPixelAt(x, y, TKPixel{std::uint8_t(x * 255 / 599), std::uint8_t(y * 255 / 599), 128, 255});
        }
    }
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(std::move(pixels), 1, TKImageOrientation::Up,
                                                                  TKImageAlphaInfo::None);
}

// A card showing `image` in `frame`, on black.
std::shared_ptr<TKPixelSurface> pictureOf(const std::shared_ptr<TKImage>& image, const Rect& frame) {
    auto root = layerWithFrameColor(Rect::make(0, 0, 240, 200), rgba(0, 0, 0));
    auto card = std::make_shared<TKLayer>();
    card->setFrame(frame);
    card->setContents(image);
    root->addSublayer(card);
    return TKRenderer::surfaceWithLayerScale(root, 1);
}

int largestDifference(const TKPixelSurface& a, const TKPixelSurface& b) {
    const std::vector<std::uint8_t> left = bytesOf(a);
    const std::vector<std::uint8_t> right = bytesOf(b);
    int largest = 0;
    for (std::size_t i = 0; i < left.size(); ++i) {
        largest = std::max(largest, std::abs(int(left[i]) - int(right[i])));
    }
    return largest;
}

// A large image shown a quarter of its size or less, sliding and zooming
// from one frame to the next (a switcher card), is drawn from a copy, one
// copy for each third it shrinks by and one for each size it grows to, and
// shows what the image itself shows. Where it was drawn last (at rest), or
// shown again a while later, it is drawn itself. The copies go with the image.
TEST(TKRendererTests, ALargeImageShownSmallWhileMovingIsDrawnFromACopyAtTheSizeShown) {
    const struct {
        Rect frame;
        std::size_t copies;
        bool fromCopy;
    } frames[] = {
        {Rect::make(10, 20.5, 150, 150), 0, false},  {Rect::make(20.5, 20.5, 150, 150), 1, true},
        {Rect::make(31.25, 25, 140, 140), 1, true},  {Rect::make(42.75, 30, 125, 125), 1, true},
        {Rect::make(50, 35.5, 115, 115), 1, true},   {Rect::make(50, 35.5, 110, 110), 2, true},
        {Rect::make(40.5, 20, 160, 160), 3, true},   {Rect::make(40.5, 20, 160, 160), 3, false},
    };
    std::vector<std::shared_ptr<TKPixelSurface>> direct;
    for (const auto& frame : frames) {
        direct.push_back(pictureOf(largeSmoothImage(), frame.frame));
        ASSERT_NE(direct.back(), nullptr);
    }
    std::shared_ptr<TKImage> image = largeSmoothImage();
    for (std::size_t index = 0; index < std::size(frames); ++index) {
        const auto drawn = pictureOf(image, frames[index].frame);
        ASSERT_NE(drawn, nullptr);
        const std::string name = frames[index].frame.description();
        if (frames[index].fromCopy) {
            EXPECT_LE(largestDifference(*drawn, *direct[index]), 3) << name;
        } else {
            EXPECT_TRUE(bytesOf(*drawn) == bytesOf(*direct[index])) << name;
        }
        EXPECT_EQ(TKRendererTestApi::scaledCopyCount(), frames[index].copies) << name;
    }
    // Shown again elsewhere a while later (put back at a motion's end).
    RunLoop::advance(1);
    EXPECT_TRUE(bytesOf(*pictureOf(image, frames[2].frame)) == bytesOf(*direct[2]));

    image.reset();
    EXPECT_EQ(TKRendererTestApi::scaledCopyCount(), 0U);
}

// Two cards of a deck opening, each a large image: one shrinks past three
// quarters of its size, already moving, so it is drawn from a copy from its
// first frame that small; both come to rest in the same frame. Then one
// image a frame is drawn itself, kept as it lands from that drawing on, and
// the other shows its copy one frame more; after that the picture is the one
// the images themselves give, drawn from what was kept.
TEST(TKRendererTests, CardsComingToRestTogetherAreFilteredWholeOneAFrame) {
    const auto pictureOfTwo = [](const std::shared_ptr<TKImage>& first, const Rect& firstFrame,
                                 const std::shared_ptr<TKImage>& second, const Rect& secondFrame) {
        auto root = layerWithFrameColor(Rect::make(0, 0, 960, 520), rgba(0, 0, 0));
        for (const auto& [image, frame] : {std::pair{first, firstFrame}, {second, secondFrame}}) {
            auto card = std::make_shared<TKLayer>();
            card->setFrame(frame);
            card->setContents(image);
            root->addSublayer(card);
        }
        return TKRenderer::surfaceWithLayerScale(root, 1);
    };
    const struct {
        Rect first;
        Rect second;
        std::size_t copies;
        std::size_t keptAsTheyLand;
        bool asDrawnDirectly;
    } frames[] = {
        {Rect::make(0, 0, 500, 500), Rect::make(520, 0, 420, 420), 0, 0, true},
        {Rect::make(10.5, 20, 400, 400), Rect::make(530.25, 30, 380, 380), 2, 0, false},
        {Rect::make(10.5, 20, 400, 400), Rect::make(530.25, 30, 380, 380), 2, 1, false},
        {Rect::make(10.5, 20, 400, 400), Rect::make(530.25, 30, 380, 380), 2, 2, true},
        {Rect::make(10.5, 20, 400, 400), Rect::make(530.25, 30, 380, 380), 2, 2, true},
    };
    // Drawn directly: new images, all at one time, none seen moving.
    std::vector<std::shared_ptr<TKPixelSurface>> direct;
    for (const auto& frame : frames) {
        direct.push_back(pictureOfTwo(largeSmoothImage(), frame.first, largeSmoothImage(), frame.second));
        ASSERT_NE(direct.back(), nullptr);
    }
    // Long enough after them that the new images are no others' successors.
    RunLoop::advance(1);
    TKResampledImages::letGoOfAll();
    const std::shared_ptr<TKImage> first = largeSmoothImage();
    const std::shared_ptr<TKImage> second = largeSmoothImage();
    for (std::size_t index = 0; index < std::size(frames); ++index) {
        RunLoop::advance(1.0 / 60);
        const auto drawn = pictureOfTwo(first, frames[index].first, second, frames[index].second);
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(TKRendererTestApi::scaledCopyCount(), frames[index].copies) << "frame " << index;
        EXPECT_EQ(TKResampledImages::count(), frames[index].keptAsTheyLand) << "frame " << index;
        EXPECT_EQ(bytesOf(*drawn) == bytesOf(*direct[index]), frames[index].asDrawnDirectly) << "frame " << index;
        EXPECT_LE(largestDifference(*drawn, *direct[index]), 3) << "frame " << index;
    }
}

// A large picture shown small that is a new one in every frame as it moves
// (a live application's scene on a card of a moving deck) is filtered from
// the two by two pixels nearest each pixel drawn: a copy at the size shown
// would serve one frame. Its first frame, one that stays where it was, and a
// picture drawn again are filtered as they always are.
TEST(TKRendererTests, ALargePictureNewInEveryFrameAsItMovesIsFilteredQuickly) {
    enum class Filter { AsAlways, Quick };
    const struct {
        Rect frame;
        bool newPicture;
        Filter filter;
    } frames[] = {
        {Rect::make(10, 20.5, 150, 150), true, Filter::AsAlways},  // its first frame
        {Rect::make(20.5, 20.5, 140, 140), true, Filter::Quick},   // moved, a new picture
        {Rect::make(31.25, 25, 130, 130), true, Filter::Quick},
        {Rect::make(31.25, 25, 130, 130), true, Filter::AsAlways}, // at rest, a new picture
        {Rect::make(42.75, 30, 125, 125), true, Filter::Quick},
    };
    std::vector<std::shared_ptr<TKPixelSurface>> asAlways;
    std::vector<std::shared_ptr<TKPixelSurface>> quick;
    for (const auto& frame : frames) {
        asAlways.push_back(pictureOf(largeSmoothImage(), frame.frame));
        const TKQuickReduction reduction;
        quick.push_back(pictureOf(largeSmoothImage(), frame.frame));
    }
    ASSERT_NE(bytesOf(*asAlways[1]), bytesOf(*quick[1]));
    TKRenderer::letGoOfSpareSurfaces();

    std::shared_ptr<TKImage> image;
    for (std::size_t index = 0; index < std::size(frames); ++index) {
        RunLoop::advance(1.0 / 60);
        if (frames[index].newPicture) {
            image = largeSmoothImage();
        }
        const auto drawn = pictureOf(image, frames[index].frame);
        ASSERT_NE(drawn, nullptr);
        const auto& expected = frames[index].filter == Filter::Quick ? quick[index] : asAlways[index];
        EXPECT_TRUE(bytesOf(*drawn) == bytesOf(*expected)) << frames[index].frame.description();
    }
    // A new picture after a while, elsewhere, is a first frame again.
    RunLoop::advance(1);
    image = largeSmoothImage();
    EXPECT_TRUE(bytesOf(*pictureOf(image, frames[1].frame)) == bytesOf(*asAlways[1]));
}

TEST(TKRendererTests, AFrozenTreeDrawnLaterIsThePictureItsTreeGaveWhenFrozen) {
    // A tree with what a copy could share by mistake: a view's drawing, a
    // masked view, a backdrop drawn by its view, and a layer half way through
    // a fade.
    auto root = viewWithFrameColor(Rect::make(0, 0, 60, 60), rgba(0.1, 0.2, 0.6));
    auto pie = std::make_shared<PieView>(Rect::make(0, 0, 40, 40), 0.25);
    root->addSubview(pie);
    auto masked = viewWithFrameColor(Rect::make(30, 30, 30, 30), rgba(0.9, 0.3, 0.1));
    auto mask = layerWithFrameColor(Rect::make(0, 0, 15, 30), TKColor::blackColor());
    masked->layer()->setMask(mask);
    root->addSubview(masked);
    auto backdrop = std::make_shared<TKBackdropView>(Rect::make(10, 10, 30, 30));
    backdrop->setBlurRadius(3);
    backdrop->setTintColor(TKColor::withWhiteAlpha(1, 0.3));
    root->addSubview(backdrop);
    auto fading = layerWithFrameColor(Rect::make(40, 0, 20, 20), TKColor::whiteColor());
    root->layer()->addSublayer(fading);
    auto fade = TKBasicAnimation::animationWithKeyPath("opacity");
    fade->setFromValue(0.0);
    fade->setToValue(1.0);
    fade->setDuration(1);
    fading->addAnimationForKey(fade, "fade");
    RunLoop::runUntilIdle();
    RunLoop::advance(0.5);

    const auto early = TKRenderer::surfaceWithLayerScale(root->layer(), kScale);
    const std::shared_ptr<TKLayer> frozen = TKFrozenLayerTree(*root->layer());
    // Everything the picture showed moves on.
    RunLoop::advance(1);
    root->setBackgroundColor(rgba(0.7, 0.7, 0.2));
    pie->setFrame(Rect::make(20, 20, 40, 40));
    masked->setAlpha(0.5);
    backdrop->removeFromSuperview();
    fading->setTransform(Transform3D::makeScale(0.5, 0.5, 1));
    const auto moved = TKRenderer::surfaceWithLayerScale(root->layer(), kScale);
    ASSERT_NE(bytesOf(*moved), bytesOf(*early));

    const auto late = TKRenderer::surfaceWithLayerScale(frozen, kScale);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(bytesOf(*late), bytesOf(*early)) << "the same pixels, to the last level";
}
