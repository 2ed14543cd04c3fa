#pragma once

#include "applications/KSActivationSettings.h"
#include "applications/KSActivationSettingsProtocol.h"
#include "applications/KSSettingsRecordSlot.h"

#include <cstdint>
#include <memory>
#include <utility>

// The activation-settings operations of a holder of one activation record (the display
// settings, an application, an entity), answered from the holder's slot.
// Clearing follows the holder's rule. The protocol is a virtual base so that
// a holder answering all four kinds through KSDisplaySettingsProtocol gets
// these operations from here.
template <KSSettingsClearing Clearing>
class KSActivationSettingsForwarding : public virtual KSActivationSettingsProtocol {
public:
    void setFlagForActivationSetting(SWSettingFlag flag, std::uint32_t setting) override {
        _activation.setFlag(flag, setting);
    }
    SWSettingFlag flagForActivationSetting(std::uint32_t setting) const override {
        return _activation.flag(setting);
    }
    bool boolForActivationSetting(std::uint32_t setting) const override {
        return _activation.boolValue(setting);
    }
    void setObjectForActivationSetting(Value object, std::uint32_t setting) override {
        _activation.setObject(std::move(object), setting);
    }
    Value objectForActivationSetting(std::uint32_t setting) const override {
        return _activation.object(setting);
    }
    std::shared_ptr<KSActivationSettings> copyActivationSettings() const override {
        return _activation.copy();
    }
    void applyActivationSettings(const std::shared_ptr<const KSActivationSettings>& settings) override {
        _activation.apply(settings);
    }
    void clearActivationSettings() override { _activation.clear(Clearing); }

protected:
    // Starts with `record`; none for nullptr.
    explicit KSActivationSettingsForwarding(std::shared_ptr<KSActivationSettings> record = nullptr)
        : _activation(std::move(record)) {}

    KSSettingsRecordSlot<KSActivationSettings> _activation;
};
