/*
 * Exercises what feeds the bulletin server from the other side: data providers, which register a
 * section through a connection and publish through the proxy they get back, and the system state
 * provider. Registration needs a running server, and publication must then be allowed separately.
 * The tests act on the shared server and read results from it or from a recording observer.
 */
#include "tidings/TDBulletinServer.h"
#include "tidings/TDDataProvider.h"
#include "tidings/TDObserver.h"
#include "tidings/TDServer.h"
#include "tidings/TDSystemStateProvider.h"

#include "dispatch/DispatchQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SectionProvider final : public TDRemoteDataProvider {
public:
    explicit SectionProvider(std::string section) : _section(std::move(section)) {}
    std::string sectionIdentifier() const override { return _section; }
    // Leaves `sectionID` empty; the server's copy carries the identifier all the same, taken from
    // the provider at registration. The 9 differs from the default 0, so reading it back proves
    // that these defaults were used.
    TDSectionInfo defaultSectionInfo() const override {
        auto info = TDSectionInfo::defaultSectionInfoForType(0);
        info.pushSettings = 9;
        return info;
    }

private:
    std::string _section;
};

class AddedRecorder final : public TDObserverDelegate {
public:
    // Keeps identifiers only, leaving out the feed, since the provider tests ask which bulletins
    // got through and when.
    void observerAddBulletinForFeed(TDObserver&, const TDBulletinRef& bulletin, std::uint64_t) override {
        added.push_back(bulletin->bulletinID);
    }
    void observerRemoveBulletin(TDObserver&, const TDBulletinRef& bulletin) override {
        removed.push_back(bulletin->bulletinID);
    }
    std::vector<std::string> added;
    std::vector<std::string> removed;
};

TDBulletinRef bulletinIn(const std::string& section, const std::string& identifier) {
    auto made = std::make_shared<TDBulletin>();
    made->bulletinID = identifier;
    made->sectionID = section;
    return made;
}

TDDataProviderConnection connection() {
    return TDDataProviderConnection("com.example.provider", DispatchQueue::serial("com.example.provider"));
}

} // namespace

TEST(TDDataProviderTests, ProvidersRegisterOnlyWithARunningServerAndOncePerSection) {
    auto provider = std::make_shared<SectionProvider>("com.example.clock");
    auto link = connection();
    // This must come before `TDServerRun`, as it expects a server that is not running. The refusal
    // leaves nothing behind: the same provider registers through the same link just below.
    EXPECT_EQ(link.addDataProvider(provider), nullptr);

    TDServerRun();
    const auto proxy = link.addDataProvider(provider);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->sectionIdentifier(), "com.example.clock");
    const auto info = TDBulletinServer::sharedInstance()->sectionInfoForSectionID("com.example.clock");
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->sectionID, "com.example.clock");
    EXPECT_EQ(info->pushSettings, 9u);
    // A second provider cannot take over the section, nor can one without a name.
    EXPECT_EQ(link.addDataProvider(std::make_shared<SectionProvider>("com.example.clock")), nullptr);
    // An empty section identifier is refused with a null proxy, just like one already taken.
    EXPECT_EQ(link.addDataProvider(std::make_shared<SectionProvider>("")), nullptr);
}

TEST(TDDataProviderTests, BulletinsWaitForPublicationAndStayInTheirSection) {
    TDServerRun();
    auto recorder = std::make_shared<AddedRecorder>();
    auto observer = std::make_shared<TDObserver>();
    observer->setDelegate(recorder);
    observer->setObserverFeed(TDObserverFeedNotifications);
    auto link = connection();
    const auto clock = link.addDataProvider(std::make_shared<SectionProvider>("com.example.clock"));
    const auto mail = link.addDataProvider(std::make_shared<SectionProvider>("com.example.mail"));
    ASSERT_NE(clock, nullptr);
    ASSERT_NE(mail, nullptr);

    // Publication is not allowed yet, so the proxy's bulletins are held back and the observer
    // hears nothing of them.
    clock->addBulletin(bulletinIn("com.example.clock", "alarm"), TDObserverFeedNotifications);
    clock->addBulletin(bulletinIn("com.example.clock", "timer"), TDObserverFeedNotifications);
    // Sent through the clock's proxy but marked with the mail section. It is dropped although mail
    // is a registered section, because a proxy may publish only for its own.
    clock->addBulletin(bulletinIn("com.example.mail", "forged"), TDObserverFeedNotifications);
    // Withdrawing a bulletin that is still waiting removes it from the wait, so "timer" never
    // reaches the observer, not even as an add followed by a remove.
    clock->withdrawBulletinWithID("timer");
    EXPECT_TRUE(recorder->added.empty());

    // Allowing publication releases what waited, before the call returns. Of the three bulletins
    // sent, "timer" was withdrawn and "forged" belongs to another section, which leaves "alarm".
    TDServerSetAllowsPublication(true);
    EXPECT_EQ(recorder->added, (std::vector<std::string>{"alarm"}));
    // Withdrawal is bound to the section as well: mail's proxy cannot remove the clock's bulletin,
    // while the clock's own proxy can.
    mail->withdrawBulletinWithID("alarm");
    EXPECT_TRUE(recorder->removed.empty());
    clock->withdrawBulletinWithID("alarm");
    EXPECT_EQ(recorder->removed, (std::vector<std::string>{"alarm"}));
}

TEST(TDDataProviderTests, TheSystemStateProviderReportsUntilInvalidated) {
    const auto server = TDBulletinServer::sharedInstance();
    TDSystemStateProvider provider;
    // An empty optional means that the state was never reported, which is different from a
    // reported false. This needs a server that has not yet been told of the lock state.
    EXPECT_FALSE(server->systemState(TDSystemStateUILocked).has_value());
    provider.noteChangeOfState(TDSystemStateUILocked, true);
    provider.noteOccurrenceOfEvent(TDSystemEventScreenDimmed);
    provider.invalidate();
    provider.noteChangeOfState(TDSystemStateUILocked, false);
    provider.noteOccurrenceOfEvent(TDSystemEventScreenDimmed);
    // The false noted after `invalidate` would have replaced the true, and the second event would
    // have made the count 2.
    EXPECT_EQ(server->systemState(TDSystemStateUILocked), true);
    EXPECT_EQ(server->systemEventCount(TDSystemEventScreenDimmed), 1u);
}
