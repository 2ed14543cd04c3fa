/*
 * Checks that reading a file depends on its protection class and on a flag, shared by the whole
 * process, that says whether the device was unlocked since boot. A read answers either the bytes
 * or an error text, so the tests ask which of the two the variant holds.
 */
#include "foundation/FileProtection.h"

#include <gtest/gtest.h>

#include <variant>

namespace {

std::string inHome(const std::string& name) {
    return FileManager::join(FileManager::homeDirectory(), name);
}

const FileManager::Bytes kContents{'a', 'b'};

} // namespace

TEST(FileProtectionTests, AProtectedFileOpensOnlyOnceTheDeviceWasUnlockedSinceStartUp) {
    const std::string path = inHome("kept.plist");
    ASSERT_FALSE(FileProtection::writeAtomically(path, kContents,
                                                 FileProtectionClass::CompleteUntilFirstUserAuthentication));
    EXPECT_EQ(FileProtection::protectionClass(path), FileProtectionClass::CompleteUntilFirstUserAuthentication);
    // This read comes before the flag is touched, so the test relies on starting in the unlocked
    // state.
    ASSERT_TRUE(
        std::holds_alternative<FileManager::Bytes>(FileProtection::readFile(path, StoredFileKind::Other)));

    FileProtection::noteUnlockedSinceBoot(false);
    const auto shut = FileProtection::readFile(path, StoredFileKind::Other);
    ASSERT_TRUE(std::holds_alternative<std::string>(shut));
    EXPECT_NE(std::get<std::string>(shut).find("protected until the device is first unlocked"), std::string::npos);

    const std::string plain = inHome("plain.plist");
    // Written without a class and read while the flag is still false, which shows that the flag
    // matters only to protected files.
    ASSERT_FALSE(FileManager::writeAtomically(plain, kContents));
    EXPECT_EQ(FileProtection::protectionClass(plain), FileProtectionClass::None);
    EXPECT_TRUE(
        std::holds_alternative<FileManager::Bytes>(FileProtection::readFile(plain, StoredFileKind::Other)))
        << "a file without a class is always readable";

    // This also puts the shared flag back for the tests that follow.
    FileProtection::noteUnlockedSinceBoot(true);
    const auto open = FileProtection::readFile(path, StoredFileKind::Other);
    ASSERT_TRUE(std::holds_alternative<FileManager::Bytes>(open));
    EXPECT_EQ(std::get<FileManager::Bytes>(open), kContents);
}

TEST(FileProtectionTests, MissingFilesAreErrorsNotProtections) {
    const std::string path = inHome("absent.plist");
    EXPECT_TRUE(FileProtection::setProtectionClass(path, FileProtectionClass::CompleteUntilFirstUserAuthentication));
    // None is also the answer for a missing file, so it does not prove that the file exists.
    EXPECT_EQ(FileProtection::protectionClass(path), FileProtectionClass::None);
    EXPECT_TRUE(std::holds_alternative<std::string>(FileProtection::readFile(path, StoredFileKind::Other)));
}
