#include "kestrine/protocol/ControlLine.h"

#include "foundation/Strings.h"

namespace {

bool isSeparator(char c) {
    return c == ' ' || c == '\t';
}

bool isControlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7f;
}

bool needsQuotes(std::string_view word) {
    if (word.empty() || word.front() == '#') {
        return true;
    }
    for (char c : word) {
        if (isSeparator(c) || c == '"' || c == '\\') {
            return true;
        }
    }
    return false;
}

ControlLine::Words failure(std::string reason) {
    return {{}, std::move(reason)};
}

} // namespace

ControlLine::Words ControlLine::split(std::string_view line) {
    if (!StringIsValidUTF8(line)) {
        return failure("the line is not valid UTF-8");
    }
    for (char c : line) {
        if (isControlCharacter(c)) {
            return failure("the line holds a control character");
        }
    }
    Words result;
    std::size_t index = 0;
    while (index < line.size()) {
        if (isSeparator(line[index])) {
            ++index;
            continue;
        }
        if (line[index] == '#') {
            break;
        }
        std::string word;
        bool quoted = false;
        while (index < line.size() && (quoted || !isSeparator(line[index]))) {
            const char c = line[index++];
            if (c == '"') {
                quoted = !quoted;
            } else if (c == '\\' && quoted) {
                if (index == line.size() || (line[index] != '"' && line[index] != '\\')) {
                    return failure("inside quotes a backslash must be followed by \" or \\");
                }
                word += line[index++];
            } else {
                word += c;
            }
        }
        if (quoted) {
            return failure("a quote is not closed");
        }
        result.words.push_back(std::move(word));
    }
    return result;
}

std::string ControlLine::join(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty()) {
            line += ' ';
        }
        line += needsQuotes(word) ? quoted(word) : word;
    }
    return line;
}

std::string ControlLine::quoted(std::string_view word) {
    std::string text = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') {
            text += '\\';
        }
        text += c;
    }
    return text + "\"";
}

std::string ControlLine::echoed(std::string_view word) {
    if (word.size() <= kLongestEcho) {
        return quoted(word);
    }
    std::size_t end = kLongestEcho;
    while (end > 0 && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) {
        --end;
    }
    return quoted(word.substr(0, end)) + "... (" + std::to_string(word.size()) + " bytes)";
}
