#pragma once

#include "foundation/Object.h"

#include <functional>
#include <map>
#include <string>

// Held while the screen must be woken only by the user's own hands (a dark
// boot, a car display): while any is held, the backlight controller lets
// only physical and sensor sources light a dark screen. Made, queried and
// invalidated from any thread; the registry is serialized on its own queue.
class KSSpuriousScreenUndimmingAssertion final : public Object {
public:
    explicit KSSpuriousScreenUndimmingAssertion(std::string identifier);
    ~KSSpuriousScreenUndimmingAssertion() override;
    KSSpuriousScreenUndimmingAssertion(const KSSpuriousScreenUndimmingAssertion&) = delete;
    KSSpuriousScreenUndimmingAssertion& operator=(const KSSpuriousScreenUndimmingAssertion&) = delete;

    const std::string& identifier() const { return _identifier; }
    // Stops holding; a second call only logs again.
    void invalidate();
    // "<KSSpuriousScreenUndimmingAssertion:0x... identifier>"
    std::string description() const override;

    static bool isAnyActive();
    // "[<0x...:darkboot>, <0x...:Corvid>]"; "[]" when none is held.
    static std::string debugDescription();

private:
    using Registry = std::map<const KSSpuriousScreenUndimmingAssertion*, std::string>;
    // Runs the block on the registry's queue and waits; it must not reach the registry again.
    static void _accessListWithBlock(const std::function<void(Registry&)>& block);

    const std::string _identifier;
};
