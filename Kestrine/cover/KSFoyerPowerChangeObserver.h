#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>

// Tells the cover when the device goes on or off external power. It keeps
// the last state it knew, so the block runs only on real changes: never at
// construction, then with each change whether the UI controller's
// notification reports it or update() finds it. The notification is heard
// on the posting thread.
class KSFoyerPowerChangeObserver final : public Object {
public:
    using Block = std::function<void(bool connected)>;

    static std::shared_ptr<KSFoyerPowerChangeObserver> withBlock(Block block);
    ~KSFoyerPowerChangeObserver() override;

    // Reads the power state and applies it.
    void update();
    // Calls the block when `connected` differs from the known state.
    void setIsConnectedToPower(bool connected);

    bool isConnectedToPower() const { return _connectedToPower; }
    // Plain: does not call the block.
    void setConnectedToPower(bool connected) { _connectedToPower = connected; }
    const Block& block() const { return _block; }
    void setBlock(Block block) { _block = std::move(block); }

    // Use withBlock.
    explicit KSFoyerPowerChangeObserver(Block block);

private:
    // The UI controller's answer; false while there is no UI controller.
    static bool _currentPowerState();

    std::shared_ptr<Object> _notificationToken;
    bool _connectedToPower = false;
    Block _block;
};
