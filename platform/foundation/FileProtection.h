#pragma once

#include "foundation/FileManager.h"

#include <optional>
#include <string>
#include <variant>

// When a file's contents may be read, as the device's lock state goes. A
// file without a class is always readable; one kept "until first user
// authentication" cannot be read after a start-up until the user has
// unlocked the device once. The class lives with the file, as an extended
// attribute, or a side record beside it where the file system has none.
enum class FileProtectionClass {
    None = 0,
    CompleteUntilFirstUserAuthentication = 3,
};

class FileProtection {
public:
    // The key bag's word: whether the user has unlocked the device once since
    // it started. Until someone says otherwise the device counts as unlocked,
    // as a device without a passcode is. Safe from any thread.
    static void noteUnlockedSinceBoot(bool unlocked);
    static bool isUnlockedSinceBoot();

    static std::optional<std::string> setProtectionClass(const std::string& path, FileProtectionClass protection);
    // None for a file without a class, or without a readable one.
    static FileProtectionClass protectionClass(const std::string& path);

    // Writes atomically (FileManager::writeAtomically) and gives the new file
    // the class. Returns an error text on failure.
    static std::optional<std::string> writeAtomically(const std::string& path, const FileManager::Bytes& bytes,
                                                      FileProtectionClass protection);
    // The file's contents, or an error text: the file cannot be read, or its
    // class keeps it shut in the device's present lock state.
    static std::variant<FileManager::Bytes, std::string> readFile(const std::string& path,
                                                                  StoredFileKind kind);
};
