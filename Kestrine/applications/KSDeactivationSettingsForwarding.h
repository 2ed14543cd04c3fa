#pragma once

#include "applications/KSDeactivationSettings.h"
#include "applications/KSDeactivationSettingsProtocol.h"
#include "applications/KSSettingsRecordSlot.h"

#include <cstdint>
#include <memory>
#include <utility>

// The deactivation-settings operations of a holder of one deactivation record (the display
// settings, an application, an entity), answered from the holder's slot.
// Clearing follows the holder's rule. The protocol is a virtual base so that
// a holder answering all four kinds through KSDisplaySettingsProtocol gets
// these operations from here.
template <KSSettingsClearing Clearing>
class KSDeactivationSettingsForwarding : public virtual KSDeactivationSettingsProtocol {
public:
    void setFlagForDeactivationSetting(SWSettingFlag flag, std::uint32_t setting) override {
        _deactivation.setFlag(flag, setting);
    }
    SWSettingFlag flagForDeactivationSetting(std::uint32_t setting) const override {
        return _deactivation.flag(setting);
    }
    bool boolForDeactivationSetting(std::uint32_t setting) const override {
        return _deactivation.boolValue(setting);
    }
    void setObjectForDeactivationSetting(Value object, std::uint32_t setting) override {
        _deactivation.setObject(std::move(object), setting);
    }
    Value objectForDeactivationSetting(std::uint32_t setting) const override {
        return _deactivation.object(setting);
    }
    std::shared_ptr<KSDeactivationSettings> copyDeactivationSettings() const override {
        return _deactivation.copy();
    }
    void applyDeactivationSettings(const std::shared_ptr<const KSDeactivationSettings>& settings) override {
        _deactivation.apply(settings);
    }
    void clearDeactivationSettings() override { _deactivation.clear(Clearing); }

protected:
    // Starts with `record`; none for nullptr.
    explicit KSDeactivationSettingsForwarding(std::shared_ptr<KSDeactivationSettings> record = nullptr)
        : _deactivation(std::move(record)) {}

    KSSettingsRecordSlot<KSDeactivationSettings> _deactivation;
};
