/*
 * Encodes a value in two passes. flatten() walks the value depth first and stores each distinct
 * encoding once in `_objects`, members before their container, giving back the object's index as
 * its reference. serialize() then lays the objects out, once their number and so the width of a
 * reference is known, and adds the offset table and trailer. Until then references are held as 8
 * bytes, which lets unique() compare whole containers by their bytes.
 */
#include "foundation/BinaryPropertyListWriter.h"

#include "foundation/BinaryPropertyListFormat.h"
#include "foundation/Strings.h"
#include "foundation/UTF16BigEndian.h"

#include <algorithm>
#include <bit>

using Format = BinaryPropertyListFormat;

namespace {

void appendInteger(std::string& out, const Value& integer) {
    if (integer.isUnsignedInteger()) {
        // Above INT64_MAX: the 16-byte form, whose high half is zero.
        out += static_cast<char>(Format::kInteger | 4);
        Format::appendUnsigned(out, 0, 8);
        Format::appendUnsigned(out, integer.unsignedIntegerValue(), 8);
        return;
    }
    // For 300 the size is 2, whose trailing zero count is 1, so the bytes are 11 01 2c.
    const std::int64_t value = integer.integerValue();
    // The 1, 2 and 4-byte forms are unsigned; negative numbers take 8 bytes.
    const std::size_t size = value < 0 ? 8 : Format::sizeFor(static_cast<std::uint64_t>(value));
    out += static_cast<char>(Format::kInteger | std::countr_zero(size));
    Format::appendUnsigned(out, static_cast<std::uint64_t>(value), size);
}

void appendMarker(std::string& out, std::uint8_t type, std::uint64_t count) {
    // A nibble of 15 is the flag for a separate count, so 14 is the largest count that fits in the
    // marker. An array of 15 items starts with af 10 0f.
    if (count < Format::kExtendedCount) {
        out += static_cast<char>(type | count);
        return;
    }
    out += static_cast<char>(type | Format::kExtendedCount);
    appendInteger(out, Value(count));
}

void appendReal(std::string& out, std::uint8_t marker, double real) {
    out += static_cast<char>(marker);
    Format::appendUnsigned(out, std::bit_cast<std::uint64_t>(real), 8);
}

} // namespace

PropertyList::WriteResult BinaryPropertyListWriter::write(const Value& value) {
    PropertyList::WriteResult result;
    std::uint64_t top = 0;
    // A failure anywhere in the value stops the whole write, so no partial bytes are returned.
    if (!flatten(value, 0, top)) {
        result.error = PropertyList::Error{"binary property list: " + _error};
        return result;
    }
    result.bytes = serialize(top);
    return result;
}

bool BinaryPropertyListWriter::flatten(const Value& value, int depth, std::uint64_t& reference) {
    std::string encoding;
    switch (value.type()) {
    case Value::Type::Null:
        encoding += static_cast<char>(Format::kNull);
        break;
    case Value::Type::Boolean:
        encoding += static_cast<char>(value.boolValue() ? Format::kTrue : Format::kFalse);
        break;
    case Value::Type::Integer:
        appendInteger(encoding, value);
        break;
    case Value::Type::Real:
        // The 3 is the base-2 logarithm of the 8 bytes that appendReal() writes.
        appendReal(encoding, Format::kReal | 3, value.doubleValue());
        break;
    case Value::Type::Date:
        appendReal(encoding, Format::kDate, value.dateValue().timeIntervalSinceReferenceDate());
        break;
    case Value::Type::String:
        return flattenString(value.stringValue(), reference);
    case Value::Type::Data: {
        const auto& bytes = value.dataValue();
        appendMarker(encoding, Format::kData, bytes.size());
        encoding.append(bytes.begin(), bytes.end());
        break;
    }
    case Value::Type::Array:
    case Value::Type::Dictionary:
        return flattenContainer(value, depth, reference);
    case Value::Type::ArchiveReference: {
        // The low nibble is the number's length less one.
        const std::size_t size = Format::sizeFor(value.archiveReferenceValue());
        // A value of 300 takes 2 bytes and gives the marker 0x81.
        encoding += static_cast<char>(Format::kArchiveReference | (size - 1));
        Format::appendUnsigned(encoding, value.archiveReferenceValue(), size);
        break;
    }
    case Value::Type::Object:
        return fail("an object reference (" + value.objectValue()->className() + ") cannot be written");
    }
    // A start of 0 tells serialize() that the encoding holds no references and can be copied as it
    // is.
    reference = unique(std::move(encoding), 0);
    return true;
}

// Dictionary keys come through here too, so a key and a string value with the same text share one
// object.
bool BinaryPropertyListWriter::flattenString(const std::string& string, std::uint64_t& reference) {
    std::string encoding;
    // An empty string counts as ASCII and becomes the single byte 0x50.
    if (std::all_of(string.begin(), string.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        appendMarker(encoding, Format::kASCIIString, string.size());
        encoding += string;
    } else {
        if (!StringIsValidUTF8(string)) {
            return fail("a string is not valid UTF-8");
        }
        // The units are built apart from the encoding because the marker in front of them needs
        // their count. An "é" is two bytes in UTF-8 but one unit here, giving 61 00 e9.
        std::string units;
        const std::size_t count = UTF16BigEndian::appendFromUTF8(string, units);
        appendMarker(encoding, Format::kUTF16String, count);
        encoding += units;
    }
    reference = unique(std::move(encoding), 0);
    return true;
}

bool BinaryPropertyListWriter::flattenContainer(const Value& value, int depth, std::uint64_t& reference) {
    if (depth >= PropertyList::kMaximumDepth) {
        return fail("the value is nested deeper than " + std::to_string(PropertyList::kMaximumDepth) +
                    " levels");
    }
    const bool isArray = value.isArray();
    // The address of the array or dictionary itself identifies it, so values that give the same
    // one are walked only once. This holds only while the value being written stays alive and
    // unchanged.
    const void* identity = isArray ? static_cast<const void*>(&value.arrayValue())
                                   : static_cast<const void*>(&value.dictionaryValue());
    if (auto found = _containerReferences.find(identity); found != _containerReferences.end()) {
        reference = found->second;
        return true;
    }
    std::vector<std::uint64_t> members;
    members.reserve(isArray ? value.count() : 2 * value.count());
    std::uint64_t member = 0;
    if (isArray) {
        for (const auto& item : value.arrayValue()) {
            if (!flatten(item, depth + 1, member)) {
                return false;
            }
            members.push_back(member);
        }
    } else {
        // Keys and values are gathered in two walks over the same dictionary, because the format
        // stores all key references before the value references. The order of both walks must
        // agree, or keys would be paired with the wrong values.
        for (const auto& entry : value.dictionaryValue()) {
            if (!flattenString(entry.first, member)) {
                return false;
            }
            members.push_back(member);
        }
        for (const auto& entry : value.dictionaryValue()) {
            if (!flatten(entry.second, depth + 1, member)) {
                return false;
            }
            members.push_back(member);
        }
    }
    std::string encoding;
    appendMarker(encoding, isArray ? Format::kArray : Format::kDictionary, value.count());
    // At least the marker precedes this point, so it is never 0 for a container, even an empty
    // one.
    const std::size_t referencesStart = encoding.size();
    encoding.reserve(referencesStart + 8 * members.size());
    for (std::uint64_t m : members) {
        Format::appendUnsigned(encoding, m, 8);
    }
    // Equal members already have equal references, so two separate containers with the same
    // contents give the same bytes and become one object.
    reference = unique(std::move(encoding), referencesStart);
    _containerReferences.emplace(identity, reference);
    return true;
}

std::uint64_t BinaryPropertyListWriter::unique(std::string encoding, std::size_t referencesStart) {
    // The size before the insertion is the index the new object will get. For an encoding already
    // present, the stored index is returned and nothing is added.
    auto [entry, inserted] = _references.try_emplace(std::move(encoding), _objects.size());
    if (inserted) {
        // The object points at the key held in the map and does not copy it, so the map's entries
        // must stay in place until serialize() is done.
        _objects.push_back(FlatObject{&entry->first, referencesStart});
    }
    return entry->second;
}

Value::Bytes BinaryPropertyListWriter::serialize(std::uint64_t topObject) const {
    // The width depends on the highest index, not the count: 256 objects still take 1-byte
    // references, and 257 take 2. A successful flatten() has added at least one object, so the
    // subtraction cannot wrap.
    const std::size_t referenceSize = Format::sizeFor(_objects.size() - 1);
    Value::Bytes out(Format::kMagic.begin(), Format::kMagic.end());
    std::vector<std::uint64_t> offsets;
    offsets.reserve(_objects.size());
    for (const auto& object : _objects) {
        offsets.push_back(out.size());
        const std::string& encoding = *object.encoding;
        if (object.referencesStart == 0) {
            out.insert(out.end(), encoding.begin(), encoding.end());
            continue;
        }
        out.insert(out.end(), encoding.begin(),
                   encoding.begin() + static_cast<std::ptrdiff_t>(object.referencesStart));
        const auto* references = reinterpret_cast<const std::uint8_t*>(encoding.data());
        // Each 8-byte reference is rewritten at the final width; no index is above the one the
        // width was chosen for.
        for (std::size_t at = object.referencesStart; at < encoding.size(); at += 8) {
            Format::appendUnsigned(out, Format::readUnsigned(references + at, 8), referenceSize);
        }
    }
    const std::uint64_t offsetTableOffset = out.size();
    // Objects are appended in order, so the last offset is the largest. The table's own offset may
    // need more bytes, but the trailer stores that in 8.
    const std::size_t offsetSize = Format::sizeFor(offsets.back());
    for (std::uint64_t offset : offsets) {
        Format::appendUnsigned(out, offset, offsetSize);
    }
    out.insert(out.end(), 6, 0); // unused bytes and the sort version
    out.push_back(static_cast<std::uint8_t>(offsetSize));
    out.push_back(static_cast<std::uint8_t>(referenceSize));
    // The order of these three numbers is fixed by the trailer's layout. With the 8 bytes before
    // them they make up its 32 bytes.
    Format::appendUnsigned(out, _objects.size(), 8);
    Format::appendUnsigned(out, topObject, 8);
    Format::appendUnsigned(out, offsetTableOffset, 8);
    return out;
}

bool BinaryPropertyListWriter::fail(std::string message) {
    _error = std::move(message);
    return false;
}
