/*
 * Checks when two records of label drawing settings count as equal, which decides whether they can
 * stand for the same drawn label. Each test starts from the record made by label, changes one
 * field, and looks at equality, hash or colour space. Equality and hash must move together,
 * because a lookup by hash would otherwise miss an equal record.
 */
#include "icons/KSIconLabelImageParameters.h"

#include "core/KSCommonInitialize.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives a new record with the same values at each call, so two results differ only in what a test
// changes afterwards.
std::shared_ptr<KSMutableIconLabelImageParameters> label() {
    auto parameters = std::make_shared<KSMutableIconLabelImageParameters>();
    parameters->setText("Weather");
    parameters->setFont(TKFont::systemFontOfSize(12));
    parameters->setMaxSize({70, 14});
    parameters->setScale(2);
    parameters->setStyle(1);
    parameters->setIconLocation(1);
    return parameters;
}

// New records take the main screen's scale, which the shell caches at start-up.
class KSIconLabelImageParametersTests : public ::testing::Test {
protected:
    void SetUp() override { KSCommonInitialize(); }
};

} // namespace

TEST_F(KSIconLabelImageParametersTests, EqualRecordsHashAlikeAcrossMutabilityEmojiAndScaleTolerance) {
    const auto mutableRecord = label();
    const auto immutableRecord = mutableRecord->copy();
    EXPECT_NE(immutableRecord.get(), mutableRecord.get());
    EXPECT_EQ(immutableRecord->copy(), immutableRecord) << "an immutable record copies as itself";

    // These changes must leave a record equal: the emoji flag, and scales within about 1e-9 of 2.
    // The hash has to ignore the same differences.
    const std::function<void(KSMutableIconLabelImageParameters&)> alikes[] = {
        [](auto& p) { p.setContainsEmoji(true); },
        [](auto& p) { p.setScale(2 + 1e-9); },
        [](auto& p) { p.setScale(1.9999999999); },
    };
    for (const auto& change : alikes) {
        const auto other = label();
        change(*other);
        EXPECT_TRUE(other->isEqual(*immutableRecord));
        EXPECT_EQ(other->hash(), immutableRecord->hash());
    }
}

TEST_F(KSIconLabelImageParametersTests, EveryPixelChangingFieldBreaksEqualityAndRecomputesTheHash) {
    // Each change must set a value other than the one in label or the default, such as style 1 to
    // 2 or location 1 to 3. A new field that affects the pixels belongs in this list too.
    const std::function<void(KSMutableIconLabelImageParameters&)> changes[] = {
        [](auto& p) { p.setStyle(2); },
        [](auto& p) { p.setScale(3); },
        [](auto& p) { p.setCanEllipsize(true); },
        [](auto& p) { p.setCanTighten(true); },
        [](auto& p) { p.setCanUseMemoryPool(true); },
        [](auto& p) { p.setMaxSize({71, 14}); },
        [](auto& p) { p.setTextInsets({0, 6, 0, 6}); },
        [](auto& p) { p.setFontLanguageInsets({-1, 0, -1, 0}); },
        [](auto& p) { p.setFont(TKFont::systemFontOfSize(13)); },
        [](auto& p) { p.setText("Clock"); },
        [](auto& p) { p.setTextColor(std::make_shared<TKColor>(1, 1)); },
        [](auto& p) { p.setFocusHighlightColor(std::make_shared<TKColor>(0, 0.5, 0.5, 1)); },
        [](auto& p) { p.setAccessibilityIncreaseContrastEnabled(true); },
        [](auto& p) { p.setIconLocation(3); },
    };
    const auto reference = label()->copy();
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        const auto other = label();
        // Asking for the hash before the change matters: a record that kept its first hash would
        // return it again and fail below.
        const std::size_t before = other->hash();
        changes[i](*other);
        EXPECT_FALSE(other->isEqual(*reference)) << "change " << i;
        EXPECT_NE(other->hash(), before) << "change " << i;
    }
}

TEST_F(KSIconLabelImageParametersTests, GrayscaleUnlessEmojiOrColouredInk) {
    const auto gray = label();
    // White has no colour of its own, so one gray channel can hold it. The teal below has unequal
    // components and needs colour.
    gray->setTextColor(std::make_shared<TKColor>(1, 1));
    EXPECT_TRUE(gray->colorspaceIsGrayscale());
    const auto teal = label();
    teal->setFocusHighlightColor(std::make_shared<TKColor>(0, 0.5, 0.5, 1));
    EXPECT_FALSE(teal->colorspaceIsGrayscale());
    const auto emoji = label();
    // The flag does not count for equality, yet it does decide the colour space.
    emoji->setContainsEmoji(true);
    EXPECT_FALSE(emoji->colorspaceIsGrayscale());
}
