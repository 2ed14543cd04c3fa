#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <utility>

// A property-list value held as an object, for the places that pass objects
// (a notification's object).
class BoxedValue final : public Object {
public:
    explicit BoxedValue(Value value) : _value(std::move(value)) {}

    const Value& value() const { return _value; }

private:
    Value _value;
};
