#pragma once

#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "foundation/Value.h"
#include "icons/KSIconImageFormat.h"
#include "icons/KSIconIndexNode.h"
#include "icons/KSIconObserver.h"
#include "icons/KSReusableViewMap.h"
#include "icons/KSTreeNode.h"

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class KSFolder;
struct KSLaunchIntent;
class TKGraphicsContext;
class TKImage;
class TKMemoryPool;
struct Size;
enum class KSLaunchSource;

// Where an icon is shown.
enum class KSIconLocation : std::int32_t {
    None = 0, // no particular place: the plain display name
    HomeScreen = 1,
    CarDisplay = 2,
    Dock = 3,
    AppSwitcher = 4,
    Location5 = 5, // two further label locations
    Location6 = 6,
    FolderPage = 7,
    AlertText = 8, // a name inside an alert's text
};

enum class KSIconProgressState : std::int64_t { None = 0, Waiting = 1, Loading = 2 };

enum class KSIconAccessoryType : std::int32_t { None = 0, Badge = 1 };

class KSIcon;

// Icons gathered by identity.
using KSIconSet = std::unordered_set<std::shared_ptr<KSIcon>>;

// The sort order of lists and folders: by localizedCompareDisplayNames.
bool KSIconDisplayNameLess(const std::shared_ptr<KSIcon>& a, const std::shared_ptr<KSIcon>& b);

// The integer a badge stands for: a number's value, the number a string
// starts with (0 when it starts with none); 0 for none.
std::int64_t KSIconBadgeIntegerValue(const Value& badgeNumberOrString);

// The text a badge shows: a positive number in the locale's decimal style, a
// string as it is; none for any other badge.
std::optional<std::string> KSIconBadgeText(const Value& badgeNumberOrString);

// The abstract base of every icon: application, bookmark, downloading,
// folder and placeholder icons. It answers what every icon shows (name per
// location, image per image format, badge, download progress) with neutral
// defaults that the kinds of icon override, keeps its observers, caches its
// images for the formats worth caching, and is the leaf of the icon tree.
// Main thread only.
class KSIcon : public Object, public KSTreeNode, public KSIconIndexNode {
public:
    KSIcon() = default;

    // Kinds.
    virtual bool isApplicationIcon() const { return false; }
    virtual bool isBookmarkIcon() const { return false; }
    virtual bool isDownloadingIcon() const { return false; }
    virtual bool isFolderIcon() const { return false; }
    virtual std::shared_ptr<KSFolder> folder() const { return nullptr; }
    virtual bool hasFolderIconView() const { return false; }
    bool isLeafIcon() const;
    virtual std::optional<std::string> leafIdentifier() const { return std::nullopt; }
    virtual std::optional<std::string> applicationBundleID() const { return std::nullopt; }
    virtual bool isPlaceholder() const { return false; }
    virtual bool isGrabbedIconPlaceholder() const { return false; }
    virtual bool isEmptyPlaceholder() const { return false; }

    // "<KSIcon: 0x...; nodeID: 0x...>" for an icon that is its own
    // identifier, else "<KSIcon: 0x...; nodeID: 'identifier'>".
    std::string description() const override;

    // Observers are held weakly, each once; none is a programming error.
    void addObserver(const std::shared_ptr<KSIconObserver>& observer);
    void removeObserver(const KSIconObserver* observer);
    bool hasObserver(const KSIconObserver* observer) const;

    // The tree: an icon has no children; its parent is the list holding it.
    std::vector<std::shared_ptr<KSTreeNode>> children() const override { return {}; }
    std::shared_ptr<KSTreeNode> parent() const override { return _parentNode.lock(); }
    void setParent(std::weak_ptr<KSTreeNode> parent) { _parentNode = std::move(parent); }

    // The index node of a plain icon: its identifier is the icon itself, and
    // it contains nothing else.
    KSNodeIdentifier nodeIdentifier() const override;
    bool containsNodeIdentifier(const KSNodeIdentifier& identifier) const override;
    KSNodeIdentifierSet containedNodeIdentifiers() const override;
    KSIndexPathSet
    indexPathsForContainedNodeIdentifierPrefixPath(const KSNodeIdentifier& identifier,
                                                   const KSIndexPath& prefixPath) const override;
    std::vector<std::shared_ptr<KSIconIndexNode>>
    nodesAlongIndexPathConsumedIndexes(const KSIndexPath& path, std::size_t consumedIndexes) override;
    // A plain icon never changes what it contains, so it keeps no node observers.
    void addNodeObserver(const std::shared_ptr<KSIconIndexNodeObserver>&) override {}
    void removeNodeObserver(const KSIconIndexNodeObserver*) override {}
    std::string nodeDescriptionWithPrefix(const std::string& prefix) const override;

    bool shouldWarmUp() const { return true; }
    // 8 on the car display, the switcher's 0 (1 on a tablet), 2 anywhere else.
    int iconFormatForLocation(KSIconLocation location) const;
    // Tells observers that the accessories changed (the badge is formatted for the locale).
    virtual void localeChanged();

    virtual std::optional<std::string> displayNameForLocation(KSIconLocation location) const;
    std::optional<std::string> displayName() const { return displayNameForLocation(KSIconLocation::None); }
    virtual bool canEllipsizeLabel() const { return true; }
    virtual bool canTightenLabel() const { return true; }
    // Compares the plain display names (a missing one counts as empty) the
    // way people sort file names: without regard to case, numbers by value.
    std::weak_ordering localizedCompareDisplayNames(const KSIcon& other) const;

    virtual bool launchEnabled() const { return true; }
    // Whether another icon may be dropped on this one.
    virtual bool canReceiveGrabbedIcon() const { return true; }
    // A finger went down on the icon's view on the home screen.
    virtual void userTouchBegan() {}
    virtual void launchFromLocationContext(KSIconLocation, const std::shared_ptr<Object>&) {}
    // What a tap on the icon launches, said as coming from `source`; nothing
    // for an icon whose tap launches no application (a folder opens instead).
    // Asking may choose where the launch goes (a web clip's container).
    virtual std::shared_ptr<const KSLaunchIntent> launchIntentFromSource(KSLaunchSource) { return nullptr; }

    // Images, one per image format (0 to 16; any other format is a programming error).
    // The icon's own image of the format, or nullptr when it has nothing to draw.
    virtual std::shared_ptr<TKImage> generateIconImage(int format);
    // Only the home-screen and switcher formats are kept on the icon.
    virtual bool shouldCacheImageForFormat(int format) const;
    std::shared_ptr<TKImage> getStandardIconImageForLocation(KSIconLocation location);
    // The cached image, else the generated one, else the generic one.
    std::shared_ptr<TKImage> getIconImage(int format);
    std::shared_ptr<TKImage> getCachedIconImage(int format) const;
    // The image of the format as a square without the icon's rounded mask;
    // none for kinds of icon that have no such image.
    virtual std::shared_ptr<TKImage> getUnmaskedIconImage(int format) {
        (void)format;
        return nullptr;
    }
    // The class of image view that shows the icon at the location.
    virtual KSViewClass iconImageViewClassForLocation(KSIconLocation location) const;
    // The generic icon of the format, made once per process and shared by every icon.
    virtual std::shared_ptr<TKImage> getGenericIconImage(int format);
    // The home-screen image cropped to its visible part, for a folder's mini grid.
    virtual std::shared_ptr<TKImage> gridCellImage();

    // The process's icon bitmaps share one pool ("iconImages") whose slots
    // hold an image of the default icon image size at the main screen's
    // scale; the pool is made on first use and kept. Safe from any thread.
    using ImageDrawing = std::function<void(TKGraphicsContext& context)>;
    static std::shared_ptr<TKMemoryPool> iconImagePool();
    // In the pool when it fits, else an ordinary image.
    static std::shared_ptr<TKImage> memoryMappedIconImageOfSizeScaleWithDrawing(const Size& size, double scale,
                                                                                const ImageDrawing& drawing);
    // The image with its pixels in the pool; the image itself when they do
    // not fit a slot; none for none.
    static std::shared_ptr<TKImage> memoryMappedIconImageForIconImage(const std::shared_ptr<TKImage>& image);
    virtual void purgeCachedImages();
    void reloadIconImage() { reloadIconImagePurgingImageCache(true); }
    // Tells observers that the image changed, after emptying the cache when asked.
    void reloadIconImagePurgingImageCache(bool purge);

    // The badge: a number, a string, or none (null).
    std::int64_t badgeValue() const;
    virtual Value badgeNumberOrString() const { return _badgeNumberOrString; }
    // The badge's text (KSIconBadgeText).
    virtual std::optional<std::string> accessoryTextForLocation(KSIconLocation location) const;
    virtual KSIconAccessoryType accessoryTypeForLocation(KSIconLocation location) const;
    void noteBadgeDidChange() { _notifyAccessoriesDidUpdate(); }
    // Stores and announces a badge that differs from the stored one (a stored none always differs).
    virtual void setBadge(const Value& badgeNumberOrString);

    virtual bool isRecentlyUpdated() const { return false; }
    virtual bool isBeta() const { return false; }
    virtual KSIconProgressState progressState() const { return KSIconProgressState::None; }
    virtual double progressPercent() const { return 0; }
    virtual bool progressIsPaused() const { return false; }
    virtual bool shouldAnimateProgress() const { return true; }

    virtual bool isUninstallSupported() const { return false; }
    virtual void completeUninstall() {}
    // Marks the icon uninstalled, once and for good.
    virtual void setUninstalled() { _uninstalled = true; }
    bool isUninstalled() const { return _uninstalled; }

    // The texts of the alert that confirms an uninstall, from the shell's
    // strings; the title names the icon as it reads inside an alert's text.
    virtual std::string uninstallAlertTitle() const;
    virtual std::string uninstallAlertTitleNotAllowed() const;
    virtual std::optional<std::string> uninstallAlertBody() const { return std::nullopt; }
    virtual std::string uninstallAlertBodyNotAllowed() const;
    virtual std::optional<std::string> uninstallAlertBodyForAppWithDocumentsOrDataInCloud() const {
        return std::nullopt;
    }
    virtual std::string uninstallAlertConfirmTitle() const;
    virtual std::string uninstallAlertCancelTitle() const;

    // Names to offer for a new folder made from this icon, best first, and the name to fall back on.
    virtual std::vector<std::string> folderTitleOptions() const { return {}; }
    virtual std::optional<std::string> folderFallbackTitle() const { return std::nullopt; }

    // "BTN " and the plain display name; an icon without a name uses its
    // identifier's text instead.
    virtual std::string automationID() const;

protected:
    // Calls `body` with each observer (a snapshot, as the notifications do).
    void _enumerateObservers(const std::function<void(KSIconObserver&)>& body) const;
    void _notifyImageDidUpdate();
    void _notifyAccessoriesDidUpdate();
    void _notifyLaunchEnabledDidChange();
    // Keeps `image` as the icon's image of the format, whether or not the format is normally cached.
    void _cacheIconImageForFormat(std::shared_ptr<TKImage> image, int format);

private:
    template <class Method> void _notifyObservers(Method method);

    ObserverList<KSIconObserver> _observers;
    Value _badgeNumberOrString;
    bool _uninstalled = false;
    std::array<std::shared_ptr<TKImage>, KSIconImageFormatCount> _cachedIconImages;
    std::weak_ptr<KSTreeNode> _parentNode;

    friend class KSIconTestApi;
    // An image drawn in a slot of the pool; none (logged) when it does not fit one.
    static std::shared_ptr<TKImage> _iconImageOfSizeScaleDrawing(const Size& size, double scale,
                                                                 const ImageDrawing& drawing);
};
