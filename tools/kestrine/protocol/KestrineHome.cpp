#include "kestrine/protocol/KestrineHome.h"

#include "foundation/FileManager.h"

#include <cstdlib>

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string KestrineHome::defaultFolder() {
    // A relative XDG_DATA_HOME is invalid and is ignored, as the convention says.
    if (std::string data = environment("XDG_DATA_HOME"); data.starts_with("/")) {
        return FileManager::join(data, "kestrine");
    }
    if (std::string home = environment("HOME"); !home.empty()) {
        return FileManager::join(home, ".local/share/kestrine");
    }
    return {};
}

std::string KestrineHome::runFolder(const std::string& home) {
    return FileManager::join(home, std::string(kRunFolderName));
}

std::string KestrineHome::controlSocketPath(const std::string& home) {
    return FileManager::join(runFolder(home), std::string(kControlSocketName));
}
