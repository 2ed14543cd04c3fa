/*
 * Compares drawn pictures with stored PNG files and also tests the comparison itself. One test
 * draws a fixed scene and holds it against a golden in the source tree. The others use a fixture
 * that points the output folder at the test's home and clears the recording switch, then record a
 * small picture and compare altered copies with it. Environment variables steer the comparison, so
 * each change to them is tied to an object's lifetime and undone in reverse order.
 */
#include "GraphicsTestSupport.h"

#include "foundation/FileManager.h"
#include "graphics/TKBezierPath.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKGradient.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

namespace {

// Sets (or, without a value, removes) an environment variable for the life
// of a test and puts back what was there.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* name, const std::optional<std::string>& value) : _name(name) {
        // The old value is copied into a string before the variable changes, since setenv may
        // invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironmentVariable() {
        if (_old) {
            ::setenv(_name, _old->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object; the string literals passed here do.
    const char* _name;
    // Empty means the variable was not set at all, which is restored by removing it and not by
    // setting it to "".
    std::optional<std::string> _old;
};

std::string GoldenPath(const std::string& name) {
    return FileManager::join(TestEnvironment::sourceDirectory(), "platform/graphics/tests/golden/" + name);
}

// A few shapes that use most of what a context does.
TKPixelBuffer DrawShapes() {
    TKGraphicsBeginImageContextWithOptions({120, 80}, true, 2);
    auto context = TKGraphicsGetCurrentContext();
    context->setFillColor(*TKColor::whiteColor());
    context->fillRect(Rect::make(0, 0, 120, 80));

    context->saveGState();
    // The clip is added after the state is saved, so restoring drops it; otherwise the later
    // shapes would be cut to this plate.
    TKBezierPath::bezierPathWithRoundedRectCornerRadius(Rect::make(8, 8, 52, 34), 9)->addClip();
    context->drawLinearGradient(
        *TKGradient::withColorsLocations({TKColor::withRedGreenBlueAlpha(0.1, 0.3, 0.9, 1),
                                          TKColor::withRedGreenBlueAlpha(0.2, 0.9, 0.7, 1)}),
        {8, 8}, {60, 42});
    context->restoreGState();

    auto circle = TKBezierPath::bezierPathWithOvalInRect(Rect::make(72, 8, 36, 36));
    circle->setLineWidth(3);
    context->setStrokeColor(TKColor(0.85, 0.15, 0.2, 1));
    context->setLineDash(0, {6, 3});
    circle->stroke();
    // The dash was set outside any saved state, so it has to be cleared by hand.
    context->setLineDash(0, {});

    auto star = TKBezierPath::bezierPath();
    for (int point = 0; point < 5; ++point) {
        // Each step turns 4/5 of pi, or 144 degrees, so the path visits every second corner and
        // its sides cross. The middle is wound twice, and the even-odd rule therefore leaves it
        // empty.
        const double angle = -std::numbers::pi / 2 + point * 4 * std::numbers::pi / 5;
        const Point corner{34 + 16 * std::cos(angle), 62 + 16 * std::sin(angle)};
        point == 0 ? star->moveToPoint(corner) : star->addLineToPoint(corner);
    }
    star->closePath();
    star->setUsesEvenOddFillRule(true);
    context->setFillColor(TKColor(1, 0.6, 0.1, 1));
    star->fill();

    auto pie = TKBezierPath::bezierPathWithArcCenterRadiusStartAngleEndAngleClockwise(
        {90, 62}, 14, -std::numbers::pi / 2, std::numbers::pi / 6, true);
    pie->addLineToPoint({90, 62});
    pie->closePath();
    context->setFillColor(TKColor(0.25, 0.8));
    pie->fill();

    // Multiply depends on what is already there, so this square comes last, over the plate's lower
    // right corner and part of the circle's outline.
    context->setBlendMode(TKBlendMode::Multiply);
    context->setFillColor(TKColor(1, 1, 0, 0.8));
    context->fillRect(Rect::make(50, 30, 30, 30));

    // The image must be taken before the context ends, as it is read from the current one.
    auto image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    return *image->pixelBuffer();
}

// Comparisons whose pictures go to the test's home, compared even while the
// project's goldens are being recorded.
class TKGoldenImageComparisonTests : public testing::Test {
protected:
    // Members are initialized in the order they are declared, so this path has to stand before the
    // variable that is set from it.
    const std::string failures = FileManager::join(TestEnvironment::home(), "failures");
    const std::string golden = FileManager::join(TestEnvironment::home(), "golden/picture.png");
    ScopedEnvironmentVariable output{"KS_GOLDEN_OUTPUT_DIR", failures};
    ScopedEnvironmentVariable comparing{"KS_UPDATE_GOLDENS", std::nullopt};
    const TKPixelBuffer picture =
        PixelBufferWith(3, 2, {kRed, kGreen, kBlue, kWhite, kBlack, {10, 20, 30, 40}});

    void recordGolden() {
        // The switch lasts only until this helper returns, so comparisons made afterwards really
        // compare. A failed ASSERT in here leaves the helper, not the calling test.
        ScopedEnvironmentVariable update{"KS_UPDATE_GOLDENS", std::string("1")};
        ASSERT_TRUE(TKGoldenImage::compareWithGoldenFile(picture, golden).matches);
    }
};

} // namespace

TEST(TKGoldenImageTests, Shapes) {
    const auto comparison = TKGoldenImage::compareWithGoldenFile(DrawShapes(), GoldenPath("shapes.png"));
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

TEST_F(TKGoldenImageComparisonTests, MatchesWithinTheTolerance) {
    recordGolden();
    ASSERT_TRUE(FileManager::fileExists(golden));
    EXPECT_TRUE(TKGoldenImage::compareWithGoldenFile(picture, golden).matches);
    TKPixelBuffer near = picture;
    // Red and green are each 2 away from pure red, which the default tolerance still accepts.
    near.setPixelAt(0, 0, {253, 2, 0, 255});
    EXPECT_TRUE(TKGoldenImage::compareWithGoldenFile(near, golden).matches);
    EXPECT_FALSE(FileManager::fileExists(failures)) << "nothing written for a match";
}

TEST_F(TKGoldenImageComparisonTests, AMismatchWritesTheActualAndTheDifference) {
    recordGolden();
    TKPixelBuffer changed = picture;
    changed.setPixelAt(2, 1, {200, 20, 30, 255});
    const auto comparison = TKGoldenImage::compareWithGoldenFile(changed, golden);
    EXPECT_FALSE(comparison.matches);
    EXPECT_EQ(comparison.actualPath, FileManager::join(failures, "picture-actual.png"));
    EXPECT_EQ(comparison.differencePath, FileManager::join(failures, "picture-difference.png"));
    EXPECT_NE(comparison.message.find("1 pixels differ"), std::string::npos) << comparison.message;
    EXPECT_NE(comparison.message.find("at (2, 1)"), std::string::npos) << comparison.message;
    EXPECT_NE(comparison.message.find(comparison.actualPath), std::string::npos) << comparison.message;
    EXPECT_NE(comparison.message.find(comparison.differencePath), std::string::npos) << comparison.message;

    // Both pictures are read now because the matching comparison at the end of the test deletes
    // them.
    auto actual = TKImage::imageWithContentsOfFile(comparison.actualPath, StoredFileKind::Picture);
    auto difference = TKImage::imageWithContentsOfFile(comparison.differencePath, StoredFileKind::Picture);
    ASSERT_TRUE(actual && difference);
    EXPECT_EQ(*actual->pixelBuffer(), changed);
    EXPECT_EQ(difference->pixelBuffer()->pixelAt(2, 1), kRed);
    // The picture is itself red at (0, 0), so this shows that the difference image marks changed
    // pixels and doesn't just copy the colours.
    EXPECT_NE(difference->pixelBuffer()->pixelAt(0, 0), kRed);

    EXPECT_TRUE(TKGoldenImage::compareWithGoldenFile(changed, golden, {2, 1}).matches) << "one pixel allowed";
    EXPECT_FALSE(FileManager::fileExists(comparison.actualPath)) << "a later match clears the old pictures";
}

TEST_F(TKGoldenImageComparisonTests, MissingOrMisfittingGoldens) {
    // Nothing has been recorded yet: the message must say how to record, and the actual picture is
    // still written out.
    auto missing = TKGoldenImage::compareWithGoldenFile(picture, golden);
    EXPECT_FALSE(missing.matches);
    EXPECT_NE(missing.message.find("KS_UPDATE_GOLDENS=1"), std::string::npos) << missing.message;
    EXPECT_TRUE(FileManager::fileExists(missing.actualPath));

    recordGolden();
    // A size mismatch is reported with the golden's size first, then the actual one.
    auto misfit = TKGoldenImage::compareWithGoldenFile(PixelBufferWith(2, 2, {}), golden);
    EXPECT_FALSE(misfit.matches);
    EXPECT_NE(misfit.message.find("3 x 2 pixels, the actual one 2 x 2"), std::string::npos) << misfit.message;

    // The write returns an error or nothing, so false means success. The golden now exists but
    // can't be decoded, which must count as a mismatch.
    ASSERT_FALSE(FileManager::writeAtomically(golden, std::string("not a picture")));
    EXPECT_FALSE(TKGoldenImage::compareWithGoldenFile(picture, golden).matches);
}
