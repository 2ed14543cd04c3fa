#pragma once

#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <string>

// Where a container keeps its standard folders. There are two: the current
// container, the home of the running program, and the system container of the
// current process, a second home that only system processes have; no process
// has one on this platform. Safe from any thread.
class SWPathProvider final : public Object {
public:
    static std::shared_ptr<const SWPathProvider> currentContainerPathProvider();
    static std::shared_ptr<const SWPathProvider> systemContainerPathProviderForCurrentProcess();

    SWPathProvider(std::string name, std::optional<std::string> containerPath);

    // The container's folder, when there is one.
    const std::optional<std::string>& containerPath() const { return _containerPath; }
    // "<container>/Library/Caches", when there is a container.
    std::optional<std::string> cachesPath() const;

    std::string description() const override;

private:
    std::string _name;
    std::optional<std::string> _containerPath;
};
