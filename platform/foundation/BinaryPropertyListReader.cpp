/*
 * Decodes a binary property list by walking down from the top object instead of scanning the file,
 * so objects that nothing reaches are never decoded or checked. read() first has readTrailer()
 * validate the trailer, set the byte budgets and size the tables; the later bounds arithmetic
 * depends on those checks. readObject() then finds an object through the offset table and
 * dispatches on its marker, and containers call back into it for their members. Each decoder
 * claims its bytes through take() before it reads the contents, and the first failure sets
 * `_error` and unwinds the whole walk.
 */
#include "foundation/BinaryPropertyListReader.h"

#include "foundation/BinaryPropertyListFormat.h"
#include "foundation/UTF16BigEndian.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>

using Format = BinaryPropertyListFormat;

namespace {

// A key object is stored once but copied into every dictionary that uses it.
// Copies may take this many bytes for each byte of the object area: far more
// than any real file's keys, but a bound on what a few shared long keys can
// make the reader allocate.
constexpr std::uint64_t kKeyCopiesPerByte = 64;

// Whether no byte is above 0x7f, looked at eight bytes at a time.
bool isASCII(const std::uint8_t* bytes, std::uint64_t count) {
    // Every byte of the mask is 0x80, so the machine's byte order does not matter, and the tail
    // bytes OR-ed into the low byte of `seen` are tested by the same mask. An empty string passes.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    std::uint64_t seen = 0;
    std::uint64_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word;
        // Copied with memcpy because a string can start at any address, while a direct 64-bit load
        // may need alignment.
        std::memcpy(&word, bytes + i, 8);
        seen |= word;
    }
    // At most seven bytes remain: of 19 bytes, the loop above covers 16 and this one 3.
    for (; i < count; ++i) {
        seen |= bytes[i];
    }
    return (seen & kHighBits) == 0;
}

} // namespace

// Between reads this holds empty vectors that still own their memory. It is per thread, so it
// needs no lock.
thread_local BinaryPropertyListReader::Tables BinaryPropertyListReader::_keptTables;

BinaryPropertyListReader::BinaryPropertyListReader(const std::uint8_t* bytes, std::size_t length)
    : _bytes(bytes), _length(length) {
    // Takes over the kept memory and leaves empty tables behind, so a second reader alive on the
    // same thread starts without any.
    _tables.swap(_keptTables);
}

BinaryPropertyListReader::~BinaryPropertyListReader() {
    // Clearing destroys the decoded values but not the capacity, so no document's contents outlive
    // its reader in the kept tables.
    _tables.clear();
    // Larger tables are not handed over and are freed with the reader.
    if (_tables.objects.capacity() <= kKeptTableSize) {
        _tables.swap(_keptTables);
    }
}

void BinaryPropertyListReader::Tables::swap(Tables& other) noexcept {
    states.swap(other.states);
    objects.swap(other.objects);
}

void BinaryPropertyListReader::Tables::clear() noexcept {
    states.clear();
    objects.clear();
}

PropertyList::ReadResult BinaryPropertyListReader::read() {
    PropertyList::ReadResult result;
    result.format = PropertyList::Format::Binary;
    // The order matters: readObject() relies on tables, sizes and offsets that only a successful
    // readTrailer() has set up.
    if (!readTrailer() || !readObject(_topObject, 0)) {
        result.error = PropertyList::Error{"binary property list: " + _error};
        return result;
    }
    // Nothing refers to the top object (that would be a cycle), so it can move out.
    result.value = std::move(_tables.objects[_topObject]);
    _repeatedKeys.log("binary property list");
    return result;
}

bool BinaryPropertyListReader::readTrailer() {
    // Checked first, because the trailer is found by subtracting from the length. The shortest
    // data let through is 8 + 32 = 40 bytes.
    if (_length < Format::kHeaderSize + Format::kTrailerSize) {
        return fail("the data is too short (" + std::to_string(_length) + " bytes)");
    }
    if (std::string_view(reinterpret_cast<const char*>(_bytes), Format::kHeaderSize) != Format::kMagic) {
        return fail("the header is not \"bplist00\"");
    }
    const std::uint8_t* trailer = _bytes + _length - Format::kTrailerSize;
    _offsetSize = trailer[Format::kTrailerOffsetSize];
    _referenceSize = trailer[Format::kTrailerReferenceSize];
    _objectCount = Format::readUnsigned(trailer + Format::kTrailerObjectCount, 8);
    _topObject = Format::readUnsigned(trailer + Format::kTrailerTopObject, 8);
    _offsetTableOffset = Format::readUnsigned(trailer + Format::kTrailerOffsetTableOffset, 8);
    // Both sizes are passed to readUnsigned(), whose 64-bit result holds at most 8 bytes. A size
    // of zero would also make the bounds checks here and in takeElements() divide by zero.
    if (_offsetSize < 1 || _offsetSize > 8) {
        return fail("the offset size " + std::to_string(_offsetSize) + " is not between 1 and 8");
    }
    if (_referenceSize < 1 || _referenceSize > 8) {
        return fail("the reference size " + std::to_string(_referenceSize) + " is not between 1 and 8");
    }
    if (_objectCount == 0) {
        return fail("there are no objects");
    }
    // Together with the check in readReference(), this keeps each index that reaches readObject()
    // within the tables.
    if (_topObject >= _objectCount) {
        return fail("the top object " + std::to_string(_topObject) + " is not one of the " +
                    std::to_string(_objectCount) + " objects");
    }
    const std::uint64_t trailerOffset = _length - Format::kTrailerSize;
    // A table that starts right at the trailer passes here, but no entry fits in it, so the next
    // check refuses it.
    if (_offsetTableOffset < Format::kHeaderSize || _offsetTableOffset > trailerOffset) {
        return fail("the offset table at " + std::to_string(_offsetTableOffset) + " is outside the data");
    }
    // Dividing instead of multiplying keeps a huge count from overflowing. With 20 bytes between
    // the table's start and the trailer and 2-byte offsets, at most 10 objects pass. This also
    // bounds the table allocations below by the size of the file.
    if (_objectCount > (trailerOffset - _offsetTableOffset) / _offsetSize) {
        return fail("the offset table of " + std::to_string(_objectCount) +
                    " objects does not fit in the data");
    }
    // With the offset table at 108, the objects may claim 100 bytes in total and the dictionaries
    // may copy 64 * 100 = 6400 bytes of keys.
    _untakenBytes = _offsetTableOffset - Format::kHeaderSize;
    _uncopiedKeyBytes = kKeyCopiesPerByte * _untakenBytes;
    _tables.states.assign(_objectCount, State::Unread);
    _tables.objects.resize(_objectCount);
    return true;
}

// The states serve both sharing and cycle detection: an object still marked Reading is an ancestor
// of the one asking for it, while one shared by two siblings is found as Read. The returned
// pointer stays valid while further objects are read, which readContainer() needs when it holds a
// key and reads the value.
const Value* BinaryPropertyListReader::readObject(std::uint64_t index, int depth) {
    switch (_tables.states[index]) {
    case State::Read:
        return &_tables.objects[index];
    case State::Reading:
        failObject(index, "contains itself (a reference cycle)");
        return nullptr;
    case State::Unread:
        break;
    }
    // readTrailer() made sure that the whole table lies before the trailer. With the table at 100
    // and 2-byte offsets, the entry of object 3 is at 106.
    std::uint64_t offset =
        Format::readUnsigned(_bytes + _offsetTableOffset + index * _offsetSize, _offsetSize);
    // An accepted offset has at least one byte before the table, so readObjectAt() can read the
    // marker without a check.
    if (offset < Format::kHeaderSize || offset >= _offsetTableOffset) {
        failObject(index, "lies at offset " + std::to_string(offset) + ", outside the object area");
        return nullptr;
    }
    // Set before descending, since a member that leads back here must find this state and not
    // start reading again.
    _tables.states[index] = State::Reading;
    // Read straight into the table, which is never resized while reading.
    if (!readObjectAt(index, offset, depth, _tables.objects[index])) {
        return nullptr;
    }
    _tables.states[index] = State::Read;
    return &_tables.objects[index];
}

bool BinaryPropertyListReader::readObjectAt(std::uint64_t index, std::uint64_t offset, int depth,
                                            Value& out) {
    const std::uint8_t marker = _bytes[offset];
    switch (marker & 0xf0) {
    case 0x00:
        // These objects are a marker byte and nothing more. Another low nibble, as in 0x05, leaves
        // the inner switch and ends at the unknown marker error.
        if (!take(index, offset, 1)) {
            return false;
        }
        switch (marker) {
        case Format::kNull:
        case Format::kFill:
            out = Value();
            return true;
        case Format::kFalse:
            out = Value(false);
            return true;
        case Format::kTrue:
            out = Value(true);
            return true;
        }
        break;
    case Format::kInteger:
        return readInteger(index, offset, marker, out);
    case Format::kReal:
    // kDate is a whole marker, 0x33, so it is masked to 0x30 to compare with the high nibble.
    case Format::kDate & 0xf0:
        return readReal(index, offset, marker, out);
    case Format::kData:
    case Format::kASCIIString:
    case Format::kUTF16String:
        return readString(index, offset, marker, out);
    case Format::kArchiveReference:
        return readArchiveReference(index, offset, marker, out);
    case Format::kArray:
    case Format::kSet:
    case Format::kDictionary:
        return readContainer(index, offset, marker, depth, out);
    }
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", marker);
    return failObject(index, std::string("has the unknown marker ") + text);
}

bool BinaryPropertyListReader::readInteger(std::uint64_t index, std::uint64_t offset, std::uint8_t marker,
                                           Value& out) {
    const unsigned sizeLog = marker & 0x0f;
    // The low nibble is the base-2 logarithm of the length: 0x12 announces 4 bytes and 0x14
    // announces 16.
    if (sizeLog > 4) {
        return failObject(index, "is an integer of more than 16 bytes");
    }
    const std::size_t size = std::size_t{1} << sizeLog;
    if (!take(index, offset, 1 + size)) {
        return false;
    }
    const std::uint8_t* bytes = _bytes + offset + 1;
    if (size < 8) {
        // Integers shorter than 8 bytes are unsigned.
        out = Value(static_cast<std::int64_t>(Format::readUnsigned(bytes, size)));
    } else if (size == 8) {
        // The cast takes the bits as two's complement, so eight 0xff bytes give -1, whereas four
        // of them in the branch above give 4294967295.
        out = Value(static_cast<std::int64_t>(Format::readUnsigned(bytes, 8)));
    } else {
        // 16 bytes, signed: the range of int64 and uint64 together.
        const std::uint64_t high = Format::readUnsigned(bytes, 8);
        const std::uint64_t low = Format::readUnsigned(bytes + 8, 8);
        // A negative number that fits in 64 bits is sign-extended: the high half is all ones and
        // the low half has its top bit set. For -1 both halves are all ones. For 2^63 the high
        // half is zero, so the low half is kept as an unsigned number.
        const bool negative = high == std::numeric_limits<std::uint64_t>::max() &&
                              low > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        if (high != 0 && !negative) {
            return failObject(index, "is an integer outside the 64-bit range");
        }
        out = negative ? Value(static_cast<std::int64_t>(low)) : Value(low);
    }
    return true;
}

bool BinaryPropertyListReader::readArchiveReference(std::uint64_t index, std::uint64_t offset,
                                                    std::uint8_t marker, Value& out) {
    // The low nibble is the number's length less one.
    const std::size_t size = (marker & 0x0f) + 1u;
    // The nibble allows up to 16 bytes, but the value is held in 64 bits. A marker of 0x81 means a
    // 2-byte number.
    if (size > 8) {
        return failObject(index, "is an archive reference of more than 8 bytes");
    }
    if (!take(index, offset, 1 + size)) {
        return false;
    }
    out = Value(Value::ArchiveReference{Format::readUnsigned(_bytes + offset + 1, size)});
    return true;
}

bool BinaryPropertyListReader::readReal(std::uint64_t index, std::uint64_t offset, std::uint8_t marker,
                                        Value& out) {
    const bool isDate = (marker & 0xf0) == (Format::kDate & 0xf0);
    const unsigned sizeLog = marker & 0x0f;
    // Dates have one valid marker, so the size check that follows can only fail for reals.
    if (isDate && marker != Format::kDate) {
        return failObject(index, "is a date that is not 8 bytes");
    }
    if (sizeLog != 2 && sizeLog != 3) {
        return failObject(index, "is a real of " + std::to_string(1u << sizeLog) + " bytes (not 4 or 8)");
    }
    const std::size_t size = std::size_t{1} << sizeLog;
    if (!take(index, offset, 1 + size)) {
        return false;
    }
    const std::uint64_t bits = Format::readUnsigned(_bytes + offset + 1, size);
    // The bits are reinterpreted, not converted; a 4-byte real is decoded as a float first and
    // then widened, which loses nothing.
    const double real = size == 4
                            ? static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(bits)))
                            : std::bit_cast<double>(bits);
    out = isDate ? Value(Date::withTimeIntervalSinceReferenceDate(real)) : Value(real);
    return true;
}

bool BinaryPropertyListReader::readString(std::uint64_t index, std::uint64_t offset, std::uint8_t marker,
                                          Value& out) {
    const std::uint8_t type = marker & 0xf0;
    std::uint64_t count = 0;
    std::uint64_t contents = 0;
    // A UTF-16 string counts 2-byte units and not bytes or characters, so a count of 5 claims 10
    // bytes of contents.
    const std::uint64_t unitSize = type == Format::kUTF16String ? 2 : 1;
    if (!readCount(index, offset, count, contents) ||
        !takeElements(index, offset, contents, count, unitSize)) {
        return false;
    }
    const std::uint8_t* bytes = _bytes + contents;
    if (type == Format::kData) {
        out = Value::data(bytes, count);
    } else if (type == Format::kASCIIString) {
        if (!isASCII(bytes, count)) {
            return failObject(index, "is an ASCII string with a byte above 0x7f");
        }
        out = Value(std::string(reinterpret_cast<const char*>(bytes), count));
    } else {
        auto utf8 = UTF16BigEndian::toUTF8(bytes, count);
        if (!utf8) {
            return failObject(index, "is a UTF-16 string with an unpaired surrogate");
        }
        out = Value(std::move(*utf8));
    }
    return true;
}

bool BinaryPropertyListReader::readContainer(std::uint64_t index, std::uint64_t offset, std::uint8_t marker,
                                             int depth, Value& out) {
    // This bounds the recursion through readObject(), and so the stack a deeply nested file can
    // use. The top object has depth 0.
    if (depth >= PropertyList::kMaximumDepth) {
        return failObject(index,
                          "is nested deeper than " + std::to_string(PropertyList::kMaximumDepth) + " levels");
    }
    const bool isDictionary = (marker & 0xf0) == Format::kDictionary;
    std::uint64_t count = 0;
    std::uint64_t contents = 0;
    // A dictionary entry is two references, one to the key and one to the value. Claiming them all
    // at once puts every reference read below inside the object area.
    const std::uint64_t entrySize = _referenceSize * (isDictionary ? 2 : 1);
    if (!readCount(index, offset, count, contents) ||
        !takeElements(index, offset, contents, count, entrySize)) {
        return false;
    }
    if (!isDictionary) {
        // A set reads as an array of its members.
        Value::Array array;
        // The reservation is in proportion to the file, because takeElements() has already shown
        // that `count` references fit.
        array.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            std::uint64_t reference = 0;
            const Value* item = nullptr;
            if (!readReference(index, contents + i * _referenceSize, reference) ||
                !(item = readObject(reference, depth + 1))) {
                return false;
            }
            array.push_back(*item);
        }
        out = Value(std::move(array));
        return true;
    }
    Value::Dictionary dictionary;
    // All key references come first, then all value references in the same order. With contents at
    // 10, two entries and 1-byte references, the keys are at 10 and 11 and their values at 12 and
    // 13.
    const std::uint64_t values = contents + count * _referenceSize;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t keyReference = 0;
        std::uint64_t valueReference = 0;
        const Value* key = nullptr;
        const Value* item = nullptr;
        if (!readReference(index, contents + i * _referenceSize, keyReference) ||
            !readReference(index, values + i * _referenceSize, valueReference) ||
            !(key = readObject(keyReference, depth + 1)) || !(item = readObject(valueReference, depth + 1))) {
            return false;
        }
        if (!key->isString()) {
            return failObject(index, "is a dictionary with a key that is not a string (object " +
                                         std::to_string(keyReference) + ")");
        }
        // Unlike the values, each dictionary holds its own copy of its keys.
        const std::string& keyText = key->stringValue();
        // Charged for each entry before its key is copied, and for a repeated key as well. The
        // comparison comes first so that the unsigned subtraction cannot wrap.
        if (keyText.size() > _uncopiedKeyBytes) {
            return failObject(index, "is one of too many dictionaries sharing long keys");
        }
        _uncopiedKeyBytes -= keyText.size();
        // Keys are usually in order, so the end is the right place to start looking.
        const std::size_t before = dictionary.size();
        // When the key is already present, emplace_hint inserts nothing and returns the existing
        // entry; the unchanged size is how that is noticed.
        const auto entry = dictionary.emplace_hint(dictionary.end(), keyText, *item);
        if (dictionary.size() == before) {
            // As other readers do, the last value given for a key is the one kept.
            entry->second = *item;
            _repeatedKeys.note(keyText, "object " + std::to_string(index));
        }
    }
    out = Value(std::move(dictionary));
    return true;
}

bool BinaryPropertyListReader::readCount(std::uint64_t index, std::uint64_t offset, std::uint64_t& count,
                                         std::uint64_t& contents) {
    // A nibble below 15 is the count itself. Otherwise an integer object follows: the bytes 5f 11
    // 01 2c at offset 8 describe an ASCII string of 0x012c = 300 bytes, whose contents start at
    // 12.
    const std::uint8_t marker = _bytes[offset];
    if ((marker & 0x0f) != Format::kExtendedCount) {
        count = marker & 0x0f;
        contents = offset + 1;
        return true;
    }
    const std::uint64_t countOffset = offset + 1;
    // The marker may be the last byte of the object area, so the byte after it has to be checked
    // before it is read.
    if (countOffset >= _offsetTableOffset) {
        return failObject(index, "runs past the object area");
    }
    const std::uint8_t countMarker = _bytes[countOffset];
    const unsigned sizeLog = countMarker & 0x0f;
    if ((countMarker & 0xf0) != Format::kInteger || sizeLog > 3) {
        return failObject(index, "has a count that is not an integer of up to 8 bytes");
    }
    const std::size_t size = std::size_t{1} << sizeLog;
    // The subtraction cannot wrap, as `countOffset` is below the table's offset. It also leaves
    // `contents` no further than the table, which takeElements() relies on.
    if (size > _offsetTableOffset - countOffset - 1) {
        return failObject(index, "runs past the object area");
    }
    count = Format::readUnsigned(_bytes + countOffset + 1, size);
    if (count > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return failObject(index, "has a negative count");
    }
    contents = countOffset + 1 + size;
    return true;
}

bool BinaryPropertyListReader::takeElements(std::uint64_t index, std::uint64_t offset, std::uint64_t contents,
                                            std::uint64_t count, std::uint64_t elementSize) {
    // Dividing avoids overflow for any count. With 100 bytes from the contents to the table and
    // 2-byte elements, 50 pass and 51 are refused.
    if (count > (_offsetTableOffset - contents) / elementSize) {
        return failObject(index, "claims " + std::to_string(count) + " elements, more than the data holds");
    }
    // The claim starts at the object's own offset, so it covers the marker and any count bytes as
    // well as the elements.
    return take(index, offset, contents - offset + count * elementSize);
}

bool BinaryPropertyListReader::take(std::uint64_t index, std::uint64_t offset, std::uint64_t length) {
    // Callers pass an offset that readObject() has found to be below the table, so the subtraction
    // cannot wrap.
    if (length > _offsetTableOffset - offset) {
        return failObject(index, "runs past the object area");
    }
    // Only the total is tracked, not which bytes were claimed. Since an object is decoded once,
    // using it many times claims its bytes a single time.
    if (length > _untakenBytes) {
        return failObject(index, "overlaps other objects");
    }
    _untakenBytes -= length;
    return true;
}

bool BinaryPropertyListReader::readReference(std::uint64_t index, std::uint64_t position,
                                             std::uint64_t& reference) {
    // The caller has already claimed all the references of its container, so `position` needs no
    // check of its own.
    reference = Format::readUnsigned(_bytes + position, _referenceSize);
    if (reference >= _objectCount) {
        return failObject(index, "refers to object " + std::to_string(reference) + ", which does not exist");
    }
    return true;
}

// Returns false so that a caller can give the reason and refuse in one statement. Callers pass a
// failure straight up, so nothing overwrites the message.
bool BinaryPropertyListReader::fail(std::string message) {
    _error = std::move(message);
    return false;
}

bool BinaryPropertyListReader::failObject(std::uint64_t index, const std::string& message) {
    return fail("object " + std::to_string(index) + " " + message);
}
