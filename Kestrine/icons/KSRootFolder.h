#pragma once

#include "icons/KSFolder.h"
#include "icons/KSRootFolderDelegate.h"

#include <memory>
#include <string>
#include <vector>

// The home screen's folder: its lists are the home-screen pages. It has no
// identifier of its own, cannot be renamed or lose icons by removal, and
// keeps its first page through compaction. This one has no dock.
class KSRootFolder : public KSFolder {
public:
    static std::shared_ptr<KSRootFolder> withMaxListCountMaxIconCountInLists(std::size_t maxListCount,
                                                                             std::size_t maxIconCountInLists);

    bool canRemoveIcons() const override { return false; }
    bool canEditDisplayName() const override { return false; }
    bool isRootFolder() const override { return true; }
    virtual bool supportsDock() const { return false; }
    virtual std::shared_ptr<KSIconListModel> dock() const { return nullptr; }
    // Setting a dock on a root folder without one is a programming error; none changes nothing.
    virtual void setDock(const std::shared_ptr<KSIconListModel>& dock);

    std::shared_ptr<KSRootFolderDelegate> delegate() const { return _delegate.lock(); }
    // Held weakly; the folder icons hear of a change.
    void setDelegate(const std::shared_ptr<KSRootFolderDelegate>& delegate);

    // Puts the icons, in order, at the end of the first page, the icons they
    // displace flowing on to the next page (a new one is made for them while
    // below the page limit). When there are more of them than a page holds,
    // they start at the top of the first page and the rest continue on the
    // following pages (logged).
    void placeIconsOnFirstPage(const std::vector<std::shared_ptr<KSIcon>>& icons);

    // The pages, then the dock when there is one.
    std::vector<std::shared_ptr<KSTreeNode>> children() const override;
    // None.
    KSNodeIdentifier nodeIdentifier() const override { return {}; }
    std::string nodeDescriptionWithPrefix(const std::string& prefix) const override;

protected:
    using KSFolder::KSFolder;
    // Every page but the first.
    std::vector<std::shared_ptr<KSIconListModel>> _listsForCompaction() const override;

private:
    std::weak_ptr<KSRootFolderDelegate> _delegate;
};
