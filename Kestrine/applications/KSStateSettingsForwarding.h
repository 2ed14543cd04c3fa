#pragma once

#include "applications/KSSettingsRecordSlot.h"
#include "applications/KSStateSettings.h"
#include "applications/KSStateSettingsProtocol.h"

#include <cstdint>
#include <memory>
#include <utility>

// The state-settings operations of a holder of one state record (the display
// settings, an application, an entity), answered from the holder's slot.
// Clearing follows the holder's rule. The protocol is a virtual base so that
// a holder answering all four kinds through KSDisplaySettingsProtocol gets
// these operations from here.
template <KSSettingsClearing Clearing>
class KSStateSettingsForwarding : public virtual KSStateSettingsProtocol {
public:
    void setFlagForStateSetting(SWSettingFlag flag, std::uint32_t setting) override {
        _state.setFlag(flag, setting);
    }
    SWSettingFlag flagForStateSetting(std::uint32_t setting) const override { return _state.flag(setting); }
    bool boolForStateSetting(std::uint32_t setting) const override { return _state.boolValue(setting); }
    void setObjectForStateSetting(Value object, std::uint32_t setting) override {
        _state.setObject(std::move(object), setting);
    }
    Value objectForStateSetting(std::uint32_t setting) const override { return _state.object(setting); }
    std::shared_ptr<KSStateSettings> copyStateSettings() const override { return _state.copy(); }
    void applyStateSettings(const std::shared_ptr<const KSStateSettings>& settings) override {
        _state.apply(settings);
    }
    void clearStateSettings() override { _state.clear(Clearing); }

protected:
    // Starts with `record`; none for nullptr.
    explicit KSStateSettingsForwarding(std::shared_ptr<KSStateSettings> record = nullptr)
        : _state(std::move(record)) {}

    KSSettingsRecordSlot<KSStateSettings> _state;
};
