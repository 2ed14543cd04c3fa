/*
 * Creates media items for files that exist and validates the attributes set on them. Both checks
 * report failure through the return value and write the reason only if the caller passed a place
 * for it.
 */
#include "audio/AudioPlayerItem.h"

#include "foundation/FileManager.h"

std::shared_ptr<AudioPlayerItem> AudioPlayerItem::itemWithPath(const std::string& path,
                                                               std::string* outError) {
    if (path.empty() || !FileManager::fileExists(path)) {
        if (outError) {
            *outError = "No media file at '" + path + "'";
        }
        return nullptr;
    }
    // The file is not opened to measure it: each item made here lasts kDefaultDuration, 3 seconds.
    return std::make_shared<AudioPlayerItem>(path, kDefaultDuration);
}

bool AudioPlayerItem::setAttributeForKey(const Value& value, const std::string& key, std::string* outError) {
    // Null, lists and dictionaries are refused, and a refusal leaves the attributes as they were.
    const bool plain = value.isString() || value.isNumber() || value.isBoolean();
    if (key.empty() || !plain) {
        if (outError) {
            *outError = key.empty() ? "An attribute needs a key"
                                    : "An attribute's value must be a string, a number or a boolean";
        }
        return false;
    }
    _attributes[key] = value;
    return true;
}
