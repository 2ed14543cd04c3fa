#pragma once

#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWHashBuilder.h"

#include "foundation/Object.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The fields that changed from one settings record to the next, in the
// order of the field enumeration. The concrete diffs (scene settings, client
// settings) compute it and name the fields; a diff is a value.
template <class FieldType> class WKSSettingsDiff : public Object {
public:
    using Field = FieldType;

    // In field order, each field once.
    const std::vector<Field>& changedFields() const { return _changedFields; }
    bool containsField(Field field) const {
        return std::binary_search(_changedFields.begin(), _changedFields.end(), field);
    }
    bool isEmpty() const { return _changedFields.empty(); }

    bool isEqual(const Object& other) const override {
        const auto* diff = dynamic_cast<const WKSSettingsDiff*>(&other);
        return diff != nullptr && diff->className() == className() && diff->_changedFields == _changedFields;
    }
    std::size_t hash() const override {
        SWHashBuilder builder;
        for (Field field : _changedFields) {
            builder.appendInteger(static_cast<std::int64_t>(field));
        }
        return builder.hash();
    }

protected:
    // Lists the fields in which two records differ: each compare() asks a
    // getter of both; objects held by pointer compare with isEqual.
    template <class Record> class FieldComparison {
    public:
        FieldComparison(const Record& oldRecord, const Record& newRecord)
            : _oldRecord(oldRecord), _newRecord(newRecord) {}

        template <class Getter> FieldComparison& compare(Field field, Getter getter) {
            const auto& oldValue = std::invoke(getter, _oldRecord);
            const auto& newValue = std::invoke(getter, _newRecord);
            bool equal;
            if constexpr (requires { oldValue.get(); }) {
                equal = ObjectsEqual(oldValue.get(), newValue.get());
            } else {
                equal = oldValue == newValue;
            }
            if (!equal) {
                _fields.push_back(field);
            }
            return *this;
        }

        std::vector<Field> changedFields() const { return _fields; }

    private:
        const Record& _oldRecord;
        const Record& _newRecord;
        std::vector<Field> _fields;
    };

    explicit WKSSettingsDiff(std::vector<Field> changedFields) : _changedFields(std::move(changedFields)) {
        std::sort(_changedFields.begin(), _changedFields.end());
        _changedFields.erase(std::unique(_changedFields.begin(), _changedFields.end()), _changedFields.end());
    }

    // "<Diff: 0x...; changes = frame, level>", with the names `nameForField` gives.
    template <class NameForField> std::string descriptionWithFieldNames(NameForField nameForField) const {
        std::string names;
        for (Field field : _changedFields) {
            names += (names.empty() ? "" : ", ") + std::string(nameForField(field));
        }
        SWDescriptionBuilder builder(this);
        builder.appendStringWithName(names.empty() ? "(none)" : names, "changes");
        return builder.build();
    }

private:
    std::vector<Field> _changedFields;
};
