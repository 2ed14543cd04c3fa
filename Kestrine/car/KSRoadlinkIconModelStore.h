#pragma once

#include "icons/KSIconModelPropertyListFileStore.h"

#include <string>

// The car home screen's icon-state files of one vehicle:
// "<library>/Kestrine/<vehicle>-CarDisplayIconState.plist" and its desired
// twin. Each vehicle has its own pair, so a layout never leaks from one car
// to another. Main thread only.
class KSRoadlinkIconModelStore final : public KSIconModelPropertyListFileStore {
public:
    static constexpr const char* kCurrentIconStateFileFormat = "%@-CarDisplayIconState.plist";
    static constexpr const char* kDesiredIconStateFileFormat = "%@-CarDisplayDesiredIconState.plist";

    explicit KSRoadlinkIconModelStore(std::string vehicleId);

    const std::string& vehicleId() const { return _vehicleId; }

    // The vehicle's part of a file name: the identifier as it is, except that
    // a path separator, a percent sign or a NUL is percent-encoded, so that
    // an identifier from another process never names a file outside the
    // folder.
    static std::string fileNameComponentForVehicleId(const std::string& vehicleId);

private:
    const std::string _vehicleId;
};
