#pragma once

#include "applications/KSSettingsRecord.h"

#include <concepts>
#include <memory>
#include <utility>

// What clearing a holder's settings of one kind does to its record.
enum class KSSettingsClearing {
    // Empties the record and keeps it.
    InPlace,
    // Forgets the record, so the next write makes a new one.
    Drop,
};

// One settings record as a holder keeps it (the display settings, an
// application, a workspace entity): absent until a write stores something,
// so that asking a holder never makes a record, and reads of an absent record
// answer "not set", false and null. A holder answers the operations
// of one kind from its slot (KSActivationSettingsForwarding and its kin).
template <class Record> class KSSettingsRecordSlot {
    static_assert(std::derived_from<Record, KSSettingsRecord>);

public:
    KSSettingsRecordSlot() = default;
    explicit KSSettingsRecordSlot(std::shared_ptr<Record> record) : _record(std::move(record)) {}

    const std::shared_ptr<Record>& record() const { return _record; }
    void setRecord(std::shared_ptr<Record> record) { _record = std::move(record); }

    void setFlag(SWSettingFlag flag, SWSettingKey setting) {
        if (flag != SWSettingFlagNotSet) {
            base(made())._setFlagForSetting(flag, setting);
        } else if (_record) {
            base(*_record)._setFlagForSetting(flag, setting);
        }
    }
    SWSettingFlag flag(SWSettingKey setting) const {
        return _record ? base(*_record)._flagForSetting(setting) : SWSettingFlagNotSet;
    }
    bool boolValue(SWSettingKey setting) const { return _record && base(*_record)._boolForSetting(setting); }
    void setObject(Value object, SWSettingKey setting) {
        if (!object.isNull()) {
            base(made())._setObjectForSetting(std::move(object), setting);
        } else if (_record) {
            base(*_record)._setObjectForSetting(std::move(object), setting);
        }
    }
    Value object(SWSettingKey setting) const {
        return _record ? base(*_record)._objectForSetting(setting) : Value();
    }
    // A copy of the record, nullptr without one.
    std::shared_ptr<Record> copy() const { return _record ? KSSettingsRecord::_copyOf(*_record) : nullptr; }
    void apply(const std::shared_ptr<const Record>& settings) {
        if (settings) {
            base(made())._applySettings(settings.get());
        }
    }
    void clear(KSSettingsClearing clearing) {
        if (clearing == KSSettingsClearing::Drop) {
            _record.reset();
        } else if (_record) {
            base(*_record)._clearSettings();
        }
    }

private:
    static KSSettingsRecord& base(Record& record) { return record; }
    static const KSSettingsRecord& base(const Record& record) { return record; }

    Record& made() {
        if (!_record) {
            _record = std::make_shared<Record>();
        }
        return *_record;
    }

    std::shared_ptr<Record> _record;
};
