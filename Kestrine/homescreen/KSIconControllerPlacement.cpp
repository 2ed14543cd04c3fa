// New icons find their place on the home screen, and the newest is revealed.
#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSDismissOnlyAlertItem.h"
#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "homescreen/KSApplicationPlaceholderController.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSRootFolderController.h"
#include "icons/KSFolder.h"
#include "icons/KSIcon.h"
#include "icons/KSIconIndexPath.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSRootFolder.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "kestrinefoundation/KSIconDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"

#include <string>
#include <utility>
#include <vector>

void KSIconController::addNewIconsToDesignatedLocationsSaveIconState(const std::vector<std::shared_ptr<KSIcon>>& icons,
                                                                     bool saveIconState) {
    KS_ASSERT_MAIN_THREAD();
    const auto& model = this->model();
    if (model->hasDesiredIconState()) {
        relayout();
        return;
    }
    for (const auto& icon : icons) {
        if (icon && icon->isLeafIcon()) addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(icon, false, false, false);
    }
    if (saveIconState) model->saveIconStateIfNeeded();
}

void KSIconController::addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(
    const std::shared_ptr<KSIcon>& icon, bool animate, bool scrollToList, bool saveIconState) {
    KS_ASSERT_MAIN_THREAD();
    if (!icon) return;
    const auto& model = this->model();
    if (!model->isIconVisible(icon.get()) || model->hasDesiredIconState()) {
        relayout();
        return;
    }
    bool designated = false;
    std::optional<KSIndexPath> replace;
    const auto path = model->indexPathForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(icon, &designated,
                                                                                                 &replace);
    if (path) {
        if (!designated) {
            placeIconAtIndexPathMoveNowLayoutNowPop(icon, *path, true, false, animate);
        } else if (!replace) {
            insertIconAtIndexPathMoveNowPop(icon, *path, true, animate);
        } else if (*replace == *path) {
            replaceIconAtPathWithIconSaveState(*path, icon, false);
        } else {
            const auto root = rootFolder();
            const auto replaced = root ? root->iconAtIndexPath(*replace) : nullptr;
            if (replaced && replaced == _iconToReveal) setIconToRevealRevealingPrevious(icon, PreviousIconToReveal::Forget);
            if (replaced) removeIconCompactFolder(replaced, FolderCompaction::Compact);
            insertIconAtIndexPathMoveNowPop(icon, *path, true, animate);
        }
        if (scrollToList) scrollToIconListAtIndexAnimate(static_cast<std::int64_t>(KSIconIndexPathListIndex(*path)), animate);
    } else {
        KSLogIcon().error("No place for the new icon %@", icon->description());
    }
    if (saveIconState) model->saveIconStateIfNeeded();
}

void KSIconController::replaceIconAtPathWithIconSaveState(const KSIndexPath& path, const std::shared_ptr<KSIcon>& icon,
                                                          bool saveState) {
    KS_ASSERT_MAIN_THREAD();
    if (path.empty() || !icon) return;
    const auto displaced = placeIconAtIndexPathMoveNowLayoutNowPop(icon, path, true, false, false);
    if (displaced && displaced != icon) {
        placeIconAtIndexPathMoveNowLayoutNowPop(icon, path, true, true, false);
        _recycleAndPurgeViewForIcon(displaced);
    }
    if (saveState) model()->saveIconStateIfNeeded();
}

void KSIconController::setIconToRevealRevealingPrevious(std::shared_ptr<KSIcon> icon, PreviousIconToReveal previous) {
    KS_ASSERT_MAIN_THREAD();
    if (icon == _iconToReveal) return;
    if (_iconToReveal && previous == PreviousIconToReveal::Place && icon != _iconToReveal) {
        // The previous one goes to its place without being revealed.
        const auto previous = std::exchange(_iconToReveal, nullptr);
        addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(previous, false, false, true);
    }
    _iconToReveal = std::move(icon);
}

void KSIconController::tryScrollToIconToRevealAnimated(bool animated) {
    KS_ASSERT_MAIN_THREAD();
    const std::weak_ptr<KSIconController> weakSelf = sharedFromThis<KSIconController>();
    _enqueueTransitionNameWithHandler(std::string("tryScrollToIconToRevealAnimated:") + (animated ? "YES" : "NO"),
                                      [weakSelf, animated] {
                                          if (const auto self = weakSelf.lock()) self->_scrollToIconToRevealAnimated(animated);
                                      });
}

void KSIconController::_scrollToIconToRevealAnimated(bool animated) {
    if (!_iconToReveal) return;
    if (isShowingQuesaOrTodayView()) {
        finishInstallingIconAnimated(false);
        return;
    }
    const auto& model = this->model();
    const auto root = rootFolder();
    std::optional<KSIndexPath> path = root ? root->indexPathForIcon(*_iconToReveal) : std::nullopt;
    if (!path) path = model->indexPathForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(_iconToReveal, nullptr, nullptr);
    if (!path) {
        finishInstallingIconAnimated(false);
        return;
    }
    // Any open folder closes; the icon to reveal stays what it was.
    auto held = std::exchange(_iconToReveal, nullptr);
    popToCurrentRootIconList();
    _iconToReveal = std::move(held);

    const std::size_t list = KSIconIndexPathListIndex(*path);
    if (list == KSNotFound || list == KSDockListIndex || static_cast<std::int64_t>(list) == currentIconListIndex()) {
        finishInstallingIconAnimated(animated);
        return;
    }
    const bool scrolling = scrollToIconListAtIndexAnimate(static_cast<std::int64_t>(list), animated);
    if (!scrolling || !animated) {
        finishInstallingIconAnimated(false);
        return;
    }
    // The end of the scroll finishes the install (folderControllerDidEndScrolling).
    _finishInstallWhenScrollEnds = true;
}

void KSIconController::finishInstallingIconAnimated(bool animated) {
    KS_ASSERT_MAIN_THREAD();
    _finishInstallWhenScrollEnds = false;
    const auto icon = _iconToReveal;
    if (!icon) return;
    const auto root = rootFolder();
    const auto identifier = icon->leafIdentifier();
    if (!root || !identifier || !root->listContainingLeafIconWithIdentifier(*identifier)) {
        addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(icon, animated, false, true);
    }
    if (KSWorkspaceIsHomeScreenVisible()) showInfoAlertIfNeeded(true);
    setIconToRevealRevealingPrevious(nullptr, PreviousIconToReveal::Forget);
    model()->saveIconStateIfNeeded();
}

void KSIconController::showInfoAlertIfNeeded(bool force) {
    if (KSShellServices::current().localDefaults()->iconDefaults()->didShowIconReorderAlert() ||
        !isEditingAllowed())
        return;
    const auto alertItems = KSShellServices::current().alertItemsController();
    if (alertItems->hasAlertOfClass<KSReorderInfoAlert>()) return;
    if (!force) {
        const auto placeholders = KSShellServices::current().applicationPlaceholderControllerIfExists();
        if (!placeholders || !placeholders->hasDownloadedStoreApplication()) return;
    }
    alertItems->activateAlertItem(std::make_shared<KSReorderInfoAlert>());
}

void KSIconController::folderControllerDidEndScrolling(KSFolderController& controller) {
    const auto* root = static_cast<const KSFolderController*>(_rootFolderControllerStorage.get());
    if (&controller == root && _finishInstallWhenScrollEnds) finishInstallingIconAnimated(true);
}
