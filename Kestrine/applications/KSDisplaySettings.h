#pragma once

#include "applications/KSActivationSettingsForwarding.h"
#include "applications/KSDeactivationSettingsForwarding.h"
#include "applications/KSDisplaySettingsProtocol.h"
#include "applications/KSProcessSettingsForwarding.h"
#include "applications/KSStateSettingsForwarding.h"

#include "foundation/Object.h"
#include "sillwork/SWDescriptionProviding.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

// One record of each settings kind, carried together. It starts with empty
// activation, deactivation and state records and without process settings,
// which most launches never need; a missing record is made by the first write
// that stores something into it. Clearing a kind empties its record and keeps
// it. The records are its own: the setters take the given record, not a copy.
// Main thread only.
class KSDisplaySettings final : public Object,
                                public KSDisplaySettingsProtocol,
                                public KSActivationSettingsForwarding<KSSettingsClearing::InPlace>,
                                public KSDeactivationSettingsForwarding<KSSettingsClearing::InPlace>,
                                public KSStateSettingsForwarding<KSSettingsClearing::InPlace>,
                                public KSProcessSettingsForwarding<KSSettingsClearing::InPlace>,
                                public SWDescriptionProviding {
public:
    KSDisplaySettings();

    // nullptr when missing.
    const std::shared_ptr<KSActivationSettings>& activationSettings() const { return _activation.record(); }
    void setActivationSettings(std::shared_ptr<KSActivationSettings> settings) {
        _activation.setRecord(std::move(settings));
    }
    const std::shared_ptr<KSDeactivationSettings>& deactivationSettings() const {
        return _deactivation.record();
    }
    void setDeactivationSettings(std::shared_ptr<KSDeactivationSettings> settings) {
        _deactivation.setRecord(std::move(settings));
    }
    const std::shared_ptr<KSStateSettings>& stateSettings() const { return _state.record(); }
    void setStateSettings(std::shared_ptr<KSStateSettings> settings) {
        _state.setRecord(std::move(settings));
    }
    const std::shared_ptr<KSProcessSettings>& processSettings() const { return _process.record(); }
    void setProcessSettings(std::shared_ptr<KSProcessSettings> settings) {
        _process.setRecord(std::move(settings));
    }

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    // The four records in the body, as "activation", "deactivation", "process" and "state".
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;
};
