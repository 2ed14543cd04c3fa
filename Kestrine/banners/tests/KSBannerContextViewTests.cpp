#include "banners/KSBannerContextView.h"

#include "kestrineui/KSUIBannerContext.h"
#include "kestrineui/KSUIBannerItem.h"
#include "kestrineui/KSUIBannerSource.h"
#include "notifications/KSNotificationSeparatorView.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKColor.h"
#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Content final : public TKView, public KSUIBannerView {
public:
    explicit Content(std::shared_ptr<KSUIBannerContext> context) : context(std::move(context)) {}
    std::shared_ptr<KSUIBannerContext> bannerContext() const override { return context; }
    bool respondsToSetPercentPulledDown() const override { return true; }
    void setPercentPulledDown(double value) override { percent = value; }
    Size sizeThatFits(const Size& size) const override { return {size.width, 40}; }
    std::shared_ptr<KSUIBannerContext> context;
    double percent = -1;
};

// Draws each context and writes down the stages its views hear, by name.
class Source final : public KSUIBannerSource {
public:
    explicit Source(std::string name) : name(std::move(name)) {}
    std::shared_ptr<KSUIBannerItem> peekNextBannerItemForTarget(const KSUIBannerTargetBase&) override {
        return nullptr;
    }
    std::shared_ptr<KSUIBannerItem> dequeueNextBannerItemForTarget(const KSUIBannerTargetBase&) override {
        return nullptr;
    }
    std::shared_ptr<KSUIBannerView> newBannerViewForContext(const std::shared_ptr<KSUIBannerContext>& context) override {
        return std::make_shared<Content>(wrongContext ? wrongContext : context);
    }
    bool respondsToBannerViewWillAppear() const override { return true; }
    void bannerViewWillAppear(const std::shared_ptr<KSUIBannerView>&) override { heard("will appear"); }
    bool respondsToBannerViewDidAppear() const override { return true; }
    void bannerViewDidAppear(const std::shared_ptr<KSUIBannerView>&) override { heard("did appear"); }
    bool respondsToBannerViewWillDismissForReason() const override { return true; }
    void bannerViewWillDismissForReason(const std::shared_ptr<KSUIBannerView>&, std::int32_t reason) override {
        heard("will dismiss " + std::to_string(reason));
    }
    bool respondsToBannerViewDidDismissForReason() const override { return true; }
    void bannerViewDidDismissForReason(const std::shared_ptr<KSUIBannerView>&, std::int32_t reason) override {
        heard("did dismiss " + std::to_string(reason));
    }
    void heard(const std::string& stage) { log->push_back(name + ": " + stage); }

    std::string name;
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<KSUIBannerContext> wrongContext;
};

class ItemWithActions final : public KSUIBannerItem {
public:
    std::vector<std::shared_ptr<KSUIBannerAction>> subActions() const override {
        return {std::make_shared<KSUIBannerAction>("Reply", nullptr)};
    }
};

class KSBannerContextViewTests : public testing::Test {
protected:
    std::shared_ptr<KSUIBannerContext> context(const std::shared_ptr<Source>& source,
                                               std::shared_ptr<KSUIBannerItem> item = nullptr) {
        return std::make_shared<KSUIBannerContext>(source, item ? item : std::make_shared<KSUIBannerItem>());
    }
    std::shared_ptr<KSBannerContextView> view = KSBannerContextView::withFrame(Rect::make(0, 0, 320, 64));
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<Source> source(const std::string& name) {
        auto made = std::make_shared<Source>(name);
        made->log = log;
        return made;
    }
};

// Restores the main screen a test replaced.
class MainScreenOverride {
public:
    explicit MainScreenOverride(std::shared_ptr<TKScreen> screen) : _saved(TKScreen::mainScreen()) {
        TKScreen::setMainScreen(std::move(screen));
    }
    ~MainScreenOverride() { TKScreen::setMainScreen(_saved); }

private:
    std::shared_ptr<TKScreen> _saved;
};

} // namespace

TEST_F(KSBannerContextViewTests, TheFirstContextHearsOnlyTheStagesAlreadyAnnounced) {
    view->noteWillAppear();
    const auto first = context(source("a"));
    view->setBannerContextWithReplaceReason(first, 0);
    EXPECT_EQ(*log, (std::vector<std::string>{"a: will appear"}));
    EXPECT_TRUE(view->contentView()->superview() == view->contentContainerView());

    view->setBannerContextWithReplaceReason(first, 3);
    view->noteDidAppear();
    EXPECT_EQ(*log, (std::vector<std::string>{"a: will appear", "a: did appear"}));
}

TEST_F(KSBannerContextViewTests, ReplacingShownContentDismissesTheOldAndPresentsTheNewWithTheReason) {
    view->setBannerContextWithReplaceReason(context(source("a")), 0);
    view->noteWillAppear();
    view->noteDidAppear();
    const auto oldContent = view->contentView();
    log->clear();

    view->setBannerContextWithReplaceReason(context(source("b")), 3);
    EXPECT_EQ(*log, (std::vector<std::string>{"a: will dismiss 3", "b: will appear"}));
    EXPECT_TRUE(oldContent->superview());

    // The old content fades over the first half of the slide, then goes.
    RunLoop::advance(KSBannerContextView::kReplaceDuration / 2 + 0.01);
    EXPECT_EQ(*log, (std::vector<std::string>{"a: will dismiss 3", "b: will appear", "a: did dismiss 3"}));
    EXPECT_FALSE(oldContent->superview());
    RunLoop::advance(KSBannerContextView::kReplaceDuration / 2);
    EXPECT_EQ(log->back(), "b: did appear");

    view->noteWillDismissWithReason(1);
    EXPECT_TRUE(view->isDismissing());
    view->noteDidDismissWithReason(1);
    EXPECT_FALSE(view->isDismissing());
    EXPECT_EQ(log->back(), "b: did dismiss 1");
}

TEST_F(KSBannerContextViewTests, ASourceWhoseViewShowsAnotherContextIsAProgrammingError) {
    const auto liar = source("a");
    liar->wrongContext = context(source("b"));
    EXPECT_THROW(view->setBannerContextWithReplaceReason(context(liar), 0), InternalInconsistencyException);
}

TEST_F(KSBannerContextViewTests, PartsFadeAsTheBannerIsPulledDown) {
    view->setBannerContextWithReplaceReason(context(source("a"), std::make_shared<ItemWithActions>()), 0);
    ASSERT_EQ(view->minimumHeight(), 64);
    view->setMaximumHeight(64 + 300);
    struct Case {
        double fraction;
        double pullDownAlpha;
        double grabberAlpha;
    };
    for (const Case c : {Case{0, 0, 1}, Case{1.0 / 3, 0, 0.5}, Case{2.0 / 3, 0.5, 0}, Case{1, 1, 0}}) {
        view->setFrame(Rect::make(0, 0, 320, 64 + 300 * c.fraction));
        view->layoutIfNeeded();
        EXPECT_NEAR(view->percentPulledDown(), c.fraction, 1e-9);
        EXPECT_NEAR(view->pullDownContainerView()->alpha(), c.pullDownAlpha, 1e-9) << c.fraction;
        EXPECT_NEAR(view->separatorView()->alpha(), c.pullDownAlpha, 1e-9) << c.fraction;
        EXPECT_NEAR(view->grabberView()->alpha(), c.grabberAlpha, 1e-9) << c.fraction;
        EXPECT_NEAR(std::static_pointer_cast<Content>(view->contentView())->percent, c.fraction, 1e-9);
    }
    EXPECT_TRUE(view->isPulledDown());

    // Without actions the grabber stays.
    view->setBannerContextWithReplaceReason(context(source("b")), 0);
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(view->grabberView()->alpha(), 1);
}

TEST_F(KSBannerContextViewTests, PullDownLimitsFollowTheMaximumHeight) {
    view->setBannerContextWithReplaceReason(context(source("a")), 0);
    // No maximum: the current height is the maximum.
    view->setFrame(Rect::make(0, 0, 320, 100));
    EXPECT_TRUE(view->isPulledDown());
    view->setFrame(Rect::make(0, 0, 320, 64));
    EXPECT_FALSE(view->canPullDown());
    EXPECT_FALSE(view->isPulledDown());
    EXPECT_EQ(view->percentPulledDown(), 0);
    view->setMaximumHeight(64);
    view->setFrame(Rect::make(0, 0, 320, 90));
    EXPECT_EQ(view->percentPulledDown(), 0);
}

TEST_F(KSBannerContextViewTests, ContentIsNarrowedAndCentredOnTablets) {
    struct Case {
        TKUserInterfaceIdiom idiom;
        Size screen;
        double bannerWidth;
        double contentWidth;
    };
    const Case cases[] = {
        {TKUserInterfaceIdiom::Phone, {375, 667}, 375, 375},
        {TKUserInterfaceIdiom::Pad, {768, 1024}, 1024, 468},
        {TKUserInterfaceIdiom::Pad, {1024, 1366}, 1366, 643},
    };
    for (const auto& c : cases) {
        MainScreenOverride screen(TKScreen::withSizeScaleIdiom(c.screen, 2, c.idiom));
        const auto banner = KSBannerContextView::withFrame(Rect::make(0, 0, c.bannerWidth, 64));
        banner->setBannerContextWithReplaceReason(context(source("a")), 0);
        banner->layoutIfNeeded();
        const Rect container = banner->contentContainerView()->frame();
        EXPECT_EQ(container.size.width, c.contentWidth) << c.bannerWidth;
        EXPECT_EQ(container.origin.x, (c.bannerWidth - c.contentWidth) / 2) << c.bannerWidth;
    }
}

TEST_F(KSBannerContextViewTests, TheHighlightComesAtOnceAndFadesAway) {
    view->setHighlighted(true);
    ASSERT_TRUE(view->highlightView());
    EXPECT_EQ(view->highlightView()->alpha(), 1);
    EXPECT_EQ(view->subviews().back(), view->highlightView());
    view->setHighlighted(false);
    RunLoop::advance(KSBannerContextView::kHighlightFadeDuration + 0.05);
    EXPECT_EQ(view->highlightView()->alpha(), 0);
}

TEST_F(KSBannerContextViewTests, TheFittingHeightIsTheContentsBesideTheAccessoryPlusPadding) {
    view->setBannerContextWithReplaceReason(context(source("a")), 0);
    EXPECT_EQ(view->sizeThatFits({320, 1000}), (Size{320, 40 + 12}));
    view->setAccessoryView(std::make_shared<TKView>(Rect::make(0, 0, 30, 30)));
    view->layoutIfNeeded();
    EXPECT_EQ(view->accessoryView()->frame(), Rect::make(320 - 30, 11, 30, 30));
    EXPECT_EQ(view->contentView()->frame().size.width, 320 - 30 - 20);
}

TEST_F(KSBannerContextViewTests, TheGrabberColourIsTheViewsOwnAndOtherElementsTheContents) {
    view->setBannerContextWithReplaceReason(context(source("a")), 0);
    EXPECT_EQ(*KSBannerContextView::classDefaultColorForElement(KSBannerElementGrabber), TKColor(0.75, 1.0));
    EXPECT_FALSE(KSBannerContextView::classDefaultColorForElement(KSBannerElementRelevanceDate));
    EXPECT_EQ(*view->defaultColorForElement(KSBannerElementGrabber), TKColor(0.75, 1.0));
    // This content keeps no element colours.
    EXPECT_FALSE(view->defaultColorForElement(KSBannerElementRelevanceDate));
    view->setColorForElement(TKColor::withWhiteAlpha(0.2, 1), KSBannerElementRelevanceDate);
    EXPECT_FALSE(view->colorForElement(KSBannerElementRelevanceDate));
    if (view->colorForElement(KSBannerElementGrabber)) {
        view->setColorForElement(TKColor::withWhiteAlpha(0.4, 1), KSBannerElementGrabber);
        EXPECT_EQ(*view->colorForElement(KSBannerElementGrabber), TKColor(0.4, 1));
    }
}
