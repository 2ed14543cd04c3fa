/*
 * Checks a command's words against its syntax in the catalog and turns them into values by
 * parameter name, plus a word list with absolute paths. parse finds the syntax by the first word,
 * a Reader walks the rest up to the first failure, and its results are moved into a
 * ControlArguments. Values stay text until number or integer converts them.
 */
#include "kestrine/protocol/ControlArguments.h"

#include "kestrine/protocol/ControlCommandCatalog.h"
#include "kestrine/protocol/ControlLine.h"

#include "foundation/FileManager.h"

#include <cmath>
#include <utility>

namespace {

// Reads one command's words; the first failure ends the reading.
class Reader {
public:
    // Both arguments are kept by reference, so a reader must not outlive them; parse uses it only
    // within its own call.
    Reader(const ControlCommandSyntax& syntax, const std::optional<std::string>& folder)
        : _syntax(syntax), _folder(folder) {}

    // Needs at least one word, which parse makes sure of. Options may stand between positionals:
    // "touch 10 --duration 2 20" reads as X 10, --duration 2 and Y 20.
    bool read(const std::vector<std::string>& words) {
        _words.push_back(words.front());
        std::size_t positional = 0;
        for (std::size_t index = 1; index < words.size(); ++index) {
            const std::string& word = words[index];
            // Only two dashes mark an option, so "-5" still reaches a positional as a negative
            // number.
            if (word.starts_with("--")) {
                const ControlParameter* option = _syntax.optionNamed(word);
                if (!option) {
                    return fail("unknown option " + ControlLine::echoed(word));
                }
                if (_values.contains(word)) {
                    return fail(word + " is given twice");
                }
                _words.push_back(word);
                if (option->kind == ControlValueKind::Flag) {
                    // The empty entry is what makes has() true for a flag, and what lets a second
                    // one be noticed.
                    _values[word] = "";
                    continue;
                }
                // Steps onto the value so that the loop does not read it again. The value is taken
                // as it stands, even if it starts with two dashes.
                if (++index == words.size()) {
                    return fail(word + " needs " + option->valueName);
                }
                if (!take(*option, words[index])) {
                    return false;
                }
                continue;
            }
            if (positional == _syntax.positionals.size()) {
                return fail("unexpected " + ControlLine::echoed(word));
            }
            if (!take(_syntax.positionals[positional++], word)) {
                return false;
            }
        }
        // Looks only at the first positional left unfilled, which is enough as long as a syntax
        // puts its optional positionals last.
        if (positional < _syntax.positionals.size() && !_syntax.positionals[positional].isOptional) {
            return fail(_syntax.positionals[positional].name + " is missing");
        }
        return true;
    }

    // These empty the reader, so each is called once, after read has returned.
    std::vector<std::string> takeWords() { return std::move(_words); }
    std::map<std::string, std::string, std::less<>> takeValues() { return std::move(_values); }
    std::string takeError() { return std::move(_error); }

private:
    bool take(const ControlParameter& parameter, const std::string& value) {
        const std::string& label = parameter.name;
        if (!parameter.accepts(value)) {
            return fail(label + " must be " + parameter.expectation() + ", not " +
                        ControlLine::echoed(value));
        }
        std::string resolved = value;
        // A name-or-path value counts as a path only if it has a slash: "phone" stays a name,
        // while "profiles/phone" is joined to the folder.
        const bool isPath =
            parameter.kind == ControlValueKind::Path ||
            (parameter.kind == ControlValueKind::NameOrPath && value.find('/') != std::string::npos);
        if (isPath && !value.starts_with("/")) {
            if (!_folder) {
                return fail(
                    label + " " + ControlLine::echoed(value) +
                    " is a relative path, and there is no folder to take it from: give an absolute path");
            }
            resolved = FileManager::join(*_folder, value);
        }
        // The map gets its copy first, because the next line moves the text away.
        _values[parameter.name] = resolved;
        _words.push_back(std::move(resolved));
        return true;
    }

    // Returns false so that a caller can record the problem and stop in one statement.
    bool fail(const std::string& problem) {
        _error = _syntax.name + ": " + problem + " (usage: " + _syntax.usage() + ")";
        return false;
    }

    const ControlCommandSyntax& _syntax;
    const std::optional<std::string>& _folder;
    std::vector<std::string> _words;
    std::map<std::string, std::string, std::less<>> _values;
    std::string _error;
};

} // namespace

// Keeps a pointer to the syntax, which must therefore outlive the arguments; the catalog's entries
// are static and do.
ControlArguments::ControlArguments(const ControlCommandSyntax& syntax, std::vector<std::string> words,
                                   std::map<std::string, std::string, std::less<>> values)
    : _syntax(&syntax), _words(std::move(words)), _values(std::move(values)) {}

ControlArgumentsParse ControlArguments::parse(const std::vector<std::string>& words,
                                              const std::optional<std::string>& folder) {
    if (words.empty()) {
        return {std::nullopt, "there is no command"};
    }
    const ControlCommandSyntax* syntax = ControlCommandCatalog::find(words.front());
    if (!syntax) {
        return {std::nullopt, "unknown command " + ControlLine::echoed(words.front())};
    }
    Reader reader(*syntax, folder);
    if (!reader.read(words)) {
        return {std::nullopt, reader.takeError()};
    }
    return {ControlArguments(*syntax, reader.takeWords(), reader.takeValues()), {}};
}

bool ControlArguments::has(std::string_view name) const {
    return _values.find(name) != _values.end();
}

std::string ControlArguments::text(std::string_view name) const {
    auto found = _values.find(name);
    return found == _values.end() ? std::string() : found->second;
}

double ControlArguments::number(std::string_view name, double fallback) const {
    auto found = _values.find(name);
    // The fallback also stands in for a value that does not read as a decimal number.
    return found == _values.end() ? fallback : ControlParameter::decimal(found->second).value_or(fallback);
}

long ControlArguments::integer(std::string_view name, long fallback) const {
    // Goes through double, which holds whole numbers exactly up to 2^53, so even the largest
    // 32-bit sound number comes through unchanged.
    return std::lround(number(name, static_cast<double>(fallback)));
}
