#include "foundation/SingletonRegistry.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A singleton whose destructor reaches for another, as a shell object that
// unregisters from a shared centre when it goes.
struct Centre {
    static std::shared_ptr<Centre> sharedInstance() {
        return SharedInstance<Centre>::get([] { return std::make_shared<Centre>(); });
    }
};

struct Client {
    static std::shared_ptr<Client> sharedInstance() {
        return SharedInstance<Client>::get([] { return std::make_shared<Client>(); });
    }
    ~Client() { Centre::sharedInstance(); }
};

TEST(SingletonRegistryTests, ASingletonMadeWhileAnotherIsDroppedIsDroppedToo) {
    Client::sharedInstance();
    ASSERT_FALSE(SharedInstance<Centre>::ifExists());

    SingletonRegistry::resetAll();
    // The client's destructor made the centre anew; it does not outlive the reset.
    EXPECT_FALSE(SharedInstance<Client>::ifExists());
    EXPECT_FALSE(SharedInstance<Centre>::ifExists());
}

} // namespace
