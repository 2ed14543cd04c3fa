/*
 * Chooses the binary or XML reader or writer and wraps them for files, turning every failure into
 * an error value instead of a partial result. The remaining helpers serve messages about the
 * input: they collect repeated keys, shorten quoted text and hold the shared logger.
 */
#include "foundation/PropertyList.h"

#include "foundation/BinaryPropertyListFormat.h"
#include "foundation/BinaryPropertyListReader.h"
#include "foundation/BinaryPropertyListWriter.h"
#include "foundation/FileManager.h"
#include "foundation/Logger.h"
#include "foundation/XMLPropertyListReader.h"
#include "foundation/XMLPropertyListWriter.h"

PropertyList::ReadResult PropertyList::read(const std::uint8_t* bytes, std::size_t length) {
    // Answered before a reader is chosen, since empty data has no first bytes to tell the formats
    // apart.
    if (length == 0) {
        ReadResult result;
        result.error = Error{"the data is empty"};
        return result;
    }
    const std::string_view start(reinterpret_cast<const char*>(bytes), length);
    if (start.starts_with(BinaryPropertyListFormat::kMagicWithoutVersion)) {
        return BinaryPropertyListReader(bytes, length).read();
    }
    // Whatever lacks the binary start is taken for XML, so unrecognised data gets the XML reader's
    // error.
    return XMLPropertyListReader(bytes, length).read();
}

PropertyList::WriteResult PropertyList::write(const Value& value, Format format) {
    return format == Format::Binary ? BinaryPropertyListWriter().write(value)
                                    : XMLPropertyListWriter().write(value);
}

PropertyList::ReadResult PropertyList::readFile(const std::string& path, StoredFileKind kind) {
    FileManager::ReadResult file = FileManager::readStoredFile(path, kind);
    if (!file) {
        ReadResult result;
        // A missing file needs no more words than its path.
        result.error = Error{"cannot read " +
                             (file.problem == FileManager::ReadProblem::Missing ? path : file.reason)};
        return result;
    }
    ReadResult result = read(*file.bytes);
    if (result.error) {
        // The readers see only bytes, so the path is added here.
        result.error->message = path + ": " + result.error->message;
    }
    return result;
}

std::optional<PropertyList::Error> PropertyList::writeFile(const Value& value, const std::string& path,
                                                           Format format) {
    // The value is turned into bytes before the file is touched: one that cannot be written leaves
    // an existing file as it was.
    WriteResult written = write(value, format);
    if (!written) {
        return written.error;
    }
    if (auto error = FileManager::writeAtomically(path, written.bytes)) {
        return Error{*error};
    }
    return std::nullopt;
}

bool PropertyList::isXMLFormOfArchiveReference(const Value& value) {
    if (!value.isDictionary() || value.count() != 1) {
        return false;
    }
    const Value& number = value[kXMLArchiveReferenceKey];
    // {"$uid": 5} passes, while {"$uid": -1} or a text under the key does not.
    return number.isInteger() && (number.isUnsignedInteger() || number.integerValue() >= 0);
}

void PropertyList::RepeatedKeys::note(std::string_view key, std::string place) {
    // Only the first call stores its key and place; later ones just count, so memory stays small
    // however many repeats the input holds.
    if (_count++ == 0) {
        _firstKey = key;
        _firstPlace = std::move(place);
    }
}

void PropertyList::RepeatedKeys::log(std::string_view reader) const {
    if (_count == 0) {
        return;
    }
    std::string message = std::string(reader) + ": " + _firstPlace + " holds the key " + quoted(_firstKey) +
                          " twice; the last value is kept";
    if (_count > 1) {
        message += " (" + std::to_string(_count) + " repeated keys in all)";
    }
    // The message goes in as an argument, not as the format, because it contains input text: a "%"
    // in a key stays plain text.
    PropertyList::log().log("%{public}@", message);
}

std::string PropertyList::quoted(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    if (text.size() <= kLongest) {
        return "\"" + std::string(text) + "\"";
    }
    std::size_t cut = kLongest;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to where one
    // starts. With a three-byte character at bytes 39 to 41, the cut goes from 40 to 39 and leaves
    // that character out whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) {
        --cut;
    }
    return "\"" + std::string(text.substr(0, cut)) + "…\"";
}

const Logger& PropertyList::log() {
    static const Logger& logger = Logger::forSubsystemCategory("com.orvane.foundation", "PropertyList");
    return logger;
}
