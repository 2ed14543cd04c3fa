#pragma once

#include "applications/KSProcessSettings.h"
#include "applications/KSProcessSettingsProtocol.h"
#include "applications/KSSettingsRecordSlot.h"

#include <cstdint>
#include <memory>
#include <utility>

// The process-settings operations of a holder of one process record (the display
// settings, an application, an entity), answered from the holder's slot.
// Clearing follows the holder's rule. The protocol is a virtual base so that
// a holder answering all four kinds through KSDisplaySettingsProtocol gets
// these operations from here.
template <KSSettingsClearing Clearing>
class KSProcessSettingsForwarding : public virtual KSProcessSettingsProtocol {
public:
    void setFlagForProcessSetting(SWSettingFlag flag, std::int64_t setting) override {
        _process.setFlag(flag, setting);
    }
    SWSettingFlag flagForProcessSetting(std::int64_t setting) const override {
        return _process.flag(setting);
    }
    bool boolForProcessSetting(std::int64_t setting) const override { return _process.boolValue(setting); }
    void setObjectForProcessSetting(Value object, std::int64_t setting) override {
        _process.setObject(std::move(object), setting);
    }
    Value objectForProcessSetting(std::int64_t setting) const override { return _process.object(setting); }
    std::shared_ptr<KSProcessSettings> copyProcessSettings() const override { return _process.copy(); }
    void applyProcessSettings(const std::shared_ptr<const KSProcessSettings>& settings) override {
        _process.apply(settings);
    }
    void clearProcessSettings() override { _process.clear(Clearing); }

protected:
    // Starts with `record`; none for nullptr.
    explicit KSProcessSettingsForwarding(std::shared_ptr<KSProcessSettings> record = nullptr)
        : _process(std::move(record)) {}

    KSSettingsRecordSlot<KSProcessSettings> _process;
};
