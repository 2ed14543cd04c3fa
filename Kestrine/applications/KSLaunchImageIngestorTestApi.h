#pragma once

#include "applications/KSLaunchImageIngestor.h"

// What tests reach inside KSLaunchImageIngestor.
class KSLaunchImageIngestorTestApi {
public:
    static decltype(auto) sanitizedImageNameFromNameWithExtensionActualExtension(
        const std::string& name, const std::string& extension, std::string* actualExtension) {
        return KSLaunchImageIngestor::_sanitizedImageNameFromNameWithExtensionActualExtension(
            name, extension, actualExtension);
    }
};
