#include "update/KSLoginAppContainerViewController.h"

#include "base/KSDefaults.h"
#include "lock/KSLockScreenManager.h"
#include "update/KSUserSessionController.h"

#include "foundation/SingletonRegistry.h"
#include "kestrinefoundation/KSMultiUserDefaults.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class RecordingLoginObserver final : public KSLoginAppContainerViewControllerObserver {
public:
    void loginAppDidFinishLaunching(const std::shared_ptr<KSLoginAppContainerViewController>& container) override {
        containers.push_back(container);
    }
    std::vector<std::shared_ptr<KSLoginAppContainerViewController>> containers;
};

} // namespace

TEST(KSLoginAppContainerViewControllerTests, ALoginSessionOrAForcedLoginWindowGetsTheLoginContainer) {
    const struct {
        bool loginSession;
        bool forceLoginWindow;
        bool container;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.loginSession << " " << test.forceLoginWindow);
        SingletonRegistry::resetAll();
        KSUserSessionController::sharedInstance()->setLoginSession(test.loginSession);
        KSDefaults::localDefaults()->multiUserDefaults()->setForceLoginWindow(test.forceLoginWindow);
        const auto controller = KSLockScreenManager::sharedInstance()->lockScreenViewController();
        EXPECT_EQ(std::dynamic_pointer_cast<KSLoginAppContainerViewController>(controller) != nullptr, test.container);
    }
}

TEST(KSLoginAppContainerViewControllerTests, ObserversHearTheLoginApplicationFinishOnceEach) {
    auto container = std::make_shared<KSLoginAppContainerViewController>();
    auto kept = std::make_shared<RecordingLoginObserver>();
    auto removed = std::make_shared<RecordingLoginObserver>();
    container->addLoginObserver(kept);
    container->addLoginObserver(kept);
    container->addLoginObserver(removed);
    container->removeLoginObserver(removed.get());

    container->_loginAppDidFinishLaunching();
    ASSERT_EQ(kept->containers.size(), 1U);
    EXPECT_EQ(kept->containers.front(), container);
    EXPECT_TRUE(removed->containers.empty());
}
