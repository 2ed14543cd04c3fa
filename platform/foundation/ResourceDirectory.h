#pragma once

#include <optional>
#include <string>
#include <string_view>

// The program's resources folder (the embedded device profiles, fonts, strings
// and artwork), found at run time, first match wins:
//   1. the folder named by the environment variable KS_RESOURCES_DIR; when it
//      is set but names no folder, there is no resources folder (logged);
//   2. "<KS_SOURCE_DIR>/resources" (CTest sets KS_SOURCE_DIR to the source tree);
//   3. "resources" in the nearest folder above the program's executable that
//      has one (the source tree, for a build tree inside it);
//   4. the installed folder beside the executable's ("<prefix>/bin/kestrine"
//      finds "<prefix>/share/kestrine/resources");
//   5. the resources of the source tree the program was built from, wherever
//      its build folder is.
class ResourceDirectory {
public:
    static constexpr std::string_view kEnvironmentVariable = "KS_RESOURCES_DIR";
    static constexpr std::string_view kSourceEnvironmentVariable = "KS_SOURCE_DIR";
    static constexpr std::string_view kFolderName = "resources";

    // The folder, or nothing when none is found.
    static std::optional<std::string> path();

    // What to tell a user when there is none: the setting that names one.
    static std::string missingAdvice();
};
