/*
 * Tells the icon view maps which view class and location an icon has, and how many views to
 * prepare and to keep. The number to prepare is counted from the icons in the asking map's model,
 * then capped by the number to keep, which comes from the grid sizes and depends on which map
 * asks. A map that viewMapMaxRecycledViewsOfClass does not recognise therefore gets 0 for both.
 * Configured and recycled views are passed on to the quick-action controller.
 */
#include "homescreen/KSHomeScreenIconViewMapDelegate.h"

#include "base/KSShellServices.h"
#include "homescreen/KSHomeScreenIconModelDelegate.h"
#include "homescreen/KSHomeScreenRootInterface.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconQuickActionController.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIconView.h"
#include "icons/KSIcon.h"
#include "icons/KSIconAccessoryViewMap.h"
#include "icons/KSIconLabelAccessoryViewMap.h"
#include "icons/KSIconListModel.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSRootFolder.h"

#include <algorithm>

// The grid sizes are read here once, so the controller's icon model delegate must exist before
// this object is made. With a dock of 4, root pages of 24 and folder pages of 9, the limit is 4 +
// 3 * 24 + 9 = 85.
KSHomeScreenIconViewMapDelegate::KSHomeScreenIconViewMapDelegate(KSIconController& icons)
    : _icons(icons),
      _maxIconViewsInHierarchy(
          icons.iconModelDelegate().maxIconCountForDock() +
          3 * icons.iconModelDelegate().maxIconCountForListInFolderClass(KSIconModelFolderClass::RootFolder) +
          icons.iconModelDelegate().maxIconCountForListInFolderClass(KSIconModelFolderClass::Folder)) {}

KSViewClass KSHomeScreenIconViewMapDelegate::iconViewClassForIconLocation(const KSIcon& icon, KSIconLocation) {
    return icon.hasFolderIconView() ? KSViewClass::of<KSFolderIconView>() : KSViewClass::of<KSIconView>();
}

// An icon without a path, or any icon outside the dock while no model is in use, counts as being
// on the home screen.
KSIconLocation KSHomeScreenIconViewMapDelegate::viewMapLocationForIcon(KSIconViewMap&, const KSIcon& icon) {
    if (_icons._isInDock(icon)) return KSIconLocation::Dock;
    const auto& model = _icons.modelInUse();
    const auto root = model ? model->rootFolder() : nullptr;
    const auto path = root ? root->indexPathForIcon(icon) : std::nullopt;
    // A path through a folder icon is longer than list and slot.
    return path && path->size() > 2 ? KSIconLocation::FolderPage : KSIconLocation::HomeScreen;
}

std::vector<KSViewClass> KSHomeScreenIconViewMapDelegate::viewMapShouldPrepareViewsOfClasses(KSIconViewMap&) {
    return {KSViewClass::of<KSIconView>(), KSViewClass::of<KSFolderIconView>()};
}

namespace {

// How many views of one class a list's icons take, and the most icons the
// first three pages of any of its folders hold (what opening one shows).
struct PreparedViewCount {
    std::size_t views = 0;
    std::size_t largestFolder = 0;
};

// The two classes are counted differently. For a list of 5 applications and two folders showing 9
// and 12 icons, KSIconView gives 5 views and a largest folder of 12, while KSFolderIconView gives
// 2 views and 0. Placeholders and empty slots count for neither.
PreparedViewCount preparedViewCountForList(const std::shared_ptr<KSIconListModel>& list, std::type_index viewClass) {
    PreparedViewCount count;
    if (!list) return count;
    const bool folderIconViews = viewClass == std::type_index(typeid(KSFolderIconView));
    for (const auto& icon : list->icons()) {
        if (!icon || icon->isPlaceholder()) continue;
        if (!icon->isFolderIcon()) {
            if (!folderIconViews) ++count.views;
            continue;
        }
        if (folderIconViews) {
            ++count.views;
            continue;
        }
        std::size_t shown = 0;
        if (const auto folder = icon->folder()) {
            // A folder with fewer than three pages is counted whole; icons on later pages are left
            // out.
            for (std::size_t page = 0; page < std::min<std::size_t>(3, folder->listCount()); ++page) {
                const auto folderList = folder->listAtIndex(page);
                const auto icons = folderList ? folderList->icons() : std::vector<std::shared_ptr<KSIcon>>{};
                shown += static_cast<std::size_t>(std::count_if(icons.begin(), icons.end(), [](const auto& inner) {
                    return inner && !inner->isPlaceholder();
                }));
            }
        }
        count.largestFolder = std::max(count.largestFolder, shown);
    }
    return count;
}

} // namespace

std::size_t KSHomeScreenIconViewMapDelegate::viewMapNumberOfViewsToPrepareOfClass(KSIconViewMap& map, std::type_index viewClass) {
    if (viewClass != std::type_index(typeid(KSIconView)) && viewClass != std::type_index(typeid(KSFolderIconView))) {
        return 0;
    }
    // Enough for the dock, the widest three neighbouring pages a scroll shows
    // at once and the largest folder that may open over them.
    const auto& iconModel = map.iconModel();
    const auto root = iconModel ? iconModel->rootFolder() : nullptr;
    const PreparedViewCount dock = preparedViewCountForList(root ? root->dock() : nullptr, viewClass);
    // The dock may hold folders too, so its largest one competes with those of the pages.
    std::size_t largestFolder = dock.largestFolder;
    std::vector<std::size_t> pages;
    for (const auto& list : root ? root->lists() : std::vector<std::shared_ptr<KSIconListModel>>{}) {
        const PreparedViewCount page = preparedViewCountForList(list, viewClass);
        pages.push_back(page.views);
        largestFolder = std::max(largestFolder, page.largestFolder);
    }
    // The widest sum of a page and its direct neighbours. Pages of 20, 5, 10 and 24 views give 25,
    // 35, 39 and 34, so the window is 39.
    std::size_t window = 0;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const std::size_t first = page == 0 ? 0 : page - 1;
        // The subtraction cannot wrap, because the loop body does not run when there are no pages.
        const std::size_t last = std::min(pages.size() - 1, page + 1);
        std::size_t sum = 0;
        for (std::size_t neighbour = first; neighbour <= last; ++neighbour) sum += pages[neighbour];
        window = std::max(window, sum);
    }
    // Capped so that no more views are made than the map may keep: a dock of 4, a window of 39 and
    // a folder of 12 ask for 55, which a limit of 85 lets through.
    return std::min(dock.views + window + largestFolder, viewMapMaxRecycledViewsOfClass(map, viewClass));
}

// Maps are told apart by address, and the view class plays no part, so each class asked about gets
// the full limit of its map.
std::size_t KSHomeScreenIconViewMapDelegate::viewMapMaxRecycledViewsOfClass(KSReusableViewMap& map, std::type_index) {
    if (&map == _icons._homescreenIconViewMap.get() || &map == &KSIconLabelAccessoryViewMap::homescreenMap()) {
        return _maxIconViewsInHierarchy;
    }
    if (&map == &KSIconAccessoryViewMap::homescreenMap()) {
        // A badge for every icon of the dock and of one page.
        const KSHomeScreenIconModelDelegate& grids = _icons.iconModelDelegate();
        // Worked out on the first call and kept for the life of the process; later calls do not
        // read the grids again.
        static const std::size_t badges =
            grids.maxIconCountForDock() + grids.maxIconCountForListInFolderClass(KSIconModelFolderClass::RootFolder);
        return badges;
    }
    return 0;
}

// Gives null while there is no root interface.
std::shared_ptr<KSWindow> KSHomeScreenIconViewMapDelegate::windowForRecycledViewsInViewMap(KSReusableViewMap&) {
    const auto& ui = KSShellServices::current().homeScreen().homeScreenRootInterface();
    return ui ? ui->homeScreenWindow() : nullptr;
}

void KSHomeScreenIconViewMapDelegate::viewMapConfigureIconView(KSIconViewMap&, KSIconView& iconView) {
    _icons.quickActions().configureIconView(iconView);
}

void KSHomeScreenIconViewMapDelegate::viewMapWillRecycleView(KSReusableViewMap&, const std::shared_ptr<TKView>& view) {
    _icons.quickActions().iconViewWillRecycle(view);
}
