#include "sillwork/SWPathProvider.h"

#include "foundation/FileManager.h"

#include <gtest/gtest.h>

namespace {

TEST(SWPathProvider, TheCurrentContainerIsTheHomeAndThereIsNoSystemContainer) {
    std::shared_ptr<const SWPathProvider> current = SWPathProvider::currentContainerPathProvider();
    EXPECT_EQ(current->containerPath(), FileManager::homeDirectory());
    EXPECT_EQ(current->cachesPath(), FileManager::cachesDirectory());

    std::shared_ptr<const SWPathProvider> system =
        SWPathProvider::systemContainerPathProviderForCurrentProcess();
    EXPECT_EQ(system->containerPath(), std::nullopt);
    EXPECT_EQ(system->cachesPath(), std::nullopt);
    EXPECT_EQ(system->description(),
              "<SWPathProvider system container of the current process: no container>");
}

} // namespace
