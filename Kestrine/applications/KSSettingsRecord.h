#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "sillwork/SWDescriptionProviding.h"
#include "sillwork/SWSettingDescriptionProvider.h"
#include "sillwork/SWSettingFlag.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class SWMutableSettings;
template <class Record> class KSSettingsRecordSlot;

// What the shell's four settings records (activation, deactivation, process
// and state settings) share: a store of integer keys, each holding a
// three-state flag or an object, that travels with a request to change what is
// on screen and is merged into whoever acts on it. Each record names its keys
// in descriptions; a key beyond its table prints as its number.
//
// Records compare by identity. A copy has its own table; objects in it are
// shared with the source, so a URL stored in one is the same object in the
// other. Main thread only, like the workspace that carries them.
class KSSettingsRecord : public Object, public SWSettingDescriptionProvider, public SWDescriptionProviding {
public:
    ~KSSettingsRecord() override;
    KSSettingsRecord(const KSSettingsRecord&) = delete;
    KSSettingsRecord& operator=(const KSSettingsRecord&) = delete;

    bool isEmpty() const;

    // The key's printed name; nothing for a key beyond the record's table.
    std::optional<std::string> keyDescriptionForSetting(SWSettingKey setting) const override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    // "(empty)" on the first line for an empty record, else the store in the body.
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

protected:
    // `keyNames[k]` is the printed name of key k; the table outlives the record.
    explicit KSSettingsRecord(std::span<const std::string_view> keyNames);

    // "Not set" removes the key.
    void _setFlagForSetting(SWSettingFlag flag, SWSettingKey setting);
    // "Not set" when the key holds no flag.
    SWSettingFlag _flagForSetting(SWSettingKey setting) const;
    // Yes only for a flag of 1.
    bool _boolForSetting(SWSettingKey setting) const;
    // Null removes the key.
    void _setObjectForSetting(Value object, SWSettingKey setting);
    // Null when the key holds no object.
    Value _objectForSetting(SWSettingKey setting) const;
    // Writes every key of `other` over this record's; nothing for nullptr.
    void _applySettings(const KSSettingsRecord* other);
    void _clearSettings();

    // A new record of the same kind holding `record`'s keys.
    template <class Record> static std::shared_ptr<Record> _copyOf(const Record& record) {
        auto copy = std::make_shared<Record>();
        copy->_applySettings(&record);
        return copy;
    }

private:
    template <class Record> friend class KSSettingsRecordSlot;

    const std::span<const std::string_view> _keyNames;
    const std::shared_ptr<SWMutableSettings> _settings;
};
