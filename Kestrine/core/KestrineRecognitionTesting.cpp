#include "core/Kestrine.h"

#include "assistant/KSAssistantController.h"
#include "assistant/KSVoiceControlController.h"

#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"

#include <algorithm>

namespace {

Value arrayOf(const std::optional<std::vector<std::string>>& texts) {
    if (!texts) {
        return Value();
    }
    return Value(Value::Array(texts->begin(), texts->end()));
}

} // namespace

bool Kestrine::setNextVoiceRecognitionAudioInputPaths(const std::optional<std::vector<std::string>>& paths) {
    if (paths && !std::ranges::all_of(*paths, [](const std::string& path) { return FileManager::fileExists(path); })) {
        return false;
    }
    NotificationCenter::defaultCenter()->post(
        std::string(KSTestingConfigureNextVoiceRecognitionAudioInputPathsNotification), nullptr, arrayOf(paths));
    return true;
}

void Kestrine::setNextAssistantRecognitionStrings(const std::optional<std::vector<std::string>>& strings) {
    NotificationCenter::defaultCenter()->post(std::string(KSTestingConfigureNextAssistantRecognitionStrings), nullptr,
                                              arrayOf(strings));
}
