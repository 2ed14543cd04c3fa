#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "graphics/Geometry.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

// Mixes the fields of a value record into one hash, in the order appended,
// so that records equal by their equality builder hash alike:
//
//   return SWHashBuilder().appendObject(_identifier).appendInteger(_role).hash();
//
// Objects contribute their hash() (0 when absent), doubles their value (0 and
// -0 alike), strings their bytes.
class SWHashBuilder {
public:
    SWHashBuilder& appendBool(bool value);
    SWHashBuilder& appendInteger(std::int64_t value);
    SWHashBuilder& appendUnsignedInteger(std::uint64_t value);
    SWHashBuilder& appendDouble(double value);
    SWHashBuilder& appendString(std::string_view value);
    SWHashBuilder& appendObject(const Object* object);
    SWHashBuilder& appendObject(const Value& object);
    template <class T>
        requires std::derived_from<T, Object>
    SWHashBuilder& appendObject(const std::shared_ptr<T>& object) {
        return appendObject(static_cast<const Object*>(object.get()));
    }
    SWHashBuilder& appendPoint(const Point& point);
    SWHashBuilder& appendSize(const Size& size);
    SWHashBuilder& appendRect(const Rect& rect);
    // A hash computed elsewhere (another builder's, a member's).
    SWHashBuilder& appendHash(std::size_t hash);

    std::size_t hash() const { return _hash; }

private:
    std::size_t _hash = 0;
};
