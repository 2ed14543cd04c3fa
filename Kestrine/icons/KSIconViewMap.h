#pragma once

#include "foundation/Object.h"
#include "icons/KSIcon.h"
#include "icons/KSIconIndexNodeObserver.h"
#include "icons/KSIconObserver.h"
#include "icons/KSIconViewMapDelegate.h"
#include "icons/KSIconViewObserver.h"
#include "icons/KSReusableViewMap.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class KSIconAccessoryImage;
class KSIconLabelImage;
class KSIconLabelLegibilityImage;
class KSIconModel;
class KSIconView;
class KSIconViewDelegate;
class Notification;
class TKLegibilitySettings;
class TKScreen;

// Maps each icon of one icon model and screen to the one icon view that shows
// it, recycles the views it hands out, and keeps each icon's label image, its
// two legibility images and its badge images drawn ahead of need, so that a
// view comes on screen with them ready. Follows its model's reloads, layouts
// and removals. Main thread only.
class KSIconViewMap final : public Object,
                            public KSReusableViewMap,
                            public KSIconObserver,
                            public KSIconIndexNodeObserver,
                            public KSIconViewObserver {
public:
    // Nothing without a delegate (logged). The delegate and the view delegate
    // are held weakly: both are normally the map's owner.
    static std::shared_ptr<KSIconViewMap> withIconModelScreenDelegateViewDelegate(
        const std::shared_ptr<KSIconModel>& model, const std::shared_ptr<TKScreen>& screen,
        const std::shared_ptr<KSIconViewMapDelegate>& delegate,
        const std::shared_ptr<KSIconViewDelegate>& viewDelegate);
    // Use withIconModelScreenDelegateViewDelegate.
    KSIconViewMap(const std::shared_ptr<KSIconModel>& model, const std::shared_ptr<TKScreen>& screen,
                  const std::shared_ptr<KSIconViewMapDelegate>& delegate,
                  const std::shared_ptr<KSIconViewDelegate>& viewDelegate);
    ~KSIconViewMap() override;

    const std::shared_ptr<KSIconModel>& iconModel() const { return _model; }
    const std::shared_ptr<TKScreen>& screen() const { return _screen; }

    // The mapped view of the icon, or none.
    std::shared_ptr<KSIconView> mappedIconViewForIcon(const std::shared_ptr<KSIcon>& icon) const;
    // The mapped view, made and mapped when missing; none for a missing or
    // placeholder icon.
    std::shared_ptr<KSIconView> iconViewForIcon(const std::shared_ptr<KSIcon>& icon);
    // A newly configured view of the icon that is not mapped; none for a
    // missing or placeholder icon.
    std::shared_ptr<KSIconView> extraIconViewForIcon(const std::shared_ptr<KSIcon>& icon);
    // The view of `icon` takes `replacement` when its class is the one the
    // delegate names for the replacement; otherwise nothing changes.
    void tryToReplaceIconWithIcon(const std::shared_ptr<KSIcon>& icon, const std::shared_ptr<KSIcon>& replacement);

    void recycleViewForIcon(const std::shared_ptr<KSIcon>& icon);
    // The mapped view of its icon is unmapped too; any other view is only recycled.
    void recycleIconView(const std::shared_ptr<KSIconView>& iconView);
    // Stops following the icon, unmaps it and gives back its cached images.
    void purgeIconFromMap(const std::shared_ptr<KSIcon>& icon);
    void recycleAndPurgeAll();
    void purgeRecycledIconViewsForClass(std::type_index viewClass) { purgeViewsForClass(viewClass); }
    void invalidate() override;

    // While deferred, the map's views leave their labels and the map draws none
    // ahead of need, until one of its views is first painted: then every view
    // makes its label and the map draws those owed. For a home screen that boots
    // beneath the lock screen, whose labels are not needed until it shows.
    bool defersLabelsUntilPainted() const { return _defersLabelsUntilPainted; }
    void setDefersLabelsUntilPainted(bool defers);

    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);

    // The cached images of an icon (none when nothing is cached).
    std::shared_ptr<KSIconLabelImage> cachedLabelImageForIcon(const std::shared_ptr<KSIcon>& icon) const;
    std::shared_ptr<KSIconLabelLegibilityImage>
    cachedLegibilityImageForIconStyle(const std::shared_ptr<KSIcon>& icon, std::int64_t style) const;
    std::vector<std::shared_ptr<KSIconAccessoryImage>>
    cachedAccessoryImagesForIcon(const std::shared_ptr<KSIcon>& icon) const;

    // KSIconObserver
    void iconAccessoriesDidUpdate(const std::shared_ptr<KSIcon>& icon) override;
    // KSIconIndexNodeObserver
    void nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>& node,
                                            const KSNodeIdentifierSet& identifiers) override;
    void nodeDidRemoveContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>&,
                                               const KSNodeIdentifierSet&) override {}
    // KSIconViewObserver
    void iconViewDidChangeLocation(KSIconView& iconView) override;
    void iconViewWillBePaintedWithoutItsLabel(KSIconView&) override { setDefersLabelsUntilPainted(false); }

private:
    void _startObserving();
    std::shared_ptr<KSIconViewMapDelegate> _iconDelegate() const;
    std::shared_ptr<KSIconView> _iconViewForIcon(const std::shared_ptr<KSIcon>& icon);
    void _addIconViewForIcon(const std::shared_ptr<KSIconView>& iconView, const std::shared_ptr<KSIcon>& icon);
    void _recycleIconView(const std::shared_ptr<KSIconView>& iconView);
    // Where the icon is shown: its view's location, else the delegate's; none without either.
    std::optional<KSIconLocation> _locationForIcon(const std::shared_ptr<KSIcon>& icon);
    void _cacheImagesForIcon(const std::shared_ptr<KSIcon>& icon);
    void _cacheLabelImagesForIconLocation(const std::shared_ptr<KSIcon>& icon, KSIconLocation location);
    void _cacheAccessoryImagesForIconLocation(const std::shared_ptr<KSIcon>& icon, KSIconLocation location);
    // Follows the icon; `warmUp` draws its label images ahead of need.
    void _observeIconAndCacheIfNecessary(const std::shared_ptr<KSIcon>& icon, bool warmUp = true);
    void _stopObservingIcon(const std::shared_ptr<KSIcon>& icon);
    void _modelRemovedIcon(const Notification& notification);
    void _modelWillLayoutState();
    void _modelReloadedState();
    void _prepareRecycledViews(KSIconViewMapDelegate& delegate);
    void _observeRootFolderNodes(bool observe);
    // Every icon with a mapped view, a cached label or cached badge images, each once.
    std::vector<std::shared_ptr<KSIcon>> _iconsWithViewsOrImages() const;

    template <class Value> using IconTable = std::unordered_map<std::shared_ptr<KSIcon>, Value>;

    std::shared_ptr<KSIconModel> _model;
    std::shared_ptr<TKScreen> _screen;
    std::weak_ptr<KSIconViewMapDelegate> _delegate;
    std::weak_ptr<KSIconViewDelegate> _viewDelegate;
    IconTable<std::shared_ptr<KSIconView>> _iconViewsForIcons;
    IconTable<std::shared_ptr<KSIconLabelImage>> _labelsForIcons;
    IconTable<std::shared_ptr<KSIconLabelLegibilityImage>> _darkLegibilityImagesForIcons;
    IconTable<std::shared_ptr<KSIconLabelLegibilityImage>> _lightLegibilityImagesForIcons;
    IconTable<std::vector<std::shared_ptr<KSIconAccessoryImage>>> _accessoryImagesForIcons;
    std::unordered_map<const KSIcon*, std::weak_ptr<KSIcon>> _observedIcons;
    std::weak_ptr<KSIconIndexNode> _observedRootFolder;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    bool _defersLabelsUntilPainted = false;
    // The icons whose labels were to be drawn ahead of need while deferred.
    KSIconSet _labelsOwed;
};
