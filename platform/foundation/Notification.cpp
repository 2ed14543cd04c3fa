/*
 * Builds a notification by moving its name, object and user info into members.
 */
#include "foundation/Notification.h"

#include <utility>

Notification::Notification(std::string name, std::shared_ptr<Object> object, Value userInfo)
    : _name(std::move(name)), _object(std::move(object)), _userInfo(std::move(userInfo)) {}
