/*
 * Drives the status text controller through appearance transitions, preferences and profile
 * announcements, and reads the outcome back from its view's texts and labels. The fixture gives
 * each test a fresh controller with a counting delegate, and appear() runs a complete transition
 * so that the texts are filled before a test looks at them. Tests that announce a profile change
 * drain the run loop before checking. The last two tests use a view without a controller, for
 * label rebuilding and for layout at chosen heights.
 */
#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "cover/KSFoyerStatusTextView.h"
#include "cover/KSFoyerStatusTextViewController.h"
#include "applications/KSPlatformController.h"

#include "dispatch/RunLoop.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "praxwarden/PWProfileConnection.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Tests compare the count with exact totals, so a surplus notification fails them as much as a
// missing one.
class CountingDelegate : public KSFoyerStatusTextViewControllerDelegate {
public:
    void foyerStatusTextViewControllerContentDidChange(KSFoyerStatusTextViewController&) override { ++changes; }
    int changes = 0;
};

class KSFoyerStatusTextTests : public testing::Test {
protected:
    void SetUp() override {
        profiles = PWProfileConnection::sharedConnection();
        controller = std::make_shared<KSFoyerStatusTextViewController>();
        // Set before any transition, so that the change made by the first appearance is counted
        // too.
        controller->setDelegate(delegate);
    }

    // The controller's view on screen, its texts updated.
    std::shared_ptr<KSFoyerStatusTextView> appear() {
        const auto view = controller->statusTextView();
        // Both halves of the transition run, unanimated, so the controller counts as on screen
        // when the view is returned.
        controller->beginAppearanceTransitionAnimated(true, false);
        controller->endAppearanceTransition();
        return view;
    }

    std::shared_ptr<PWProfileConnection> profiles;
    std::shared_ptr<CountingDelegate> delegate = std::make_shared<CountingDelegate>();
    std::shared_ptr<KSFoyerStatusTextViewController> controller;
};

} // namespace

TEST_F(KSFoyerStatusTextTests, DeviceInformationIsTheOverrideTextOrTheLostMessageAndAssetTag) {
    // Message and tag are set before appear() because this test announces no profile change; the
    // appearance itself has to pick them up.
    profiles->setLostModeMessage("Call 555 0100");
    profiles->setAssetTag("TAG-7");
    const auto view = appear();
    EXPECT_EQ(view->deviceInformationText(), (std::vector<std::string>{"Call 555 0100", "TAG-7"}));
    EXPECT_EQ(view->deviceInformationLabel()->text(), "Call 555 0100 TAG-7");
    EXPECT_EQ(delegate->changes, 1);

    controller->setOverrideFooterText("Restore in progress");
    EXPECT_EQ(view->deviceInformationText(), (std::vector<std::string>{"Restore in progress"}));
    // This string is present but empty, unlike std::nullopt, and it must bring the message and tag
    // back just the same.
    controller->setOverrideFooterText(std::string());
    EXPECT_EQ(view->deviceInformationText(), (std::vector<std::string>{"Call 555 0100", "TAG-7"}))
        << "an empty override hides nothing";
    // One change from appear() and one from each of the two override calls: 1 + 1 + 1 = 3.
    EXPECT_EQ(delegate->changes, 3);
}

TEST_F(KSFoyerStatusTextTests, SupervisionNoticeNamesTheOrganizationWhenThereIsOne) {
    // An expected std::nullopt means no notice at all, as opposed to an empty one.
    struct Case {
        bool supervised;
        bool preference;
        Value details;
        std::optional<std::string> expected;
    };
    Value named;
    named.set(std::string(PWCloudConfigurationOrganizationNameKey), Value("Orvane Schools"));
    Value unnamed;
    unnamed.set(std::string(PWCloudConfigurationOrganizationNameKey), Value(""));
    // Supervision and the preference must both be true for a notice; the organization name only
    // chooses the wording. The second row has the name's key with an empty value, not a missing
    // key.
    const std::vector<Case> cases = {
        {true, true, named, "This Handra is supervised by Orvane Schools."},
        {true, true, unnamed, "This Handra is supervised."},
        {true, false, named, std::nullopt},
        {false, true, named, std::nullopt},
    };
    const auto view = appear();
    for (const auto& item : cases) {
        // One view serves all the rows, so each row overwrites all three inputs. The third row
        // also shows that the text left by the second is taken away again.
        profiles->setSupervised(item.supervised);
        KSShellServices::current().base().localDefaults()->lockScreenDefaults()->setShowSupervisionText(
            item.preference);
        profiles->setCloudConfigurationDetails(item.details);
        profiles->noteProfileListChanged();
        RunLoop::runUntilIdle();
        EXPECT_EQ(view->supervisionText(), item.expected);
    }
    // The single change comes from appear(); the four announcements in the loop add none.
    EXPECT_EQ(delegate->changes, 1) << "profile changes alone do not tell the delegate";
}

TEST_F(KSFoyerStatusTextTests, ProfileChangesAreFollowedOnlyWhileOnScreen) {
    const auto view = appear();
    controller->beginAppearanceTransitionAnimated(false, false);
    controller->endAppearanceTransition();
    profiles->setAssetTag("TAG-9");
    profiles->noteProfileListChanged();
    RunLoop::runUntilIdle();
    // The view was filled before the tag was set. A controller still listening would have made
    // this {"TAG-9"}.
    EXPECT_EQ(view->deviceInformationText(), std::vector<std::string>{});
}

TEST_F(KSFoyerStatusTextTests, ACustomerInstallationNeverShowsTheLegalNotice) {
    // The preference is on, so only the kind of installation can hold the notice back.
    KSShellServices::current().base().localDefaults()->lockScreenDefaults()->setShowLegalText(true);
    const auto view = appear();
    EXPECT_EQ(view->internalLegalText(), std::nullopt);
    EXPECT_EQ(view->internalLegalTextLabel(), nullptr);
}

TEST_F(KSFoyerStatusTextTests, AnInternalInstallationShowsTheLegalNoticeWhenAskedTo) {
    SWPlatform::sharedInstance()->setInternalInstall(true);
    const auto view = appear();
    EXPECT_EQ(view->internalLegalText(), std::nullopt) << "the preference is off by default";

    KSShellServices::current().base().localDefaults()->lockScreenDefaults()->setShowLegalText(true);
    // The override's own text is not checked. The call makes the controller update its texts, and
    // with that the preference set just before takes effect.
    controller->setOverrideFooterText("x");
    ASSERT_TRUE(view->internalLegalText());
    EXPECT_NE(view->internalLegalText()->find(", "), std::string::npos);
    ASSERT_NE(view->internalLegalTextLabel(), nullptr);
    EXPECT_DOUBLE_EQ(view->internalLegalTextLabel()->alpha(), 0.6);

    // Only legal text: its label's height without the gap below it.
    controller->setOverrideFooterText(std::nullopt);
    EXPECT_EQ(view->sizeThatFits(Size{320, 100}).height,
              view->internalLegalTextLabel()->sizeThatFits(Size{320, 100}).height);
}

TEST(KSFoyerStatusTextViewTests, TextsSetInOneBlockRebuildTheLabelsOnce) {
    auto view = std::make_shared<KSFoyerStatusTextView>(Rect{});
    const auto before = view->labelRebuildCount();
    view->updateTextsWithBlock([&] {
        // The end of the inner block must not rebuild anything: three texts set across two nested
        // blocks still count as one rebuild, made when the outer block ends.
        view->updateTextsWithBlock([&] { view->setSupervisionText("Supervised"); });
        view->setDeviceInformationText(std::vector<std::string>{"Tag"});
        view->setInternalLegalText("Legal");
    });
    EXPECT_EQ(view->labelRebuildCount(), before + 1);
    view->setSupervisionText("Supervised");
    EXPECT_EQ(view->labelRebuildCount(), before + 1) << "the same text is no change";
}

TEST(KSFoyerStatusTextViewTests, ATooShortViewDropsWhatDoesNotFit) {
    auto view = std::make_shared<KSFoyerStatusTextView>(Rect{});
    view->updateTextsWithBlock([&] {
        view->setSupervisionText("Supervised");
        view->setDeviceInformationText(std::vector<std::string>{"Tag"});
    });
    // The heights are measured from the label rather than written as numbers, so the cases below
    // hold for whatever font it uses.
    const double line = view->supervisionLabel()->sizeThatFits(Size{}).height;
    const double full = view->sizeThatFits(Size{320, 0}).height;
    EXPECT_GT(full, 2 * line) << "the gap between the two lines counts";

    struct Case {
        double height;
        bool supervision;
        bool information;
    };
    // With the full height both texts fit, with one line's height only the supervision text, which
    // goes first, and with one unit less neither does.
    for (const Case item : {Case{full, true, true}, Case{line, true, false}, Case{line - 1, false, false}}) {
        view->setFrame(Rect::make(0, 0, 320, item.height));
        view->layoutSubviews();
        EXPECT_EQ(!view->supervisionLabel()->isHidden(), item.supervision) << item.height;
        EXPECT_EQ(!view->deviceInformationLabel()->isHidden(), item.information) << item.height;
    }

    // Without supervision text the device information has the whole room.
    view->setSupervisionText(std::nullopt);
    view->setFrame(Rect::make(0, 0, 320, line));
    view->layoutSubviews();
    EXPECT_FALSE(view->deviceInformationLabel()->isHidden());
    // An origin of 0 shows that the gap has gone together with the supervision text.
    EXPECT_EQ(view->deviceInformationLabel()->frame().origin.y, 0);
}
