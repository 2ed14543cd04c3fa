#pragma once

#include "cover/KSFoyerViewControllerBase.h"

#include "legacylock/KSLockScreenPlugin.h"

#include <memory>

// The cover's content for the lock-screen plug-in on display: the plug-in's
// view controller shown isolated inside it, with the plug-in's presentation
// style (inside the main page, or on the modal layer when the plug-in asks
// for a modal), its rank among the cover's content, and the idle timer left
// to the user. The plug-in is its delegate only while the content is on
// screen. Main thread only.
class KSFoyerPluginViewController final : public KSFoyerViewControllerBase, public KSLockScreenPluginDelegate {
public:
    // The presentation styles the root controller presents a plug-in with.
    static constexpr std::int64_t kPresentationStyleNone = 0;
    static constexpr std::int64_t kPresentationStyleMainPage = 1;
    static constexpr std::int64_t kPresentationStyleModal = 2;
    // The plug-in's own presentation style that asks for a modal.
    static constexpr std::int64_t kPluginPresentationStyleModal = 1;
    // The plug-in's notification behaviour that keeps notifications away.
    static constexpr std::int64_t kPluginNotificationBehaviorExclusive = 3;
    // The plug-in that shows turn-by-turn navigation on the lock screen.
    static constexpr const char* kNavigationPluginName = "NavigationLockScreen";

    // None without a plug-in.
    static std::shared_ptr<KSFoyerPluginViewController>
    withLockScreenPlugin(const std::shared_ptr<KSLockScreenPlugin>& plugin);
    explicit KSFoyerPluginViewController(std::shared_ptr<KSLockScreenPlugin> plugin);

    const std::shared_ptr<KSLockScreenPlugin>& plugin() const { return _plugin; }

    // "KSFoyerPluginViewController-<plug-in name>".
    std::string foyerIdentifier() const override;
    std::string appearanceIdentifier() const override;
    std::optional<std::string> displayLayoutElementIdentifier() const override;
    std::int64_t presentationStyle() const override;
    std::int64_t presentationType() const override { return 2; }
    // Custom only when the plug-in's view controller animates its own transition.
    std::int64_t presentationTransition() const override;
    // The lost-device plug-in stands in front of everything; one that takes
    // notifications away ranks below one that lets them show.
    std::int64_t presentationPriority() const override;

    // KSLockScreenPluginDelegate: appearance and behaviour are rebuilt.
    void pluginAppearanceDidChange(const std::shared_ptr<KSLockScreenPlugin>& plugin) override;

    // The plug-in's own appearance over the base.
    void aggregateAppearance(KSFoyerAppearance& appearance) override;
    // The plug-in's own behaviour over the base, then the idle timer left to
    // the user and scrolling kept unless the plug-in is modal.
    void aggregateBehavior(KSFoyerBehavior& behavior) override;
    // Hidden while other content holds the content region; the plug-in's
    // controller hears the lock screen's legibility and the insets to keep.
    void updateForPresentation(const std::shared_ptr<const KSFoyerPresentation>& presentation) override;
    void performCustomTransitionToVisibleWithAnimationSettingsCompletion(
        bool visible, const std::shared_ptr<const SWAnimationSettings>& settings, Completion completion) override;
    // The base, then the plug-in's own handling of button presses; an
    // appearance change gives the plug-in the cover's legibility.
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    KSLockScreenPluginViewController* _pluginViewControllerInterface() const;
    void _updateLegibility();

    std::shared_ptr<KSLockScreenPlugin> _plugin;
};
