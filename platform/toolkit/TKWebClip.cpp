#include "toolkit/TKWebClip.h"

#include "foundation/FileManager.h"
#include "foundation/LogFormat.h"
#include "foundation/Logger.h"

namespace {

Logger& TKLogWebClip() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.toolkit", "WebClip");
    return logger;
}

// A name that stays inside the clips' folder.
bool isPlainName(const std::string& identifier) {
    return !identifier.empty() && identifier.front() != '.' && identifier.find('/') == std::string::npos;
}

} // namespace

TKWebClip::TKWebClip(Description description) : _description(std::move(description)) {}

std::string TKWebClip::webClipsDirectory() {
    return FileManager::join(FileManager::libraryDirectory(), "WebClips");
}

std::string TKWebClip::bundlePath() const {
    return FileManager::join(webClipsDirectory(), identifier() + "." + std::string(kFolderExtension));
}

bool TKWebClip::removeFromDisk() const {
    if (removalDisallowed()) {
        TKLogWebClip().error("Refusing to remove %@: its removal is disallowed", description());
        return false;
    }
    if (!isPlainName(identifier())) {
        TKLogWebClip().error("Refusing to remove %@: its identifier is not a plain name", description());
        return false;
    }
    if (const auto error = FileManager::removeItem(bundlePath())) {
        TKLogWebClip().error("Could not remove %@: %@", description(), *error);
        return false;
    }
    return true;
}

std::string TKWebClip::description() const {
    return LogFormat::format("<%@: %p; identifier = %@; title = %@>",
                             {className(), this, identifier(), title()});
}
