#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class KSSStatusBarStyleOverridesClient;

// A process's wish for a system-wide status-bar style override: a band or a
// colour of the status bar that says something goes on in the background (a
// call, a recording, background location use). It is acquired from the
// shell's style-override service and holds until it is invalidated, by its
// holder or by the shell.
class KSSStatusBarStyleOverridesAssertion : public Object {
public:
    // Whether the shell took the assertion.
    using AcquisitionHandler = std::function<void(bool acquired)>;
    using InvalidationHandler = std::function<void()>;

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
    // The text of the band, when it has one. Set on an acquired assertion,
    // the shell hears of it.
    const std::optional<std::string>& statusString() const { return _statusString; }
    void setStatusString(std::optional<std::string> statusString);

    // Asks the shell for the override on behalf of this program's process
    // (the shell's own). `handler` hears whether it was taken; once taken,
    // `invalidationHandler` runs when the shell ends it. Main queue.
    void acquireWithHandlerInvalidationHandler(AcquisitionHandler handler, InvalidationHandler invalidationHandler);
    // Gives the override back; the handlers are not called.
    void invalidate();

    // What the other process receives: the same record, with its own status text.
    std::shared_ptr<KSSStatusBarStyleOverridesAssertion> copyForTransfer() const;
    // The same record held for the process `pid`: the service credits a band
    // to the process that asked for it, whatever pid its record names.
    std::shared_ptr<KSSStatusBarStyleOverridesAssertion> copyForProcess(std::int32_t pid) const;

    std::string description() const override;

private:
    friend class KSSStatusBarStyleOverridesClient;

    const std::string _uniqueIdentifier;
    const std::uint32_t _statusBarStyleOverrides;
    std::int32_t _pid;
    const bool _exclusive;
    const bool _showsWhenForeground;
    std::optional<std::string> _statusString;
    // The client that acquired it, while it is acquired.
    std::weak_ptr<KSSStatusBarStyleOverridesClient> _client;
};
