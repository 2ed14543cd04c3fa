#pragma once

#include "icons/KSIconIndexPath.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class KSFolder;
class KSFolderController;
class KSIcon;
class KSIconController;
class KSIconListView;

// Where icons go on the home screen: placing and inserting them by a path of
// the root folder or into a list view (an icon pushed off a full page goes on
// to the next), taking them out and closing up the gaps, moving a view
// between its list and the content view; new icons at the places the model
// designates, and the one newly installed icon the home screen scrolls to.
// Owned by the icon controller; main thread only.
class KSIconPlacement final {
public:
    // Whether the folder's lists close up behind a removed icon.
    enum class FolderCompaction : bool { LeaveGap = false, Compact = true };
    enum class PreviousIconToReveal : bool { Forget = false, Place = true };

    // `icons` owns this and outlives it.
    explicit KSIconPlacement(KSIconController& icons);
    KSIconPlacement(const KSIconPlacement&) = delete;
    KSIconPlacement& operator=(const KSIconPlacement&) = delete;

    // Resolves a path of the root folder into the folder holding it and the
    // path within that folder (either output may be null); the list view
    // only while that folder shows. false when no folder holds the path.
    bool getListViewFolderRelativePathForIndexPath(std::shared_ptr<KSIconListView>* listView,
                                                   std::shared_ptr<KSFolder>* folder,
                                                   KSIndexPath* relativePath,
                                                   const KSIndexPath& indexPath) const;
    void moveIconFromWindowToIconList(const std::shared_ptr<KSIcon>& icon,
                                      const std::shared_ptr<KSIconListView>& list);
    // The icon's view leaves its list for the content view, where it shows at the same place.
    void moveIconToContentView(const std::shared_ptr<KSIcon>& icon);
    void fixupBouncedIconsInFolderStartingWithIndex(const std::shared_ptr<KSFolder>& folder,
                                                    std::size_t start);
    void compactRootIconLists();
    bool compactIconsInIconListsInFolderMoveNowLimitToIconList(const std::shared_ptr<KSFolder>& folder,
                                                               bool moveNow,
                                                               const std::shared_ptr<KSIconListView>& limit);
    void layoutIconListsDominoForceRelayout(double duration, bool domino, bool force);
    // Inserts into a list view; an icon pushed off a full page goes to the
    // start of the next (that page remembers it as its bounced icon). Answers
    // an icon that found no room anywhere.
    std::shared_ptr<KSIcon>
    insertIconIntoListViewIconIndexMoveNowPop(const std::shared_ptr<KSIcon>& icon,
                                              const std::shared_ptr<KSIconListView>& listView,
                                              std::size_t index, bool moveNow, bool pop);
    std::shared_ptr<KSIcon>
    insertIconIntoListViewIconIndexMoveNow(const std::shared_ptr<KSIcon>& icon,
                                           const std::shared_ptr<KSIconListView>& listView, std::size_t index,
                                           bool moveNow) {
        return insertIconIntoListViewIconIndexMoveNowPop(icon, listView, index, moveNow, false);
    }
    // By a path of the root folder: on the list views while the folder
    // holding it is open, on the folder model otherwise. Placing answers the
    // icon displaced; inserting, the icon that found no room.
    std::shared_ptr<KSIcon> placeIconAtIndexPathMoveNowLayoutNowPop(const std::shared_ptr<KSIcon>& icon,
                                                                    const KSIndexPath& path, bool moveNow,
                                                                    bool layoutNow, bool pop);
    std::shared_ptr<KSIcon> insertIconAtIndexPathMoveNowPop(const std::shared_ptr<KSIcon>& icon,
                                                            const KSIndexPath& path, bool moveNow, bool pop);
    std::shared_ptr<KSIcon> insertIconAtIndexPathMoveNow(const std::shared_ptr<KSIcon>& icon,
                                                         const KSIndexPath& path, bool moveNow) {
        return insertIconAtIndexPathMoveNowPop(icon, path, moveNow, false);
    }
    // `folder` (may be null) receives the folder that held the icon.
    void removeIconAndCompactFolderFolderRef(const std::shared_ptr<KSIcon>& icon, FolderCompaction compact,
                                             std::shared_ptr<KSFolder>* folder);
    void removeIconCompactFolder(const std::shared_ptr<KSIcon>& icon, FolderCompaction compact) {
        removeIconAndCompactFolderFolderRef(icon, compact, nullptr);
    }
    // The icon's view goes back to the pool and out of the home screen's map.
    void recycleAndPurgeViewForIcon(const std::shared_ptr<KSIcon>& icon);
    // The root folder's path of the icon; none for an icon it does not hold.
    std::optional<KSIndexPath> indexPathOfIcon(const std::shared_ptr<KSIcon>& icon) const;
    // The controller showing the folder: the root's or the open folder's; none otherwise.
    std::shared_ptr<KSFolderController>
    folderControllerForFolder(const std::shared_ptr<KSFolder>& folder) const;

    // --- New icons: each goes where the model says it belongs, pushing
    // icons on to later pages, or in place of its own downloading icon.
    void addNewIconsToDesignatedLocationsSaveIconState(const std::vector<std::shared_ptr<KSIcon>>& icons,
                                                       bool saveIconState);
    void addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(const std::shared_ptr<KSIcon>& icon,
                                                                        bool animate, bool scrollToList,
                                                                        bool saveIconState);
    void replaceIconAtPathWithIconSaveState(const KSIndexPath& path, const std::shared_ptr<KSIcon>& icon,
                                            bool saveState);
    // The one icon the home screen scrolls to once it shows, until its
    // install is finished. Setting another may first put the previous one in
    // its place, or forget it.
    const std::shared_ptr<KSIcon>& iconToReveal() const { return _iconToReveal; }
    void setIconToRevealRevealingPrevious(std::shared_ptr<KSIcon> icon, PreviousIconToReveal previous);
    // Queued behind the home screen's transitions.
    void tryScrollToIconToRevealAnimated(bool animated);
    // Places the icon to reveal when nothing holds it yet and, on a home
    // screen in view, offers the rearrange hint.
    void finishInstallingIconAnimated(bool animated);
    // The one-time hint that icons can be rearranged: not once it was seen,
    // while editing is not allowed, or while one is already up; unless forced,
    // only once an application has been downloaded from the store.
    void showInfoAlertIfNeeded(bool force);
    // The root pages' scroll to the icon to reveal ends its install.
    void rootPagesDidEndScrolling();

private:
    std::shared_ptr<KSIconListView>
    _iconListViewAtIndexInFolder(std::size_t index, const std::shared_ptr<KSFolder>& folder) const;
    void _scrollToIconToRevealAnimated(bool animated);

    KSIconController& _icons;
    std::shared_ptr<KSIcon> _iconToReveal;
    bool _finishInstallWhenScrollEnds = false;
};
