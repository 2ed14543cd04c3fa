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
    return std::make_shared<AudioPlayerItem>(path, kDefaultDuration);
}
