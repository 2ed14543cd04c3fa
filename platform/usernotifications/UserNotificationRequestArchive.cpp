#include "usernotifications/UserNotificationRequestArchive.h"

#include "foundation/PropertyList.h"

#include <memory>
#include <optional>

namespace UserNotificationRequestArchive {

namespace {

constexpr const char* kIdentifierKey = "identifier";
constexpr const char* kTitleKey = "title";
constexpr const char* kBodyKey = "body";
constexpr const char* kUserInfoKey = "userInfo";
constexpr const char* kTriggerDateKey = "triggerDate";

} // namespace

Value::Bytes archivedDataWithRequest(const UserNotificationRequest& request) {
    Value fields{{kClassKey, Value(kRequestClassName)},
                 {kIdentifierKey, Value(request.identifier())},
                 {kTitleKey, Value(request.title())},
                 {kBodyKey, Value(request.body())}};
    if (!request.userInfo().isNull()) {
        fields.set(kUserInfoKey, request.userInfo());
    }
    if (request.triggerDate()) {
        fields.set(kTriggerDateKey, Value(*request.triggerDate()));
    }
    PropertyList::WriteResult written = PropertyList::write(Value{{kRootKey, fields}}, PropertyList::Format::Binary);
    return written ? std::move(written.bytes) : Value::Bytes();
}

UserNotificationRequestRef requestWithArchivedData(const Value::Bytes& data, std::string& error) {
    const PropertyList::ReadResult read = PropertyList::read(data);
    if (!read) {
        error = "not an archive: " + read.error->message;
        return nullptr;
    }
    const Value& root = read.value[kRootKey];
    if (!root.isDictionary()) {
        error = "no root object";
        return nullptr;
    }
    const Value& className = root[kClassKey];
    if (!className.isString() || className.stringValue() != kRequestClassName) {
        error = "class not allowed: " + (className.isString() ? className.stringValue() : std::string("(none)"));
        return nullptr;
    }
    const Value& identifier = root[kIdentifierKey];
    const Value& title = root[kTitleKey];
    const Value& body = root[kBodyKey];
    const Value& triggerDate = root[kTriggerDateKey];
    if (!identifier.isString() || !title.isString() || !body.isString() ||
        !(triggerDate.isNull() || triggerDate.isDate())) {
        error = "a field of the wrong type";
        return nullptr;
    }
    std::optional<Date> date;
    if (triggerDate.isDate()) {
        date = triggerDate.dateValue();
    }
    return std::make_shared<const UserNotificationRequest>(identifier.stringValue(), title.stringValue(),
                                                           body.stringValue(), root[kUserInfoKey], date);
}

} // namespace UserNotificationRequestArchive
