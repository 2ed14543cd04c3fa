#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <vector>

class KSFolder;
class KSIconListModel;

// Hears when a folder gains or loses lists (pages).
class KSFolderObserver {
public:
    virtual ~KSFolderObserver() = default;

    virtual void folderDidAddList(KSFolder& folder, const std::shared_ptr<KSIconListModel>& list) = 0;
    // The lists in the order they were given, with their former positions.
    virtual void folderDidRemoveListsAtIndexes(KSFolder& folder,
                                               const std::vector<std::shared_ptr<KSIconListModel>>& lists,
                                               const std::set<std::size_t>& indexes) = 0;
};
