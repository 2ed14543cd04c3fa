#include "core/Kestrine.h"

#include "applications/KSApplication.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string frontmost() {
    const auto application = KSWorkspaceFrontmostApplication();
    return application ? application->bundleIdentifier() : "";
}

class KestrineServicesTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone")));
        application = shell.application();
    }

    // Counts the posts of an in-process notification from now on.
    int& count(const std::string& name) {
        NotificationCenter::defaultCenter()->addObserver(observer, name, nullptr,
                                                         [this](const Notification&) { ++posts; });
        return posts;
    }

    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<Object> observer = std::make_shared<Object>();
    int posts = 0;
};

TEST_F(KestrineServicesTests, LaunchingByIdentifierOpensTheApplicationOrKeepsItInTheBackground) {
    EXPECT_FALSE(application->launchApplicationWithIdentifierSuspended("com.example.none", false));
    ASSERT_TRUE(application->launchApplicationWithIdentifierSuspended("com.orvane.clock", true));
    RunLoop::advance(5);
    EXPECT_EQ(frontmost(), "") << "a suspended launch stays off screen";
    ASSERT_TRUE(application->launchApplicationWithIdentifierSuspended("com.orvane.clock", false));
    RunLoop::advance(5);
    EXPECT_EQ(frontmost(), "com.orvane.clock");
}

TEST_F(KestrineServicesTests, LocaleChangesAreTakenOnceASecondAfterTheLast) {
    const int& changes = count("KSCurrentLocaleDidChangeNotification");
    application->localeChanged();
    RunLoop::advance(0.5);
    application->localeChanged();
    RunLoop::advance(0.9);
    EXPECT_EQ(changes, 0);
    RunLoop::advance(0.2);
    EXPECT_EQ(changes, 1);
    RunLoop::advance(5);
    EXPECT_EQ(changes, 1);
}

TEST_F(KestrineServicesTests, TheAccessoryDaemonsExtendedModeIsFollowed) {
    const int& changes = count(Kestrine::kAccessoryExtendedModeDidChangeNotification);
    EXPECT_FALSE(Kestrine::xapIsInExtendedMode());
    const auto center = SystemNotificationCenter::sharedInstance();
    const std::string name = "com.orvane.accessoryd.extendedMode";
    center->setState(name, 1);
    center->post(name);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(Kestrine::xapIsInExtendedMode());
    EXPECT_EQ(changes, 1);
    center->setState(name, 2);
    center->post(name);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(Kestrine::xapIsInExtendedMode()) << "only state 1 is extended";
    EXPECT_EQ(changes, 2);
    application->_xapServerConnectionDiedNotification();
    RunLoop::runUntilIdle();
    EXPECT_EQ(changes, 2) << "a refresh without news changes nothing";
}

} // namespace
