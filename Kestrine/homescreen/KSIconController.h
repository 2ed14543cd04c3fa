#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "icons/KSIconModelDelegate.h"

#include <functional>
#include <memory>

class KSIcon;
class KSIconModel;
class KSIconView;
class KSWorkspaceTransitionRequest;
class TKLegibilitySettings;
class TKView;

// The home-screen controller. Made on first use; main thread only.
class KSIconController final : public Object, public KSIconModelDelegate {
public:
    // Posted system-wide after the home screen's icon state was saved.
    static constexpr const char* kIconStateChangedNotification = "com.orvane.kestrine.iconStateChanged";

    static std::shared_ptr<KSIconController> sharedInstance();
    static std::shared_ptr<KSIconController> sharedInstanceIfExists();

    KSIconController() = default;

    // Another process changed the stored icon state: it is read again.
    void noteIconStateChangedExternally();

    // Expands the icon: a folder icon's folder opens. So far without
    // animation or navigation; the completion (may be empty) is called once
    // the icon is expanded.
    void pushExpandedIconWithTransitionRequestAnimatedCompletion(
        const std::shared_ptr<KSIcon>& icon, const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
        bool animated, const std::function<void()>& completion);
    // Collapses the expanded icon (an open folder closes); the completion (may
    // be empty) is called once nothing is expanded.
    void popExpandedIconWithTransitionRequestAnimatedCompletion(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request, bool animated,
        const std::function<void()>& completion);

    // The home screen's content: the view the home UI root puts in its
    // window. Made on first use, flexible in width and height.
    const std::shared_ptr<TKView>& contentView();

    // A home-button press that nothing else took, on the idle home screen.
    void handleHomeButtonTap();
    bool isScrolling() const { return _scrolling; }
    void setScrolling(bool scrolling) { _scrolling = scrolling; }
    // A folder is expanded over the current icon list.
    bool hasOpenFolder() const { return _expandedIcon != nullptr; }
    // The icon expanded over the current icon list, or none.
    const std::shared_ptr<KSIcon>& expandedIcon() const { return _expandedIcon; }
    // Collapses any expanded folder without animation.
    void popToCurrentRootIconList();
    void removeAllIconAnimations();
    void updateNumberOfRowsWithDuration(double duration);
    // Brings the icons into their places after `delay` seconds; the
    // completion (may be empty) hears YES once they are there.
    void unscatterAnimatedAfterDelayWithCompletion(bool animated, double delay,
                                                   std::function<void(bool finished)> completion);
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);

    // The icon shown highlighted (pressed) on the home screen, or none.
    const std::shared_ptr<KSIcon>& highlightedIcon() const { return _highlightedIcon; }
    void setHighlightedIcon(std::shared_ptr<KSIcon> icon) { _highlightedIcon = std::move(icon); }
    // Forgets the highlighted icon; nothing when none is.
    void clearHighlightedIcon() { _highlightedIcon = nullptr; }

    // The home screen's icon model, made, filled and laid out on first use,
    // on the home screen's stored icon state.
    const std::shared_ptr<KSIconModel>& model();
    // Replaces the layout by `iconState` (the sync-host form) and lays the
    // home screen out again; NO, with nothing changed, when the model refuses it.
    // The saves it makes are not announced system-wide.
    bool importIconState(const Value& iconState);
    // Whether an icon view shows its icon's badge, for views whose delegate
    // does not say. No notification settings restrict badges yet, so every
    // icon shows its badge.
    bool iconViewDisplaysBadges(const KSIconView& iconView) const {
        (void)iconView;
        return true;
    }
    // Whether the home screen shows the icon: the root folder holds it.
    bool isIconVisiblyRepresented(const std::shared_ptr<KSIcon>& icon);

    // KSIconModelDelegate: the grids of the home screen's pages, folders and dock.
    std::size_t maxListCountForFolders() const override;
    std::size_t maxIconCountForListInFolderClass(KSIconModelFolderClass folderClass) const override;
    std::size_t maxIconCountForDock() const override;
    std::size_t maxRowCountForListInRootFolderWithInterfaceOrientation(int orientation) const override;
    std::size_t maxColCountForListInRootFolderWithInterfaceOrientation(int orientation) const override;
    bool supportsDock() const override { return true; }
    std::shared_ptr<KSApplication> iconModelApplicationWithBundleIdentifier(KSIconModel& model,
                                                                            const std::string& bundleIdentifier) const override;
    void didSaveIconState(KSIconModel& model) override;

private:
    std::shared_ptr<KSIcon> _highlightedIcon;
    std::shared_ptr<KSIcon> _expandedIcon;
    std::shared_ptr<TKView> _contentView;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    bool _scrolling = false;
    std::shared_ptr<KSIconModel> _model;
    // NO while an imported layout is saved.
    bool _sendTunevaleNotification = true;
};
