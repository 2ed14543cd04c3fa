/*
 * Runs both ends of a service connection in one process and checks how messages, refusals,
 * invalidation and interruption travel between them. The fixture's listener serves one name, and
 * its Delegate accepts or refuses each client, exports an EchoService and counts what happens to
 * the service end. Messages are carried by the run loop, not inside the sender's call, so a test
 * acts, drains the loop with `RunLoop::runUntilIdle` and then looks at the records.
 */
#include "connections/ServiceConnection.h"
#include "connections/ServiceListener.h"

#include "dispatch/RunLoop.h"
#include "sillwork/SWProcessTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kService = "com.orvane.test.echo";
constexpr pid_t kClientPID = 321;

// What the service exports: it records what it hears and the end that carried it.
class Echo {
public:
    virtual ~Echo() = default;
    virtual void say(const std::string& text) = 0;
};

class EchoService final : public Object, public Echo {
public:
    void say(const std::string& text) override {
        heard.push_back(text);
        // Has to be taken here, while the message runs: once the loop is idle the current
        // connection is null again.
        carriedBy = ServiceConnection::currentConnection();
    }
    std::vector<std::string> heard;
    // Weak, so that noting the connection does not keep it alive.
    std::weak_ptr<ServiceConnection> carriedBy;
};

class Delegate final : public ServiceListenerDelegate {
public:
    bool listenerShouldAcceptNewConnection(const std::shared_ptr<ServiceListener>&,
                                           const std::shared_ptr<ServiceConnection>& connection) override {
        // Noted before the choice, so a refused connection is held in `seen` too.
        seen.push_back(connection);
        if (!accept) {
            return false;
        }
        connection->setExportedObject(service);
        // Both handlers capture a plain `this`, so the delegate must outlive every call of them.
        // They are in place before `resume`, so no event after it can find them missing.
        connection->setInterruptionHandler([this] { ++interruptions; });
        connection->setInvalidationHandler([this] { ++invalidations; });
        connection->resume();
        return true;
    }
    bool accept = true;
    std::shared_ptr<EchoService> service = std::make_shared<EchoService>();
    std::vector<std::shared_ptr<ServiceConnection>> seen;
    int interruptions = 0;
    int invalidations = 0;
};

class ServiceConnectionTests : public ::testing::Test {
protected:
    void SetUp() override {
        // The service end reads the caller's entitlements back through this process id, so the
        // process is entered in the table before a client connects with it.
        SWProcessTable::sharedInstance()->addProcessWithPID(
            kClientPID, {"com.orvane.test.client", "client", "client", Value{{"com.orvane.test.entitled", true}}});
        listener->setDelegate(delegate);
        ASSERT_TRUE(listener->resume());
    }

    std::shared_ptr<ServiceConnection> connect() {
        auto client = ServiceConnection::connectionWithServiceNameForProcess(kService, kClientPID);
        client->setInvalidationHandler([this] { ++clientInvalidations; });
        client->resume();
        return client;
    }

    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
    std::shared_ptr<ServiceListener> listener = ServiceListener::listenerWithServiceName(kService);
    int clientInvalidations = 0;
};

TEST_F(ServiceConnectionTests, MessagesReachTheExportedObjectInOrderWithTheCallersIdentity) {
    const auto client = connect();
    // Sent before the ends meet: carried once they do.
    client->sendMessage<Echo>([](Echo& echo) { echo.say("one"); });
    client->sendMessage<Echo>([](Echo& echo) { echo.say("two"); });
    EXPECT_TRUE(delegate->service->heard.empty()) << "nothing runs inside the sender's call";
    RunLoop::runUntilIdle();

    ASSERT_EQ(delegate->seen.size(), 1u);
    const auto& service = delegate->seen.front();
    EXPECT_EQ(service->processIdentifier(), kClientPID);
    EXPECT_TRUE(service->valueForEntitlement("com.orvane.test.entitled").boolValue());
    EXPECT_TRUE(service->valueForEntitlement("com.orvane.test.other").isNull());
    EXPECT_EQ(delegate->service->heard, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(delegate->service->carriedBy.lock(), service);
    EXPECT_EQ(ServiceConnection::currentConnection(), nullptr);
}

TEST_F(ServiceConnectionTests, ARefusedClientIsInvalidatedAndItsMessagesFail) {
    delegate->accept = false;
    const auto client = connect();
    // Captured by reference, so it must live until the loop has been drained.
    std::vector<std::string> errors;
    client->sendMessage<Echo>([](Echo& echo) { echo.say("lost"); },
                              [&](const std::string& error) { errors.push_back(error); });
    RunLoop::runUntilIdle();
    EXPECT_FALSE(client->isValid());
    EXPECT_EQ(clientInvalidations, 1);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(delegate->service->heard.empty());
}

TEST_F(ServiceConnectionTests, InvalidatingOneEndInvalidatesBothOnce) {
    const auto client = connect();
    RunLoop::runUntilIdle();
    const auto service = delegate->seen.front();
    service->invalidate();
    service->invalidate();
    std::vector<std::string> errors;
    // Sent after the service end was invalidated, with no turn of the loop in between; its error
    // handler must still be called exactly once, and the message must not be heard.
    client->sendMessage<Echo>([](Echo& echo) { echo.say("late"); },
                              [&](const std::string& error) { errors.push_back(error); });
    RunLoop::runUntilIdle();
    EXPECT_FALSE(client->isValid());
    EXPECT_EQ(clientInvalidations, 1);
    EXPECT_EQ(delegate->invalidations, 1);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(delegate->service->heard.empty());
}

TEST_F(ServiceConnectionTests, AClientThatGoesAwayInterruptsTheServiceEnd) {
    auto client = connect();
    RunLoop::runUntilIdle();
    // Drops the test's reference without invalidating the client, which is why the service end
    // counts an interruption and stays valid.
    client.reset();
    RunLoop::runUntilIdle();
    EXPECT_EQ(delegate->interruptions, 1);
    EXPECT_TRUE(delegate->seen.front()->isValid()) << "it stays until invalidated";
}

TEST_F(ServiceConnectionTests, AMessageTheOtherEndDoesNotAnswerFails) {
    class Other {
    public:
        virtual ~Other() = default;
        virtual void ping() = 0;
    };
    const auto client = connect();
    std::vector<std::string> errors;
    // EchoService does not implement Other, so the message has nothing to run on; that fails this
    // message alone and leaves the connection valid.
    client->sendMessage<Other>([](Other& other) { other.ping(); },
                               [&](const std::string& error) { errors.push_back(error); });
    RunLoop::runUntilIdle();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(client->isValid());
}

TEST_F(ServiceConnectionTests, ANameIsServedOnceAndAnUnservedNameInvalidatesItsClients) {
    const auto second = ServiceListener::listenerWithServiceName(kService);
    EXPECT_FALSE(second->resume());
    EXPECT_FALSE(second->isListening());

    listener->invalidate();
    // Connects while neither listener serves the name; resuming `second` first would give this
    // client a server.
    const auto client = connect();
    RunLoop::runUntilIdle();
    EXPECT_FALSE(client->isValid());
    EXPECT_EQ(clientInvalidations, 1);
    EXPECT_TRUE(second->resume()) << "the name is free again";
}

} // namespace
