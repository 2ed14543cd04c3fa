#include "homescreen/KSFolderController.h"

#include "core/KSLog.h"
#include "homescreen/KSFolderContainerView.h"
#include "homescreen/KSFolderIconListView.h"
#include "homescreen/KSFolderView.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSIconPageIndicatorImageSetCache.h"
#include "icons/KSFolder.h"
#include "icons/KSIconListModel.h"

#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKStatusBar.h"

#include <utility>

KSFolderController::KSFolderController(TKInterfaceOrientation orientation, std::shared_ptr<KSIconViewMap> viewMap)
    : _viewMap(std::move(viewMap)), _orientation(orientation) {}

std::shared_ptr<KSFolderController> KSFolderController::make(std::shared_ptr<KSFolder> folder,
                                                             TKInterfaceOrientation orientation,
                                                             std::shared_ptr<KSIconViewMap> viewMap) {
    auto controller = std::make_shared<KSFolderController>(orientation, std::move(viewMap));
    controller->_setUpWithFolder(std::move(folder));
    return controller;
}

void KSFolderController::_setUpWithFolder(std::shared_ptr<KSFolder> folder) {
    setFolder(std::move(folder));
    _setUp();
}

void KSFolderController::_setUp() {
    _contentView = _makeContentView();
    _contentView->setIconPageIndicatorImageSetCache(_iconPageIndicatorImageSetCache());
    _contentView->setDelegate(sharedFromThis<KSFolderController>());
    _containerView = KSFolderContainerView::make(_contentView, TKStatusBar::kDefaultHeight);
    setView(_containerView);
    _contentView->resetIconListViews();
    _contentView->setCurrentPageIndexAnimated(0, false);
}

KSFolderController::~KSFolderController() {
    if (_contentView) {
        _contentView->setDelegate(nullptr);
        _contentView->removeFromSuperview();
    }
    if (_folder) _folder->removeFolderObserver(this);
}

void KSFolderController::loadView() {
    if (_containerView) setView(_containerView);
}

std::shared_ptr<KSFolderView> KSFolderController::_makeContentView() {
    auto view = std::make_shared<KSFolderView>(_folder, _orientation, _viewMap);
    view->_setUp();
    return view;
}

KSIconListViewClass KSFolderController::listViewClass() const { return KSIconListViewClass::of<KSFolderIconListView>(); }

std::shared_ptr<KSIconPageIndicatorImageSetCache> KSFolderController::_iconPageIndicatorImageSetCache() const {
    return KSIconPageIndicatorImageSetCache::homescreenPageIndicatorImageSetCache();
}

void KSFolderController::setFolder(std::shared_ptr<KSFolder> folder) {
    if (folder == _folder) return;
    if (_folder) {
        _folder->setOpen(false);
        _folder->removeFolderObserver(this);
    }
    _folder = std::move(folder);
    if (_folder) {
        if (_folder->listCount() == 0) _folder->addEmptyList();
        _folder->addFolderObserver(sharedFromThis<KSFolderController>());
        _isOpen = _folder->isOpen();
    }
}

void KSFolderController::setOpen(bool open) {
    if (open == _isOpen) return;
    _isOpen = open;
    if (_folder) _folder->setOpen(open);
}

void KSFolderController::setEditingAnimated(bool editing, bool animated) {
    if (editing == _isEditing) return;
    _isEditing = editing;
    if (_contentView) _contentView->setEditingAnimated(editing, animated);
}

// --- Pages

std::int64_t KSFolderController::currentPageIndex() const {
    return _contentView ? _contentView->currentPageIndex() : KSFolderView::kNoPage;
}

bool KSFolderController::isScrolling() const { return _contentView && _contentView->isScrolling(); }

bool KSFolderController::setCurrentPageIndexAnimatedCompletion(std::int64_t index, bool animated,
                                                               Completion completion) {
    if (!_contentView) {
        if (completion) completion();
        return false;
    }
    return _contentView->setCurrentPageIndexAnimatedCompletion(index, animated, std::move(completion));
}

void KSFolderController::setCurrentPageIndexToListContainingIconAnimatedCompletion(const std::shared_ptr<KSIcon>& icon,
                                                                                  bool animated,
                                                                                  Completion completion) {
    const auto list = icon && !isDisplayingIcon(icon) && _folder ? _folder->listContainingIcon(icon.get()) : nullptr;
    const std::size_t index = list ? _folder->indexOfList(list.get()) : KSNotFound;
    if (index == KSNotFound || index >= iconListViewCount()) {
        if (completion) completion();
        return;
    }
    setCurrentPageIndexAnimatedCompletion(static_cast<std::int64_t>(index), animated, std::move(completion));
}

std::vector<std::shared_ptr<KSIconListView>> KSFolderController::iconListViews() const {
    return _contentView ? _contentView->iconListViews() : std::vector<std::shared_ptr<KSIconListView>>{};
}

std::size_t KSFolderController::iconListViewCount() const { return _contentView ? _contentView->iconListViewCount() : 0; }

std::shared_ptr<KSIconListView> KSFolderController::currentIconListView() const {
    return _contentView ? _contentView->currentIconListView() : nullptr;
}

std::shared_ptr<KSIconListView> KSFolderController::iconListViewAtIndex(std::size_t index) const {
    return _contentView ? _contentView->iconListViewAtIndex(index) : nullptr;
}

std::shared_ptr<KSIconListView> KSFolderController::iconListViewContainingIcon(const KSIcon* icon) const {
    const auto list = icon && _folder ? _folder->listContainingIcon(icon) : nullptr;
    return list ? iconListViewAtIndex(_folder->indexOfList(list.get())) : nullptr;
}

bool KSFolderController::_listIndexIsVisible(std::size_t index) const {
    const std::int64_t current = currentPageIndex();
    return current >= 0 && current != KSFolderView::kNoPage && static_cast<std::size_t>(current) == index;
}

bool KSFolderController::isDisplayingIcon(const std::shared_ptr<KSIcon>& icon) const {
    const auto list = icon && _folder ? _folder->listContainingIcon(icon.get()) : nullptr;
    return list && _listIndexIsVisible(_folder->indexOfList(list.get()));
}

void KSFolderController::layoutIconListsDominoForceRelayout(double duration, bool domino, bool force) {
    if (_contentView) _contentView->layoutIconListsDominoForceRelayout(duration, domino, force);
}

void KSFolderController::prepareToOpen() {
    if (_contentView) _contentView->prepareToOpen();
}

void KSFolderController::prepareToLaunchTappedIcon(const std::shared_ptr<KSIcon>& icon, Completion completionHandler) {
    KS_PARAMETER_ASSERT(completionHandler != nullptr);
    if (isDisplayingIcon(icon)) {
        completionHandler();
        return;
    }
    setCurrentPageIndexToListContainingIconAnimatedCompletion(icon, true, std::move(completionHandler));
}

void KSFolderController::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    if (settings == _legibilitySettings || (settings && _legibilitySettings && settings->isEqual(*_legibilitySettings))) {
        return;
    }
    _legibilitySettings = std::move(settings);
    if (_contentView) _contentView->setLegibilitySettings(_legibilitySettings);
}

// --- Rotation

void KSFolderController::willRotateToInterfaceOrientation(TKInterfaceOrientation orientation) {
    KSLogIcon().debug("[KSFolderController] willRotateToInterfaceOrientation was called");
    _rotating = true;
    if (_contentView) _contentView->willRotateToInterfaceOrientation(orientation);
}

void KSFolderController::willAnimateRotationToInterfaceOrientation(TKInterfaceOrientation orientation,
                                                                   double duration) {
    KSLogIcon().debug("[KSFolderController] willAnimateRotationToInterfaceOrientation was called");
    _orientation = orientation;
    if (_contentView) _contentView->willAnimateRotationToInterfaceOrientation(orientation, duration);
}

void KSFolderController::didRotateFromInterfaceOrientation(TKInterfaceOrientation orientation) {
    KSLogIcon().debug("[KSFolderController] didRotateFromInterfaceOrientation was called");
    _rotating = false;
    if (_contentView) _contentView->didRotateFromInterfaceOrientation(orientation);
}

void KSFolderController::prepareToTearDown() {
    if (_contentView) _contentView->tearDownListViews();
    removeFromParentViewController();
}

// --- Delegates

KSIconListViewClass KSFolderController::iconListViewClassForFolderView(KSFolderView&) { return listViewClass(); }

void KSFolderController::folderViewDidEndScrolling(KSFolderView&) {
    if (const auto delegate = _folderDelegate.lock()) delegate->folderControllerDidEndScrolling(*this);
}

void KSFolderController::folderDidAddList(KSFolder& folder, const std::shared_ptr<KSIconListModel>& list) {
    KSLogIcon().info("%@ --> %@; index = %lu", folder.description(), list->description(),
                     static_cast<unsigned long>(folder.indexOfList(list.get())));
    if (_contentView) _contentView->updateIconListViews();
}

void KSFolderController::folderDidRemoveListsAtIndexes(KSFolder& folder,
                                                       const std::vector<std::shared_ptr<KSIconListModel>>& lists,
                                                       const std::set<std::size_t>& indexes) {
    KSLogIcon().info("%@ --> %@; indexes = %@", folder.description(), static_cast<std::uint64_t>(lists.size()),
                     static_cast<std::uint64_t>(indexes.size()));
    if (_contentView) _contentView->updateIconListViews();
}
