#pragma once

#include "sillwork/SWPluginBundle.h"

#include "foundation/Object.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Finds plug-in bundles ("<Name>.<type>" folders) in the plug-in folders.
//
// The folders are searched in order; for one name the first folder that has
// it wins. One of them is the shell's own plug-in folder, the only one whose
// bundles may carry a shared object (SWPluginBundle). Both are settings of the
// program; by default the list is just the shell's folder, "PlugIns" in the
// program's resources ("<program's folder>/resources/PlugIns").
//
// A bundle is made once per path and type and handed out again, so that
// everyone who finds a bundle sees the same loaded state (until a folder
// setting changes: bundles found after that are made anew under it). Names and types
// that are not a single path component are refused and logged. Safe from any
// thread.
class SWPluginManager : public Object {
public:
    static constexpr std::string_view kDefaultPluginFolderName = "PlugIns";

    static std::shared_ptr<SWPluginManager> mainManager();
    // "<program's folder>/resources/PlugIns".
    static std::string defaultShellPluginFolder();

    SWPluginManager();

    std::vector<std::string> pluginFolders() const;
    void setPluginFolders(std::vector<std::string> pluginFolders);
    std::string shellPluginFolder() const;
    void setShellPluginFolder(std::string shellPluginFolder);

    // Every bundle of `type` in the plug-in folders, by folder and then by name.
    std::vector<std::shared_ptr<SWPluginBundle>> pluginBundlesForType(std::string_view type);
    // The bundle "<name>.<type>", or "<name>" itself when the name already
    // ends in ".<type>" ("Assistant.uibundle"); nullptr when there is none or
    // the name or type is refused.
    std::shared_ptr<SWPluginBundle> pluginBundleForNameType(std::string_view name, std::string_view type);

    std::string description() const override;

private:
    // The bundle at `path` when that is a folder, made on first use.
    std::shared_ptr<SWPluginBundle> _bundleAtPathType(const std::string& path, const std::string& type);
    // False, logged, when `part` is not a single path component.
    static bool _acceptsNamePart(std::string_view part, std::string_view what);

    mutable std::mutex _mutex;
    std::vector<std::string> _pluginFolders;
    std::string _shellPluginFolder;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<SWPluginBundle>> _bundlesByPathAndType;
};
