#include "foundation/FileProtection.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>

#include <sys/xattr.h>

namespace {

constexpr const char* kProtectionAttribute = "user.kestrine.protection-class";
constexpr const char* kProtectionRecordSuffix = ".protection-class";

std::atomic<bool> gUnlockedSinceBoot{true};

std::optional<FileProtectionClass> classFromText(std::string_view text) {
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    switch (value) {
    case static_cast<int>(FileProtectionClass::None):
        return FileProtectionClass::None;
    case static_cast<int>(FileProtectionClass::CompleteUntilFirstUserAuthentication):
        return FileProtectionClass::CompleteUntilFirstUserAuthentication;
    default:
        return std::nullopt;
    }
}

} // namespace

void FileProtection::noteUnlockedSinceBoot(bool unlocked) {
    gUnlockedSinceBoot.store(unlocked);
}

bool FileProtection::isUnlockedSinceBoot() {
    return gUnlockedSinceBoot.load();
}

std::optional<std::string> FileProtection::setProtectionClass(const std::string& path, FileProtectionClass protection) {
    if (!FileManager::fileExists(path)) {
        return "cannot protect " + path + ": " + std::strerror(ENOENT);
    }
    const std::string text = std::to_string(static_cast<int>(protection));
    const std::string record = path + kProtectionRecordSuffix;
    if (::setxattr(path.c_str(), kProtectionAttribute, text.data(), text.size(), 0) == 0) {
        FileManager::removeItem(record);
        return std::nullopt;
    }
    return FileManager::writeAtomically(record, text);
}

FileProtectionClass FileProtection::protectionClass(const std::string& path) {
    char buffer[8] = {};
    const ssize_t length = ::getxattr(path.c_str(), kProtectionAttribute, buffer, sizeof buffer);
    if (length > 0) {
        return classFromText({buffer, static_cast<std::size_t>(length)}).value_or(FileProtectionClass::None);
    }
    const std::optional<FileManager::Bytes> record =
        FileManager::readFile(path + kProtectionRecordSuffix, StoredFileKind::PreferenceDomain);
    if (!record) {
        return FileProtectionClass::None;
    }
    return classFromText({reinterpret_cast<const char*>(record->data()), record->size()})
        .value_or(FileProtectionClass::None);
}

std::optional<std::string> FileProtection::writeAtomically(const std::string& path, const FileManager::Bytes& bytes,
                                                           FileProtectionClass protection) {
    if (auto error = FileManager::writeAtomically(path, bytes)) {
        return error;
    }
    return setProtectionClass(path, protection);
}

std::variant<FileManager::Bytes, std::string> FileProtection::readFile(const std::string& path,
                                                                       StoredFileKind kind) {
    if (protectionClass(path) == FileProtectionClass::CompleteUntilFirstUserAuthentication && !isUnlockedSinceBoot()) {
        return path + " is protected until the device is first unlocked";
    }
    FileManager::ReadResult file = FileManager::readStoredFile(path, kind);
    if (!file) {
        return "cannot read " + file.reason;
    }
    return std::move(*file.bytes);
}
