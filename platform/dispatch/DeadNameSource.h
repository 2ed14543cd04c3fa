#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class DispatchQueue;

// The send rights to other processes' ports that this process holds, by
// name. The message layer inserts a right when a message brings one in and
// notes its death when the peer's end of the port goes away; a right stays
// valid (alive or dead) until its holder releases it. Safe from any thread.
namespace SendRights {
inline constexpr std::uint32_t kNull = 0;
inline constexpr std::uint32_t kDeadName = 0xFFFFFFFFu;

// A new live right; its name is never kNull or kDeadName.
std::uint32_t insert();
bool isValid(std::uint32_t name);
bool isAlive(std::uint32_t name);
// Tells the dead-name sources of `name`; nothing for a name not held.
void noteDead(std::uint32_t name);
void release(std::uint32_t name);
} // namespace SendRights

// Watches a send right for the death of its port: once the port dies, the
// handler runs once on the source's queue (at once, queued, when it had died
// before the source was resumed). A cancelled source's handler never runs.
class DeadNameSource final : public Object {
public:
    // nullptr when `name` is not a right this process holds.
    static std::shared_ptr<DeadNameSource> withSendRight(std::uint32_t name, std::shared_ptr<DispatchQueue> queue);
    ~DeadNameSource() override;
    DeadNameSource(const DeadNameSource&) = delete;
    DeadNameSource& operator=(const DeadNameSource&) = delete;

    std::uint32_t name() const { return _name; }
    void setEventHandler(std::function<void()> handler);
    void resume();
    void cancel();
    bool isCancelled() const;

    DeadNameSource(std::uint32_t name, std::shared_ptr<DispatchQueue> queue);

private:
    friend void SendRights::noteDead(std::uint32_t name);
    void fire();

    const std::uint32_t _name;
    const std::shared_ptr<DispatchQueue> _queue;
    mutable std::mutex _mutex;
    std::function<void()> _handler;
    bool _resumed = false;
    bool _cancelled = false;
    bool _fired = false;
};
