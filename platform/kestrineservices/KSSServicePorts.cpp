#include "kestrineservices/KSSServicePorts.h"

#include "foundation/FileManager.h"

std::string KSSServicePortPath(std::string_view name) {
    return FileManager::join(FileManager::join(FileManager::temporaryDirectory(), "ports"), std::string(name));
}
