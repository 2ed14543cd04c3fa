#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/FileManagerTestApi.h"
#include "foundation/ResourceDirectory.h"
#include "harness/TestEnvironment.h"
#include "testsupport/KSShellTest.h"
#include "welkin/WKApplicationLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kApplication = "com.example.weatherly";

// A commmand that changes what the shell keeps answers an error when the
// change could not be kept, on the shell itself.
class StoredStateRepliesTests : public KSShellTest {
protected:
    // A copy of the phone's profile in the home, to spoil as a test likes.
    std::string copyOfThePhoneProfile() {
        const std::string folder = FileManager::join(TestEnvironment::home(), "profile");
        std::filesystem::remove_all(folder);
        std::filesystem::copy(FileManager::join(*ResourceDirectory::path(), "devices/phone"), folder,
                              std::filesystem::copy_options::recursive);
        return folder;
    }
    std::string bundleIn(const std::string& profile) {
        return FileManager::join(profile, std::string("Applications/") + kApplication);
    }
};

// What is put in place of a bundle's file, and what the refusal of an Info.plist says of it.
struct SpecialFile {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* why;
};

const std::vector<SpecialFile>& specialFiles() {
    static const std::vector<SpecialFile> files = {
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "it is a FIFO, not a plain file"},
        {"a link to /dev/zero",
         [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); },
         "it is a symbolic link, which is not followed"},
        {"a file of 2 GiB",
         [](const std::string& path) {
             ASSERT_FALSE(FileManager::writeAtomically(path, std::string()));
             ASSERT_EQ(::truncate(path.c_str(), off_t{2} << 30), 0);
         },
         "it holds 2147483648 bytes, more than the 1048576 bytes a bundle's property list may hold"},
    };
    return files;
}

} // namespace

TEST_F(StoredStateRepliesTests, ARemovalWhoseLayoutCannotBeKeptAnswersAnError) {
    {
        FileManagerTestApi::FullDisk full;
        const ControlReply reply = shell.run(std::string("remove ") + kApplication);
        EXPECT_EQ(reply.status(), ControlReply::Status::Failure);
        EXPECT_TRUE(reply.text().starts_with(std::string("removed ") + kApplication +
                                             ", but the home screen's layout could not be kept: "))
            << reply.text();
        EXPECT_NE(reply.text().find("No space left on device"), std::string::npos) << reply.text();
        EXPECT_EQ(
            WKApplicationLibrary::sharedInstance()->installedApplicationWithBundleIdentifier(kApplication),
            nullptr)
            << "the removal itself went through";
    }
    EXPECT_EQ(shell.run(std::string("install ") + kApplication).wireText(),
              std::string("ok installed ") + kApplication + "\n")
        << "with room again, the layout is kept";
}

TEST_F(StoredStateRepliesTests, ARotationLockThatCannotBeKeptAnswersAnError) {
    FileManagerTestApi::FullDisk full;
    EXPECT_EQ(shell.run("rotation-lock on").wireText(), "error rotation locked, but the lock could not be "
                                                        "kept: the preferences could not be written (see the "
                                                        "log)\n");
}

// A bundle whose Info.plist is no plain file of its size is left out of the
// profile at once, and the install says why.
TEST_F(StoredStateRepliesTests, AnInstallFromABundleWhoseInfoPlistIsSpecialAnswersWhy) {
    ASSERT_EQ(shell.run(std::string("remove ") + kApplication).status(), ControlReply::Status::Ok);
    for (const SpecialFile& file : specialFiles()) {
        SCOPED_TRACE(file.name);
        const std::string profile = copyOfThePhoneProfile();
        const std::string info = FileManager::join(bundleIn(profile), "Info.plist");
        ASSERT_FALSE(FileManager::removeItem(info));
        file.make(info);
        const ControlReply reply = shell.run(std::string("install ") + kApplication + " " + profile);
        EXPECT_EQ(reply.status(), ControlReply::Status::Failure);
        EXPECT_EQ(reply.text(), "the device profile " + profile + " leaves out " + kApplication +
                                    ": Info.plist cannot be read: " + info + ": " + file.why)
            << reply.text();
    }
}

// An icon that is no plain file of its size leaves the application its drawn
// glyph: the install goes through.
TEST_F(StoredStateRepliesTests, AnInstallFromABundleWhoseIconIsSpecialGoesThrough) {
    for (const SpecialFile& file : specialFiles()) {
        SCOPED_TRACE(file.name);
        ASSERT_EQ(shell.run(std::string("remove ") + kApplication).status(), ControlReply::Status::Ok);
        const std::string profile = copyOfThePhoneProfile();
        const std::string icon = FileManager::join(bundleIn(profile), "Icon.png");
        file.make(icon);
        TestEnvironment::logs().clear();
        EXPECT_EQ(shell.run(std::string("install ") + kApplication + " " + profile).wireText(),
                  std::string("ok installed ") + kApplication + "\n");
        RunLoop::advance(1);
        // Refused as the profile is read, or as the icon is drawn.
        EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Not taking " + icon + " as the icon").empty() &&
                     TestEnvironment::logs().recordsContaining("Not reading " + icon + " as an icon image").empty());
    }
}
