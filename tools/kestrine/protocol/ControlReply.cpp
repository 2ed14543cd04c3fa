#include "kestrine/protocol/ControlReply.h"

#include <algorithm>
#include <utility>

namespace {

bool isStatusLine(std::string_view line, std::string_view word) {
    return line.starts_with(word) && (line.size() == word.size() || line[word.size()] == ' ');
}

} // namespace

ControlReply::ControlReply(Status status, std::string text, std::vector<std::string> body)
    : _status(status), _text(std::move(text)), _body(std::move(body)) {}

ControlReply ControlReply::ok(std::string text, std::vector<std::string> body) {
    return ControlReply(Status::Ok, std::move(text), std::move(body));
}

ControlReply ControlReply::failure(std::string message, std::vector<std::string> body) {
    return ControlReply(Status::Failure, std::move(message), std::move(body));
}

ControlReply ControlReply::usageError(std::string message) {
    return ControlReply(Status::UsageError, std::move(message), {});
}

int ControlReply::exitStatus() const {
    switch (_status) {
    case Status::Ok:
        return 0;
    case Status::Failure:
        return 1;
    case Status::UsageError:
        return 2;
    }
    return 1;
}

std::string ControlReply::wireText() const {
    std::string wire;
    for (const std::string& line : _body) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = line.find('\n', start);
            wire += kBodyPrefix;
            wire += std::string_view(line).substr(start, end - start);
            wire += '\n';
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
    }
    wire += isOk() ? kOkWord : kErrorWord;
    if (!_text.empty()) {
        std::string text = _text;
        std::replace(text.begin(), text.end(), '\n', ' ');
        wire += ' ' + text;
    }
    return wire + '\n';
}

ControlReply::LineKind ControlReply::kindOfLine(std::string_view line) {
    if (line.starts_with(kBodyPrefix)) {
        return LineKind::Body;
    }
    if (isStatusLine(line, kOkWord)) {
        return LineKind::Ok;
    }
    if (isStatusLine(line, kErrorWord)) {
        return LineKind::Error;
    }
    return LineKind::Unknown;
}

std::string_view ControlReply::contentOfLine(std::string_view line) {
    switch (kindOfLine(line)) {
    case LineKind::Body:
        return line.substr(kBodyPrefix.size());
    case LineKind::Ok:
        return line.substr(std::min(line.size(), kOkWord.size() + 1));
    case LineKind::Error:
        return line.substr(std::min(line.size(), kErrorWord.size() + 1));
    case LineKind::Unknown:
        break;
    }
    return line;
}
