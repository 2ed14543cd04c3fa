/*
 * Lays out image alerts without showing them and compares frames, hidden flags and line counts
 * with expected numbers, then draws a bevel into a bitmap and reads single pixels. The fixture
 * installs a test device before each test. The alert's picture and bevel are found by tag, so a
 * null result means the view is not in the alert at all, which is a different state from being
 * hidden.
 */
#include "alerts/KSBevelView.h"
#include "alerts/KSImageAlertView.h"

#include "base/KSScreenScale.h"
#include "testsupport/KSTestDevice.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "toolkit/TKLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A grey picture of `width` x `height` points at scale 1.
std::shared_ptr<TKImage> picture(double width, double height) {
    // At scale 1 a point is one pixel, so the sizes asked for here are also the bitmap's sizes.
    // The image has to be taken before the context is ended, and each begin needs its end.
    TKGraphicsBeginImageContextWithOptions({width, height}, true, 1);
    TKGraphicsGetCurrentContext()->setFillColor(TKColor(0.5, 0.5, 0.5, 1));
    TKGraphicsGetCurrentContext()->fillRect(Rect::make(0, 0, width, height));
    auto image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    return image;
}

class KSImageAlertViewTests : public ::testing::Test {
protected:
    void SetUp() override {
        KSTestDevice::install({}, false);
        KSCacheMainScreenScale();
    }

    // An alert with a one-line title, a body and `buttons` buttons.
    static std::shared_ptr<KSImageAlertView> alertWithButtons(int buttons) {
        auto alert = std::make_shared<KSImageAlertView>("Saved", "The picture is in your library.");
        for (int i = 0; i < buttons; ++i) {
            alert->addButtonWithTitle("Button");
        }
        return alert;
    }
    // Returns null when the alert holds no view with the tag, so callers assert on it before they
    // dereference.
    static std::shared_ptr<TKView> imageView(KSImageAlertView& alert) {
        return alert.viewWithTag(KSImageAlertView::kImageViewTag);
    }
    static std::shared_ptr<TKView> bevel(KSImageAlertView& alert) {
        return alert.viewWithTag(KSImageAlertView::kBevelViewTag);
    }
};

} // namespace

TEST_F(KSImageAlertViewTests, APictureThatFitsShowsAtItsOwnSizeUnderTheTitle) {
    const auto alert = alertWithButtons(2);
    // A twin with the same texts and buttons but no picture, so that any difference in height or
    // position comes from the picture alone.
    const auto plain = alertWithButtons(2);
    plain->layout();
    alert->setImage(picture(150, 100));
    ASSERT_TRUE(alert->isShowingImage());
    alert->layout();
    ASSERT_TRUE(imageView(*alert) && bevel(*alert));
    EXPECT_EQ(imageView(*alert)->frame().size, (Size{150, 100}));
    // The bevel adds 1 point on the left, right and top and 2 at the bottom: 150 + 2 = 152 and 100
    // + 3 = 103.
    EXPECT_EQ(bevel(*alert)->frame().size, (Size{152, 103}));
    EXPECT_FALSE(bevel(*alert)->isHidden());

    const Rect title = alert->titleLabel()->frame();
    const Rect frame = bevel(*alert)->frame();
    EXPECT_EQ(frame.origin, (Point{std::floor((KSImageAlertView::kWidth - 152) * 0.5), title.origin.y + title.size.height + 8}));
    EXPECT_EQ(imageView(*alert)->frame().origin, (Point{frame.origin.x + 1, frame.origin.y + 1}));
    // Everything below the title makes room for the bevel and 4 points.
    EXPECT_EQ(alert->frame().size.height, plain->frame().size.height + 107);
    EXPECT_EQ(alert->buttons().front()->frame().origin.y, plain->buttons().front()->frame().origin.y + 107);
    EXPECT_EQ(alert->bodyTextLabel()->frame().origin.y, plain->bodyTextLabel()->frame().origin.y + 107);
}

TEST_F(KSImageAlertViewTests, ATallNarrowPictureIsReducedThenCutToTheBoxsHeight) {
    const auto alert = alertWithButtons(1);
    alert->setImage(picture(60, 300));
    ASSERT_TRUE(alert->isShowingImage()) << "a third of it is cut off: it still shows";
    alert->layout();
    ASSERT_TRUE(imageView(*alert));
    // Reduced to a thumbnail whose longer side is at most 186 points (the
    // decoder may halve it further), then cut to the height of 124.
    const Size size = imageView(*alert)->frame().size;
    // Scaling 60 x 300 to a longer side of 186 gives a width of 60 * 186 / 300 = 37.2, hence the
    // limit of 37 below.
    EXPECT_EQ(size.height, 124);
    EXPECT_GT(size.width, 0);
    EXPECT_LE(size.width, 37);
}

TEST_F(KSImageAlertViewTests, ThreeButtonsHideThePictureAndItsBevel) {
    const auto alert = alertWithButtons(3);
    alert->setImage(picture(150, 100));
    alert->layout();
    // Both views are still in the alert and only hidden, whereas setting a null image removes
    // them.
    ASSERT_TRUE(imageView(*alert) && bevel(*alert));
    EXPECT_TRUE(imageView(*alert)->isHidden());
    EXPECT_TRUE(bevel(*alert)->isHidden());
    EXPECT_EQ(alert->bodyTextMaxLineCount(), 2) << "portrait, one-line title";
    EXPECT_EQ(alert->titleMaxLineCount(), 3);
}

TEST_F(KSImageAlertViewTests, NoImageTakesThePictureAway) {
    const auto alert = alertWithButtons(1);
    alert->setImage(picture(150, 100));
    alert->setImage(nullptr);
    EXPECT_FALSE(alert->isShowingImage());
    EXPECT_EQ(imageView(*alert), nullptr);
    EXPECT_EQ(bevel(*alert), nullptr);
}

// Draws straight into a context that is not opaque, because the line below the frame is recognised
// by its partial alpha. In a bitmap of 10 rows that line is row 9.
TEST_F(KSImageAlertViewTests, TheBevelIsADarkFrameWithALightLineBelow) {
    const auto view = std::make_shared<KSBevelView>(Rect::make(0, 0, 10, 10));
    TKGraphicsBeginImageContextWithOptions({10, 10}, false, 1);
    view->drawRect(view->bounds());
    const auto image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    const auto& pixels = *image->pixelBuffer();
    EXPECT_LT(pixels.pixelAt(0, 0).red, 30) << "the dark frame";
    EXPECT_GT(pixels.pixelAt(5, 5).red, 240) << "white inside";
    EXPECT_LT(pixels.pixelAt(5, 9).alpha, 60) << "the faint line below";
    EXPECT_GT(pixels.pixelAt(5, 9).alpha, 20);
}

