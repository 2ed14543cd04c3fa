/*
 * Checks the alert items that come up when a document is opened: no application for it, several to
 * choose from, or a read that takes long. For the first two, the alert is prepared through
 * buttonsOf and its buttons' handlers are then run directly, with no shell behind them. The slow
 * read needs a booted shell, since a timer brings its alert to the screen and a progress
 * subscription stops its spinner. The last test looks up the texts that the document alerts and
 * two other notices show.
 */
#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSDocumentAccessAlertItem.h"
#include "alerts/KSManyApplicationsAlertItem.h"
#include "alerts/KSNoLocalApplicationAlertItem.h"
#include "alerts/KSNoLocalApplicationAlertItemTestApi.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "testsupport/KSTestShell.h"

#include "accounts/CloudDocuments.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/FileCoordinator.h"
#include "foundation/FileProgress.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKActivityIndicatorView.h"
#include "welkin/WKApplicationInfo.h"
#include "welkin/WKApplicationProfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The buttons of an item's alert: title and style.
std::vector<std::pair<std::string, TKAlertActionStyle>> buttonsOf(const std::shared_ptr<KSAlertItem>& item) {
    // Preparing has a lasting effect: the tests call this first and afterwards find the buttons to
    // press in the item's alertController().
    const auto controller = item->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
    std::vector<std::pair<std::string, TKAlertActionStyle>> buttons;
    for (const auto& action : controller->actions()) {
        buttons.emplace_back(action->title(), action->style());
    }
    return buttons;
}

// The name serves as both display name and end of the identifier, so "Two" becomes
// com.example.Two.
std::shared_ptr<WKApplicationInfo> applicationNamed(const std::string& name) {
    ApplicationProfile profile;
    profile.bundleIdentifier = "com.example." + name;
    profile.infoDictionary = Value{{std::string(ApplicationProfile::kBundleDisplayNameKey), name}};
    return std::make_shared<WKApplicationInfo>(profile);
}

} // namespace

TEST(KSDocumentAlertItemsTests, NoLocalApplicationOffersTheStoresLookupByTheDocumentsType) {
    // The callback adds its bool, so a call with false would leave the sum alone. The 2 expected
    // below therefore means two calls with true.
    int completions = 0;
    const auto item = std::make_shared<KSNoLocalApplicationAlertItem>("file:///Documents/Report.PDF",
                                                                      [&completions](bool done) { completions += done; });
    EXPECT_FALSE(item->shouldShowInLockScreen());
    EXPECT_TRUE(item->dismissOnLock());
    EXPECT_EQ(item->alertTitle(), KSIconLocalizedString("NO_LOCAL_APPLICATION_TITLE"));
    EXPECT_EQ(buttonsOf(item), (std::vector<std::pair<std::string, TKAlertActionStyle>>{
                                   {KSIconLocalizedString("NO_LOCAL_APPLICATION_WARELOFT"), TKAlertActionStyle::Default},
                                   {KSIconLocalizedString("NO_LOCAL_APPLICATION_CANCEL"), TKAlertActionStyle::Cancel}}));
    // The extension is matched without regard to case: "PDF" in the document's name leads to
    // public.pdf.
    EXPECT_EQ(KSNoLocalApplicationAlertItemTestApi::storeLookupURL(*item),
              "wareloft://docTypeLookup?uti=public.pdf");
    // Both buttons end in the completion.
    for (const auto& action : item->alertController()->actions()) {
        action->invokeHandler();
    }
    EXPECT_EQ(completions, 2);

    struct Case {
        const char* url;
        std::optional<std::string> lookup;
    };
    // The query "?x=1" and the fragment "#top" are no part of the extension, and an unknown one
    // gives a dyn.ext type in lower case. Without an extension there is no lookup. The last one
    // holds "&" and "=", which would add a parameter of their own to the lookup's query, so it
    // gives none either.
    for (const Case& c : {Case{"file:///a/notes.Weird?x=1", "wareloft://docTypeLookup?uti=dyn.ext.weird"},
                          Case{"file:///a/picture.jpg#top", "wareloft://docTypeLookup?uti=public.jpeg"},
                          Case{"file:///a/no-extension", std::nullopt},
                          Case{"file:///a/bad.ext&uti=evil", std::nullopt}}) {
        EXPECT_EQ(KSNoLocalApplicationAlertItemTestApi::storeLookupURL(
                      KSNoLocalApplicationAlertItem(c.url, nullptr)),
                  c.lookup)
            << c.url;
    }
    // A document URL is required, while the null completion in the cases above is accepted.
    EXPECT_THROW(KSNoLocalApplicationAlertItem("", nullptr), InternalInconsistencyException);
}

TEST(KSDocumentAlertItemsTests, ManyApplicationsShowFiveButtonsThenCancelAndGiveTheDocumentToTheChosenOne) {
    std::vector<std::shared_ptr<WKApplicationInfo>> applications;
    // Seven names, two more than the alert has room for, so that the cut after "Five" can be seen.
    for (const char* name : {"One", "Two", "Three", "Four", "Five", "Six", "Seven"}) {
        applications.push_back(applicationNamed(name));
    }
    // createDirectory returns an error if there is one, so an empty optional means success.
    ASSERT_EQ(FileManager::createDirectory(FileManager::temporaryDirectory()), std::nullopt);
    const std::string path = FileManager::join(FileManager::temporaryDirectory(), "KSDocumentAlertItemsTests.txt");
    // The stream is a temporary and is closed at the end of this statement, so the text is on disk
    // before the item is used.
    std::ofstream(path) << "a document";
    int completions = 0;
    const auto item = std::make_shared<KSManyApplicationsAlertItem>("file://" + path, applications,
                                                                    [&completions](bool done) { completions += done; });
    EXPECT_FALSE(item->shouldShowInLockScreen());
    const auto buttons = buttonsOf(item);
    // Five applications and the cancel button. "Six" and "Seven" get no button.
    ASSERT_EQ(buttons.size(), 6u);
    EXPECT_EQ(buttons.front().first, "One");
    EXPECT_EQ(buttons[4].first, "Five");
    EXPECT_EQ(buttons.back(), std::make_pair(KSIconLocalizedString("MANY_APPLICATIONS_CANCEL"), TKAlertActionStyle::Cancel));

    const auto documents = CloudDocuments::sharedInstance();
    // Buttons stand in the order of the applications, so index 1 hands the document to "Two".
    item->alertController()->actions()[1]->invokeHandler();
    EXPECT_EQ(completions, 1);
    ASSERT_EQ(documents->addedDocuments().size(), 1u);
    EXPECT_EQ(documents->addedDocuments().front(), std::make_pair(std::string("com.example.Two"), "file://" + path));

    // A document that is gone is refused by the container: nothing opens, the completion still runs.
    FileManager::removeItem(path);
    // Pressing "One" now brings the completions to 2 while the added documents stay at 1.
    item->alertController()->actions()[0]->invokeHandler();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(documents->addedDocuments().size(), 1u);

    // An empty list of applications is refused when the item is made.
    EXPECT_THROW(KSManyApplicationsAlertItem("file:///x.txt", {}, nullptr), InternalInconsistencyException);
}

TEST(KSDocumentAlertItemsTests, DocumentAccessShowsOnlyWhenTheReadOutlastsItsTimerAndItsSpinnerStopsWithTheDownload) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options()));
    RunLoop::advance(1.1);
    const auto controller = KSShellServices::current().alerts().alertItemsController();
    const std::string url = "file:///Cloud/Documents/Plan.txt";

    // A read that finishes within 0.75 s shows nothing.
    const auto fast = std::make_shared<KSDocumentAccessAlertItem>(url, std::make_shared<FileCoordinator>());
    // The timer would fire at 0.75 s. It is stopped at 0.5 s, and the clock then runs on to 1.5 s
    // to show that nothing comes late.
    fast->scheduleToShowWithTimeInterval(0.75);
    RunLoop::advance(0.5);
    fast->timer()->invalidate();
    RunLoop::advance(1);
    EXPECT_FALSE(controller->hasAlertOfClass<KSDocumentAccessAlertItem>());

    const auto coordinator = std::make_shared<FileCoordinator>();
    const auto slow = std::make_shared<KSDocumentAccessAlertItem>(url, coordinator);
    slow->scheduleToShowWithTimeInterval(0.75);
    const auto first = slow->timer();
    // A second call must not restart the wait. Were the 5 s taken up, the alert would not be
    // visible after the single second that follows.
    slow->scheduleToShowWithTimeInterval(5);
    EXPECT_EQ(slow->timer(), first) << "the first timer stays";
    RunLoop::advance(1);
    ASSERT_EQ(controller->visibleAlertItem(), slow);
    ASSERT_TRUE(slow->activityIndicator());
    EXPECT_TRUE(slow->activityIndicator()->isAnimating());
    // A subscriber of 0 means no subscription, so the item is listening for the download's
    // progress while it is on show.
    EXPECT_NE(slow->subscriber(), 0u);
    EXPECT_EQ(slow->alertController()->contentViewController()->view(), slow->activityIndicator());

    // Uses the URL the item was made with, since that is how the progress finds its subscriber. It
    // is published and ended at once, and the run loop then delivers the news.
    const auto progress = FileProgress::sharedInstance()->publishProgressForFileURL(url);
    FileProgress::sharedInstance()->endProgress(progress);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(slow->activityIndicator()->isAnimating());
    EXPECT_EQ(slow->subscriber(), 0u);
    // The alert stays because the read itself has not finished; the item goes only with the cancel
    // button below.
    EXPECT_EQ(controller->visibleAlertItem(), slow) << "the end of the download only stops the spinner";

    ASSERT_EQ(slow->alertController()->actions().size(), 1u);
    EXPECT_EQ(slow->alertController()->actions().front()->style(), TKAlertActionStyle::Cancel);
    slow->alertController()->_performAction(slow->alertController()->actions().front());
    RunLoop::advance(1);
    // Cancelling must reach the coordinator as well as close the alert, or the read would go on
    // with nobody waiting for it.
    EXPECT_TRUE(coordinator->isCancelled());
    EXPECT_FALSE(controller->hasAlertOfClass<KSDocumentAccessAlertItem>());

    // The coordinator is required, as the cancel button has to have a read to cancel.
    EXPECT_THROW(KSDocumentAccessAlertItem(url, nullptr), InternalInconsistencyException);
}

TEST(KSDocumentAlertItemsTests, TheDocumentAlertsTheUpdateNoticeAndTheNoticeHeaderReadAsWords) {
    // Keys missing from the strings table show on screen as the keys themselves.
    for (const char* key :
         {"NO_LOCAL_APPLICATION_TITLE", "NO_LOCAL_APPLICATION_MESSAGE", "NO_LOCAL_APPLICATION_WARELOFT",
          "NO_LOCAL_APPLICATION_CANCEL", "MANY_APPLICATIONS_TITLE", "MANY_APPLICATIONS_MESSAGE",
          "MANY_APPLICATIONS_CANCEL", "DOCUMENT_ACCESS_TITLE", "DOCUMENT_ACCESS_WAITING_MESSAGE",
          "DOCUMENT_ACCESS_CANCEL", "DEPRECATED_32_BIT_APP_TITLE_HANDRA", "DEPRECATED_32_BIT_APP_TITLE_SLABRA",
          "DEPRECATED_32_BIT_APP_BODY", "DEPRECATED_32_BIT_APP_ACKNOWLEDGE", "SYSTEM_NOTIFICATION_HEADER"}) {
        const std::string text = KSIconLocalizedString(key);
        // Checked apart from the comparison below, which an empty text would pass, being different
        // from its key.
        EXPECT_FALSE(text.empty()) << key;
        EXPECT_NE(text, key);
    }
}
