/*
 * Decides which vehicles may have icon-state files and hands the permitted loads, saves and
 * deletes to the property list store. The paths and _keepsFiles are fixed at construction. A
 * refused identifier yields empty paths, and each override tests _keepsFiles so that the base
 * class does not work with them. The cap on vehicles is checked anew at each save, because files
 * can come and go during a store's life.
 */
#include "car/KSRoadlinkIconModelStore.h"

#include "base/KSLibraryDirectory.h"
#include "base/KSLog.h"

#include "foundation/FileManager.h"
#include "foundation/LogFormat.h"

#include <set>
#include <string_view>

namespace {

// A checked identifier, or the name under which the car of a session without
// one keeps its layout.
bool namesFiles(const std::string& vehicleId) {
    return KSRoadlinkIconModelStore::isValidVehicleId(vehicleId) ||
           vehicleId == KSRoadlinkIconModelStore::kUnidentifiedVehicleId;
}

std::string pathForFormat(const char* format, const std::string& vehicleId) {
    // The check comes before the formatting, so an identifier such as "../x" gives an empty path
    // and not one that leads out of the directory.
    if (!namesFiles(vehicleId)) {
        return {};
    }
    return FileManager::join(KSLibraryDirectoryPath(), LogFormat::format(format, {vehicleId}));
}

// The text of a file name format after its "%@".
std::string_view suffixOf(std::string_view format) {
    // "%@-CarDisplayIconState.plist" gives "-CarDisplayIconState.plist". The format must contain
    // "%@", and the view points into the caller's string.
    return format.substr(format.find("%@") + 2);
}

bool hasSuffix(std::string_view name, std::string_view suffix) {
    // Strictly longer, because a name that is nothing but the suffix has no vehicle part.
    return name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

// Reports the code for a missing file, so a caller can treat a refused vehicle like one that has
// stored nothing yet.
Value nothingStored(KSIconModelStoreError* error) {
    if (error) {
        *error = KSIconModelStoreError{KSIconModelStoreError::kNoSuchFileCode, "no file for this vehicle"};
    }
    return Value();
}

bool isVehicleIdCharacter(char c) {
    // Plain ASCII ranges do not depend on the locale. Dots, slashes and the parentheses of
    // kUnidentifiedVehicleId all fall outside them.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

} // namespace

// The order matters: the base class takes its paths from the parameter before it is moved, and
// _keepsFiles reads _vehicleId, which is declared ahead of it.
KSRoadlinkIconModelStore::KSRoadlinkIconModelStore(std::string vehicleId)
    : KSIconModelPropertyListFileStore(pathForFormat(kCurrentIconStateFileFormat, vehicleId),
                                       pathForFormat(kDesiredIconStateFileFormat, vehicleId)),
      _vehicleId(std::move(vehicleId)), _keepsFiles(namesFiles(_vehicleId)) {
    if (!_keepsFiles) {
        KSLogIcon().error("Car icon layout of vehicle %{public}@ is kept in no file: %{public}@", _vehicleId,
                          refusalForVehicleId(_vehicleId).value_or(""));
    }
}

bool KSRoadlinkIconModelStore::isValidVehicleId(const std::string& vehicleId) {
    // The length is counted in bytes and the limit is inclusive: 64 pass, 65 do not.
    if (vehicleId.empty() || vehicleId.size() > kMaximumVehicleIdLength) {
        return false;
    }
    for (const char c : vehicleId) {
        if (!isVehicleIdCharacter(c)) {
            return false;
        }
    }
    return true;
}

std::size_t KSRoadlinkIconModelStore::storedVehicleCount() {
    // A set, because a vehicle with both a current and a desired file must count once. The files
    // of the unidentified vehicle count too.
    std::set<std::string, std::less<>> vehicles;
    for (const FileManager::Entry& entry : FileManager::contentsOfDirectory(KSLibraryDirectoryPath())) {
        if (entry.isDirectory) {
            continue;
        }
        for (const char* format : {kCurrentIconStateFileFormat, kDesiredIconStateFileFormat}) {
            const std::string_view suffix = suffixOf(format);
            if (hasSuffix(entry.name, suffix)) {
                vehicles.insert(entry.name.substr(0, entry.name.size() - suffix.size()));
                break;
            }
        }
    }
    return vehicles.size();
}

std::optional<std::string> KSRoadlinkIconModelStore::refusalForVehicleId(const std::string& vehicleId) {
    // kUnidentifiedVehicleId fails this test, so it is refused here even though a store made with
    // that name does keep files.
    if (!isValidVehicleId(vehicleId)) {
        return LogFormat::format("a vehicle identifier is 1 to %@ letters, digits and dashes",
                                 {std::to_string(kMaximumVehicleIdLength)});
    }
    return _refusalOfNewVehicle(vehicleId);
}

std::optional<std::string> KSRoadlinkIconModelStore::_refusalOfNewVehicle(const std::string& vehicleId) {
    // One file of either kind is enough to make the vehicle a known one, which may go on saving
    // when the cap is reached.
    const bool stored = FileManager::fileExists(pathForFormat(kCurrentIconStateFileFormat, vehicleId)) ||
                        FileManager::fileExists(pathForFormat(kDesiredIconStateFileFormat, vehicleId));
    // The directory is listed only for a vehicle without files. With 63 vehicles stored a new one
    // is let in; with 64 it is refused.
    if (!stored && storedVehicleCount() >= kMaximumStoredVehicles) {
        return LogFormat::format("the layouts of %@ vehicles are stored already",
                                 {std::to_string(kMaximumStoredVehicles)});
    }
    return std::nullopt;
}

bool KSRoadlinkIconModelStore::_refusesToSave(KSIconModelStoreError* error) const {
    // A store that keeps files skips the identifier check, since that would turn away the
    // unidentified vehicle; only the cap can stop it.
    const std::optional<std::string> refusal =
        _keepsFiles ? _refusalOfNewVehicle(_vehicleId) : refusalForVehicleId(_vehicleId);
    if (!refusal) {
        return false;
    }
    if (error) {
        *error = KSIconModelStoreError{KSIconModelStoreError::kOtherCode,
                                       "no car icon layout is kept for vehicle " + _vehicleId + ": " + *refusal};
    }
    return true;
}

bool KSRoadlinkIconModelStore::saveCurrentIconStateError(const Value& state, KSIconModelStoreError* error) {
    // On a refusal the error is already filled in and the base class is not called.
    return !_refusesToSave(error) && KSIconModelPropertyListFileStore::saveCurrentIconStateError(state, error);
}

bool KSRoadlinkIconModelStore::saveDesiredIconStateError(const Value& state, KSIconModelStoreError* error) {
    return !_refusesToSave(error) && KSIconModelPropertyListFileStore::saveDesiredIconStateError(state, error);
}

bool KSRoadlinkIconModelStore::deleteCurrentIconState(KSIconModelStoreError* error) {
    // With no files there is nothing to delete, which counts as success and leaves the error
    // untouched.
    return !_keepsFiles || KSIconModelPropertyListFileStore::deleteCurrentIconState(error);
}

bool KSRoadlinkIconModelStore::deleteDesiredIconState(KSIconModelStoreError* error) {
    return !_keepsFiles || KSIconModelPropertyListFileStore::deleteDesiredIconState(error);
}

Value KSRoadlinkIconModelStore::loadCurrentIconState(KSIconModelStoreError* error) {
    return _keepsFiles ? KSIconModelPropertyListFileStore::loadCurrentIconState(error) : nothingStored(error);
}

Value KSRoadlinkIconModelStore::loadDesiredIconState(KSIconModelStoreError* error) {
    return _keepsFiles ? KSIconModelPropertyListFileStore::loadDesiredIconState(error) : nothingStored(error);
}
