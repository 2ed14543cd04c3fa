#include "sillwork/SWMachPortReceiveRight.h"
#include "sillwork/SWMachPortSendRight.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

// A send right cannot be written up from a port's name or its shared state: only its receive
// right makes one, so a process cannot forge a handle to someone else's port.
static_assert(!std::is_constructible_v<SWMachPortSendRight, std::shared_ptr<SWMachPortReceiveRight::PortState>>);
static_assert(!std::is_constructible_v<SWMachPortSendRight, SWMachPortName>);
static_assert(!std::is_constructible_v<SWMachPortReceiveRight, std::shared_ptr<SWMachPortReceiveRight::PortState>>);

TEST(SWMachPortRightTests, ASendRightPassesOnlyForTheReceiveRightItWasMadeFrom) {
    const auto port = SWMachPortReceiveRight::make();
    const auto other = SWMachPortReceiveRight::make();
    const auto send = port->makeSendRight();
    ASSERT_TRUE(send);
    EXPECT_TRUE(port->isReceiveRightFor(*send));
    EXPECT_FALSE(other->isReceiveRightFor(*send));
    EXPECT_NE(port->port(), other->port());
}

TEST(SWMachPortRightTests, InvalidatingTheReceiveRightKillsItsSendRightsAndMakesNoMore) {
    const auto port = SWMachPortReceiveRight::make();
    const auto send = port->makeSendRight();
    port->invalidate();
    EXPECT_FALSE(send->isUsable());
    EXPECT_FALSE(port->makeSendRight());
    // A dead right still names its port.
    EXPECT_EQ(send->port(), port->port());
}
