/*
 * Turns a plug-in name and type, or a type alone, into bundle objects by looking for matching
 * folders on disk. Both lookups work on a copy of the folder list and pass candidate paths to
 * _bundleAtPathType, which makes or reuses the bundle. One mutex guards the folder settings and
 * the bundle cache; it is not recursive, so a method holding it must not call another that locks
 * it. Changing either setting empties the cache.
 */
#include "sillwork/SWPluginManager.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "foundation/FileManager.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <array>

#include <unistd.h>

namespace {

Logger& SWLogPluginManager() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.sillwork", "Plugin");
    return logger;
}

std::string programFolder() {
    std::array<char, 4096> buffer{};
    // readlink adds no terminating NUL, so the string is built from the returned length. On
    // failure the answer is ".", which makes the default plug-in folder relative to the current
    // directory.
    ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) {
        return ".";
    }
    return FileManager::deletingLastPathComponent(
        std::string(buffer.data(), static_cast<std::size_t>(length)));
}

} // namespace

std::shared_ptr<SWPluginManager> SWPluginManager::mainManager() {
    return SharedInstance<SWPluginManager>::get([] { return std::make_shared<SWPluginManager>(); });
}

std::string SWPluginManager::defaultShellPluginFolder() {
    return FileManager::join(FileManager::join(programFolder(), "resources"),
                             std::string(kDefaultPluginFolderName));
}

SWPluginManager::SWPluginManager()
    : _pluginFolders{defaultShellPluginFolder()}, _shellPluginFolder(defaultShellPluginFolder()) {}

std::vector<std::string> SWPluginManager::pluginFolders() const {
    std::lock_guard lock(_mutex);
    return _pluginFolders;
}

void SWPluginManager::setPluginFolders(std::vector<std::string> pluginFolders) {
    std::lock_guard lock(_mutex);
    _pluginFolders = std::move(pluginFolders);
    _bundlesByPathAndType.clear();
}

std::string SWPluginManager::shellPluginFolder() const {
    std::lock_guard lock(_mutex);
    return _shellPluginFolder;
}

void SWPluginManager::setShellPluginFolder(std::string shellPluginFolder) {
    std::lock_guard lock(_mutex);
    _shellPluginFolder = std::move(shellPluginFolder);
    // Each cached bundle was constructed with the previous shell folder, so keeping it would leave
    // the old value in use.
    _bundlesByPathAndType.clear();
}

std::vector<std::shared_ptr<SWPluginBundle>> SWPluginManager::pluginBundlesForType(std::string_view type) {
    std::vector<std::shared_ptr<SWPluginBundle>> bundles;
    if (!_acceptsNamePart(type, "type")) {
        return bundles;
    }
    std::string extension = "." + std::string(type);
    std::vector<std::string> names;
    for (const std::string& folder : pluginFolders()) {
        for (const FileManager::Entry& entry : FileManager::contentsOfDirectory(folder)) {
            // With type "uibundle", the size test rejects a folder called just ".uibundle", which
            // has no name before the extension.
            bool isBundle =
                entry.isDirectory && entry.name.size() > extension.size() && entry.name.ends_with(extension);
            // A name in an earlier folder hides the same name further down the list.
            if (!isBundle || std::find(names.begin(), names.end(), entry.name) != names.end()) {
                continue;
            }
            if (auto bundle = _bundleAtPathType(FileManager::join(folder, entry.name), std::string(type))) {
                // Recorded only once a bundle was obtained, so a folder that vanished meanwhile
                // does not hide its namesake further down.
                names.push_back(entry.name);
                bundles.push_back(std::move(bundle));
            }
        }
    }
    return bundles;
}

std::shared_ptr<SWPluginBundle> SWPluginManager::pluginBundleForNameType(std::string_view name,
                                                                         std::string_view type) {
    if (!_acceptsNamePart(name, "name") || !_acceptsNamePart(type, "type")) {
        return nullptr;
    }
    std::string extension = "." + std::string(type);
    std::vector<std::string> folderNames{std::string(name) + extension};
    // For "Assistant.uibundle" and type "uibundle" the candidates are
    // "Assistant.uibundle.uibundle", then "Assistant.uibundle". The search below goes folder by
    // folder, so either form in an earlier folder beats both in a later one.
    if (name.size() > extension.size() && name.ends_with(extension)) {
        folderNames.emplace_back(name);
    }
    for (const std::string& folder : pluginFolders()) {
        for (const std::string& folderName : folderNames) {
            if (auto bundle = _bundleAtPathType(FileManager::join(folder, folderName), std::string(type))) {
                return bundle;
            }
        }
    }
    return nullptr;
}

std::shared_ptr<SWPluginBundle> SWPluginManager::_bundleAtPathType(const std::string& path,
                                                                   const std::string& type) {
    // Checked on every call, ahead of the cache, so a bundle whose folder is gone is not handed
    // out even while its entry remains.
    if (!FileManager::isDirectory(path)) {
        return nullptr;
    }
    std::lock_guard lock(_mutex);
    // operator[] adds an empty pointer for a new key, and the reference lets the block below fill
    // that slot in place. Both happen under one lock, so two threads asking at once get the same
    // object.
    std::shared_ptr<SWPluginBundle>& bundle = _bundlesByPathAndType[{path, type}];
    if (!bundle) {
        bundle = std::make_shared<SWPluginBundle>(path, type, _shellPluginFolder);
    }
    return bundle;
}

bool SWPluginManager::_acceptsNamePart(std::string_view part, std::string_view what) {
    if (SWPluginBundle::isSinglePathComponent(part)) {
        return true;
    }
    SWLogPluginManager().error(
        "Refusing plug-in %{public}@ \"%{public}@\": it is not a single path component", what, part);
    return false;
}

std::string SWPluginManager::description() const {
    SWDescriptionBuilder builder(this);
    // The folder list is read directly below because pluginFolders() would lock this mutex again.
    std::lock_guard lock(_mutex);
    builder.appendStringWithName(_shellPluginFolder, "shellPluginFolder");
    Value::Array folders(_pluginFolders.begin(), _pluginFolders.end());
    builder.appendArraySectionWithNameSkipIfEmpty(folders, "pluginFolders", false);
    return builder.build();
}
