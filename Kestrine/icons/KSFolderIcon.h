#pragma once

#include "foundation/ObserverList.h"
#include "icons/KSIcon.h"
#include "icons/KSIconIndexNodeObserver.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSFolder;
class KSRootFolderDelegate;

// The icon that stands for a folder on a page or in the dock. It shares the
// folder's node identifier and forwards the folder's tree-node operations,
// passing on to its own node observers what the folder reports; the folder
// tells it which icons it gained, lost or replaced.
class KSFolderIcon : public KSIcon, public KSIconIndexNodeObserver {
public:
    // The folder's icon from now on.
    static std::shared_ptr<KSFolderIcon> withFolder(std::shared_ptr<KSFolder> folder);

    std::shared_ptr<KSFolder> folder() const override { return _folder; }
    bool isFolderIcon() const override { return true; }
    bool hasFolderIconView() const override { return true; }
    // The folder's name, for every location.
    std::optional<std::string> displayNameForLocation(KSIconLocation location) const override;
    // "<base description> Folder: <folder description>".
    std::string description() const override;
    // A folder icon never shows the generic application image.
    std::shared_ptr<TKImage> getGenericIconImage(int) override { return nullptr; }
    // Progress animates only while the folder is closed.
    bool shouldAnimateProgress() const override;

    // From the folder: its name changed.
    void updateLabel() { _notifyAccessoriesDidUpdate(); }
    // From the folder: icons came or went (either set may be none).
    virtual void noteContainedIconsAddedRemoved(const std::optional<KSIconSet>& added,
                                                const std::optional<KSIconSet>& removed);
    virtual void noteContainedIconReplacedIcon(const std::shared_ptr<KSIcon>& newIcon,
                                               const std::shared_ptr<KSIcon>& oldIcon);
    // From the root folder: its delegate changed; passed on to the folder icons directly inside.
    virtual void rootFolderDelegateDidChange(const std::shared_ptr<KSRootFolderDelegate>& previousDelegate);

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

protected:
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

    std::shared_ptr<KSFolder> _folder;
    ObserverList<KSIconIndexNodeObserver> _nodeObservers;
};
