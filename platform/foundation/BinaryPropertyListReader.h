#pragma once

#include "foundation/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads a binary property list ("bplist00").
//
// Every offset, count and reference is checked against the file before it is
// used. Each object is read once and then shared by everything that refers to
// it, so an object referred to many times costs nothing more. Objects of a
// well-formed file never overlap, so together they take at most the object
// area: a file whose objects claim more is refused, which keeps memory in
// proportion to the file whatever its offsets say. Dictionary keys, which are
// copied and not shared, have a budget of their own. A key that a dictionary
// holds twice keeps its last value (logged).
class BinaryPropertyListReader {
public:
    BinaryPropertyListReader(const std::uint8_t* bytes, std::size_t length);
    ~BinaryPropertyListReader();
    BinaryPropertyListReader(const BinaryPropertyListReader&) = delete;
    BinaryPropertyListReader& operator=(const BinaryPropertyListReader&) = delete;

    PropertyList::ReadResult read();

private:
    enum class State : std::uint8_t { Unread, Reading, Read };
    // One entry per object of the file.
    struct Tables {
        std::vector<State> states;
        std::vector<Value> objects;

        void swap(Tables& other) noexcept;
        void clear() noexcept;
    };
    // Files of up to this many objects leave their tables to the next read on
    // the same thread, so that reading a layout or a preference file again
    // allocates nothing for them (and their large blocks do not make the
    // allocator merge the small ones freed before).
    static constexpr std::size_t kKeptTableSize = 4096;

    bool readTrailer();
    // The object, read on its first use and kept for every later one; null
    // when the file is refused (`_error` says why).
    const Value* readObject(std::uint64_t index, int depth);
    bool readObjectAt(std::uint64_t index, std::uint64_t offset, int depth, Value& out);
    bool readInteger(std::uint64_t index, std::uint64_t offset, std::uint8_t marker, Value& out);
    bool readReal(std::uint64_t index, std::uint64_t offset, std::uint8_t marker, Value& out);
    bool readArchiveReference(std::uint64_t index, std::uint64_t offset, std::uint8_t marker, Value& out);
    bool readString(std::uint64_t index, std::uint64_t offset, std::uint8_t marker, Value& out);
    bool readContainer(std::uint64_t index, std::uint64_t offset, std::uint8_t marker, int depth, Value& out);
    // The element count of the object at `offset` and where its contents start.
    bool readCount(std::uint64_t index, std::uint64_t offset, std::uint64_t& count, std::uint64_t& contents);
    // Claims the bytes [offset, offset + length) for object `index`.
    bool take(std::uint64_t index, std::uint64_t offset, std::uint64_t length);
    // Claims an object's contents of `count` elements of `elementSize` bytes each.
    bool takeElements(std::uint64_t index, std::uint64_t offset, std::uint64_t contents, std::uint64_t count,
                      std::uint64_t elementSize);
    bool readReference(std::uint64_t index, std::uint64_t position, std::uint64_t& reference);
    bool fail(std::string message);
    bool failObject(std::uint64_t index, const std::string& message);

    const std::uint8_t* _bytes;
    std::size_t _length;
    std::size_t _offsetSize = 0;
    std::size_t _referenceSize = 0;
    std::uint64_t _objectCount = 0;
    std::uint64_t _topObject = 0;
    // Objects lie between the header and the offset table.
    std::uint64_t _offsetTableOffset = 0;
    std::uint64_t _untakenBytes = 0;
    std::uint64_t _uncopiedKeyBytes = 0;
    Tables _tables;
    static thread_local Tables _keptTables;
    PropertyList::RepeatedKeys _repeatedKeys;
    std::string _error;
};
