/*
 * Stores home-screen web clips as folders and reads them back. Writing creates the folder, then
 * the property list, then whichever pictures the clip has; listing walks the same layout and
 * builds a new object for each readable folder. Both directions rely on the same file names and
 * folder extension, so changing one of them makes clips already on disk unreadable or incomplete.
 * A clip object holds only its description, so it keeps its values after its folder is removed.
 */
#include "toolkit/TKWebClip.h"

#include "foundation/FileManager.h"
#include "foundation/LogFormat.h"
#include "foundation/Logger.h"
#include "foundation/PropertyList.h"
#include "graphics/TKImage.h"

#include <algorithm>

namespace {

Logger& TKLogWebClip() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.toolkit", "WebClip");
    return logger;
}

// A name that stays inside the clips' folder.
bool isPlainName(const std::string& identifier) {
    // An identifier such as "../x" would otherwise lead bundlePath out of the clips' folder.
    return !identifier.empty() && identifier.front() != '.' && identifier.find('/') == std::string::npos;
}

constexpr const char* kInfoFileName = "Info.plist";
constexpr const char* kIconFileName = "icon.png";
constexpr const char* kLaunchImageFileName = "launch.png";

// The picture kept in the clip's folder under `name`; nullptr when there is none.
std::shared_ptr<TKImage> imageInFolder(const std::string& folder, const char* name) {
    const std::string path = FileManager::join(folder, name);
    // Pictures are optional, so a missing file is an ordinary case and does not reach the image
    // reader.
    return FileManager::fileExists(path) ? TKImage::imageWithContentsOfFile(path, StoredFileKind::IconImage)
                                         : nullptr;
}

// Keeps `image` as a PNG file at `path`; the error, if any.
std::optional<std::string> writeImage(const TKImage& image, const std::string& path) {
    const std::optional<TKImage::Bytes> png = image.pngData();
    if (!png) {
        return "an image cannot be encoded";
    }
    return FileManager::writeAtomically(path, *png);
}

} // namespace

TKWebClip::TKWebClip(Description description) : _description(std::move(description)) {}

std::string TKWebClip::webClipsDirectory() {
    return FileManager::join(FileManager::libraryDirectory(), "WebClips");
}

std::string TKWebClip::bundlePath() const {
    return FileManager::join(webClipsDirectory(), identifier() + "." + std::string(kFolderExtension));
}

std::string TKWebClip::iconImagePath() const { return FileManager::join(bundlePath(), kIconFileName); }

bool TKWebClip::removeFromDisk() const {
    if (removalDisallowed()) {
        TKLogWebClip().error("Refusing to remove %@: its removal is disallowed", description());
        return false;
    }
    // Checked before the path is used, because removeItem acts on whatever bundlePath names.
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

std::vector<std::shared_ptr<TKWebClip>> TKWebClip::installedWebClips() {
    const std::string suffix = "." + std::string(kFolderExtension);
    std::vector<std::shared_ptr<TKWebClip>> clips;
    for (const FileManager::Entry& entry : FileManager::contentsOfDirectory(webClipsDirectory())) {
        // The size test demands at least one character before the suffix: a folder named just
        // ".webclip" would give an empty identifier.
        if (!entry.isDirectory || entry.name.size() <= suffix.size() || !entry.name.ends_with(suffix)) {
            continue;
        }
        const std::string folder = FileManager::join(webClipsDirectory(), entry.name);
        const PropertyList::ReadResult info = PropertyList::readFile(FileManager::join(folder, kInfoFileName),
                                                                     StoredFileKind::InfoPropertyList);
        // One unreadable folder costs only its own clip; the loop goes on with the rest.
        if (!info || !info.value.isDictionary()) {
            TKLogWebClip().error("Skipping the web clip at %@: its information cannot be read", folder);
            continue;
        }
        Description description;
        // The identifier comes from the folder's name, not from the property list: "news.webclip"
        // has 12 characters, less 8 for the suffix, which leaves "news".
        description.identifier = entry.name.substr(0, entry.name.size() - suffix.size());
        // A key without a usable value falls back to an empty title or to false, while the address
        // stays unset.
        description.title = info.value["Title"].asString().value_or("");
        description.pageURL = info.value["URL"].asString();
        description.fullScreen = info.value["FullScreen"].asBool().value_or(false);
        description.removalDisallowed = info.value["RemovalDisallowed"].asBool().value_or(false);
        description.iconImage = imageInFolder(folder, kIconFileName);
        description.initialLaunchImage = imageInFolder(folder, kLaunchImageFileName);
        clips.push_back(std::make_shared<TKWebClip>(std::move(description)));
    }
    // Sorting makes the result independent of the order the directory is listed in. The comparison
    // goes by character code, so "B" comes before "a".
    std::sort(clips.begin(), clips.end(), [](const auto& a, const auto& b) { return a->identifier() < b->identifier(); });
    return clips;
}

std::optional<std::string> TKWebClip::writeToDisk() const {
    if (!isPlainName(identifier())) {
        return "the identifier is not a plain name";
    }
    Value info = Value(Value::Dictionary());
    info.set("Title", Value(title()));
    // The key is left out when there is no address, so that a clip without one stays distinct from
    // a clip with an empty one.
    if (pageURL()) {
        info.set("URL", Value(*pageURL()));
    }
    info.set("FullScreen", Value(fullScreen()));
    info.set("RemovalDisallowed", Value(removalDisallowed()));
    // The folder has to exist before the files go in. A failing step returns at once and leaves
    // what earlier steps wrote in place.
    if (const auto error = FileManager::createDirectory(bundlePath())) {
        return error;
    }
    if (const auto error = PropertyList::writeFile(info, FileManager::join(bundlePath(), kInfoFileName),
                                                   PropertyList::Format::Binary)) {
        return error->message;
    }
    if (iconImage()) {
        if (const auto error = writeImage(*iconImage(), iconImagePath())) {
            return error;
        }
    }
    // The last step, so its result is the result of the whole write.
    if (initialLaunchImage()) {
        return writeImage(*initialLaunchImage(), FileManager::join(bundlePath(), kLaunchImageFileName));
    }
    return std::nullopt;
}

std::string TKWebClip::description() const {
    return LogFormat::format("<%@: %p; identifier = %@; title = %@>",
                             {className(), this, identifier(), title()});
}
