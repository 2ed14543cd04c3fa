#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <optional>
#include <string>

// A process's wish for a system-wide status-bar style override: a band or a
// colour of the status bar that says something goes on in the background (a
// call, a recording, background location use). The shell files the wishes by
// the override bits they carry. Only the record is here: sending it to the
// shell's style-override service is not served yet.
class KSSStatusBarStyleOverridesAssertion : public Object {
public:
    // A new record with a fresh unique identifier.
    KSSStatusBarStyleOverridesAssertion(std::uint32_t statusBarStyleOverrides, std::int32_t pid,
                                        bool exclusive, bool showsWhenForeground);

    // Its identity among the assertions of its client.
    const std::string& uniqueIdentifier() const { return _uniqueIdentifier; }
    std::int32_t pid() const { return _pid; }
    std::uint32_t statusBarStyleOverrides() const { return _statusBarStyleOverrides; }
    bool isExclusive() const { return _exclusive; }
    // Whether the band shows while the holder's own application is in front.
    bool showsWhenForeground() const { return _showsWhenForeground; }
    // The text of the band, when it has one.
    const std::optional<std::string>& statusString() const { return _statusString; }
    void setStatusString(std::optional<std::string> statusString) { _statusString = std::move(statusString); }

private:
    const std::string _uniqueIdentifier;
    const std::uint32_t _statusBarStyleOverrides;
    const std::int32_t _pid;
    const bool _exclusive;
    const bool _showsWhenForeground;
    std::optional<std::string> _statusString;
};
