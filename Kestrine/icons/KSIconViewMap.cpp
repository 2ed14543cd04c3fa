/*
 * Keeps one view per icon in a table and, beside it, tables of images drawn ahead of need, filled
 * and emptied icon by icon. Views come from the base class's pool, are configured with the
 * delegate's help and return to the pool when recycled, while images are checked out, then checked
 * in again when replaced or purged. Model notifications drive the upkeep: a layout pauses node
 * observation, and once it is done new icons are followed, departed ones purged and the pool
 * restocked. While labels are deferred, icons are only noted as owed a label, until a view about
 * to be painted ends the deferral. Recycling must come before purging, because a purge drops the
 * view without returning it to the pool.
 */
#include "icons/KSIconViewMap.h"
#include "base/KSWindow.h"

#include "base/KSRecycledViewsContainer.h"
#include "icons/KSIconAccessoryImage.h"
#include "icons/KSIconBadgeViewClass.h"
#include "icons/KSIconIndexPath.h"
#include "icons/KSIconLabelImage.h"
#include "icons/KSIconLabelImageParametersBuilder.h"
#include "icons/KSIconLabelLegibilityImage.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewLabel.h"
#include "icons/KSRootFolder.h"
#include "kestrineservices/KSLoggingSubsystem.h"

#include "foundation/NotificationCenter.h"
#include "toolkit/TKLegibilitySettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <typeindex>
#include <unordered_set>

namespace {

// The shared settings of legibility styles 1 (dark background) and 2 (light).
const std::shared_ptr<const TKLegibilitySettings>& sharedLegibilitySettings(std::int64_t style) {
    // Both are made on first use and then shared, so the returned reference stays valid.
    static const auto dark = std::make_shared<const TKLegibilitySettings>(1, nullptr);
    static const auto light = std::make_shared<const TKLegibilitySettings>(2, nullptr);
    // Any style other than 2, such as 0, gets the dark settings; cachedLegibilityImageForIconStyle
    // picks its table by the same rule.
    return style == 2 ? light : dark;
}

// The pages whose labels are drawn ahead of need: the first, which the home
// screen shows on start, and its neighbour. The labels of the others are
// drawn with their views, when their pages are scrolled to.
constexpr std::size_t kPagesWarmedUp = 2;

// The icons of the dock and of the pages warmed up.
KSIconSet iconsShownFirst(const KSRootFolder& root) {
    KSIconSet shown;
    std::vector<std::shared_ptr<KSIconListModel>> lists;
    // The bound is the smaller of the two counts: with one page only index 0 is read, with five
    // pages indexes 0 and 1.
    for (std::size_t index = 0; index < std::min(kPagesWarmedUp, root.listCount()); ++index) {
        lists.push_back(root.listAtIndex(index));
    }
    lists.push_back(root.dock());
    for (const auto& list : lists) {
        // A list may be null, as when the root folder has no dock.
        if (!list) continue;
        for (const auto& icon : list->icons()) shown.insert(icon);
    }
    return shown;
}

// Moves an icon's value out of its table and erases the entry, so that a checked-out image can be
// checked in only once. An icon without an entry yields an empty value: a null pointer, or an
// empty vector for the accessory table.
template <class Table> typename Table::mapped_type takeEntry(Table& table, const std::shared_ptr<KSIcon>& icon) {
    const auto found = table.find(icon);
    if (found == table.end()) return {};
    auto value = std::move(found->second);
    table.erase(found);
    return value;
}

// Erasing on a null value means that an entry in the label and legibility tables always holds an
// image, so looping over the keys of _labelsForIcons finds only icons that have a label.
template <class Table, class Value>
void storeOrRemove(Table& table, const std::shared_ptr<KSIcon>& icon, const Value& value) {
    if (value) {
        table[icon] = value;
    } else {
        table.erase(icon);
    }
}

} // namespace

std::shared_ptr<KSIconViewMap> KSIconViewMap::withIconModelScreenDelegateViewDelegate(
    const std::shared_ptr<KSIconModel>& model, const std::shared_ptr<TKScreen>& screen,
    const std::shared_ptr<KSIconViewMapDelegate>& delegate, const std::shared_ptr<KSIconViewDelegate>& viewDelegate) {
    // Without a delegate no view could be placed or given a class, so the caller gets null and
    // must check for it.
    if (!delegate) {
        KSLogCommon().info("No delegate specified for an KSIconViewMap.");
        return nullptr;
    }
    auto map = std::make_shared<KSIconViewMap>(model, screen, delegate, viewDelegate);
    // Observation cannot start in the constructor: it needs a shared pointer to the map, which
    // exists only once make_shared has returned. A map constructed directly therefore follows
    // nothing.
    map->_startObserving();
    return map;
}

KSIconViewMap::KSIconViewMap(const std::shared_ptr<KSIconModel>& model, const std::shared_ptr<TKScreen>& screen,
                             const std::shared_ptr<KSIconViewMapDelegate>& delegate,
                             const std::shared_ptr<KSIconViewDelegate>& viewDelegate)
    : KSReusableViewMap(delegate), _model(model), _screen(screen), _delegate(delegate), _viewDelegate(viewDelegate),
      _legibilitySettings(sharedLegibilitySettings(1)) {}

// The purge ends observation only for icons that have a view or images. The loop then covers icons
// that are merely followed, skipping those that have already died. Everything here unregisters by
// raw pointer, because no shared pointer to the map can be obtained during destruction.
KSIconViewMap::~KSIconViewMap() {
    recycleAndPurgeAll();
    NotificationCenter::defaultCenter()->removeObserver(this);
    _observeRootFolderNodes(false);
    for (const auto& [raw, icon] : _observedIcons) {
        if (const auto alive = icon.lock()) alive->removeObserver(this);
    }
}

void KSIconViewMap::_startObserving() {
    _observeRootFolderNodes(true);
    const auto center = NotificationCenter::defaultCenter();
    const std::weak_ptr<KSIconViewMap> weakSelf = sharedFromThis<KSIconViewMap>();
    // The handler holds the map weakly, so the notification center does not keep it alive; the
    // lock keeps it alive while a handler runs.
    const auto observe = [&](const char* name, std::function<void(KSIconViewMap&, const Notification&)> handler) {
        center->addObserver(weakSelf, name, _model, [weakSelf, handler](const Notification& notification) {
            if (const auto self = weakSelf.lock()) handler(*self, notification);
        });
    };
    observe(KSIconModel::KSIconModelWillRemoveIconNotification,
            [](KSIconViewMap& map, const Notification& notification) { map._modelRemovedIcon(notification); });
    observe(KSIconModel::KSIconModelWillReloadIconsNotification,
            [](KSIconViewMap& map, const Notification&) { map.recycleAndPurgeAll(); });
    observe(KSIconModel::KSIconModelWillLayoutIconStateNotification,
            [](KSIconViewMap& map, const Notification&) { map._modelWillLayoutState(); });
    observe(KSIconModel::KSIconModelDidLayoutIconStateNotification,
            [](KSIconViewMap& map, const Notification&) { map._modelReloadedState(); });
}

// Goes through the base class's delegate first, so that as soon as that one is gone this returns
// null too, even if the weak pointer could still be locked.
std::shared_ptr<KSIconViewMapDelegate> KSIconViewMap::_iconDelegate() const {
    return delegate() ? _delegate.lock() : nullptr;
}

// Leaves the folder observed so far before looking up the current one, so repeated calls never
// register twice and a root folder replaced by the model is let go. With false it only stops.
void KSIconViewMap::_observeRootFolderNodes(bool observe) {
    if (const auto previous = _observedRootFolder.lock()) previous->removeNodeObserver(this);
    _observedRootFolder.reset();
    const auto root = observe && _model ? _model->rootFolder() : nullptr;
    if (root) {
        root->addNodeObserver(sharedFromThis<KSIconViewMap>());
        _observedRootFolder = root;
    }
}

// --- Views

std::shared_ptr<KSIconView> KSIconViewMap::mappedIconViewForIcon(const std::shared_ptr<KSIcon>& icon) const {
    const auto found = icon ? _iconViewsForIcons.find(icon) : _iconViewsForIcons.end();
    return found == _iconViewsForIcons.end() ? nullptr : found->second;
}

// Builds and configures a view without mapping it; iconViewForIcon adds the mapping and
// extraIconViewForIcon leaves it out. While this runs, mappedIconViewForIcon does not yet find the
// new view. Null results when the delegate is gone or the class it names is not an icon view.
std::shared_ptr<KSIconView> KSIconViewMap::_iconViewForIcon(const std::shared_ptr<KSIcon>& icon) {
    const auto delegate = _iconDelegate();
    if (!delegate) return nullptr;
    const KSIconLocation location = delegate->viewMapLocationForIcon(*this, *icon);
    const KSViewClass viewClass = delegate->iconViewClassForIconLocation(*icon, location);
    const auto view = std::dynamic_pointer_cast<KSIconView>(viewOfClass(viewClass));
    if (!view) return nullptr;
    view->setLocation(location);
    view->setDelegate(_viewDelegate.lock());
    view->setObserver(sharedFromThis<KSIconViewMap>());
    // Set before the icon, so that a view of a deferring map already knows to leave its label out
    // when it takes the icon.
    view->label().setDefersLabelUntilPainted(_defersLabelsUntilPainted);
    view->setLegibilitySettings(_legibilitySettings);
    view->setIcon(icon);
    delegate->viewMapConfigureIconView(*this, *view);
    return view;
}

std::shared_ptr<KSIconView> KSIconViewMap::iconViewForIcon(const std::shared_ptr<KSIcon>& icon) {
    // The lookup comes first, so asking twice for the same icon gives the same view and leaves its
    // configuration untouched.
    if (auto mapped = mappedIconViewForIcon(icon)) return mapped;
    if (!icon || icon->isPlaceholder()) return nullptr;
    auto view = _iconViewForIcon(icon);
    if (view) _addIconViewForIcon(view, icon);
    return view;
}

std::shared_ptr<KSIconView> KSIconViewMap::extraIconViewForIcon(const std::shared_ptr<KSIcon>& icon) {
    if (!icon || icon->isPlaceholder()) return nullptr;
    return _iconViewForIcon(icon);
}

// Throws for a null or placeholder icon or a null view, which keeps the table free of them; the
// loops over mapped views rely on this and dereference without a check. A former mapping of the
// icon is overwritten, not recycled, so callers see to that view first.
void KSIconViewMap::_addIconViewForIcon(const std::shared_ptr<KSIconView>& iconView,
                                        const std::shared_ptr<KSIcon>& icon) {
    if (!icon || icon->isPlaceholder() || !iconView) {
        throw std::invalid_argument(
            fmt::format("KSIconViewMap can map only a valid KSIcon object to a valid KSIconView (invalid mapping "
                        "{}->{})",
                        icon ? icon->description() : "(null)", iconView ? iconView->description() : "(null)"));
    }
    _iconViewsForIcons[icon] = iconView;
}

void KSIconViewMap::tryToReplaceIconWithIcon(const std::shared_ptr<KSIcon>& icon,
                                             const std::shared_ptr<KSIcon>& replacement) {
    const auto view = mappedIconViewForIcon(icon);
    const auto delegate = _iconDelegate();
    if (!view || !replacement || !delegate) return;
    const KSIconLocation location = delegate->viewMapLocationForIcon(*this, *replacement);
    // Compares the exact dynamic type: a view of a subclass of the named class does not match, and
    // the old mapping stays.
    if (std::type_index(typeid(*view)) != delegate->iconViewClassForIconLocation(*replacement, location).type) return;
    view->swapInIcon(replacement);
    // Only the view moves to the replacement. The old icon keeps its cached images and stays
    // observed until it is purged.
    _iconViewsForIcons.erase(icon);
    _addIconViewForIcon(view, replacement);
}

void KSIconViewMap::_recycleIconView(const std::shared_ptr<KSIconView>& iconView) { recycleView(iconView); }

void KSIconViewMap::recycleViewForIcon(const std::shared_ptr<KSIcon>& icon) {
    // The mapping is removed before the view enters the pool, so a pooled view is never still
    // found under its old icon.
    if (const auto view = takeEntry(_iconViewsForIcons, icon)) _recycleIconView(view);
}

void KSIconViewMap::recycleIconView(const std::shared_ptr<KSIconView>& iconView) {
    if (!iconView) return;
    const auto icon = iconView->icon();
    // An extra view may show the same icon as the mapped one. Comparing the views themselves
    // ensures that recycling the extra view leaves the mapped one in place.
    if (icon && mappedIconViewForIcon(icon) == iconView) {
        recycleViewForIcon(icon);
    } else {
        _recycleIconView(iconView);
    }
}

// Each cached image stands for one checkout, and this gives each back once. The view is only
// unmapped here, which is why callers that want to reuse it call recycleViewForIcon first.
void KSIconViewMap::purgeIconFromMap(const std::shared_ptr<KSIcon>& icon) {
    if (!icon) return;
    _stopObservingIcon(icon);
    _iconViewsForIcons.erase(icon);
    _labelsOwed.erase(icon);
    if (const auto label = takeEntry(_labelsForIcons, icon)) KSIconLabelImage::checkinLabelImage(label);
    if (const auto light = takeEntry(_lightLegibilityImagesForIcons, icon)) {
        KSIconLabelLegibilityImage::checkinLegibilityImage(light);
    }
    if (const auto dark = takeEntry(_darkLegibilityImagesForIcons, icon)) {
        KSIconLabelLegibilityImage::checkinLegibilityImage(dark);
    }
    KSIconAccessoryImageCheckinValues(takeEntry(_accessoryImagesForIcons, icon));
}

// Returns a copy because callers purge while looping, which erases from the very tables gathered
// here; the copied pointers also keep each icon alive meanwhile. The legibility tables need no
// pass of their own, since they have an entry only where there is a label. An icon with a view, a
// label and badges appears once.
std::vector<std::shared_ptr<KSIcon>> KSIconViewMap::_iconsWithViewsOrImages() const {
    std::vector<std::shared_ptr<KSIcon>> icons;
    std::unordered_set<const KSIcon*> seen;
    const auto gather = [&](const auto& table) {
        for (const auto& entry : table) {
            if (seen.insert(entry.first.get()).second) icons.push_back(entry.first);
        }
    };
    gather(_iconViewsForIcons);
    gather(_labelsForIcons);
    gather(_accessoryImagesForIcons);
    return icons;
}

void KSIconViewMap::recycleAndPurgeAll() {
    for (const auto& icon : _iconsWithViewsOrImages()) {
        recycleViewForIcon(icon);
        purgeIconFromMap(icon);
    }
}

void KSIconViewMap::invalidate() {
    _viewDelegate.reset();
    KSReusableViewMap::invalidate();
    recycleAndPurgeAll();
}

// --- Labels deferred until painted

void KSIconViewMap::setDefersLabelsUntilPainted(bool defers) {
    if (defers == _defersLabelsUntilPainted) return;
    // The flag changes before any view is told, so a view that reports back during the loop meets
    // the early return above instead of starting a second round.
    _defersLabelsUntilPainted = defers;
    std::vector<std::shared_ptr<KSIconView>> views;
    for (const auto& [icon, view] : _iconViewsForIcons) views.push_back(view);
    for (const auto& view : views) view->label().setDefersLabelUntilPainted(defers);
    if (defers) return;
    // The owed set is emptied first and then worked through from the copy. Only labels are drawn,
    // as badge images were already cached while deferring. An icon whose location cannot be found
    // is passed over.
    for (const auto& icon : std::exchange(_labelsOwed, {})) {
        if (const auto location = _locationForIcon(icon)) _cacheLabelImagesForIconLocation(icon, *location);
    }
}

// --- Legibility

void KSIconViewMap::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    // Equal means the same object or equal contents; null equals only null.
    const bool equal = settings == _legibilitySettings ||
                       (settings && _legibilitySettings && settings->isEqual(*_legibilitySettings));
    if (equal) return;
    _legibilitySettings = std::move(settings);
    // The icons are collected first, because caching takes entries out of _labelsForIcons and puts
    // them back, or adds to _labelsOwed, which would upset a loop over either.
    std::vector<std::shared_ptr<KSIcon>> labelled;
    for (const auto& [icon, label] : _labelsForIcons) labelled.push_back(icon);
    labelled.insert(labelled.end(), _labelsOwed.begin(), _labelsOwed.end());
    for (const auto& icon : labelled) {
        _cacheImagesForIcon(icon);
        if (const auto view = mappedIconViewForIcon(icon)) view->setLegibilitySettings(_legibilitySettings);
    }
}

// --- Cached images

std::shared_ptr<KSIconLabelImage> KSIconViewMap::cachedLabelImageForIcon(const std::shared_ptr<KSIcon>& icon) const {
    const auto found = _labelsForIcons.find(icon);
    return found == _labelsForIcons.end() ? nullptr : found->second;
}

std::shared_ptr<KSIconLabelLegibilityImage>
KSIconViewMap::cachedLegibilityImageForIconStyle(const std::shared_ptr<KSIcon>& icon, std::int64_t style) const {
    const auto& table = style == 2 ? _lightLegibilityImagesForIcons : _darkLegibilityImagesForIcons;
    const auto found = table.find(icon);
    return found == table.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<KSIconAccessoryImage>>
KSIconViewMap::cachedAccessoryImagesForIcon(const std::shared_ptr<KSIcon>& icon) const {
    const auto found = _accessoryImagesForIcons.find(icon);
    return found == _accessoryImagesForIcons.end() ? std::vector<std::shared_ptr<KSIconAccessoryImage>>{}
                                                   : found->second;
}

// The mapped view's own location wins over the delegate's answer, so images match the place where
// the icon is really shown.
std::optional<KSIconLocation> KSIconViewMap::_locationForIcon(const std::shared_ptr<KSIcon>& icon) {
    if (const auto view = mappedIconViewForIcon(icon)) return view->location();
    if (const auto delegate = _iconDelegate()) {
        return delegate->viewMapLocationForIcon(*this, *icon);
    }
    return std::nullopt;
}

void KSIconViewMap::_cacheImagesForIcon(const std::shared_ptr<KSIcon>& icon) {
    const std::optional<KSIconLocation> location = _locationForIcon(icon);
    // Without a location nothing is touched, so images cached earlier stay as they are.
    if (!location) return;
    if (_defersLabelsUntilPainted) {
        // The owed set holds an icon once however often it changes while deferred, so it costs one
        // drawing at the end. A label cached before the deferral stays in its table until then.
        _labelsOwed.insert(icon);
    } else {
        _cacheLabelImagesForIconLocation(icon, *location);
    }
    _cacheAccessoryImagesForIconLocation(icon, *location);
}

// Replaces the label and both legibility images of an icon together. The legibility images are
// made from the label, so without one all three entries are removed.
void KSIconViewMap::_cacheLabelImagesForIconLocation(const std::shared_ptr<KSIcon>& icon, KSIconLocation location) {
    KSIconLabelImageParametersBuilder builder;
    builder.setIconForLocation(icon, location);
    // Null when the icon has no mapped view, the usual case when drawing ahead of need.
    builder.setIconView(mappedIconViewForIcon(icon).get());
    // Styles 1 and 2 are both drawn whatever _legibilitySettings holds, so either is at hand for a
    // view. The label itself is drawn with style 1.
    builder.setSettings(sharedLegibilitySettings(1));
    const KSIconLabelImageParametersKey dark = builder.buildParameters();

    // Each new image is checked out before the old one goes back, so an
    // unchanged image is not drawn again.
    const auto label = dark ? KSIconLabelImage::checkoutLabelImageForParameters(dark) : nullptr;
    if (const auto previous = takeEntry(_labelsForIcons, icon)) KSIconLabelImage::checkinLabelImage(previous);
    storeOrRemove(_labelsForIcons, icon, label);

    const auto darkImage =
        label ? KSIconLabelLegibilityImage::checkoutLegibilityImageWithLabelImageParameters(label, dark) : nullptr;
    if (const auto previous = takeEntry(_darkLegibilityImagesForIcons, icon)) {
        KSIconLabelLegibilityImage::checkinLegibilityImage(previous);
    }
    storeOrRemove(_darkLegibilityImagesForIcons, icon, darkImage);

    // The builder keeps its icon, location and view; only the settings change for the second key.
    builder.setSettings(sharedLegibilitySettings(2));
    const KSIconLabelImageParametersKey light = builder.buildParameters();
    const auto lightImage = label && light
                                ? KSIconLabelLegibilityImage::checkoutLegibilityImageWithLabelImageParameters(label, light)
                                : nullptr;
    if (const auto previous = takeEntry(_lightLegibilityImagesForIcons, icon)) {
        KSIconLabelLegibilityImage::checkinLegibilityImage(previous);
    }
    storeOrRemove(_lightLegibilityImagesForIcons, icon, lightImage);
}

void KSIconViewMap::_cacheAccessoryImagesForIconLocation(const std::shared_ptr<KSIcon>& icon,
                                                         KSIconLocation location) {
    // The old images go back before anything else, so an icon that no longer has a badge ends up
    // without an entry.
    KSIconAccessoryImageCheckinValues(takeEntry(_accessoryImagesForIcons, icon));
    const std::shared_ptr<const KSIconBadgeViewClass> badgeClass = KSIconAccessoryViewClassForIcon(*icon, location);
    if (!badgeClass) return;
    auto images = badgeClass->checkoutAccessoryImagesForIconLocation(*icon, location);
    // An empty result is not stored, since an entry would count the icon among those with images.
    if (!images.empty()) _accessoryImagesForIcons[icon] = std::move(images);
}

// --- Following the model

void KSIconViewMap::_observeIconAndCacheIfNecessary(const std::shared_ptr<KSIcon>& icon, bool warmUp) {
    // An icon already followed returns here, so it is neither registered twice nor warmed up again
    // by a later layout; from then on its images are refreshed through its own updates.
    if (!icon || _observedIcons.count(icon.get())) return;
    icon->addObserver(sharedFromThis<KSIconViewMap>());
    // Held weakly, so following an icon does not keep it alive.
    _observedIcons[icon.get()] = icon;
    if (warmUp && icon->shouldWarmUp()) _cacheImagesForIcon(icon);
}

void KSIconViewMap::_stopObservingIcon(const std::shared_ptr<KSIcon>& icon) {
    // The erase tells whether the icon was followed at all, so the observer is removed only where
    // it was added.
    if (_observedIcons.erase(icon.get())) icon->removeObserver(this);
}

void KSIconViewMap::_modelRemovedIcon(const Notification& notification) {
    if (const auto icon = notification.userInfo()["icon"].objectValueAs<KSIcon>()) {
        recycleViewForIcon(icon);
        purgeIconFromMap(icon);
    }
}

// Nodes added during a layout would otherwise be followed one at a time by
// nodeDidAddContainedNodeIdentifiers, which warms up icons of any page. _modelReloadedState picks
// them up together and limits warming to the pages shown first.
void KSIconViewMap::_modelWillLayoutState() { _observeRootFolderNodes(false); }

void KSIconViewMap::_modelReloadedState() {
    const auto root = _model ? _model->rootFolder() : nullptr;
    // Without a root folder the set is empty, so every icon with a view or images is purged below.
    const KSIconSet icons = root ? root->allIcons() : KSIconSet{};
    const KSIconSet shownFirst = root ? iconsShownFirst(*root) : KSIconSet{};
    for (const auto& icon : icons) _observeIconAndCacheIfNecessary(icon, shownFirst.count(icon) > 0);
    for (const auto& icon : _iconsWithViewsOrImages()) {
        if (!icons.count(icon)) {
            recycleViewForIcon(icon);
            purgeIconFromMap(icon);
        }
    }
    // Comes after the purge, so views just recycled count towards the pool and are reused before
    // new ones are made.
    if (const auto delegate = _iconDelegate()) _prepareRecycledViews(*delegate);
    _observeRootFolderNodes(true);
}

// Brings the pool to the delegate's wanted number for each named class, counting views in use.
// With 24 wanted and 20 in use, 4 spares are kept: of 10 pooled views 6 are dropped, and with 1
// pooled 3 are made. If the delegate names no classes, the pool stays as it is.
void KSIconViewMap::_prepareRecycledViews(KSIconViewMapDelegate& delegate) {
    const std::vector<KSViewClass> classes = delegate.viewMapShouldPrepareViewsOfClasses(*this);
    if (classes.empty()) return;
    RecycledViews& recycled = _recycledViews();
    RecycledViews prepared;
    const auto window = delegate.windowForRecycledViewsInViewMap(*this);
    for (const KSViewClass& viewClass : classes) {
        const std::size_t wanted = delegate.viewMapNumberOfViewsToPrepareOfClass(*this, viewClass.type);
        const std::size_t used = static_cast<std::size_t>(
            std::count_if(_iconViewsForIcons.begin(), _iconViewsForIcons.end(), [&](const auto& entry) {
                // Exact types again: a view of a subclass is counted under its own class only.
                return std::type_index(typeid(*entry.second)) == viewClass.type;
            }));
        // Taking each named class out of the old pool leaves there only the classes not named,
        // which are cleared away after the loop.
        std::vector<std::shared_ptr<TKView>> kept = std::move(recycled[viewClass.type]);
        recycled.erase(viewClass.type);
        // With more views mapped than wanted the recycled ones all stay;
        // with exactly as many, none is wanted on top.
        if (used <= wanted && kept.size() > wanted - used) {
            for (auto extra = kept.begin() + static_cast<std::ptrdiff_t>(wanted - used); extra != kept.end(); ++extra) {
                (*extra)->removeFromSuperview();
            }
            kept.resize(wanted - used);
        }
        // Adding instead of subtracting keeps this right when more views are used than wanted: the
        // loop then makes none.
        while (used + kept.size() < wanted) {
            auto view = newViewOfClass(viewClass);
            // Without a window the new view still joins the pool, only without a superview.
            if (window) window->recycledViewsContainer()->addSubview(view);
            kept.push_back(std::move(view));
        }
        prepared[viewClass.type] = std::move(kept);
    }
    // Views of classes no longer asked for leave the view tree before the assignment below drops
    // them from the pool.
    for (const auto& [viewClass, views] : recycled) {
        for (const auto& view : views) view->removeFromSuperview();
    }
    recycled = std::move(prepared);
}

// --- Observations

void KSIconViewMap::nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>& node,
                                                       const KSNodeIdentifierSet& identifiers) {
    const auto folder = std::dynamic_pointer_cast<KSFolder>(node);
    if (!folder) return;
    for (const auto& identifier : identifiers) {
        // One identifier can be found at several paths. The last node along each path is the one
        // added, and a node that is not an icon becomes null in the cast and is ignored by the
        // callee.
        for (const auto& path : node->indexPathsForContainedNodeIdentifierPrefixPath(identifier, KSIndexPath{})) {
            const auto nodes = KSFolderNodesAlongIndexPath(*folder, path);
            if (nodes.empty()) continue;
            _observeIconAndCacheIfNecessary(std::dynamic_pointer_cast<KSIcon>(nodes.back()));
        }
    }
}

void KSIconViewMap::iconAccessoriesDidUpdate(const std::shared_ptr<KSIcon>& icon) {
    if (icon) _cacheImagesForIcon(icon);
}

// Extra views report here too, yet the images are drawn for the location _locationForIcon finds,
// which is that of the mapped view if there is one.
void KSIconViewMap::iconViewDidChangeLocation(KSIconView& iconView) {
    if (const auto icon = iconView.icon()) _cacheImagesForIcon(icon);
}
