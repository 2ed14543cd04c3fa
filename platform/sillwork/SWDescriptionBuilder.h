#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "graphics/Geometry.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Builds descriptions in the one layout every class of the system uses:
//
//   <KSLayoutElement: 0x6020000012d0; identifier = mail; role = primary> {
//       supportedRoles = primary|side;
//       settings = <SWMutableSettings: 0x6020000013a0> {
//           noAnimate = YES;
//       };
//       timers = [
//           <KSTimer: 0x602000001410; interval = 2.0>;
//       ];
//   }
//
// The first line is the proem, "<ClassName: address", then the values appended
// outside any body section ("name = value", or the value alone when it has no
// name) separated by "; ", then ">". A builder without an object has no proem
// and no angle brackets.
//
// Values appended inside a body section go below, one per line, ending in ";".
// A section at the top is given the multi-line prefix of the description
// being built and indents its lines one step (four spaces) further, so that
// one description nests inside another's body; every line after the first
// starts with that prefix. A section inside another continues that body (its
// prefix argument is not used): without a name at the same depth, with a
// name framed as "name = { ... };" one step in. A description whose body is
// empty stays on one line.
//
// Objects are described by what they provide (SWDescriptionProviding): in the
// one-line part by their succinct description, in a body by their multi-line
// description under the body's prefix. In debug mode every object is described
// in full, in the one-line part too. Absent objects are "(null)".
class SWDescriptionBuilder {
public:
    using Block = std::function<void()>;

    // A builder whose proem names `object`; nullptr gives one without proem.
    explicit SWDescriptionBuilder(const Object* object = nullptr);
    static SWDescriptionBuilder builderWithObject(const Object* object) { return SWDescriptionBuilder(object); }

    // The object's multi-line description with no prefix, or its description
    // when it provides none; "(null)" for nullptr.
    static std::string descriptionForObject(const Object* object);
    // The object's succinct description, or its description when it provides none.
    static std::string succinctDescriptionForObject(const Object* object);
    template <class T>
        requires std::derived_from<T, Object>
    static std::string descriptionForObject(const std::shared_ptr<T>& object) {
        return descriptionForObject(static_cast<const Object*>(object.get()));
    }
    template <class T>
        requires std::derived_from<T, Object>
    static std::string succinctDescriptionForObject(const std::shared_ptr<T>& object) {
        return succinctDescriptionForObject(static_cast<const Object*>(object.get()));
    }

    // The shortest text that reads back as the same double ("0.3", "1", "1e+20").
    static std::string stringForDouble(double value);

    bool useDebugDescription() const { return _useDebugDescription; }
    void setUseDebugDescription(bool useDebugDescription) { _useDebugDescription = useDebugDescription; }

    // The prefix of the lines of the section being built; empty outside any
    // section. Objects that describe others in their body pass it on.
    const std::string& activeMultilinePrefix() const { return _activeMultilinePrefix; }

    void appendString(std::string_view value) { appendValue(std::string(value), {}); }
    void appendStringWithName(std::string_view value, std::string_view name) { appendValue(std::string(value), name); }

    // Objects: Objects by pointer, or any Value (a string, a number, a
    // dictionary, a reference to an Object; null is nil).
    void appendObject(const Object* object) { appendObjectWithName(object, {}); }
    void appendObjectWithName(const Object* object, std::string_view name);
    void appendObjectWithNameSkipIfNil(const Object* object, std::string_view name, bool skipIfNil);
    void appendObject(const Value& object) { appendObjectWithName(object, {}); }
    void appendObjectWithName(const Value& object, std::string_view name);
    void appendObjectWithNameSkipIfNil(const Value& object, std::string_view name, bool skipIfNil);
    template <class T>
        requires std::derived_from<T, Object>
    void appendObject(const std::shared_ptr<T>& object) {
        appendObjectWithName(static_cast<const Object*>(object.get()), {});
    }
    template <class T>
        requires std::derived_from<T, Object>
    void appendObjectWithName(const std::shared_ptr<T>& object, std::string_view name) {
        appendObjectWithName(static_cast<const Object*>(object.get()), name);
    }
    template <class T>
        requires std::derived_from<T, Object>
    void appendObjectWithNameSkipIfNil(const std::shared_ptr<T>& object, std::string_view name, bool skipIfNil) {
        appendObjectWithNameSkipIfNil(static_cast<const Object*>(object.get()), name, skipIfNil);
    }

    // "YES" or "NO".
    void appendBoolWithName(bool value, std::string_view name);
    // Appended only when `value` equals `ifEqualTo` (usually: only when YES).
    void appendBoolWithNameIfEqualTo(bool value, std::string_view name, bool ifEqualTo);
    void appendIntegerWithName(std::int64_t value, std::string_view name);
    void appendUnsignedIntegerWithName(std::uint64_t value, std::string_view name);
    void appendDoubleWithName(double value, std::string_view name);
    // With exactly `decimalPrecision` digits after the point.
    void appendDoubleWithNameDecimalPrecision(double value, std::string_view name, int decimalPrecision);
    void appendPointerWithName(const void* pointer, std::string_view name);
    void appendPointWithName(const Point& point, std::string_view name);
    void appendSizeWithName(const Size& size, std::string_view name);
    void appendRectWithName(const Rect& rect, std::string_view name);

    // A body section: the values `block` appends go into the body, under
    // `multilinePrefix` at the top; with a name they are framed as
    // "name = { ... };". A section without a name whose block appends nothing
    // leaves no trace.
    void appendBodySectionWithNameMultilinePrefixBlock(std::string_view name, std::string_view multilinePrefix,
                                                       const Block& block);
    // An array ("name = [ ... ];", one element per line) or a dictionary
    // ("name = { key = value; ... };", by key) as a line of the body; at the
    // top, under the prefix of the body sections before it (none when there
    // are none yet). When empty, "name = [];" or "name = {};", or nothing at
    // all when `skipIfEmpty`.
    void appendArraySectionWithNameSkipIfEmpty(const Value::Array& array, std::string_view name, bool skipIfEmpty);
    void appendDictionarySectionWithNameSkipIfEmpty(const Value::Dictionary& dictionary, std::string_view name,
                                                    bool skipIfEmpty);
    template <class T>
        requires std::derived_from<T, Object>
    void appendArraySectionWithNameSkipIfEmpty(const std::vector<std::shared_ptr<T>>& objects, std::string_view name,
                                               bool skipIfEmpty) {
        Value::Array array;
        array.reserve(objects.size());
        for (const auto& object : objects) {
            array.emplace_back(std::const_pointer_cast<Object>(std::static_pointer_cast<const Object>(object)));
        }
        appendArraySectionWithNameSkipIfEmpty(array, name, skipIfEmpty);
    }

    std::string build() const;

private:
    // Appends already rendered text as a value of the one-line part or a line of the body.
    void appendValue(std::string text, std::string_view name);
    std::string renderObject(const Object* object) const;
    std::string renderValue(const Value& value) const;
    // Text of several lines from a description that knows nothing of
    // prefixes, each line after the first under the active prefix.
    std::string indentedUnderActivePrefix(std::string text) const;
    // Frames what `fill` appends as "name = <open> ... <close>;" under `multilinePrefix`.
    void appendFramedSection(std::string_view name, std::string_view multilinePrefix, std::string_view open,
                             std::string_view close, const Block& fill);
    // Runs `block` with the values it appends going into the body as lines
    // starting with `linePrefix`.
    void appendLinesUnderPrefix(std::string linePrefix, const Block& block);

    std::optional<std::string> _proem;
    std::vector<std::string> _fields;
    std::string _body;
    // Where the closing brace of the body goes: the prefix of the sections at the top.
    std::string _bodyPrefix;
    std::string _activeMultilinePrefix;
    bool _inBodySection = false;
    bool _useDebugDescription = false;
};
