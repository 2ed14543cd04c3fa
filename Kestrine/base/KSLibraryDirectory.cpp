#include "base/KSLibraryDirectory.h"

#include "dispatch/DispatchOnce.h"
#include "foundation/FileManager.h"
#include "foundation/SingletonRegistry.h"

namespace {

// A registry singleton, so that each test's home gets its own folder.
struct KSLibraryDirectoryState {
    DispatchOnce libraryDirectoryOnce;
    std::string libraryDirectoryPath;
};

std::shared_ptr<KSLibraryDirectoryState> libraryDirectoryState() {
    return SharedInstance<KSLibraryDirectoryState>::get(
        [] { return std::make_shared<KSLibraryDirectoryState>(); });
}

} // namespace

std::string KSLibraryDirectoryPath() {
    auto state = libraryDirectoryState();
    state->libraryDirectoryOnce.perform([&] {
        state->libraryDirectoryPath = FileManager::join(FileManager::libraryDirectory(), "Kestrine");
        // A folder that cannot be made shows itself when its files are written.
        FileManager::createDirectory(state->libraryDirectoryPath);
    });
    return state->libraryDirectoryPath;
}
