#include "icons/KSIconModel.h"

#include "applications/KSApplication.h"
#include "foundation/NotificationCenter.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSDownloadingIcon.h"
#include "icons/KSFolderIcon.h"
#include "core/KSLog.h"
#include "icons/KSIconStateArchiver.h"
#include "icons/KSIconStateUnarchiveResult.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSRootFolder.h"

#include <algorithm>

namespace {

// Each pass sets one unusable stored state aside, so a handful of passes
// reaches the default layout whatever the store holds.
constexpr int kMaximumLoadAttempts = 6;

const char* sourceName(bool desired) { return desired ? "desired" : "current"; }

Value iconsValue(const KSIconSet& icons) {
    Value::Array values;
    for (const std::shared_ptr<KSIcon>& icon : icons) {
        values.emplace_back(std::static_pointer_cast<Object>(icon));
    }
    return Value(std::move(values));
}

} // namespace

KSIconModel::KSIconModel(std::shared_ptr<KSIconModelStore> store,
                         std::shared_ptr<KSIconModelApplicationDataSource> dataSource)
    : _store(std::move(store)), _applicationDataSource(std::move(dataSource)) {}

std::string KSIconModel::description() const {
    return "<KSIconModel: " + std::to_string(_leafIconsByIdentifier.size()) + " icons; sortsIconsAlphabetically = " +
           (_sortsIconsAlphabetically ? "YES" : "NO") + ">";
}

void KSIconModel::_post(const char* name, Value userInfo) {
    NotificationCenter::defaultCenter()->post(name, sharedFromThis<KSIconModel>(), std::move(userInfo));
}

// ---- Registry

void KSIconModel::loadAllIcons() {
    _post(KSIconModelWillReloadIconsNotification);
    _leafIconsByIdentifier.clear();
    _leafIdentifiersForMasqueradeIdentifier.clear();
    if (_applicationDataSource) {
        for (const std::shared_ptr<KSApplication>& application : _applicationDataSource->allApplications()) {
            addIconForApplication(application);
        }
    }
    _post(KSIconModelDidReloadIconsNotification);
}

void KSIconModel::addIcon(const std::shared_ptr<KSLeafIcon>& icon) {
    const std::optional<std::string> identifier = icon ? icon->leafIdentifier() : std::nullopt;
    if (!identifier) {
        return;
    }
    std::shared_ptr<KSLeafIcon>& slot = _leafIconsByIdentifier[*identifier];
    const std::shared_ptr<KSLeafIcon> previous = slot;
    slot = icon;
    if (previous) {
        if (const auto masquerade = dynamic_cast<const KSApplicationIcon*>(previous.get());
            masquerade && masquerade->masqueradeIdentifier()) {
            _leafIdentifiersForMasqueradeIdentifier[*masquerade->masqueradeIdentifier()].erase(*identifier);
        }
    }
    if (const auto masquerade = dynamic_cast<const KSApplicationIcon*>(icon.get());
        masquerade && masquerade->masqueradeIdentifier()) {
        _leafIdentifiersForMasqueradeIdentifier[*masquerade->masqueradeIdentifier()].insert(*identifier);
    }
    if (!previous) {
        _post(KSIconModelDidAddIconNotification, Value{{"icon", std::static_pointer_cast<Object>(icon)}});
    } else if (previous != icon) {
        _post(KSIconModelDidReplaceIconNotification, Value{{"icon", std::static_pointer_cast<Object>(icon)}});
    }
}

void KSIconModel::removeIcon(const std::shared_ptr<KSIcon>& icon) {
    if (icon && icon->isLeafIcon() && icon->leafIdentifier()) {
        removeIconForIdentifier(*icon->leafIdentifier());
    }
}

void KSIconModel::removeIconForIdentifier(const std::string& identifier) {
    const auto found = _leafIconsByIdentifier.find(identifier);
    if (found == _leafIconsByIdentifier.end()) {
        return;
    }
    const std::shared_ptr<KSLeafIcon> icon = found->second;
    _post(KSIconModelWillRemoveIconNotification, Value{{"icon", std::static_pointer_cast<Object>(icon)}});
    for (auto& [masquerade, members] : _leafIdentifiersForMasqueradeIdentifier) {
        members.erase(identifier);
    }
    _leafIconsByIdentifier.erase(identifier);
}

void KSIconModel::addIconForApplication(const std::shared_ptr<KSApplication>& application) {
    if (!application) {
        return;
    }
    const std::shared_ptr<KSApplicationIcon> icon = KSApplicationIcon::withApplication(application);
    const std::shared_ptr<KSLeafIcon> existing = leafIconForIdentifier(icon->leafIdentifier().value_or(""));
    if (!existing || !existing->isApplicationIcon()) {
        addIcon(icon);
    }
}

// ---- Lookups

std::shared_ptr<KSLeafIcon> KSIconModel::leafIconForIdentifier(const std::string& identifier) const {
    const auto found = _leafIconsByIdentifier.find(identifier);
    return found == _leafIconsByIdentifier.end() ? nullptr : found->second;
}

std::shared_ptr<KSLeafIcon> KSIconModel::applicationIconForBundleIdentifier(const std::string& bundleIdentifier) const {
    std::shared_ptr<KSLeafIcon> icon = leafIconForIdentifier(bundleIdentifier);
    return icon && icon->isApplicationIcon() ? icon : nullptr;
}

std::shared_ptr<KSLeafIcon> KSIconModel::downloadingIconForBundleIdentifier(const std::string& bundleIdentifier) const {
    std::shared_ptr<KSLeafIcon> icon =
        leafIconForIdentifier(KSDownloadingIcon::leafIdentifierForApplicationPlaceholderBundleID(bundleIdentifier));
    return icon && icon->isDownloadingIcon() && icon->applicationBundleID() == bundleIdentifier ? icon : nullptr;
}

std::shared_ptr<KSLeafIcon> KSIconModel::expectedIconForDisplayIdentifier(const std::string& identifier) const {
    std::shared_ptr<KSLeafIcon> icon =
        leafIconForIdentifier(KSDownloadingIcon::leafIdentifierForApplicationPlaceholderBundleID(identifier));
    return icon ? icon : leafIconForIdentifier(identifier);
}

std::vector<std::shared_ptr<KSLeafIcon>> KSIconModel::leafIcons() const {
    std::vector<std::shared_ptr<KSLeafIcon>> icons;
    for (const auto& [identifier, icon] : _leafIconsByIdentifier) {
        icons.push_back(icon);
    }
    return icons;
}

std::vector<std::string> KSIconModel::visibleIconIdentifiers() const {
    std::vector<std::string> identifiers;
    for (const auto& [identifier, icon] : _leafIconsByIdentifier) {
        if (isIconVisible(icon.get())) {
            identifiers.push_back(identifier);
        }
    }
    return identifiers;
}

bool KSIconModel::isMasqueradedLeafIdentifier(const std::string& identifier) const {
    const auto found = _leafIdentifiersForMasqueradeIdentifier.find(identifier);
    return found != _leafIdentifiersForMasqueradeIdentifier.end() && !found->second.empty();
}

std::shared_ptr<KSLeafIcon> KSIconModel::prioritizedMasqueradeIconForIdentifier(const std::string& identifier) const {
    const auto found = _leafIdentifiersForMasqueradeIdentifier.find(identifier);
    if (found == _leafIdentifiersForMasqueradeIdentifier.end()) {
        return nullptr;
    }
    std::shared_ptr<KSLeafIcon> best;
    for (const std::string& member : found->second) {
        const std::shared_ptr<KSLeafIcon> icon = leafIconForIdentifier(member);
        if (icon && icon->isApplicationIcon() && isIconVisible(icon.get()) &&
            (!best || icon->applicationBundleID().value_or("") < best->applicationBundleID().value_or(""))) {
            best = icon;
        }
    }
    return best;
}

// ---- Visibility

bool KSIconModel::isIconVisible(const KSIcon* icon) const {
    if (!icon) {
        return false;
    }
    if (icon->isApplicationIcon() && icon->applicationBundleID() &&
        _hiddenIconTags.contains(*icon->applicationBundleID())) {
        return false;
    }
    return !(icon->isBookmarkIcon() && _hiddenIconTags.contains(kWebAppHiddenTag));
}

void KSIconModel::setVisibilityOfIconsWithVisibleTagsHiddenTags(std::set<std::string> visibleTags,
                                                                std::set<std::string> hiddenTags) {
    if (_tagsHaveBeenSet && visibleTags == _visibleIconTags && hiddenTags == _hiddenIconTags) {
        return;
    }
    std::set<const KSLeafIcon*> visibleBefore;
    for (const auto& [identifier, icon] : _leafIconsByIdentifier) {
        if (isIconVisible(icon.get())) {
            visibleBefore.insert(icon.get());
        }
    }
    _visibleIconTags = std::move(visibleTags);
    _hiddenIconTags = std::move(hiddenTags);
    KSIconSet toShow;
    KSIconSet toHide;
    for (const auto& [identifier, icon] : _leafIconsByIdentifier) {
        const bool wasVisible = visibleBefore.contains(icon.get());
        const bool isVisible = isIconVisible(icon.get());
        if (wasVisible && !isVisible) {
            toHide.insert(icon);
        } else if (!wasVisible && isVisible) {
            toShow.insert(icon);
        }
    }
    if (!toShow.empty() || !toHide.empty() || !_tagsHaveBeenSet) {
        Value userInfo = Value(Value::Dictionary());
        if (!toShow.empty()) {
            userInfo.set(KSIconModelIconsToShowKey, iconsValue(toShow));
        }
        if (!toHide.empty()) {
            userInfo.set(KSIconModelIconsToHideKey, iconsValue(toHide));
        }
        _tagsHaveBeenSet = true;
        _post(KSIconModelVisibilityDidChangeNotification, std::move(userInfo));
    }
}

// ---- Getting the state to lay out

Value KSIconModel::iconState() {
    if (hasDesiredIconState()) {
        return _desiredIconState;
    }
    _iconState();
    KSLogIcon().info("%@: set desired icon state", description());
    return _desiredIconState;
}

Value KSIconModel::_iconState() {
    if (Value desired = _loadUsableStoredState(StateSource::StoredDesired); !desired.isNull()) {
        _setDesiredIconState(std::move(desired), StateSource::StoredDesired);
    } else if (Value current = _loadUsableStoredState(StateSource::StoredCurrent); !current.isNull()) {
        _setDesiredIconState(std::move(current), StateSource::StoredCurrent);
    } else {
        KSLogIcon().info("%@: using default platform state", description());
        _setDesiredIconState(_defaultIconState(), StateSource::Default);
    }
    return _desiredIconState;
}

Value KSIconModel::_loadUsableStoredState(StateSource source) {
    const bool desired = source == StateSource::StoredDesired;
    if (!_store) {
        return Value();
    }
    for (int attempt = 0; attempt < kMaximumLoadAttempts; ++attempt) {
        KSIconModelStoreError error;
        const Value stored = desired ? _store->loadDesiredIconState(&error) : _store->loadCurrentIconState(&error);
        if (stored.isNull()) {
            if (error.code != KSIconModelStoreError::kNoSuchFileCode) {
                KSLogIcon().info("%@: unable to read %{public}@ icon state: %@", description(), sourceName(desired),
                                 error.underlyingError);
            }
            return Value();
        }
        bool defective = false;
        Value modern = KSIconStateArchiver::modernizeRootArchive(stored, &defective);
        if (!defective) {
            return modern;
        }
        KSLogIcon().error("%@: stored %{public}@ icon state is malformed; setting it aside", description(),
                          sourceName(desired));
        desired ? _store->discardDesiredIconState() : _store->discardCurrentIconState();
    }
    return Value();
}

Value KSIconModel::_defaultIconState() const {
    Value state = _applicationDataSource ? _applicationDataSource->defaultIconState() : Value();
    if (!state.isDictionary()) {
        // Asserting here would crash at every boot: an empty layout still lets every icon be placed.
        KSLogIcon().fault("%@: unable to load icon state from the platform state", description());
        return Value{{"iconLists", Value(Value::Array())}, {"buttonBar", Value(Value::Array())}};
    }
    return KSIconStateArchiver::modernizeRootArchive(state);
}

void KSIconModel::_setDesiredIconState(Value state, StateSource source) {
    _desiredIconState = std::move(state);
    _desiredIconStateSource = source;
    _desiredIconStateFlattened.reset();
}

void KSIconModel::_forgetDesiredIconState() { _setDesiredIconState(Value(), StateSource::None); }

// ---- Laying out

void KSIconModel::layout() {
    const bool hadDesiredState = hasDesiredIconState();
    iconState();
    _post(KSIconModelWillLayoutIconStateNotification);
    _rootFolder = _unarchiveRootFolder();
    if (hadDesiredState) {
        _saveIconState();
    } else {
        saveIconStateIfNeeded();
    }
    _post(KSIconModelDidLayoutIconStateNotification);
    clearDesiredIconStateIfPossible();
    if (!hadDesiredState && hasDesiredIconState() && _desiredIconStateSource != StateSource::StoredDesired) {
        _saveDesiredIconState();
    }
}

std::shared_ptr<KSRootFolder> KSIconModel::_unarchiveRootFolder() {
    std::shared_ptr<KSIconStateUnarchiveResult> result;
    for (int attempt = 0; attempt < kMaximumLoadAttempts; ++attempt) {
        result = KSIconStateArchiver::unarchiveRootFolderFromArchiveWithIconSource(iconState(), *this);
        if (result->isValid() && result->rootFolder()) {
            break;
        }
        KSLogIcon().error("%@: icon state was corrupt; reverting to the default platform state", description());
        const StateSource source = _desiredIconStateSource;
        _forgetDesiredIconState();
        if (source == StateSource::Default) {
            break;
        }
        if (source == StateSource::StoredDesired || source == StateSource::Imported) {
            _store->discardDesiredIconState();
        } else if (source == StateSource::StoredCurrent) {
            _store->discardCurrentIconState();
        }
        result.reset();
    }
    didUnarchiveMetadata(result ? result->metadata() : Value());
    std::shared_ptr<KSRootFolder> root;
    if (result && result->isValid() && result->rootFolder()) {
        root = result->rootFolder();
        if (!result->isDirty()) {
            root->markIconStateClean();
        }
    } else {
        root = _emptyRootFolder();
    }
    if (_sortsIconsAlphabetically) {
        root->sort();
    }
    _placeMissingIcons(*root);
    _moveNestedFoldersToRoot(*root);
    root->compactLists();
    return root;
}

std::shared_ptr<KSRootFolder> KSIconModel::_emptyRootFolder() const {
    const std::shared_ptr<KSIconModelDelegate> delegate = this->delegate();
    return KSRootFolder::withMaxListCountMaxIconCountInLists(
        delegate ? delegate->maxListCountForFolders() : 1,
        delegate ? delegate->maxIconCountForListInFolderClass(KSIconModelFolderClass::RootFolder) : 1);
}

void KSIconModel::_placeMissingIcons(KSRootFolder& root) {
    const KSIconSet placed = root.leafIcons();
    std::vector<std::shared_ptr<KSIcon>> missing;
    for (const auto& [identifier, icon] : _leafIconsByIdentifier) {
        if (!placed.contains(icon) && isIconVisible(icon.get())) {
            missing.push_back(icon);
        }
    }
    std::stable_sort(missing.begin(), missing.end(), KSIconDisplayNameLess);
    std::vector<std::shared_ptr<KSIcon>> heldForFirstPage;
    for (const std::shared_ptr<KSIcon>& icon : missing) {
        std::optional<KSIndexPath> replace;
        std::optional<KSIndexPath> path = _indexPathInRootFolderForNewIcon(root, icon, nullptr, &replace);
        const bool firstPageIcon = _isFirstPageIcon(*icon);
        if (!path) {
            if (firstPageIcon) {
                heldForFirstPage.push_back(icon);
            } else {
                icon->purgeCachedImages();
            }
            continue;
        }
        if (firstPageIcon && !path->empty() && path->front() != 0) {
            heldForFirstPage.push_back(icon);
        } else if (replace) {
            root.placeIconAtIndexPath(icon, *path);
        } else {
            root.insertIconAtIndexPath(icon, *path);
        }
    }
    if (!heldForFirstPage.empty()) {
        root.placeIconsOnFirstPage(heldForFirstPage);
    }
}

void KSIconModel::_moveNestedFoldersToRoot(KSRootFolder& root) {
    for (const std::shared_ptr<KSIcon>& outer : root.folderIcons()) {
        const std::shared_ptr<KSFolder> folder = outer->folder();
        if (!folder) {
            continue;
        }
        bool moved = false;
        for (const std::shared_ptr<KSIconListModel>& list : folder->lists()) {
            for (const std::shared_ptr<KSIcon>& inner : list->icons()) {
                if (inner && inner->isFolderIcon()) {
                    list->removeIcon(inner.get());
                    root.addIcon(inner);
                    moved = true;
                }
            }
        }
        if (moved) {
            folder->compactIconsAndLists();
        }
    }
}

bool KSIconModel::_isFirstPageIcon(const KSIcon& icon) const {
    const std::optional<std::string> identifier = icon.leafIdentifier();
    return identifier && _applicationDataSource &&
           _applicationDataSource->firstPageLeafIdentifiers().contains(*identifier);
}

// ---- Placing new icons

std::optional<KSIndexPath> KSIconModel::indexPathForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(
    const std::shared_ptr<KSIcon>& icon, bool* isDesignatedLocation, std::optional<KSIndexPath>* replace) {
    return _rootFolder ? _indexPathInRootFolderForNewIcon(*_rootFolder, icon, isDesignatedLocation, replace)
                       : std::nullopt;
}

std::optional<KSIndexPath> KSIconModel::_indexPathInRootFolderForNewIcon(KSRootFolder& root,
                                                                         const std::shared_ptr<KSIcon>& icon,
                                                                         bool* isDesignatedLocation,
                                                                         std::optional<KSIndexPath>* replace) {
    auto answer = [&](std::optional<KSIndexPath> path, bool designated, bool replaces) {
        if (isDesignatedLocation) {
            *isDesignatedLocation = designated;
        }
        if (replace) {
            *replace = replaces ? path : std::nullopt;
        }
        return path;
    };
    if (icon->isDownloadingIcon()) {
        if (const std::optional<std::string> bundle = icon->applicationBundleID()) {
            if (std::optional<KSIndexPath> path = root.indexPathForNodeIdentifier(*bundle)) {
                removeIconForIdentifier(*bundle);
                return answer(path, true, true);
            }
        }
    }
    if (const std::optional<std::string> identifier = icon->leafIdentifier()) {
        if (std::optional<KSIndexPath> path = root.indexPathForNodeIdentifier(*identifier)) {
            return answer(path, true, true);
        }
    }
    if (!icon->isDownloadingIcon()) {
        if (const std::shared_ptr<KSIconModelDelegate> delegate = this->delegate()) {
            if (std::optional<KSIndexPath> path =
                    delegate->iconModelCustomInsertionIndexPathForIconInRootFolder(*this, *icon, root)) {
                return answer(path, true, false);
            }
        }
        if (std::optional<KSIndexPath> path = _platformIndexPathInRootFolder(root, *icon)) {
            return answer(path, true, false);
        }
    }
    const bool avoidFirstPage = _applicationDataSource &&
                                !_applicationDataSource->firstPageLeafIdentifiers().empty() &&
                                !_isFirstPageIcon(*icon);
    return answer(root.indexPathForFirstFreeSlotAvoidingFirstList(avoidFirstPage), false, false);
}

std::optional<KSIndexPath> KSIconModel::indexPathForIconInPlatformState(const KSIcon& icon) const {
    std::optional<std::string> identifier = icon.leafIdentifier();
    if (const auto* applicationIcon = dynamic_cast<const KSApplicationIcon*>(&icon)) {
        if (const std::optional<std::string>& masquerade = applicationIcon->masqueradeIdentifier()) {
            const std::shared_ptr<KSLeafIcon> shown = prioritizedMasqueradeIconForIdentifier(*masquerade);
            if (!shown || shown.get() != &icon) {
                return std::nullopt;
            }
            identifier = masquerade;
        }
    }
    return identifier ? KSIconStateArchiver::indexPathForLeafIdentifierInArchive(*identifier, _defaultIconState())
                      : std::nullopt;
}

std::optional<KSIndexPath> KSIconModel::_platformIndexPathInRootFolder(KSRootFolder& root, const KSIcon& icon) const {
    std::optional<KSIndexPath> path = indexPathForIconInPlatformState(icon);
    if (!path || path->size() < 2) {
        return std::nullopt;
    }
    const std::shared_ptr<KSIconListModel> page = root.listAtIndex(path->front());
    if (!page) {
        if (path->front() == KSDockListIndex || root.listCount() >= root.maxListCount()) {
            return std::nullopt;
        }
        root.addEmptyList();
        return KSIndexPath{root.listCount() - 1, 0};
    }
    if (page->firstFreeSlotIndex() == KSNotFound || !page->allowsAddingIcon(icon)) {
        return std::nullopt;
    }
    if (path->size() > 2) {
        return KSIndexPath{path->front(), page->firstFreeSlotIndex()};
    }
    return KSIndexPath{path->front(), std::min((*path)[1], page->numberOfIcons())};
}

// ---- Saving

void KSIconModel::saveIconStateIfNeeded() {
    if (_rootFolder && _rootFolder->isIconStateDirty()) {
        _saveIconState();
    }
}

void KSIconModel::_saveIconState() {
    const std::shared_ptr<KSIconModelDelegate> delegate = this->delegate();
    if (!_rootFolder || !_store || (delegate && !delegate->canSaveIconState(*this))) {
        return;
    }
    KSIconModelStoreError error;
    if (_store->saveCurrentIconStateError(KSIconStateArchiver::archiveRootFolderInModelMetadata(*this, iconModelMetadata()),
                                          &error)) {
        KSLogIcon().info("%@: current icon state saved", description());
        _rootFolder->markIconStateClean();
        if (delegate) {
            delegate->didSaveIconState(*this);
        }
    } else {
        KSLogIcon().error("%@: unable to save current icon state: %{public}@", description(), error.underlyingError);
    }
}

void KSIconModel::_saveDesiredIconState() {
    if (!_store) {
        return;
    }
    KSIconModelStoreError error;
    if (_store->saveDesiredIconStateError(_desiredIconState, &error)) {
        KSLogIcon().info("%@: desired icon state saved", description());
    } else {
        KSLogIcon().error("%@: unable to save desired icon state: %@", description(), error.underlyingError);
    }
}

void KSIconModel::deleteIconState() {
    if (!_store) {
        return;
    }
    KSIconModelStoreError error;
    if (_store->deleteCurrentIconState(&error)) {
        KSLogIcon().info("%@: deleted current icon state", description());
        if (const std::shared_ptr<KSIconModelDelegate> delegate = this->delegate()) {
            delegate->didDeleteIconState(*this);
        }
    } else {
        KSLogIcon().error("%@: unable to delete current icon state: %@", description(), error.underlyingError);
    }
}

void KSIconModel::clearDesiredIconState() {
    if (!hasDesiredIconState()) {
        return;
    }
    KSIconModelStoreError error;
    if (!_store || _store->deleteDesiredIconState(&error)) {
        KSLogIcon().info("%@: deleted desired icon state", description());
    } else {
        KSLogIcon().error("%@: unable to delete desired icon state: %{public}@", description(), error.underlyingError);
    }
    _forgetDesiredIconState();
}

void KSIconModel::clearDesiredIconStateIfPossible() {
    if (!hasDesiredIconState()) {
        return;
    }
    if (!_desiredIconStateFlattened) {
        _desiredIconStateFlattened = KSIconStateArchiver::leafIdentifiersFromArchive(_desiredIconState);
    }
    std::set<std::string> registered;
    for (const auto& [identifier, icon] : _leafIconsByIdentifier) {
        const auto* applicationIcon = dynamic_cast<const KSApplicationIcon*>(icon.get());
        registered.insert(applicationIcon && applicationIcon->masqueradeIdentifier()
                              ? *applicationIcon->masqueradeIdentifier()
                              : identifier);
    }
    if (std::all_of(_desiredIconStateFlattened->begin(), _desiredIconStateFlattened->end(),
                    [&](const std::string& identifier) { return registered.contains(identifier); })) {
        clearDesiredIconState();
    }
}

// ---- Sync-host exchange

Value KSIconModel::exportState(bool currentVariant) const {
    Value state = KSIconStateArchiver::tunevaleRepresentationFromRootArchivePreSummelPendingIconSource(
        KSIconStateArchiver::archiveRootFolderInModelMetadata(*this, iconModelMetadata()), !currentVariant, false, *this);
    KSLogIcon().info("%@: exported state: %@", description(), state);
    return state;
}

std::vector<std::string> KSIconModel::exportFlattenedState() const {
    return KSIconStateArchiver::leafIdentifiersFromArchive(
        KSIconStateArchiver::archiveRootFolderInModelMetadata(*this, iconModelMetadata()));
}

bool KSIconModel::importState(const Value& representation) {
    const bool wellFormed =
        representation.isArray() && representation.count() > 0 &&
        std::all_of(representation.arrayValue().begin(), representation.arrayValue().end(),
                    [](const Value& list) { return list.isArray(); });
    bool defective = true;
    const Value archive =
        wellFormed ? KSIconStateArchiver::modernizeRootArchive(
                         KSIconStateArchiver::rootArchiveFromTunevaleRepresentation(representation), &defective)
                   : Value();
    if (defective || KSIconStateArchiver::leafIdentifiersFromArchive(archive).empty()) {
        KSLogIcon().error("%@: refused to import a malformed or empty icon state: %@", description(), representation);
        return false;
    }
    clearDesiredIconState();
    _setDesiredIconState(archive, StateSource::Imported);
    _saveDesiredIconState();
    KSLogIcon().info("%@: icon state imported: %@", description(), archive);
    return true;
}

void KSIconModel::importDesiredIconState(const Value& archive) {
    _setDesiredIconState(KSIconStateArchiver::modernizeRootArchive(archive), StateSource::Imported);
    _saveDesiredIconState();
}
