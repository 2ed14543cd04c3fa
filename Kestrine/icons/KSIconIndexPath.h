#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class KSFolder;
class KSIconIndexNode;

// The index every look-up answers when there is no such entry.
inline constexpr std::size_t KSNotFound = INT64_MAX;

// An icon index path alternates list index and icon index, one pair per folder
// level: (list, icon) names an icon on a page of the root folder, and when
// that icon is a folder icon a further (list, icon) pair names an icon inside
// its folder. A path of one index names a whole list. In a root folder with a
// dock, the dock is list KSDockListIndex. Paths order index by index, a prefix
// before its extensions.
using KSIndexPath = std::vector<std::size_t>;
using KSIndexPathSet = std::set<KSIndexPath>;

inline constexpr std::size_t KSDockListIndex = 10000;

// The two-index path (listIndex, iconIndex): the list comes first in the path
// although it is the second argument.
KSIndexPath KSIndexPathWithIconIndexListIndex(std::size_t iconIndex, std::size_t listIndex);
// The index at position 0 (the list), KSNotFound for an empty path.
std::size_t KSIconIndexPathListIndex(const KSIndexPath& path);
// The index at position 1 (the icon), KSNotFound for a path shorter than 2.
std::size_t KSIconIndexPathIconIndex(const KSIndexPath& path);
// `path` with `index` appended.
KSIndexPath KSIndexPathByAddingIndex(KSIndexPath path, std::size_t index);

// The nodes from the folder down to the node the path names, the folder (or
// its icon) first, only when every index of the path resolved; empty otherwise.
std::vector<std::shared_ptr<KSIconIndexNode>> KSFolderNodesAlongIndexPath(KSFolder& folder,
                                                                          const KSIndexPath& path);
