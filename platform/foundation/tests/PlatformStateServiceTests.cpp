/*
 * Checks who answers for a service: current() gives the installed implementation if there is one,
 * else what a provider returns, else a default built from the service class itself. The
 * installation and the provider are shared by the whole process, so what one test leaves behind
 * can reach the next. resetAll() ends an installation but leaves the provider in place.
 */
#include "foundation/PlatformStateService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace {

struct LampState {
    // The default must differ from LitLamp's state: this one flag tells the tests which object
    // answered.
    bool lit = false;
    bool operator==(const LampState&) const = default;
};

class Lamp : public PlatformStateService<Lamp, LampState> {
public:
    static constexpr std::string_view kDidChangeNotification = "LampDidChangeNotification";
};

class LitLamp final : public Lamp {
public:
    const LampState& state() const override { return _state; }

private:
    LampState _state{true};
};

TEST(PlatformStateServiceTests, WithoutAnImplementationTheServiceIsItsOwnDefault) {
    EXPECT_FALSE(PlatformBackend<Lamp>::installed());
    const std::shared_ptr<Lamp> lamp = Lamp::current();
    ASSERT_TRUE(lamp);
    EXPECT_FALSE(lamp->state().lit);
    EXPECT_EQ(Lamp::current(), lamp) << "one default while nothing is installed";
}

TEST(PlatformStateServiceTests, TheInstalledImplementationAnswersUntilItIsRemoved) {
    const auto lit = std::make_shared<LitLamp>();
    Lamp::install(lit);
    EXPECT_EQ(Lamp::current(), lit);
    EXPECT_TRUE(Lamp::current()->state().lit);

    Lamp::install(nullptr);
    EXPECT_FALSE(Lamp::current()->state().lit);
}

TEST(PlatformStateServiceTests, AResetOfTheSingletonsDropsTheInstallation) {
    // Watches the lamp without keeping it alive. Once the inner block gives up its own pointer,
    // only the installation can hold the lamp, so expiry proves that the reset let go.
    std::weak_ptr<LitLamp> weak;
    {
        const auto lit = std::make_shared<LitLamp>();
        weak = lit;
        Lamp::install(lit);
    }
    SingletonRegistry::resetAll();
    EXPECT_TRUE(weak.expired()) << "the next test starts with nothing installed";
    EXPECT_FALSE(Lamp::current()->state().lit);

    // Installed again after the reset, it is dropped by the next reset too.
    Lamp::install(std::make_shared<LitLamp>());
    SingletonRegistry::resetAll();
    EXPECT_FALSE(PlatformBackend<Lamp>::installed());
}

TEST(PlatformStateServiceTests, AProviderAnswersWhileNothingIsInstalledAndOutlivesResets) {
    PlatformBackend<Lamp>::installProvider([]() -> std::shared_ptr<Lamp> {
        return SharedInstance<LitLamp>::get([] { return std::make_shared<LitLamp>(); });
    });
    EXPECT_TRUE(Lamp::current()->state().lit);
    Lamp::install(nullptr);
    EXPECT_FALSE(Lamp::current()->state().lit) << "an installed none wins over the provider";

    SingletonRegistry::resetAll();
    EXPECT_TRUE(Lamp::current()->state().lit) << "after a reset the provider answers again";
    // Resets do not remove a provider, so it has to be taken away by hand or the lit lamp would
    // answer in later tests too.
    PlatformBackend<Lamp>::installProvider(nullptr);
    EXPECT_FALSE(Lamp::current()->state().lit);
}

} // namespace
