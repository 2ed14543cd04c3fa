/*
 * Checks how a banner view turns an item's texts, pictures and preview setting into a text view,
 * an icon and an attachment picture. A stub item supplies the values, a context wraps it, and the
 * view made from that context is sized and laid out before a test reads it. Items are filled in
 * before the view is made, and a test that changes the device class or text size makes a new view
 * afterwards. The item must also be a view source, or creating the view throws.
 */
#include "banners/KSDefaultBannerView.h"

#include "banners/KSDefaultBannerTextView.h"
#include "banners/KSDefaultBannerViewSource.h"
#include "banners/KSRelativeDateLabel.h"

#include "graphics/TKAttributedString.h"

#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "harness/TestEnvironment.h"
#include "kestrineui/KSUIBannerContext.h"
#include "kestrineui/KSUIBannerItem.h"
#include "sillwork/SWPlatform.h"
#include "tidings/TDBulletin.h"
#include "toolkit/TKBackdropOverlay.h"
#include "toolkit/TKContentSizeCategory.h"
#include "toolkit/TKImageView.h"

#include <gtest/gtest.h>

namespace {

// Fills a picture whose size is in points; at scale 2 a side of 20 points has 40 pixels. The image
// must be taken before the context is ended, and each begin needs its end, because contexts are
// stacked.
std::shared_ptr<TKImage> imageOfSize(const Size& size) {
    TKGraphicsBeginImageContextWithOptions(size, false, 2);
    TKGraphicsGetCurrentContext()->fillRect(Rect::make(0, 0, size.width, size.height));
    auto image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    return image;
}

// An item that describes itself with fixed values.
class SourceItem final : public KSUIBannerItem, public KSDefaultBannerViewSource {
public:
    // The title and the missing subtitle are the same in each test. The answers that vary come
    // from the public fields below.
    std::optional<std::string> title() const override { return std::string("Title"); }
    std::optional<std::string> subtitle() const override { return std::nullopt; }
    std::optional<std::string> message() const override { return messageText; }
    std::optional<std::string> suppressedMessage() const override { return suppressed; }
    // A date is always given, so the colour and blending tests find a date label to look at.
    std::optional<Date> sourceDate() const override { return Date::now(); }
    std::shared_ptr<TKImage> iconImage() const override { return icon; }
    std::optional<std::string> attachmentText() const override { return attachment; }
    std::shared_ptr<TKImage> attachmentImage() const override { return attachmentPicture; }
    bool showMessagePreview() const override { return preview; }
    // Points into this item's own optional, so the result is good only while the item lives and
    // its mask is not reset.
    const TDAccessoryIcon* accessoryIconMask() const override { return mask ? &*mask : nullptr; }

    std::optional<std::string> messageText = std::string("Topic");
    std::optional<std::string> suppressed;
    std::optional<std::string> attachment;
    std::shared_ptr<TKImage> icon;
    std::shared_ptr<TKImage> attachmentPicture;
    // When false, the message shown is only a topic, and the suppressed message and the attachment
    // picture stay hidden until the banner is pulled down.
    bool preview = true;
    std::optional<TDAccessoryIcon> mask;
};

// Each call makes a new view, 64 points high, and lays it out so that frames can be read at once.
// The item is shared and not copied here, so one item can serve several views.
std::shared_ptr<KSDefaultBannerView> viewFor(const std::shared_ptr<SourceItem>& item, double width = 320) {
    auto view = KSDefaultBannerView::withContext(std::make_shared<KSUIBannerContext>(nullptr, item));
    view->setFrame(Rect::make(0, 0, width, 64));
    view->layoutIfNeeded();
    return view;
}

class KSDefaultBannerViewTests : public ::testing::Test {
protected:
    void TearDown() override {
        // Undoes the tablet class set by the layout test, since the platform object outlives that
        // test.
        SWPlatform::sharedInstance()->setDeviceClass(SWPlatform::kDefaultDeviceClass);
    }
};

} // namespace

TEST_F(KSDefaultBannerViewTests, PullingDownAPrivateBannerCrossFadesTopicAndHiddenMessage) {
    auto item = std::make_shared<SourceItem>();
    item->suppressed = std::string("The real message");
    item->preview = false;
    item->attachmentPicture = imageOfSize(Size{40, 40});
    const auto view = viewFor(item);
    // A reference to the live text view, so the alphas read after the pull are the new ones.
    const auto& text = *view->textView();
    EXPECT_EQ(text.secondaryText(), "Topic");
    EXPECT_EQ(text.alternateSecondaryText(), "The real message");
    EXPECT_DOUBLE_EQ(text.alternateSecondaryTextAlpha(), 0);
    EXPECT_DOUBLE_EQ(view->attachmentImageView()->alpha(), 0);
    // Halfway down the topic has faded to 0.5 while the hidden message has risen to 0.5. The
    // attachment picture rises with the message, because it is just as private.
    view->setPercentPulledDown(0.5);
    EXPECT_DOUBLE_EQ(text.secondaryTextAlpha(), 0.5);
    EXPECT_DOUBLE_EQ(text.alternateSecondaryTextAlpha(), 0.5);
    EXPECT_DOUBLE_EQ(view->attachmentImageView()->alpha(), 0.5);
}

TEST_F(KSDefaultBannerViewTests, ABannerThatShowsItsPreviewIgnoresPullingDown) {
    auto item = std::make_shared<SourceItem>();
    // The item still has its message "Topic", which keeps the secondary slot, so the attachment
    // text goes to the alternate one.
    item->attachment = std::string("1 Attachment");
    const auto view = viewFor(item);
    EXPECT_EQ(view->textView()->alternateSecondaryText(), "1 Attachment")
        << "italic attachment text as alternate";
    // With the preview shown there is nothing to reveal, so the alphas stay at 1 and 0 instead of
    // moving with the 0.7.
    view->setPercentPulledDown(0.7);
    EXPECT_DOUBLE_EQ(view->textView()->secondaryTextAlpha(), 1);
    EXPECT_DOUBLE_EQ(view->textView()->alternateSecondaryTextAlpha(), 0);
}

TEST_F(KSDefaultBannerViewTests, WithoutAMessageTheAttachmentTextIsTheItalicSecondaryText) {
    auto item = std::make_shared<SourceItem>();
    // With no message the secondary slot is free, and the attachment text takes it instead of the
    // alternate slot.
    item->messageText = std::nullopt;
    item->attachment = std::string("2 Attachments");
    const auto view = viewFor(item);
    const auto& secondary = view->textView()->secondaryTextAttributedString();
    ASSERT_TRUE(secondary);
    EXPECT_EQ(secondary->string(), "2 Attachments");
    EXPECT_DOUBLE_EQ(secondary->runs().front().attributes.foregroundColor->alpha(), 0.5);
    EXPECT_EQ(secondary->runs().front().attributes.font->slant(), TKFontSlant::Italic);
}

TEST_F(KSDefaultBannerViewTests, TheTitlesAccessoryIsThePictureForTheApplicationsTextSize) {
    auto item = std::make_shared<SourceItem>();
    item->mask.emplace();
    // Drawn at scale 2, the files are 10 x 12 and 12 x 14 pixels, read back as as many points.
    for (const auto& [category, size] : {std::pair{TKContentSizeCategoryLarge, Size{5, 6}},
                                         std::pair{TKContentSizeCategoryExtraLarge, Size{6, 7}}}) {
        const std::string path = FileManager::join(TestEnvironment::home(), std::string(category) + ".png");
        ASSERT_FALSE(
            FileManager::writeAtomically(path, imageOfSize(size)->pngData().value_or(Value::Bytes())));
        item->mask->imagesByContentSizeCategory[std::string(category)].filePath = path;
    }
    // Makes a new view for each reading, so the picture is chosen for the text size in force at
    // that moment.
    const auto pictureSize = [&] { return viewFor(item)->textView()->primaryTextAccessoryImage()->size(); };
    EXPECT_EQ(pictureSize(), (Size{10, 12}));
    ASSERT_TRUE(TKSetPreferredContentSizeCategory(TKContentSizeCategoryExtraLarge));
    EXPECT_EQ(pictureSize(), (Size{12, 14}));
    ASSERT_TRUE(TKSetPreferredContentSizeCategory(TKContentSizeCategorySmall));
    // The size in force before was Extra Large, so 10 by 12 also shows that the fallback is
    // Large's picture and not the one used last.
    EXPECT_EQ(pictureSize(), (Size{10, 12})) << "a size without its own picture takes Large's";
}

TEST_F(KSDefaultBannerViewTests, AnAttachmentNoTallerThanTheBannerKeepsItsSizeCentredAtTheTrailingEdge) {
    auto item = std::make_shared<SourceItem>();
    item->attachmentPicture = imageOfSize(Size{40, 30});
    const auto view = viewFor(item, 320);
    // The picture ends at the trailing edge, 320 - 40 = 280, and is centred in the height, (64 -
    // 30) / 2 = 17.
    EXPECT_EQ(view->attachmentImageView()->frame(), Rect::make(280, 17, 40, 30));
    EXPECT_DOUBLE_EQ(view->sizeThatFits(Size{320, 64}).height, 30);
}

TEST_F(KSDefaultBannerViewTests, TextsStartFifteenPlusThirtyOnePointsInOnAPhoneAndThirtyOneOnATablet) {
    auto item = std::make_shared<SourceItem>();
    item->icon = imageOfSize(Size{20, 20});
    const auto phone = viewFor(item);
    // The text starts after a margin of 15 and an icon column of 31, which makes 46. On the tablet
    // below the 15 falls away and 31 remains.
    EXPECT_DOUBLE_EQ(phone->textView()->frame().minX(), 46);
    EXPECT_EQ(phone->iconImageView()->frame(), Rect::make(15, 7.5, 20, 20));
    // Changed only after the phone's frames have been read; the next view is made under the tablet
    // rules.
    SWPlatform::sharedInstance()->setDeviceClass(2);
    const auto tablet = viewFor(item);
    EXPECT_DOUBLE_EQ(tablet->textView()->frame().minX(), 31);
    EXPECT_DOUBLE_EQ(tablet->iconImageView()->frame().minY(), 15);
}

TEST_F(KSDefaultBannerViewTests, AVisibleSecondaryContentViewTakesTheMessagesPlace) {
    const auto view = viewFor(std::make_shared<SourceItem>());
    const auto content = std::make_shared<TKView>(Rect::make(0, 0, 100, 80));
    // The view has already been laid out once with its message, so a second layout is needed
    // before the content's frame can be read.
    view->setSecondaryContentView(content);
    view->layoutIfNeeded();
    EXPECT_FALSE(view->textView()->secondaryText());
    EXPECT_EQ(content->superview(), view);
    // The content keeps its own height of 80 points, although the banner is only 64 high.
    EXPECT_DOUBLE_EQ(content->frame().height(), 80);
    EXPECT_DOUBLE_EQ(content->frame().minX(), view->textView()->frame().minX());
}

TEST_F(KSDefaultBannerViewTests, TheDateColourIsElementOne) {
    const auto view = viewFor(std::make_shared<SourceItem>());
    EXPECT_EQ(*KSDefaultBannerView::defaultColorForElementOfClass(1), *TKColor::withWhiteAlpha(0.85, 1));
    // Only some elements have a default colour. For element 0 the result is null, so callers must
    // check it before use.
    EXPECT_FALSE(KSDefaultBannerView::defaultColorForElementOfClass(0));
    view->setColorForElement(TKColor::blackColor(), 1);
    // The colour reaches the label directly; no layout comes between setting and reading it.
    EXPECT_EQ(*view->textView()->relevanceDateLabel()->textColor(), *TKColor::blackColor());
}

// At full graphics the date is vibrant: it lightens the blur behind the banner.
TEST_F(KSDefaultBannerViewTests, AtFullGraphicsTheDateBlendsLighterWithTheBlurBehindIt) {
    // The view is a temporary that ends with this statement. Copying the pointer keeps the label
    // alive for the checks below.
    const auto label = viewFor(std::make_shared<SourceItem>())->textView()->relevanceDateLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(*label->textColor(), *KSDefaultBannerView::defaultColorForElementOfClass(1));
    EXPECT_EQ(label->_backdropOverlayBlendMode(), TKBackdropOverlayPlusLighter);
}

TEST_F(KSDefaultBannerViewTests, AnItemThatDoesNotDescribeItselfIsRefused) {
    // A plain banner item lacks the view source interface that SourceItem adds, and the refusal is
    // an exception and not a null view.
    EXPECT_THROW(KSDefaultBannerView::withContext(
                     std::make_shared<KSUIBannerContext>(nullptr, std::make_shared<KSUIBannerItem>())),
                 InternalInconsistencyException);
}
