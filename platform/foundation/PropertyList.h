#pragma once

#include "foundation/StoredFileKind.h"
#include "foundation/Value.h"

#include <cstdint>
#include <string>
#include <string_view>

// Reading and writing property lists, binary ("bplist00") and XML.
//
// Reading never trusts its input: truncated data, bad offsets or references,
// reference cycles, huge counts, wrong types and deep nesting all give an
// error, never a crash, an out-of-bounds read or unbounded memory or recursion.
// Writing the same value twice gives the same bytes. Object references (the
// in-process kind) cannot be written and give an error.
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
};
