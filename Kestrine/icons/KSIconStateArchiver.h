#pragma once

#include "foundation/Value.h"
#include "icons/KSIconIndexPath.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSIconModel;
class KSIconStateUnarchiveResult;

// The icon state in every form the system exchanges:
// - the root archive: {"iconLists": pages, "buttonBar": dock, "metadata"}, a
//   page being an array of cells, a cell a leaf identifier or a folder
//   {"listType": "folder", "displayName", "defaultDisplayName", "iconLists"};
// - the older forms, which the modernizer turns into a root archive;
// - the sync-host form: [dock, page, page, ...] of leaf dictionaries, or of
//   fixed-width rows in the older variant;
// - the car form: icon order, grid size and hidden identifiers.
// Reading never raises for bad data: each defect is logged, the piece left
// out, and the result marked corrupted or dirty. Main thread only.
class KSIconStateArchiver {
public:
    // The car form's keys, shared with the car-integration service.
    static constexpr const char* kKSRoadlinkIconOrderKey = "iconOrder";
    static constexpr const char* kKSRoadlinkMaxRowsKey = "maxRows";
    static constexpr const char* kKSRoadlinkMaxColumnsKey = "maxColumns";
    static constexpr const char* kKSRoadlinkHiddenIconKey = "hiddenIcons";
    // Folders inside folders inside the root are as deep as any layout goes;
    // a state nested deeper is refused as corrupt.
    static constexpr std::size_t kMaximumFolderDepth = 3;

    static Value archiveRootFolderInModelMetadata(const KSIconModel& model, const Value& metadata);
    static std::shared_ptr<KSIconStateUnarchiveResult> unarchiveRootFolderFromArchiveWithIconSource(const Value& archive,
                                                                                                    KSIconModel& source);
    // `preSummel` picks the older variant of rows; `pending` keeps identifiers that resolve to nothing.
    static Value tunevaleRepresentationFromRootArchivePreSummelPendingIconSource(const Value& archive, bool preSummel,
                                                                                 bool pending, const KSIconModel& source);
    // Not yet modernized.
    static Value rootArchiveFromTunevaleRepresentation(const Value& representation);
    // Built from the model's live root folder: its pages, the grid and the hidden identifiers.
    static Value driveKitRepresentationFromRootArchiveIconSource(const Value& archive, const KSIconModel& source,
                                                                 std::size_t rowCount, std::size_t columnCount,
                                                                 const std::vector<std::string>& hiddenBundleIdentifiers);
    static Value rootArchiveFromDrivekitRepresentationIconSource(const Value& representation, const KSIconModel& source);
    // Any accepted form to the current one. `defective` (when given) is set
    // when the input's structure is broken (no dictionary, no pages, a page
    // or dock of no list shape, nesting too deep): the result is then no
    // layout to trust, whatever it holds.
    static Value modernizeRootArchive(const Value& archive, bool* defective = nullptr);
    // In archive order, each once: the dock, then the pages, folders in place.
    static std::vector<std::string> leafIdentifiersFromArchive(const Value& archive);
    // The first occurrence, pages before the dock (list 10000).
    static std::optional<KSIndexPath> indexPathForLeafIdentifierInArchive(const std::string& identifier,
                                                                           const Value& archive);
    // An identifier of an older release's own application, as today's.
    static std::string migrateLeafIdentifierIfNecessary(const std::string& identifier);
};
