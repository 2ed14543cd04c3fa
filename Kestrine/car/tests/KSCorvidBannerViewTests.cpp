/*
 * Builds car banner views 600 points wide and checks their texts, fonts, visible buttons and
 * frames, together with the choices the bulletin item makes for them. Most tests go through
 * `viewFor`, which wraps a bulletin in an item, the item in a context and the context in a view,
 * and then lays it out at once. The item stays in the fixture so that a test can question it
 * beside the view. The test of which texts win needs no view and asks the item directly.
 */
#include "car/KSCorvidBannerView.h"

#include "banners/KSRelativeDateLabel.h"
#include "car/KSCorvidBannerTarget.h"
#include "car/KSCorvidBulletinBannerItem.h"
#include "car/KSCorvidBulletinBannerSource.h"
#include "car/KSCorvidSessionConfiguration.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKFont.h"
#include "icons/KSIconStrings.h"
#include "kestrineui/KSUIBannerContext.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayoutDirection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class KSCorvidBannerViewTests : public testing::Test {
protected:
    // Replaces `item` on each call. After a second call the field belongs to the newest view, so
    // checks on it have to come before the next view is made.
    std::shared_ptr<KSCorvidBannerView> viewFor(const std::shared_ptr<TDBulletin>& bulletin) {
        item = KSCorvidBulletinBannerItem::withBulletinFeedConfiguration(bulletin, 128, configuration);
        auto view = KSCorvidBannerView::make(configuration, std::make_shared<KSUIBannerContext>(nullptr, item));
        view->setFrame(Rect::make(0, 0, 600, KSCorvidBannerView::kHeight));
        // The tests read subview frames straight away, so layout is forced here once the frame is
        // known.
        view->layoutIfNeeded();
        return view;
    }
    static std::shared_ptr<TDBulletin> bulletin(const std::string& title, const std::string& subtitle) {
        auto bulletin = std::make_shared<TDBulletin>();
        bulletin->bulletinID = "a";
        // An application without an icon of its own, which makes the view fall back on the car's
        // glyph.
        bulletin->sectionID = "com.example.unknown";
        bulletin->title = title;
        bulletin->subtitle = subtitle;
        return bulletin;
    }

    std::shared_ptr<KSCorvidSessionConfiguration> configuration =
        KSCorvidSessionConfiguration::configurationForSettingsLayoutWithId("test");
    std::shared_ptr<KSCorvidBulletinBannerItem> item;
};

TEST_F(KSCorvidBannerViewTests, ATitleOverASubtitleIsBoldOnOneLineAndATitleAloneIsCentredOnTwo) {
    const auto both = viewFor(bulletin("Lunch", "From Ana"));
    EXPECT_EQ(both->titleLabel()->text(), "Lunch");
    EXPECT_EQ(both->subTitleLabel()->text(), "From Ana");
    EXPECT_EQ(both->titleLabel()->numberOfLines(), 1);
    // Compares weights and not whole fonts, so the 16 is just a size to make a font with and says
    // nothing about the label's own size.
    EXPECT_EQ(both->titleLabel()->font()->weight(), TKFont::boldSystemFontOfSize(16)->weight());
    EXPECT_FALSE(both->subTitleLabel()->isHidden());
    EXPECT_LT(both->titleLabel()->frame().origin.y, both->subTitleLabel()->frame().origin.y);
    // The offered height of 10 is ignored: a banner keeps its fixed height and takes the width it
    // is given.
    EXPECT_EQ(both->sizeThatFits(Size{600, 10}), (Size{600, KSCorvidBannerView::kHeight}));

    // An empty subtitle counts as none: its label is hidden and the title gets the room of both
    // lines.
    const auto alone = viewFor(bulletin("Lunch", ""));
    EXPECT_EQ(alone->titleLabel()->numberOfLines(), 2);
    EXPECT_EQ(alone->titleLabel()->font()->weight(), TKFont::systemFontOfSize(16)->weight());
    EXPECT_TRUE(alone->subTitleLabel()->isHidden());
    const Rect title = alone->titleLabel()->frame();
    EXPECT_NEAR(title.midY(), KSCorvidBannerView::kHeight / 2, 1) << "centred";
    // Glyph, then text: the glyph is 29 points square, 16 in from the edge.
    EXPECT_EQ(alone->categoryImageView()->frame(), Rect::make(16, 16, 29, 29));
    // The text starts at 55: the margin, the glyph's width and a gap of 10.
    EXPECT_EQ(title.origin.x, 16 + 29 + 10);
    EXPECT_NE(alone->categoryImageView()->image(), nullptr) << "the car's glyph stands in for a missing icon";
}

TEST_F(KSCorvidBannerViewTests, ABulletinsCarAndModalAlertTextsComeBeforeItsOwn) {
    auto plain = bulletin("Lunch", "From Ana");
    plain->message = "At noon";
    auto modal = bulletin("Lunch", "From Ana");
    modal->message = "At noon";
    // Modal content has a title and a message but no subtitle, so the bulletin's own "From Ana" is
    // still expected beside the two replaced texts.
    modal->modalAlertContent = TDBulletin::ModalAlertContent{"Lunch moved", "At one"};
    auto emptyModal = bulletin("Lunch", "");
    emptyModal->message = "At noon";
    // Empty modal texts do not win over the bulletin's own; "Lunch" and "At noon" are expected to
    // come through.
    emptyModal->modalAlertContent = TDBulletin::ModalAlertContent{"", ""};
    auto car = bulletin("Lunch", "From Ana");
    car->message = "At noon";
    // The modal content is kept here so that the case shows the car's texts winning over it, and
    // not just over the bulletin's own.
    car->modalAlertContent = TDBulletin::ModalAlertContent{"Lunch moved", "At one"};
    car->carBannerContent = TDBulletin::CarBannerContent{"Lunch, car", "Ana", "Drive safely"};
    struct Case {
        std::shared_ptr<TDBulletin> bulletin;
        const char* title;
        const char* subtitle;
        const char* message;
    };
    for (const Case& c : {Case{plain, "Lunch", "From Ana", "At noon"}, Case{modal, "Lunch moved", "From Ana", "At one"},
                          Case{emptyModal, "Lunch", "", "At noon"}, Case{car, "Lunch, car", "Ana", "Drive safely"}}) {
        SCOPED_TRACE(c.title);
        const auto banner = KSCorvidBulletinBannerItem::withBulletinFeedConfiguration(c.bulletin, 128, configuration);
        EXPECT_EQ(banner->title(), c.title);
        EXPECT_EQ(banner->subTitle(), c.subtitle);
        EXPECT_EQ(banner->message(), c.message);
    }
}

TEST_F(KSCorvidBannerViewTests, TheButtonFollowsTheDefaultActionAndTheLayoutMirrorsRightToLeft) {
    const auto plain = viewFor(bulletin("Lunch", ""));
    // A plain bulletin can only be dismissed, which gives the OK button. The critical one below
    // resolves to the assistant and gets the action button in the same role.
    EXPECT_EQ(item->effectiveDefaultActionType(), KSCorvidBannerDefaultActionType::Dismiss);
    EXPECT_FALSE(plain->okButton()->isHidden());
    EXPECT_TRUE(plain->actionButton()->isHidden());
    EXPECT_EQ(plain->okButton()->frame().maxX(), 600 - KSCorvidBannerView::kButtonSpacing);

    auto critical = bulletin("Storm", "");
    critical->sectionDisplaysCriticalBulletins = true;
    const auto view = viewFor(critical);
    // `item` is now the critical bulletin's, because `viewFor` has replaced it.
    EXPECT_EQ(item->defaultActionType(), KSCorvidBannerDefaultActionType::Assistant);
    EXPECT_TRUE(view->okButton()->isHidden());
    EXPECT_FALSE(view->actionButton()->isHidden());

    view->setSemanticContentAttribute(TKSemanticContentAttribute::ForceRightToLeft);
    // Changing the direction moves nothing until the next layout. After it, the button keeps the
    // same spacing but measures it from the left edge instead of the right.
    view->layoutIfNeeded();
    EXPECT_EQ(view->actionButton()->frame().origin.x, KSCorvidBannerView::kButtonSpacing);
    EXPECT_GT(view->categoryImageView()->frame().origin.x, view->titleLabel()->frame().maxX())
        << "the glyph at the right, the text right-aligned before it";
}

TEST_F(KSCorvidBannerViewTests, ABulletinOffersItsTitledActionsAndItsDismissAsSubActions) {
    auto withActions = bulletin("Lunch", "");
    TDBulletinAction reply;
    reply.appearance = TDBulletinAction::Appearance{"Reply", std::nullopt, {}, 0};
    int replies = 0;
    reply.handler = [&replies](std::int64_t origin) {
        EXPECT_EQ(origin, KSCorvidBulletinBannerItem::kActionOrigin);
        ++replies;
        return true;
    };
    // The second action has no appearance and so no title. It is there to be left out of the
    // labels.
    withActions->supplementaryActions = {reply, TDBulletinAction{}};
    // Gives the view a date to show; the date label checked at the end depends on it.
    withActions->date = Date::now();
    // The view is dropped, as this call is made to fill `item`.
    viewFor(withActions);
    EXPECT_TRUE(item->shouldShowModalSubActions());
    EXPECT_EQ(item->defaultActionType(), KSCorvidBannerDefaultActionType::Open)
        << "an application that cannot show on the car still offers its choice";
    const std::vector<std::string> labels{"Reply", KSIconLocalizedStringFromTable("CLOSE", "Tidings")};
    EXPECT_EQ(item->subActionLabels(), labels) << "an action without a title is left out";
    const auto actions = item->subActions();
    // One titled action plus the item's own close action, which comes last.
    ASSERT_EQ(actions.size(), 2u);
    // Sub-actions keep the order of their labels, so index 0 is "Reply". Running its block must
    // reach the bulletin's handler exactly once.
    actions[0]->actionBlock()(nullptr, nullptr);
    EXPECT_EQ(replies, 1);
    EXPECT_EQ(item->sourceDate(), withActions->date);

    const auto view = viewFor(withActions);
    ASSERT_NE(view->relevanceDateLabel(), nullptr);
    EXPECT_EQ(view->relevanceDateLabel()->frame().origin.x,
              view->titleLabel()->frame().maxX() + KSCorvidBannerView::kDateSpacing);
}

TEST(KSCorvidBannerViewAssertionTests, AViewIsOnlyForACarBannerItem) {
    const auto configuration = KSCorvidSessionConfiguration::configurationForSettingsLayoutWithId("test");
    // With no context there is no item to show, and `make` throws instead of returning an empty
    // view.
    EXPECT_THROW(KSCorvidBannerView::make(configuration, nullptr), InternalInconsistencyException);
}

} // namespace
