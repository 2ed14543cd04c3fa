/*
 * Compares the build and restore identifier recorded in the boot preferences with the device's
 * build and an identifier file, and migrates when either differs. The work cleans caches, moves
 * old wallpapers, migrates settings and defaults, and clears snapshots. The records are written
 * after the work, the build first and the identifier last, so a start cut short during the work
 * finds the mismatch again and repeats it. The steps therefore have to bear running twice.
 */
#include "core/KSMainMigration.h"

#include "applications/KSApplicationController.h"
#include "base/KSDefaults.h"
#include "base/KSLibraryDirectory.h"
#include "base/KSShellServices.h"
#include "settings/KSPrototypeController.h"

#include "deviceinfo/DeviceInfo.h"
#include "kestrinefoundation/KSFMappedImageCache.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWPathProvider.h"
#include "sillwork/SWTemporaryFiles.h"
#include "vistage/VGApplicationSnapshotManifest.h"

#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "foundation/Strings.h"
#include "foundation/UUID.h"

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Caches that older builds kept under the Caches folder and no build reads any more.
constexpr std::array<std::string_view, 5> kPurgedCachePrefixes = {
    "com.orvane.kestrine-imagecache",
    "KestrineIconCache",
    "com.orvane.Kestrine.notificationCenterLinen",
    "com.orvane.Kestrine.folderSwitcherLinen",
    "com.orvane.kestrine.paperhall",
};

// Wallpapers that older builds kept in the Library folder itself, in the order they move.
constexpr std::array<std::string_view, 6> kLegacyWallpaperFileNames = {
    "LockBackground.jpg",          "HomeBackground.jpg",          "LockBackgroundPortrait.jpg",
    "HomeBackgroundLandscape.jpg", "LockBackgroundThumbnail.jpg", "HomeBackgroundThumbnail.jpg",
};

// The dot is part of the text because path::extension() returns it too: "a.sharedimagecache"
// yields ".sharedimagecache".
constexpr std::string_view kDefunctImageCacheExtension = ".sharedimagecache";
// This name and the next only fill log messages; the checks themselves go through is_directory and
// setExcludedFromBackup.
constexpr std::string_view kIsDirectoryResourceKey = "isDirectory";
constexpr std::string_view kIsExcludedFromBackupResourceKey = "isExcludedFromBackup";
// Builds up to the 14A train left shared image caches behind.
constexpr std::string_view kLastBuildWithSharedImageCaches = "14A9999";
// Builds before this one kept snapshots in a layout that no build reads any more.
constexpr std::string_view kFirstBuildWithCurrentSnapshots = "13A297";

// An absent text logs as "(null)".
LogArgument optionalText(const std::optional<std::string>& text) {
    return text ? LogArgument(*text) : LogArgument(nullptr);
}

// The identifier file's text: nothing when it is missing or cannot be read (logged).
std::optional<std::string> readRestoreIdentifierFile() {
    const std::string path = KSLastRestoreIdentifierPath();
    // A missing file is ordinary, as on a first start or after a restore, so it is logged at debug
    // level and a failed read as an error. Both give nothing, which never counts as a match in
    // performKestrineMigrationIfNeeded, so both lead to a migration and a fresh identifier.
    if (!FileManager::fileExists(path)) {
        KSLogCommon().debug("no lastRestoreIdentifier to read");
        return std::nullopt;
    }
    std::optional<FileManager::Bytes> bytes = FileManager::readFile(path, StoredFileKind::PreferenceDomain);
    if (!bytes) {
        KSLogCommon().error("could not read lastRestoreIdentifier : error=%{public}@", "cannot read " + path);
        return std::nullopt;
    }
    std::string text(bytes->begin(), bytes->end());
    if (!StringIsValidUTF8(text)) {
        KSLogCommon().error("could not read lastRestoreIdentifier : error=%{public}@",
                            path + " is not UTF-8 text");
        return std::nullopt;
    }
    return text;
}

// Writes a fresh identifier to the file, replacing it atomically, and records
// it in the boot preferences once the file holds it. A failure leaves the
// recorded identifier as it was, so the next start migrates again.
void writeFreshRestoreIdentifier(KSBootDefaults& bootDefaults,
                                 const std::optional<std::string>& lastIdentifier) {
    const std::string identifier = UUID().UUIDString();
    // An absent last identifier equals no string, so on a first start only the empty test can
    // raise. Reusing the old identifier would make the new file indistinguishable from the one it
    // replaces.
    if (identifier.empty() || identifier == lastIdentifier) {
        RaiseInternalInconsistencyIn(
            LogFormat::format("failed to generate a valid restoreIdentifier : %@ (last=%@)",
                              {identifier, optionalText(lastIdentifier)}),
            "performKestrineMigrationIfNeeded");
    }
    const std::string nameTemplate = std::string(KSLastRestoreIdentifierFileName) + ".XXXXXX";
    std::optional<std::string> temporaryPath = SWCreateTemporaryFileWithTemplate(nameTemplate);
    if (!temporaryPath) {
        KSLogCommon().error("failed to create tempPath for lastRestoreIdentifier : '%@'",
                            FileManager::join(FileManager::temporaryDirectory(), nameTemplate));
        return;
    }
    const std::string path = KSLastRestoreIdentifierPath();
    std::optional<std::string> error;
    // The chain stops at the first failure, and its order matters. The file is excluded from
    // backup while it still has its temporary name, so it never stands at the final path without
    // that mark. Were it backed up, a restored device would hold both the recorded identifier and
    // an equal file, and the restore would go unnoticed.
    if ((error = FileManager::writeAtomically(*temporaryPath, identifier))) {
        KSLogCommon().error("failed to write lastRestoreIdentifier to '%@' : error=%@", *temporaryPath,
                            *error);
    } else if ((error = FileManager::setExcludedFromBackup(*temporaryPath, true))) {
        KSLogCommon().error("failed to set %@ on '%@' : error=%@", kIsExcludedFromBackupResourceKey,
                            *temporaryPath, *error);
    } else if ((error = FileManager::moveItem(*temporaryPath, path))) {
        // The move renames over an existing file in one step, so only a
        // file-system failure gets here.
        KSLogCommon().error("failed to move '%@' to lastRestoreIdentifierPath : error=%@", *temporaryPath,
                            *error);
    }
    // Holds the text of the step that failed, or nothing when the move succeeded. After a failure
    // the temporary file is still under its own name and is removed here.
    if (error) {
        FileManager::removeItem(*temporaryPath);
        return;
    }
    // If the process ends just before this, the file holds the new identifier and the preferences
    // the old one; they differ, so the next start migrates again.
    bootDefaults.setLastRestoreIdentifier(identifier);
}

void purgeCaches() {
    const std::string caches = FileManager::cachesDirectory();
    for (const FileManager::Entry& entry : FileManager::contentsOfDirectory(caches)) {
        for (std::string_view prefix : kPurgedCachePrefixes) {
            // The match is by prefix and case-sensitive: "KestrineIconCache-2" is removed,
            // "kestrineiconcache" is kept. One match is enough, since the entry is then gone.
            if (entry.name.starts_with(prefix)) {
                FileManager::removeItem(FileManager::join(caches, entry.name));
                break;
            }
        }
    }
}

void removeDefunctImageCaches(const std::string& cachesPath,
                              const std::shared_ptr<const SWPathProvider>& provider) {
    KSLogCommon().debug("checking '%@' from %@ for defunct image caches", cachesPath, provider);
    std::error_code error;
    fs::directory_iterator entries(cachesPath, error);
    // The error_code forms do not throw. A folder that cannot be opened, or a step that fails,
    // sets `error`, which ends the loop and is logged once below it.
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        const std::string url = entry.path().string();
        std::error_code resourceError;
        const bool isDirectory = entry.is_directory(resourceError);
        // On an error is_directory answers false, so the entry is logged here, then skipped below
        // as a non-directory, and the loop goes on.
        if (resourceError) {
            KSLogCommon().error("failed while checking %{public}@ of '%@' : error=%@",
                                kIsDirectoryResourceKey, url, resourceError.message());
        }
        // Both tests must hold. A plain file with this extension stays, and so does a directory
        // "a.sharedimagecache.old", whose extension is ".old".
        if (isDirectory && entry.path().extension() == kDefunctImageCacheExtension) {
            if (std::optional<std::string> removeError = FileManager::removeItem(url)) {
                KSLogCommon().error("failed while removing '%@' : error=%@", url, *removeError);
            } else {
                KSLogCommon().debug("successfully removed '%@'", url);
            }
        } else {
            KSLogCommon().debug("skipping %@ '%@'", isDirectory ? "directory" : "non-directory", url);
        }
    }
    if (error) {
        KSLogCommon().error("failed while enumerating %@ : url=%@ error=%@", cachesPath, cachesPath,
                            error.message());
    }
}

void removeDefunctImageCaches() {
    const std::array<std::shared_ptr<const SWPathProvider>, 2> providers = {
        SWPathProvider::currentContainerPathProvider(),
        SWPathProvider::systemContainerPathProviderForCurrentProcess(),
    };
    for (const std::shared_ptr<const SWPathProvider>& provider : providers) {
        std::optional<std::string> cachesPath = provider->cachesPath();
        // A provider without a caches path is passed over, so the other container is still
        // searched.
        if (!cachesPath) {
            KSLogCommon().error("failed to find cachesURL of '%@'", provider);
            continue;
        }
        removeDefunctImageCaches(*cachesPath, provider);
    }
    KSLogCommon().debug("finished purging defunct image caches");
}

// The legacy wallpaper files the Library folder holds, in their moving order.
std::vector<std::string_view> legacyWallpaperFileNames() {
    // The views point into the constant name table, not into local strings, so they stay valid
    // after the return.
    std::vector<std::string_view> present;
    const std::string library = FileManager::libraryDirectory();
    for (std::string_view name : kLegacyWallpaperFileNames) {
        if (FileManager::fileExists(FileManager::join(library, std::string(name)))) {
            present.push_back(name);
        }
    }
    return present;
}

// Each legacy file replaces the shell folder's file of its name in one step;
// a name the Library folder does not hold leaves the current file alone.
void moveLegacyWallpaperFiles(const std::vector<std::string_view>& names, const std::string& destination) {
    const std::string library = FileManager::libraryDirectory();
    for (std::string_view name : names) {
        const std::string from = FileManager::join(library, std::string(name));
        const std::string to = FileManager::join(destination, std::string(name));
        // A failed move is logged and the remaining names are still tried; the list can be older
        // than the folder's present content.
        if (std::optional<std::string> error = FileManager::moveItem(from, to)) {
            KSLogCommon().error("failed to move '%@' to '%@' : error=%@", from, to, *error);
        }
    }
}

} // namespace

std::string KSLastRestoreIdentifierPath() {
    return FileManager::join(KSLibraryDirectoryPath(), std::string(KSLastRestoreIdentifierFileName));
}

std::shared_ptr<const KSFBuildVersion> KSCurrentSystemBuildVersion() {
    return KSFBuildVersion::withString(DeviceInfo::current()->buildVersion());
}

void performKestrineMigrationIfNeeded() {
    std::shared_ptr<KSBootDefaults> bootDefaults = KSShellServices::current().base().localDefaults()->bootDefaults();
    std::shared_ptr<const KSFBuildVersion> currentBuild = KSCurrentSystemBuildVersion();
    const std::optional<std::string> lastBuild = bootDefaults->lastSystemBuildVersion();
    std::shared_ptr<const KSFBuildVersion> previousBuild =
        lastBuild ? KSFBuildVersion::withString(*lastBuild) : nullptr;
    const std::optional<std::string> lastRestoreIdentifier = bootDefaults->lastRestoreIdentifier();
    const std::optional<std::string> fileRestoreIdentifier = readRestoreIdentifierFile();

    // Two absent identifiers compare equal as optionals, so the first test is needed to make a
    // first start count as a mismatch. Recorded "A" with file "A" matches; recorded "A" with no
    // file, as after a restore, does not.
    const bool identifiersMatch = lastRestoreIdentifier && lastRestoreIdentifier == fileRestoreIdentifier;
    if (identifiersMatch && ObjectsEqual(previousBuild, currentBuild)) {
        return;
    }
    KSLogCommon().debug(
        "migrating because of version mismatch : build '%@' -> '%@' : restoreIdentifier '%@' -> '%@'",
        previousBuild, currentBuild, optionalText(fileRestoreIdentifier),
        optionalText(lastRestoreIdentifier));
    performBuildMigration(previousBuild, currentBuild, !identifiersMatch);
    // Recorded only after the migration returns: were it stored first, an interrupted migration
    // would look finished at the next start. A device that names no build passes nothing on.
    bootDefaults->setLastSystemBuildVersion(currentBuild ? std::optional(currentBuild->stringRepresentation())
                                                         : std::nullopt);
    // After a plain system update the identifiers still match, so the file and the recorded
    // identifier are left as they are.
    if (!identifiersMatch) {
        writeFreshRestoreIdentifier(*bootDefaults, lastRestoreIdentifier);
    }
}

void performBuildMigration(const std::shared_ptr<const KSFBuildVersion>& previousBuild,
                           const std::shared_ptr<const KSFBuildVersion>& currentBuild,
                           bool restoreIdentifierChanged) {
    purgeCaches();

    // With no recorded build neither branch runs: the containers are not searched, and no message
    // about a recent build is logged.
    if (previousBuild &&
        previousBuild->compareBuildVersionStringWithPrecision(kLastBuildWithSharedImageCaches, 2) < 0) {
        removeDefunctImageCaches();
    } else if (previousBuild) {
        KSLogCommon().debug("not checking for defunct image caches because the last build is too recent");
    }

    // Both caches are emptied whatever the builds are, so also after a restore onto the same
    // build.
    KSFMappedImageCache::systemAppPersistenteCache()->removeAllObjects();
    KSFMappedImageCache::wallpaperCache()->removeAllObjects();

    const std::string shellFolder = KSLibraryDirectoryPath();
    // The folder has to exist before the wallpapers move into it, and later before
    // writeFreshRestoreIdentifier moves its file there.
    FileManager::createDirectory(shellFolder);
    // Listed before the settings migration but moved after it, so a file that first appears in the
    // Library folder in between is not moved.
    const std::vector<std::string_view> legacyWallpapers = legacyWallpaperFileNames();

    KSPrototypeController::migrateSettings();

    moveLegacyWallpaperFiles(legacyWallpapers, shellFolder);

    // Without a recorded build no snapshots are cleared, even when the identifiers differ.
    if (previousBuild) {
        // False for the same build and for a step back to an older one. After a restore onto the
        // same build this is false, but `restoreIdentifierChanged` is true, so the snapshots are
        // still cleared.
        const bool updated =
            currentBuild && previousBuild->compareBuildVersionWithPrecision(*currentBuild, 0) < 0;
        if (updated || restoreIdentifierChanged) {
            VGApplicationSnapshotManifest::deleteAllSystemSnapshots();
            // Only a request is left here, as the application object does not exist yet; the same
            // holds for the legacy snapshots below.
            KSApplicationController::setClearSystemAppSnapshotsWhenLoaded(true);
        }
        // Tested apart from the condition above, so an update from an old enough build makes both
        // requests.
        if (previousBuild->compareBuildVersionStringWithPrecision(kFirstBuildWithCurrentSnapshots, 2) < 0) {
            KSApplicationController::setClearAllLegacySnapshotsWhenLoaded(true);
        }
    }

    // Runs on each migration, with or without a recorded build, and before the caller stores the
    // new build.
    KSShellServices::current().base().localDefaults()->migrateAndRemoveOldDefaults();
}
