#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <memory>
#include <optional>
#include <string>

// One playable media item: a file, played for its duration.
class AudioPlayerItem final : public Object {
public:
    static constexpr double kDefaultDuration = 3.0;

    // nullptr with the reason when no file is at the path.
    static std::shared_ptr<AudioPlayerItem> itemWithPath(const std::string& path, std::string* outError);

    AudioPlayerItem(std::string path, double duration) : _path(std::move(path)), _duration(duration) {}

    const std::string& path() const { return _path; }
    double duration() const { return _duration; }
    std::string description() const override { return "<AudioPlayerItem " + _path + ">"; }

    // Attributes of the item (how it plays, what it is), by key: a key must
    // not be empty and a value must be a string, a number or a boolean;
    // anything else is refused with the reason.
    bool setAttributeForKey(const Value& value, const std::string& key, std::string* outError);
    const Value::Dictionary& attributes() const { return _attributes; }

private:
    const std::string _path;
    const double _duration;
    Value::Dictionary _attributes;
};
