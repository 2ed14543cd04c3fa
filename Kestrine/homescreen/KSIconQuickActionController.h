#pragma once

#include "kestrineui/KSUIAppIconFirmpressController.h"
#include "toolkit/TKGestureRecognizerDelegate.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSIcon;
class KSIconController;
class KSIconView;
class KSLauncher;
class KSUIFirmpressGestureRecognizer;
class SWTimer;
class TKView;

// The home screen's quick actions: a firm press on an icon of a page, the dock
// or a folder page shows its shortcut items (on a device with pressure touch).
// It is the data source and delegate of the menu and of the press recognizers
// it puts on the home screen's icon views. A press that stays steady without
// growing firm enters editing as a long press does; a short one is a tap.
// Owned by the icon controller, which it asks about the home screen's state;
// main thread only.
class KSIconQuickActionController final : public KSUIAppIconFirmpressControllerDataSource,
                                          public KSUIAppIconFirmpressControllerDelegate,
                                          public TKGestureRecognizerDelegate {
public:
    static constexpr const char* kShortcutItemTypeShare = "com.orvane.kestrine.application-shortcut-item.share";
    static constexpr const char* kShortcutItemTypePrioritizeDownload =
        "com.orvane.kestrine.application-shortcut-item.prioritize-download";
    static constexpr const char* kShortcutItemTypePauseDownload =
        "com.orvane.kestrine.application-shortcut-item.pause-download";
    static constexpr const char* kShortcutItemTypeResumeDownload =
        "com.orvane.kestrine.application-shortcut-item.resume-download";
    static constexpr const char* kShortcutItemTypeCancelDownload =
        "com.orvane.kestrine.application-shortcut-item.cancel-download";
    static constexpr const char* kShortcutItemTypeUnreadNotifications =
        "com.orvane.kestrine.application-shortcut-item.unread-notifications";
    static constexpr const char* kShortcutItemTypeRenameFolder =
        "com.orvane.kestrine.application-shortcut-item.rename-folder";
    static constexpr const char* kDisableScrollingForAppIconFirmpressReason =
        "KSIconControllerDisableScrollingForAppIconFirmpressReason";
    static constexpr const char* kDisableRotationForAppIconFirmpressReason =
        "KSIconControllerDisableRotationForAppIconFirmpressReason";
    static constexpr const char* kQuickActionOpenedCounterFormat = "com.orvane.kestrine.quickaction.opened.%@";
    static constexpr const char* kQuickActionSelectedCounterFormat = "com.orvane.kestrine.quickaction.selected.%@";
    // A folder offers the unread notifications of at most this many of its applications.
    static constexpr std::size_t kMaximumUnreadNotificationItems = 4;
    // The press-and-hold fallback samples the press this often and enters
    // editing after this many steady samples in a row.
    static constexpr double kAppIconFirmpressEditingSampleInterval = 0.05;
    static constexpr std::int64_t kAppIconFirmpressEditingSteadySamples = 15;
    static constexpr double kAppIconFirmpressTapDuration = 0.25;

    // `icons` owns this and outlives it; `launcher` opens the chosen items.
    KSIconQuickActionController(KSIconController& icons, KSLauncher& launcher);
    ~KSIconQuickActionController() override;

    // Whether the device reads how hard a finger presses.
    static bool deviceSupportsPressureTouch();
    // The menu, made with the first icon view given a recognizer.
    const std::shared_ptr<KSUIAppIconFirmpressController>& appIconFirmpressController() const {
        return _appIconFirmpressController;
    }
    // The floating copy of the pressed icon while the menu shows.
    const std::shared_ptr<KSIconView>& appIconFirmpressIconView() const { return _appIconFirmpressIconView; }
    bool isPeekingOrShowing() const;
    // The completion (may be empty) runs once the menu has gone, or at once when none shows.
    void dismissIfNecessaryAnimatedWithCompletionHandler(bool animated, std::function<void()> completion);
    // Icons of pages, the dock and folder pages get the press recognizer; a
    // recycled view gives its recognizer back.
    void configureIconView(KSIconView& iconView);
    void iconViewWillRecycle(const std::shared_ptr<TKView>& view);

    bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;

    // --- KSUIAppIconFirmpressControllerDataSource
    std::shared_ptr<TKView>
    appIconFirmpressControllerNewIconViewCopyForGestureRecognizer(KSUIAppIconFirmpressController& controller,
                                                                  KSUIFirmpressGestureRecognizer& recognizer) override;
    Rect appIconFirmpressControllerIconViewFrameForGestureRecognizer(KSUIAppIconFirmpressController& controller,
                                                                     KSUIFirmpressGestureRecognizer& recognizer) override;
    std::optional<std::string> appIconFirmpressControllerApplicationBundleIdentifierForGestureRecognizer(
        KSUIAppIconFirmpressController& controller, KSUIFirmpressGestureRecognizer& recognizer) override;
    std::optional<std::string> appIconFirmpressControllerApplicationBundleURLForGestureRecognizer(
        KSUIAppIconFirmpressController& controller, KSUIFirmpressGestureRecognizer& recognizer) override;
    std::optional<std::string> appIconFirmpressControllerApplicationShortcutWidgetBundleIdentifierForGestureRecognizer(
        KSUIAppIconFirmpressController& controller, KSUIFirmpressGestureRecognizer& recognizer) override;
    std::optional<std::vector<KSSApplicationShortcutItem>>
    appIconFirmpressControllerApplicationShortcutItemsForGestureRecognizer(
        KSUIAppIconFirmpressController& controller, KSUIFirmpressGestureRecognizer& recognizer) override;
    EdgeInsets appIconFirmpressControllerIconImageInsetsForGestureRecognizer(
        KSUIAppIconFirmpressController& controller, KSUIFirmpressGestureRecognizer& recognizer) override;
    double appIconFirmpressControllerIconImageCornerRadiusForGestureRecognizer(
        KSUIAppIconFirmpressController& controller, KSUIFirmpressGestureRecognizer& recognizer) override;
    std::shared_ptr<KSFParallaxSettings> appIconFirmpressControllerParallaxSettingsForGestureRecognizer(
        KSUIAppIconFirmpressController& controller, KSUIFirmpressGestureRecognizer& recognizer) override;
    std::shared_ptr<TKView> appIconFirmpressControllerZoomDownViewForGestureRecognizer(
        KSUIAppIconFirmpressController& controller, KSUIFirmpressGestureRecognizer& recognizer) override;
    Point appIconFirmpressControllerZoomDownCenterForGestureRecognizer(
        KSUIAppIconFirmpressController& controller, KSUIFirmpressGestureRecognizer& recognizer) override;

    // --- KSUIAppIconFirmpressControllerDelegate
    bool appIconFirmpressControllerShouldHandleGestureRecognizer(KSUIAppIconFirmpressController& controller,
                                                                 KSUIFirmpressGestureRecognizer& recognizer) override;
    void appIconFirmpressControllerWillPresentForGestureRecognizer(KSUIAppIconFirmpressController& controller,
                                                                   KSUIFirmpressGestureRecognizer& recognizer) override;
    void appIconFirmpressControllerDidPresentForGestureRecognizer(KSUIAppIconFirmpressController& controller,
                                                                  KSUIFirmpressGestureRecognizer& recognizer) override;
    void appIconFirmpressControllerWillDismissForGestureRecognizer(KSUIAppIconFirmpressController& controller,
                                                                   KSUIFirmpressGestureRecognizer& recognizer) override;
    void appIconFirmpressControllerDidDismissForGestureRecognizer(KSUIAppIconFirmpressController& controller,
                                                                  KSUIFirmpressGestureRecognizer& recognizer) override;
    bool appIconFirmpressControllerShouldActivateApplicationShortcutItemAtIndexForGestureRecognizer(
        KSUIAppIconFirmpressController& controller, const KSSApplicationShortcutItem& item, std::size_t index,
        KSUIFirmpressGestureRecognizer& recognizer) override;

private:
    friend class KSIconControllerTestApi;

    bool _gestureRecognizerShouldBegin() const;
    void _handleGestureRecognizer(KSUIFirmpressGestureRecognizer& recognizer);
    // One step of the press-and-hold fallback with the press's force velocity.
    void _editingSampleWithVelocity(KSUIFirmpressGestureRecognizer& recognizer, double velocity);
    // The icon of the view a quick-action recognizer is on.
    static std::shared_ptr<KSIcon> _iconOfGestureRecognizer(const KSUIFirmpressGestureRecognizer& recognizer);
    static bool _iconViewInDockOrFolder(const KSIconView& iconView);
    // The key the usage counters of an icon's quick actions are kept under.
    static std::string _aggregateLoggingAppKeyForIcon(const KSIcon& icon);
    std::vector<KSSApplicationShortcutItem> _applicationShortcutItemsForApplicationIcon(const KSIcon& icon) const;
    std::vector<KSSApplicationShortcutItem> _applicationShortcutItemsForFolderIcon(const KSIcon& icon) const;
    // What can be done to the download: prioritize (when others wait beside
    // it), pause or resume, cancel; none once it no longer runs.
    std::vector<KSSApplicationShortcutItem> _applicationShortcutItemsForDownloadingIcon(const KSIcon& icon) const;
    void _performDownloadShortcutItemForIcon(const KSSApplicationShortcutItem& item, const KSIcon& icon);
    // The share item titled by `titleKey`, with `name` in the title when given.
    static KSSApplicationShortcutItem _shareItemWithTitleKey(const char* titleKey, const std::optional<std::string>& name);
    // The store's sheet for sharing the product; nothing for identifier 0.
    void _presentProductShareSheetForItemID(std::int64_t itemID);
    // The activity sheet for the bookmark's page.
    void _presentBookmarkShareSheetForIcon(const KSIcon& icon);
    void _renameFolderFromQuickAction(const std::shared_ptr<KSIcon>& folderIcon);

    KSIconController& _icons;
    KSLauncher& _launcher;
    std::shared_ptr<KSUIAppIconFirmpressController> _appIconFirmpressController;
    std::shared_ptr<KSIconView> _appIconFirmpressIconView;
    std::shared_ptr<SWTimer> _appIconFirmpressEditingTimer;
    std::int64_t _appIconFirmpressEditingScore = 0;
    bool _appIconFirmpressSkipCancelAllTouches = false;
};
