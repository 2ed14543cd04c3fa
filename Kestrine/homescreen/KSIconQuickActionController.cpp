/*
 * Gives icon views on the home screen a firm-press recognizer and answers the press controller's
 * questions about the menu: which picture, which items, where it zooms from. Choosing an item
 * either runs here or is left to the activation handler, which launches the application. The same
 * press has two other outcomes: held steadily without growing firm, it turns into editing, and
 * released early, it counts as a tap. State is shared between the phases of one press, so what is
 * set up when the menu presents must be undone when it is dismissed.
 */
#include "applications/KSApplicationPlaceholder.h"
#include "base/KSResourceImage.h"
#include "base/KSShellServices.h"
#include "homescreen/KSApplicationPlaceholderController.h"
#include "homescreen/KSIconQuickActionController.h"

#include "homescreen/KSIconController.h"
#include "icons/KSDownloadingIcon.h"
#include "homescreen/KSApplicationShortcutItemsSource.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "applications/KSLaunchIntent.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSLog.h"
#include "base/KSScreenScale.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSFolderTitleTextField.h"
#include "homescreen/KSFolderView.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSRootFolderView.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSBookmarkIcon.h"
#include "icons/KSIconBadgeView.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSFolderIconView.h"
#include "icons/KSIconStrings.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "search/KSSearchGesture.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "analytics/AnalyticsCounters.h"
#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/LogFormat.h"
#include "graphics/TKImage.h"
#include "iconartwork/IAIconVariant.h"
#include "kestrineui/KSUIFirmpressGestureRecognizer.h"
#include "rearward/RWSTouchInjector.h"
#include "shopfront/SFProductShareSheetViewController.h"
#include "sillwork/SWTimer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKActivityViewController.h"
#include "toolkit/TKWebClip.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/TKApplicationShortcutItemAction.h"

#include <cmath>
#include <utility>

namespace {

constexpr const char* kPressureTouchCapability = "pressure-touch";
constexpr const char* kStringTable = "Kestrine";
constexpr const char* kRenameFolderTitleKey = "RENAME_FOLDER_APPLICATION_SHORTCUT_ITEM_TITLE";
constexpr const char* kShareTitleKey = "SHARE_APPLICATION_SHORTCUT_ITEM_TITLE";
constexpr const char* kShareBookmarkTitleKey = "SHARE_BOOKMARK_APPLICATION_SHORTCUT_ITEM_TITLE";
constexpr const char* kSendBetaFeedbackTitleKey = "SEND_BETA_FEEDBACK_APPLICATION_SHORTCUT_ITEM_TITLE";
constexpr std::int64_t kShareSystemIconType = 6;
// The icon image format the menu's pictures of applications use.
constexpr int kShortcutIconImageFormat = 2;
// Steadiness: a force that changes slower than this (in force per second,
// scaled by 100) counts as holding still.
constexpr double kSteadyForceVelocity = 60;
// Applications other than the shell's own are counted together under this one key, so their bundle
// identifiers do not become counter names.
constexpr const char* kThirdPartyLoggingKey = "thirdParty";
constexpr const char* kUnknownLoggingKey = "unknown";

// The store's identifier of the application a download installs, as the
// application library knows it; 0 when it knows none.
std::int64_t storeItemIDOfDownload(const std::string& bundleIdentifier) {
    // 0 stands for "nothing to share" in both uses: the menu leaves out the share item, and
    // _presentProductShareSheetForItemID refuses with a log line.
    const auto library = WKApplicationLibrary::sharedInstanceIfExists();
    const auto download = library ? library->placeholderWithBundleIdentifier(bundleIdentifier) : nullptr;
    return download ? download->storeItemID() : 0;
}

// Icons of folders, bookmarks and the like give null here, which the callers read as "no
// application behind this icon".
std::shared_ptr<KSApplication> applicationOfIcon(const KSIcon& icon) {
    const auto* applicationIcon = dynamic_cast<const KSApplicationIcon*>(&icon);
    return applicationIcon ? applicationIcon->application() : nullptr;
}

bool isShellApplication(const KSApplication& application) {
    return application.isSystemApplication() || application.info()->isInternalApplication();
}

// The raw pointer does not keep the view alive, so it is meant for use within the current call. It
// is null when the recognizer has no view or sits on something other than an icon view.
KSIconView* iconViewOfRecognizer(const KSUIFirmpressGestureRecognizer& recognizer) {
    return dynamic_cast<KSIconView*>(recognizer.view().get());
}

} // namespace

KSIconQuickActionController::KSIconQuickActionController(KSIconController& icons, KSLauncher& launcher)
    : _icons(icons), _launcher(launcher) {}

KSIconQuickActionController::~KSIconQuickActionController() = default;

// A missing answer, or one that is not a boolean, counts as no support; configureIconView then
// attaches nothing.
bool KSIconQuickActionController::deviceSupportsPressureTouch() {
    return DeviceInfo::capabilityAnswer(kPressureTouchCapability).asBool().value_or(false);
}

std::shared_ptr<KSIcon>
KSIconQuickActionController::_iconOfGestureRecognizer(const KSUIFirmpressGestureRecognizer& recognizer) {
    const KSIconView* view = iconViewOfRecognizer(recognizer);
    return view ? view->icon() : nullptr;
}

// --- Whether a press may start

bool KSIconQuickActionController::gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    // This object may be asked about other recognizers too; those are let through, and the home
    // screen's state matters only for firm presses.
    if (std::dynamic_pointer_cast<KSUIFirmpressGestureRecognizer>(recognizer)) {
        return _gestureRecognizerShouldBegin();
    }
    return true;
}

// Refuses a press while the home screen is in motion or being edited, while a menu is already up,
// and while the workspace is busy. The press controller is given the same answer in its own
// question, so the two cannot disagree about the rule.
bool KSIconQuickActionController::_gestureRecognizerShouldBegin() const {
    if (_icons.isEditing() || _icons.isScrolling() || _icons.hasAnimatingFolder() || _icons.isTransitioning() ||
        isPeekingOrShowing()) {
        return false;
    }
    return !KSWorkspaceIsBusy();
}

bool KSIconQuickActionController::isPeekingOrShowing() const {
    // Counts each state ordered above Idle, so a new state of the press controller must be put on
    // the right side of Idle. Without a press controller nothing can be showing.
    return _appIconFirmpressController && _appIconFirmpressController->state() > KSUIAppIconFirmpressController::Idle;
}

// With no press controller the completion runs before this method returns, so callers must be
// ready for it to run inline as well as later, after a dismissal.
void KSIconQuickActionController::dismissIfNecessaryAnimatedWithCompletionHandler(
    bool animated, std::function<void()> completion) {
    if (_appIconFirmpressController) {
        _appIconFirmpressController->dismissAnimatedWithCompletionHandler(animated, std::move(completion));
    } else if (completion) {
        completion();
    }
}

// Decides for the parallax settings and both zoom-down answers at once, so that a press in the
// dock or a folder gets none of the three.
bool KSIconQuickActionController::_iconViewInDockOrFolder(const KSIconView& iconView) {
    return iconView.location() == KSIconLocation::Dock || iconView.location() == KSIconLocation::FolderPage;
}

// The key completes the names of the opened and selected counters. Shell applications appear under
// their own bundle identifier, other applications under one shared key, and bookmarks and folders
// by kind.
std::string KSIconQuickActionController::_aggregateLoggingAppKeyForIcon(const KSIcon& icon) {
    if (icon.isApplicationIcon()) {
        const auto application = applicationOfIcon(icon);
        if (application && isShellApplication(*application)) {
            return application->bundleIdentifier();
        }
        return kThirdPartyLoggingKey;
    }
    if (icon.isBookmarkIcon()) {
        return "bookmark";
    }
    if (icon.isFolderIcon()) {
        return "folder";
    }
    if (icon.isDownloadingIcon()) {
        // The application the download installs, as the device knows it.
        const auto bundleIdentifier = icon.applicationBundleID();
        const auto controller = KSShellServices::current().applications().applicationControllerIfExists();
        const auto application =
            bundleIdentifier && controller ? controller->applicationWithBundleIdentifier(*bundleIdentifier) : nullptr;
        // A download for an application the controller does not know counts as unknown; one for a
        // known application is counted just like that application's own icon.
        if (!application) {
            return kUnknownLoggingKey;
        }
        return isShellApplication(*application) ? application->bundleIdentifier() : kThirdPartyLoggingKey;
    }
    return kUnknownLoggingKey;
}

// --- The recognizers of the home screen's icon views

void KSIconQuickActionController::configureIconView(KSIconView& iconView) {
    // Can be called repeatedly for a view: it leaves at once when the recognizer is already
    // attached. iconViewWillRecycle undoes the work before the view is used for something else.
    const auto icon = iconView.icon();
    const KSIconLocation location = iconView.location();
    const bool placed = location == KSIconLocation::HomeScreen || location == KSIconLocation::Dock ||
                        location == KSIconLocation::FolderPage;
    const bool pressable = icon && (icon->isApplicationIcon() || icon->isBookmarkIcon() ||
                                    icon->isDownloadingIcon() || icon->isFolderIcon());
    // The last test keeps a second call from adding another recognizer, which would make one press
    // be handled twice.
    if (!placed || !pressable || !deviceSupportsPressureTouch() ||
        std::dynamic_pointer_cast<KSUIFirmpressGestureRecognizer>(iconView.appIconFirmpressGestureRecognizer())) {
        return;
    }
    // Made when the first suitable view turns up and kept for later ones. On a device without
    // pressure touch it is never made, which is why the other methods test it for null.
    if (!_appIconFirmpressController) {
        _appIconFirmpressController = std::make_shared<KSUIAppIconFirmpressController>();
        _appIconFirmpressController->setDataSource(_icons.sharedPart(*this));
        _appIconFirmpressController->setDelegate(_icons.sharedPart(*this));
        // This object holds the press controller, and the controller holds the handler; a strong
        // reference in the handler would keep both alive for good.
        const std::weak_ptr<KSIconQuickActionController> weakSelf = _icons.sharedPart(*this);
        _appIconFirmpressController->setApplicationShortcutItemActivationHandler(
            [weakSelf](const KSSApplicationShortcutItem& item, const std::string& bundleIdentifier) {
                const auto self = weakSelf.lock();
                if (!self) return;
                KSLogIcon().log("Activating shortcut item %@ of %@", item.type(), bundleIdentifier);
                // The application learns which item brought it to the front.
                const std::shared_ptr<WKSAction> action = std::make_shared<TKApplicationShortcutItemAction>(
                    item.type(), item.localizedTitle(), item.userInfo());
                self->_launcher.launch(std::make_shared<const KSLaunchIntent>(KSLaunchIntent{
                    .bundleIdentifier = bundleIdentifier, .source = KSLaunchSource::QuickAction, .actions = {action}}));
            });
    }
    // The recognizer lives on the view and may outlast this object, so its handler too goes
    // through a weak reference.
    const std::weak_ptr<KSIconQuickActionController> weakSelf = _icons.sharedPart(*this);
    auto recognizer = std::make_shared<KSUIFirmpressGestureRecognizer>(
        _icons.shared_from_this(), [weakSelf](TKGestureRecognizer& sender) {
            if (const auto self = weakSelf.lock()) {
                self->_handleGestureRecognizer(static_cast<KSUIFirmpressGestureRecognizer&>(sender));
            }
        });
    // As the delegate, this object is asked gestureRecognizerShouldBegin before a press starts.
    recognizer->setDelegate(_icons.sharedPart(*this));
    // The view keeps its own touches: its taps and long presses are its own
    // until the press grows firm.
    recognizer->setCancelsTouchesInView(false);
    recognizer->setDelaysTouchesEnded(false);
    // The view's own property is the record of the attachment: the test above and
    // iconViewWillRecycle both read it.
    iconView.setAppIconFirmpressGestureRecognizer(recognizer);
    _appIconFirmpressController->startHandlingGestureRecognizer(recognizer);
}

void KSIconQuickActionController::iconViewWillRecycle(const std::shared_ptr<TKView>& view) {
    const auto iconView = std::dynamic_pointer_cast<KSIconView>(view);
    // Views that are not icon views, and icon views that never got a recognizer, end up null here
    // and need no undoing.
    const auto recognizer = iconView ? std::dynamic_pointer_cast<KSUIFirmpressGestureRecognizer>(
                                           iconView->appIconFirmpressGestureRecognizer())
                                     : nullptr;
    if (!recognizer) {
        return;
    }
    if (_appIconFirmpressController) {
        // The press controller lets go before the view does, so it is not left handling a
        // recognizer whose view now shows another icon.
        _appIconFirmpressController->stopHandlingGestureRecognizer(recognizer);
    }
    iconView->setAppIconFirmpressGestureRecognizer(nullptr);
}

// --- The press-and-hold fallback

void KSIconQuickActionController::_handleGestureRecognizer(KSUIFirmpressGestureRecognizer& recognizer) {
    // Each event first stops the timer. A change may start a fresh one below, while an end or a
    // cancelled press leaves it stopped, so no samples arrive after the finger has gone.
    if (const auto timer = std::exchange(_appIconFirmpressEditingTimer, nullptr)) {
        timer->cancel();
    }
    switch (recognizer.state()) {
    case TKGestureRecognizerState::Began:
        // Zero or more counts steady samples; -1 means this press has already turned into editing.
        // Only a new press leaves the -1 state.
        _appIconFirmpressEditingScore = 0;
        break;
    case TKGestureRecognizerState::Changed: {
        // A completed firm press belongs to the menu, and a negative score to editing, so neither
        // is sampled any further.
        if (recognizer.firmpressCompleted() || _appIconFirmpressEditingScore < 0) {
            break;
        }
        _editingSampleWithVelocity(recognizer, recognizer.touchForceVelocity());
        // The sample just taken may have been the deciding one, and then a new timer would keep
        // running for nothing.
        if (_appIconFirmpressEditingScore < 0) {
            break;
        }
        // A press that rests sends no changes: the timer samples it meanwhile.
        const std::weak_ptr<KSIconQuickActionController> weakSelf = _icons.sharedPart(*this);
        const std::weak_ptr<KSUIFirmpressGestureRecognizer> weakRecognizer =
            recognizer.sharedFromThis<KSUIFirmpressGestureRecognizer>();
        // Starting afresh on each change puts the first timer sample a full interval after the
        // last real movement, so the timer only fills in the pauses between changes.
        _appIconFirmpressEditingTimer = std::make_shared<SWTimer>("KSIconControllerAppIconFirmpressEditing");
        _appIconFirmpressEditingTimer->scheduleRepeatingWithFireIntervalRepeatIntervalQueueHandler(
            kAppIconFirmpressEditingSampleInterval, kAppIconFirmpressEditingSampleInterval, DispatchQueue::main(),
            [weakSelf, weakRecognizer](SWTimer&) {
                const auto self = weakSelf.lock();
                const auto pressed = weakRecognizer.lock();
                if (self && pressed) {
                    // Velocity 0 always falls under the steadiness limit, so each tick of the
                    // timer adds one to the score.
                    self->_editingSampleWithVelocity(*pressed, 0);
                }
            });
        break;
    }
    case TKGestureRecognizerState::Ended: {
        // Opening the menu or holding longer than the tap duration rules out a tap, and the
        // release then does nothing here.
        if (recognizer.firmpressCompleted() || recognizer.pressDuration() > kAppIconFirmpressTapDuration) {
            break;
        }
        // A short press is a tap of the icon, and only this one: the view
        // does not see its touch as down in the icon any more.
        const auto view = std::dynamic_pointer_cast<KSIconView>(recognizer.view());
        if (!view) {
            break;
        }
        view->setTouchDownInIcon(false);
        // Only a menu fully on show is dismissed with animation; a press still peeking is dropped
        // at once, so the tap does not have to wait.
        const bool showing = _appIconFirmpressController &&
                             _appIconFirmpressController->state() == KSUIAppIconFirmpressController::Showing;
        const std::weak_ptr<KSIconQuickActionController> weakSelf = _icons.sharedPart(*this);
        // The view is captured strongly, as the tap is delivered to it after the dismissal, when
        // the recognizer may no longer lead to it.
        dismissIfNecessaryAnimatedWithCompletionHandler(showing, [weakSelf, view] {
            if (const auto self = weakSelf.lock()) {
                self->_icons.iconTapped(*view);
            }
        });
        break;
    }
    default:
        break;
    }
}

// Scores how long the force holds still. A steady sample adds one and an unsteady one takes one
// away, never below 0, so a brief tremor delays editing but does not start the count over: steady,
// steady, unsteady, steady gives 1, 2, 1, 2. At kAppIconFirmpressEditingSteadySamples the press
// becomes editing.
void KSIconQuickActionController::_editingSampleWithVelocity(KSUIFirmpressGestureRecognizer& recognizer,
                                                                 double velocity) {
    if (recognizer.firmpressCompleted() || _appIconFirmpressEditingScore < 0) {
        return;
    }
    // The sign is dropped, so pressing harder and letting go both count as movement. A velocity of
    // 0.5 gives 50 and is steady; -0.7 gives 70 and is not.
    if (std::abs(100 * velocity) < kSteadyForceVelocity) {
        ++_appIconFirmpressEditingScore;
    } else {
        _appIconFirmpressEditingScore = std::max<std::int64_t>(0, _appIconFirmpressEditingScore - 1);
    }
    if (_appIconFirmpressEditingScore < kAppIconFirmpressEditingSteadySamples) {
        return;
    }
    // Set before the dismissal, so that events arriving while it runs cannot trigger editing
    // again.
    _appIconFirmpressEditingScore = -1;
    // This may run from the timer's own handler. Emptying the member first means that the next
    // event finds no timer left to cancel.
    if (const auto timer = std::exchange(_appIconFirmpressEditingTimer, nullptr)) {
        timer->cancel();
    }
    // The finger is still down and is about to act as the long press. Without this flag the end of
    // the dismissal would cancel all touches, this one included.
    _appIconFirmpressSkipCancelAllTouches = true;
    const auto view = std::dynamic_pointer_cast<KSIconView>(recognizer.view());
    const std::weak_ptr<KSIconQuickActionController> weakSelf = _icons.sharedPart(*this);
    dismissIfNecessaryAnimatedWithCompletionHandler(true, [weakSelf, view] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        // If the view still has its touch, the press goes on as that view's long press; if the
        // touch has gone, editing is simply turned on.
        if (view && view->isTouchDownInIcon()) {
            // The press is the long press: the view's own timer does not run it twice.
            view->cancelLongPressTimer();
            self->_icons.iconHandleLongPressWithFeedbackBehavior(*view, view->feedbackBehavior());
        } else {
            self->_icons.setIsEditing(true);
        }
    });
}

// --- What the menu shows

std::shared_ptr<TKView> KSIconQuickActionController::appIconFirmpressControllerNewIconViewCopyForGestureRecognizer(
    KSUIAppIconFirmpressController&, KSUIFirmpressGestureRecognizer& recognizer) {
    // The menu needs a picture of its own because the pressed icon is hidden while the menu is up.
    // A null answer means the recognizer has no icon to copy.
    const KSIconView* pressed = iconViewOfRecognizer(recognizer);
    const auto icon = pressed ? pressed->icon() : nullptr;
    if (!icon) {
        return nullptr;
    }
    // A folder's picture needs the folder view class, and both kinds are made to show the image
    // alone.
    auto copy = icon->isFolderIcon() ? std::static_pointer_cast<KSIconView>(std::make_shared<KSFolderIconView>(
                                           KSIconView::kContentTypeImageOnly))
                                     : std::make_shared<KSIconView>(KSIconView::kContentTypeImageOnly);
    // Stays disabled while the menu opens;
    // appIconFirmpressControllerDidPresentForGestureRecognizer enables it once the menu is there.
    copy->setEnabled(false);
    copy->setIcon(icon);
    // The copy is laid out elsewhere, so it takes the centre of the pressed view and is drawn
    // against the wallpaper as if it still sat there.
    copy->setWallpaperRelativeImageCenter(pressed->wallpaperRelativeImageCenter());
    // Remembered copies get a delegate once the menu is up. The copy for a download is not
    // remembered, so it stays disabled.
    if (icon->isApplicationIcon() || icon->isBookmarkIcon() || icon->isFolderIcon()) {
        _appIconFirmpressIconView = copy;
    }
    return copy;
}

// The answer is in screen coordinates: the image's frame goes from the view to its window, and the
// origin goes on to the screen while the size is kept. Without a window there is nothing to
// convert through, and the plain default frame is returned.
Rect KSIconQuickActionController::appIconFirmpressControllerIconViewFrameForGestureRecognizer(
    KSUIAppIconFirmpressController&, KSUIFirmpressGestureRecognizer& recognizer) {
    const KSIconView* pressed = iconViewOfRecognizer(recognizer);
    const auto window = pressed ? pressed->window() : nullptr;
    if (!window) {
        return KSIconView::defaultIconImageFrame();
    }
    const Rect inWindow = pressed->convertRectToView(KSIconView::defaultIconImageFrame(), nullptr);
    return {window->convertPointToScreen(inWindow.origin), inWindow.size};
}

// Empty for folders, bookmarks and downloads, as only an application icon leads to an application
// here.
std::optional<std::string> KSIconQuickActionController::appIconFirmpressControllerApplicationBundleIdentifierForGestureRecognizer(
    KSUIAppIconFirmpressController&, KSUIFirmpressGestureRecognizer& recognizer) {
    const auto icon = _iconOfGestureRecognizer(recognizer);
    const auto application = icon ? applicationOfIcon(*icon) : nullptr;
    return application ? std::optional<std::string>(application->bundleIdentifier()) : std::nullopt;
}

// The string handed back is the bundle's path, taken as it stands from the application's info.
std::optional<std::string> KSIconQuickActionController::appIconFirmpressControllerApplicationBundleURLForGestureRecognizer(
    KSUIAppIconFirmpressController&, KSUIFirmpressGestureRecognizer& recognizer) {
    const auto icon = _iconOfGestureRecognizer(recognizer);
    const auto application = icon ? applicationOfIcon(*icon) : nullptr;
    return application ? std::optional<std::string>(application->info()->bundlePath()) : std::nullopt;
}

std::optional<std::string>
KSIconQuickActionController::appIconFirmpressControllerApplicationShortcutWidgetBundleIdentifierForGestureRecognizer(
    KSUIAppIconFirmpressController&, KSUIFirmpressGestureRecognizer& recognizer) {
    const auto icon = _iconOfGestureRecognizer(recognizer);
    const auto application = icon ? applicationOfIcon(*icon) : nullptr;
    return application ? application->info()->applicationShortcutWidgetBundleIdentifier() : std::nullopt;
}

// The kind of icon picks the list. Having nothing to offer is told as an empty optional and not as
// an empty list, so the receiver has one case to test.
std::optional<std::vector<KSSApplicationShortcutItem>>
KSIconQuickActionController::appIconFirmpressControllerApplicationShortcutItemsForGestureRecognizer(
    KSUIAppIconFirmpressController&, KSUIFirmpressGestureRecognizer& recognizer) {
    const auto icon = _iconOfGestureRecognizer(recognizer);
    std::vector<KSSApplicationShortcutItem> items;
    if (icon && icon->isApplicationIcon()) {
        items = _applicationShortcutItemsForApplicationIcon(*icon);
    } else if (icon && icon->isFolderIcon()) {
        items = _applicationShortcutItemsForFolderIcon(*icon);
    } else if (icon && icon->isDownloadingIcon()) {
        items = _applicationShortcutItemsForDownloadingIcon(*icon);
    } else if (icon && icon->isBookmarkIcon()) {
        // A bookmark has the share item alone, and its title carries no name.
        items.push_back(_shareItemWithTitleKey(kShareBookmarkTitleKey, std::nullopt));
    }
    if (items.empty()) {
        return std::nullopt;
    }
    return items;
}

// The application's own items come first, the ones from its bundle and the ones it set while
// running being merged by the press controller's filter. At most one item of the shell's is added
// after them, either beta feedback or sharing.
std::vector<KSSApplicationShortcutItem>
KSIconQuickActionController::_applicationShortcutItemsForApplicationIcon(const KSIcon& icon) const {
    const auto application = applicationOfIcon(icon);
    if (!application) {
        return {};
    }
    const std::vector<KSSApplicationShortcutItem> staticItems =
        KSSApplicationShortcutItem::itemsFromBundleDeclarations(application->info()->staticApplicationShortcutItems());
    const auto& source = KSShellServices::current().homeScreen().applicationShortcutItemsSource();
    // The version from the application's info goes along with the request for the stored items.
    // With no source, or nothing stored, the merge gets an empty list and the bundle's items stand
    // alone.
    const auto dynamicItems =
        source ? source->dynamicApplicationShortcutItems(application->bundleIdentifier(),
                                                         application->info()->dynamicApplicationShortcutItemsVersion())
               : std::nullopt;
    std::vector<KSSApplicationShortcutItem> items = KSUIAppIconFirmpressController::
        filteredApplicationShortcutItemsWithStaticApplicationShortcutItemsDynamicApplicationShortcutItems(
            staticItems, dynamicItems.value_or(std::vector<KSSApplicationShortcutItem>{}));
    const std::int64_t itemID = application->info()->storeItemID();
    // Shell applications, and those without a store identifier, have no product to share or report
    // on, so their own items are the whole menu.
    if (application->isSystemApplication() || application->info()->isInternalApplication() || itemID == 0) {
        return items;
    }
    const auto* leaf = dynamic_cast<const KSLeafIcon*>(&icon);
    const auto betaTesting = KSShellServices::current().applications().applicationController()->probelarkApplication();
    // Feedback needs both a beta icon and the application that takes the feedback. A beta without
    // that application falls to the other branch and gets the share item.
    if (leaf && application->iconIsBeta(*leaf) && betaTesting) {
        KSSApplicationShortcutItem feedback(std::string(kKSSApplicationShortcutItemTypeSendBetaFeedback),
                                            KSIconLocalizedStringFromTable(kSendBetaFeedbackTitleKey, kStringTable));
        // Choosing the item opens the testing application and not the one pressed, so the pressed
        // one is named by its store identifier in the user info.
        feedback.setBundleIdentifierToLaunch(betaTesting->bundleIdentifier());
        feedback.setIcon(std::make_shared<KSSApplicationShortcutSystemIcon>(0));
        feedback.setUserInfo(Value{{std::string(kKSSApplicationShortcutItemTypeSendBetaFeedbackUserInfoItemIDKey),
                                    Value(itemID)}});
        items.push_back(std::move(feedback));
    } else {
        items.push_back(_shareItemWithTitleKey(kShareTitleKey, icon.displayName()));
    }
    return items;
}

// Applications, bookmarks and downloads share one item type, so what gets shared is decided by the
// kind of icon when the item is chosen. With a name, the title is treated as a pattern that takes
// it; without one it is used as it is.
KSSApplicationShortcutItem KSIconQuickActionController::_shareItemWithTitleKey(const char* titleKey,
                                                                    const std::optional<std::string>& name) {
    const std::string title = KSIconLocalizedStringFromTable(titleKey, kStringTable);
    KSSApplicationShortcutItem share(kShortcutItemTypeShare, name ? KSIconStringWithName(title, *name) : title);
    share.setIcon(std::make_shared<KSSApplicationShortcutSystemIcon>(kShareSystemIconType));
    return share;
}

void KSIconQuickActionController::_presentBookmarkShareSheetForIcon(const KSIcon& icon) {
    const auto* bookmark = dynamic_cast<const KSBookmarkIcon*>(&icon);
    const auto& webClip = bookmark ? bookmark->webClip() : nullptr;
    // A bookmark icon without a web clip, or a clip without an address, is logged and nothing is
    // presented, since the sheet needs an address to share.
    if (!webClip || !webClip->pageURL()) {
        KSLogIcon().error("Not sharing %@: the bookmark has no page", icon.description());
        return;
    }
    _icons.presentViewControllerAnimatedCompletion(std::make_shared<TKActivityViewController>(
                                                std::vector<std::string>{*webClip->pageURL()}),
                                            true, nullptr);
}

void KSIconQuickActionController::_presentProductShareSheetForItemID(std::int64_t itemID) {
    // Callers pass 0 when they find no application or no download, so the check sits here for both
    // of them.
    if (itemID == 0) {
        KSLogIcon().error("Not sharing: the application has no store item identifier");
        return;
    }
    _icons.presentViewControllerAnimatedCompletion(std::make_shared<SFProductShareSheetViewController>(itemID), true, nullptr);
}

// Lists the folder's applications that have badges, then the rename item. The rename item is added
// after the loop and does not count towards the limit on notification items.
std::vector<KSSApplicationShortcutItem> KSIconQuickActionController::_applicationShortcutItemsForFolderIcon(const KSIcon& icon) const {
    const auto* folderIcon = dynamic_cast<const KSFolderIcon*>(&icon);
    if (!folderIcon) {
        return {};
    }
    std::vector<KSSApplicationShortcutItem> items;
    auto badged = folderIcon->applicationIconsWithBadgesSortedByImportance();
    // Read from the back, so the last icon in the sorted list becomes the first item. With A, B, C
    // and a limit of 2, the menu shows C, then B. Counting the items and not the icons means that
    // a skipped icon uses up no place.
    for (auto found = badged.rbegin(); found != badged.rend() && items.size() < kMaximumUnreadNotificationItems;
         ++found) {
        const auto& applicationIcon = *found;
        const auto bundleIdentifier = applicationIcon->applicationBundleID();
        if (!bundleIdentifier) {
            continue;
        }
        KSSApplicationShortcutItem item(kShortcutItemTypeUnreadNotifications,
                                        applicationIcon->displayName().value_or(*bundleIdentifier));
        // Read back when the item is chosen, to know which application to launch, since the
        // pressed icon is the folder's.
        item.setBundleIdentifierToLaunch(bundleIdentifier);
        const auto image = applicationIcon->getIconImage(kShortcutIconImageFormat);
        // Without an image the item is still offered, just without a picture.
        if (auto data = image ? image->pngData() : std::nullopt) {
            item.setIcon(std::make_shared<KSSApplicationShortcutCustomImageIcon>(std::move(*data)));
        }
        // Each item gets a badge view of its own, configured as on the home screen, so it shows
        // what the icon inside the folder would show.
        auto badge = std::make_shared<KSIconBadgeView>();
        badge->configureForIconLocationHighlighted(*applicationIcon, KSIconLocation::HomeScreen, false);
        item.setBadgeView(std::move(badge));
        items.push_back(std::move(item));
    }
    // Renaming ends in editing mode, so it is not offered where editing is not allowed.
    if (_icons.isEditingAllowed()) {
        KSSApplicationShortcutItem rename(kShortcutItemTypeRenameFolder,
                                          KSIconLocalizedStringFromTable(kRenameFolderTitleKey, kStringTable));
        rename.setIcon(std::make_shared<KSSApplicationShortcutSystemIcon>(0));
        items.push_back(std::move(rename));
    }
    return items;
}

namespace {

// A download's item: its title from the shell's strings, its glyph a template image of the shell's.
KSSApplicationShortcutItem downloadItem(const char* type, const char* titleKey, const char* imageName) {
    KSSApplicationShortcutItem item(type, KSIconLocalizedStringFromTable(titleKey, kStringTable));
    const auto image = KSResourceImageNamed("Kestrine", imageName);
    // A glyph that is missing or cannot be encoded is logged, and the item is still returned, so
    // the action remains available by its title.
    if (auto data = image ? image->pngData() : std::nullopt) {
        item.setIcon(std::make_shared<KSSApplicationShortcutCustomImageIcon>(std::move(*data), 0, true));
    } else {
        KSLogIcon().error("No glyph %{public}@ for the quick action %{public}@", imageName, type);
    }
    return item;
}

} // namespace

std::vector<KSSApplicationShortcutItem>
KSIconQuickActionController::_applicationShortcutItemsForDownloadingIcon(const KSIcon& icon) const {
    const auto* downloading = dynamic_cast<const KSDownloadingIcon*>(&icon);
    const auto placeholder = downloading ? downloading->appPlaceholder() : nullptr;
    // A placeholder that is not active gets no items at all, not even sharing.
    if (!placeholder || !placeholder->isActive()) {
        return {};
    }
    std::vector<KSSApplicationShortcutItem> items;
    const auto placeholders = KSShellServices::current().homeScreen().applicationPlaceholderControllerIfExists();
    // Going first means something only when there is another download to overtake, so a single
    // placeholder does not get this item.
    if (placeholder->isPrioritizable() && placeholders && placeholders->placeholdersByDisplayID().size() > 1) {
        items.push_back(downloadItem(kShortcutItemTypePrioritizeDownload, "PRIORITIZE_DOWNLOAD_APPLICATION_SHORTCUT_ITEM_TITLE",
                                     "PrioritizeDownloadApplicationShortcutItemIcon"));
    }
    // This test and the next differ only in isPaused, so pause and resume are not offered
    // together.
    if (placeholder->isPausable() && !placeholder->isPaused()) {
        items.push_back(downloadItem(kShortcutItemTypePauseDownload, "PAUSE_DOWNLOAD_APPLICATION_SHORTCUT_ITEM_TITLE",
                                     "PauseDownloadApplicationShortcutItemIcon"));
    }
    if (placeholder->isPausable() && placeholder->isPaused()) {
        items.push_back(downloadItem(kShortcutItemTypeResumeDownload, "RESUME_DOWNLOAD_APPLICATION_SHORTCUT_ITEM_TITLE",
                                     "ResumeDownloadApplicationShortcutItemIcon"));
    }
    if (placeholder->isCancelable()) {
        items.push_back(downloadItem(kShortcutItemTypeCancelDownload, "CANCEL_DOWNLOAD_APPLICATION_SHORTCUT_ITEM_TITLE",
                                     "CancelDownloadApplicationShortcutItemIcon"));
    }
    // Downloads are the store's and never betas: the store's identifier is what counts.
    if (storeItemIDOfDownload(placeholder->applicationBundleID()) != 0) {
        items.push_back(_shareItemWithTitleKey(kShareTitleKey, placeholder->applicationDisplayName()));
    }
    return items;
}

// Repeats the conditions the menu was built with, because the download goes on while the menu is
// open. If it was paused from elsewhere in the meantime, choosing pause matches no branch and
// nothing happens.
void KSIconQuickActionController::_performDownloadShortcutItemForIcon(const KSSApplicationShortcutItem& item, const KSIcon& icon) {
    const auto* downloading = dynamic_cast<const KSDownloadingIcon*>(&icon);
    const auto placeholder = downloading ? downloading->appPlaceholder() : nullptr;
    if (!placeholder) {
        return;
    }
    const std::string& type = item.type();
    if (type == kShortcutItemTypePrioritizeDownload && placeholder->isPrioritizable()) {
        placeholder->prioritize();
    } else if (type == kShortcutItemTypePauseDownload && placeholder->isPausable() && !placeholder->isPaused()) {
        placeholder->pause();
    } else if (type == kShortcutItemTypeResumeDownload && placeholder->isPausable() && placeholder->isPaused()) {
        placeholder->resume();
    } else if (type == kShortcutItemTypeCancelDownload && placeholder->isCancelable()) {
        placeholder->cancel();
    } else if (type == kShortcutItemTypeShare) {
        // The identifier is looked up anew. If the library no longer knows the download, it is 0,
        // and the share sheet is refused with a log line.
        _presentProductShareSheetForItemID(storeItemIDOfDownload(placeholder->applicationBundleID()));
    }
}

EdgeInsets KSIconQuickActionController::appIconFirmpressControllerIconImageInsetsForGestureRecognizer(
    KSUIAppIconFirmpressController&, KSUIFirmpressGestureRecognizer&) {
    return {};
}

// Uses the same image format as the menu's application pictures, so that the rounding fits them.
// Without a variant for the screen's scale the corners are square.
double KSIconQuickActionController::appIconFirmpressControllerIconImageCornerRadiusForGestureRecognizer(
    KSUIAppIconFirmpressController&, KSUIFirmpressGestureRecognizer&) {
    const auto variant = IAIconVariant::forFormatScale(kShortcutIconImageFormat, KSScreenScale());
    return variant ? variant->cornerRadius() : 0;
}

// The root folder view's settings apply to its pages alone, so icons in the dock or a folder get
// none, and neither does a press made before the root view exists.
std::shared_ptr<KSFParallaxSettings> KSIconQuickActionController::appIconFirmpressControllerParallaxSettingsForGestureRecognizer(
    KSUIAppIconFirmpressController&, KSUIFirmpressGestureRecognizer& recognizer) {
    const KSIconView* pressed = iconViewOfRecognizer(recognizer);
    if (!pressed || _iconViewInDockOrFolder(*pressed)) {
        return nullptr;
    }
    const auto& root = _icons._rootFolderController();
    const auto rootView = root ? root->rootFolderView() : nullptr;
    return rootView ? rootView->parallaxSettings() : nullptr;
}

// Answers the page holding the icon. The centre given by the next method is in this view's
// coordinates, so the two must keep the same conditions.
std::shared_ptr<TKView> KSIconQuickActionController::appIconFirmpressControllerZoomDownViewForGestureRecognizer(
    KSUIAppIconFirmpressController&, KSUIFirmpressGestureRecognizer& recognizer) {
    const KSIconView* pressed = iconViewOfRecognizer(recognizer);
    return pressed && !_iconViewInDockOrFolder(*pressed) ? pressed->superview() : nullptr;
}

Point KSIconQuickActionController::appIconFirmpressControllerZoomDownCenterForGestureRecognizer(
    KSUIAppIconFirmpressController&, KSUIFirmpressGestureRecognizer& recognizer) {
    const KSIconView* pressed = iconViewOfRecognizer(recognizer);
    if (!pressed || _iconViewInDockOrFolder(*pressed)) {
        return {};
    }
    // The centre is that of the image, not of the whole icon view. An image frame at (20, 30) with
    // size 60 by 60 in the page gives (50, 60).
    const Rect frame = pressed->convertRectToView(KSIconView::defaultIconImageFrame(), pressed->superview());
    return {frame.midX(), frame.midY()};
}

// --- The menu comes and goes

bool KSIconQuickActionController::appIconFirmpressControllerShouldHandleGestureRecognizer(KSUIAppIconFirmpressController&,
                                                                               KSUIFirmpressGestureRecognizer&) {
    // The same rule that let the recognizer begin, asked again by the press controller before it
    // takes the press.
    return _gestureRecognizerShouldBegin();
}

// Freezes the home screen under the menu: page scrolling, the search gesture and rotation are each
// held under a reason. The matching release in the DidDismiss method must use the same reasons, or
// the hold would remain after the menu has gone.
void KSIconQuickActionController::appIconFirmpressControllerWillPresentForGestureRecognizer(
    KSUIAppIconFirmpressController&, KSUIFirmpressGestureRecognizer& recognizer) {
    if (const auto& root = _icons._rootFolderController(); root && root->rootFolderView()) {
        root->rootFolderView()->_setScrollingDisabledForReason(true, kDisableScrollingForAppIconFirmpressReason);
    }
    KSShellServices::current().search().searchGesture()->setDisabledForReason(
        true, kDisableScrollingForAppIconFirmpressReason);
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
        true, kDisableRotationForAppIconFirmpressReason);
    if (KSIconView* pressed = iconViewOfRecognizer(recognizer)) {
        // The menu shows its own copy of the icon, so the original is made invisible until the
        // dismissal has ended; otherwise the icon would be seen twice.
        pressed->setIconImageAndAccessoryAlpha(0);
        // The menu is this press's answer, not a long press.
        pressed->cancelLongPressTimer();
    }
}

void KSIconQuickActionController::appIconFirmpressControllerDidPresentForGestureRecognizer(
    KSUIAppIconFirmpressController&, KSUIFirmpressGestureRecognizer& recognizer) {
    // Counted once the menu is really up, so a press that only peeked is not recorded as opened.
    if (const auto icon = _iconOfGestureRecognizer(recognizer)) {
        AnalyticsAddValueForScalarKey(LogFormat::format(kQuickActionOpenedCounterFormat,
                                                        {_aggregateLoggingAppKeyForIcon(*icon)}),
                                      1);
    }
    if (_appIconFirmpressIconView) {
        // From now on a tap on the copy reaches the icon controller like a tap on the icon itself.
        _appIconFirmpressIconView->setDelegate(_icons.sharedFromThis<KSIconController>());
        _appIconFirmpressIconView->setEnabled(true);
    }
}

// Undone at the start of the dismissal and not at its end, so that the copy takes no taps while it
// is animating away.
void KSIconQuickActionController::appIconFirmpressControllerWillDismissForGestureRecognizer(KSUIAppIconFirmpressController&,
                                                                                 KSUIFirmpressGestureRecognizer&) {
    if (_appIconFirmpressIconView) {
        _appIconFirmpressIconView->setDelegate(nullptr);
        _appIconFirmpressIconView->setEnabled(false);
    }
}

// Undoes what the WillPresent method set up. The scrolling, search and rotation holds are released
// whether or not the pressed view can still be found, since only the alpha depends on it.
void KSIconQuickActionController::appIconFirmpressControllerDidDismissForGestureRecognizer(
    KSUIAppIconFirmpressController&, KSUIFirmpressGestureRecognizer& recognizer) {
    _appIconFirmpressIconView = nullptr;
    if (KSIconView* pressed = iconViewOfRecognizer(recognizer)) {
        pressed->setIconImageAndAccessoryAlpha(1);
    }
    if (const auto& root = _icons._rootFolderController(); root && root->rootFolderView()) {
        root->rootFolderView()->_setScrollingDisabledForReason(false, kDisableScrollingForAppIconFirmpressReason);
    }
    KSShellServices::current().search().searchGesture()->setDisabledForReason(
        false, kDisableScrollingForAppIconFirmpressReason);
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
        false, kDisableRotationForAppIconFirmpressReason);
    // The finger may still be down when the menu goes, and its touch would carry on in whatever
    // lies below. The touches are kept when the press is just turning into editing, which needs
    // them.
    if (!_appIconFirmpressSkipCancelAllTouches) {
        RWSHIDServicesCancelAllTouches();
    }
    // Reset after each dismissal, so the exception covers one press and not the next.
    _appIconFirmpressSkipCancelAllTouches = false;
}

// --- Choosing an item

bool KSIconQuickActionController::appIconFirmpressControllerShouldActivateApplicationShortcutItemAtIndexForGestureRecognizer(
    KSUIAppIconFirmpressController&, const KSSApplicationShortcutItem& item, std::size_t index,
    KSUIFirmpressGestureRecognizer& recognizer) {
    // Answering true leaves the item to the press controller, whose activation handler launches
    // the application; false means it was dealt with here. Only an application icon's own items,
    // or a press without an icon, give true.
    const auto icon = _iconOfGestureRecognizer(recognizer);
    if (!icon) {
        return true;
    }
    const auto application = applicationOfIcon(*icon);
    const std::int64_t selections =
        application && isShellApplication(*application) ? static_cast<std::int64_t>(index) : 1;
    AnalyticsAddValueForScalarKey(
        LogFormat::format(kQuickActionSelectedCounterFormat, {_aggregateLoggingAppKeyForIcon(*icon)}), selections);
    // Tested before the share case below, because a download also has a share item but finds its
    // store identifier in another way. There is no application to launch, so the answer is false
    // even when nothing was done.
    if (icon->isDownloadingIcon()) {
        _performDownloadShortcutItemForIcon(item, *icon);
        return false;
    }
    if (icon->isBookmarkIcon()) {
        if (item.type() == kShortcutItemTypeShare) _presentBookmarkShareSheetForIcon(*icon);
        return false;
    }
    // What is left here is treated as an application icon. Its share item opens the product sheet,
    // and each other type, beta feedback included, goes to the handler.
    if (!icon->isFolderIcon()) {
        if (item.type() != kShortcutItemTypeShare) return true;
        _presentProductShareSheetForItemID(application ? application->info()->storeItemID() : 0);
        return false;
    }
    if (item.type() == kShortcutItemTypeUnreadNotifications) {
        // Launched here and not through the handler, since the bundle identifier belongs to an
        // application inside the folder and not to the pressed icon.
        if (const auto& chosen = item.bundleIdentifierToLaunch()) {
            _launcher.launch(std::make_shared<const KSLaunchIntent>(
                KSLaunchIntent{.bundleIdentifier = *chosen, .source = KSLaunchSource::QuickAction}));
        } else {
            KSLogIcon().error("Not opening the unread notifications of %@: no such application", "(none)");
        }
    } else if (item.type() == kShortcutItemTypeRenameFolder) {
        _renameFolderFromQuickAction(icon);
    }
    return false;
}

// The title field belongs to the open folder's view, so the folder is opened first and the rest
// waits for that transition to complete.
void KSIconQuickActionController::_renameFolderFromQuickAction(const std::shared_ptr<KSIcon>& folderIcon) {
    const std::weak_ptr<KSIconQuickActionController> weakSelf = _icons.sharedPart(*this);
    _icons.pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr, true, [weakSelf](bool) {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        // Comes before the title is looked at, because the field is taken over only if it shows
        // its editing look.
        self->_icons.setIsEditing(true);
        // Asked for again after the transition, as the folder may not be open any more. Each step
        // down to the title field may be null, and then editing is on but no field gets the
        // keyboard.
        const auto folder = self->_icons.openFolderController();
        const auto view = folder ? folder->contentView() : nullptr;
        const auto& title = view ? view->titleTextField() : nullptr;
        // The name is there to be typed over.
        if (title && title->showingEditUI() && title->becomeFirstResponder()) {
            title->selectAll();
        }
    });
}
