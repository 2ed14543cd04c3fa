#pragma once

#include "foundation/FileManager.h"
#include "foundation/ResourceDirectory.h"
#include "sillwork/SWPluginManager.h"

#include <gtest/gtest.h>

// Points the shell's plug-in folders at the plug-in bundles the simulated
// device ships (the assistant's among them), where start-up finds them. Call
// before booting the shell; a missing resource folder is a test failure.
inline void KSTestUseShippedPlugIns() {
    const auto resources = ResourceDirectory::path();
    ASSERT_TRUE(resources.has_value());
    const auto pluginFolder = FileManager::join(*resources, "PlugIns");
    SWPluginManager::mainManager()->setShellPluginFolder(pluginFolder);
    SWPluginManager::mainManager()->setPluginFolders({pluginFolder});
}
