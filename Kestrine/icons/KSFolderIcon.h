#pragma once

#include "foundation/ObserverList.h"
#include "icons/KSFolderObserver.h"
#include "icons/KSIcon.h"
#include "icons/KSIconIndexNodeObserver.h"
#include "icons/KSIconObserver.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class KSFolder;
class KSIconGridImage;
class KSRootFolder;
class KSRootFolderDelegate;
class Notification;

// The icon that stands for a folder on a page or in the dock. It shares the
// folder's node identifier and forwards the folder's tree-node operations,
// passing on to its own node observers what the folder reports. It shows
// what the folder holds: a badge summing the badges inside, the average
// progress of the downloads inside (a finished one counting as complete
// until all are done), and one mini grid per page as its image; it has no
// image of its own. It observes every icon inside, the folder's lists and the
// placeholders' changes. Main thread only.
class KSFolderIcon : public KSIcon,
                     public KSFolderObserver,
                     public KSIconObserver,
                     public KSIconIndexNodeObserver {
public:
    // The folder's icon from now on.
    static std::shared_ptr<KSFolderIcon> withFolder(std::shared_ptr<KSFolder> folder);
    ~KSFolderIcon() override;

    std::shared_ptr<KSFolder> folder() const override { return _folder; }
    bool isFolderIcon() const override { return true; }
    bool hasFolderIconView() const override { return true; }
    // The folder icon image view: a blurred plate and a window on the mini grids.
    KSViewClass iconImageViewClassForLocation(KSIconLocation location) const override;
    // Up the folder's parents to the root folder; none when the chain ends first.
    std::shared_ptr<KSRootFolder> rootFolder() const;
    // The folder's name, for every location.
    std::optional<std::string> displayNameForLocation(KSIconLocation location) const override;
    // "<base description> Folder: <folder description>".
    std::string description() const override;
    // None; asked for format 2 it builds the mini grids first.
    std::shared_ptr<TKImage> generateIconImage(int format) override;
    // A folder icon never shows the generic application image.
    std::shared_ptr<TKImage> getGenericIconImage(int) override { return nullptr; }
    // None or loading, from the downloads inside.
    KSIconProgressState progressState() const override { return _progressState; }
    double progressPercent() const override { return _progressPercent; }
    bool progressIsPaused() const override { return false; }
    // Progress animates only while the folder is closed.
    bool shouldAnimateProgress() const override;
    // The badge's sum is formatted for the locale.
    void localeChanged() override;
    // Drops the mini grids too.
    void purgeCachedImages() override;

    // From the folder: its name changed.
    void updateLabel() { _notifyAccessoriesDidUpdate(); }
    // From the folder: icons came or went (either set may be none).
    virtual void noteContainedIconsAddedRemoved(const std::optional<KSIconSet>& added,
                                                const std::optional<KSIconSet>& removed);
    virtual void noteContainedIconReplacedIcon(const std::shared_ptr<KSIcon>& newIcon,
                                               const std::shared_ptr<KSIcon>& oldIcon);
    // From the root folder: its delegate changed; passed on to the folder icons directly inside.
    virtual void rootFolderDelegateDidChange(const std::shared_ptr<KSRootFolderDelegate>& previousDelegate);

    // The mini grids, one per page of the folder, made when first asked for.
    const std::vector<std::shared_ptr<KSIconGridImage>>& gridImages();
    // The page holding the icon; KSNotFound when no page of the folder does.
    std::size_t listIndexForContainedIcon(const KSIcon& icon) const;
    // The cell of the icon at `iconIndex` of its page; KSNotFound beyond the grid's capacity.
    std::size_t gridCellIndexForIconIndex(std::size_t iconIndex) const;
    // The icon's picture in its cell of the mini grid, else drawn at the size of one cell.
    std::shared_ptr<TKImage> miniGridCellImageForIcon(KSIcon& icon) const;
    // The badged application icons inside, the most important last: numbers
    // by value, a string capped with "+" one above its number; "!" and
    // badges below 1 are left out; equal ones in name order. Empty when none are left.
    std::vector<std::shared_ptr<KSIcon>> applicationIconsWithBadgesSortedByImportance() const;
    // The most icons one mini grid shows: a folder page's 3 x 3, 4 x 4 on a tablet.
    static std::size_t maxIconsInGridImage();

    // The tree-node operations are the folder's.
    std::vector<std::shared_ptr<KSTreeNode>> children() const override;
    KSNodeIdentifier nodeIdentifier() const override;
    bool containsNodeIdentifier(const KSNodeIdentifier& identifier) const override;
    KSNodeIdentifierSet containedNodeIdentifiers() const override;
    KSIndexPathSet
    indexPathsForContainedNodeIdentifierPrefixPath(const KSNodeIdentifier& identifier,
                                                   const KSIndexPath& prefixPath) const override;
    std::vector<std::shared_ptr<KSIconIndexNode>>
    nodesAlongIndexPathConsumedIndexes(const KSIndexPath& path, std::size_t consumedIndexes) override;
    std::string nodeDescriptionWithPrefix(const std::string& prefix) const override;
    // The icon's own node observers, which hear what the folder reports.
    void addNodeObserver(const std::shared_ptr<KSIconIndexNodeObserver>& observer) override;
    void removeNodeObserver(const KSIconIndexNodeObserver* observer) override;

    // From the folder (any other node is ignored).
    void nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>& node,
                                            const KSNodeIdentifierSet& identifiers) override;
    void nodeDidRemoveContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>& node,
                                               const KSNodeIdentifierSet& identifiers) override;
    // From the folder: a change of its first page changes the picture.
    void folderDidAddList(KSFolder& folder, const std::shared_ptr<KSIconListModel>& list) override;
    void folderDidRemoveListsAtIndexes(KSFolder& folder,
                                       const std::vector<std::shared_ptr<KSIconListModel>>& lists,
                                       const std::set<std::size_t>& indexes) override;
    // From the icons inside.
    void iconImageDidUpdate(const std::shared_ptr<KSIcon>& icon) override;
    void iconAccessoriesDidUpdate(const std::shared_ptr<KSIcon>& icon) override;

    // The downloads inside that finished while others still run.
    const std::set<std::string>& finishedDownloadIdentifiers() const { return _finishedDownloadIdentifiers; }

protected:
    // What the folder's changes set off.
    void _updateBadgeValue();
    void _updateProgress();
    void _appPlaceholdersDidChange(const Notification& notification);
    void _adjustForIconsAddedRemoved(const KSIconSet& added, const KSIconSet& removed);
    void _containedIconImageChanged(const std::shared_ptr<KSIcon>& icon);

    explicit KSFolderIcon(std::shared_ptr<KSFolder> folder);
    // Makes the icon its folder's; every maker (subclasses too) passes it through here.
    template <class T> static std::shared_ptr<T> _attachToFolder(std::shared_ptr<T> icon) {
        const std::shared_ptr<KSFolderIcon> base = icon;
        base->_attach();
        return icon;
    }

private:
    void _attach();
    bool isOwnFolder(const std::shared_ptr<KSIconIndexNode>& node) const;
    // Whether the root folder's delegate lets the icon's badge count (yes without one).
    bool _allowsBadgingForIcon(const KSIcon& icon) const;

    std::shared_ptr<KSFolder> _folder;
    std::optional<std::vector<std::shared_ptr<KSIconGridImage>>> _cachedMiniGrids;
    ObserverList<KSIconIndexNodeObserver> _nodeObservers;
    std::set<std::string> _finishedDownloadIdentifiers;
    KSIconProgressState _progressState = KSIconProgressState::None;
    double _progressPercent = 0;

    std::shared_ptr<KSIconGridImage> _miniIconGridForPage(std::size_t pageIndex) const;
};
