#pragma once

#include "foundation/FileManager.h"

// What tests change in the file manager.
class FileManagerTestApi {
public:
    // While one lives, the disk is full: an atomic write fails with "No space
    // left on device", and only a rewrite that fits in the room a file
    // already takes succeeds, as on a disk without a free block.
    class FullDisk {
    public:
        FullDisk() { FileManager::_simulatesFullDisk() = true; }
        ~FullDisk() { FileManager::_simulatesFullDisk() = false; }
        FullDisk(const FullDisk&) = delete;
        FullDisk& operator=(const FullDisk&) = delete;
    };
};
