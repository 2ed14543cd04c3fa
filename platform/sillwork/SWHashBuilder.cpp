#include "sillwork/SWHashBuilder.h"

#include <functional>
#include <string_view>

SWHashBuilder& SWHashBuilder::appendHash(std::size_t hash) {
    _hash ^= hash + 0x9e3779b97f4a7c15ULL + (_hash << 6) + (_hash >> 2);
    return *this;
}

SWHashBuilder& SWHashBuilder::appendBool(bool value) {
    return appendHash(value ? 1 : 0);
}

SWHashBuilder& SWHashBuilder::appendInteger(std::int64_t value) {
    return appendHash(std::hash<std::int64_t>{}(value));
}

SWHashBuilder& SWHashBuilder::appendUnsignedInteger(std::uint64_t value) {
    return appendHash(std::hash<std::uint64_t>{}(value));
}

SWHashBuilder& SWHashBuilder::appendDouble(double value) {
    return appendHash(std::hash<double>{}(value));
}

SWHashBuilder& SWHashBuilder::appendString(std::string_view value) {
    return appendHash(std::hash<std::string_view>{}(value));
}

SWHashBuilder& SWHashBuilder::appendObject(const Object* object) {
    return appendHash(object ? object->hash() : 0);
}

SWHashBuilder& SWHashBuilder::appendObject(const Value& object) {
    return appendHash(object.hash());
}

SWHashBuilder& SWHashBuilder::appendPoint(const Point& point) {
    return appendHash(std::hash<Point>{}(point));
}

SWHashBuilder& SWHashBuilder::appendSize(const Size& size) {
    return appendHash(std::hash<Size>{}(size));
}

SWHashBuilder& SWHashBuilder::appendRect(const Rect& rect) {
    return appendHash(std::hash<Rect>{}(rect));
}
