#pragma once

// What every property list that reads must keep: it writes back in binary,
// what is written reads back and writes the same bytes again, and a small
// enough value survives XML too, equal (XML writes dates to the second) and
// with an equal hash.

#include "foundation/PropertyList.h"
#include "harness/FuzzInput.h"

#include <cmath>
#include <cstddef>

namespace fuzzing {

// Values read from a few bytes can share subtrees without limit; XML spells
// every path out, so only values this small are tried there.
constexpr std::size_t kLargestExpandedValue = 20000;

inline bool expandsToAtMost(const Value& value, std::size_t& budget) {
    if (budget == 0) {
        return false;
    }
    --budget;
    if (value.isArray()) {
        for (const auto& item : value.arrayValue()) {
            if (!expandsToAtMost(item, budget)) {
                return false;
            }
        }
    } else if (value.isDictionary()) {
        for (const auto& [key, item] : value.dictionaryValue()) {
            if (!expandsToAtMost(item, budget)) {
                return false;
            }
        }
    }
    return true;
}

// `value` as XML carries it: each date rounded down to its second.
inline Value withDatesToTheSecond(const Value& value) {
    if (value.isDate()) {
        return Date::withTimeIntervalSinceReferenceDate(std::floor(value.dateValue().timeIntervalSinceReferenceDate()));
    }
    if (value.isArray()) {
        Value::Array items;
        for (const auto& item : value.arrayValue()) {
            items.push_back(withDatesToTheSecond(item));
        }
        return Value(std::move(items));
    }
    if (value.isDictionary()) {
        Value::Dictionary entries;
        for (const auto& [key, item] : value.dictionaryValue()) {
            entries.emplace(key, withDatesToTheSecond(item));
        }
        return Value(std::move(entries));
    }
    return value;
}

inline void checkXMLRoundTrip(const Value& value) {
    const auto xml = PropertyList::write(value, PropertyList::Format::XML);
    // Null, control characters and far dates have no XML form.
    if (!xml) {
        return;
    }
    const auto read = PropertyList::read(xml.bytes);
    FuzzRequire(static_cast<bool>(read), "written XML does not read back");
    FuzzRequire(read.format == PropertyList::Format::XML, "written XML reads back as another format");
    const Value expected = withDatesToTheSecond(value);
    FuzzRequire(read.value == expected, "written XML reads back as another value");
    FuzzRequire(read.value.hash() == expected.hash(), "equal values hash differently");
    FuzzRequire(PropertyList::write(read.value, PropertyList::Format::XML).bytes == xml.bytes,
                "writing what XML read back gives other XML");
    FuzzRequire(!value.description().empty(), "a value has no description");
}

inline void checkRoundTrips(const Value& value) {
    const auto written = PropertyList::write(value, PropertyList::Format::Binary);
    FuzzRequire(static_cast<bool>(written), "a value that was read cannot be written");
    const auto reread = PropertyList::read(written.bytes);
    FuzzRequire(static_cast<bool>(reread), "written bytes do not read back");
    FuzzRequire(reread.value == value, "written bytes read back as another value");
    const auto rewritten = PropertyList::write(reread.value, PropertyList::Format::Binary);
    FuzzRequire(rewritten.bytes == written.bytes, "writing what was read back gives other bytes");

    std::size_t budget = kLargestExpandedValue;
    if (expandsToAtMost(value, budget)) {
        checkXMLRoundTrip(value);
    }
}

} // namespace fuzzing
