#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The layout of a binary property list, shared by its reader and writer.
//
// "bplist00", then the objects, then the offset table (one offset per object,
// each offsetSize bytes), then a 32-byte trailer. Every number is big-endian.
// An object starts with a marker byte: the high nibble is its type, the low
// nibble a size or a count (kExtendedCount: an integer object follows with it).
// Containers hold references: object indices of referenceSize bytes.
struct BinaryPropertyListFormat {
    static constexpr std::string_view kMagic = "bplist00";
    static constexpr std::string_view kMagicWithoutVersion = "bplist";
    static constexpr std::size_t kHeaderSize = 8;
    static constexpr std::size_t kTrailerSize = 32;
    // Trailer fields, from the trailer's first byte: 5 unused bytes, the sort
    // version, then these.
    static constexpr std::size_t kTrailerOffsetSize = 6;
    static constexpr std::size_t kTrailerReferenceSize = 7;
    static constexpr std::size_t kTrailerObjectCount = 8;
    static constexpr std::size_t kTrailerTopObject = 16;
    static constexpr std::size_t kTrailerOffsetTableOffset = 24;

    // Markers (whole bytes for the singletons, high nibbles for the rest).
    static constexpr std::uint8_t kNull = 0x00;
    static constexpr std::uint8_t kFalse = 0x08;
    static constexpr std::uint8_t kTrue = 0x09;
    static constexpr std::uint8_t kFill = 0x0f;
    static constexpr std::uint8_t kInteger = 0x10;
    static constexpr std::uint8_t kReal = 0x20;
    static constexpr std::uint8_t kDate = 0x33;
    static constexpr std::uint8_t kData = 0x40;
    static constexpr std::uint8_t kASCIIString = 0x50;
    static constexpr std::uint8_t kUTF16String = 0x60;
    static constexpr std::uint8_t kArchiveReference = 0x80;
    static constexpr std::uint8_t kArray = 0xa0;
    static constexpr std::uint8_t kSet = 0xc0;
    static constexpr std::uint8_t kDictionary = 0xd0;
    static constexpr std::uint8_t kExtendedCount = 0x0f;

    // Reads an unsigned big-endian number of `size` bytes (1 to 8).
    static std::uint64_t readUnsigned(const std::uint8_t* bytes, std::size_t size) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            value = (value << 8) | bytes[i];
        }
        return value;
    }

    // Appends `value` as a big-endian number of `size` bytes to a string or a byte vector.
    template <class Out> static void appendUnsigned(Out& out, std::uint64_t value, std::size_t size) {
        for (std::size_t i = size; i > 0; --i) {
            out.push_back(static_cast<typename Out::value_type>((value >> (8 * (i - 1))) & 0xff));
        }
    }

    // The fewest bytes (1, 2, 4 or 8) that hold `value`, the sizes that
    // offsets and references are written with.
    static std::size_t sizeFor(std::uint64_t value) {
        return value <= 0xff ? 1 : value <= 0xffff ? 2 : value <= 0xffffffffULL ? 4 : 8;
    }
};
