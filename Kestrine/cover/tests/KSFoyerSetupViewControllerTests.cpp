/*
 * Checks the setup greeting shown on the cover: which language it starts with, how it cycles and
 * when the cover shows it. Country hints come from a simulated carrier and simulated nearby
 * networks, and they decide the languages that lead the cycle. Time is driven by advancing the run
 * loop, so the moments at which a language changes can be tested exactly. The last two tests boot
 * a test shell and follow setup mode through to the main page of the cover. There the device and
 * its defaults must be prepared before the shell boots.
 */
#include "base/KSShellServices.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerSetupView.h"
#include "cover/KSFoyerSetupViewController.h"
#include "workspace/KSFoyerEvent.h"

#include "cover/KSFoyerSetupViewControllerTestApi.h"
#include "cover/KSFoyerViewController.h"

#include "alerts/KSAlertManager.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "base/KSDefaults.h"
#include "testsupport/KSTestShell.h"
#include "update/KSSetupManager.h"
#include "update/KSSetupRegulatoryInfoViewController.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/ResourceDirectory.h"
#include "harness/TestEnvironment.h"
#include "kestrineuiservices/KSUICallToActionLabel.h"
#include "simulator/SimulatedDevice.h"
#include "simulator/SimulatedNearbyWiFiNetworks.h"
#include "simulator/SimulatedSubscriber.h"
#include "toolkit/TKControl.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKApplicationLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Languages = std::vector<std::string>;

void setCarrierCountry(const std::string& country) {
    SimulatedSubscriber::sharedInstance()->setState(SubscriberState{"Carrier", country});
}

// Replaces the whole list of networks. A country given twice makes two networks, so repeating it
// gives it more weight in the scan.
void setNearbyCountries(const Languages& countries) {
    NearbyWiFiNetworksState state;
    for (const auto& country : countries) {
        state.networks.push_back(NearbyWiFiNetwork{"Network " + country, country});
    }
    SimulatedNearbyWiFiNetworks::sharedInstance()->setState(state);
}

// The content brought on screen as its page would.
std::shared_ptr<KSFoyerSetupViewController> appeared() {
    // The view is asked for first so that it is loaded before the appearance calls. The pair of
    // calls is what starts the scan and the cycle; a controller that is merely made does neither.
    auto setup = KSFoyerSetupViewController::make();
    setup->view();
    setup->beginAppearanceTransitionAnimated(true, false);
    setup->endAppearanceTransition();
    return setup;
}

// No language at all comes out as an empty string, so a comparison with a real identifier then
// fails instead of reading an empty optional.
std::string language(const KSFoyerSetupViewController& setup) {
    return KSFoyerSetupViewControllerTestApi::currentLanguageIdentifier(setup).value_or("");
}

// A device waiting for its setup, with the cover shown as its lock screen.
void enterSetupMode(KSTestShell& shell, const std::shared_ptr<KSFoyerViewController>& cover) {
    // The order matters: the device gets its setup application before the application controller
    // is asked for, the shell boots as not set up, and the cover becomes active before setup mode
    // is updated, so that it is there to receive the content. The helper returns void because
    // ASSERT_TRUE leaves the function with a bare return.
    DeviceProfile profile;
    ApplicationProfile setup;
    setup.bundleIdentifier = std::string(KSSetupManager::kSetupApplicationBundleIdentifier);
    profile.applications.push_back(setup);
    SimulatedDevice::sharedInstance()->setProfile(profile);
    WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
    KSShellServices::current().applications().applicationController();
    ASSERT_TRUE(shell.boot(KSTestShell::Options().workspaceOnly().notSetUp().withoutUnlocking()));
    KSWorkspaceMainAlertManager()->activate(cover);
    // Gives the activation time to finish before setup mode is looked at.
    RunLoop::advance(1);
    KSShellServices::current().update().setupManager()->updateInSetupMode();
}

// Called at the end of a test while the shell still exists; the extra second lets the deactivation
// finish before both are destroyed.
void takeDown(const std::shared_ptr<KSFoyerViewController>& cover) {
    KSWorkspaceMainAlertManager()->deactivate(cover);
    RunLoop::advance(1);
}

// A null controller counts as not shown.
bool mainPageShows(const std::shared_ptr<KSFoyerMainPageViewController>& main,
                   const std::shared_ptr<KSFoyerSetupViewController>& setup) {
    const auto contents = main->contentViewControllers();
    return setup && std::find(contents.begin(), contents.end(), setup) != contents.end();
}

} // namespace

// Two languages lead the list. The carrier's comes first when there is a greeting for it, and
// English and Spanish fill the remaining places without repeating: fr gives fr, en, while en gives
// en, es.
TEST(KSFoyerSetupViewControllerTests, TheImportantLanguagesStartWithTheCarriersCountry) {
    struct Case {
        const char* name;
        std::optional<std::string> carrier;
        Languages important;
    };
    // The case without a carrier has to stay first, because a country set by one case remains set
    // for the next and nothing in the loop removes it.
    for (const Case& languages :
         {Case{"no carrier", std::nullopt, {"en", "es"}},
          Case{"a carrier outside the greetings", "us", {"en", "es"}},
          Case{"a French carrier", "fr", {"fr", "en"}}, Case{"an English one", "en", {"en", "es"}}}) {
        SCOPED_TRACE(languages.name);
        if (languages.carrier) {
            setCarrierCountry(*languages.carrier);
        }
        const auto setup = KSFoyerSetupViewController::make();
        EXPECT_EQ(KSFoyerSetupViewControllerTestApi::importantLanguageIdentifiers(*setup),
                  languages.important);
    }
}

// The guess goes from country to language and then to a form the greetings file has. GB finds
// en-GB directly, while MX has no greeting of its own and goes up to es-419. With CH and CA the
// first country decides alone and gives German.
TEST(KSFoyerSetupViewControllerTests, WiFiCountriesGiveTheFirstChoiceInTheFormTheGreetingsHave) {
    struct Case {
        const char* name;
        Languages countries;
        std::optional<std::string> wifi;
    };
    for (const Case& scan :
         {Case{"a regional greeting", {"GB"}, "en-GB"}, Case{"through the parent locale", {"MX"}, "es-419"},
          Case{"the plain language", {"de"}, "de"},
          Case{"the first country's first choice", {"CH", "CA"}, "de"},
          Case{"an unknown country", {"ZZ"}, std::nullopt}, Case{"no country", {}, std::nullopt}}) {
        SCOPED_TRACE(scan.name);
        // A new controller for each case, so that a language found earlier cannot pass for the
        // result of a scan that finds nothing.
        const auto setup = KSFoyerSetupViewController::make();
        KSFoyerSetupViewControllerTestApi::updateWifiPrimaryLanguageFromGuessedCountries(*setup,
                                                                                         scan.countries);
        EXPECT_EQ(setup->wifiPrimaryLanguage(), scan.wifi);
    }
}

// The content never appears here, so there is no cycle whose next change could bring the new
// language in; the label has to change right away.
TEST(KSFoyerSetupViewControllerTests, ANewWiFiLanguageShowsAtOnceWhileTheCycleDoesNotRun) {
    const auto setup = KSFoyerSetupViewController::make();
    EXPECT_EQ(language(*setup), "en");
    KSFoyerSetupViewControllerTestApi::updateWifiPrimaryLanguageFromGuessedCountries(*setup, {"FR"});
    // The language from the networks pushes the default pair back: French takes the first place,
    // English the second, and Spanish drops out.
    EXPECT_EQ(KSFoyerSetupViewControllerTestApi::importantLanguageIdentifiers(*setup),
              (Languages{"fr", "en"}));
    EXPECT_EQ(language(*setup), "fr");
    EXPECT_EQ(setup->setupView()->titleLabel()->text(), "Bonjour");
    EXPECT_EQ(setup->setupView()->callToActionLabel()->language(), "fr");
}

TEST(KSFoyerSetupViewControllerTests, TheCycleChangesEveryFourSecondsAndBringsTheImportantLanguagesBack) {
    const auto setup = appeared();
    EXPECT_EQ(language(*setup), "en");
    EXPECT_EQ(setup->setupView()->titleLabel()->text(), "Hello");
    EXPECT_EQ(setup->setupView()->viewState(), KSFoyerSetupView::Visible);

    // The first change comes early, between 1.4 and 1.6 seconds after the content appears, and not
    // after a full interval.
    RunLoop::advance(1.4);
    EXPECT_EQ(language(*setup), "en");
    RunLoop::advance(0.2);
    EXPECT_EQ(language(*setup), "es");
    // The greeting changes once the old one has faded out, and comes back in.
    EXPECT_EQ(setup->setupView()->viewState(), KSFoyerSetupView::ChangingLanguage);
    // Two more seconds take the fades past their end. They also place the later checks between two
    // changes, since each following step is one full interval.
    RunLoop::advance(2);
    EXPECT_EQ(setup->setupView()->titleLabel()->text(), "Hola");
    EXPECT_EQ(setup->setupView()->viewState(), KSFoyerSetupView::Visible);

    Languages seen;
    // Counts from 2 because the change to Spanish was the first.
    for (int change = 2; change <= 8; ++change) {
        RunLoop::advance(KSFoyerSetupViewController::kCycleInterval);
        seen.push_back(language(*setup));
    }
    // Four of the file's languages after the important ones, then those again.
    EXPECT_EQ(seen, (Languages{"fr", "de", "it", "pt", "en", "es", "nl"}));
}

TEST(KSFoyerSetupViewControllerTests, AWiFiLanguageFoundWhileCyclingComesFirstAtTheNextChange) {
    // Set before the content appears, since the scan follows from that. Japan is seen twice and
    // Germany once, so Japanese wins.
    setNearbyCountries({"JP", "JP", "DE"});
    const auto setup = appeared();
    // Half a second is enough for the scan to end and its scanner to be let go, but too short for
    // the first change. The running cycle is not interrupted: English stays until 1.6 seconds have
    // passed and Japanese then takes the place Spanish would have had.
    RunLoop::advance(0.5);
    EXPECT_EQ(setup->wifiPrimaryLanguage(), std::optional<std::string>("ja"));
    EXPECT_FALSE(setup->wifiScanner());
    EXPECT_EQ(language(*setup), "en");
    RunLoop::advance(1.1);
    EXPECT_EQ(language(*setup), "ja");
}

TEST(KSFoyerSetupViewControllerTests, ScreenOffStopsTheCycleAndScreenOnStartsAfresh) {
    const auto setup = appeared();
    RunLoop::advance(1.6);
    ASSERT_EQ(language(*setup), "es");
    setup->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::ScreenOff));
    EXPECT_FALSE(setup->isCyclingLabels());
    // Long enough for two full intervals, so a cycle still running would show another language.
    RunLoop::advance(10);
    EXPECT_EQ(language(*setup), "es");
    // Turning the screen on starts at the first language again and with the short first wait, as a
    // fresh appearance does, instead of going on from Spanish.
    setup->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::ScreenOn));
    EXPECT_EQ(language(*setup), "en");
    RunLoop::advance(1.6);
    EXPECT_EQ(language(*setup), "es");
}

TEST(KSFoyerSetupViewControllerTests, TheInformationButtonTogglesTheRegulatoryInformation) {
    const auto setup = appeared();
    const auto view = setup->setupView();
    // Sends the button's action directly, without a touch. Whether a touch can reach the button is
    // checked apart from this, by the hit test below.
    view->infoButton()->sendActionsForControlEvents(TKControlEventTouchUpInside);
    ASSERT_TRUE(setup->regulatoryInfoViewController());
    EXPECT_EQ(view->regulatoryInfoView(), setup->regulatoryInfoViewController()->view());
    EXPECT_TRUE(view->titleLabel()->isHidden());
    // Nothing else lays the view out here, so the frame and the layout are done by hand; the
    // button and the information have no useful frames before that.
    view->setFrame(TKScreen::mainScreen()->bounds());
    view->layoutSubviews();
    EXPECT_EQ(view->regulatoryInfoView()->superview(), view);
    // The information runs down to the bottom of the screen: the button stays
    // over it, so a second tap can take it away.
    const Rect buttonFrame = view->infoButton()->frame();
    const Point centre{buttonFrame.midX(), buttonFrame.midY()};
    // Makes sure that the two really overlap at this point, for otherwise the hit test would prove
    // nothing.
    ASSERT_TRUE(view->regulatoryInfoView()->frame().containsPoint(centre));
    const auto touched = view->hitTestWithEvent(centre, nullptr);
    ASSERT_TRUE(touched);
    // The hit may be the button or a view inside it; a view counts as its own descendant, so both
    // pass.
    EXPECT_TRUE(touched->isDescendantOfView(view->infoButton())) << touched->description();

    view->infoButton()->sendActionsForControlEvents(TKControlEventTouchUpInside);
    EXPECT_FALSE(setup->regulatoryInfoViewController());
    EXPECT_FALSE(view->regulatoryInfoView());
    EXPECT_FALSE(view->titleLabel()->isHidden());

    // The small button also takes touches up to half its size around it.
    const auto button = view->infoButton();
    const double size = button->bounds().size.width;
    // For a button 20 wide the touch area runs from -10 to 30 both ways: -9 and 29 are inside, -11
    // is outside.
    EXPECT_TRUE(button->pointInsideWithEvent({-size / 2 + 1, size / 2}, nullptr));
    EXPECT_TRUE(button->pointInsideWithEvent({size * 1.5 - 1, size * 1.5 - 1}, nullptr));
    EXPECT_FALSE(button->pointInsideWithEvent({-size / 2 - 1, size / 2}, nullptr));
}

// Some languages' prompts are longer than the screen is wide: they wrap onto
// a second line rather than losing their end.
TEST(KSFoyerSetupViewControllerTests, ALongPromptWrapsOntoASecondLine) {
    const auto label = appeared()->setupView()->callToActionLabel();
    const Size screen = TKScreen::mainScreen()->bounds().size;
    // A prompt short enough for one line gives the height to compare with.
    label->setTextForLanguageAnimated("Press home", "en", false);
    const double oneLine = label->sizeThatFits({screen.width, 0}).height;
    label->setTextForLanguageAnimated("Appuyez sur le bouton principal pour configurer votre appareil", "fr", false);
    // The zero height sets no limit; the width alone does, and the label answers with the height
    // it needs.
    const Size wrapped = label->sizeThatFits({screen.width, 0});
    // One and a half lines tells two lines from one without depending on the exact line spacing.
    EXPECT_GT(wrapped.height, oneLine * 1.5);
    EXPECT_LE(wrapped.width, screen.width);
}

TEST(KSFoyerSetupViewControllerTests, WithoutItsGreetingsFileTheContentShowsNothing) {
    const char* previous = std::getenv(std::string(ResourceDirectory::kEnvironmentVariable).c_str());
    // Copied into a string, because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    // Points the resources at the test's home directory, where the greetings file is not found.
    // The variable is put back straight after the content has appeared and before the checks, so a
    // failing check cannot leave it changed.
    setenv(std::string(ResourceDirectory::kEnvironmentVariable).c_str(), TestEnvironment::home().c_str(), 1);
    const auto setup = appeared();
    if (saved) {
        setenv(std::string(ResourceDirectory::kEnvironmentVariable).c_str(), saved->c_str(), 1);
    } else {
        // A variable that was not set before is removed, which is not the same as leaving it
        // empty.
        unsetenv(std::string(ResourceDirectory::kEnvironmentVariable).c_str());
    }
    EXPECT_EQ(setup->setupView()->titleLabel()->text(), "");
    // Several changes would fall in this time; without greetings the label must stay empty through
    // them.
    RunLoop::advance(10);
    EXPECT_EQ(setup->setupView()->titleLabel()->text(), "");
}

TEST(KSFoyerSetupOnTheCoverTests, SetupModeAfterANormalBootShowsTheSetupContentOnTheMainPageUntilItEnds) {
    KSTestShell shell;
    // Has to be set before the shell boots. This value marks a normal start, the case in which the
    // greeting is wanted.
    KSShellServices::current().base().localDefaults()->bootDefaults()->setFromOTASoftwareUpdate(false);
    const auto main = std::make_shared<KSFoyerMainPageViewController>();
    const auto cover = KSFoyerViewController::withPageViewControllers({main}, main);
    enterSetupMode(shell, cover);
    // The test keeps its own pointer, so it can still ask the main page about this controller
    // after the cover has let go of it.
    const auto setup = cover->deviceCards().setupController();
    ASSERT_TRUE(setup);
    EXPECT_TRUE(mainPageShows(main, setup));
    // The greeting belongs in the main page and must not be presented over the cover as well.
    EXPECT_FALSE(cover->layers().modalPresentationController()->hasContent());
    // Asked again, it stays the one content.
    cover->noteDeviceBlockedStatusUpdated();
    EXPECT_EQ(cover->deviceCards().setupController(), setup);

    // Marking the device as set up is not enough by itself; the setup manager has to look again,
    // and the run loop then lets the cover take the content away.
    KSShellServices::current().base().externalDefaults()->setupDefaults()->setDeviceSetup(true);
    KSShellServices::current().update().setupManager()->updateInSetupMode();
    RunLoop::runUntilIdle();
    EXPECT_FALSE(mainPageShows(main, setup));
    EXPECT_FALSE(cover->deviceCards().setupController());
    takeDown(cover);
}

TEST(KSFoyerSetupOnTheCoverTests, AfterAnOverTheAirUpdateSetupModeShowsNoSetupContent) {
    KSTestShell shell;
    KSShellServices::current().base().localDefaults()->bootDefaults()->setFromOTASoftwareUpdate(true);
    const auto main = std::make_shared<KSFoyerMainPageViewController>();
    const auto cover = KSFoyerViewController::withPageViewControllers({main}, main);
    enterSetupMode(shell, cover);
    // The behavior shows that setup mode did reach the cover, so the missing content comes from
    // the update mark and not from a setup mode that never began.
    EXPECT_TRUE(cover->behaviors().setupBehavior());
    EXPECT_FALSE(cover->deviceCards().setupController());
    takeDown(cover);
}
