#pragma once

#include "sillwork/SWInvalidatable.h"

#include "foundation/Object.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class SWStateCapture;

// The registration of one state-capture block; invalidating it removes the
// block. Dropping the handle does not: the registration lasts until it is
// invalidated (or the registry is reset), so a block that outlives what it
// describes must hold that weakly.
class SWStateCaptureHandle final : public Object, public SWInvalidatable {
public:
    SWStateCaptureHandle(std::weak_ptr<SWStateCapture> registry, std::uint64_t identifier);

    void invalidate() override;
    bool isValid() const;

private:
    std::weak_ptr<SWStateCapture> _registry;
    std::uint64_t _identifier;
};

// The titled blocks that describe the state of long-lived parts of the
// program, asked on demand (by the control channel and by the signal handler)
// in the order they were registered.
class SWStateCapture : public std::enable_shared_from_this<SWStateCapture> {
public:
    // The text of the state, or nothing when there is nothing to say (the
    // object described has gone).
    using Block = std::function<std::optional<std::string>()>;

    struct Entry {
        std::string title;
        std::string text;
    };

    static std::shared_ptr<SWStateCapture> sharedInstance();
    static std::shared_ptr<SWStateCapture> sharedInstanceIfExists();

    std::shared_ptr<SWStateCaptureHandle> addStateCaptureBlockWithTitle(std::string title, Block block);

    // Runs every registered block, on the calling thread, outside the
    // registry's lock (a block may register or invalidate); blocks that
    // answer nothing are left out.
    std::vector<Entry> captureAll() const;
    // The same as text: per entry "==== <title> ====", then the text.
    std::string dumpAll() const;

private:
    friend class SWStateCaptureHandle;

    struct Registration {
        std::uint64_t identifier;
        std::string title;
        Block block;
        std::atomic<bool> valid{true};
    };

    void removeRegistration(std::uint64_t identifier);
    bool containsRegistration(std::uint64_t identifier) const;

    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<Registration>> _registrations;
    std::uint64_t _nextIdentifier = 1;
};

// Registers `block` under `title` with the shared registry. The block runs on
// the thread that asks for the state, which for the control channel and the
// signal handler is the main thread.
std::shared_ptr<SWStateCaptureHandle> SWLogAddStateCaptureBlockWithTitle(std::string title,
                                                                         SWStateCapture::Block block);
