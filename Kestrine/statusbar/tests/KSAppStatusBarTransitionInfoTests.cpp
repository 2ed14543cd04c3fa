#include "animations/KSAppStatusBarTransitionInfo.h"

#include "graphics/TKColor.h"
#include "toolkit/TKStatusBarStyleRequest.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string address(const void* pointer) {
    return fmt::format("{}", pointer);
}

} // namespace

TEST(KSAppStatusBarTransitionInfoTests, AStyleRequestDescribesEveryField) {
    const auto request = std::make_shared<TKStatusBarStyleRequest>(1, true, 2, TKColor::withWhiteAlpha(1, 1));
    EXPECT_EQ(KSStatusBarStyleRequestDescription(request),
              "<TKStatusBarStyleRequest:" + address(request.get()) +
                  " style=1 legacy=1 legibility=2 fgColor=TKColor WA 1 1>");
    EXPECT_EQ(KSStatusBarStyleRequestDescription(nullptr), std::nullopt);
}

TEST(KSAppStatusBarTransitionInfoTests, WhatDoesNotChangeIsPrintedOnce) {
    KSAppStatusBarTransitionInfo info;
    info.startStyleRequest = std::make_shared<TKStatusBarStyleRequest>(0, false, 0, nullptr);
    info.endStyleRequest = std::make_shared<TKStatusBarStyleRequest>(0, false, 0, nullptr);
    info.transitionKind = KSAppStatusBarTransitionKind::FadeIn;
    const std::string request = *KSStatusBarStyleRequestDescription(info.startStyleRequest);
    EXPECT_EQ(info.description(), "<KSAppStatusBarTransitionInfo:" + address(&info) +
                                      " transition=fade-in : orientation=1 : styleRequest=" + request + ">");
}

TEST(KSAppStatusBarTransitionInfoTests, WhatChangesIsPrintedFromStartToEnd) {
    KSAppStatusBarTransitionInfo info;
    info.startStyleRequest = std::make_shared<TKStatusBarStyleRequest>(0, false, 0, nullptr);
    info.startOrientation = TKInterfaceOrientation::Portrait;
    info.endOrientation = TKInterfaceOrientation::LandscapeRight;
    info.transitionKind = KSAppStatusBarTransitionKind::Slide;
    info.zoomOther = true;
    EXPECT_EQ(info.description(),
              fmt::format("<KSAppStatusBarTransitionInfo:{} transition=slide (zoomOther) : orientation=1 -> {} : "
                          "styleRequest={} -> (null)>",
                          address(&info), static_cast<int>(TKInterfaceOrientation::LandscapeRight),
                          *KSStatusBarStyleRequestDescription(info.startStyleRequest)));
}
