/*
 * Checks two kinds of lock screen text: the device information view, with its supervision notice
 * and line of device text, and the status text with its legal notice. The device tests write to
 * the shared profile connection and device finding service, bring the controller on screen through
 * appear() and read the labels. Later profile changes reach a visible controller by way of the run
 * loop, so it is advanced before the texts are read. The status text tests set the install kind
 * and a default, then load the view or call updateTextView to have them read.
 */
#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenDeviceInformationTextView.h"
#include "legacylock/KSLockScreenDeviceInformationTextViewController.h"
#include "legacylock/KSLockScreenStatusTextViewController.h"

#include "base/KSDefaults.h"

#include "devicefinding/DeviceFindingService.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "praxwarden/PWProfileConnection.h"
#include "sillwork/SWPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class KSLockScreenDeviceInformationTests : public testing::Test {
protected:
    // The controller's view on screen, its texts updated.
    std::shared_ptr<KSLockScreenDeviceInformationTextView> appear() {
        const auto view = controller->deviceInformationTextView();
        // The begin and end calls form a pair: the first argument says the view is appearing, the
        // second that it is not animated. The controller follows profile changes only while on
        // screen, so a test that skipped this pair would see no updates.
        controller->beginAppearanceTransitionAnimated(true, false);
        controller->endAppearanceTransition();
        view->setFrame(Rect{Point{0, 0}, Size{320, 60}});
        // Layout decides whether the notice has room, so it is forced here before labels are
        // looked at.
        view->layoutIfNeeded();
        return view;
    }

    // Both conditions are needed: a label without text is taken out of the container, while a
    // notice that does not fit is only marked hidden.
    static bool isShown(const std::shared_ptr<KSUILegibilityLabel>& label,
                        const std::shared_ptr<KSLockScreenDeviceInformationTextView>& view) {
        return label->superview() == view->containerView() && !label->isHidden();
    }

    // One connection serves the whole program, so tests that write to it put the values back at
    // their end.
    std::shared_ptr<PWProfileConnection> profiles = PWProfileConnection::sharedConnection();
    std::shared_ptr<KSLockScreenDeviceInformationTextViewController> controller =
        std::make_shared<KSLockScreenDeviceInformationTextViewController>();
};

} // namespace

TEST_F(KSLockScreenDeviceInformationTests, WithNothingToSayBothLabelsAreOutOfTheContainer) {
    const auto view = appear();
    EXPECT_TRUE(view->deviceInformationText().empty());
    EXPECT_EQ(view->supervisionText(), std::nullopt);
    EXPECT_EQ(view->supervisionLabel()->superview(), nullptr);
    EXPECT_EQ(view->deviceInformationLabel()->superview(), nullptr);
}

TEST_F(KSLockScreenDeviceInformationTests, LostModeShowsTheFootnoteLinesOnOneLineInsteadOfTheProfileMessage) {
    // Message and tag are in place before the view appears, so the first update already finds
    // them.
    profiles->setLostModeMessage("Call 555 0100");
    profiles->setAssetTag("TAG-7");
    const auto view = appear();
    EXPECT_EQ(view->deviceInformationLabel()->text(), "Call 555 0100 TAG-7");
    EXPECT_TRUE(isShown(view->deviceInformationLabel(), view));

    // The spaces and tabs at both ends are trimmed and the newlines split the rest into three
    // lines. The label then joins these with single spaces to fit its one line.
    DeviceFindingService::sharedInstance()->setLostModeFootnote(" \tThis phone is lost\nPlease call\n555 0199\t ");
    controller->setInLostMode(true);
    EXPECT_EQ(view->deviceInformationText(),
              (std::vector<std::string>{"This phone is lost", "Please call", "555 0199"}));
    EXPECT_EQ(view->deviceInformationLabel()->text(), "This phone is lost Please call 555 0199");
    EXPECT_EQ(view->deviceInformationLabel()->numberOfLines(), 1);

    // An empty footnote falls back to the profile's message and tag.
    DeviceFindingService::sharedInstance()->setLostModeFootnote(" \t ");
    // The footnote is read when lost mode is turned on, so the mode goes off and on again to have
    // the changed footnote read.
    controller->setInLostMode(false);
    controller->setInLostMode(true);
    EXPECT_EQ(view->deviceInformationText(), (std::vector<std::string>{"Call 555 0100", "TAG-7"}));
    profiles->setLostModeMessage("");
    profiles->setAssetTag("");
}

TEST_F(KSLockScreenDeviceInformationTests, ASupervisedDeviceNamesItsOrganisationAndFollowsProfileChanges) {
    const auto view = appear();
    EXPECT_EQ(view->supervisionText(), std::nullopt);
    profiles->setSupervised(true);
    Value::Dictionary details;
    details[std::string(PWCloudConfigurationOrganizationNameKey)] = "Orvane Schools";
    profiles->setCloudConfigurationDetails(Value(details));
    // The controller hears of the profile change through the run loop; without this step the view
    // would still hold no notice.
    RunLoop::advance(0.1);
    view->layoutIfNeeded();
    ASSERT_TRUE(view->supervisionText());
    EXPECT_TRUE(isShown(view->supervisionLabel(), view));
    EXPECT_EQ(controller->supervisionNoticeForConnection(*profiles), view->supervisionText());
    EXPECT_EQ(*view->supervisionText(), "This Handra is supervised by Orvane Schools.") << "named for the kind of device";
    // Without an organisation name the notice falls back to a sentence that ends after
    // "supervised".
    details.clear();
    profiles->setCloudConfigurationDetails(Value(details));
    RunLoop::advance(0.1);
    EXPECT_EQ(view->supervisionText(), std::optional<std::string>("This Handra is supervised."));

    // Off screen it no longer follows.
    controller->beginAppearanceTransitionAnimated(false, false);
    controller->endAppearanceTransition();
    profiles->setSupervised(false);
    // Posted by hand so that there is surely a change to miss. The device is no longer supervised,
    // so an update would have removed the notice that is still found below.
    NotificationCenter::defaultCenter()->post(std::string(PWProfileListChangedNotification));
    RunLoop::advance(0.1);
    EXPECT_TRUE(view->supervisionText());
    profiles->setCloudConfigurationDetails(Value());
}

TEST(KSLockScreenDeviceInformationTextViewTests, AViewTooShortForTheNoticeDropsItAndPutsTheLineAtTheTop) {
    // At 100 points there is room for both labels, and the device line sits below the notice.
    const auto shared = KSLockScreenDeviceInformationTextView::withFrame(Rect{Point{0, 0}, Size{320, 100}});
    KSLockScreenDeviceInformationTextView& view = *shared;
    view.setSupervisionText("Supervised by Orvane");
    view.setDeviceInformationText({"TAG-7"});
    view.layoutIfNeeded();
    EXPECT_FALSE(view.supervisionLabel()->isHidden());
    EXPECT_GT(view.deviceInformationLabel()->frame().origin.y, 0);

    // Five points cannot hold the notice. It is the one that gives way, and the device line moves
    // up from below it to y = 0.
    view.setFrame(Rect{Point{0, 0}, Size{320, 5}});
    view.layoutIfNeeded();
    EXPECT_TRUE(view.supervisionLabel()->isHidden());
    EXPECT_EQ(view.deviceInformationLabel()->frame().origin.y, 0);

    // None after a notice takes its label out.
    view.setSupervisionText(std::nullopt);
    EXPECT_EQ(view.supervisionLabel()->superview(), nullptr);
    // The old text is cleared as well, so no stale notice stays in the detached label.
    EXPECT_TRUE(view.supervisionLabel()->text().empty());
}

TEST(KSLockScreenStatusTextTests, ACustomerInstallNeverShowsTheLegalNotice) {
    // The default asks for the notice, which leaves the kind of install as the reason it stays
    // hidden.
    KSShellServices::current().base().localDefaults()->lockScreenDefaults()->setShowLegalText(true);
    const auto customer = std::make_shared<KSLockScreenStatusTextViewController>();
    customer->view();
    EXPECT_TRUE(customer->statusTextView()->isHidden());
    EXPECT_TRUE(customer->statusTextView()->text().empty());
}

TEST(KSLockScreenStatusTextTests, AnInternalInstallShowsTheLegalNoticeWhenTheDefaultAsks) {
    // Set before the controller is made, so that loading its view already sees an internal
    // install.
    SWPlatform::sharedInstance()->setInternalInstall(true);
    const auto internal = std::make_shared<KSLockScreenStatusTextViewController>();
    internal->view();
    EXPECT_TRUE(internal->statusTextView()->isHidden()) << "the default is off";

    KSShellServices::current().base().localDefaults()->lockScreenDefaults()->setShowLegalText(true);
    // Has the controller read the default again; the view was loaded while it was still off.
    internal->updateTextView();
    EXPECT_FALSE(internal->statusTextView()->isHidden());
    // Looks only for a comma and a space, so the check does not depend on the notice's exact
    // wording.
    EXPECT_NE(internal->statusTextView()->text().find(", "), std::string::npos);
    EXPECT_DOUBLE_EQ(internal->statusTextView()->alpha(), 0.6);
}
