#include "sillwork/SWPluginBundle.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "foundation/FileManager.h"
#include "foundation/Logger.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Logger& SWLogPlugin() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.sillwork", "Plugin");
    return logger;
}

std::optional<std::string> realPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) {
        return std::nullopt;
    }
    std::string result(resolved);
    std::free(resolved);
    return result;
}

std::string parentOf(const std::string& resolvedPath) {
    std::size_t slash = resolvedPath.rfind('/');
    return slash == 0 ? "/" : resolvedPath.substr(0, slash);
}

// Why a folder or file with `status` may not hold code, or nothing when it
// may. A folder above the shell's plug-in folder may be writable by all when
// it is sticky: nobody can then move or replace what others own in it.
std::optional<std::string> reasonToDistrust(const struct stat& status, bool isFolderAbove) {
    if (status.st_uid != 0 && status.st_uid != ::geteuid()) {
        return "owned by another user";
    }
    bool writableByOthers = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    bool sharedButSticky = isFolderAbove && S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) != 0;
    if (writableByOthers && !sharedButSticky) {
        return "writable by other users";
    }
    return std::nullopt;
}

// Why code may not be loaded from the bundle at `resolvedBundle`, checking
// every folder from the root down to it, or nothing when it may.
std::optional<std::string> reasonToDistrustFolders(const std::string& resolvedBundle,
                                                   const std::string& trusted) {
    if (parentOf(resolvedBundle) != trusted) {
        return std::string("it is not inside the shell's plug-in folder");
    }
    std::vector<std::string> folders{"/"};
    for (std::size_t slash = resolvedBundle.find('/', 1); slash != std::string::npos;
         slash = resolvedBundle.find('/', slash + 1)) {
        folders.push_back(resolvedBundle.substr(0, slash));
    }
    folders.push_back(resolvedBundle);
    for (const std::string& folder : folders) {
        struct stat status {};
        if (::stat(folder.c_str(), &status) != 0) {
            return folder + ": " + std::strerror(errno);
        }
        if (auto reason = reasonToDistrust(status, folder.size() < trusted.size())) {
            return folder + " is " + *reason;
        }
    }
    return std::nullopt;
}

// Calls the shared object's SWPluginRegisterClasses, once per process for
// each loaded object; answers whether that call succeeded.
bool registerClassesOnce(void* handle, const std::string& file) {
    static std::mutex mutex;
    static std::map<void*, bool> registered;
    std::lock_guard lock(mutex);
    if (auto found = registered.find(handle); found != registered.end()) {
        return found->second;
    }
    bool succeeded = false;
    auto registerClasses = reinterpret_cast<SWPluginRegisterClassesFunction>(
        ::dlsym(handle, SWPluginClassRegistry::kRegisterClassesSymbol));
    if (!registerClasses) {
        SWLogPlugin().error("Refusing to load %{public}@: it does not export %{public}s", file,
                            SWPluginClassRegistry::kRegisterClassesSymbol);
    } else {
        try {
            registerClasses(&SWPluginClassRegistry::programRegistry());
            succeeded = true;
        } catch (const std::exception& exception) {
            SWLogPlugin().error("Registering the classes of %{public}@ failed: %{public}s", file,
                                exception.what());
        } catch (...) {
            SWLogPlugin().error("Registering the classes of %{public}@ failed", file);
        }
    }
    registered.emplace(handle, succeeded);
    return succeeded;
}

} // namespace

bool SWPluginBundle::isSinglePathComponent(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

SWPluginBundle::SWPluginBundle(std::string path, std::string type, std::string shellPluginFolder)
    : SWBundle(std::move(path)), _type(std::move(type)), _shellPluginFolder(std::move(shellPluginFolder)) {
    std::string folderName = FileManager::lastPathComponent(bundlePath());
    std::string extension = "." + _type;
    bool hasExtension = folderName.size() > extension.size() && folderName.ends_with(extension);
    _name = hasExtension ? folderName.substr(0, folderName.size() - extension.size()) : folderName;
}

bool SWPluginBundle::isLoaded() const {
    std::lock_guard lock(_mutex);
    return _principalClass != nullptr;
}

std::shared_ptr<const SWPluginClass> SWPluginBundle::principalClass() const {
    std::lock_guard lock(_mutex);
    return _principalClass;
}

bool SWPluginBundle::loadPlugin() {
    return loadPlugin(nullptr);
}

bool SWPluginBundle::loadPlugin(const PrincipalClassBlock& block) {
    std::shared_ptr<const SWPluginClass> pluginClass = principalClass();
    if (!pluginClass) {
        std::shared_ptr<const SWPluginClass> resolved = _resolvePrincipalClass();
        if (!resolved) {
            return false;
        }
        bool awakes = false;
        {
            std::lock_guard lock(_mutex);
            if (!_principalClass) {
                _principalClass = resolved;
                awakes = true;
            }
            pluginClass = _principalClass;
        }
        if (awakes) {
            pluginClass->awakeFromBundle();
        }
    }
    if (block) {
        block(pluginClass);
    }
    return true;
}

bool SWPluginBundle::unload() {
    std::lock_guard lock(_mutex);
    bool wasLoaded = _principalClass != nullptr;
    _principalClass.reset();
    return wasLoaded;
}

std::shared_ptr<const SWPluginClass> SWPluginBundle::_resolvePrincipalClass() const {
    const Value& className = objectForInfoDictionaryKey(kPrincipalClassKey);
    if (!className.isString() || className.stringValue().empty()) {
        SWLogPlugin().error("Cannot load plug-in %{public}@: its info dictionary names no principal class",
                            bundlePath());
        return nullptr;
    }
    const Value& executable = objectForInfoDictionaryKey(kExecutableKey);
    if (!executable.isNull()) {
        if (!executable.isString() || !isSinglePathComponent(executable.stringValue())) {
            SWLogPlugin().error(
                "Refusing to load %{public}@: its executable is not a file name inside the bundle",
                bundlePath());
            return nullptr;
        }
        if (!_loadExecutable(executable.stringValue())) {
            return nullptr;
        }
    }
    std::shared_ptr<const SWPluginClass> pluginClass =
        SWPluginClassRegistry::programRegistry().classNamed(className.stringValue());
    if (!pluginClass) {
        SWLogPlugin().error("Cannot load plug-in %{public}@: principal class %{public}@ is not registered",
                            bundlePath(), className);
    }
    return pluginClass;
}

bool SWPluginBundle::_loadExecutable(const std::string& executable) const {
    std::string file = FileManager::join(bundlePath(), executable);
    auto refuse = [&](const std::string& reason) {
        SWLogPlugin().error("Refusing to load %{public}@: %{public}@", file, reason);
        return false;
    };
    if (_shellPluginFolder.empty()) {
        return refuse("no shell plug-in folder is set");
    }
    std::optional<std::string> trusted = realPath(_shellPluginFolder);
    if (!trusted) {
        return refuse("the shell's plug-in folder " + _shellPluginFolder + " does not exist");
    }
    std::optional<std::string> resolvedBundle = realPath(bundlePath());
    if (!resolvedBundle) {
        return refuse("the bundle is gone");
    }
    if (auto reason = reasonToDistrustFolders(*resolvedBundle, *trusted)) {
        return refuse(*reason);
    }
    // The checks and the load look at the same file: the one opened here
    // (without waiting, should it be a pipe).
    int descriptor = ::open(FileManager::join(*resolvedBundle, executable).c_str(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return refuse(std::strerror(errno));
    }
    struct stat status {};
    std::optional<std::string> reason;
    if (::fstat(descriptor, &status) != 0) {
        reason = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        reason = "it is not a regular file";
    } else if (auto distrust = reasonToDistrust(status, false)) {
        reason = "it is " + *distrust;
    }
    void* handle = nullptr;
    if (!reason) {
        std::string openedFile = "/proc/self/fd/" + std::to_string(descriptor);
        handle = ::dlopen(openedFile.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* error = ::dlerror();
            reason = error ? error : "it cannot be loaded";
        }
    }
    ::close(descriptor);
    if (reason) {
        return refuse(*reason);
    }
    return registerClassesOnce(handle, file);
}

std::string SWPluginBundle::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_name, "name");
    builder.appendObjectWithName(objectForInfoDictionaryKey(kBundleIdentifierKey), "identifier");
    std::shared_ptr<const SWPluginClass> pluginClass = principalClass();
    if (pluginClass) {
        builder.appendStringWithName(pluginClass->name(), "principalClass");
    }
    builder.appendStringWithName(bundlePath(), "path");
    return builder.build();
}
