#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <memory>
#include <string>

// One in-process notification as observers receive it: a name, the object
// that posted it (or nullptr) and a user-info dictionary (null when none).
class Notification final : public Object {
public:
    Notification(std::string name, std::shared_ptr<Object> object, Value userInfo);

    const std::string& name() const { return _name; }
    const std::shared_ptr<Object>& object() const { return _object; }
    const Value& userInfo() const { return _userInfo; }

private:
    std::string _name;
    std::shared_ptr<Object> _object;
    Value _userInfo;
};
