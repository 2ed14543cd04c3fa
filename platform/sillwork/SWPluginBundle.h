#pragma once

#include "sillwork/SWBundle.h"
#include "sillwork/SWPluginClassRegistry.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// A plug-in: a bundle folder "<Name>.<type>" whose info dictionary names its
// principal class ("PrincipalClass"), a class of the program's plug-in class
// registry.
//
// A bundle may also carry a shared object ("BundleExecutable", a file name
// inside the bundle) that adds classes to the registry when the bundle first
// loads (SWPluginRegisterClassesFunction). Such code is loaded only from a
// bundle directly inside the shell's own plug-in folder, and only when that
// folder, the folders above it, the bundle and the file are owned by root or
// by this program's user and writable by nobody else (a folder above may be
// writable by all when it is sticky, as /tmp is); anything else is refused and
// logged. Loaded code stays for the life of the process: its classes stay in
// the registry, and instances made from them may outlive the bundle's unload.
//
// Safe from any thread; the principal class's `awakeFromBundle` and the
// caller's block run outside the bundle's lock.
class SWPluginBundle : public SWBundle {
public:
    static constexpr std::string_view kPrincipalClassKey = "PrincipalClass";
    static constexpr std::string_view kExecutableKey = "BundleExecutable";

    using PrincipalClassBlock =
        std::function<void(const std::shared_ptr<const SWPluginClass>& principalClass)>;

    // True for a usable file or folder name: not empty, not "." or "..", and
    // without "/" or NUL.
    static bool isSinglePathComponent(std::string_view name);

    // The bundle of `type` at `path`. `shellPluginFolder` is the only folder
    // whose bundles may carry a shared object (none when empty).
    SWPluginBundle(std::string path, std::string type, std::string shellPluginFolder);

    // The folder's name without ".<type>" ("Assistant" for "Assistant.uibundle").
    const std::string& name() const { return _name; }
    const std::string& type() const { return _type; }
    // The bundle identifier of the info dictionary.
    std::optional<std::string> identifier() const { return bundleIdentifier(); }
    const std::string& path() const { return bundlePath(); }

    bool isLoaded() const;
    // The principal class while the bundle is loaded, else nullptr.
    std::shared_ptr<const SWPluginClass> principalClass() const;

    // Loads the bundle (its shared object when it has one), finds its
    // principal class and, on the way from not loaded to loaded, runs the
    // class's `awakeFromBundle`. Answers whether the bundle is loaded; every
    // failure is logged with its reason. Loading a loaded bundle succeeds at once.
    bool loadPlugin();
    // The same, then hands the principal class to `block` when loading succeeded.
    bool loadPlugin(const PrincipalClassBlock& block);
    // Forgets the principal class. Answers whether the bundle was loaded.
    bool unload();

    std::string description() const override;

private:
    // The registered principal class, loading the shared object first when
    // there is one; nullptr (logged) on any failure.
    std::shared_ptr<const SWPluginClass> _resolvePrincipalClass() const;
    bool _loadExecutable(const std::string& executable) const;

    std::string _type;
    std::string _name;
    std::string _shellPluginFolder;

    mutable std::mutex _mutex;
    std::shared_ptr<const SWPluginClass> _principalClass;
};
