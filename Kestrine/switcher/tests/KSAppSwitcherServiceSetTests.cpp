#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "switcher/KSAppSwitcherServiceSet.h"

#include "switcher/KSAppSwitcherService.h"
#include "switcher/KSAppSwitcherServiceCellView.h"
#include "switcher/KSAppSwitcherServiceManager.h"

#include "icons/tests/DeviceScreenTestSupport.h"
#include "scenes/KSDisplayItem.h"

#include "foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace {

std::shared_ptr<KSAppSwitcherService> service(const char* name) {
    return KSAppSwitcherService::switcherServiceWithNameViewServiceClassName(name, "ExampleViewService");
}

std::vector<std::string> identifiersOf(const std::vector<KSAppSwitcherServiceSet::Item>& items) {
    std::vector<std::string> identifiers;
    for (const auto& item : items) {
        EXPECT_EQ(item->type(), KSDisplayItemTypeSwitcherService);
        identifiers.push_back(item->displayIdentifier());
    }
    return identifiers;
}

} // namespace

TEST(KSAppSwitcherServiceSetTests, AnEmptySetHasNothingAtAnyIndex) {
    const KSAppSwitcherServiceSet set;
    EXPECT_EQ(set.count(), 0u);
    EXPECT_EQ(set.serviceAtIndex(0), nullptr);
    EXPECT_EQ(set.serviceForBundleIdentifier("com.example.timer"), nullptr);
    EXPECT_TRUE(set.serviceBundleIdentifiers().empty());
    EXPECT_TRUE(set.displayItems().empty());
}

TEST(KSAppSwitcherServiceSetTests, TwoServicesOfOneNameAreBothCardsAndTheEarlierIsFound) {
    KSAppSwitcherServiceSet set;
    const auto first = service("com.example.timer");
    const auto other = service("com.example.radio");
    const auto second = service("com.example.timer");
    set.addService(first);
    set.addService(other);
    set.addService(second);
    EXPECT_EQ(set.count(), 3u);
    EXPECT_EQ(set.serviceAtIndex(1), other);
    EXPECT_EQ(set.serviceAtIndex(3), nullptr);
    EXPECT_EQ(set.serviceForBundleIdentifier("com.example.timer"), first);
    EXPECT_EQ(set.serviceBundleIdentifiers(),
              (std::vector<std::string>{"com.example.timer", "com.example.radio", "com.example.timer"}));
    const auto items = set.displayItems();
    EXPECT_EQ(identifiersOf(items),
              (std::vector<std::string>{"com.example.timer", "com.example.radio", "com.example.timer"}));
    EXPECT_TRUE(items[0]->isEqual(*items[2]));

    set.removeService(first);
    EXPECT_EQ(set.serviceForBundleIdentifier("com.example.timer"), second) << "the other of that name stays";
    EXPECT_EQ(set.count(), 2u);
}

TEST(KSAppSwitcherServiceSetTests, RemovingAServiceTakesEveryOccurrenceAndACopyKeepsItsOwn) {
    KSAppSwitcherServiceSet set;
    const auto timer = service("com.example.timer");
    set.addService(timer);
    set.addService(service("com.example.radio"));
    set.addService(timer);
    const auto before = set.copy();
    set.removeService(timer);
    EXPECT_EQ(set.serviceBundleIdentifiers(), (std::vector<std::string>{"com.example.radio"}));
    ASSERT_EQ(before->count(), 3u);
    EXPECT_EQ(before->serviceAtIndex(0), timer) << "the copy holds the very services";
}

TEST(KSAppSwitcherServiceSetTests, TheRegistryHandsOutCopiesAndNoneBeforeTheFirstRegistration) {
    const auto manager = KSShellServices::current().switcher().appSwitcherServiceManager();
    // Its making is timed between two trace points.
    const auto codes = KSShellServices::current().base().tracePointSink()->emittedCodes();
    const auto began = std::ranges::find(codes, 730083104u);
    ASSERT_NE(began, codes.end());
    EXPECT_NE(std::find(began, codes.end(), 730083108u), codes.end());
    EXPECT_EQ(manager->registeredServicesSnapshot(), nullptr);
    std::vector<std::string> posted;
    const auto observer = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSAppSwitcherServiceAddedNotification), nullptr, nullptr, [&](const Notification& note) {
            posted.push_back(
                note.userInfo()[KSAppSwitcherServiceKey].objectValueAs<KSAppSwitcherService>()->bundleIdentifier());
        });
    const auto timer = service("com.example.timer");
    manager->registerService(timer);
    const auto snapshot = manager->registeredServicesSnapshot();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->serviceBundleIdentifiers(), (std::vector<std::string>{"com.example.timer"}));
    EXPECT_EQ(posted, (std::vector<std::string>{"com.example.timer"}));

    manager->unregisterService(timer);
    EXPECT_EQ(snapshot->count(), 1u) << "a copy taken before a removal still holds the service";
    ASSERT_NE(manager->registeredServicesSnapshot(), nullptr);
    EXPECT_EQ(manager->registeredServicesSnapshot()->count(), 0u);
    NotificationCenter::defaultCenter()->removeObserver(observer);
}

TEST(KSAppSwitcherServiceSetTests, AServiceCellInLandscapeIsTheScreenTurned) {
    useDevice(0, Size{375, 667}, 2);
    KSAppSwitcherServiceCellView cell(Rect{});
    EXPECT_TRUE(cell.clipsToBounds());
    EXPECT_EQ(cell.sizeThatFits(Size{}), (Size{375, 667}));
    cell.setOrientation(TKInterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(cell.orientation(), TKInterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(cell.sizeThatFits(Size{}), (Size{667, 375}));
}
