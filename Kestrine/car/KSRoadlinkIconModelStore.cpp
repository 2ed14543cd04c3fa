#include "car/KSRoadlinkIconModelStore.h"

#include "base/KSLibraryDirectory.h"

#include "foundation/FileManager.h"
#include "foundation/LogFormat.h"

#include <fmt/format.h>

namespace {

std::string pathForFormat(const char* format, const std::string& vehicleId) {
    return FileManager::join(
        KSLibraryDirectoryPath(),
        LogFormat::format(format, {KSRoadlinkIconModelStore::fileNameComponentForVehicleId(vehicleId)}));
}

} // namespace

KSRoadlinkIconModelStore::KSRoadlinkIconModelStore(std::string vehicleId)
    : KSIconModelPropertyListFileStore(pathForFormat(kCurrentIconStateFileFormat, vehicleId),
                                       pathForFormat(kDesiredIconStateFileFormat, vehicleId)),
      _vehicleId(std::move(vehicleId)) {}

std::string KSRoadlinkIconModelStore::fileNameComponentForVehicleId(const std::string& vehicleId) {
    std::string component;
    component.reserve(vehicleId.size());
    for (const char c : vehicleId) {
        if (c == '/' || c == '%' || c == '\0') {
            component += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        } else {
            component += c;
        }
    }
    return component;
}
