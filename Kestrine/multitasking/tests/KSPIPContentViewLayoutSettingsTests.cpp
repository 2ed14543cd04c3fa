/*
 * Checks how a requested aspect ratio becomes a content size, and how a chosen size or corner is
 * stored and announced. The settings are reached through static calls that share one stored state,
 * so each test sets up its device before it reads or changes anything. Sizes come from a longer
 * side that depends on the screen. Setters reach registered observers before they return, so the
 * log can be compared at once.
 */
#include "base/KSShellServices.h"
#include "multitasking/KSPIPContentViewLayoutSettings.h"

#include "icons/tests/DeviceScreenTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class RecordingObserver final : public KSPIPContentViewLayoutSettingsObserver {
public:
    // Keeps a reference to the log, so the vector must outlive the observer; the test declares the
    // log first for that reason.
    RecordingObserver(std::vector<int>& log, int name) : _log(log), _name(name) {}
    void contentViewLayoutSettingsDidChange() override { _log.push_back(_name); }

private:
    std::vector<int>& _log;
    int _name;
};

struct SizeCase {
    const char* name;
    std::int64_t deviceClass;
    Size screen;
    Size aspect;
    Size current;
    Size minimum;
    Size maximum;
};

} // namespace

TEST(KSPIPContentViewLayoutSettingsTest, SizesFitTheLongerSideToTheAspectOnThePixelGrid) {
    // At scale 2 the grid step is half a point. A longer side of 220 gives 220 * 1080 / 1920 =
    // 123.75, which lands on 124, while 638.5 gives 359.16 and lands on 359. An aspect with a zero
    // width falls back to a square.
    const std::vector<SizeCase> cases = {
        {"phone 16:9", 1, {375, 667}, {1920, 1080}, {280, 157.5}, {220, 124}, {467.5, 263}},
        {"phone 9:16", 1, {375, 667}, {1080, 1920}, {157.5, 280}, {124, 220}, {263, 467.5}},
        {"no width", 1, {375, 667}, {0, 1080}, {280, 280}, {220, 220}, {467.5, 467.5}},
        {"tablet", 2, {768, 1024}, {1920, 1080}, {280, 157.5}, {220, 124}, {467.5, 263}},
        {"large tablet", 2, {1024, 1366}, {1920, 1080}, {335, 188.5}, {220, 124}, {638.5, 359}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useDevice(c.deviceClass, c.screen, 2);
        EXPECT_EQ(KSPIPContentViewLayoutSettings::currentContentViewSizeForAspectRatio(c.aspect), c.current);
        EXPECT_EQ(KSPIPContentViewLayoutSettings::defaultContentViewSizeForAspectRatio(c.aspect), c.current);
        EXPECT_EQ(KSPIPContentViewLayoutSettings::minimumContentViewSizeForAspectRatio(c.aspect), c.minimum);
        EXPECT_EQ(KSPIPContentViewLayoutSettings::maximumContentViewSizeForAspectRatio(c.aspect), c.maximum);
    }
}

TEST(KSPIPContentViewLayoutSettingsTest, StartsInTheBottomRightCornerAndKeepsTheLongerSide) {
    useDevice(1, {375, 667}, 2);
    EXPECT_EQ(KSPIPContentViewLayoutSettings::currentContentViewPosition(),
              KSPIPContentViewPosition::BottomRight);

    KSPIPContentViewLayoutSettings::setContentViewSize({150, 300});
    // Only the longer side, 300, is stored, so the portrait shape is lost: a 16:9 request then
    // yields 300 by 168.75, rounded to 169.
    EXPECT_EQ(KSShellServices::current().multitasking().pipContentViewLayoutSettings()->size(), 300);
    EXPECT_EQ(KSPIPContentViewLayoutSettings::currentContentViewSizeForAspectRatio({1920, 1080}),
              (Size{300, 169}));
    // The default does not follow what the person chose.
    EXPECT_EQ(KSPIPContentViewLayoutSettings::defaultContentViewSizeForAspectRatio({1920, 1080}),
              (Size{280, 157.5}));
}

TEST(KSPIPContentViewLayoutSettingsTest, TellsObserversOfChangesOnlyInOrder) {
    useDevice(1, {375, 667}, 2);
    std::vector<int> log;
    const auto first = std::make_shared<RecordingObserver>(log, 1);
    const auto second = std::make_shared<RecordingObserver>(log, 2);
    KSPIPContentViewLayoutSettings::addObserver(first);
    KSPIPContentViewLayoutSettings::addObserver(second);
    // The repeated registration must neither add a second call nor move the observer behind the
    // other: the log later reads 1, 2.
    KSPIPContentViewLayoutSettings::addObserver(first);

    KSPIPContentViewLayoutSettings::setContentViewPosition(KSPIPContentViewPosition::BottomRight);
    // The longer side is 280, the phone's default, so nothing changes.
    KSPIPContentViewLayoutSettings::setContentViewSize({280, 157.5});
    EXPECT_TRUE(log.empty()) << "setting the values already held is no change";

    KSPIPContentViewLayoutSettings::setContentViewPosition(KSPIPContentViewPosition::TopLeft);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));

    KSPIPContentViewLayoutSettings::removeObserver(first.get());
    KSPIPContentViewLayoutSettings::setContentViewSize({400, 225});
    EXPECT_EQ(log, (std::vector<int>{1, 2, 2}));
}
