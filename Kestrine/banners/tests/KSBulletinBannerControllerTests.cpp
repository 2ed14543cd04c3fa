/*
 * Tests the source that turns bulletins into banners, with a recording Target standing where a
 * banner controller would be. Bulletins go in through the observer methods; the controller queues,
 * replaces or drops them and signals its target, and a test then peeks or dequeues as a target
 * would. The fixture works on the shell's shared controller and on the shared target manager.
 * TearDown therefore has to undo the registration, the cached contexts and the installed handlers
 * before the next test.
 */
#include "banners/KSBulletinBannerController.h"
#include "banners/KSBulletinBannerControllerTestApi.h"
#include "base/KSShellServices.h"

#include "banners/KSBulletinAlertSuppression.h"
#include "banners/KSBulletinBannerItem.h"
#include "banners/KSDefaultBannerView.h"
#include "legacylock/KSLockScreenNotificationListController.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUIBannerContext.h"
#include "kestrineui/KSUIBannerTargetManager.h"
#include "tidings/TDBulletinServer.h"
#include "tidings/TDObserver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A banner target that records what its sources ask of it.
class Target final : public Object, public KSUIBannerTargetImplementation {
public:
    // Idiom 0 is the one the controller adopts as its target, and a target with idiom 1 is passed
    // over.
    explicit Target(std::int64_t idiom = 0) : idiom(idiom) {}

    void registerSource(const std::shared_ptr<KSUIBannerSource>& source) override {
        sources.push_back(source);
    }
    void unregisterSource(const std::shared_ptr<KSUIBannerSource>& source) override {
        // Removes the matching entries and leaves the list as it is when the source was not
        // registered.
        std::erase(sources, source);
    }
    void modallyPresentBannerWithContext(const std::shared_ptr<KSUIBannerContext>& context) override {
        modalContexts.push_back(context);
    }
    bool isShowingModalBanner() const override { return showingModal; }
    void signalSource(const std::shared_ptr<KSUIBannerSource>&) override { ++signals; }
    std::shared_ptr<KSUIBannerContext> currentBannerContextForSource(const KSUIBannerSource&) const override {
        return current;
    }
    // Besides counting, it clears the current context, so a test has to call show again before it
    // can expect another dismissal.
    void dismissCurrentBannerContextForSource(const KSUIBannerSource&) override {
        ++dismissals;
        current = nullptr;
    }
    void cacheBannerForContextWithCompletion(const std::shared_ptr<KSUIBannerContext>& context,
                                             std::function<void()> completion) override {
        cached.push_back(context);
        // Runs within the call, so a test can check its flag straight afterwards. An empty
        // std::function would throw here, so the controller has to pass something callable even
        // when its own caller gave it nullptr.
        completion();
    }
    void removeCachedBannerForContext(const std::shared_ptr<KSUIBannerContext>& context) override {
        removedCached.push_back(context);
    }
    // The object's own address serves as the identifier, so two living targets cannot share one.
    const void* bannerTargetIdentifier() const override { return this; }
    std::int64_t bannerTargetIdiom() const override { return idiom; }

    const std::int64_t idiom;
    std::vector<std::shared_ptr<KSUIBannerSource>> sources;
    std::vector<std::shared_ptr<KSUIBannerContext>> modalContexts;
    std::vector<std::shared_ptr<KSUIBannerContext>> cached;
    std::vector<std::shared_ptr<KSUIBannerContext>> removedCached;
    std::shared_ptr<KSUIBannerContext> current;
    // Set by a test to make the target claim that a modal banner is up; nothing in this class
    // changes it.
    bool showingModal = false;
    int signals = 0;
    int dismissals = 0;
};

// Bulletins made with the defaults share a section and a subtype, so they are candidates for
// folding into one banner. A test that wants to keep them apart passes another section or subtype.
std::shared_ptr<TDBulletin> bulletin(const std::string& identifier,
                                     const std::string& section = "com.example.chat",
                                     std::int64_t subtype = 0) {
    auto made = std::make_shared<TDBulletin>();
    made->bulletinID = identifier;
    made->sectionID = section;
    made->sectionSubtype = subtype;
    made->title = identifier;
    made->message = "Message " + identifier;
    return made;
}

class KSBulletinBannerControllerTests : public ::testing::Test {
protected:
    void SetUp() override {
        target = std::make_shared<Target>();
        // The target is registered before the controller is fetched, and the first test then finds
        // the controller as its one source.
        KSUIBannerTargetManager::sharedInstance()->_registerTargetImplementation(target);
        controller = KSShellServices::current().banners().bulletinBannerController();
        observer = controller->observer();
    }
    void TearDown() override {
        // The source and its target hold each other, as do the prepared and
        // modal contexts and their source: part them.
        controller->removeAllCachedBanners();
        KSUIBannerTargetManager::sharedInstance()->_unregisterTargetImplementation(target.get());
        target->sources.clear();
        target->modalContexts.clear();
        target->cached.clear();
        target->removedCached.clear();
        target->current = nullptr;
        // Neither handler belongs to an object of the fixture. Left in place, they would go on
        // filtering bulletins and answering for badge times in later tests.
        KSSetBulletinAlertSuppressionHandler(nullptr);
        KSBulletinBannerControllerTestApi::setLastBadgeClearTimeProvider(nullptr);
    }

    // Delivers to feed 2 with no reply block. The flag defaults to true because a bulletin without
    // lights and sirens is not queued.
    void add(const TDBulletinRef& added, bool lightsAndSirens = true) {
        controller->observerAddBulletinForFeedPlayLightsAndSirensWithReply(*observer, added, 2,
                                                                           lightsAndSirens, nullptr);
    }
    // Lists the identifiers from the front of the queue to the back, so that comparisons check the
    // order as well as the content.
    std::vector<std::string> queued() const {
        std::vector<std::string> identifiers;
        for (const auto& queuedBulletin : controller->bulletinQueue()) {
            identifiers.push_back(queuedBulletin->bulletinID);
        }
        return identifiers;
    }
    // Goes through the controller as a real target would, so folding and the removal from the lock
    // screen feed happen too. An empty queue gives null.
    std::shared_ptr<KSBulletinBannerItem> dequeue() {
        return std::dynamic_pointer_cast<KSBulletinBannerItem>(
            controller->dequeueNextBannerItemForTarget(*target));
    }
    // Shows a banner for `shown` as the target's current one.
    void show(const TDBulletinRef& shown) {
        target->current = std::make_shared<KSUIBannerContext>(
            controller, KSBulletinBannerItem::itemWithBulletinAndObserver(shown, observer));
    }

    std::shared_ptr<Target> target;
    std::shared_ptr<KSBulletinBannerController> controller;
    std::shared_ptr<TDObserver> observer;
};

} // namespace

// Covers the way in: one source registered, one signal for one queued bulletin, and a received
// time stamped on it.
TEST_F(KSBulletinBannerControllerTests, ItRegistersWithTheFirstTargetAndSignalsItForEachQueuedBulletin) {
    ASSERT_EQ(target->sources.size(), 1u);
    EXPECT_EQ(target->sources.front(), controller);
    add(bulletin("a"));
    EXPECT_EQ(target->signals, 1);
    EXPECT_TRUE(_receivedTime(*controller->bulletinQueue().front()));
    // The block stores the opposite of what it hears, so replied becomes true just when the block
    // has run and was given false.
    bool replied = false;
    controller->observerAddBulletinForFeedPlayLightsAndSirensWithReply(
        *observer, bulletin("b"), 2, false, [&replied](bool value) { replied = !value; });
    EXPECT_TRUE(replied) << "the reply hears the lights-and-sirens flag";
    EXPECT_EQ(queued(), (std::vector<std::string>{"a"})) << "without lights and sirens nothing is queued";
}

// Four alike are enough to fold: the first becomes the seed, the other three its additional
// bulletins, and the queue is left empty.
TEST_F(KSBulletinBannerControllerTests, FourBulletinsOfOneSectionAndSubtypeFoldIntoOneBanner) {
    for (const char* identifier : {"1", "2", "3", "4"}) {
        add(bulletin(identifier));
    }
    const auto item = dequeue();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->seedBulletin()->bulletinID, "1");
    EXPECT_EQ(item->additionalBulletins().size(), 3u);
    EXPECT_TRUE(queued().empty());
}

// Three alike are not enough, and a differing subtype keeps a bulletin out of the fold even when
// its section is the same.
TEST_F(KSBulletinBannerControllerTests, ThreeBulletinsGiveThreeBannersAndSubtypesNeverFold) {
    add(bulletin("1"));
    add(bulletin("other", "com.example.mail"));
    add(bulletin("2"));
    add(bulletin("3"));
    add(bulletin("x1", "com.example.chat", 7));
    // At this moment "1", "2" and "3" share a section and subtype. The dequeue takes "1" alone and
    // leaves the rest in their order.
    EXPECT_FALSE(dequeue()->isFolded()) << "two more of the section and subtype are not enough";
    EXPECT_EQ(queued(), (std::vector<std::string>{"other", "2", "3", "x1"}));

    // Takes out the two that do not match. With "4" and "5" added, the queue holds "2", "3", "4"
    // and "5" alike, which makes the four that fold, with "2" as the seed.
    controller->observerNoteInvalidatedBulletinIDs(*observer, {"other", "x1"});
    add(bulletin("4"));
    add(bulletin("5"));
    add(bulletin("x2", "com.example.chat", 7));
    const auto folded = dequeue();
    EXPECT_EQ(folded->additionalBulletins().size(), 3u)
        << "a bulletin of another section between them is no bar";
    // The bulletin with subtype 7 is left behind although it belongs to the same section.
    EXPECT_EQ(queued(), (std::vector<std::string>{"x2"}));
}

TEST_F(KSBulletinBannerControllerTests, AQueuedIdentifierIsReplacedInPlaceWithoutASignal) {
    add(bulletin("a"));
    add(bulletin("b"));
    const auto replacement = bulletin("a");
    replacement->title = "new";
    add(replacement);
    // The signals are those for "a" and "b"; the replacement adds none, since the target already
    // knows that something waits.
    EXPECT_EQ(target->signals, 2);
    // The new object takes the old one's place at the front, and does not go to the back behind
    // "b".
    EXPECT_EQ(controller->bulletinQueue().front(), replacement);
    // The received time is stamped on newly queued bulletins, and a replacement does not get one.
    EXPECT_FALSE(_receivedTime(*replacement));
    // Modifying a bulletin that is not queued must not add it.
    controller->observerModifyBulletin(*observer, bulletin("gone"));
    EXPECT_EQ(queued(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(KSBulletinBannerControllerTests, QuietModeAndTheFrontApplicationKeepBulletinsOut) {
    // The value 1 turns quiet mode on and the 0 further down turns it off. A bulletin refused in
    // between is dropped and not kept for later, as the last check shows.
    controller->observerNoteAlertBehaviorOverridesChanged(*observer, 1);
    add(bulletin("quiet"));
    const auto urgent = bulletin("urgent");
    // This flag on the bulletin itself lets it through while quiet mode is on.
    urgent->bulletinAlertShouldOverrideQuietMode = true;
    add(urgent);
    EXPECT_EQ(queued(), (std::vector<std::string>{"urgent"}));

    controller->observerNoteAlertBehaviorOverridesChanged(*observer, 0);
    // The handler decides for each bulletin whether its alert is held back, here by section, and
    // quiet mode is already off again when it is tried.
    KSSetBulletinAlertSuppressionHandler(
        [](const TDBulletin& b) { return b.sectionID == "com.example.front"; });
    add(bulletin("front", "com.example.front"));
    EXPECT_EQ(queued(), (std::vector<std::string>{"urgent"}));
}

TEST_F(KSBulletinBannerControllerTests, SuppressedBulletinsAtTheFrontAreDroppedWhenPeeking) {
    add(bulletin("a", "com.example.front"));
    add(bulletin("b"));
    // Installed after both bulletins were queued, so "a" passes the check on arrival and is caught
    // when the controller looks at the front of its queue.
    KSSetBulletinAlertSuppressionHandler(
        [](const TDBulletin& b) { return b.sectionID == "com.example.front"; });
    const auto item =
        std::dynamic_pointer_cast<KSBulletinBannerItem>(controller->peekNextBannerItemForTarget(*target));
    EXPECT_EQ(item->seedBulletin()->bulletinID, "b");
    EXPECT_EQ(queued(), (std::vector<std::string>{"b"})) << "peeking leaves the bulletin queued";
}

// A withdrawn bulletin dismisses the banner that shows it, except when the banner is modal or when
// the section's badge was cleared a moment ago.
TEST_F(KSBulletinBannerControllerTests, AWithdrawnBulletinTakesItsBannerDown) {
    struct Case {
        const char* name;
        bool modal;
        // In seconds; a negative value means the badge was never cleared, which the provider
        // reports as time 0. The cases show that 2 seconds still hold the banner and 6 no longer
        // do.
        double secondsSinceBadgeClear;
        bool dismissed;
    };
    const Case cases[] = {
        {"badge never cleared", false, -1, true},
        {"badge cleared long ago", false, 6, true},
        {"badge just cleared", false, 2, false},
        {"modal banner", true, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shown = bulletin(c.name);
        // Needed in each round, because a dismissal in the previous one has emptied the target's
        // current context.
        show(shown);
        target->showingModal = c.modal;
        target->dismissals = 0;
        const double now = Date::now().timeIntervalSinceReferenceDate();
        // Turns the age into a point in time: with an age of 6, the badge was cleared at now - 6.
        KSBulletinBannerControllerTestApi::setLastBadgeClearTimeProvider([&](const std::string&) {
            return c.secondsSinceBadgeClear < 0 ? 0 : now - c.secondsSinceBadgeClear;
        });
        // Withdrawing a bulletin that is not on show must leave the banner alone, whatever the
        // case says.
        controller->observerRemoveBulletin(*observer, bulletin("unrelated"));
        EXPECT_EQ(target->dismissals, 0);
        controller->observerRemoveBulletin(*observer, shown);
        EXPECT_EQ(target->dismissals, c.dismissed ? 1 : 0);
    }
}

// When the locked bulletins are marked as read, a queued bulletin stays if its section, or all of
// its subsections, are hidden from the lock screen. The others leave the queue.
TEST_F(KSBulletinBannerControllerTests, MarkingLockedBulletinsReadKeepsOnlyThoseHiddenFromTheLockScreen) {
    add(bulletin("shown"));
    add(bulletin("empty"));
    NotificationCenter::defaultCenter()->post(KSMarkLockedBulletinsAsReadNotification);
    EXPECT_TRUE(queued().empty()) << "with no section information every bulletin goes";

    // Three kinds of section information: a section hidden as a whole, and a visible section with
    // one hidden subsection and one visible one.
    TDSectionInfo hidden;
    hidden.sectionID = "com.example.hidden";
    hidden.showsInLockScreen = false;
    TDSectionInfo partly;
    partly.sectionID = "com.example.mail";
    partly.showsInLockScreen = true;
    TDSectionInfo work;
    work.subsectionID = "work";
    work.showsInLockScreen = false;
    TDSectionInfo home;
    home.subsectionID = "home";
    home.showsInLockScreen = true;
    partly.subsections = {work, home};
    controller->observerUpdateSectionInfo(*observer, hidden);
    controller->observerUpdateSectionInfo(*observer, partly);
    // A hidden subsection is entered under its section's identifier, a dash and its own, so "work"
    // becomes "com.example.mail-work". The visible "home" is not entered.
    EXPECT_EQ(controller->sectionIDsToPend(),
              (std::set<std::string>{"com.example.hidden", "com.example.mail-work"}));

    add(bulletin("h", "com.example.hidden"));
    const auto atWork = bulletin("w", "com.example.mail");
    atWork->subsectionIDs = {"work"};
    add(atWork);
    const auto atHome = bulletin("m", "com.example.mail");
    // One visible subsection is enough to let the bulletin go, even though it is also filed under
    // the hidden one.
    atHome->subsectionIDs = {"work", "home"};
    add(atHome);
    // Without any subsection the section itself decides, and the mail section is visible.
    add(bulletin("mail", "com.example.mail"));
    NotificationCenter::defaultCenter()->post(KSMarkLockedBulletinsAsReadNotification);
    EXPECT_EQ(queued(), (std::vector<std::string>{"h", "w"}));
}

TEST_F(KSBulletinBannerControllerTests, OnlyAMainDisplayTargetIsAdoptedAndSignalledWhenBulletinsWait) {
    // The controller lets its target go as soon as that target is unregistered, and takes itself
    // off the target's list of sources.
    KSUIBannerTargetManager::sharedInstance()->_unregisterTargetImplementation(target.get());
    EXPECT_FALSE(controller->bannerTarget());
    EXPECT_TRUE(target->sources.empty());
    // A bulletin is queued even while there is no target to signal.
    add(bulletin("waiting"));

    const auto car = std::make_shared<Target>(1);
    KSUIBannerTargetManager::sharedInstance()->_registerTargetImplementation(car);
    EXPECT_FALSE(controller->bannerTarget());
    EXPECT_TRUE(car->sources.empty());

    const auto main = std::make_shared<Target>(0);
    KSUIBannerTargetManager::sharedInstance()->_registerTargetImplementation(main);
    EXPECT_EQ(controller->bannerTarget(), main);
    // The new target registered after the bulletin had arrived. It gets a signal at once, since
    // otherwise it would not learn that something waits.
    EXPECT_EQ(main->signals, 1);
    KSUIBannerTargetManager::sharedInstance()->_unregisterTargetImplementation(main.get());
    EXPECT_FALSE(controller->bannerTarget());
    EXPECT_TRUE(main->sources.empty());
}

// Follows a prepared context through its life: cached with the target, then either used for a
// modal presentation or handed back for removal.
TEST_F(KSBulletinBannerControllerTests, PreparedBannersAreCachedRemovedAndUsedForAModalPresentation) {
    const auto prepared = bulletin("p");
    bool completed = false;
    controller->cacheBannerForBulletinCompletion(prepared, [&completed] { completed = true; });
    EXPECT_TRUE(completed);
    ASSERT_EQ(target->cached.size(), 1u);
    const auto context = target->cached.front();
    // The context names both ends, the controller as its source and the fixture's target, before
    // it reaches the target.
    EXPECT_EQ(context->source(), controller);
    EXPECT_EQ(context->target(), target);

    TDBulletinAction reply;
    reply.identifier = "reply";
    controller->modallyPresentBannerForBulletinAction(prepared, reply);
    ASSERT_EQ(target->modalContexts.size(), 1u);
    // The very context that was prepared is presented, now carrying the modal request and the
    // action's identifier. It leaves the cache in the process, so it cannot be handed out again.
    EXPECT_EQ(target->modalContexts.front(), context);
    EXPECT_TRUE(context->requestsModalPresentation());
    EXPECT_EQ(context->presentingActionIdentifier(), "reply");
    EXPECT_TRUE(controller->bulletinIdentifierToBannerContextCache().empty());

    controller->cacheBannerForBulletinCompletion(bulletin("q"), nullptr);
    // At this point "q" is the one prepared banner, because "p" left the cache when it was
    // presented. That is why the first removal names the second cached context.
    controller->removeAllCachedBanners();
    controller->removeCachedBannerForBulletinID("never");
    ASSERT_EQ(target->removedCached.size(), 2u);
    EXPECT_EQ(target->removedCached[0], target->cached[1]);
    EXPECT_FALSE(target->removedCached[1]) << "no prepared banner hands the target nothing";
}

TEST_F(KSBulletinBannerControllerTests, ADequeuedBulletinThatMayNotStayForTheLockScreenLeavesItsFeed) {
    class Listener final : public Object, public TDObserverDelegate {
    public:
        void observerRemoveBulletin(TDObserver&, const TDBulletinRef& removed) override {
            // The parameter hides the member of the same name, so the member has to be reached
            // through this.
            this->removed.push_back(removed->bulletinID);
        }
        std::vector<std::string> removed;
    };
    const auto listener = std::make_shared<Listener>();
    const auto lockScreen = std::make_shared<TDObserver>();
    lockScreen->setDelegate(listener);
    // Feed 8 is the one the controller takes a bulletin out of when it is dequeued; the listener
    // hears what happens on that feed.
    lockScreen->setObserverFeed(8);
    const auto seed = bulletin("s");
    // The same bulletin goes to both feeds, 8 | 2 = 10, so that it can leave one and remain in the
    // other.
    TDBulletinServer::sharedInstance()->publishBulletin(seed, 8 | 2);
    add(seed);
    // The dequeued item is not needed; the test is about the removal that the controller asks of
    // the server along the way.
    dequeue();
    EXPECT_EQ(listener->removed, (std::vector<std::string>{"s"}));
    EXPECT_TRUE(TDBulletinServer::sharedInstance()->bulletinWithID("s")) << "the other feeds keep it";
}

TEST_F(KSBulletinBannerControllerTests, BannerViewsAreDefaultViewsForItsOwnContextsOnly) {
    add(bulletin("v"));
    const auto item = controller->dequeueNextBannerItemForTarget(*target);
    const auto context = std::make_shared<KSUIBannerContext>(controller, item);
    EXPECT_TRUE(std::dynamic_pointer_cast<KSDefaultBannerView>(controller->newBannerViewForContext(context)));
    class Other final : public Object, public KSUIBannerSource {
    public:
        std::shared_ptr<KSUIBannerItem> peekNextBannerItemForTarget(const KSUIBannerTargetBase&) override {
            return nullptr;
        }
        std::shared_ptr<KSUIBannerItem> dequeueNextBannerItemForTarget(const KSUIBannerTargetBase&) override {
            return nullptr;
        }
    };
    // Uses the same item as the accepted context, so the foreign source is the one difference that
    // can cause the exception.
    const auto foreign = std::make_shared<KSUIBannerContext>(std::make_shared<Other>(), item);
    EXPECT_THROW(controller->newBannerViewForContext(foreign), InternalInconsistencyException);
}

// Each volume key queues a test bulletin with a fixed identifier and a title that changes from one
// press to the next.
TEST_F(KSBulletinBannerControllerTests, TestBannersCountUpAndAlternateTheirLooks) {
    controller->handleVolumeIncrease();
    ASSERT_EQ(controller->bulletinQueue().size(), 1u);
    const auto first = controller->bulletinQueue().front();
    EXPECT_EQ(first->bulletinID, "ID");
    EXPECT_EQ(first->sectionID, "com.orvane.calendar");
    // The parity of the title's last character decides the looks. Digits have character codes of
    // the same parity as their value, '0' being 48, so this works without converting the text and
    // without knowing where the count stands.
    const bool even = first->title.back() % 2 == 0;
    EXPECT_EQ(first->accessoryIcon.has_value(), even);
    // An even title brings the accessory icon and two actions, an odd one neither, so the test
    // holds for both.
    EXPECT_EQ(first->supplementaryActions.size(), even ? 2u : 0u);
    controller->handleVolumeDecrease();
    ASSERT_EQ(controller->bulletinQueue().size(), 1u) << "the same identifier replaces the queued one";
    // The old bulletin is kept alive by first, so its title can still be compared after it has
    // been replaced in the queue.
    EXPECT_NE(controller->bulletinQueue().front()->title, first->title);
}
