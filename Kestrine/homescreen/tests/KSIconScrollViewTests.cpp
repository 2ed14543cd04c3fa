#include "homescreen/KSIconScrollView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class RecordingIconScrollViewDelegate final : public KSIconScrollViewDelegate {
public:
    void iconScrollViewWillCancelTouchTracking(KSIconScrollView&) override { calls.emplace_back("will cancel"); }
    void iconScrollViewDidCancelTouchTracking(KSIconScrollView&) override { calls.emplace_back("did cancel"); }

    std::vector<std::string> calls;
};

class PlainScrollViewDelegate final : public TKScrollViewDelegate {};

} // namespace

TEST(KSIconScrollViewTests, CancellingTouchTrackingIsToldBeforeAndAfterEvenWhenNothingWasTracked) {
    const auto scrollView = std::make_shared<KSIconScrollView>(Rect{{0, 0}, {320, 480}});
    const auto delegate = std::make_shared<RecordingIconScrollViewDelegate>();
    scrollView->setDelegate(delegate);
    EXPECT_FALSE(scrollView->cancelTouchTracking()) << "the platform's answer: no touch was tracked";
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"will cancel", "did cancel"}));

    const auto plain = std::make_shared<PlainScrollViewDelegate>();
    scrollView->setDelegate(plain);
    EXPECT_FALSE(scrollView->cancelTouchTracking()) << "an ordinary delegate hears nothing of it";
}
