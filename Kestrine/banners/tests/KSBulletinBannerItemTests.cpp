#include "banners/KSBulletinBannerItem.h"
#include "banners/KSBulletinBannerItemTestApi.h"

#include "tidings/TDBulletinServer.h"
#include "tidings/TDObserver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::shared_ptr<TDBulletin> bulletin(const std::string& identifier,
                                     const std::string& section = "com.example.chat") {
    auto made = std::make_shared<TDBulletin>();
    made->bulletinID = identifier;
    made->sectionID = section;
    made->sectionDisplayName = "Chat";
    made->title = "Title " + identifier;
    made->message = "Message " + identifier;
    return made;
}

// Publishes the bulletin so that clearing it can be seen: it is withdrawn.
void publish(const TDBulletinRef& published) {
    TDBulletinServer::sharedInstance()->publishBulletin(published, TDObserverFeedLockScreen);
}

bool isPublished(const TDBulletinRef& published) {
    return TDBulletinServer::sharedInstance()->bulletinWithID(published->bulletinID) != nullptr;
}

} // namespace

TEST(KSBulletinBannerItemTests, AFoldedItemSummarisesAndAcknowledgesEveryBulletinFirst) {
    const auto seed = bulletin("1");
    std::vector<std::string> events;
    std::vector<TDBulletinRef> others;
    for (const char* identifier : {"2", "3", "4"}) {
        auto other = bulletin(identifier);
        other->acknowledgeResponseHandler = [&events, identifier] {
            events.push_back(std::string("ack ") + identifier);
        };
        others.push_back(other);
    }
    seed->acknowledgeResponseHandler = [&events] { events.push_back("ack 1"); };
    seed->primaryAttachmentType = 1;
    seed->supplementaryActions = {TDBulletinAction{}};
    const auto item = KSBulletinBannerItem::itemWithSeedBulletinAdditionalBulletinsAndObserver(
        seed, others, std::make_shared<TDObserver>());

    EXPECT_EQ(item->title(), "Chat");
    EXPECT_EQ(item->message(), "4 new notifications from Chat");
    EXPECT_TRUE(item->subActions().empty());
    EXPECT_FALSE(item->attachmentText());
    EXPECT_FALSE(item->attachmentImage());

    seed->missedBannerDescriptionFormat = "%@ missed messages";
    EXPECT_EQ(item->message(), "4 missed messages");

    item->action()(nullptr, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"ack 1", "ack 2", "ack 3", "ack 4"}));
}

TEST(KSBulletinBannerItemTests, AnEmptyFoldGivesAnOrdinaryItem) {
    const auto seed = bulletin("1");
    const auto item = KSBulletinBannerItem::itemWithSeedBulletinAdditionalBulletinsAndObserver(
        seed, {}, std::make_shared<TDObserver>());
    EXPECT_FALSE(item->isFolded());
    EXPECT_EQ(item->title(), "Title 1");
    EXPECT_EQ(item->message(), "Message 1");
}

TEST(KSBulletinBannerItemTests, PrivacyShowsTheTopicAndKeepsTheMessageHidden) {
    const auto seed = bulletin("1");
    seed->suppressesMessageForPrivacy = true;
    seed->topic = "New message";
    const auto item = KSBulletinBannerItem::itemWithBulletinAndObserver(seed, std::make_shared<TDObserver>());
    EXPECT_EQ(item->message(), "New message");
    EXPECT_EQ(item->suppressedMessage(), "Message 1");
    EXPECT_FALSE(item->showMessagePreview());

    seed->suppressesTitle = true;
    EXPECT_EQ(item->title(), "Chat") << "a suppressed title falls back to the default title";
    seed->suppressesMessageForPrivacy = false;
    seed->isLoading = true;
    EXPECT_EQ(item->message(), "Loading…");
}

TEST(KSBulletinBannerItemTests, AfterTheActionTheBulletinIsClearedOnlyWhereAllowed) {
    struct Case {
        const char* name;
        bool hasAction;
        bool shouldDismiss;
        bool clearable;
        bool ran;
        bool cleared;
    };
    const Case cases[] = {
        {"action that dismisses", true, true, true, true, true},
        {"action that keeps the bulletin", true, false, true, true, false},
        {"no action, clearable", false, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto seed = bulletin(c.name);
        seed->clearable = c.clearable;
        bool ran = false;
        if (c.hasAction) {
            TDBulletinAction action;
            action.activationMode = TDBulletinAction::ActivationModeBackground;
            action.shouldDismissBulletin = c.shouldDismiss;
            action.handler = [&ran](std::int64_t origin) {
                EXPECT_EQ(origin, 3);
                ran = true;
                return true;
            };
            seed->defaultAction = action;
        }
        publish(seed);
        const auto observer = std::make_shared<TDObserver>();
        const auto item = KSBulletinBannerItem::itemWithBulletinAndObserver(seed, observer);
        EXPECT_EQ(KSBulletinBannerItemTestApi::runBannerAction(
                      *item, KSBulletinBannerItemTestApi::defaultBBAction(*item), Value()),
                  c.ran);
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(!isPublished(seed), c.cleared);
    }
}

TEST(KSBulletinBannerItemTests, SubActionsAreTheMinimalSupplementaryActionsWithTheirIdentifiers) {
    const auto seed = bulletin("1");
    for (const char* identifier : {"reply", "mark", "delete"}) {
        TDBulletinAction action;
        action.identifier = identifier;
        action.appearance =
            TDBulletinAction::Appearance{std::string("Title ") + identifier, std::nullopt, {}, 0};
        action.behavior = std::string(identifier) == "reply" ? 1 : 0;
        seed->supplementaryActions.push_back(action);
    }
    const auto item = KSBulletinBannerItem::itemWithBulletinAndObserver(seed, std::make_shared<TDObserver>());
    EXPECT_EQ(item->subActionLabels(), (std::vector<std::string>{"Title reply", "Title mark"}));
    const auto actions = item->subActions();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0]->identifier(), "reply");
    EXPECT_EQ(actions[0]->behavior(), 1);
    EXPECT_EQ(item->actionWithIdentifier("delete")->title(), "Title delete");
    EXPECT_FALSE(item->actionWithIdentifier("missing"));
}

TEST(KSBulletinBannerItemTests, TheReceivedTimeIsTheSortDate) {
    const auto seed = bulletin("1");
    const auto item = KSBulletinBannerItem::itemWithBulletinAndObserver(seed, std::make_shared<TDObserver>());
    EXPECT_FALSE(item->sortDate());
    const Date stamp = Date::now();
    _setReceivedTime(*seed, stamp);
    EXPECT_EQ(item->sortDate(), std::optional<Date>(stamp));
    EXPECT_FALSE(_receivedTime(*bulletin("1"))) << "another object with the same identifier";
}

TEST(KSBulletinBannerItemTests, AfterTextInputTheTypedTextReachesTheAction) {
    const auto seed = bulletin("reply");
    TDBulletinAction reply;
    reply.identifier = "reply";
    reply.behavior = 1;
    reply.activationMode = TDBulletinAction::ActivationModeBackground;
    std::string typed;
    reply.responseHandler = [&typed](std::int64_t, const Value& parameters) {
        typed = parameters[KSUIBannerActionResponse::kTypedTextKey].stringValue();
        return true;
    };
    seed->supplementaryActions = {reply};
    const auto item = KSBulletinBannerItem::itemWithBulletinAndObserver(seed, std::make_shared<TDObserver>());
    const auto action = item->actionWithIdentifier("reply");
    ASSERT_TRUE(action);
    action->actionBlock()(nullptr, std::make_shared<KSUIBannerActionResponse>(
                                       Value{{KSUIBannerActionResponse::kTypedTextKey, Value("On my way")}}));
    EXPECT_EQ(typed, "On my way");
}
