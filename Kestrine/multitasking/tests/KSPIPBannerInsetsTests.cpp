#include "multitasking/tests/KSPIPTesting.h"

#include "banners/KSBulletinWindowNotifications.h"
#include "homescreen/KSDockIconListView.h"
#include "notifications/KSNotificationBannerDestination.h"
#include "notifications/tests/KSNotificationsTesting.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "foundation/NotificationCenter.h"
#include "toolkit/TKViewControllerTransitioning.h"
#include "usernotifications/NCNotificationShortLookViewController.h"

#include <string>
#include <vector>

namespace {

// What the banner notices carried, in the order they came.
struct BannerNotice {
    std::string name;
    double duration;
    Rect frame;
};

class KSPIPBannerInsetsTest : public KSPIPTest {
protected:
    void SetUp() override {
        KSPIPTest::SetUp();
        startPictureInPicture();
        KSWorkspaceNoteSystemBootComplete();
        const auto center = NotificationCenter::defaultCenter();
        for (const std::string_view name : {KSBulletinWindowWillPresentBulletinNotification,
                                            KSBulletinWindowWillDismissBulletinNotification}) {
            center->addObserver(
                listener, std::string(name), nullptr, [this](const Notification& notification) {
                    const auto animator = std::dynamic_pointer_cast<TKViewControllerAnimatedTransitioning>(
                        notification.userInfo()[KSBulletinPresentationAnimatorKey].objectValue());
                    notices.push_back({notification.name(),
                                       animator ? animator->transitionDuration(nullptr) : -1,
                                       KSBulletinPresentationFrameFromUserInfo(notification.userInfo())});
                    EXPECT_EQ(notification.object(), destination);
                });
        }
    }
    void TearDown() override { RunLoop::advance(1); }

    static NCNotificationRequestRef request(const std::string& identifier) {
        auto mutableRequest = KSNotificationsTestRequest(identifier, {NCNotificationDestinationBanner});
        mutableRequest.content.title = identifier;
        return NCNotificationRequest::withMutableRequest(std::move(mutableRequest));
    }

    std::shared_ptr<Object> listener = std::make_shared<Object>();
    std::shared_ptr<KSNotificationBannerDestination> destination = KSNotificationBannerDestination::make({});
    std::vector<BannerNotice> notices;
};

} // namespace

TEST_F(KSPIPBannerInsetsTest, AFloatingVideoKeepsClearOfANotificationBannerWhileItIsUp) {
    const double dock = KSDockIconListView::defaultHeight();
    const double height = NCNotificationShortLookViewController::kBannerHeight;
    const TimeInterval duration = NCNotificationShortLookViewController::kTransitionDuration;

    destination->presentModalBannerForNotificationRequest(request("a"));
    RunLoop::runUntilIdle();
    ASSERT_NE(destination->presentedBanner(), nullptr);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].name, KSBulletinWindowWillPresentBulletinNotification);
    EXPECT_EQ(notices[0].duration, duration);
    EXPECT_EQ(notices[0].frame.height(), height);
    EXPECT_EQ(notices[0].frame.maxY(), 0) << "it starts just above the screen";
    EXPECT_EQ(controller->_pictureInPictureWindowMargin(), (EdgeInsets{height, 0, dock, 0}));

    // A second banner over the first moves nothing further down.
    destination->presentModalBannerForNotificationRequest(request("b"));
    RunLoop::advance(duration);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].name, KSBulletinWindowWillPresentBulletinNotification);
    EXPECT_EQ(controller->_pictureInPictureWindowMargin(), (EdgeInsets{height, 0, dock, 0}));

    destination->_dismissPresentedBannerAnimated(true);
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[2].name, KSBulletinWindowWillDismissBulletinNotification);
    EXPECT_EQ(notices[2].duration, duration);
    EXPECT_EQ(controller->_pictureInPictureWindowMargin(), (EdgeInsets{0, 0, dock, 0}));
    RunLoop::advance(duration);
    EXPECT_EQ(destination->presentedBanner(), nullptr);
}
