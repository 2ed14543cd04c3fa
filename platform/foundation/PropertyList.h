#pragma once

#include "foundation/StoredFileKind.h"
#include "foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Logger;

// Reading and writing property lists, binary ("bplist00") and XML.
//
// Reading never trusts its input: truncated data, bad offsets or references,
// reference cycles, huge counts, wrong types and deep nesting all give an
// error, never a crash, an out-of-bounds read or unbounded memory or recursion.
// A dictionary that holds a key twice keeps the last value, as other readers
// do, and the read logs it. Writing the same value twice gives the same bytes.
// Object references (the in-process kind) cannot be written and give an error.
class PropertyList {
public:
    enum class Format { Binary, XML };

    struct Error {
        std::string message; // what is wrong, for the log or the user
    };

    // The value, or the error (exactly one of them is meaningful).
    struct ReadResult {
        Value value;
        std::optional<Error> error;
        Format format = Format::Binary;
        explicit operator bool() const { return !error.has_value(); }
    };
    struct WriteResult {
        Value::Bytes bytes;
        std::optional<Error> error;
        explicit operator bool() const { return !error.has_value(); }
    };

    // Nesting deeper than this is refused.
    static constexpr int kMaximumDepth = 512;
    // XML has no element for an archive reference: one is written as a
    // dictionary of this single key holding its number, and such a dictionary
    // reads as an archive reference.
    static constexpr std::string_view kXMLArchiveReferenceKey = "$uid";
    // Whether `value` is that form: a dictionary of the one key holding a number of 0 to 2^64 - 1.
    static bool isXMLFormOfArchiveReference(const Value& value);

    // Reads either format (told apart by the first bytes).
    static ReadResult read(const std::uint8_t* bytes, std::size_t length);
    static ReadResult read(const Value::Bytes& bytes) { return read(bytes.data(), bytes.size()); }
    static ReadResult read(std::string_view bytes) {
        return read(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    static WriteResult write(const Value& value, Format format);

    // Files: read through the file manager's one reader of stored files (a
    // file refused there is an error saying why), and write atomically
    // (temporary name, then rename).
    static ReadResult readFile(const std::string& path, StoredFileKind kind);
    static std::optional<Error> writeFile(const Value& value, const std::string& path, Format format);

    // For the readers: the keys that the dictionaries of one read held twice,
    // logged once when the read succeeds, by the first of them and their count.
    class RepeatedKeys {
    public:
        // `place` says which dictionary, for the log ("object 4", "the <dict> at line 9").
        void note(std::string_view key, std::string place);
        // `reader` names the format ("XML property list").
        void log(std::string_view reader) const;

    private:
        std::string _firstKey;
        std::string _firstPlace;
        std::size_t _count = 0;
    };

    // A text of the input for a message: quoted, and cut short (at a
    // character boundary) when long.
    static std::string quoted(std::string_view text);
    static const Logger& log();
};
