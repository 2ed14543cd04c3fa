#pragma once

#include "foundation/Object.h"
#include "foundation/UUID.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Posted in process, without an object, when the list of vehicles the phone
// knows changes.
inline constexpr std::string_view RLPairedVehiclesDidChangeNotification =
    "RLPairedVehiclesDidChangeNotification";

// A vehicle the phone has met.
struct RLPairedVehicle {
    enum PairingStatus : std::int64_t { Unknown = 0, Known = 1, Paired = 2 };

    std::string certificateSerialNumber;
    std::int64_t pairingStatus = Unknown;
    UUID identifier;
};

// The vehicles the phone knows. Each manager reads the same list. Main thread only.
class RLPairedVehicleManager final : public Object {
public:
    std::vector<RLPairedVehicle> allVehicles() const;

    // Simulation: replaces the list and posts the change.
    static void setVehicles(std::vector<RLPairedVehicle> vehicles);
};
