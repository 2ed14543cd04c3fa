/*
 * Exercises small view, image, queue and operation helpers against views and images built in
 * memory, then reads back pixels, tree state or layer values. The pie chart and gradient tests
 * open an image context, call drawRect themselves and sample the pixel buffer, so those views need
 * no window. The purging, keyboard and snapshot tests do need one, because the window decides what
 * the code under test answers. Where animation or a queue is involved, the test drives the run
 * loop itself before it looks at the result.
 */
#include "base/KSCancelableBlockOperation.h"
#include "base/KSCommonViews.h"
#include "base/KSImageHelpers.h"
#include "base/KSQueueHelpers.h"
#include "base/KSScreenScale.h"
#include "base/KSViewHierarchy.h"
#include "base/KSViewSnapshotting.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "toolkit/TKDistanceFieldLayer.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKRenderContext.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKSoftwareKeyboard.h"
#include "toolkit/TKTextField.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Adds nothing to TKView; only its distinct type matters, since the search by class can match it
// and pass over plain views.
class KSMarkedView final : public TKView {};

// An image of `width` x `height` points at scale 1: red on the left half,
// blue on the right.
std::shared_ptr<TKImage> halvesImage(double width, double height, bool opaque) {
    // Both fills use alpha 1, so the opaque flag alone makes an opaque and a translucent result
    // differ when asked for alpha.
    TKGraphicsBeginImageContextWithOptions({width, height}, opaque, 1);
    const auto context = TKGraphicsGetCurrentContext();
    context->setFillColor(TKColor(1, 0, 0, 1));
    context->fillRect(Rect::make(0, 0, width / 2, height));
    context->setFillColor(TKColor(0, 0, 1, 1));
    context->fillRect(Rect::make(width / 2, 0, width / 2, height));
    // The image has to be taken before the context ends, because it comes from whichever context
    // is current.
    auto image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    return image;
}

} // namespace

TEST(KSViewHierarchyTests, TheSearchIsBreadthFirstAndMayAnswerTheViewItself) {
    auto root = std::make_shared<KSMarkedView>();
    EXPECT_EQ(ks_firstDescendantOfClass<KSMarkedView>(std::shared_ptr<TKView>(root)), root);

    // The tree is top -> [branch -> [deep], shallow]. Level by level the order is top, branch,
    // shallow, deep, so shallow is met first; a depth-first walk would go down into branch and
    // answer deep.
    auto top = std::make_shared<TKView>();
    auto branch = std::make_shared<TKView>();
    auto deep = std::make_shared<KSMarkedView>();
    auto shallow = std::make_shared<KSMarkedView>();
    top->addSubview(branch);
    branch->addSubview(deep);
    top->addSubview(shallow);
    EXPECT_EQ(ks_firstDescendantOfClass<KSMarkedView>(top), shallow) << "a nearer level wins over an earlier branch";
    // A test that refuses every view lets the search run out of views, which gives null.
    EXPECT_EQ(ks_firstDescendantPassingTest(top, [](const std::shared_ptr<TKView>&) { return false; }), nullptr);

    ks_removeAllSubviews(top);
    EXPECT_TRUE(top->subviews().empty());
}

TEST(KSViewHierarchyTests, AppearanceTransitionsBeginOnlyWhenTheyChangeSomething) {
    auto controller = std::make_shared<TKViewController>();
    EXPECT_FALSE(ks_beginAppearanceTransitionIfNecessaryAnimated(controller, true, false)) << "no view loaded";
    // The result is dropped, but the call is needed: asking for the view loads it, and without a
    // loaded view the helper refuses to begin.
    controller->view();
    ASSERT_TRUE(ks_beginAppearanceTransitionIfNecessaryAnimated(controller, true, false));
    EXPECT_EQ(controller->appearState(), TKViewControllerAppearState::Appearing);
    // Both helpers answer whether they did something. End turns Appearing into Appeared here;
    // called again below with no transition open, it answers false.
    EXPECT_TRUE(ks_endAppearanceTransitionIfNecessary(controller));
    EXPECT_EQ(controller->appearState(), TKViewControllerAppearState::Appeared);
    EXPECT_FALSE(ks_beginAppearanceTransitionIfNecessaryAnimated(controller, true, false)) << "already appeared";
    EXPECT_FALSE(ks_endAppearanceTransitionIfNecessary(controller)) << "nothing in progress";
}

TEST(KSQueueHelpersTests, AnEmptyQueueAnswersNothingAndStaysEmpty) {
    std::vector<std::shared_ptr<TKView>> queue;
    // Both reads answer null on an empty vector, so callers need no check for emptiness first.
    EXPECT_EQ(ks_dequeue(queue), nullptr);
    EXPECT_EQ(ks_peek(queue), nullptr);
    // A stored null would look the same to callers as the answer for an empty queue.
    ks_safeAddObject(queue, std::shared_ptr<TKView>());
    EXPECT_TRUE(queue.empty()) << "null is not added";

    auto first = std::make_shared<TKView>();
    auto second = std::make_shared<TKView>();
    ks_enqueue(queue, first);
    ks_enqueue(queue, second);
    // Peek leaves the element in place, so the dequeue after it must answer the same view; the
    // order is first in, first out.
    EXPECT_EQ(ks_peek(queue), first);
    EXPECT_EQ(ks_dequeue(queue), first);
    EXPECT_EQ(ks_dequeue(queue), second);
    EXPECT_TRUE(queue.empty());
}

TEST(KSCancelableBlockOperationTests, ACancellationDuringABlockStopsBeforeTheNext) {
    auto operation = std::make_shared<KSCancelableBlockOperation>();
    // Shared by both operations in this test, which is why the last check still expects two
    // entries.
    std::vector<int> ran;
    operation->addBlock([&] { ran.push_back(1); });
    operation->addBlock([&] {
        ran.push_back(2);
        // Cancelling does not cut the running block short: the expectation after it still runs,
        // and only the third block is skipped.
        operation->cancel();
        EXPECT_THROW(operation->addBlock([] {}), std::invalid_argument) << "no blocks once it runs";
    });
    operation->addBlock([&] { ran.push_back(3); });
    operation->start();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // A cancelled operation still counts as finished once start returns, and it goes on refusing
    // blocks.
    EXPECT_TRUE(operation->isFinished());
    EXPECT_THROW(operation->addBlock([] {}), std::invalid_argument);

    auto cancelledFirst = std::make_shared<KSCancelableBlockOperation>();
    cancelledFirst->addBlock([&] { ran.push_back(4); });
    // Cancelled before start, so not even the first block runs and 4 is never recorded.
    cancelledFirst->cancel();
    cancelledFirst->start();
    EXPECT_EQ(ran.size(), 2U) << "a cancelled operation runs nothing";
}

TEST(KSPieChartViewTests, SlicesStartAtTwelveOClockAndGoClockwise) {
    constexpr int kSide = 40;
    auto chart = std::make_shared<KSPieChartView>(Rect::make(0, 0, kSide, kSide));
    const auto red = std::make_shared<TKColor>(1, 0, 0, 1);
    const auto blue = std::make_shared<TKColor>(0, 0, 1, 1);
    // Calls drawRect directly, which draws into the context opened just before; each call starts
    // from a new context, so nothing is left over from the previous slices.
    const auto render = [&] {
        TKGraphicsBeginImageContextWithOptions({kSide, kSide}, false, 1);
        chart->drawRect(chart->bounds());
        auto image = TKGraphicsGetImageFromCurrentImageContext();
        TKGraphicsEndImageContext();
        return image;
    };

    chart->setSlices({KSPieChartSlice::sliceWithValueFillColor(5, red)});
    auto image = render();
    // The four points lie 17 from the centre (20, 20), towards twelve, three, six and nine
    // o'clock. A single slice of 5 out of 5 sweeps the whole turn, the case where its start and
    // end angles coincide.
    for (const auto& point : {Point{20, 3}, Point{37, 20}, Point{20, 37}, Point{3, 20}}) {
        EXPECT_EQ(image->pixelBuffer()->pixelAt(point.x, point.y).red, 255) << "one slice is a full disc";
    }

    // A quarter then three quarters: the first covers twelve to three o'clock.
    chart->setSlices(
        {KSPieChartSlice::sliceWithValueFillColor(1, red), KSPieChartSlice::sliceWithValueFillColor(3, blue)});
    // The total is 1 + 3 = 4, so the first slice gets a quarter of the turn, 90 degrees.
    EXPECT_DOUBLE_EQ(chart->valueTotal(), 4);
    image = render();
    // With y growing downwards, (30, 10) is the upper right quarter. Blue at (10, 10) rules out an
    // anticlockwise sweep, and blue at (30, 30) rules out a start at three o'clock.
    EXPECT_EQ(image->pixelBuffer()->pixelAt(30, 10).red, 255);
    EXPECT_EQ(image->pixelBuffer()->pixelAt(10, 10).blue, 255);
    EXPECT_EQ(image->pixelBuffer()->pixelAt(30, 30).blue, 255);
}

TEST(KSImageHelpersTests, AlphaSizeAndTheTopLeftSquare) {
    const auto opaque = halvesImage(40, 20, true);
    const auto translucent = halvesImage(40, 20, false);
    EXPECT_FALSE(kss_hasAlpha(opaque));
    EXPECT_TRUE(kss_hasAlpha(translucent));
    // A null image is accepted: it has no alpha and, below, a size of zero.
    EXPECT_FALSE(kss_hasAlpha(nullptr));
    EXPECT_EQ(ks_pixelSize(opaque), (Size{40, 20}));
    EXPECT_EQ(ks_pixelSize(nullptr), (Size{0, 0}));

    // The side is the shorter edge, 20, and the crop starts at x 0, so it ends where blue begins.
    // A centred crop would start at x 10, and its pixel 15 would come from source column 25, which
    // is blue.
    const auto square = ksg_squareImage(translucent);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->size(), (Size{20, 20}));
    EXPECT_EQ(square->pixelBuffer()->pixelAt(5, 5).red, 255);
    EXPECT_EQ(square->pixelBuffer()->pixelAt(15, 5).red, 255) << "the left square holds only the red half";
    const auto alreadySquare = halvesImage(20, 20, true);
    // Compares pointers: an image that is square already comes back as the same object, not as a
    // copy.
    EXPECT_EQ(ksg_squareImage(alreadySquare), alreadySquare);

    // The screen must be set before its scale is cached, as the thumbnail's expected size depends
    // on that scale being 2.
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({375, 667}, 2, TKUserInterfaceIdiom::Phone));
    KSCacheMainScreenScale();
    // The longer side decides the fit: 400 points shrink to 50, which is 100 pixels at scale 2.
    // Only that longer side is checked.
    const auto thumbnail = ksg_thumbnailFitToSize(halvesImage(400, 200, true), Size{50, 50});
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(std::max(thumbnail->pixelWidth(), thumbnail->pixelHeight()), 100) << "50 points at scale 2";
    EXPECT_DOUBLE_EQ(thumbnail->scale(), 2);
}

TEST(KSAutoPurgingImageViewTests, TheImageLivesOnlyWhileInAWindow) {
    int made = 0;
    // Counting the calls shows below that entering the window makes the image once, not
    // repeatedly.
    auto view = std::make_shared<KSAutoPurgingImageView>([&] {
        ++made;
        return halvesImage(10, 10, true);
    });
    view->setImage(halvesImage(4, 4, true));
    EXPECT_EQ(view->image(), nullptr) << "only the block decides";

    auto window = std::make_shared<TKWindow>(Rect::make(0, 0, 100, 100));
    // Joining the window runs the block and leaving it drops the image, so the view holds no image
    // while it is off screen.
    window->addSubview(view);
    EXPECT_NE(view->image(), nullptr);
    EXPECT_EQ(made, 1);
    view->removeFromSuperview();
    EXPECT_EQ(view->image(), nullptr);
}

TEST(KSGradientViewTests, TheGradientRunsFromTheStartPointToTheEndPoint) {
    auto view = std::make_shared<KSGradientView>(Rect::make(0, 0, 20, 20));
    view->setColors({std::make_shared<TKColor>(1, 0, 0, 1), std::make_shared<TKColor>(0, 0, 1, 1)});
    // The points are fractions of the bounds, so this line runs from the left edge to the right at
    // half height.
    view->setStartPoint({0, 0.5});
    view->setEndPoint({1, 0.5});
    TKGraphicsBeginImageContextWithOptions({20, 20}, false, 1);
    view->drawRect(view->bounds());
    const auto image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    const TKPixel left = image->pixelBuffer()->pixelAt(0, 10);
    const TKPixel right = image->pixelBuffer()->pixelAt(19, 10);
    // The end pixels need not be pure: taken at its centre, pixel 0 lies 0.5 / 20 = 0.025 along
    // the line, which leaves red at about 249. The limit of 240 allows for that.
    EXPECT_GT(left.red, 240);
    EXPECT_GT(right.blue, 240);
    EXPECT_EQ(image->pixelBuffer()->pixelAt(0, 0), left) << "the colour changes only along the line";
}

TEST(KSViewHierarchyTests, TheKeyboardIsActiveOnlyForAnEditingTextFieldOfTheWindow) {
    auto window = std::make_shared<TKWindow>(Rect::make(0, 0, 100, 100));
    auto container = std::make_shared<TKView>();
    auto field = std::make_shared<TKTextField>();
    window->addSubview(container);
    container->addSubview(field);
    // The field is in the window but not editing yet, so its presence alone does not count.
    EXPECT_FALSE(ks_hasActiveKeyboardOnScreen(window));

    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(ks_hasActiveKeyboardOnScreen(window));
    EXPECT_TRUE(ks_hasActiveKeyboardOnScreen(container)) << "a view in the window with a superview";
    EXPECT_FALSE(ks_hasActiveKeyboardOnScreen(std::make_shared<TKView>())) << "in no window";

    // Hiding the keyboard leaves the first responder alone, so the helper cannot go by the editing
    // field only; the keyboard must be showing too.
    TKSoftwareKeyboard::sharedInstance()->orderOutWithAnimation(false);
    EXPECT_FALSE(ks_hasActiveKeyboardOnScreen(window)) << "the field still edits, the keyboard went";
    EXPECT_TRUE(field->isFirstResponder());

    // Giving up and retaking first responder brings the keyboard back after it was ordered out.
    ASSERT_TRUE(field->resignFirstResponder());
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(ks_hasActiveKeyboardOnScreen(window));
    ASSERT_TRUE(field->resignFirstResponder());
    EXPECT_FALSE(ks_hasActiveKeyboardOnScreen(window));
}

TEST(KSDistanceFieldViewTests, ItsPropertiesAreItsLayersAndThreeOfThemAnimate) {
    auto view = std::make_shared<KSDistanceFieldView>(Rect::make(0, 0, 20, 20));
    // A plain pointer into the view's own layer, valid while the view keeps that layer. Values set
    // on the view are read back through it, which shows that they land on the layer.
    const auto* layer = dynamic_cast<const TKDistanceFieldLayer*>(view->layer().get());
    ASSERT_NE(layer, nullptr);
    view->setRenderMode("stroke");
    view->setInvertsShape(true);
    const auto black = TKColor::blackColor();
    view->setForegroundColor(black);
    view->setOffset(0.25);
    view->setSharpness(2);
    view->setLineWidth(3);
    EXPECT_EQ(layer->renderMode(), "stroke");
    EXPECT_TRUE(layer->invertsShape());
    EXPECT_EQ(layer->foregroundColor(), black);
    EXPECT_EQ(layer->offset(), 0.25);
    EXPECT_EQ(layer->sharpness(), 2);
    EXPECT_EQ(layer->lineWidth(), 3);
    // Besides the view's own three keys, bounds must still animate, so answering for the new keys
    // may not shut out others.
    for (const char* key : {"foregroundColor", "sharpness", "offset", "bounds"}) {
        EXPECT_TRUE(view->_shouldAnimatePropertyWithKey(key)) << key;
    }
    EXPECT_FALSE(view->_shouldAnimatePropertyWithKey("lineWidth"));

    // In an animation block the three go over to their new values; the line width jumps.
    TKView::animateWithDurationAnimations(1, [&] {
        view->setSharpness(1);
        view->setOffset(0.75);
        view->setForegroundColor(TKColor::whiteColor());
        view->setLineWidth(5);
    });
    // Halfway through the one second, each value must lie strictly between old and new: sharpness
    // between 2 and 1, offset between 0.25 and 0.75, white between 0 and 1. Open ranges keep the
    // test independent of the timing curve.
    RunLoop::advance(0.5);
    const auto shown =
        std::dynamic_pointer_cast<const TKDistanceFieldLayer>(view->layer()->presentationLayer());
    ASSERT_TRUE(shown);
    EXPECT_GT(shown->sharpness(), 1);
    EXPECT_LT(shown->sharpness(), 2);
    EXPECT_GT(shown->offset(), 0.25);
    EXPECT_LT(shown->offset(), 0.75);
    ASSERT_TRUE(shown->foregroundColor());
    EXPECT_GT(shown->foregroundColor()->white(), 0);
    EXPECT_LT(shown->foregroundColor()->white(), 1);
    EXPECT_EQ(shown->lineWidth(), 5);
    // Time now stands at 1.5 seconds, past the end of the animation. The presentation layer is
    // fetched again because the earlier one shows the values of its own moment.
    RunLoop::advance(1);
    const auto settled =
        std::dynamic_pointer_cast<const TKDistanceFieldLayer>(view->layer()->presentationLayer());
    EXPECT_EQ(settled->sharpness(), 1);
    EXPECT_EQ(settled->offset(), 0.75);
}

TEST(KSViewSnapshottingTests, ASnapshotKeepsItsSlotWhileItsImageLives) {
    bool called = false;
    // The run loop is not turned before the check, so the handler must be called inside this call,
    // with a null image and scale 0.
    ks_generateSnapshotAsynchronouslyOnQueueCompletionHandler(
        std::make_shared<TKView>(Rect::make(0, 0, 10, 10)), DispatchQueue::main(),
        [&](std::shared_ptr<TKImage> image, double scale) {
            called = true;
            EXPECT_EQ(image, nullptr);
            EXPECT_EQ(scale, 0);
        });
    EXPECT_TRUE(called) << "a view in no window completes at once";

    auto window = std::make_shared<TKWindow>(Rect::make(0, 0, 40, 40));
    window->makeKeyAndVisible();
    auto view = std::make_shared<TKView>(Rect::make(0, 0, 20, 10));
    view->setBackgroundColor(std::make_shared<TKColor>(1, 0, 0, 1));
    window->addSubview(view);
    std::shared_ptr<TKImage> snapshot;
    double snapshotScale = 0;
    ks_generateSnapshotAsynchronouslyOnQueueCompletionHandler(
        view, DispatchQueue::main(), [&](std::shared_ptr<TKImage> image, double scale) {
            snapshot = std::move(image);
            snapshotScale = scale;
        });
    // For a view in a window the result arrives through the main queue, so it is there only after
    // the loop has run.
    RunLoop::runUntilIdle();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshotScale, TKScreen::mainScreen()->scale());
    EXPECT_GT(snapshot->pixelBuffer()->pixelAt(1, 1).red, 240);
    const auto context = TKRenderContext::contextWithId(window->_contextId());
    ASSERT_NE(context, nullptr);
    // The test counts on slot 1 for the first snapshot taken in this new window's context.
    const std::uint32_t slot = 1;
    EXPECT_TRUE(context->hasSlot(slot));
    // The handler moved the image into this variable, which makes it the last holder. A reference
    // kept elsewhere would keep the slot taken and fail the next check.
    snapshot = nullptr;
    EXPECT_FALSE(context->hasSlot(slot)) << "the image's last holder let the slot go";
}

TEST(KSViewSnapshottingTests, ARenderImageServesAsContents) {
    const auto image = halvesImage(4, 4, true);
    const KSRenderImage renderImage(image);
    // Compares pointers, so despite the method's name the very same image is handed out.
    EXPECT_EQ(renderImage.copyRenderValue(), image);
}
