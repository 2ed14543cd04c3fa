/*
 * Keeps a registry of leaf icons by identifier and turns a stored, imported or default layout
 * archive into the root folder. loadAllIcons fills the registry; layout then obtains a desired
 * state, unarchives it against the registry, finds room for visible icons the archive lacks and
 * saves the result. The desired state is held until the identifiers it names are registered.
 * Positions of icons hidden by tags are kept apart from the root folder and put back into the
 * archive on saving. Export and import translate between these archives and a sync host's form.
 */
#include "icons/KSIconModel.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationPlaceholder.h"
#include "base/KSLog.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSApplicationIconClass.h"
#include "icons/KSBookmark.h"
#include "icons/KSBookmarkIcon.h"
#include "icons/KSDownloadingIcon.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSIconModelMemoryStore.h"
#include "icons/KSIconStateArchiver.h"
#include "icons/KSIconStateUnarchiveResult.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSRootFolder.h"
#include "toolkit/TKWebClip.h"
#include "welkin/WKAppLibraryLogger.h"

#include <algorithm>
#include <unordered_set>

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

// Duplicate identifiers collapse here, so the result answers membership only, not order or count.
std::unordered_set<std::string> identifierSet(const Value& archive) {
    const std::vector<std::string> identifiers = KSIconStateArchiver::leafIdentifiersFromArchive(archive);
    return {identifiers.begin(), identifiers.end()};
}

// Puts `identifier` back into `archive` at `path` (an archive path), as near
// as the archive now allows: a folder that is gone gives its page, a cell
// index past the end the end of the list, a page that is gone a new page.
void insertCellAtArchivePath(Value& archive, const KSIndexPath& path, const std::string& identifier) {
    Value* node = &archive;
    // A path is read in pairs of list index and cell index, one pair for each folder depth. With
    // {0, 4, 1, 2}, the first pass handles cell 4 of page 0, and the second cell 2 of list 1
    // inside the folder found there. A path shorter than two entries inserts nothing.
    for (std::size_t level = 0; level + 1 < path.size(); level += 2) {
        const std::size_t listIndex = path[level];
        const std::size_t cellIndex = path[level + 1];
        Value* list = nullptr;
        // The dock is told apart at the outermost level only, and ahead of the page branch, which
        // would otherwise take KSDockListIndex for a page number and pad up to it.
        if (level == 0 && listIndex == KSDockListIndex) {
            list = &node->mutableDictionary()["buttonBar"];
        } else {
            Value::Array& pages = node->mutableDictionary()["iconLists"].mutableArray();
            // Index 4 in an archive of two pages adds three empty ones, for a total of five.
            while (pages.size() <= listIndex) {
                pages.emplace_back(Value::Array());
            }
            // Taken after the padding, because growing the array can move the pages already in it.
            list = &pages[listIndex];
        }
        Value::Array& cells = list->mutableArray();
        const std::size_t position = std::min(cellIndex, cells.size());
        // Goes deeper only when the path has another pair and the cell is still a folder.
        // Otherwise the identifier lands in this list: {0, 4, 1, 2} with a plain icon at cell 4 is
        // inserted at cell 4 of page 0.
        if (level + 2 < path.size() && position < cells.size() && cells[position].isDictionary() &&
            cells[position]["iconLists"].isArray()) {
            node = &cells[position];
            continue;
        }
        // Pushes the cell at this position and those after it back by one, so nothing already in
        // the list is overwritten.
        cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(position), Value(identifier));
        return;
    }
}

} // namespace

// A null data source is accepted: no applications are registered then, and the default state
// becomes an empty layout.
KSIconModel::KSIconModel(std::shared_ptr<KSIconModelStore> store,
                         std::shared_ptr<KSIconModelApplicationDataSource> dataSource)
    : _store(std::move(store)), _applicationDataSource(std::move(dataSource)) {
    // Main thread only, and the observation ends with the model, so the block never outlives `this`.
    _localeObservation = NotificationCenter::defaultCenter()->addObserverForName(
        KSCurrentLocaleDidChangeNotification, nullptr, nullptr, [this](const Notification&) { localeChanged(); });
}

KSIconModel::~KSIconModel() {
    NotificationCenter::defaultCenter()->removeObserver(_localeObservation);
}

std::string KSIconModel::description() const {
    return "<KSIconModel: " + std::to_string(_leafIconsByIdentifier.size()) + " icons; sortsIconsAlphabetically = " +
           (_sortsIconsAlphabetically ? "YES" : "NO") + ">";
}

// The model itself is the sender, obtained through sharedFromThis, so it has to be owned by a
// shared_ptr before anything is posted. The constructor could not call this.
void KSIconModel::_post(const char* name, Value userInfo) {
    NotificationCenter::defaultCenter()->post(name, sharedFromThis<KSIconModel>(), std::move(userInfo));
}

// ---- Registry

void KSIconModel::loadAllIcons() {
    _post(KSIconModelWillReloadIconsNotification);
    // Observers of the will-reload notification still see the old registry. The two maps are
    // cleared together because the second names members of the first.
    _leafIconsByIdentifier.clear();
    _leafIdentifiersForMasqueradeIdentifier.clear();
    if (const std::shared_ptr<KSIconModelDelegate> delegate = this->delegate()) {
        // Web clips need the delegate's approval one by one, so without a delegate none is
        // registered. Applications, below, are added regardless.
        for (const std::shared_ptr<TKWebClip>& webClip : TKWebClip::installedWebClips()) {
            if (delegate->canAddWebClip(*webClip)) {
                addBookmarkIconForWebClip(webClip);
            }
        }
    }
    if (_applicationDataSource) {
        for (const std::shared_ptr<KSApplication>& application : _applicationDataSource->allApplications()) {
            addIconForApplication(application);
        }
    }
    // An application being downloaded is shown by its downloading icon alone.
    for (const auto& [identifier, placeholder] : placeholdersByDisplayID()) {
        // Runs after the applications are in, since an application icon has to be registered
        // before it can be removed. When the delegate refuses the download, no icon comes back and
        // the application icon stays.
        if (const std::shared_ptr<KSDownloadingIcon> icon = addDownloadingIconForDownload(placeholder)) {
            if (const std::optional<std::string> bundle = icon->applicationBundleID()) {
                removeIconForIdentifier(*bundle);
            }
        }
    }
    _post(KSIconModelDidReloadIconsNotification);
}

// Registers the icon under its leaf identifier, in place of whatever was there; an icon without an
// identifier is ignored. Posts did-add for a new identifier, did-replace for a different object,
// and nothing when the same object is registered again.
void KSIconModel::addIcon(const std::shared_ptr<KSLeafIcon>& icon) {
    const std::optional<std::string> identifier = icon ? icon->leafIdentifier() : std::nullopt;
    if (!identifier) {
        return;
    }
    std::shared_ptr<KSLeafIcon>& slot = _leafIconsByIdentifier[*identifier];
    // A copy, not a reference: the slot is overwritten next, while the old icon is still needed
    // for the masquerade clean-up and the choice of notification.
    const std::shared_ptr<KSLeafIcon> previous = slot;
    slot = icon;
    if (previous) {
        if (const auto masquerade = dynamic_cast<const KSApplicationIcon*>(previous.get());
            masquerade && masquerade->masqueradeIdentifier()) {
            // The old membership goes before the new one is added. In the other order, replacing
            // an icon by one with the same masquerade identifier would insert the member and then
            // erase it.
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

// Removal goes by identifier, so another icon object with the same leaf identifier removes the
// registered one. Icons that are not leaves are ignored.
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
    // Keeps the icon alive through the notification and the erasing. The notification goes out
    // first, while the icon can still be looked up.
    const std::shared_ptr<KSLeafIcon> icon = found->second;
    _post(KSIconModelWillRemoveIconNotification, Value{{"icon", std::static_pointer_cast<Object>(icon)}});
    // Sets that become empty stay in the map, which is why isMasqueradedLeafIdentifier also tests
    // for emptiness.
    for (auto& [masquerade, members] : _leafIdentifiersForMasqueradeIdentifier) {
        members.erase(identifier);
    }
    // Erased by key rather than through the iterator found above, since observers of the
    // notification may have changed the map meanwhile.
    _leafIconsByIdentifier.erase(identifier);
}

void KSIconModel::addIconForApplication(const std::shared_ptr<KSApplication>& application) {
    if (!application) {
        return;
    }
    const std::shared_ptr<KSApplicationIcon> icon = KSApplicationIconClass::iconForApplication(application);
    const std::shared_ptr<KSLeafIcon> existing = leafIconForIdentifier(icon->leafIdentifier().value_or(""));
    // An application icon already registered is kept, so adding the same application twice changes
    // nothing and posts nothing. Another kind of icon under that identifier is replaced.
    if (!existing || !existing->isApplicationIcon()) {
        addIcon(icon);
    }
}

std::shared_ptr<KSBookmarkIcon> KSIconModel::addBookmarkIconForWebClip(std::shared_ptr<TKWebClip> webClip) {
    if (!webClip) {
        return nullptr;
    }
    std::shared_ptr<KSBookmarkIcon> icon = KSBookmarkIcon::withBookmark(KSBookmark::bookmarkWithWebClip(std::move(webClip)));
    addIcon(icon);
    return icon;
}

// Without a delegate the answer is no. Otherwise the delegate is consulted twice: first to find
// the application, then to judge the result of that lookup.
bool KSIconModel::_canAddDownloadingIconForBundleID(const std::string& bundleIdentifier) {
    const std::shared_ptr<KSIconModelDelegate> delegate = this->delegate();
    return delegate && delegate->canAddDownloadingIconForApplication(applicationWithBundleIdentifier(bundleIdentifier));
}

std::shared_ptr<KSDownloadingIcon>
KSIconModel::addDownloadingIconForDownload(const std::shared_ptr<KSApplicationPlaceholder>& placeholder) {
    if (!placeholder || !_canAddDownloadingIconForBundleID(placeholder->applicationBundleID())) {
        return nullptr;
    }
    // A download already registered keeps its icon, so a repeated call returns the same object and
    // posts nothing, even for a different placeholder of the same bundle.
    if (auto existing =
            std::dynamic_pointer_cast<KSDownloadingIcon>(downloadingIconForBundleIdentifier(placeholder->applicationBundleID()))) {
        return existing;
    }
    std::shared_ptr<KSDownloadingIcon> icon = KSDownloadingIcon::withApplicationPlaceholder(placeholder);
    addIcon(icon);
    return icon;
}

std::shared_ptr<KSDownloadingIcon> KSIconModel::addDownloadingIconForBundleIDWithIdentifier(const std::string& bundleIdentifier,
                                                                                          const std::string& identifier) {
    if (identifier.empty()) {
        return nullptr;
    }
    // The delegate is asked only when the identifier is free. The lookup that follows covers both
    // cases: it gives the new icon or a downloading icon registered earlier, and null when the
    // delegate refused or another kind of icon holds the identifier.
    if (!leafIconForIdentifier(identifier) && _canAddDownloadingIconForBundleID(bundleIdentifier)) {
        addIcon(std::make_shared<KSDownloadingIcon>(identifier, bundleIdentifier));
    }
    return std::dynamic_pointer_cast<KSDownloadingIcon>(leafIconForIdentifier(identifier));
}

// ---- Lookups

std::shared_ptr<KSLeafIcon> KSIconModel::leafIconForIdentifier(const std::string& identifier) const {
    const auto found = _leafIconsByIdentifier.find(identifier);
    return found == _leafIconsByIdentifier.end() ? nullptr : found->second;
}

// Treats the bundle identifier as the leaf identifier; an icon of another kind under that key
// gives null.
std::shared_ptr<KSLeafIcon> KSIconModel::applicationIconForBundleIdentifier(const std::string& bundleIdentifier) const {
    std::shared_ptr<KSLeafIcon> icon = leafIconForIdentifier(bundleIdentifier);
    return icon && icon->isApplicationIcon() ? icon : nullptr;
}

std::shared_ptr<KSLeafIcon> KSIconModel::bookmarkIconForWebClipIdentifier(const std::string& identifier) const {
    std::shared_ptr<KSLeafIcon> icon = leafIconForIdentifier(identifier);
    return icon && icon->isBookmarkIcon() ? icon : nullptr;
}

std::shared_ptr<KSLeafIcon> KSIconModel::downloadingIconForBundleIdentifier(const std::string& bundleIdentifier) const {
    std::shared_ptr<KSLeafIcon> icon =
        leafIconForIdentifier(KSDownloadingIcon::leafIdentifierForApplicationPlaceholderBundleID(bundleIdentifier));
    // The bundle is compared as well as the kind, because
    // addDownloadingIconForBundleIDWithIdentifier lets a caller pair an identifier with a bundle
    // of its choice.
    return icon && icon->isDownloadingIcon() && icon->applicationBundleID() == bundleIdentifier ? icon : nullptr;
}

// The downloading icon wins over the icon registered under the identifier itself, which is only
// the fallback.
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
    // Of the visible application icons sharing the identifier, the one whose bundle identifier
    // sorts first wins. Between example.a and example.b the first is taken, unless it is hidden. A
    // missing bundle identifier counts as an empty string and sorts ahead of the others.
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

std::shared_ptr<KSApplication> KSIconModel::applicationWithBundleIdentifier(const std::string& bundleIdentifier) {
    const std::shared_ptr<KSIconModelDelegate> delegate = this->delegate();
    return delegate ? delegate->iconModelApplicationWithBundleIdentifier(*this, bundleIdentifier) : nullptr;
}

std::map<std::string, std::shared_ptr<KSApplicationPlaceholder>> KSIconModel::placeholdersByDisplayID() {
    const std::shared_ptr<KSIconModelDelegate> delegate = this->delegate();
    return delegate ? delegate->placeholdersByDisplayIDForIconModel(*this)
                    : std::map<std::string, std::shared_ptr<KSApplicationPlaceholder>>();
}

// ---- Visibility

bool KSIconModel::isIconVisible(const KSIcon* icon) const {
    if (!icon) {
        return false;
    }
    // A bundle identifier can itself stand in the hidden set, which hides that application
    // whatever its tags are.
    if (icon->isApplicationIcon() && icon->applicationBundleID() &&
        _hiddenIconTags.contains(*icon->applicationBundleID())) {
        return false;
    }
    if (icon->isBookmarkIcon() && _hiddenIconTags.contains(kWebAppHiddenTag)) {
        return false;
    }
    // An application shows only when every tag it carries is a visible one:
    // "hidden" never is, and an internal application's tag only while
    // internal applications are shown.
    const auto* applicationIcon = dynamic_cast<const KSApplicationIcon*>(icon);
    const auto application = applicationIcon ? applicationIcon->application() : nullptr;
    // An icon with no application behind it has no tags to test, so it counts as visible.
    if (!application) {
        return true;
    }
    // An application without tags passes, since all_of over nothing is true. With visible tags {a}
    // and hidden tags {b}, an application tagged a shows; one tagged a and b does not, and neither
    // does one tagged c, which is in neither set.
    return std::ranges::all_of(application->info()->tags(), [this](const std::string& tag) {
        return _visibleIconTags.contains(tag) && !_hiddenIconTags.contains(tag);
    });
}

void KSIconModel::setVisibilityOfIconsWithVisibleTagsHiddenTags(std::set<std::string> visibleTags,
                                                                std::set<std::string> hiddenTags) {
    // The first call goes through even with sets equal to the initial ones, so that observers hear
    // once that the tags are known.
    if (_tagsHaveBeenSet && visibleTags == _visibleIconTags && hiddenTags == _hiddenIconTags) {
        return;
    }
    // Visibility has to be sampled before the new tags are stored, as isIconVisible reads the
    // current sets.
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
    // The archive is read here, ahead of the notification below, while the icons to hide can still
    // be found in the root folder. Without a root folder there are no places to keep.
    if (!toHide.empty() && _rootFolder) {
        // The controller takes these icons off the pages; their places are kept for when they show again.
        const Value live = _liveArchive();
        for (const std::shared_ptr<KSIcon>& icon : toHide) {
            if (const std::optional<std::string> identifier = icon->leafIdentifier()) {
                if (std::optional<KSIndexPath> path = KSIconStateArchiver::indexPathForLeafIdentifierInArchive(*identifier, live)) {
                    _hiddenIconPositions[*identifier] = std::move(*path);
                }
            }
        }
    }
    // After the first call, a change of tags that alters no icon's visibility is stored without a
    // notification.
    if (!toShow.empty() || !toHide.empty() || !_tagsHaveBeenSet) {
        Value userInfo = Value(Value::Dictionary());
        if (!toShow.empty()) {
            userInfo.set(KSIconModelIconsToShowKey, iconsValue(toShow));
        }
        if (!toHide.empty()) {
            userInfo.set(KSIconModelIconsToHideKey, iconsValue(toHide));
        }
        // Set before posting, so that an observer calling back with the same tags returns early.
        _tagsHaveBeenSet = true;
        _post(KSIconModelVisibilityDidChangeNotification, std::move(userInfo));
    }
}

// ---- Getting the state to lay out

Value KSIconModel::iconState() {
    // Once loaded, the state is served from memory until it is forgotten, so repeated calls within
    // one layout agree without going back to the store.
    if (hasDesiredIconState()) {
        return _desiredIconState;
    }
    _iconState();
    KSLogIcon().info("%@: set desired icon state", description());
    return _desiredIconState;
}

// Tries the stored desired state, then the stored current one, then the platform default, and
// records which was used. The source matters later: it tells _unarchiveRootFolder which stored
// state to discard, and layout whether the state still needs saving as the desired one.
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

// A null Value means no store, nothing to read or nothing usable left, and makes _iconState move
// on to its next source.
Value KSIconModel::_loadUsableStoredState(StateSource source) {
    const bool desired = source == StateSource::StoredDesired;
    if (!_store) {
        return Value();
    }
    for (int attempt = 0; attempt < kMaximumLoadAttempts; ++attempt) {
        KSIconModelStoreError error;
        const Value stored = desired ? _store->loadDesiredIconState(&error) : _store->loadCurrentIconState(&error);
        if (stored.isNull()) {
            // A missing file only means that no such state is stored and is not logged; other read
            // errors are. Neither is retried.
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
        // Discarding is what lets the loop advance: without it the next pass would read the same
        // malformed state again.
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

// The flattened identifier list is derived from the state, so it is dropped with it. A stale list
// would make clearDesiredIconStateIfPossible judge the wrong layout.
void KSIconModel::_setDesiredIconState(Value state, StateSource source) {
    _desiredIconState = std::move(state);
    _desiredIconStateSource = source;
    _desiredIconStateFlattened.reset();
}

void KSIconModel::_forgetDesiredIconState() { _setDesiredIconState(Value(), StateSource::None); }

// ---- Laying out

void KSIconModel::layout() {
    // Sampled first, because iconState fills in a desired state when there is none. The flag
    // separates a state that was already waiting, such as an import, from one fetched just now.
    const bool hadDesiredState = hasDesiredIconState();
    iconState();
    if (_rootFolder && !_rootFolder->isEmpty()) {
        _replaceAppIconsWithDownloadingIcons();
    }
    // Posted while _rootFolder is still the old folder, so observers can read it before it is
    // replaced.
    _post(KSIconModelWillLayoutIconStateNotification);
    _rootFolder = _unarchiveRootFolder();
    // A state that was waiting is written even if the new folder is not dirty, since the stored
    // current state may still describe an earlier layout. One fetched in this call is written only
    // when the folder differs from it.
    if (hadDesiredState) {
        _saveIconState();
    } else {
        saveIconStateIfNeeded();
    }
    _post(KSIconModelDidLayoutIconStateNotification);
    clearDesiredIconStateIfPossible();
    // Reached when the state was fetched in this call and names icons that are not registered yet.
    // Taken from the stored current state or the default, it is saved as desired, so that the
    // places of the absent icons outlast this run. One that came from the stored desired state is
    // there already.
    if (!hadDesiredState && hasDesiredIconState() && _desiredIconStateSource != StateSource::StoredDesired) {
        _saveDesiredIconState();
    }
}

void KSIconModel::_replaceAppIconsWithDownloadingIcons() {
    // Icons of applications that went back to downloading since the last layout: their application is still
    // there, but the registry holds its downloading icon in their place.
    const auto placeholders = placeholdersByDisplayID();
    if (placeholders.empty()) {
        return;
    }
    // Keyed by bundle identifier, so that placeholders can be matched below. An icon is stale when
    // it sits in the root folder and has an application, but its identifier is gone from the
    // registry.
    std::map<std::string, std::shared_ptr<KSIcon>> staleIcons;
    for (const std::shared_ptr<KSIcon>& icon : _rootFolder->leafIcons()) {
        const std::optional<std::string> identifier = icon->leafIdentifier();
        const auto application = dynamic_cast<const KSApplicationIcon*>(icon.get());
        if (identifier && !_leafIconsByIdentifier.contains(*identifier) && application && application->application()) {
            staleIcons.emplace(application->application()->bundleIdentifier(), icon);
        }
    }
    if (staleIcons.empty()) {
        return;
    }
    std::vector<std::shared_ptr<KSIconListModel>> pagesLeft;
    bool swapped = false;
    for (const auto& [displayIdentifier, placeholder] : placeholders) {
        const auto stale = placeholder ? staleIcons.find(placeholder->applicationBundleID()) : staleIcons.end();
        if (stale == staleIcons.end()) {
            continue;
        }
        const std::string& bundleIdentifier = stale->first;
        // A swap needs the downloading icon to have a place in the root folder already; a
        // placeholder without one is passed over.
        const std::optional<KSIndexPath> downloadingPath = _rootFolder->indexPathForNodeIdentifier(
            KSDownloadingIcon::leafIdentifierForApplicationPlaceholderBundleID(bundleIdentifier));
        if (!downloadingPath) {
            continue;
        }
        KSApplicationController::logToInstallationLog(WKAppLibraryLogger::kInstallationLog, true, bundleIdentifier,
                                                      "App icon replaced with downloading icon from layout.");
        const std::shared_ptr<KSIcon> downloading = _rootFolder->iconAtIndexPath(*downloadingPath);
        if (std::shared_ptr<KSIconListModel> page = _rootFolder->listContainingIcon(downloading.get())) {
            pagesLeft.push_back(std::move(page));
        }
        _rootFolder->removeIconAtIndexPath(*downloadingPath);
        // Looked up after the removal, so that the path is right even if taking the downloading
        // icon out shifted the application icon.
        if (std::optional<KSIndexPath> appPath = _rootFolder->indexPathForIcon(*stale->second)) {
            _rootFolder->placeIconAtIndexPath(downloading, *appPath);
            swapped = true;
        }
        if (const std::optional<std::string> staleIdentifier = downloading->applicationBundleID()) {
            removeIconForIdentifier(*staleIdentifier);
        }
    }
    // Compaction waits until the loop is over, when no index path is in use any more.
    for (const std::shared_ptr<KSIconListModel>& page : pagesLeft) {
        page->compactIcons();
    }
    if (swapped) {
        saveIconStateIfNeeded();
    }
}

std::shared_ptr<KSRootFolder> KSIconModel::_unarchiveRootFolder() {
    std::shared_ptr<KSIconStateUnarchiveResult> result;
    Value archive;
    // Each failed pass forgets the state in memory and discards its stored copy, so that iconState
    // offers the next source. A corrupt desired state gives way to the stored current one, and
    // that to the default if it is corrupt too.
    for (int attempt = 0; attempt < kMaximumLoadAttempts; ++attempt) {
        archive = iconState();
        result = KSIconStateArchiver::unarchiveRootFolderFromArchiveWithIconSource(archive, *this);
        if (result->isValid() && result->rootFolder()) {
            break;
        }
        KSLogIcon().error("%@: icon state was corrupt; reverting to the default platform state", description());
        // Read before forgetting, which resets the source to None.
        const StateSource source = _desiredIconStateSource;
        _forgetDesiredIconState();
        // Nothing stands behind the default state, so the loop ends here and an empty root folder
        // is used below.
        if (source == StateSource::Default) {
            break;
        }
        // An import is saved as the desired state, so both sources discard the same stored copy.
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
        _noteHiddenIconPositionsInArchive(archive);
        root = result->rootFolder();
        // Marked before sorting and placing, so that this cannot wipe out a dirty mark those steps
        // leave behind.
        if (!result->isDirty()) {
            root->markIconStateClean();
        }
    } else {
        // The positions noted earlier belong to a layout that is not in use any more.
        _hiddenIconPositions.clear();
        root = _emptyRootFolder();
    }
    // Sorting comes before placing, because _alphabeticalIndexPathInRootFolder searches for its
    // insertion point among slots it takes to be in order.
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
    // Without a delegate the folder is given room for a single list of a single icon.
    return KSRootFolder::withMaxListCountMaxIconCountInLists(
        delegate ? delegate->maxListCountForFolders() : 1,
        delegate ? delegate->maxIconCountForListInFolderClass(KSIconModelFolderClass::RootFolder) : 1);
}

void KSIconModel::_placeMissingIcons(KSRootFolder& root) {
    const KSIconSet placed = root.leafIcons();
    // A separate list, since choosing a place for a downloading icon can remove the application's
    // icon from the registry, which must not happen while the registry is being iterated.
    std::vector<std::shared_ptr<KSIcon>> missing;
    for (const auto& [identifier, icon] : _leafIconsByIdentifier) {
        // A hidden icon keeps its registry entry but gets no place.
        if (!placed.contains(icon) && isIconVisible(icon.get())) {
            missing.push_back(icon);
        }
    }
    // The order decides who gets which slot, as each placement takes one the next icon might have
    // had. Equal names keep their registry order.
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
                // There was no room: the icon stays registered without a place in the layout.
                icon->purgeCachedImages();
            }
            continue;
        }
        // A first-page icon is not left on another page. It waits until the rest are in, and
        // placeIconsOnFirstPage then takes the held ones together.
        if (firstPageIcon && !path->empty() && path->front() != 0) {
            heldForFirstPage.push_back(icon);
        } else if (replace) {
            // The cell belongs to the icon this one stands for, so it is taken over instead of
            // being pushed back.
            root.placeIconAtIndexPath(icon, *path);
        } else {
            root.insertIconAtIndexPath(icon, *path);
        }
    }
    if (!heldForFirstPage.empty()) {
        root.placeIconsOnFirstPage(heldForFirstPage);
    }
}

// Folders are kept at the root level: one found inside another is taken out and added to the root.
// The outer folder is then compacted and, if it is left empty and may be removed, taken off its
// page.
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
        if (!moved) {
            continue;
        }
        folder->compactIconsAndLists();
        // A folder left empty is no folder: the next read would drop it anyway.
        if (folder->isEmpty() && folder->shouldRemoveWhenEmpty()) {
            if (const std::shared_ptr<KSIconListModel> list = root.listContainingIcon(outer.get())) {
                list->removeIcon(outer.get());
            }
        }
    }
}

// False for an icon without a leaf identifier, and when there is no data source to name first-page
// icons.
bool KSIconModel::_isFirstPageIcon(const KSIcon& icon) const {
    const std::optional<std::string> identifier = icon.leafIdentifier();
    return identifier && _applicationDataSource &&
           _applicationDataSource->firstPageLeafIdentifiers().contains(*identifier);
}

// ---- Placing new icons

std::optional<KSIndexPath> KSIconModel::indexPathForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(
    const std::shared_ptr<KSIcon>& icon, bool* isDesignatedLocation, std::optional<KSIndexPath>* replace) {
    // Without a root folder the answer is empty and neither out-parameter is written.
    return _rootFolder ? _indexPathInRootFolderForNewIcon(*_rootFolder, icon, isDesignatedLocation, replace)
                       : std::nullopt;
}

// Candidates in order of preference: the cell of the application a downloading icon stands for,
// the cell held under the icon's own identifier, the place kept while it was hidden, one chosen by
// the delegate, its place in the platform state, and finally a sorted or free slot. Besides
// answering, the search can remove an application icon from the registry and add an empty list to
// the root.
std::optional<KSIndexPath> KSIconModel::_indexPathInRootFolderForNewIcon(KSRootFolder& root,
                                                                         const std::shared_ptr<KSIcon>& icon,
                                                                         bool* isDesignatedLocation,
                                                                         std::optional<KSIndexPath>* replace) {
    // Both out-parameters are optional. The replace path is filled only when the cell found is to
    // be taken over; otherwise it is emptied.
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
                // The application gives up its registry entry here, while its cell in the root
                // folder stays until the caller puts the downloading icon there.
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
    // Downloading icons skip the kept, custom and platform places and go on to the sorted or free
    // slot.
    if (!icon->isDownloadingIcon()) {
        if (std::optional<KSIndexPath> path = _adjustedIndexPathInRootFolder(root, *icon, _keptIndexPathForHiddenIcon(*icon))) {
            return answer(path, true, false);
        }
        if (const std::shared_ptr<KSIconModelDelegate> delegate = this->delegate()) {
            if (std::optional<KSIndexPath> path =
                    delegate->iconModelCustomInsertionIndexPathForIconInRootFolder(*this, *icon, root)) {
                return answer(path, true, false);
            }
        }
        if (std::optional<KSIndexPath> path =
                _adjustedIndexPathInRootFolder(root, *icon, indexPathForIconInPlatformState(*icon))) {
            return answer(path, true, false);
        }
    }
    // From here on the place is merely where the icon fits, so it is not reported as designated.
    if (_sortsIconsAlphabetically) {
        return answer(_alphabeticalIndexPathInRootFolder(root, *icon), false, false);
    }
    // The first page is avoided only if the data source names icons for it and this is not one of
    // them. With an empty set, page 0 is open to newcomers.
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
            // Icons sharing a masquerade identifier share one place in the platform state, and
            // only the prioritized one may claim it. The others get no position, so two icons are
            // not sent to the same cell.
            if (!shown || shown.get() != &icon) {
                return std::nullopt;
            }
            identifier = masquerade;
        }
    }
    return identifier ? KSIconStateArchiver::indexPathForLeafIdentifierInArchive(*identifier, _defaultIconState())
                      : std::nullopt;
}

// Fits a path from an archive to the root folder as it is now. Gives nothing for a path shorter
// than two entries, or for a page that is full or does not take the icon. It can append a list to
// the root, so call it only when the icon is about to be placed.
std::optional<KSIndexPath> KSIconModel::_adjustedIndexPathInRootFolder(KSRootFolder& root, const KSIcon& icon,
                                                                       std::optional<KSIndexPath> path) const {
    if (!path || path->size() < 2) {
        return std::nullopt;
    }
    const std::shared_ptr<KSIconListModel> page = root.listAtIndex(path->front());
    if (!page) {
        // A missing dock is not created, and neither is a page beyond the maximum. Otherwise one
        // list is added, however far out the index lies: {6, 3} in a root of three lists becomes
        // {3, 0}.
        if (path->front() == KSDockListIndex || root.listCount() >= root.maxListCount()) {
            return std::nullopt;
        }
        root.addEmptyList();
        return KSIndexPath{root.listCount() - 1, 0};
    }
    if (page->firstFreeSlotIndex() == KSNotFound || !page->allowsAddingIcon(icon)) {
        return std::nullopt;
    }
    // The path leads into a folder, which is not followed; the first free slot of the outer page
    // is used instead. If that slot is 7, {0, 4, 0, 1} becomes {0, 7}.
    if (path->size() > 2) {
        return KSIndexPath{path->front(), page->firstFreeSlotIndex()};
    }
    // Capped at the end of the page's icons: cell 9 on a page of four becomes cell 4, while cell 2
    // stays.
    return KSIndexPath{path->front(), std::min((*path)[1], page->numberOfIcons())};
}

std::optional<KSIndexPath> KSIconModel::_alphabeticalIndexPathInRootFolder(KSRootFolder& root, const KSIcon& icon) const {
    std::vector<KSIndexPath> paths;
    std::vector<std::shared_ptr<KSIcon>> slots;
    root.enumerateAllIconsUsingBlock([&](const std::shared_ptr<KSIcon>& slot, const KSIndexPath& path, bool&) {
        slots.push_back(slot);
        paths.push_back(path);
    });
    // The first slot whose icon sorts after the new one; the slots are in sorted order already.
    const auto after = std::partition_point(slots.begin(), slots.end(), [&](const std::shared_ptr<KSIcon>& slot) {
        // An equal name does not count as sorting after, so the new icon follows others of the
        // same name. Among Calendar, Mail and Notes, Maps gets the place of Notes.
        return std::is_lteq(slot->localizedCompareDisplayNames(icon));
    });
    if (after != slots.end()) {
        return paths[static_cast<std::size_t>(after - slots.begin())];
    }
    return root.indexPathForFirstFreeSlotAvoidingFirstList(false);
}

// ---- Icons hidden by restrictions

std::optional<KSIndexPath> KSIconModel::_keptIndexPathForHiddenIcon(const KSIcon& icon) const {
    std::optional<std::string> identifier = icon.leafIdentifier();
    if (const auto* applicationIcon = dynamic_cast<const KSApplicationIcon*>(&icon);
        applicationIcon && applicationIcon->masqueradeIdentifier()) {
        identifier = applicationIcon->masqueradeIdentifier();
    }
    const auto found = identifier ? _hiddenIconPositions.find(*identifier) : _hiddenIconPositions.end();
    return found == _hiddenIconPositions.end() ? std::nullopt : std::optional<KSIndexPath>(found->second);
}

// A masquerade identifier counts as hidden only when none of its icons is visible. An identifier
// that is not registered gives false, so no place is held for a removed application.
bool KSIconModel::_isHiddenRegisteredIdentifier(const std::string& identifier) const {
    if (isMasqueradedLeafIdentifier(identifier)) {
        return !prioritizedMasqueradeIconForIdentifier(identifier);
    }
    const std::shared_ptr<KSLeafIcon> icon = leafIconForIdentifier(identifier);
    return icon && !isIconVisible(icon.get());
}

// Rebuilt from the archive being laid out, so positions noted for an earlier layout do not carry
// over.
void KSIconModel::_noteHiddenIconPositionsInArchive(const Value& archive) {
    _hiddenIconPositions.clear();
    for (const std::string& identifier : KSIconStateArchiver::leafIdentifiersFromArchive(archive)) {
        if (_isHiddenRegisteredIdentifier(identifier)) {
            if (std::optional<KSIndexPath> path = KSIconStateArchiver::indexPathForLeafIdentifierInArchive(identifier, archive)) {
                _hiddenIconPositions[identifier] = std::move(*path);
            }
        }
    }
}

// Describes the root folder as it stands; places of hidden icons are added by _archiveForSaving
// alone.
Value KSIconModel::_liveArchive() const {
    return KSIconStateArchiver::archiveRootFolderInModelMetadata(*this, iconModelMetadata());
}

Value KSIconModel::_archiveForSaving() const {
    Value archive = _liveArchive();
    const std::unordered_set<std::string> present = identifierSet(archive);
    std::vector<std::pair<KSIndexPath, std::string>> kept;
    for (const auto& [identifier, path] : _hiddenIconPositions) {
        // A position is used only while its icon is absent from the live archive, still registered
        // and still hidden. Without the first test, an identifier already laid out would appear
        // twice.
        if (!present.contains(identifier) && _isHiddenRegisteredIdentifier(identifier)) {
            kept.emplace_back(path, identifier);
        }
    }
    // In path order, so that each cell goes back among the neighbours it had.
    std::sort(kept.begin(), kept.end());
    // With A kept at cell 1 and B at cell 2 of a page now holding X and Y, A goes in first and
    // gives X, A, Y, then B gives X, A, B, Y. Taking B first would end in X, A, Y, B.
    for (const auto& [path, identifier] : kept) {
        insertCellAtArchivePath(archive, path, identifier);
    }
    return archive;
}

// ---- Saving

void KSIconModel::saveIconStateIfNeeded() {
    if (_rootFolder && _rootFolder->isIconStateDirty()) {
        _saveIconState();
    }
}

// When the delegate refuses, nothing is written and the dirty mark stays, so a later
// saveIconStateIfNeeded tries again.
void KSIconModel::_saveIconState() {
    const std::shared_ptr<KSIconModelDelegate> delegate = this->delegate();
    if (!_rootFolder || !_store || (delegate && !delegate->canSaveIconState(*this))) {
        return;
    }
    KSIconModelStoreError error;
    if (_store->saveCurrentIconStateError(_archiveForSaving(), &error)) {
        KSLogIcon().info("%@: current icon state saved", description());
        _iconStateSaveError.reset();
        // Cleared only after a successful write. After a failure the folder stays dirty, and the
        // error is held in _iconStateSaveError until a save succeeds.
        _rootFolder->markIconStateClean();
        if (delegate) {
            delegate->didSaveIconState(*this);
        }
    } else {
        KSLogIcon().error("%@: unable to save current icon state: %{public}@", description(), error.underlyingError);
        _iconStateSaveError = error.underlyingError;
    }
}

// A failure is only logged; the state in memory is not affected.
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

// Deletes the stored copy only: the root folder and a desired state in memory stay as they are.
// The delegate hears of it only on success.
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
    // Forgotten even when the stored copy could not be deleted, so the next iconState goes back to
    // the store.
    _forgetDesiredIconState();
}

// A desired state is kept while it names an identifier that is not registered. With A, B and C in
// the state and only A and B registered it stays; once C is added, the next call clears it. A
// state that names no icons is cleared at once.
void KSIconModel::clearDesiredIconStateIfPossible() {
    if (!hasDesiredIconState()) {
        return;
    }
    if (!_desiredIconStateFlattened) {
        // Flattened once for each state and reused by later calls, as only the registry changes
        // between them.
        _desiredIconStateFlattened = KSIconStateArchiver::leafIdentifiersFromArchive(_desiredIconState);
    }
    std::set<std::string> registered;
    for (const auto& [identifier, icon] : _leafIconsByIdentifier) {
        const auto* applicationIcon = dynamic_cast<const KSApplicationIcon*>(icon.get());
        // A masquerading icon counts under the identifier it shares, not under its own. Icons
        // hidden by tags count too, since registration alone is tested.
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
    // Exports the layout in use and ignores a desired state that is still waiting.
    Value state = KSIconStateArchiver::tunevaleRepresentationFromRootArchivePreSummelPendingIconSource(
        _liveArchive(), !currentVariant, false, *this);
    KSLogIcon().info("%@: exported state: %@", description(), state);
    return state;
}

Value KSIconModel::exportPendingStateIncludeMissingIcons(bool currentVariant, bool includeMissingIcons) {
    // A waiting desired state is exported as it would look once laid out against the registry, not
    // as the raw archive. Without one, the live layout is exported.
    const bool pending = hasDesiredIconState();
    const Value archive =
        pending ? forecastedLayoutForIconStateIncludeMissingIcons(_desiredIconState, includeMissingIcons) : _liveArchive();
    Value state = KSIconStateArchiver::tunevaleRepresentationFromRootArchivePreSummelPendingIconSource(
        archive, !currentVariant, pending, *this);
    KSLogIcon().info("%@: exported pending state: %@", description(), state);
    return state;
}

std::vector<std::string> KSIconModel::exportFlattenedStateIncludeMissingIcons(bool pending, bool includeMissingIcons) {
    std::vector<std::string> identifiers;
    if (pending && hasDesiredIconState()) {
        identifiers = KSIconStateArchiver::leafIdentifiersFromArchive(
            forecastedLayoutForIconStateIncludeMissingIcons(_desiredIconState, includeMissingIcons));
    }
    // Also reached when the forecast names no icons, so a pending export falls back to the live
    // layout.
    if (identifiers.empty()) {
        identifiers = KSIconStateArchiver::leafIdentifiersFromArchive(_liveArchive());
    }
    KSLogIcon().info("%@: exported flattened icon state: %@", description(), Value(Value::Array(identifiers.begin(), identifiers.end())));
    return identifiers;
}

Value KSIconModel::forecastedLayoutForIconStateIncludeMissingIcons(const Value& state, bool includeMissingIcons) {
    // The state goes into a temporary store as both the desired and the current one, so the
    // forecast loads from and saves to that store, and the model's own is not touched.
    const auto forecast =
        std::make_shared<KSIconModel>(std::make_shared<KSIconModelMemoryStore>(state, state), _applicationDataSource);
    forecast->setDelegate(delegate());
    LeafIconMap copies;
    for (const auto& [identifier, icon] : _leafIconsByIdentifier) {
        // Copies keep layout steps that change an icon, such as purging its cached images, away
        // from the registered ones.
        copies[identifier] = icon->copy();
    }
    KS_ASSERT(std::equal(copies.begin(), copies.end(), _leafIconsByIdentifier.begin(), _leafIconsByIdentifier.end(),
                         [](const auto& copy, const auto& original) {
                             return copy.first == original.first && copy.second->isEqual(*original.second);
                         }),
              "Copied leaf icon dictionaries should be logically equal to one another.");
    // Gives the layout an icon for identifiers the state names but the registry lacks, so that
    // they can appear in the forecast.
    if (includeMissingIcons) {
        for (const std::string& identifier :
             KSIconStateArchiver::leafIdentifiersFromArchive(KSIconStateArchiver::modernizeRootArchive(state))) {
            // A masquerade identifier stands for registered icons: a stand-in would be laid out twice.
            if (!copies.contains(identifier) && !isMasqueradedLeafIdentifier(identifier)) {
                copies[identifier] = std::make_shared<KSLeafIcon>(identifier, identifier);
            }
        }
    }
    forecast->setLeafIconsByIdentifier(std::move(copies));
    forecast->setLeafIdentifiersForMasqueradeIdentifier(_leafIdentifiersForMasqueradeIdentifier);
    forecast->_visibleIconTags = _visibleIconTags;
    forecast->_hiddenIconTags = _hiddenIconTags;
    forecast->_tagsHaveBeenSet = _tagsHaveBeenSet;
    // The registry, the masquerade map and the tags have to be in place by now, as layout reads
    // them. It posts the same notifications as an ordinary layout, with the forecast as sender.
    forecast->layout();
    return KSIconStateArchiver::archiveRootFolderInModelMetadata(*forecast, iconModelMetadata());
}

bool KSIconModel::importState(const Value& representation) {
    // Only a non-empty array of arrays is converted. Refusal comes before anything is changed, so
    // an existing desired state survives a bad import.
    const bool wellFormed =
        representation.isArray() && representation.count() > 0 &&
        std::all_of(representation.arrayValue().begin(), representation.arrayValue().end(),
                    [](const Value& list) { return list.isArray(); });
    // Starts out true, so that a representation failing the shape test is refused without being
    // converted.
    bool defective = true;
    const Value archive =
        wellFormed ? KSIconStateArchiver::modernizeRootArchive(
                         KSIconStateArchiver::rootArchiveFromTunevaleRepresentation(representation), &defective)
                   : Value();
    if (defective || KSIconStateArchiver::leafIdentifiersFromArchive(archive).empty()) {
        KSLogIcon().error("%@: refused to import a malformed or empty icon state: %@", description(), representation);
        return false;
    }
    // Has to come before the new state is set, because clearing forgets the state in memory and
    // would throw the import away.
    clearDesiredIconState();
    _setDesiredIconState(archive, StateSource::Imported);
    // Saved but not laid out: the import shows once layout runs, which finds it already waiting.
    _saveDesiredIconState();
    KSLogIcon().info("%@: icon state imported: %@", description(), archive);
    return true;
}

// Takes a root archive, not the sync host's form, applies no shape test and leaves an earlier
// stored state to be overwritten by the save.
void KSIconModel::importDesiredIconState(const Value& archive) {
    _setDesiredIconState(KSIconStateArchiver::modernizeRootArchive(archive), StateSource::Imported);
    _saveDesiredIconState();
}

// ---- Locale

void KSIconModel::localeChanged() {
    // Registered icons and those in the root folder overlap, and this set of addresses ensures
    // that each is told once. Neither source is enough alone: folder icons are not in the
    // registry, and a hidden icon may be missing from the root folder.
    std::unordered_set<const KSIcon*> told;
    auto tell = [&](const std::shared_ptr<KSIcon>& icon) {
        if (icon && told.insert(icon.get()).second) {
            icon->localeChanged();
        }
    };
    for (const auto& [identifier, icon] : _leafIconsByIdentifier) {
        tell(icon);
    }
    if (_rootFolder) {
        for (const std::shared_ptr<KSIcon>& icon : _rootFolder->allIcons()) {
            tell(icon);
        }
    }
}
