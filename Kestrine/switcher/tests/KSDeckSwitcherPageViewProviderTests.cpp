/*
 * Exercises the provider that makes and caches the content of the deck's cards: snapshots for
 * applications, a wallpaper page for the home screen and remote views for switcher services. A
 * stub delegate with fixed answers stands in for the deck, and the tests compare pointers to tell
 * reuse from remaking. Snapshots follow a window around the visible range whose size depends on
 * the device, so the device has to be set before the window is updated. Service views arrive only
 * when the virtual clock is advanced. The scroll view's speed measurement and the service cell's
 * sizing are checked here as well.
 */
#include "base/KSShellServices.h"
#include "switcher/KSDeckSwitcherPageViewProvider.h"

#include "icons/tests/DeviceScreenTestSupport.h"
#include "scenes/KSDisplayItem.h"
#include "switcher/KSAppSwitcherPageServiceRemoteViewController.h"
#include "switcher/KSAppSwitcherScrollView.h"
#include "switcher/KSAppSwitcherService.h"
#include "switcher/KSAppSwitcherServiceCellView.h"
#include "switcher/KSAppSwitcherServiceManager.h"
#include "switcher/KSAppSwitcherSnapshotView.h"
#include "switcher/KSDeckSwitcherPageView.h"
#include "switcher/KSDeckSwitcherPageViewProviderTestApi.h"
#include "switcher/KSSwitcherWallpaperPageContentView.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "simulator/DeviceProfile.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKViewController.h"
#include "viewservices/TKServiceViewController.h"
#include "viewservices/TKViewServiceRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Item = KSDeckSwitcherPageViewProvider::Item;

// Answers with constants, so any change in a page comes from the provider and not from the deck.
// Portrait and 320 × 568 are the values the page tests expect to find again on the pages.
class FixedDeck final : public KSDeckSwitcherPageViewProviderDelegate {
public:
    TKInterfaceOrientation orientationForPageViewFromProvider() override {
        return TKInterfaceOrientation::Portrait;
    }
    Item initialDisplayItemForPageViewFromProvider() override { return nullptr; }
    Item nextDisplayItemForInteractiveTransitionForPageViewFromProvider() override { return next; }
    std::shared_ptr<KSMainDisplayLayoutState> initialLayoutStateForPageViewFromProvider() override {
        return nullptr;
    }
    Size sizeForDisplayItemFromProvider(const Item&) override { return Size{320, 568}; }
    Size contentSizeForDisplayItemFromProvider(const Item&) override { return Size{320, 568}; }
    std::shared_ptr<TKViewController> containerViewControllerForPageViewFromProvider() override {
        return container;
    }

    // Left null by these tests, so the provider is never told of a next card.
    Item next;
    // Remote view controllers of services become children of this controller, which is why it is a
    // real object and not null.
    std::shared_ptr<TKViewController> container = std::make_shared<TKViewController>();
};

std::vector<Item> appItems(int count) {
    std::vector<Item> items;
    for (int index = 0; index < count; ++index) {
        items.push_back(KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp,
                                                                            "app" + std::to_string(index)));
    }
    return items;
}

// Which of the items have a snapshot content, as "0123..." digits.
std::string snapshotted(const KSDeckSwitcherPageViewProvider& provider, const std::vector<Item>& items) {
    std::string result;
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (provider.snapshotViews().contains(items[index]->uniqueStringRepresentation())) {
            result += std::to_string(index);
        }
    }
    return result;
}

} // namespace

TEST(KSDeckSwitcherPageViewProvider, EachDeviceKeepsAsManySnapshotsAsItsScreenAllows) {
    struct Case {
        std::int64_t deviceClass;
        double height;
        std::size_t limit;
    };
    for (const auto& [deviceClass, height, limit] :
         {Case{2, 1024, 6}, Case{0, 736, 7}, Case{0, 667, 9}, Case{1, 568, 12}, Case{0, 480, 12}}) {
        SCOPED_TRACE(height);
        // The device has to be in place before the limit is asked for. The taller the screen, the
        // fewer snapshots are kept: 12 at 568 points, 9 at 667, 7 at 736 and 6 at 1024.
        useDevice(deviceClass, Size{320, height}, 2);
        EXPECT_EQ(KSDeckSwitcherPageViewProviderTestApi::totalItemsForWhichToKeepAroundSnapshots(), limit);
    }
}

TEST(KSDeckSwitcherPageViewProvider, SnapshotsAreKeptForAWindowAroundTheVisibleCards) {
    useDevice(2, Size{768, 1024}, 2); // six snapshots
    const auto deck = std::make_shared<FixedDeck>();
    const auto provider = std::make_shared<KSDeckSwitcherPageViewProvider>(deck);
    const auto items = appItems(10);

    // (0, 0) is where the provider starts: nothing is loaded for it.
    provider->updateCachedPageViewsWithVisibleItemRangeAllItems({0, 0}, items);
    EXPECT_EQ(snapshotted(*provider, items), "");

    // The range is a start and a length, so cards 4 and 5 are visible. Six snapshots leave four to
    // spare, split evenly: two before and two after, hence 2 to 7.
    provider->updateCachedPageViewsWithVisibleItemRangeAllItems({4, 2}, items);
    EXPECT_EQ(snapshotted(*provider, items), "234567");
    // Holds its own reference, so the view can still be compared and examined after the provider
    // has moved its window.
    const auto kept = provider->snapshotViews().at(items[4]->uniqueStringRepresentation());

    // More visible than the device keeps: the window starts at the first card.
    provider->updateCachedPageViewsWithVisibleItemRangeAllItems({1, 8}, items);
    EXPECT_EQ(snapshotted(*provider, items), "012345");
    EXPECT_EQ(provider->snapshotViews().at(items[4]->uniqueStringRepresentation()), kept)
        << "reused, not remade";
    EXPECT_FALSE(kept->isInvalidated());

    // A card that left the list loses its content even when the visible range is unchanged.
    const auto dropped = provider->snapshotViews().at(items[0]->uniqueStringRepresentation());
    provider->updateCachedPageViewsWithVisibleItemRangeAllItems(
        {1, 8}, std::vector<Item>(items.begin() + 1, items.end()));
    EXPECT_TRUE(dropped->isInvalidated());
    EXPECT_FALSE(provider->snapshotViews().contains(items[0]->uniqueStringRepresentation()));
}

TEST(KSDeckSwitcherPageViewProvider, TheHomeScreenHasOnePageAndEveryPageTakesTheDeckOrientation) {
    const auto deck = std::make_shared<FixedDeck>();
    const auto provider = std::make_shared<KSDeckSwitcherPageViewProvider>(deck);
    const Item home = KSDisplayItem::homeScreenDisplayItem();
    const auto first = provider->pageViewForDisplayItem(home, true);
    // The same page object comes back for the home screen. For an application only the content
    // view is shared between requests, as the last check of this test shows.
    EXPECT_EQ(provider->pageViewForDisplayItem(home, true), first);
    EXPECT_NE(std::dynamic_pointer_cast<KSSwitcherWallpaperPageContentView>(first->view()), nullptr);

    const auto items = appItems(1);
    const auto page = provider->pageViewForDisplayItem(items.front(), false);
    // Orientation and size are those the stub deck returns; the page takes them from its delegate
    // at creation.
    EXPECT_EQ(page->orientation(), TKInterfaceOrientation::Portrait);
    EXPECT_EQ(page->frame().size, (Size{320, 568}));
    EXPECT_NE(std::dynamic_pointer_cast<KSAppSwitcherSnapshotView>(page->view()), nullptr);
    // Asked again, the same snapshot moves into the new page.
    EXPECT_EQ(provider->pageViewForDisplayItem(items.front(), false)->view(), page->view());
}

TEST(KSDeckSwitcherPageViewProvider, EachProviderDecodesOnAConcurrentQueueOfItsOwn) {
    const auto deck = std::make_shared<FixedDeck>();
    const auto provider = std::make_shared<KSDeckSwitcherPageViewProvider>(deck);
    const auto other = std::make_shared<KSDeckSwitcherPageViewProvider>(deck);
    // Queues are compared by identity. A queue of its own keeps a provider's decoding apart from
    // work that others put on the shared global queues.
    const auto& queue = provider->snapshotQueue();
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->label(), "KSAppSwitcherSnapshotView queue");
    EXPECT_EQ(queue->kind(), DispatchQueue::Kind::Global) << "concurrent";
    // A label alone would not prove a separate queue, so each of the shared ones is ruled out, one
    // per quality of service.
    for (const auto quality : {QualityOfService::UserInteractive, QualityOfService::UserInitiated,
                               QualityOfService::Default, QualityOfService::Utility, QualityOfService::Background}) {
        EXPECT_NE(queue, DispatchQueue::global(quality));
    }
    EXPECT_NE(other->snapshotQueue(), queue);
}

TEST(KSAppSwitcherScrollView, ItMeasuresTheSpeedOfItsContentOnTheVirtualClock) {
    const auto scrollView = std::make_shared<KSAppSwitcherScrollView>(Rect::make(0, 0, 320, 568));
    scrollView->setContentSize(Size{3200, 568});
    // The clock is virtual and moves only when told to, which makes the sample times, and so the
    // speeds, exact.
    RunLoop::advance(1);
    scrollView->setContentOffset(Point{100, 0});
    RunLoop::advance(0.1);
    // Speed is in points per millisecond, taken between the last two samples. The slower move
    // before, 100 points after a full second, does not enter into it.
    scrollView->setContentOffset(Point{200, 0});
    EXPECT_NEAR(scrollView->contentOffsetVelocity().x, 1.0, 1e-9) << "100 points in 100 ms";
    // 5 ms later the move is not a sample.
    RunLoop::advance(0.005);
    // Samples too close together would give wild speeds: 800 points in 5 ms would read 160. The
    // offset itself still changes; only the measurement skips it.
    scrollView->setContentOffset(Point{1000, 0});
    EXPECT_NEAR(scrollView->contentOffsetVelocity().x, 1.0, 1e-9);
    // Brings the time since the last accepted sample, at offset 200, to 50 ms. Had the jump to
    // 1000 been taken as a sample, the speed towards 300 would come out negative.
    RunLoop::advance(0.045);
    EXPECT_NEAR(scrollView->contentOffsetVelocityConsideringNextContentOffset(Point{300, 0}).x, 2.0, 1e-9)
        << "from the last sample, 100 points in 50 ms";
    // After 0.2 s without a sample the content counts as still.
    RunLoop::advance(0.25);
    EXPECT_EQ(scrollView->contentOffsetVelocity(), (Point{0, 0}));

    // A coordinate that is not finite becomes 0. The previous offset of 1000 is not kept, and no
    // such value reaches the layout arithmetic.
    scrollView->setContentOffset(
        Point{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()});
    EXPECT_EQ(scrollView->contentOffset(), (Point{0, 0}));
}

TEST(KSDeckSwitcherPageViewProvider, AServiceCardShowsTheServicesRemoteViewOnceConnectedAndKeepsIt) {
    constexpr const char* kTimer = "com.example.timer";
    DeviceProfile device;
    ApplicationProfile profile;
    profile.bundleIdentifier = kTimer;
    profile.infoDictionary = Value{{std::string(ApplicationProfile::kBundleIdentifierKey), Value(kTimer)}};
    profile.entitlements = Value::Dictionary();
    // The profile is moved into the simulated device next, so the application has to be added
    // before that.
    device.applications.push_back(profile);
    SimulatedDevice::sharedInstance()->setProfile(std::move(device));
    // The registry ties the bundle identifier and class name to a factory. Both have to match what
    // the service is registered with below, or the connection finds nothing to show.
    TKViewServiceRegistry::sharedInstance()->registerViewControllerClass(
        kTimer, "TimerViewController", [] { return std::make_shared<TKServiceViewController>(); });
    const auto services = KSShellServices::current().switcher().appSwitcherServiceManager();
    services->registerService(
        KSAppSwitcherService::switcherServiceWithNameViewServiceClassName(kTimer, "TimerViewController"));
    // Known to the service manager, but with neither an installed application nor a registered
    // class behind it, so the failure comes when connecting and not when looking up the service.
    services->registerService(
        KSAppSwitcherService::switcherServiceWithNameViewServiceClassName("com.example.gone", "Nothing"));

    const auto deck = std::make_shared<FixedDeck>();
    const auto provider = std::make_shared<KSDeckSwitcherPageViewProvider>(deck);
    // The display identifier is the service's name, and the provider's map of controllers uses the
    // same key.
    const Item item = KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeSwitcherService, kTimer);
    const auto first = std::dynamic_pointer_cast<KSAppSwitcherServiceCellView>(
        provider->pageViewForDisplayItem(item, false)->view());
    // Stops the test if the page holds another kind of view, since the following lines dereference
    // the cell.
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->subviews().empty()) << "empty until the service answers";
    // Connecting is asynchronous: the remote view is put into the existing cell during this step,
    // without the page being asked for again.
    RunLoop::advance(1);
    ASSERT_EQ(provider->switcherServiceViewControllers().size(), 1u);
    const auto controller = provider->switcherServiceViewControllers().at(kTimer);
    ASSERT_EQ(first->subviews().size(), 1u);
    EXPECT_EQ(first->subviews().front(), controller->view());
    EXPECT_EQ(controller->view()->frame(), first->bounds());
    // The provider gets the parent from its delegate, so the remote controller sits in the deck's
    // controller hierarchy as well as its view in the cell.
    EXPECT_EQ(controller->parentViewController(), deck->container);

    // Asked again, the card gets the same remote view at once.
    const auto second = std::dynamic_pointer_cast<KSAppSwitcherServiceCellView>(
        provider->pageViewForDisplayItem(item, false)->view());
    ASSERT_NE(second, nullptr);
    // The clock has not moved since the request, so the view can only come from the controller
    // already held. The next check confirms that no second connection replaced it.
    EXPECT_EQ(second->subviews().front(), controller->view());
    EXPECT_EQ(provider->switcherServiceViewControllers().at(kTimer), controller);

    // A service that cannot be reached leaves its card empty.
    const auto gone = std::dynamic_pointer_cast<KSAppSwitcherServiceCellView>(
        provider
            ->pageViewForDisplayItem(
                KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeSwitcherService, "com.example.gone"),
                false)
            ->view());
    // Gives the connection the same time that was enough for the reachable service, so an empty
    // cell means failure and not a pending answer.
    RunLoop::advance(1);
    ASSERT_NE(gone, nullptr);
    EXPECT_TRUE(gone->subviews().empty());
    EXPECT_FALSE(provider->switcherServiceViewControllers().contains("com.example.gone"));

    // The provider keeps a service's controller across page requests, so purging its card is the
    // step that ends the remote view's stay.
    provider->purgePageViewForDisplayItem(item);
    EXPECT_TRUE(provider->switcherServiceViewControllers().empty()) << "purging the card lets the service go";
}

TEST(KSAppSwitcherServiceCellView, FitsTheScreenInItsOrientation) {
    const auto cell = std::make_shared<KSAppSwitcherServiceCellView>(Rect{});
    // Read from the current main screen and not written as numbers, so the test holds whatever
    // device is set when it runs.
    const Size screen = TKScreen::mainScreen()->bounds().size;
    EXPECT_TRUE(cell->clipsToBounds());
    // The proposed size is ignored: an empty one still gives the whole screen. Landscape swaps the
    // sides, so 320 × 568 would become 568 × 320.
    EXPECT_EQ(cell->sizeThatFits(Size{}), screen);
    cell->setOrientation(TKInterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(cell->sizeThatFits(Size{}), (Size{screen.height, screen.width}));
    cell->setCornerRadius(12);
    EXPECT_EQ(cell->cornerRadius(), 12);
}
