/*
 * Runs timed scenes on the live home screen, for folders and for an icon's quick action menu, and
 * reports to the shared TKApplicationPerformanceTests. The folder tests start in
 * prepareFolderTest, which saves the layout and builds a folder from the root folder's own icons;
 * their later steps run on the main queue and end with a closing pop whose completion restores the
 * layout. The quick action tests move no icons and differ in what they put between startTimedPart
 * and finishTimedPart. Folder steps hold this object weakly and stop if it is gone.
 */
#include "homescreen/KSIconPerformanceTests.h"

#include "homescreen/KSIconController.h"
#include "homescreen/KSIconLaunchController.h"
#include "homescreen/KSIconQuickActionController.h"

#include "homescreen/KSFolderController.h"
#include "homescreen/KSFolderView.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSRootFolder.h"

#include "dispatch/DispatchQueue.h"
#include "kestrineui/KSUIFirmpressGestureRecognizer.h"
#include "sillwork/SWTimer.h"
#include "toolkit/TKApplicationPerformanceTests.h"
#include "toolkit/TKLayerTransaction.h"

#include <string_view>

namespace {

constexpr std::string_view kInDockSuffix = "InDock";
constexpr const char* kPeekTestName = "AppIconFirmpressPeek";
constexpr const char* kPresentTestName = "AppIconFirmpressPresent";
constexpr const char* kDismissTestName = "AppIconFirmpressDismiss";
constexpr const char* kDelaySubTest = "Delay";
constexpr const char* kAnimationSubTest = "Animation";
// The icons a folder test keeps out of its folder, at the end of the pages.
constexpr std::size_t kIconsLeftOutOfTestFolder = 3;
// Two icons go into even the smallest folder, so with four there are still two left on the pages.
constexpr std::size_t kFewestIconsForTestFolder = 4;
constexpr double kFolderTestSettleTime = 1;
// Counted from the start of the scroll, not from its end; the folder is closed when it runs out.
constexpr double kScrollFolderTestDuration = 2;
constexpr double kAppIconFirmpressTestDelay = 0.1;
constexpr double kAppIconFirmpressTestHold = 1;
constexpr double kPeekTickInterval = 1.0 / 60;
// The peek's force grows by this much a tick, so it reaches 1 after 200 ticks.
constexpr int kPeekTicks = 200;

std::shared_ptr<TKApplicationPerformanceTests> tests() {
    return TKApplicationPerformanceTests::sharedInstance();
}

void after(double delay, std::function<void()> work) {
    DispatchQueue::main()->after(delay, std::move(work));
}

// Runs `work` once the current transaction has been committed.
void afterCommit(std::function<void()> work) {
    TKLayerTransaction::addCommitHandler(std::move(work));
}

} // namespace

KSIconPerformanceTests::KSIconPerformanceTests(KSIconController& icons) : _icons(icons) {}

Value KSIconPerformanceTests::currentHomescreenState() {
    return _icons.model()->exportState(true);
}

// The model takes the saved state and lays itself out before the views are laid out from it; the
// other way round the views would still show the test folder.
void KSIconPerformanceTests::restoreHomescreenState(const Value& state) {
    const auto& iconModel = _icons.model();
    iconModel->importState(state);
    iconModel->layout();
    _icons.relayout();
}

std::shared_ptr<KSFolder> KSIconPerformanceTests::createTestFolder() {
    const auto root = _icons.rootFolder();
    if (!root)
        return nullptr;
    std::vector<std::shared_ptr<KSIcon>> applications;
    // Folders and other icons that are not applications are passed over and stay where they are.
    for (const auto& icon : root->orderedIcons()) {
        if (std::dynamic_pointer_cast<KSApplicationIcon>(icon))
            applications.push_back(icon);
    }
    const std::size_t count = applications.size();
    if (count < kFewestIconsForTestFolder)
        return nullptr;
    const auto folder =
        _icons.dragAndDrop().createNewFolderFromRecipientIconGrabbedIcon(applications[0], applications[1]);
    std::vector<std::shared_ptr<KSIcon>> collected = {applications[0], applications[1]};
    // The second icon joins from its own slot, and so do the others that go in.
    const std::size_t last = count > kFewestIconsForTestFolder + 1 ? count - kIconsLeftOutOfTestFolder : 2;
    // With 4 or 5 applications last is 2, so only index 1 leaves its slot and the folder gets two
    // icons. With 6 it is 3 and the folder gets three, with 20 it is 17. Plain subtraction would
    // give 1 for 4 applications, and the second icon would never leave its slot.
    for (std::size_t i = 1; i < last; ++i) {
        // The path is looked up anew for each icon, because an earlier removal can shift the ones
        // behind it.
        if (const auto path = root->indexPathForIcon(*applications[i]))
            root->removeIconAtIndexPath(*path);
        if (i > 1)
            collected.push_back(applications[i]);
    }
    _icons.dragAndDrop().addIconsIntoFolderIconAnimatedOpenFolderOnFinishComplete(collected, folder->icon(),
                                                                                  false, false, nullptr);
    return folder;
}

std::shared_ptr<KSIcon> KSIconPerformanceTests::prepareFolderTest(const std::string& name,
                                                                  Value& savedState) {
    // Saved before the folder is made; saved afterwards, the state would contain the test folder
    // and restoring it would leave the folder behind.
    savedState = currentHomescreenState();
    const auto folder = createTestFolder();
    if (!folder || !folder->icon()) {
        // The failure is reported here, so a caller that gets null just returns.
        tests()->failedTestWithFailure(name, kUnableToCreateTestFolderFailure);
        return nullptr;
    }
    const std::shared_ptr<KSIcon> folderIcon = folder->icon();
    // Not animated, so that no page scroll is still running when the timed part starts.
    _icons.scrollToIconListContainingIconAnimate(folderIcon, false);
    return folderIcon;
}

void KSIconPerformanceTests::runFolderOpenTest() {
    Value state;
    const auto folderIcon = prepareFolderTest(kFolderOpenTestName, state);
    if (!folderIcon)
        return;
    // The blocks below outlive this call. A weak pointer lets them notice that this object, and
    // with it the _icons reference, may be gone.
    const std::weak_ptr<KSIconPerformanceTests> weakSelf = _icons.sharedPart(*this);
    after(kFolderTestSettleTime, [weakSelf, folderIcon, state] {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        const std::string test = kFolderOpenTestName;
        tests()->startedTest(test);
        // "delay" covers the opening call itself, and "commitDelay" the time from its return to
        // the commit. "openAnimation" starts together with "delay" and overlaps both.
        tests()->startedSubTestForTest("delay", test);
        tests()->startedSubTestForTest("openAnimation", test);
        // Opened as a tap opens it; the zoom reports its own span and the end of the test.
        self->_icons.launching().openOrCloseFolderOfIcon(folderIcon, *folderIcon->folder());
        tests()->finishedSubTestForTest("delay", test);
        tests()->startedSubTestForTest("commitDelay", test);
        afterCommit([weakSelf, test, state] {
            tests()->finishedSubTestForTest("commitDelay", test);
            // Closing the folder is only cleaning up. It waits another second so that it does not
            // cut into the opening animation.
            after(kFolderTestSettleTime, [weakSelf, state] {
                if (const auto self = weakSelf.lock()) {
                    // The layout goes back in the completion, not right after the call, because
                    // the folder is still closing until then. The flag handed to the completion is
                    // ignored.
                    self->_icons.popExpandedIconWithTransitionRequestAnimatedCompletion(
                        nullptr, true, [weakSelf, state](bool) {
                            if (const auto self = weakSelf.lock())
                                self->restoreHomescreenState(state);
                        });
                }
            });
        });
    });
}

void KSIconPerformanceTests::runFolderCloseTest() {
    Value state;
    const auto folderIcon = prepareFolderTest(kFolderCloseTestName, state);
    if (!folderIcon)
        return;
    // Opened without animation and before startedTest, so the settle time absorbs the cost of
    // opening and only the close is measured.
    _icons.pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr, false, nullptr);
    const std::weak_ptr<KSIconPerformanceTests> weakSelf = _icons.sharedPart(*this);
    after(kFolderTestSettleTime, [weakSelf, state] {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        const std::string test = kFolderCloseTestName;
        // The zoom reports its own span and the end of the test.
        tests()->startedTest(test);
        self->_icons.popExpandedIconWithTransitionRequestAnimatedCompletion(
            nullptr, true, [weakSelf, state](bool) {
                if (const auto self = weakSelf.lock())
                    self->restoreHomescreenState(state);
            });
    });
}

void KSIconPerformanceTests::runScrollFolderTest(std::int64_t page) {
    Value state;
    const auto folderIcon = prepareFolderTest(kScrollFolderTestName, state);
    if (!folderIcon)
        return;
    _icons.pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr, false, nullptr);
    const std::weak_ptr<KSIconPerformanceTests> weakSelf = _icons.sharedPart(*this);
    after(kFolderTestSettleTime, [weakSelf, page, state] {
        const auto self = weakSelf.lock();
        // The folder is asked for again after the wait, since it may have been closed in the
        // meantime.
        const auto folder = self ? self->_icons.openFolderController() : nullptr;
        if (!folder)
            return;
        // Layout and the jump to page 0 come before startedTest, so their calls are not timed and
        // the scroll has the same starting page in each run.
        folder->layoutIconListsDominoForceRelayout(0, false, true);
        folder->setCurrentPageIndexAnimatedCompletion(0, false, nullptr);
        // The folder view reports the end when its scroll ends.
        tests()->startedTest(kScrollFolderTestName);
        folder->setCurrentPageIndexAnimatedCompletion(page, true, nullptr);
        after(kScrollFolderTestDuration, [weakSelf, state] {
            if (const auto self = weakSelf.lock()) {
                self->_icons.popExpandedIconWithTransitionRequestAnimatedCompletion(
                    nullptr, true, [weakSelf, state](bool) {
                        if (const auto self = weakSelf.lock())
                            self->restoreHomescreenState(state);
                    });
            }
        });
    });
}

void KSIconPerformanceTests::runAppIconFirmpressTestWithOptions(const std::string& name,
                                                                const Value& options) {
    // Without a string under this key the search is skipped, icon stays null and the test fails
    // below.
    const std::optional<std::string> bundleIdentifier =
        options[kAppIconFirmpressTestApplicationKey].asString();
    std::shared_ptr<KSIcon> icon;
    if (const auto root = _icons.rootFolder(); root && bundleIdentifier) {
        root->enumerateAllIconsUsingBlock(
            [&](const std::shared_ptr<KSIcon>& candidate, const KSIndexPath&, bool& stop) {
                // Only leaf icons can match, and the search stops at the first one, so a second
                // icon of the same application is ignored.
                if (candidate && candidate->isLeafIcon() &&
                    candidate->applicationBundleID() == bundleIdentifier) {
                    icon = candidate;
                    stop = true;
                }
            });
    }
    // Each step passes null on: no icon, no view mapped for it or a recognizer of another class
    // all end in the one failedTest below.
    const auto view = icon ? _icons.homescreenIconViewMap()->mappedIconViewForIcon(icon) : nullptr;
    const auto recognizer = view ? std::dynamic_pointer_cast<KSUIFirmpressGestureRecognizer>(
                                       view->appIconFirmpressGestureRecognizer())
                                 : nullptr;
    const std::shared_ptr<KSUIAppIconFirmpressController> menu =
        _icons.quickActions().appIconFirmpressController();
    if (!recognizer || !menu) {
        tests()->failedTest(name);
        return;
    }
    _icons.scrollToIconListContainingIconAnimate(icon, false);
    std::string variant = name;
    // "AppIconFirmpressPeekInDock" becomes "AppIconFirmpressPeek" to choose the branch, while
    // reports keep the full name so that dock runs stay apart.
    if (variant.ends_with(kInDockSuffix))
        variant.resize(variant.size() - kInDockSuffix.size());
    // Call this right before the menu call, in the same turn of the main queue: the commit that
    // carries the menu's first changes then ends "Delay" and starts "Animation". The name is
    // copied because the parameter is a reference and these closures run after the method has
    // returned.
    const auto startTimedPart = [name] {
        tests()->startedTest(name);
        tests()->startedSubTestForTest(kDelaySubTest, name);
        afterCommit([name] {
            tests()->finishedSubTestForTest(kDelaySubTest, name);
            tests()->startedSubTestForTest(kAnimationSubTest, name);
        });
    };
    const auto finishTimedPart = [name] {
        tests()->finishedSubTestForTest(kAnimationSubTest, name);
        tests()->finishedTest(name);
    };
    // The copied pointer keeps the menu alive through the hold. This dismissal is not part of the
    // measured time.
    const auto dismissLater = [menu] {
        after(kAppIconFirmpressTestHold,
              [menu] { menu->dismissAnimatedWithCompletionHandler(true, nullptr); });
    };
    after(kAppIconFirmpressTestDelay,
          [variant, menu, recognizer, startTimedPart, finishTimedPart, dismissLater] {
              if (variant == kPeekTestName) {
                  menu->_setupWithGestureRecognizer(recognizer);
                  // The timer keeps itself until the ramp ends and it is cancelled.
                  auto timer = std::make_shared<SWTimer>("KSIconControllerAppIconFirmpressPeekTest");
                  // On the heap because the handler is not mutable and could not change a counter
                  // captured by value.
                  auto tick = std::make_shared<int>(0);
                  timer->scheduleRepeatingWithFireIntervalRepeatIntervalQueueHandler(
                      0, kPeekTickInterval, DispatchQueue::main(),
                      [timer, menu, tick, startTimedPart, finishTimedPart, dismissLater](SWTimer& fired) {
                          // The cast matters: in integers the quotient would be 0 up to tick 199.
                          // With it, tick 50 gives 0.25 and tick 100 gives 0.5.
                          const double force = static_cast<double>(*tick) / kPeekTicks;
                          if (*tick == 0) {
                              // Timing starts on the first tick, not when the timer is scheduled,
                              // so the wait for the timer is left out.
                              startTimedPart();
                              menu->_peekAnimatedWithRelativeTouchForceAllowSmoothing(true, 0, true);
                          } else {
                              menu->_peekAnimatedWithRelativeTouchForceAllowSmoothing(false, force, true);
                          }
                          // True at tick 200, the 201st call, about 3.3 seconds after the first at
                          // 60 a second. Finishing after the commit counts the changes made at
                          // full force too.
                          if (force >= 1) {
                              afterCommit(finishTimedPart);
                              dismissLater();
                              fired.cancel();
                              return;
                          }
                          ++*tick;
                      });
              } else if (variant == kPresentTestName) {
                  menu->_setupWithGestureRecognizer(recognizer);
                  startTimedPart();
                  // The completion ends the measurement first and only then schedules the
                  // dismissal, which keeps the hold out of the result.
                  menu->_presentAnimatedWithCompletionHandler(true, [finishTimedPart, dismissLater] {
                      finishTimedPart();
                      dismissLater();
                  });
              } else if (variant == kDismissTestName) {
                  menu->_setupWithGestureRecognizer(recognizer);
                  // Showing the menu is only preparation here. Timing starts one second after it
                  // is fully presented.
                  menu->_presentAnimatedWithCompletionHandler(true, [menu, startTimedPart, finishTimedPart] {
                      after(kAppIconFirmpressTestHold, [menu, startTimedPart, finishTimedPart] {
                          startTimedPart();
                          // The dismissal is what is measured, so its completion ends the test and
                          // no dismissLater is needed.
                          menu->dismissAnimatedWithCompletionHandler(true, finishTimedPart);
                      });
                  });
              }
          });
}
