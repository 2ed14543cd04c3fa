/*
 * Gathers four kinds of settings behind one object by forwarding each call to the slot that holds
 * that kind's record. Code that knows only the settings protocols can read and write through it,
 * while code that needs a whole record uses the typed getters and setters. The slots share
 * nothing, so a write, copy or clear of one kind leaves the other three as they were.
 */
#pragma once

#include "workspace/KSActivationSettings.h"
#include "workspace/KSDeactivationSettings.h"
#include "workspace/KSDisplaySettingsProtocol.h"
#include "workspace/KSProcessSettings.h"
#include "workspace/KSSettingsRecordSlot.h"
#include "workspace/KSStateSettings.h"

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
                                public SWDescriptionProviding {
public:
    KSDisplaySettings();

    // nullptr when missing.
    const std::shared_ptr<KSActivationSettings>& activationSettings() const { return _activation.record(); }
    // Replaces the whole record. A caller that keeps its own pointer goes on sharing the record
    // with this object, so later writes through either one show in both.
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
    // Missing from construction until something is stored, so a caller has to test for nullptr
    // before using the record.
    const std::shared_ptr<KSProcessSettings>& processSettings() const { return _process.record(); }
    void setProcessSettings(std::shared_ptr<KSProcessSettings> settings) {
        _process.setRecord(std::move(settings));
    }

    // The setting number has a meaning only within its kind: setting 3 written here goes to the
    // activation slot and is not seen by flagForStateSetting(3).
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
    // For a caller that wants a record apart from this one; activationSettings() hands out the
    // live record instead.
    std::shared_ptr<KSActivationSettings> copyActivationSettings() const override {
        return _activation.copy();
    }
    // The argument points to a const record, so it cannot become the held record as a setter's
    // argument does. What it contains is applied to the slot's own record.
    void applyActivationSettings(const std::shared_ptr<const KSActivationSettings>& settings) override {
        _activation.apply(settings);
    }
    // The record object stays in place, so a pointer taken earlier from activationSettings() still
    // refers to the held record, now emptied. To drop the record itself, pass nullptr to the
    // setter.
    void clearActivationSettings() override { _activation.clearInPlace(); }
    void setFlagForDeactivationSetting(SWSettingFlag flag, std::uint32_t setting) override {
        _deactivation.setFlag(flag, setting);
    }
    SWSettingFlag flagForDeactivationSetting(std::uint32_t setting) const override {
        return _deactivation.flag(setting);
    }
    bool boolForDeactivationSetting(std::uint32_t setting) const override {
        return _deactivation.boolValue(setting);
    }
    // The value is taken by copy and moved on, so a caller that is done with its own can move it
    // in.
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
    void clearDeactivationSettings() override { _deactivation.clearInPlace(); }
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
    void clearStateSettings() override { _state.clearInPlace(); }
    // Process settings are numbered with signed 64-bit integers, the other three kinds with
    // unsigned 32-bit ones. Keep the wider type when passing a number on, or a negative or large
    // one changes on the way.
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
    void clearProcessSettings() override { _process.clearInPlace(); }

    // The empty prefix makes this the same text as the multiline description of a record that is
    // not nested in another.
    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    // The four records in the body, as "activation", "deactivation", "process" and "state".
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    // One slot for each kind, all from the same template, so the rules for missing records,
    // copying and clearing are the same for the four and are changed in the slot, not here.
    KSSettingsRecordSlot<KSActivationSettings> _activation;
    KSSettingsRecordSlot<KSDeactivationSettings> _deactivation;
    KSSettingsRecordSlot<KSStateSettings> _state;
    KSSettingsRecordSlot<KSProcessSettings> _process;
};
