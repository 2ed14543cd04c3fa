#pragma once

#include "homescreen/KSIconAnimator.h"

#include "icons/KSIconIndexNode.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class KSAnimationSettings;
class KSIcon;
class KSIconListModel;
class KSIconListView;
class KSIconModel;
class KSIconView;
class KSIconZoomSettings;

// The base of the icon animators that zoom the home screen. It snapshots the
// icon views that take part (the page on screen and the dock) at prepare,
// fades their labels with the zoom, and can run the zoom in two phases: the
// first toward a fraction short of the end, the second after a delay. Until
// the second phase starts (or a new request cancels it) the zoom is before
// its point of no return. The zoom is abandoned (invalidated) when the icon
// model is laid out or reloaded under it, or a critical icon leaves the page.
//
// Users request only the end fractions 0 and 1; an intermediate fraction is
// only the first phase's target. Settings are KSIconZoomSettings. Main thread only.
class KSIconZoomAnimator : public KSIconAnimator {
public:
    using IconHandler = std::function<void(const std::shared_ptr<KSIcon>& icon, const std::shared_ptr<KSIconView>& view,
                                           bool inDock)>;

    explicit KSIconZoomAnimator(std::shared_ptr<KSFolderController> folderController);
    ~KSIconZoomAnimator() override;

    std::shared_ptr<KSIconZoomSettings> zoomSettings() const;
    // The view of a taking-part icon (an icon that takes no part is still served, and logged).
    std::shared_ptr<KSIconView> iconViewForIcon(const std::shared_ptr<KSIcon>& icon) const;
    // The page's icons, then the dock's.
    void enumerateIconsAndIconViews(const IconHandler& handler) const;
    std::size_t listIconCount() const { return _listIconToViewMap.size(); }
    const std::shared_ptr<KSIconListView>& iconListView() const { return _iconListView; }
    const std::shared_ptr<KSIconListView>& dockListView() const { return _dockListView; }
    const KSNodeIdentifierSet& criticalIconNodeIdentifiers() const { return _criticalIconNodeIdentifiers; }
    void setCriticalIconNodeIdentifiers(KSNodeIdentifierSet identifiers) {
        _criticalIconNodeIdentifiers = std::move(identifiers);
    }

    bool isPastPointOfNoReturn() const override { return _phaseTwoCancelled == nullptr; }

protected:
    void _prepareAnimation() override;
    void _setAnimationFraction(double fraction) override;
    void _cleanupAnimation() override;
    std::size_t _numberOfSignificantAnimations() const override;
    void _animateToFractionAfterDelayWithSharedCompletion(double fraction, double delay, Completion completion) override;
    // Subclasses call the base first and start their own animations here.
    virtual void _performAnimationToFraction(double fraction, const std::shared_ptr<KSAnimationSettings>& settings,
                                             double delay, bool alreadyAnimating, Completion completion);

private:
    class NodeObserver;
    using IconViewMap = std::vector<std::pair<std::shared_ptr<KSIcon>, std::shared_ptr<KSIconView>>>;

    bool _labelsFade() const;
    void _applyLabelAlphaFraction(double fraction);
    void _invalidateAnimationForSignificantIconModelChangesForReason(const std::string& reason);
    void _nodeDidRemoveContainedNodeIdentifiers(const KSNodeIdentifierSet& identifiers);
    void _clearObservers();

    IconViewMap _listIconToViewMap;
    IconViewMap _dockIconToViewMap;
    std::shared_ptr<KSIconModel> _iconModel;
    std::shared_ptr<KSIconListModel> _iconListModel;
    std::vector<std::shared_ptr<Object>> _modelObservations;
    std::shared_ptr<NodeObserver> _nodeObserver;
    KSNodeIdentifierSet _criticalIconNodeIdentifiers;
    std::shared_ptr<KSIconListView> _iconListView;
    std::shared_ptr<KSIconListView> _dockListView;
    // Shared with the scheduled second phase; set while one is pending.
    std::shared_ptr<bool> _phaseTwoCancelled;
};
