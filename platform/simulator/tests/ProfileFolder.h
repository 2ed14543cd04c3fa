#pragma once

#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/Value.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

// A device profile folder that a test writes under its home.
struct ProfileFolder {
    std::string path = FileManager::join(TestEnvironment::home(), "profile");

    // The least a device needs: a class and a main screen.
    static Value minimalDevice() {
        return Value{{"DeviceClass", 1},
                     {"MainScreen", Value{{"Width", 375}, {"Height", 667}, {"Scale", 2}}}};
    }

    void write(const std::string& relativePath, const Value& value) const {
        ASSERT_EQ(
            PropertyList::writeFile(value, FileManager::join(path, relativePath), PropertyList::Format::XML),
            std::nullopt);
    }
    void writeText(const std::string& relativePath, const std::string& text) const {
        ASSERT_EQ(FileManager::writeAtomically(FileManager::join(path, relativePath), text), std::nullopt);
    }
    void writeDevice(const Value& device = minimalDevice()) const { write("device.plist", device); }
    // An application whose Info.plist holds only its identifier (plus `info`).
    void addApplication(const std::string& bundleIdentifier, Value info = Value::Dictionary()) const {
        info.set("BundleIdentifier", bundleIdentifier);
        write("Applications/" + bundleIdentifier + "/Info.plist", info);
    }
};
