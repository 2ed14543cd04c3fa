#include "base/KSShellServices.h"
#include "scenes/KSRemoteViewsController.h"

#include "applications/KSApplication.h"
#include "scenes/KSProxyRemoteView.h"
#include "scenes/KSSheetView.h"
#include "scenes/tests/KSSceneManagerTesting.h"

#include "harness/TestEnvironment.h"
#include "toolkit/TKLayerHost.h"

#include <gtest/gtest.h>

namespace {

using namespace KSSceneManagerTesting;

constexpr const char* kIdentifier = "com.example.sheet";

class KSRemoteViewsControllerTests : public ::testing::Test {
protected:
    void SetUp() override {
        bootTablet();
        mail = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kMail);
        notes = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kNotes);
        ASSERT_NE(mail, nullptr);
        ASSERT_NE(notes, nullptr);
        registry = KSShellServices::current().scenes().remoteViewsController();
    }

    void registerContext(std::uint32_t contextID, const Size& size = Size{40, 30}) {
        registry->registerRemoteContextIDForIdentifierOpaqueSizeApplication(contextID, kIdentifier, true,
                                                                            size, mail);
    }

    static std::uint32_t contextOf(const std::shared_ptr<KSProxyRemoteView>& view) {
        return static_cast<TKLayerHost&>(*view->layer()).contextId();
    }

    std::shared_ptr<KSApplication> mail;
    std::shared_ptr<KSApplication> notes;
    std::shared_ptr<KSRemoteViewsController> registry;
};

TEST_F(KSRemoteViewsControllerTests, ASheetShowsTheRegisteredContextAndAfterItEndsTheSameViewWaits) {
    registerContext(7, Size{40, 30});
    ASSERT_EQ(registry->unregisteredRemoteViewInfos().count(kIdentifier), 1u);
    const auto waiting = registry->unregisteredRemoteViewInfos().at(kIdentifier)->proxyRemoteView;
    EXPECT_TRUE(waiting->isHidden());
    EXPECT_EQ(waiting->bounds().size, (Size{40, 30}));

    auto sheet = KSSheetView::make(kIdentifier, mail, false);
    EXPECT_EQ(sheet->remoteProxyView(), waiting);
    EXPECT_EQ(waiting->superview(), sheet);
    EXPECT_FALSE(waiting->isHidden());
    EXPECT_EQ(contextOf(waiting), 7u);
    EXPECT_EQ(sheet->remoteViewIdentifier(), kIdentifier);
    EXPECT_EQ(registry->registeredRemoteViewInfos().count(kIdentifier), 1u);
    EXPECT_EQ(registry->unregisteredRemoteViewInfos().count(kIdentifier), 0u);
    // One sheet at a time holds the view: a second one for the identifier stays empty.
    const auto second = KSSheetView::make(kIdentifier, mail, false);
    EXPECT_NE(second->remoteProxyView(), waiting);
    EXPECT_EQ(contextOf(second->remoteProxyView()), 0u);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Proxy view already exists").size(), 1u);
    second->noteSheetDidEnd();
    EXPECT_EQ(waiting->superview(), sheet) << "the second sheet's end leaves the first one's view";

    sheet->noteSheetDidEnd();
    EXPECT_NE(waiting->superview(), sheet);
    EXPECT_TRUE(waiting->isHidden());
    EXPECT_EQ(registry->registeredRemoteViewInfos().count(kIdentifier), 0u);
    sheet = KSSheetView::make(kIdentifier, mail, true);
    EXPECT_EQ(sheet->remoteProxyView(), waiting);
}

TEST_F(KSRemoteViewsControllerTests, ASheetAskedForFirstShowsTheContextOnceItIsRegistered) {
    const auto sheet = KSSheetView::make(kIdentifier, mail, false);
    const auto view = sheet->remoteProxyView();
    EXPECT_FALSE(view->isHidden());
    EXPECT_EQ(contextOf(view), 0u);
    EXPECT_EQ(registry->registeredRemoteViewInfos().at(kIdentifier)->application, nullptr);

    registerContext(9, Size{10, 10});
    EXPECT_EQ(contextOf(view), 9u);
    EXPECT_EQ(view->superview(), sheet);
    EXPECT_EQ(view->bounds().size, sheet->bounds().size) << "the sheet's view keeps its size";
}

TEST_F(KSRemoteViewsControllerTests, RegisteringAgainBeforeAnySheetReplacesTheWaitingView) {
    registerContext(7, Size{40, 30});
    const auto first = registry->unregisteredRemoteViewInfos().at(kIdentifier)->proxyRemoteView;
    registerContext(8, Size{20, 20});
    const auto second = registry->unregisteredRemoteViewInfos().at(kIdentifier)->proxyRemoteView;
    EXPECT_NE(first, second);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(second->bounds().size, (Size{20, 20}));
    EXPECT_EQ(contextOf(second), 8u);
}

TEST_F(KSRemoteViewsControllerTests, OnlyTheRegisteringApplicationUnregistersAndAShownSheetKeepsItsContent) {
    registerContext(7);
    registry->unregisterRemoteIdentifierApplication(std::string(kIdentifier), notes);
    ASSERT_EQ(registry->unregisteredRemoteViewInfos().count(kIdentifier), 1u)
        << "another application's call changes nothing";

    const auto sheet = KSSheetView::make(kIdentifier, mail, false);
    registry->unregisterRemoteIdentifierApplication(std::string(kIdentifier), mail);
    EXPECT_EQ(contextOf(sheet->remoteProxyView()), 7u);
    EXPECT_EQ(registry->registeredRemoteViewInfos().count(kIdentifier), 1u);

    sheet->noteSheetDidEnd();
    registry->unregisterRemoteIdentifierApplication(std::string(kIdentifier), mail);
    EXPECT_TRUE(registry->unregisteredRemoteViewInfos().empty());
    EXPECT_TRUE(registry->registeredRemoteViewInfos().empty());
    registry->unregisterRemoteIdentifierApplication(std::nullopt, mail);
}

TEST_F(KSRemoteViewsControllerTests, AnApplicationsViewsGoingAwayEmptiesTheSheetsThatShowThem) {
    registerContext(7);
    const auto sheet = KSSheetView::make(kIdentifier, mail, false);
    registry->unregisterRemoteViewsForApplication(notes);
    EXPECT_EQ(contextOf(sheet->remoteProxyView()), 7u);
    registry->unregisterRemoteViewsForApplication(mail);
    EXPECT_EQ(contextOf(sheet->remoteProxyView()), 0u);
}

} // namespace
