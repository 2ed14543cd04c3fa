/*
 * Checks how ResourceDirectory::path() settles on a folder by changing the process environment and
 * asking again. A scoped guard makes each change and undoes it when the test ends, so the next
 * test starts from the environment this one found. The environment belongs to the whole process,
 * so these tests must not overlap with other threads that read it.
 */
#include "foundation/ResourceDirectory.h"

#include "foundation/FileManager.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for one test and puts back what was there.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(std::string_view name, const std::string& value) : _name(name) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may no longer be valid afterwards.
        if (const char* previous = std::getenv(_name.c_str())) {
            _previous = previous;
        }
        ::setenv(_name.c_str(), value.c_str(), 1);
    }
    ~ScopedEnvironmentVariable() {
        if (_previous) {
            ::setenv(_name.c_str(), _previous->c_str(), 1);
        } else {
            ::unsetenv(_name.c_str());
        }
    }

private:
    std::string _name;
    // Empty means the variable was unset, which differs from being set to an empty string; the
    // destructor then removes it.
    std::optional<std::string> _previous;
};

TEST(ResourceDirectoryTests, TheSourceTreeHoldsTheEmbeddedProfiles) {
    std::optional<std::string> path = ResourceDirectory::path();
    // Stops the test here on failure, since dereferencing an empty optional below would be
    // undefined.
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(FileManager::fileExists(FileManager::join(*path, "devices/phone/device.plist")));
    EXPECT_TRUE(FileManager::fileExists(FileManager::join(*path, "devices/tablet/device.plist")));
}

TEST(ResourceDirectoryTests, WithoutTheSourceTreeTheFolderIsFoundAboveTheExecutable) {
    ScopedEnvironmentVariable source(ResourceDirectory::kSourceEnvironmentVariable, "");
    std::optional<std::string> path = ResourceDirectory::path();
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(FileManager::fileExists(FileManager::join(*path, "devices/phone/device.plist")));
}

TEST(ResourceDirectoryTests, TheEnvironmentVariableNamesTheFolder) {
    ScopedEnvironmentVariable configured(ResourceDirectory::kEnvironmentVariable, TestEnvironment::home());
    EXPECT_EQ(ResourceDirectory::path(), TestEnvironment::home());
}

TEST(ResourceDirectoryTests, AnEnvironmentVariableNamingNoFolderFindsNone) {
    std::string missing = FileManager::join(TestEnvironment::home(), "missing");
    ScopedEnvironmentVariable configured(ResourceDirectory::kEnvironmentVariable, missing);
    // A configured folder that does not exist ends the search: no other location is tried, and the
    // error names the path.
    EXPECT_EQ(ResourceDirectory::path(), std::nullopt);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(LogLevel::Error,
                                                        "KS_RESOURCES_DIR names no folder: " + missing));
}

} // namespace
