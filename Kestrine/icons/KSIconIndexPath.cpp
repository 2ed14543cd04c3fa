/*
 * Builds and reads index paths, and resolves one into the nodes it passes through from a folder.
 */
#include "icons/KSIconIndexPath.h"

#include "icons/KSFolder.h"

KSIndexPath KSIndexPathWithIconIndexListIndex(std::size_t iconIndex, std::size_t listIndex) {
    // Icon 3 of list 1 gives {1, 3}.
    return {listIndex, iconIndex};
}

std::size_t KSIconIndexPathListIndex(const KSIndexPath& path) {
    return path.empty() ? KSNotFound : path[0];
}

std::size_t KSIconIndexPathIconIndex(const KSIndexPath& path) {
    return path.size() < 2 ? KSNotFound : path[1];
}

KSIndexPath KSIndexPathByAddingIndex(KSIndexPath path, std::size_t index) {
    path.push_back(index);
    return path;
}

std::vector<std::shared_ptr<KSIconIndexNode>> KSFolderNodesAlongIndexPath(KSFolder& folder,
                                                                          const KSIndexPath& path) {
    auto nodes = folder.nodesAlongIndexPathConsumedIndexes(path, 0);
    // The folder adds one node to those the path names: {1, 3} must give three, and fewer mean
    // that an index did not resolve.
    if (nodes.size() != path.size() + 1) {
        return {};
    }
    return nodes;
}
