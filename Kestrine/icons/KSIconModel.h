#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "icons/KSIcon.h"
#include "icons/KSIconIndexPath.h"
#include "icons/KSIconModelApplicationDataSource.h"
#include "icons/KSIconModelDelegate.h"
#include "icons/KSIconModelStore.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class KSApplication;
class KSApplicationPlaceholder;
class KSBookmarkIcon;
class KSDownloadingIcon;
class KSLeafIcon;
class KSRootFolder;
class TKWebClip;

// The home screen's data model, free of views: the registry of leaf icons
// (one per installed application, web clip and download) and the root
// folder they are laid out in. It lays the root folder out from the icon
// state its store keeps, places icons the state does not mention, saves the
// layout back, decides which icons are visible and exchanges the layout
// with a sync host.
//
// The layout is the user's own work, so a state that cannot be used is set
// aside in the store (never deleted), and the model falls back to the other
// stored state, then to the copies kept before the last saves, and only then
// to the default layout. Icons that restrictions hide keep their cells in the
// saved state, so that they come back to their places when shown again.
// Main thread only.
class KSIconModel : public Object {
public:
    static constexpr const char* KSIconModelWillReloadIconsNotification = "KSIconModelWillReloadIconsNotification";
    static constexpr const char* KSIconModelDidReloadIconsNotification = "KSIconModelDidReloadIconsNotification";
    static constexpr const char* KSIconModelDidAddIconNotification = "KSIconModelDidAddIconNotification";
    static constexpr const char* KSIconModelDidReplaceIconNotification = "KSIconModelDidReplaceIconNotification";
    static constexpr const char* KSIconModelWillRemoveIconNotification = "KSIconModelWillRemoveIconNotification";
    static constexpr const char* KSIconModelWillLayoutIconStateNotification =
        "KSIconModelWillLayoutIconStateNotification";
    static constexpr const char* KSIconModelDidLayoutIconStateNotification = "KSIconModelDidLayoutIconStateNotification";
    static constexpr const char* KSIconModelVisibilityDidChangeNotification =
        "KSIconModelVisibilityDidChangeNotification";
    static constexpr const char* KSIconModelIconsToShowKey = "KSIconModelIconsToShowKey";
    static constexpr const char* KSIconModelIconsToHideKey = "KSIconModelIconsToHideKey";
    static constexpr const char* kWebAppHiddenTag = "com.orvane.webapp";
    // Posted by the shell when the user's language or region changes.
    static constexpr const char* KSCurrentLocaleDidChangeNotification = "KSCurrentLocaleDidChangeNotification";

    using LeafIconMap = std::map<std::string, std::shared_ptr<KSLeafIcon>>;
    using MasqueradeTable = std::map<std::string, std::set<std::string>>;

    // Observes locale changes until destroyed.
    KSIconModel(std::shared_ptr<KSIconModelStore> store, std::shared_ptr<KSIconModelApplicationDataSource> dataSource);
    ~KSIconModel() override;

    const std::shared_ptr<KSIconModelStore>& store() const { return _store; }
    const std::shared_ptr<KSIconModelApplicationDataSource>& applicationDataSource() const {
        return _applicationDataSource;
    }
    std::shared_ptr<KSIconModelDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSIconModelDelegate>& delegate) { _delegate = delegate; }
    bool sortsIconsAlphabetically() const { return _sortsIconsAlphabetically; }
    void setSortsIconsAlphabetically(bool sorts) { _sortsIconsAlphabetically = sorts; }
    const std::shared_ptr<KSRootFolder>& rootFolder() const { return _rootFolder; }
    std::string description() const override;

    // Registry.
    void loadAllIcons();
    void addIcon(const std::shared_ptr<KSLeafIcon>& icon);
    void removeIcon(const std::shared_ptr<KSIcon>& icon);
    void removeIconForIdentifier(const std::string& identifier);
    void addIconForApplication(const std::shared_ptr<KSApplication>& application);
    std::shared_ptr<KSBookmarkIcon> addBookmarkIconForWebClip(std::shared_ptr<TKWebClip> webClip);
    // The downloading icon of the placeholder's application, registered when
    // there was none; null when the delegate allows none.
    std::shared_ptr<KSDownloadingIcon>
    addDownloadingIconForDownload(const std::shared_ptr<KSApplicationPlaceholder>& placeholder);
    // The icon registered under `identifier` when it is a downloading icon,
    // registering one (without a placeholder) when nothing was.
    std::shared_ptr<KSDownloadingIcon> addDownloadingIconForBundleIDWithIdentifier(const std::string& bundleIdentifier,
                                                                                 const std::string& identifier);
    const LeafIconMap& leafIconsByIdentifier() const { return _leafIconsByIdentifier; }
    void setLeafIconsByIdentifier(LeafIconMap icons) { _leafIconsByIdentifier = std::move(icons); }
    const MasqueradeTable& leafIdentifiersForMasqueradeIdentifier() const {
        return _leafIdentifiersForMasqueradeIdentifier;
    }
    void setLeafIdentifiersForMasqueradeIdentifier(MasqueradeTable table) {
        _leafIdentifiersForMasqueradeIdentifier = std::move(table);
    }

    // Lookups.
    std::shared_ptr<KSLeafIcon> leafIconForIdentifier(const std::string& identifier) const;
    std::shared_ptr<KSLeafIcon> applicationIconForBundleIdentifier(const std::string& bundleIdentifier) const;
    std::shared_ptr<KSLeafIcon> bookmarkIconForWebClipIdentifier(const std::string& identifier) const;
    std::shared_ptr<KSLeafIcon> downloadingIconForBundleIdentifier(const std::string& bundleIdentifier) const;
    std::shared_ptr<KSLeafIcon> expectedIconForDisplayIdentifier(const std::string& identifier) const;
    std::vector<std::shared_ptr<KSLeafIcon>> leafIcons() const;
    std::vector<std::string> visibleIconIdentifiers() const;
    bool isMasqueradedLeafIdentifier(const std::string& identifier) const;
    // Among the group's visible application icons, the one whose bundle identifier sorts first.
    std::shared_ptr<KSLeafIcon> prioritizedMasqueradeIconForIdentifier(const std::string& identifier) const;
    std::shared_ptr<KSApplication> applicationWithBundleIdentifier(const std::string& bundleIdentifier);
    std::map<std::string, std::shared_ptr<KSApplicationPlaceholder>> placeholdersByDisplayID();

    // Visibility.
    virtual bool isIconVisible(const KSIcon* icon) const;
    void setVisibilityOfIconsWithVisibleTagsHiddenTags(std::set<std::string> visibleTags,
                                                       std::set<std::string> hiddenTags);

    // Layout and icon state.
    // The desired icon state, loaded first when there is none.
    Value iconState();
    void layout();
    bool hasDesiredIconState() const { return !_desiredIconState.isNull(); }
    void clearDesiredIconState();
    void clearDesiredIconStateIfPossible();
    void saveIconStateIfNeeded();
    // Why the layout could not be kept when a save was last tried; nothing
    // once one has succeeded. While it is set and the layout has changed
    // since, the layout on the disk is not the one shown.
    const std::optional<std::string>& iconStateSaveError() const { return _iconStateSaveError; }
    void deleteIconState();
    // Where an icon new to the layout goes in the root folder.
    std::optional<KSIndexPath> indexPathForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(
        const std::shared_ptr<KSIcon>& icon, bool* isDesignatedLocation,
        std::optional<KSIndexPath>* replaceExistingIconAtIndexPath);
    std::optional<KSIndexPath> indexPathForIconInPlatformState(const KSIcon& icon) const;
    virtual Value iconModelMetadata() const { return Value(); }
    virtual void didUnarchiveMetadata(const Value&) {}

    // Sync-host exchange. `currentVariant` false gives the older form of rows.
    Value exportState(bool currentVariant) const;
    // The layout the desired state would give (identifiers still missing kept
    // when `includeMissingIcons`), else the live one.
    Value exportPendingStateIncludeMissingIcons(bool currentVariant, bool includeMissingIcons);
    // The leaf identifiers, dock first, of the pending layout when `pending`
    // and there is one, else of the live layout.
    std::vector<std::string> exportFlattenedStateIncludeMissingIcons(bool pending, bool includeMissingIcons);
    // The root archive a layout of `state` would produce, worked out on a
    // throw-away model in memory: nothing live or stored changes.
    Value forecastedLayoutForIconStateIncludeMissingIcons(const Value& state, bool includeMissingIcons);
    // A sync-host layout becomes the desired state; false (nothing changed) for
    // anything that is not a well-formed layout naming at least one icon.
    virtual bool importState(const Value& representation);
    void importDesiredIconState(const Value& archive);

    // Every registered icon and every icon of the tree hears of it once.
    void localeChanged();

private:
    // Where the desired state came from, so that an unusable one is set aside in the right place.
    enum class StateSource { None, StoredDesired, StoredCurrent, Default, Imported };

    void _post(const char* name, Value userInfo = Value());
    Value _iconState();
    Value _loadUsableStoredState(StateSource source);
    Value _defaultIconState() const;
    void _setDesiredIconState(Value state, StateSource source);
    void _forgetDesiredIconState();
    void _replaceAppIconsWithDownloadingIcons();
    std::shared_ptr<KSRootFolder> _unarchiveRootFolder();
    std::shared_ptr<KSRootFolder> _emptyRootFolder() const;
    void _placeMissingIcons(KSRootFolder& root);
    void _moveNestedFoldersToRoot(KSRootFolder& root);
    std::optional<KSIndexPath> _indexPathInRootFolderForNewIcon(KSRootFolder& root, const std::shared_ptr<KSIcon>& icon,
                                                                bool* isDesignatedLocation,
                                                                std::optional<KSIndexPath>* replace);
    // `path` (an archive path) as a place in `root`: nil when its page is full or refuses the icon.
    std::optional<KSIndexPath> _adjustedIndexPathInRootFolder(KSRootFolder& root, const KSIcon& icon,
                                                              std::optional<KSIndexPath> path) const;
    std::optional<KSIndexPath> _alphabeticalIndexPathInRootFolder(KSRootFolder& root, const KSIcon& icon) const;
    std::optional<KSIndexPath> _keptIndexPathForHiddenIcon(const KSIcon& icon) const;
    void _noteHiddenIconPositionsInArchive(const Value& archive);
    // The archive written to the store: the live layout with the cells of
    // icons hidden by restrictions put back where they were.
    Value _archiveForSaving() const;
    Value _liveArchive() const;
    bool _isFirstPageIcon(const KSIcon& icon) const;
    bool _canAddDownloadingIconForBundleID(const std::string& bundleIdentifier);
    // A registered icon, or a masquerade group, that the visibility rules hide.
    bool _isHiddenRegisteredIdentifier(const std::string& identifier) const;
    void _saveIconState();
    void _saveDesiredIconState();

    std::shared_ptr<KSRootFolder> _rootFolder;
    LeafIconMap _leafIconsByIdentifier;
    MasqueradeTable _leafIdentifiersForMasqueradeIdentifier;
    // Where each registered icon that restrictions hide stood in the state
    // last laid out, so that saving keeps its place for when it shows again.
    std::map<std::string, KSIndexPath> _hiddenIconPositions;
    std::shared_ptr<Object> _localeObservation;
    Value _desiredIconState;
    StateSource _desiredIconStateSource = StateSource::None;
    std::optional<std::vector<std::string>> _desiredIconStateFlattened;
    std::set<std::string> _visibleIconTags;
    std::set<std::string> _hiddenIconTags;
    bool _tagsHaveBeenSet = false;
    std::shared_ptr<KSIconModelStore> _store;
    std::optional<std::string> _iconStateSaveError;
    std::shared_ptr<KSIconModelApplicationDataSource> _applicationDataSource;
    std::weak_ptr<KSIconModelDelegate> _delegate;
    bool _sortsIconsAlphabetically = false;
};
