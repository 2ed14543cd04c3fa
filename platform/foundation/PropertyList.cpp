#include "foundation/PropertyList.h"

#include "foundation/BinaryPropertyListFormat.h"
#include "foundation/BinaryPropertyListReader.h"
#include "foundation/BinaryPropertyListWriter.h"
#include "foundation/FileManager.h"
#include "foundation/XMLPropertyListReader.h"
#include "foundation/XMLPropertyListWriter.h"

PropertyList::ReadResult PropertyList::read(const std::uint8_t* bytes, std::size_t length) {
    if (length == 0) {
        ReadResult result;
        result.error = Error{"the data is empty"};
        return result;
    }
    const std::string_view start(reinterpret_cast<const char*>(bytes), length);
    if (start.starts_with(BinaryPropertyListFormat::kMagicWithoutVersion)) {
        return BinaryPropertyListReader(bytes, length).read();
    }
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
        result.error->message = path + ": " + result.error->message;
    }
    return result;
}

std::optional<PropertyList::Error> PropertyList::writeFile(const Value& value, const std::string& path,
                                                           Format format) {
    WriteResult written = write(value, format);
    if (!written) {
        return written.error;
    }
    if (auto error = FileManager::writeAtomically(path, written.bytes)) {
        return Error{*error};
    }
    return std::nullopt;
}
