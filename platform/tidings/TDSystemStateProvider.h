#pragma once

#include "foundation/Object.h"

#include <cstdint>

// States the shell reports to the bulletin server.
inline constexpr std::uint64_t TDSystemStateUILocked = 1;
inline constexpr std::uint64_t TDSystemStateLostMode = 2;
// Events the shell reports to the bulletin server.
inline constexpr std::uint64_t TDSystemEventScreenDimmed = 1;

// Tells the bulletin server facts of the system only the shell knows. Nothing
// it notes after `invalidate` reaches the server. Main thread.
class TDSystemStateProvider final : public Object {
public:
    void noteChangeOfState(std::uint64_t state, bool newValue);
    void noteOccurrenceOfEvent(std::uint64_t event);
    void invalidate() { _valid = false; }
    bool isValid() const { return _valid; }

private:
    bool _valid = true;
};
