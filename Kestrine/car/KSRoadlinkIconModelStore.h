#pragma once

#include "icons/KSIconModelPropertyListFileStore.h"

#include <cstddef>
#include <optional>
#include <string>

// The car home screen's icon-state files of one vehicle:
// "<library>/Kestrine/<vehicle>-CarDisplayIconState.plist" and its desired
// twin. Each vehicle has its own pair, so a layout never leaks from one car
// to another. Main thread only.
//
// The vehicle identifier comes from the car or from another process and
// becomes part of a file name, so it is checked: letters, digits and dashes
// only (a UUID's textual form is one), and not too long. The number of
// vehicles with a stored layout is capped, so that callers naming ever new
// vehicles cannot fill the disk. A store for a refused identifier has no
// files: it loads nothing (the default car layout serves) and refuses to save
// with an error; a store for a new vehicle once the cap is reached refuses to
// save likewise.
//
// A connected car that matches no paired vehicle has no identifier; its
// layout is kept under kUnidentifiedVehicleId, the way a missing identifier
// is written, so it outlives the connection like any other car's. No caller
// can name that vehicle (it is no valid identifier), so only cars without an
// identifier share it.
class KSRoadlinkIconModelStore final : public KSIconModelPropertyListFileStore {
public:
    static constexpr const char* kCurrentIconStateFileFormat = "%@-CarDisplayIconState.plist";
    static constexpr const char* kDesiredIconStateFileFormat = "%@-CarDisplayDesiredIconState.plist";
    static constexpr std::size_t kMaximumVehicleIdLength = 64;
    static constexpr std::size_t kMaximumStoredVehicles = 64;
    static constexpr const char* kUnidentifiedVehicleId = "(null)";

    explicit KSRoadlinkIconModelStore(std::string vehicleId);

    const std::string& vehicleId() const { return _vehicleId; }

    // Why no layout may be kept for this vehicle, or nothing when one may:
    // the identifier is refused, or the vehicle has no files yet and the cap
    // of stored vehicles is reached.
    static std::optional<std::string> refusalForVehicleId(const std::string& vehicleId);
    static bool isValidVehicleId(const std::string& vehicleId);
    // The vehicles that have at least one icon-state file now.
    static std::size_t storedVehicleCount();

    bool saveCurrentIconStateError(const Value& state, KSIconModelStoreError* error) override;
    bool saveDesiredIconStateError(const Value& state, KSIconModelStoreError* error) override;
    bool deleteCurrentIconState(KSIconModelStoreError* error) override;
    bool deleteDesiredIconState(KSIconModelStoreError* error) override;
    Value loadCurrentIconState(KSIconModelStoreError* error) override;
    Value loadDesiredIconState(KSIconModelStoreError* error) override;

private:
    // Nothing when the vehicle has files already or the cap leaves room.
    static std::optional<std::string> _refusalOfNewVehicle(const std::string& vehicleId);
    bool _refusesToSave(KSIconModelStoreError* error) const;

    const std::string _vehicleId;
    const bool _keepsFiles;
};
