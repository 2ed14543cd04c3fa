#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of the control language, as a script holds it and as the control
// socket carries it: words separated by spaces or tabs. A word with spaces is
// written in double quotes, inside which \" and \\ stand for a quote and a
// backslash; a "#" that begins a word (outside quotes) starts a comment that
// runs to the end of the line. Lines are UTF-8 without control characters
// other than tabs.
class ControlLine {
public:
    struct Words {
        std::vector<std::string> words;
        // Why the line cannot be read; the words are empty then.
        std::optional<std::string> error;
    };

    // The words of `line` (none for a blank or comment line).
    static Words split(std::string_view line);
    // The line that splits into `words`: each word as it is, or quoted where it must be.
    static std::string join(const std::vector<std::string>& words);
    static std::string quoted(std::string_view word);
    // `word` quoted for a message about it: a word longer than kLongestEcho bytes is cut
    // there (at a character boundary) and its length given, so a reply never carries a
    // client's huge word back to it whole.
    static std::string echoed(std::string_view word);
    static constexpr std::size_t kLongestEcho = 64;
};
