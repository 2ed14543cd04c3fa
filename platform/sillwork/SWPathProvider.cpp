#include "sillwork/SWPathProvider.h"

#include "foundation/FileManager.h"

std::shared_ptr<const SWPathProvider> SWPathProvider::currentContainerPathProvider() {
    return std::make_shared<const SWPathProvider>("current container", FileManager::homeDirectory());
}

std::shared_ptr<const SWPathProvider> SWPathProvider::systemContainerPathProviderForCurrentProcess() {
    return std::make_shared<const SWPathProvider>("system container of the current process", std::nullopt);
}

SWPathProvider::SWPathProvider(std::string name, std::optional<std::string> containerPath)
    : _name(std::move(name)), _containerPath(std::move(containerPath)) {}

std::optional<std::string> SWPathProvider::cachesPath() const {
    if (!_containerPath) {
        return std::nullopt;
    }
    return FileManager::join(FileManager::join(*_containerPath, "Library"), "Caches");
}

std::string SWPathProvider::description() const {
    return "<SWPathProvider " + _name + ": " + _containerPath.value_or("no container") + ">";
}
