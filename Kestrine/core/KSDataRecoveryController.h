#pragma once

#include "foundation/Object.h"

#include <memory>

class KSFKeyBag;

// Whether the key bag needs its data recovered, asked once at start-up, and
// the recovery itself, run by the data-migration host. A key bag that can
// recover is counted ("com.orvane.kestrine.recovery.enabled"). Main thread only.
class KSDataRecoveryController final : public Object {
public:
    // With the device's key bag.
    KSDataRecoveryController();
    explicit KSDataRecoveryController(std::shared_ptr<KSFKeyBag> keyBag);

    bool dataRecoveryRequired() const;
    // Returns when the recovery is over.
    void performDataRecovery();

private:
    std::shared_ptr<KSFKeyBag> _keyBag;
};
