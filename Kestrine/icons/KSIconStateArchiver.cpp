/*
 * Turns the icon arrangement of a KSIconModel into a tree of plain Values and back: a folder
 * becomes a dictionary, a page or dock an array, a leaf icon a string. Writing descends from the
 * root folder through three mutually recursive functions. Reading follows the same shape in
 * Reader, whose steps share one KSIconStateUnarchiveResult holding the folder stack, the nesting
 * depth and the identifiers already placed. Modernizer brings older shapes to the form Reader
 * accepts, so it has to run before unarchiving such data. The remaining code searches a tree or
 * converts between it and the sync-host and DriveKit forms.
 */
#include "icons/KSIconStateArchiver.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationInfo.h"
#include "applications/KSWebApplication.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSBookmarkIcon.h"
#include "icons/KSDownloadingIcon.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconStateUnarchiveResult.h"
#include "icons/KSIconStrings.h"
#include "icons/KSPlaceholderIcon.h"
#include "icons/KSRootFolderWithDock.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "toolkit/TKWebClip.h"
#include "welkin/WKApplicationProfile.h"

#include <map>
#include <unordered_set>

namespace {

// These strings are part of the stored form. Writer and Reader look up the same constants, so
// changing one makes archives already written lose that entry when they are read.
constexpr const char* kIconListsKey = "iconLists";
constexpr const char* kButtonBarKey = "buttonBar";
constexpr const char* kMetadataKey = "metadata";
constexpr const char* kListTypeKey = "listType";
constexpr const char* kFolderListType = "folder";
constexpr const char* kDisplayNameKey = "displayName";
constexpr const char* kDefaultDisplayNameKey = "defaultDisplayName";
constexpr const char* kDisplayIdentifierKey = "displayIdentifier";
constexpr const char* kBundleIdentifierKey = "bundleIdentifier";
constexpr const char* kWebClipURLKey = "webClipURL";
constexpr const char* kBundleVersionKey = "bundleVersion";
constexpr const char* kIconModDateKey = "iconModDate";
constexpr std::string_view kFolderNamingStringTable = "FolderNaming";
constexpr const char* kIconMatrixKey = "iconMatrix";
// Passed as the interface orientation when _rows asks the delegate for the size of the grid.
constexpr int kPortrait = 1;

Logger& archiveLog() { return KSLogCommon(); }

// Only an application icon can carry a masquerade identifier here; for other kinds the result is
// empty, which callers take as "does not masquerade".
std::optional<std::string> masqueradeIdentifierOf(const KSIcon& icon) {
    const auto* applicationIcon = dynamic_cast<const KSApplicationIcon*>(&icon);
    return applicationIcon ? applicationIcon->masqueradeIdentifier() : std::nullopt;
}

// ---- Writing

Value representationForFolder(const KSFolder& folder, const KSIconModel& model);

// A null Value means "leave this icon out", and representationForList drops it. The order of the
// tests matters: folders and placeholders are resolved first, because the identifier logic at the
// end is meant for leaf icons.
Value representationForIcon(const std::shared_ptr<KSIcon>& icon, const KSIconModel& model) {
    if (!icon) {
        return Value();
    }
    if (icon->isFolderIcon()) {
        return icon->folder() ? representationForFolder(*icon->folder(), model) : Value();
    }
    // A placeholder is never written as itself. An empty one leaves no entry; another is replaced
    // by the icon it refers to, through recursion, so a referenced folder is written with its
    // whole content.
    if (const auto* placeholder = dynamic_cast<const KSPlaceholderIcon*>(icon.get())) {
        if (placeholder->isEmptyPlaceholder()) {
            return Value();
        }
        KS_ASSERT(placeholder->referencedIcon(),
                  "the placeholder should always have a referencedIcon by the time we ask for its representation");
        return representationForIcon(placeholder->referencedIcon(), model);
    }
    // Icons sharing a masquerade identifier take up one entry between them. If A and B both
    // masquerade as "m" and the model prioritizes A, A is written as "m" and B yields null, so "m"
    // is not written twice.
    if (const std::optional<std::string> masquerade = masqueradeIdentifierOf(*icon)) {
        const std::shared_ptr<KSLeafIcon> shown = model.prioritizedMasqueradeIconForIdentifier(*masquerade);
        return shown && shown->leafIdentifier() == icon->leafIdentifier() ? Value(*masquerade) : Value();
    }
    // An icon without an identifier could never be read back: it is left out.
    const std::optional<std::string> identifier =
        icon->isDownloadingIcon() && icon->applicationBundleID() ? icon->applicationBundleID() : icon->leafIdentifier();
    // A downloading icon that knows its application is saved under the bundle identifier, not its
    // own leaf identifier. When read back, _leafIcon can then match either the installed
    // application or the download.
    return identifier && !identifier->empty() ? Value(*identifier) : Value();
}

// Cells that yield nothing are skipped without a filler, so positions close up: icons a, null, c
// are written as ["a", "c"]. Gaps within a page do not survive archiving.
Value representationForList(const KSIconListModel& list, const KSIconModel& model) {
    Value cells = Value(Value::Array());
    for (const std::shared_ptr<KSIcon>& icon : list.icons()) {
        if (Value cell = representationForIcon(icon, model); !cell.isNull()) {
            cells.append(std::move(cell));
        }
    }
    return cells;
}

Value representationForFolder(const KSFolder& folder, const KSIconModel& model) {
    Value representation = Value(Value::Dictionary());
    // The root folder is recognised by the absence of a list type. Reader builds a plain folder
    // for an archive that carries this entry, even at the top level.
    if (!folder.isRootFolder()) {
        representation.set(kListTypeKey, kFolderListType);
    }
    // Both names may be written. When both are present, folderFromRepresentation uses the default
    // name and ignores the other.
    if (folder.defaultDisplayName()) {
        representation.set(kDefaultDisplayNameKey, *folder.defaultDisplayName());
    }
    if (folder.displayName()) {
        representation.set(kDisplayNameKey, *folder.displayName());
    }
    Value pages = Value(Value::Array());
    // An empty page is still written, as an empty array. It is _readPages that discards empty
    // pages after the first one kept.
    for (const std::shared_ptr<KSIconListModel>& list : folder.lists()) {
        pages.append(representationForList(*list, model));
    }
    representation.set(kIconListsKey, std::move(pages));
    // The dock is written only for a root folder that has one. Reader notes corruption when a root
    // folder that supports a dock finds no such entry.
    if (const auto* root = dynamic_cast<const KSRootFolder*>(&folder); root && root->dock()) {
        representation.set(kButtonBarKey, representationForList(*root->dock(), model));
    }
    return representation;
}

// ---- Reading

class Reader {
public:
    // Holds references to the result and the source, so both must outlive the Reader. The delegate
    // is held by shared pointer, which keeps it alive throughout the reading.
    Reader(KSIconStateUnarchiveResult& result, KSIconModel& source)
        : _result(result), _source(source), _delegate(source.delegate()) {}

    // Reads one folder and, through _readPages, _readList and _iconFromRepresentation, the folders
    // nested in it. Without a delegate there are no limits to build a folder with, so the
    // representation is noted as corrupted and null is returned.
    std::shared_ptr<KSFolder> folderFromRepresentation(const Value& representation) {
        if (!_delegate) {
            archiveLog().error("an icon state cannot be read without the model's delegate");
            _result._noteRepresentationIsCorrupted();
            return nullptr;
        }
        const std::shared_ptr<KSFolder> folder = _makeFolder(representation[kListTypeKey].stringValue({}));
        // The default name is a key into the folder naming table and is localized anew at each
        // reading, so the shown name follows the current localization and not the one in force at
        // saving. The key itself is kept too, so that the next archive contains it again.
        if (const std::optional<std::string> key = representation[kDefaultDisplayNameKey].asString()) {
            folder->setDisplayName(KSIconLocalizedStringFromTable(*key, kFolderNamingStringTable));
            folder->setDefaultDisplayName(*key);
        } else if (const std::optional<std::string> name = representation[kDisplayNameKey].asString()) {
            folder->setDisplayName(*name);
        }
        // This call and the matching stop below must use the same request ID. Nothing returns
        // between them; an early return added here would leave the coalescing open and the folder
        // on the result's stack.
        folder->startCoalescingContentChangesWithRequestID(KSResettingIconsCoalesceID);
        // _readList asks the result for the current folder when it creates a list, so the folder
        // must be pushed before its pages are read. Popping it afterwards makes the parent current
        // again for the pages that follow in the parent.
        _result.pushFolder(folder);
        _readPages(*folder, representation);
        if (const auto root = std::dynamic_pointer_cast<KSRootFolder>(folder); root && root->supportsDock()) {
            _readDock(*root, representation);
        }
        _result.popFolder();
        folder->stopCoalescingContentChangesForRequestIDForceReload(KSResettingIconsCoalesceID, true);
        return folder;
    }

private:
    // A folder counts as nested if its type says so or if the result is already inside another
    // node. The second test keeps a cell dictionary without a list type from becoming a second
    // root folder.
    std::shared_ptr<KSFolder> _makeFolder(const std::string& type) {
        const bool nested = type == kFolderListType || _result._currentParseDepth() >= 1;
        const std::size_t listCount = _delegate->maxListCountForFolders();
        if (nested) {
            return KSFolder::withMaxListCountMaxIconCountInLists(
                listCount, _delegate->maxIconCountForListInFolderClass(KSIconModelFolderClass::Folder));
        }
        const std::size_t iconCount = _delegate->maxIconCountForListInFolderClass(KSIconModelFolderClass::RootFolder);
        if (_delegate->supportsDock()) {
            return KSRootFolderWithDock::withMaxListCountMaxIconCountInLists(listCount, iconCount);
        }
        return KSRootFolder::withMaxListCountMaxIconCountInLists(listCount, iconCount);
    }

    // Fills the folder page by page and splits a page that is too long. With a capacity of 4, a
    // page of 10 readable cells becomes lists of 4, 4 and 2 icons, placed before the next saved
    // page. If the page array is missing or of the wrong type, the folder's lists are left as they
    // were created.
    void _readPages(KSFolder& folder, const Value& representation) {
        const Value& pages = representation[kIconListsKey];
        if (!representation.contains(kIconListsKey)) {
            archiveLog().error("Representation of folder should contain lists: %{public}@", representation);
            _result._noteRepresentationIsCorrupted();
            return;
        }
        if (!pages.isArray()) {
            archiveLog().error("Representation of lists should be an array: %{public}@", pages);
            _result._noteRepresentationIsCorrupted();
            return;
        }
        std::vector<std::shared_ptr<KSIconListModel>> kept;
        for (const Value& page : pages.arrayValue()) {
            // One malformed page is noted as corruption but does not stop the reading; the pages
            // after it are still taken.
            if (!page.isArray()) {
                archiveLog().error("Representation of list should be an array: %{public}@", page);
                _result._noteRepresentationIsCorrupted();
                continue;
            }
            if (kept.size() >= folder.maxListCount()) {
                archiveLog().error(
                    "list representation exceeds the maxListCount of the folder -> folder=%{public}@ listRepresentation=%{public}@",
                    folder.description(), page);
                continue;
            }
            Value::Array overflow;
            std::shared_ptr<KSIconListModel> list = _readList(page, folder.maxIconCountInLists(), &overflow);
            // An empty list is kept only while nothing else has been kept, so a folder with a
            // readable page ends up with at least one list, and later empty pages vanish.
            if (!list->isEmpty() || kept.empty()) {
                kept.push_back(list);
            }
            while (!overflow.empty() && kept.size() < folder.maxListCount()) {
                // _readList appends to the array it is given. The cells are therefore moved out
                // and the array is reset first, so that it collects only what the next list cannot
                // hold.
                const Value rest = Value(std::move(overflow));
                overflow = Value::Array();
                if (list = _readList(rest, folder.maxIconCountInLists(), &overflow); !list->isEmpty()) {
                    kept.push_back(list);
                }
            }
            // Cells still left over here met the limit on the number of lists; they are logged and
            // dropped.
            if (!overflow.empty()) {
                archiveLog().error(
                    "overflow list exceeds the maxListCount of the folder -> folder=%{public}@ overflowListRepresentation=%{public}@",
                    folder.description(), Value(overflow));
            }
        }
        folder.setLists(kept);
    }

    void _readDock(KSRootFolder& root, const Value& representation) {
        const Value& dock = representation[kButtonBarKey];
        if (!representation.contains(kButtonBarKey)) {
            archiveLog().error("Representation of folder should contain a dock: %{public}@", representation);
            _result._noteRepresentationIsCorrupted();
            return;
        }
        if (!dock.isArray()) {
            archiveLog().error("Representation of dock should be an array: %{public}@", dock);
            _result._noteRepresentationIsCorrupted();
            return;
        }
        // The null overflow means that surplus cells are dropped instead of flowing onto a page:
        // with room for 4 icons, a fifth readable cell is not placed in the dock.
        root.setDock(_readList(dock, _delegate->maxIconCountForDock(), nullptr));
    }

    // Builds one list for the folder on top of the result's stack, using the list type that folder
    // names. Cells that yield no icon take up no room, so the capacity counts icons actually
    // added.
    std::shared_ptr<KSIconListModel> _readList(const Value& cells, std::size_t capacity, Value::Array* overflow) {
        const std::shared_ptr<KSFolder> folder = _result.currentFolder();
        std::shared_ptr<KSIconListModel> list = folder->listModelClass()(folder, capacity);
        _result._noteEnteredNode();
        for (const Value& cell : cells.arrayValue()) {
            // A surplus cell is handed on without being looked up. Looking it up would record its
            // identifier as placed, and the following list would then throw it out as a duplicate.
            if (list->numberOfIcons() >= list->maxNumberOfIcons()) {
                if (overflow) {
                    overflow->push_back(cell);
                }
                continue;
            }
            const std::shared_ptr<KSIcon> icon = _iconFromRepresentation(cell);
            // By now the icon's identifier has been recorded, so an icon the list refuses is not
            // given a second chance by a later cell with the same identifier.
            if (icon && !list->addIcon(icon)) {
                archiveLog().error("could not add icon to list -> icon=%@ list=%@", icon->description(),
                                   list->description());
                _result._noteSignificantDeviation();
            }
        }
        _result.noteExitedNode();
        return list;
    }

    // Resolves one cell to an icon that may be placed, or to null, in which case the list simply
    // goes on to the next cell.
    std::shared_ptr<KSIcon> _iconFromRepresentation(const Value& cell) {
        std::shared_ptr<KSIcon> icon;
        if (cell.isString()) {
            const std::string& identifier = cell.stringValue();
            // Masquerade identifiers bypass _screened, which throws out icons that masquerade.
            // _masqueradeIcon makes its own check for duplicates instead.
            if (_source.isMasqueradedLeafIdentifier(identifier)) {
                return _masqueradeIcon(identifier);
            }
            icon = _leafIcon(identifier);
            if (!icon) {
                archiveLog().error("could not find icon for representation -> %@", cell);
            }
        } else if (cell.isDictionary()) {
            // This bounds the recursion on deeply nested input. It comes before _noteEnteredNode,
            // so the early return leaves the entered and exited counts balanced.
            if (_result._folderDepth() >= KSIconStateArchiver::kMaximumFolderDepth) {
                archiveLog().error("folder representation nests too deep -> %@", cell);
                _result._noteRepresentationIsCorrupted();
                return nullptr;
            }
            _result._noteEnteredNode();
            const std::shared_ptr<KSFolder> folder = folderFromRepresentation(cell);
            // A folder left empty, for instance because none of its icons were found, gets no icon
            // if it is of the kind removed when empty. The cell then counts as a significant
            // deviation.
            if (folder && !(folder->isEmpty() && folder->shouldRemoveWhenEmpty())) {
                icon = KSFolderIcon::withFolder(folder);
            } else {
                archiveLog().error("could not generate folderIcon for representation -> %@", cell);
            }
            _result.noteExitedNode();
        } else {
            archiveLog().error("throwing out unknown icon representation -> %@", cell);
        }
        if (!icon) {
            archiveLog().info("could not find icon for representation=%@", cell);
            _result._noteSignificantDeviation();
            return nullptr;
        }
        return _screened(icon);
    }

    std::shared_ptr<KSIcon> _masqueradeIcon(const std::string& identifier) {
        if (_result._isNodeIdentifierAlreadyUnarchived(identifier)) {
            archiveLog().error("throwing out masquerade because it has already been unarchived : identifier=%@",
                               identifier);
            _result._noteSignificantDeviation();
            return nullptr;
        }
        // Only the masquerade identifier is placed: a later cell naming the
        // shown member itself is thrown out for masquerading, which leaves the
        // state clean.
        _result._noteNodeIdentifierWasUnarchived(identifier);
        std::shared_ptr<KSLeafIcon> icon = _source.prioritizedMasqueradeIconForIdentifier(identifier);
        // The identifier is already recorded at this point, so a second cell naming it is thrown
        // out even when the first found no icon.
        if (!icon) {
            archiveLog().info("could not find masquerade icon for representation=%@", identifier);
        }
        return icon;
    }

    // Tries three readings of a saved string, and the first match wins: the identifier itself, the
    // download of the application with that bundle identifier, and the web application behind a
    // web clip. An installed application is therefore preferred to its download.
    std::shared_ptr<KSIcon> _leafIcon(const std::string& identifier) {
        if (std::shared_ptr<KSLeafIcon> icon = _source.leafIconForIdentifier(identifier)) {
            KS_ASSERT(icon->leafIdentifier() == identifier, "leafIdentifier mismatch : actual='" +
                                                                icon->leafIdentifier().value_or("") + "' expected='" +
                                                                identifier + "'");
            return icon;
        }
        if (std::shared_ptr<KSLeafIcon> icon = _source.leafIconForIdentifier(
                KSDownloadingIcon::leafIdentifierForApplicationPlaceholderBundleID(identifier))) {
            return icon;
        }
        // A saved web application's identifier was read as its clip's; a web
        // application installed without that clip keeps its own icon, which
        // must find its place again rather than fall to the end of the pages.
        return _source.leafIconForIdentifier(KSWebApplication::_webAppIdentifierFromWebClipIdentifier(identifier));
    }

    // The last gate for leaf and folder icons. The identifier is recorded only after every test
    // has passed, so an icon thrown out here does not block its identifier. An icon without an
    // identifier skips the duplicate test and the recording.
    std::shared_ptr<KSIcon> _screened(const std::shared_ptr<KSIcon>& icon) {
        const std::optional<std::string> identifier = icon->leafIdentifier();
        if (identifier && _result._isNodeIdentifierAlreadyUnarchived(*identifier)) {
            archiveLog().error("throwing out icon because its nodeIdentifier has already been unarchived : node=%@",
                               icon->description());
            _result._noteSignificantDeviation();
            return nullptr;
        }
        // Unlike the duplicate and visibility tests, this one notes no significant deviation: the
        // icon is represented through its masquerade identifier.
        if (const std::optional<std::string> masquerade = masqueradeIdentifierOf(*icon)) {
            archiveLog().error("throwing out icon because it masquerades as identifier=%@ : node=%@", *masquerade,
                               icon->description());
            return nullptr;
        }
        if (!_source.isIconVisible(icon.get())) {
            archiveLog().error("throwing out icon because it isn't visible in the model : node=%@", icon->description());
            _result._noteSignificantDeviation();
            return nullptr;
        }
        if (identifier) {
            _result._noteNodeIdentifierWasUnarchived(*identifier);
        }
        return icon;
    }

    KSIconStateUnarchiveResult& _result;
    KSIconModel& _source;
    std::shared_ptr<KSIconModelDelegate> _delegate;
};

// ---- Modernizing

const std::map<std::string, std::string>& legacyIdentifiers() {
    // Looked up once per identifier, without following chains. Several old identifiers may lead to
    // the same new one, as three of the player entries do; an archive holding them all then
    // repeats the identifier, and Reader places the first and throws out the rest.
    static const std::map<std::string, std::string> table = {
        {"com.orvane.gallery-Camera", "com.orvane.camera"}, {"com.orvane.gallery-Photos", "com.orvane.photos"},
        {"com.orvane.player-Video", "com.orvane.vidlink"},  {"com.orvane.player-Media", "com.orvane.Music"},
        {"com.orvane.player-Audio", "com.orvane.Music"},    {"com.orvane.player", "com.orvane.Music"},
        {"com.orvane.cardcase-legacy", "com.orvane.cardcase"},
    };
    return table;
}

// Converts older page, row and cell shapes into flat lists of identifiers and folder dictionaries.
// It carries on past bad input and only ever sets the caller's flag to true, so defects found
// earlier are not cleared.
class Modernizer {
public:
    explicit Modernizer(bool& defective) : _defective(defective) {}

    Value pages(const Value& lists, std::size_t depth) {
        Value result = Value(Value::Array());
        if (!lists.isArray()) {
            _defective = true;
            return result;
        }
        for (const Value& list : lists.arrayValue()) {
            Value modern = this->list(list, depth);
            // Empty pages go, except one in first place: [[], ["a"], []] becomes [[], ["a"]].
            if (modern.count() > 0 || result.count() == 0) {
                result.append(std::move(modern));
            }
        }
        return result;
    }

    // Accepts a dictionary with an icon matrix, an array of rows, or a flat array of cells, and
    // flattens them all in reading order. A matrix of [["a", "b"], ["c"]] gives ["a", "b", "c"].
    // Rows and single cells may be mixed in one list.
    Value list(const Value& list, std::size_t depth) {
        const Value& rows = list.isDictionary() ? list[kIconMatrixKey] : list;
        Value result = Value(Value::Array());
        if (!rows.isArray()) {
            _defective = true;
            return result;
        }
        for (const Value& element : rows.arrayValue()) {
            if (element.isArray()) {
                for (const Value& cell : element.arrayValue()) {
                    _appendCell(result, cell, depth);
                }
            } else {
                _appendCell(result, element, depth);
            }
        }
        return result;
    }

private:
    void _appendCell(Value& list, const Value& cell, std::size_t depth) {
        // Cells that are neither strings nor dictionaries, such as the false that fills gaps in
        // the row form, disappear here without marking the archive defective.
        if (Value modern = _cell(cell, depth); !modern.isNull()) {
            list.append(std::move(modern));
        }
    }

    Value _cell(const Value& cell, std::size_t depth) {
        if (cell.isString()) {
            return KSIconStateArchiver::migrateLeafIdentifierIfNecessary(cell.stringValue());
        }
        if (!cell.isDictionary()) {
            return Value();
        }
        // The page array tells a folder dictionary from a leaf dictionary; a leaf is reduced to
        // its display identifier and its other entries are lost.
        if (cell.contains(kIconListsKey)) {
            // Depth counts the folders around a cell, starting at 0 on a root page. Were the limit
            // 2, a folder on a root page would pass, as 1 is below 2, while a folder inside it
            // would be dropped and flagged.
            if (depth + 1 >= KSIconStateArchiver::kMaximumFolderDepth) {
                _defective = true;
                return Value();
            }
            // Copying the cell carries over names and other entries of the folder; only its pages
            // are replaced.
            Value folder = cell;
            folder.set(kIconListsKey, pages(cell[kIconListsKey], depth + 1));
            return folder;
        }
        const std::optional<std::string> identifier = cell[kDisplayIdentifierKey].asString();
        return identifier ? Value(KSIconStateArchiver::migrateLeafIdentifierIfNecessary(*identifier)) : Value();
    }

    bool& _defective;
};

// ---- Identifiers and paths

void addLeafNodes(const Value& node, std::vector<std::string>& identifiers, std::unordered_set<std::string>& seen) {
    // Lists each identifier once, at its first appearance, with a folder's dock ahead of its
    // pages. Only those two entries of a dictionary are followed, so strings such as display names
    // are not mistaken for identifiers.
    if (node.isString()) {
        if (seen.insert(node.stringValue()).second) {
            identifiers.push_back(node.stringValue());
        }
    } else if (node.isArray()) {
        for (const Value& element : node.arrayValue()) {
            addLeafNodes(element, identifiers, seen);
        }
    } else if (node.isDictionary()) {
        addLeafNodes(node[kButtonBarKey], identifiers, seen);
        addLeafNodes(node[kIconListsKey], identifiers, seen);
    }
}

// Depth-first search that builds the path on the way back: the matching string returns an empty
// path and each enclosing array puts its index in front. For pages [["a"], ["b", "c"]], "c" gives
// 1, then 1, 1. Dictionaries add no index for their pages, so a nested icon's path reads page,
// cell, page, cell.
std::optional<KSIndexPath> pathForNode(const Value& node, const std::string& identifier) {
    if (node.isString()) {
        return node.stringValue() == identifier ? std::optional<KSIndexPath>(KSIndexPath{}) : std::nullopt;
    }
    if (node.isArray()) {
        for (std::size_t index = 0; index < node.count(); ++index) {
            if (std::optional<KSIndexPath> path = pathForNode(node[index], identifier)) {
                path->insert(path->begin(), index);
                return path;
            }
        }
        return std::nullopt;
    }
    if (node.isDictionary()) {
        if (std::optional<KSIndexPath> path = pathForNode(node[kIconListsKey], identifier)) {
            return path;
        }
        // The dock has no page number, so a fixed index stands in its place. Pages are searched
        // first, so an identifier present in both is reported at its page.
        if (std::optional<KSIndexPath> path = pathForNode(node[kButtonBarKey], identifier)) {
            path->insert(path->begin(), KSDockListIndex);
            return path;
        }
    }
    return std::nullopt;
}

// ---- Sync-host form

class TunevaleWriter {
public:
    TunevaleWriter(bool preSummel, bool pending, const KSIconModel& source)
        : _preSummel(preSummel), _pending(pending), _source(source) {}

    // In the row form a cell that cannot be written becomes false, which keeps the cells after it
    // in their columns. In the flat form it is left out.
    Value list(const Value& cells) const {
        Value converted = Value(Value::Array());
        for (const Value& cell : cells.arrayValue()) {
            Value leaf = _cell(cell);
            if (_preSummel) {
                converted.append(leaf.isNull() ? Value(false) : std::move(leaf));
            } else if (!leaf.isNull()) {
                converted.append(std::move(leaf));
            }
        }
        return _preSummel ? _rows(converted) : converted;
    }

private:
    Value _cell(const Value& cell) const {
        if (cell.isString()) {
            return _leaf(cell.stringValue());
        }
        // Folders exist only in the flat form; in the row form a folder's cell falls through to
        // null and so becomes false. The default name is removed from the copy, while a saved
        // display name stays.
        if (cell.isDictionary() && !_preSummel) {
            Value folder = cell;
            Value pages = Value(Value::Array());
            for (const Value& page : cell[kIconListsKey].arrayValue()) {
                pages.append(list(page));
            }
            folder.set(kIconListsKey, std::move(pages));
            folder.remove(kDefaultDisplayNameKey);
            return folder;
        }
        return Value();
    }

    // Resolves an identifier as a masquerade or a leaf icon, then as a download. One the model
    // does not know is written only when pending entries are wanted, with the identifier serving
    // as both display and bundle identifier.
    Value _leaf(const std::string& identifier) const {
        const std::shared_ptr<KSLeafIcon> icon = _source.isMasqueradedLeafIdentifier(identifier)
                                                     ? _source.prioritizedMasqueradeIconForIdentifier(identifier)
                                                     : _source.leafIconForIdentifier(identifier);
        if (icon) {
            return _leafDictionary(*icon, identifier);
        }
        if (const std::shared_ptr<KSLeafIcon> downloading = _source.downloadingIconForBundleIdentifier(identifier)) {
            Value leaf = Value(Value::Dictionary());
            if (const std::optional<std::string> name = downloading->displayName()) {
                leaf.set(kDisplayNameKey, *name);
            }
            leaf.set(kDisplayIdentifierKey, downloading->applicationBundleID().value_or(identifier));
            return leaf;
        }
        return _pending ? Value{{kDisplayIdentifierKey, identifier}, {kBundleIdentifierKey, identifier}} : Value();
    }

    static Value _leafDictionary(const KSLeafIcon& icon, const std::string& identifier) {
        Value leaf = Value(Value::Dictionary());
        if (const std::optional<std::string> name = icon.displayName()) {
            leaf.set(kDisplayNameKey, *name);
        }
        // This is the identifier from the archive, not the icon's own. The two differ for a
        // masquerade, where the archive holds the shared identifier.
        leaf.set(kDisplayIdentifierKey, identifier);
        // Zero stands for "no date known", and the date entry is then omitted.
        double modificationDate = 0;
        if (icon.isApplicationIcon() && icon.applicationBundleID()) {
            leaf.set(kBundleIdentifierKey, *icon.applicationBundleID());
        }
        if (const auto* applicationIcon = dynamic_cast<const KSApplicationIcon*>(&icon)) {
            if (const std::shared_ptr<KSApplication> application = applicationIcon->application()) {
                if (const std::optional<std::string> version =
                        application->info()->infoDictionary()[ApplicationProfile::kBundleVersionKey].asString()) {
                    leaf.set(kBundleVersionKey, *version);
                }
                // The application's time is its bundle's.
                const std::optional<Date> bundleDate =
                    application->path().empty() ? std::nullopt : FileManager::modificationDate(application->path());
                modificationDate = bundleDate ? bundleDate->timeIntervalSinceReferenceDate() : 0;
            }
        }
        if (const auto* bookmark = dynamic_cast<const KSBookmarkIcon*>(&icon); bookmark && bookmark->webClip()) {
            const std::shared_ptr<TKWebClip>& clip = bookmark->webClip();
            if (clip->pageURL()) {
                leaf.set(kWebClipURLKey, relativePathOfURL(*clip->pageURL()));
            }
            // A bookmark is dated by its icon image file, where an application is dated by its
            // bundle.
            const std::optional<Date> imageDate = FileManager::modificationDate(clip->iconImagePath());
            modificationDate = imageDate ? imageDate->timeIntervalSinceReferenceDate() : 0;
        }
        if (modificationDate != 0) {
            leaf.set(kIconModDateKey, Value(Date::withTimeIntervalSinceReferenceDate(modificationDate)));
        }
        return leaf;
    }

    // The path of a URL: what follows its scheme and host, without its query
    // and fragment. A URL without a host is a path already.
    static std::string relativePathOfURL(std::string_view url) {
        std::string_view path = url;
        // The separator marks a scheme only if no slash, question mark or hash comes before it;
        // otherwise it belongs to something inside a path or query, and the text is treated as a
        // path from its start. If nothing follows the host, the result is empty.
        if (const std::size_t scheme = path.find("://");
            scheme != std::string_view::npos && path.find_first_of("/?#") > scheme) {
            path.remove_prefix(scheme + 3);
            const std::size_t start = path.find_first_of("/?#");
            path = start == std::string_view::npos ? std::string_view() : path.substr(start);
        }
        return std::string(path.substr(0, path.find_first_of("?#")));
    }

    // Cuts the cells into rows of the portrait root grid and fills the last row with false. With 4
    // columns, 6 cells give one full row and one of two cells and two fillers. Cells beyond the
    // maximum number of rows are dropped, and without a delegate there are no columns and so no
    // rows.
    Value _rows(const Value& cells) const {
        const std::shared_ptr<KSIconModelDelegate> delegate = _source.delegate();
        const std::size_t columns = delegate ? delegate->maxColCountForListInRootFolderWithInterfaceOrientation(kPortrait) : 0;
        const std::size_t maxRows = delegate ? delegate->maxRowCountForListInRootFolderWithInterfaceOrientation(kPortrait) : 0;
        Value rows = Value(Value::Array());
        for (std::size_t row = 0; columns > 0 && row < maxRows && row * columns < cells.count(); ++row) {
            Value cellsOfRow = Value(Value::Array());
            for (std::size_t column = 0; column < columns; ++column) {
                const std::size_t index = row * columns + column;
                cellsOfRow.append(index < cells.count() ? cells[index] : Value(false));
            }
            rows.append(std::move(cellsOfRow));
        }
        return rows;
    }

    bool _preSummel;
    bool _pending;
    const KSIconModel& _source;
};

} // namespace

// A model without a root folder yields a dictionary with no pages, holding at most the metadata.
Value KSIconStateArchiver::archiveRootFolderInModelMetadata(const KSIconModel& model, const Value& metadata) {
    const std::shared_ptr<KSRootFolder> root = model.rootFolder();
    Value archive = root ? representationForFolder(*root, model) : Value(Value::Dictionary());
    if (!metadata.isNull()) {
        archive.set(kMetadataKey, metadata);
    }
    return archive;
}

// The caller gets a result object even when reading fails; failure shows in the corruption noted
// on it and in the missing root folder.
std::shared_ptr<KSIconStateUnarchiveResult>
KSIconStateArchiver::unarchiveRootFolderFromArchiveWithIconSource(const Value& archive, KSIconModel& source) {
    auto result = std::make_shared<KSIconStateUnarchiveResult>();
    if (!archive.isDictionary()) {
        archiveLog().error("the node representation is in an unknown format -> %{public}@", archive);
        result->_noteRepresentationIsCorrupted();
        return result;
    }
    result->setMetadata(archive[kMetadataKey]);
    // The delegate hears about the metadata before the first identifier is looked up in the
    // source.
    if (const std::shared_ptr<KSIconModelDelegate> delegate = source.delegate()) {
        delegate->willUnarchiveIconModelWithMetadata(source, result->metadata());
    }
    result->_setIconSource(&source);
    const std::shared_ptr<KSFolder> folder = Reader(*result, source).folderFromRepresentation(archive);
    // The cast gives null if the top-level representation was built as a plain folder, so such an
    // archive has no root folder.
    result->setRootFolder(std::dynamic_pointer_cast<KSRootFolder>(folder));
    // The source is a plain pointer needed only during reading. The result outlives this call and
    // must not keep pointing at a model it does not own.
    result->_setIconSource(nullptr);
    return result;
}

// The output has no keys, only positions: element 0 is the dock and the pages follow in order.
// rootArchiveFromTunevaleRepresentation relies on that order.
Value KSIconStateArchiver::tunevaleRepresentationFromRootArchivePreSummelPendingIconSource(const Value& archive,
                                                                                           bool preSummel, bool pending,
                                                                                           const KSIconModel& source) {
    const TunevaleWriter writer(preSummel, pending, source);
    Value representation = Value(Value::Array());
    representation.append(writer.list(archive[kButtonBarKey]));
    for (const Value& page : archive[kIconListsKey].arrayValue()) {
        representation.append(writer.list(page));
    }
    return representation;
}

Value KSIconStateArchiver::rootArchiveFromTunevaleRepresentation(const Value& representation) {
    Value archive = Value(Value::Dictionary());
    if (!representation.isArray() || representation.count() == 0) {
        return archive;
    }
    const Value::Array& lists = representation.arrayValue();
    // Of the lists D, P1, P2, D becomes the dock and P1, P2 the pages. The check above guarantees
    // a first element. Cells are carried over unchanged; modernizeRootArchive is what turns their
    // rows and leaf dictionaries into identifiers.
    archive.set(kButtonBarKey, lists.front());
    archive.set(kIconListsKey, Value::Array(lists.begin() + 1, lists.end()));
    return archive;
}

// The archive argument is not used: the pages come from the live model. Icons without an
// application bundle identifier are left out, so cells close up within a page, and the row and
// column counts are passed on without cutting pages to fit.
Value KSIconStateArchiver::driveKitRepresentationFromRootArchiveIconSource(
    const Value&, const KSIconModel& source, std::size_t rowCount, std::size_t columnCount,
    const std::vector<std::string>& hiddenBundleIdentifiers) {
    Value order = Value(Value::Array());
    if (const std::shared_ptr<KSRootFolder> root = source.rootFolder()) {
        // Every page is written, an empty one too, so that the pages after it keep their places.
        for (const std::shared_ptr<KSIconListModel>& list : root->lists()) {
            Value page = Value(Value::Array());
            for (const std::shared_ptr<KSIcon>& icon : list->icons()) {
                if (const std::optional<std::string> bundle = icon ? icon->applicationBundleID() : std::nullopt;
                    bundle && !bundle->empty()) {
                    page.append(*bundle);
                }
            }
            order.append(std::move(page));
        }
    }
    Value hidden = Value(Value::Array());
    for (const std::string& identifier : hiddenBundleIdentifiers) {
        hidden.append(identifier);
    }
    return Value{{kKSRoadlinkIconOrderKey, order},
                 {kKSRoadlinkMaxRowsKey, Value(static_cast<unsigned long>(rowCount))},
                 {kKSRoadlinkMaxColumnsKey, Value(static_cast<unsigned long>(columnCount))},
                 {kKSRoadlinkHiddenIconKey, hidden}};
}

Value KSIconStateArchiver::rootArchiveFromDrivekitRepresentationIconSource(const Value& representation,
                                                                         const KSIconModel& source) {
    const Value& order = representation[kKSRoadlinkIconOrderKey];
    // This form carries no dock, so an empty one is supplied: Reader would take a missing dock
    // entry for corruption. The metadata comes from the model for the same want of a source.
    Value archive{{kButtonBarKey, Value(Value::Array())},
                  {kIconListsKey, order.isArray() ? order : Value(Value::Array())}};
    if (Value metadata = source.iconModelMetadata(); !metadata.isNull()) {
        archive.set(kMetadataKey, std::move(metadata));
    }
    return archive;
}

Value KSIconStateArchiver::modernizeRootArchive(const Value& archive, bool* defective) {
    // The flag is a local that Modernizer holds by reference, so defects can be gathered even when
    // the caller passes null for the output.
    bool broken = !archive.isDictionary() || !archive.contains(kIconListsKey);
    Modernizer modernizer(broken);
    Value modern = Value(Value::Dictionary());
    modern.set(kIconListsKey, modernizer.pages(archive[kIconListsKey], 0));
    const Value& dock = archive[kButtonBarKey];
    // A missing dock is not a defect and becomes an empty list, whereas a dock of the wrong type
    // sets the flag. Both entries are present in the result whatever the input was.
    modern.set(kButtonBarKey, dock.isNull() ? Value(Value::Array()) : modernizer.list(dock, 0));
    if (archive.contains(kMetadataKey)) {
        modern.set(kMetadataKey, archive[kMetadataKey]);
    }
    if (defective) {
        *defective = broken;
    }
    return modern;
}

std::vector<std::string> KSIconStateArchiver::leafIdentifiersFromArchive(const Value& archive) {
    std::vector<std::string> identifiers;
    std::unordered_set<std::string> seen;
    addLeafNodes(archive, identifiers, seen);
    return identifiers;
}

std::optional<KSIndexPath> KSIconStateArchiver::indexPathForLeafIdentifierInArchive(const std::string& identifier,
                                                                                    const Value& archive) {
    return pathForNode(archive, identifier);
}

// The table is consulted first, then the web application form, and an identifier neither knows is
// returned unchanged. Reader does not call this, so old identifiers are translated only through
// Modernizer. Where the resulting clip is not in the model, _leafIcon converts the identifier back
// and tries the web application.
std::string KSIconStateArchiver::migrateLeafIdentifierIfNecessary(const std::string& identifier) {
    if (const auto found = legacyIdentifiers().find(identifier); found != legacyIdentifiers().end()) {
        return found->second;
    }
    return KSWebApplication::_webClipIdentifierFromWebAppIdentifier(identifier).value_or(identifier);
}
