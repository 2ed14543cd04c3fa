#include "commands/KeyCommands.h"

#include "ControlInvocation.h"

#include "rearward/RWSHIDEventServer.h"
#include "rearward/RWSHIDKeyboard.h"
#include "rearward/RWSHIDUsage.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

const RWSHIDInputOptions kKeyboard{kRWSHIDEventSourceKeyboard, {}};

// The keyboard's brightness keys, which report on the consumer page.
const RWSHIDKeyboardKey kBrightnessKeys[] = {{"brightness-up", kRWSHIDUsageConsumerBrightnessUp, {}, {}, 0},
                                             {"brightness-down", kRWSHIDUsageConsumerBrightnessDown, {}, {}, 0}};

const RWSHIDKeyboardKey* keyNamed(std::string_view name) {
    if (const RWSHIDKeyboardKey* key = RWSHIDKeyboardKeyNamed(name)) {
        return key;
    }
    for (const RWSHIDKeyboardKey& key : kBrightnessKeys) {
        if (key.name == name) {
            return &key;
        }
    }
    return nullptr;
}

std::uint32_t pageOf(const RWSHIDKeyboardKey& key) {
    const bool brightness = &key >= std::begin(kBrightnessKeys) && &key < std::end(kBrightnessKeys);
    return brightness ? kRWSHIDPageConsumer : kRWSHIDPageKeyboard;
}

bool isDown(const RWSHIDKeyboardKey& key) {
    return RWSHIDEventServer::sharedInstance()->isKeyDown(pageOf(key), key.usage);
}

bool send(const RWSHIDKeyboardKey& key, bool down) {
    const auto server = RWSHIDEventServer::sharedInstance();
    return down ? server->keyDown(pageOf(key), key.usage, kKeyboard) : server->keyUp(pageOf(key), key.usage, kKeyboard);
}

// The modifier keys of "command,shift"; nothing, after a failed reply, when a
// name is not a modifier key's.
std::optional<std::vector<const RWSHIDKeyboardKey*>>
modifierKeys(const std::shared_ptr<ControlInvocation>& invocation) {
    std::vector<const RWSHIDKeyboardKey*> modifiers;
    const std::string list = invocation->arguments().text("--modifiers");
    std::size_t start = 0;
    while (invocation->arguments().has("--modifiers") && start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string name = list.substr(start, comma - start);
        const RWSHIDKeyboardKey* key = RWSHIDKeyboardKeyNamed(name);
        if (!key || key->modifier == 0) {
            invocation->failUsage("\"" + name + "\" is not a modifier key (command, shift, option, control)");
            return std::nullopt;
        }
        modifiers.push_back(key);
        start = comma + 1;
    }
    return modifiers;
}

// The length of the UTF-8 character that begins with `byte`.
std::size_t characterLength(unsigned char byte) {
    return byte < 0xC0 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
}

// A character for an error message: quoted when it prints, else its code.
std::string describeCharacter(const std::string& character) {
    const auto first = static_cast<unsigned char>(character.front());
    if (character.size() == 1 && (first < 0x20 || first == 0x7F)) {
        char code[8];
        std::snprintf(code, sizeof code, "U+%04X", first);
        return code;
    }
    return "\"" + character + "\"";
}

// The strokes that type `text`; nothing, after a failed reply, when a
// character has no key.
std::optional<std::vector<RWSHIDKeyboardStroke>> strokesTyping(const std::string& text,
                                                               const std::shared_ptr<ControlInvocation>& invocation) {
    std::vector<RWSHIDKeyboardStroke> strokes;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t length = std::min(characterLength(static_cast<unsigned char>(text[start])), text.size() - start);
        const std::string character = text.substr(start, length);
        const std::optional<RWSHIDKeyboardStroke> stroke = RWSHIDKeyboardStrokeTyping(character);
        if (!stroke) {
            invocation->failUsage("no key of the keyboard types " + describeCharacter(character) +
                                  " (it types the letters, the digits, space and the marks of its keys; "
                                  "other keys go with key)");
            return std::nullopt;
        }
        strokes.push_back(*stroke);
        start += length;
    }
    return strokes;
}

} // namespace

std::vector<ControlCommandTable::Entry> KeyCommands::entries() {
    return {{"key", &key}, {"type", &type}};
}

void KeyCommands::type(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::string text = invocation->arguments().text("TEXT");
    const std::optional<std::vector<RWSHIDKeyboardStroke>> strokes = strokesTyping(text, invocation);
    if (!strokes) {
        return;
    }
    if (strokes->size() > kLongestTypedText) {
        invocation->failUsage("TEXT has " + std::to_string(strokes->size()) + " characters; one type sends at most " +
                              std::to_string(kLongestTypedText));
        return;
    }
    // A key held from before would change what the text types, or could not go down again.
    const RWSHIDKeyboardKey* shift = RWSHIDKeyboardKeyNamed("shift");
    for (const std::string_view name : {"command", "shift", "option", "control"}) {
        if (const RWSHIDKeyboardKey* modifier = RWSHIDKeyboardKeyNamed(name); isDown(*modifier)) {
            invocation->fail("the key " + std::string(name) + " is down (release it first)");
            return;
        }
    }
    for (const RWSHIDKeyboardStroke& stroke : *strokes) {
        if (isDown(*stroke.key)) {
            invocation->fail("the key " + std::string(stroke.key->name) + " is down (release it first)");
            return;
        }
    }
    for (const RWSHIDKeyboardStroke& stroke : *strokes) {
        if (stroke.shifted) {
            send(*shift, true);
        }
        send(*stroke.key, true);
        send(*stroke.key, false);
        if (stroke.shifted) {
            send(*shift, false);
        }
    }
    const std::size_t count = strokes->size();
    invocation->after(0, [invocation, count] {
        invocation->succeed("typed " + std::to_string(count) + (count == 1 ? " character" : " characters"));
    });
}

void KeyCommands::key(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::string name = invocation->arguments().text("KEY");
    const RWSHIDKeyboardKey* key = keyNamed(name);
    if (!key) {
        invocation->failUsage("the keyboard has no key \"" + name + "\" (keys: " + RWSHIDKeyboardKeyNames() +
                              ", brightness-up, brightness-down)");
        return;
    }
    const bool hold = invocation->arguments().has("--hold");
    const bool release = invocation->arguments().has("--release");
    if (hold && release) {
        invocation->failUsage("a key is either held or released");
        return;
    }
    const std::optional<std::vector<const RWSHIDKeyboardKey*>> modifiers = modifierKeys(invocation);
    if (!modifiers) {
        return;
    }
    if (isDown(*key) != release) {
        invocation->fail("the key " + name +
                         (release ? " is not down (hold it first)" : " is already down (release it first)"));
        return;
    }
    std::vector<const RWSHIDKeyboardKey*> pressed;
    if (!release) {
        for (const RWSHIDKeyboardKey* modifier : *modifiers) {
            if (modifier != key && !isDown(*modifier) && send(*modifier, true)) {
                pressed.push_back(modifier);
            }
        }
    }
    send(*key, !release);
    if (!hold) {
        if (!release) {
            send(*key, false);
        }
        for (auto modifier = pressed.rbegin(); modifier != pressed.rend(); ++modifier) {
            send(**modifier, false);
        }
    }
    const std::string verb = hold ? "holding " : release ? "released " : "pressed ";
    const std::string with = invocation->arguments().has("--modifiers") && !release
                                 ? " with " + invocation->arguments().text("--modifiers")
                                 : "";
    // The events go out on the main queue; the reply waits for them.
    invocation->after(0, [invocation, text = verb + name + with] { invocation->succeed(text); });
}
