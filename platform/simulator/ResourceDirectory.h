#pragma once

#include <optional>
#include <string>
#include <string_view>

// The program's resources folder (the embedded device profiles and, later,
// artwork), found at run time:
//   1. the folder named by the environment variable KS_RESOURCES_DIR; when it
//      is set but names no folder, there is no resources folder (logged);
//   2. "<KS_SOURCE_DIR>/resources" (CTest sets KS_SOURCE_DIR to the source tree);
//   3. "resources" in the nearest folder above the program's executable that
//      has one (the source tree, for a build tree inside it).
class ResourceDirectory {
public:
    static constexpr std::string_view kEnvironmentVariable = "KS_RESOURCES_DIR";
    static constexpr std::string_view kSourceEnvironmentVariable = "KS_SOURCE_DIR";
    static constexpr std::string_view kFolderName = "resources";

    // The folder, or nothing when none is found.
    static std::optional<std::string> path();
};
