#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <memory>
#include <string>

class KSTestCorvidAlert;

// The test recipe "Corvid Alert": volume up puts a plain red alert on the
// connected car screen (once), volume down takes it away again.
class KSCorvidAlertRecipe final : public Object, public KSTestRecipe {
public:
    static std::string title() { return "Corvid Alert"; }

    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

    const std::shared_ptr<KSTestCorvidAlert>& alert() const { return _alert; }

private:
    std::shared_ptr<KSTestCorvidAlert> _alert;
};
