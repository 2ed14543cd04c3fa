#include "sillwork/SWPrettyFunctionName.h"

namespace {

constexpr std::string_view kOperator = "operator";

bool isIdentifierCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// True when the keyword "operator" starts at `at` as a word of its own.
bool startsOperator(std::string_view name, std::size_t at) {
    if (name.substr(at, kOperator.size()) != kOperator) {
        return false;
    }
    bool wordStart = at == 0 || !isIdentifierCharacter(name[at - 1]);
    std::size_t end = at + kOperator.size();
    bool wordEnd = end >= name.size() || !isIdentifierCharacter(name[end]);
    return wordStart && wordEnd;
}

void eraseAll(std::string& text, std::string_view part) {
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        text.erase(at, part.size());
    }
}

} // namespace

std::string SWPrettyFunctionName(std::string_view functionName) {
    std::string cleaned(functionName);
    eraseAll(cleaned, "{anonymous}::");
    eraseAll(cleaned, "(anonymous namespace)::");
    std::string_view name = cleaned;
    if (name.ends_with(']')) {
        std::size_t bindings = name.rfind(" [with ");
        if (bindings != std::string_view::npos) {
            name = name.substr(0, bindings);
        }
    }
    // The name is the run before the parameter list: the first "(" outside
    // template arguments. A space outside them ends a return type or a
    // specifier, so the name starts after the last one.
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t at = 0; at < name.size(); ++at) {
        char c = name[at];
        if (depth == 0 && startsOperator(name, at)) {
            // The operator's own symbol may hold "<", "(" or a space ("operator bool").
            std::size_t symbol = at + kOperator.size();
            at = name.substr(symbol).starts_with("()") ? symbol + 2 : name.find('(', symbol);
            if (at == std::string_view::npos || name.substr(at, 1) != "(") {
                return std::string(functionName);
            }
            c = '(';
        }
        if (c == '<') {
            ++depth;
        } else if (c == '>' && depth > 0) {
            --depth;
        } else if (depth == 0 && c == ' ') {
            start = at + 1;
        } else if (depth == 0 && c == '(') {
            return at > start ? std::string(name.substr(start, at - start)) : std::string(functionName);
        }
    }
    return std::string(functionName);
}
