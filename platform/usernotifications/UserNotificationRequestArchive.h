#pragma once

#include "usernotifications/UserNotificationCenter.h"

#include "foundation/Value.h"

#include <string>

// A notification request as a keyed archive, for keeping it inside another
// record (a bulletin's context): a binary property list whose root key holds
// the request's class and fields. Reading is secure coding: an archive of
// another class, a field of the wrong type or bytes that are no archive are
// refused with a reason, never decoded into a request.
namespace UserNotificationRequestArchive {

inline constexpr const char* kRootKey = "root";
inline constexpr const char* kClassKey = "$class";
inline constexpr const char* kRequestClassName = "UserNotificationRequest";

// Empty when the request holds what an archive cannot (an in-process object).
Value::Bytes archivedDataWithRequest(const UserNotificationRequest& request);
// None, with the reason in `error`, when the archive is refused.
UserNotificationRequestRef requestWithArchivedData(const Value::Bytes& data, std::string& error);

} // namespace UserNotificationRequestArchive
