#pragma once

#include <string>
#include <variant>
#include <vector>

// A journey: a kestrine script that drives one road of the device, with a
// golden picture for each screenshot it takes. Its leading comment lines may
// name the device it runs on ("# device: tablet"; the phone otherwise) and
// ask for a device that is already set up ("# set-up"; a new one otherwise).
struct JourneyScript {
    static constexpr const char* kDefaultDevice = "phone";

    std::string path;
    // The file's name without ".ks".
    std::string name;
    std::string device = kDefaultDevice;
    bool setUp = false;
    // The file names of its screenshots, in the order it takes them.
    std::vector<std::string> shots;

    // The script, or why it cannot be a journey: unreadable, a screenshot
    // outside the script's own folder, the same shot taken twice.
    static std::variant<JourneyScript, std::string> read(const std::string& path);
};
