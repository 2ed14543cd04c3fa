/*
 * Decides whether an icon may be uninstalled and carries out the removal. Two cached flags,
 * refreshed by the update methods, feed isUninstallSupportedForIcon; the removal itself does not
 * consult them, so callers ask first. uninstallIconAnimate marks the icon and shrinks its view,
 * then uninstallIconAnimationCompletedForIcon takes it out of the placement and the model. That
 * second step can start the first again for a folder icon whose folder has just become empty.
 */
#include "homescreen/KSIconUninstalling.h"

#include "applications/KSApplication.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "homescreen/KSHomeScreenRootInterface.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconListView.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSIcon.h"
#include "icons/KSIconListModel.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSRootFolder.h"

#include "accounts/AccountStore.h"
#include "dispatch/DispatchQueue.h"
#include "praxwarden/PWProfileConnection.h"
#include "shopfront/SFAccountStore.h"
#include "toolkit/TKView.h"

KSIconUninstalling::KSIconUninstalling(KSIconController& icons) : _icons(icons) {}

void KSIconUninstalling::updateAllowsUninstall() {
    // Comparing against No means that a setting with no explicit answer leaves uninstalling
    // allowed.
    _allowsUninstall = PWProfileConnection::sharedConnection()->effectiveBoolValueForSetting(
                           PWFeatureAppRemovalAllowed) != PWRestrictedBoolValue::No;
}

bool KSIconUninstalling::isUninstallSupportedForIcon(const std::shared_ptr<KSIcon>& icon) const {
    if (!icon || !_allowsUninstall || !icon->isUninstallSupported())
        return false;
    const auto applicationIcon = std::dynamic_pointer_cast<KSApplicationIcon>(icon);
    const auto application = applicationIcon ? applicationIcon->application() : nullptr;
    // An icon that is not an application icon, such as a folder's, has no application here and
    // passes. A system application is refused while the restriction is on: !(true && true && true)
    // is false.
    return !(application && application->isSystemApplication() && _uninstallingSystemAppsRestricted);
}

void KSIconUninstalling::updateUninstallingSystemAppsRestricted() {
    const auto& ui = KSShellServices::current().homeScreen().homeScreenRootInterface();
    const auto primary = ui ? ui->primaryOrvaneAccount() : nullptr;
    const auto& store = SFAccountStore::defaultStore()->activeAccount();
    const bool primaryRestricted = primary && primary->isManaged();
    const bool storeRestricted = store && store->isManaged();
    KSLogIcon().debug(
        "Checking restriction for uninstalling system apps. Orvane account restricted: %i, Tunevale Store "
        "account restricted: %i",
        static_cast<int>(primaryRestricted), static_cast<int>(storeRestricted));
    const bool restricted = primaryRestricted || storeRestricted;
    // The accounts may be checked again without a change in the outcome; returning here keeps the
    // second log line to real changes.
    if (restricted == _uninstallingSystemAppsRestricted)
        return;
    KSLogIcon().log(
        "Changing restriction for uninstalling system apps to %i (Orvane account restricted: %i, Tunevale "
        "Store account restricted: %i)",
        static_cast<int>(restricted), static_cast<int>(primaryRestricted), static_cast<int>(storeRestricted));
    setUninstallingSystemAppsRestricted(restricted);
}

void KSIconUninstalling::uninstallIconAnimate(const std::shared_ptr<KSIcon>& icon, bool animate) {
    KS_ASSERT_MAIN_THREAD();
    if (!icon)
        return;
    // The controller must not go on naming an icon that is about to leave as the last one touched.
    if (icon == _icons.lastTouchedIcon())
        _icons.setLastTouchedIcon(nullptr);
    icon->setUninstalled();
    std::shared_ptr<KSIconListView> listView;
    if (const auto path = _icons.placement().indexPathOfIcon(icon))
        _icons.placement().getListViewFolderRelativePathForIndexPath(&listView, nullptr, nullptr, *path);
    const auto view = _icons._mappedIconView(icon);
    // With no list view, no icon view or no wish to animate there is nothing to wait for, so the
    // removal runs before this call returns.
    if (!listView || !animate || !view) {
        uninstallIconAnimationCompletedForIcon(icon);
        return;
    }
    view->setAllowJitter(false);
    // The controller's part may be gone when the animation ends; the completion then does nothing.
    // The icon is captured strongly, so it lasts until then.
    const std::weak_ptr<KSIconUninstalling> weakSelf = _icons.sharedPart(*this);
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        0.2, 0, 0,
        [view] {
            // The scale stops just short of zero, which keeps the transform invertible; the alpha
            // hides what is left.
            view->setTransform(AffineTransform::makeScale(0.001, 0.001));
            view->setAlpha(0);
        },
        [weakSelf, icon](bool) {
            if (const auto self = weakSelf.lock())
                self->uninstallIconAnimationCompletedForIcon(icon);
        });
}

void KSIconUninstalling::uninstallIconAnimationCompletedForIcon(const std::shared_ptr<KSIcon>& icon) {
    KS_ASSERT_MAIN_THREAD();
    // The path is looked up afresh, since the icon may have moved or gone during the animation. An
    // icon no longer placed ends the removal here.
    const auto path = _icons.placement().indexPathOfIcon(icon);
    if (!icon || !path)
        return;
    std::shared_ptr<KSIconListView> listView;
    std::shared_ptr<KSFolder> folder;
    _icons.placement().getListViewFolderRelativePathForIndexPath(&listView, &folder, nullptr, *path);
    if (!folder)
        return;
    // Content changes from here on are gathered under one request ID until the matching stop
    // below. An early return added in between would leave the folder coalescing.
    folder->startCoalescingContentChangesWithRequestID(KSUninstallIconCoalesceID);
    if (listView) {
        // The gap is left at first so that the neighbours do not jump; the compaction below,
        // limited to this list, and the domino relayout then close it with movement. Without a
        // list view there is nothing to animate, and the folder is compacted at once.
        _icons.placement().removeIconCompactFolder(icon, KSIconPlacement::FolderCompaction::LeaveGap);
        if (const auto list = listView->model(); list && list->isEmpty()) {
            folder->removeEmptyList(list);
        } else {
            _icons.placement().compactIconsInIconListsInFolderMoveNowLimitToIconList(folder, false, listView);
            _icons.placement().layoutIconListsDominoForceRelayout(0.15, true, false);
        }
    } else {
        _icons.placement().removeIconCompactFolder(icon, KSIconPlacement::FolderCompaction::Compact);
    }
    // The icon leaves the model before the state is saved, so the saved state no longer holds it.
    _icons.model()->removeIcon(icon);
    _icons.model()->saveIconStateIfNeeded();
    folder->stopCoalescingContentChangesForRequestID(KSUninstallIconCoalesceID);
    icon->completeUninstall();
    // The root folder stays even when empty, which also ends the recursion: removing the last
    // application of a folder sends the folder's icon through uninstallIconAnimate, and when that
    // icon sat in the root folder the chain stops there.
    if (folder != _icons.rootFolder() && folder->isEmpty()) {
        if (_icons.hasOpenFolder()) {
            _icons.popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, true, nullptr);
        } else if (const auto folderIcon = folder->icon()) {
            uninstallIconAnimate(folderIcon, true);
        }
    }
}
