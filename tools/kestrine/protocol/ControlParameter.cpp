#include "kestrine/protocol/ControlParameter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

std::string joined(const std::vector<std::string>& words, std::string_view separator) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) {
            text += separator;
        }
        text += word;
    }
    return text;
}

// Bounds print as whole numbers where they are ("60", not "60.000000").
std::string bound(double value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

ControlParameter withKind(std::string name, ControlValueKind kind) {
    ControlParameter parameter;
    parameter.name = std::move(name);
    parameter.kind = kind;
    return parameter;
}

} // namespace

ControlParameter ControlParameter::word(std::string name) {
    return withKind(std::move(name), ControlValueKind::Word);
}

ControlParameter ControlParameter::choice(std::string name, std::vector<std::string> choices) {
    ControlParameter parameter = withKind(std::move(name), ControlValueKind::Choice);
    parameter.choices = std::move(choices);
    return parameter;
}

ControlParameter ControlParameter::number(std::string name, double minimum, double maximum) {
    ControlParameter parameter = withKind(std::move(name), ControlValueKind::Number);
    parameter.minimum = minimum;
    parameter.maximum = maximum;
    return parameter;
}

ControlParameter ControlParameter::integer(std::string name, double minimum, double maximum) {
    ControlParameter parameter = number(std::move(name), minimum, maximum);
    parameter.kind = ControlValueKind::Integer;
    return parameter;
}

ControlParameter ControlParameter::path(std::string name) {
    return withKind(std::move(name), ControlValueKind::Path);
}

ControlParameter ControlParameter::nameOrPath(std::string name) {
    return withKind(std::move(name), ControlValueKind::NameOrPath);
}

ControlParameter ControlParameter::flag(std::string name) {
    return withKind(std::move(name), ControlValueKind::Flag);
}

ControlParameter ControlParameter::withValueName(std::string name) const {
    ControlParameter parameter = *this;
    parameter.valueName = std::move(name);
    return parameter;
}

ControlParameter ControlParameter::optional() const {
    ControlParameter parameter = *this;
    parameter.isOptional = true;
    return parameter;
}

std::string ControlParameter::usage() const {
    std::string text;
    if (isOption()) {
        text = kind == ControlValueKind::Flag ? name : name + " " + valueName;
    } else {
        text = kind == ControlValueKind::Choice ? joined(choices, "|") : name;
    }
    return isOption() || isOptional ? "[" + text + "]" : text;
}

std::string ControlParameter::expectation() const {
    switch (kind) {
    case ControlValueKind::Choice:
        return "one of " + joined(choices, ", ");
    case ControlValueKind::Number:
        return "a number from " + bound(minimum) + " to " + bound(maximum);
    case ControlValueKind::Integer:
        return "a whole number from " + bound(minimum) + " to " + bound(maximum);
    case ControlValueKind::Path:
        return "a file";
    case ControlValueKind::NameOrPath:
        return "a name or a folder";
    case ControlValueKind::Word:
    case ControlValueKind::Flag:
        break;
    }
    return "a word";
}

std::optional<double> ControlParameter::decimal(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

bool ControlParameter::accepts(const std::string& value) const {
    switch (kind) {
    case ControlValueKind::Choice:
        return std::find(choices.begin(), choices.end(), value) != choices.end();
    case ControlValueKind::Number:
    case ControlValueKind::Integer: {
        std::optional<double> number = decimal(value);
        return number && *number >= minimum && *number <= maximum &&
               (kind == ControlValueKind::Number || std::floor(*number) == *number);
    }
    case ControlValueKind::Word:
    case ControlValueKind::Path:
    case ControlValueKind::NameOrPath:
        return !value.empty();
    case ControlValueKind::Flag:
        break;
    }
    return true;
}
