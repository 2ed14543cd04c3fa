#pragma once

#include <string>
#include <string_view>
#include <vector>

// "kestrinectl [--home FOLDER] icon-state get [--pending]" prints the home
// screen's icon state (or the one waiting to be saved) as an XML property
// list; "kestrinectl [--home FOLDER] icon-state set FILE" makes the property
// list in FILE the icon state. Both go through the shell's services port, as
// its clients do: the control channel first admits this process as a client
// that may, for as long as the channel stays open.
class IconStateCommand {
public:
    static constexpr std::string_view kName = "icon-state";
    static constexpr std::string_view kUsage = "[--home FOLDER] icon-state get [--pending] | icon-state set FILE";

    // `home` empty: the default per-user home. `arguments` follow the command's name.
    static int run(const std::string& home, const std::vector<std::string>& arguments);
};
