#pragma once

#include "kestrinefoundation/KSFBuildVersion.h"

#include <memory>
#include <string>
#include <string_view>

// The one-time migration after an operating-system update or a restore of the
// device, run by the program's entry before the application object exists.
// Main thread. Every file-system failure is logged and skipped.

// The restore-identifier file, in the folder "Kestrine" of the Library folder.
inline constexpr std::string_view KSLastRestoreIdentifierFileName = "KSLastRestoreIdentifier";

// "<home>/Library/Kestrine/KSLastRestoreIdentifier".
std::string KSLastRestoreIdentifierPath();

// The build the device runs (its system version's build); nullptr when the
// device does not name one.
std::shared_ptr<const KSFBuildVersion> KSCurrentSystemBuildVersion();

// Migrates when the build differs from the one the boot preferences recorded,
// or the restore-identifier file differs from the identifier they recorded (a
// restored device has the preferences but not the file, which is excluded from
// backup). Afterwards the preferences hold this build and, when the
// identifiers differed, a fresh identifier that the file holds too.
void performKestrineMigrationIfNeeded();

// The migration itself, from `previousBuild` (nullptr: never recorded) to
// `currentBuild`: purges stale caches, moves legacy wallpaper files into the
// shell's folder, asks for the settings and preferences migrations, and clears
// snapshots that the update or restore made stale.
void performBuildMigration(const std::shared_ptr<const KSFBuildVersion>& previousBuild,
                           const std::shared_ptr<const KSFBuildVersion>& currentBuild,
                           bool restoreIdentifierChanged);
