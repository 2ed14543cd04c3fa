#include "icons/KSFolderIcon.h"

#include "foundation/InternalInconsistencyException.h"
#include "icons/KSFolder.h"

std::shared_ptr<KSFolderIcon> KSFolderIcon::withFolder(std::shared_ptr<KSFolder> folder) {
    return _attachToFolder(std::shared_ptr<KSFolderIcon>(new KSFolderIcon(std::move(folder))));
}

KSFolderIcon::KSFolderIcon(std::shared_ptr<KSFolder> folder) : _folder(std::move(folder)) {
    KS_PARAMETER_ASSERT(_folder != nullptr);
}

void KSFolderIcon::_attach() {
    const auto self = sharedFromThis<KSFolderIcon>();
    _folder->addNodeObserver(self);
    _folder->setIcon(self);
}

std::optional<std::string> KSFolderIcon::displayNameForLocation(KSIconLocation) const {
    return _folder->displayName();
}

std::string KSFolderIcon::description() const {
    return KSIcon::description() + " Folder: " + _folder->description();
}

bool KSFolderIcon::shouldAnimateProgress() const {
    return !_folder->isOpen();
}

void KSFolderIcon::noteContainedIconsAddedRemoved(const std::optional<KSIconSet>&,
                                                  const std::optional<KSIconSet>&) {
    reloadIconImage();
}

void KSFolderIcon::noteContainedIconReplacedIcon(const std::shared_ptr<KSIcon>&,
                                                 const std::shared_ptr<KSIcon>&) {
    reloadIconImage();
}

void KSFolderIcon::rootFolderDelegateDidChange(
    const std::shared_ptr<KSRootFolderDelegate>& previousDelegate) {
    _folder->enumerateAllIconsUsingBlock([&](const std::shared_ptr<KSIcon>& icon, const KSIndexPath&, bool&) {
        if (auto folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(icon)) {
            folderIcon->rootFolderDelegateDidChange(previousDelegate);
        }
    });
}

std::vector<std::shared_ptr<KSTreeNode>> KSFolderIcon::children() const {
    return _folder->children();
}

KSNodeIdentifier KSFolderIcon::nodeIdentifier() const {
    return _folder->nodeIdentifier();
}

bool KSFolderIcon::containsNodeIdentifier(const KSNodeIdentifier& identifier) const {
    return _folder->containsNodeIdentifier(identifier);
}

KSNodeIdentifierSet KSFolderIcon::containedNodeIdentifiers() const {
    return _folder->containedNodeIdentifiers();
}

KSIndexPathSet
KSFolderIcon::indexPathsForContainedNodeIdentifierPrefixPath(const KSNodeIdentifier& identifier,
                                                             const KSIndexPath& prefixPath) const {
    return _folder->indexPathsForContainedNodeIdentifierPrefixPath(identifier, prefixPath);
}

std::vector<std::shared_ptr<KSIconIndexNode>>
KSFolderIcon::nodesAlongIndexPathConsumedIndexes(const KSIndexPath& path, std::size_t consumedIndexes) {
    return _folder->nodesAlongIndexPathConsumedIndexes(path, consumedIndexes);
}

std::string KSFolderIcon::nodeDescriptionWithPrefix(const std::string& prefix) const {
    return _folder->nodeDescriptionWithPrefix(prefix);
}

void KSFolderIcon::addNodeObserver(const std::shared_ptr<KSIconIndexNodeObserver>& observer) {
    KSAssertObserverGiven(observer.get(), *this);
    _nodeObservers.add(observer);
}

void KSFolderIcon::removeNodeObserver(const KSIconIndexNodeObserver* observer) {
    _nodeObservers.remove(observer);
}

bool KSFolderIcon::isOwnFolder(const std::shared_ptr<KSIconIndexNode>& node) const {
    return node.get() == static_cast<const KSIconIndexNode*>(_folder.get());
}

void KSFolderIcon::nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>& node,
                                                      const KSNodeIdentifierSet& identifiers) {
    if (isOwnFolder(node)) {
        const std::shared_ptr<KSIconIndexNode> self = sharedFromThis<KSFolderIcon>();
        _nodeObservers.notify(&KSIconIndexNodeObserver::nodeDidAddContainedNodeIdentifiers, self,
                              identifiers);
    }
}

void KSFolderIcon::nodeDidRemoveContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>& node,
                                                         const KSNodeIdentifierSet& identifiers) {
    if (isOwnFolder(node)) {
        const std::shared_ptr<KSIconIndexNode> self = sharedFromThis<KSFolderIcon>();
        _nodeObservers.notify(&KSIconIndexNodeObserver::nodeDidRemoveContainedNodeIdentifiers, self,
                              identifiers);
    }
}
