/*
 * Defines the control language as a table: for each command its name, its positionals in order,
 * its options and its help text. find picks the row for a name, and the arguments reader then
 * checks the command's words against that row. The table is built on first use and not changed
 * afterwards, so pointers into it stay valid. Rules that join two parameters, such as a NUMBER for
 * incoming calls only, are left to the command handlers.
 */
#include "kestrine/protocol/ControlCommandCatalog.h"

namespace {

using P = ControlParameter;

// A year: far more than any script needs, small enough to stay exact.
constexpr double kLongestAdvance = 365.0 * 86400.0;
// In points, for the width and the height that attach takes. Both start at 1, so a display without
// any area is refused.
constexpr double kLargestDisplaySide = 10000;
// Bounds the knob in both directions: DETENTS runs from -100 to 100, the sign giving the
// direction.
constexpr double kMostKnobDetents = 100;
// Limits the COUNT that dump takes, which starts at 1.
constexpr double kMostLogLines = 10000;
// Points on a display, and the longest a finger or button is held.
constexpr double kFarthestPoint = 100000;
// In seconds, and applied to each option by itself. A drag may hold, move and rest for 60 s each,
// so its finger can be down for 180 s in all.
constexpr double kLongestGesture = 60;
// As many clicks as the event server plays in one request.
constexpr double kMostClicks = 10;
// The thermal monitor's pressure levels: ten a mitigation step, the hottest step 9.
constexpr double kHottestPressure = 200;
// As many fingers as the event server tracks at once.
constexpr double kMostFingers = 10;
// A battery's charge, in percent.
constexpr double kFullCharge = 100;
// System sounds are numbered with 32 bits; re-alerts come every two minutes,
// so a day's worth is plenty.
constexpr double kLargestSoundID = 4294967295.0;
// 720 times two minutes is 1440 minutes, which is 24 hours. The range starts at 0, so a bulletin
// can also be posted with no re-alert.
constexpr double kMostRealerts = 720;

// A row gives the name, the positionals, the options and the help text, in that order. Words are
// matched to positionals by position, so changing their order changes what existing scripts mean,
// and an optional positional has to come after the required ones. Defaults appear only as help
// text: "over 0.3 s unless given" for swipe repeats kDefaultSwipeDuration in the handler's class,
// and the two have to be changed together.
std::vector<ControlCommandSyntax> makeCatalog() {
    // The parameters named here are copied into each row that uses them, so a change to one
    // reaches all of those commands. The name is also the key a handler looks the value up by, and
    // has to match it letter for letter.
    const P bundleIdentifier = P::word("BUNDLEID");
    // Shared by press, hold and release, so a button that can be held down can be let go by the
    // same name.
    const P button = P::choice("BUTTON", {"home", "lock", "volume-up", "volume-down", "headset", "home-touch"});
    // The value name is what an error asks for when the value is left out: "--duration needs
    // SECONDS". An option that was not given stays absent, which lets touch, swipe, pinch and drag
    // each fall back to a default of their own.
    const P duration = P::number("--duration", 0, kLongestGesture).withValueName("SECONDS");
    // Leaves out the external display, which these input commands do not take. screenshot does
    // take it, and so declares a --display of its own with three choices.
    const P display = P::choice("--display", {"main", "car"}).withValueName("main|car");
    // One list serves both dump and expect, so each kind that can be printed can also be tested. A
    // kind added here is accepted by both commands at once, and both handlers then have to know
    // it.
    const std::vector<std::string> dumpKinds = {"processes", "scenes", "windows", "layout",
                                                "backlight", "icons",  "state",   "logs"};
    // Makes a coordinate parameter under the given name. The range reaches below zero, so a
    // gesture may start or end outside the display: -20 is accepted, 200000 is refused. A negative
    // value needs no quoting, since the reader takes only words with two dashes for options.
    const auto coordinate = [](std::string name) {
        return P::number(std::move(name), -kFarthestPoint, kFarthestPoint);
    };
    // Each parameter is checked by itself, against its own kind, choices or range; a row cannot
    // say that one parameter needs or excludes another. "call incoming" without a NUMBER therefore
    // reads well here, and it is the handler that refuses it. A new command needs a row here as
    // well as an entry in a handler's table, because a name without a row is refused before any
    // handler sees it.
    return {
        {"press",
         {button},
         {duration, P::integer("--clicks", 1, kMostClicks).withValueName("N"), display},
         "presses a button and lets it go (0.1 s unless given), N times in a row with --clicks"},
        {"hold", {button}, {display}, "presses a button and keeps it down"},
        {"release", {button}, {display}, "lets go of a button held down"},
        {"key",
         {P::word("KEY")},
         {P::word("--modifiers").withValueName("M,..."), P::flag("--hold"), P::flag("--release")},
         "presses a key of a hardware keyboard with the modifier keys held, or holds it down or lets it go"},
        {"type",
         {P::word("TEXT")},
         {},
         "types the text on a hardware keyboard: each character's key in turn, with the shift held for the "
         "characters it types shifted"},
        {"ringer", {P::choice("POSITION", {"on", "off"})}, {}, "sets the ringer switch (off: silent)"},
        {"touch",
         {coordinate("X"), coordinate("Y")},
         {duration, P::number("--force", 0, 1).withValueName("F"), display},
         "touches a display at a point (in points): a tap, or a finger held that long, pressing as hard as F "
         "(0 to 1) with --force"},
        {"swipe",
         {coordinate("X1"), coordinate("Y1"), coordinate("X2"), coordinate("Y2")},
         {duration, P::integer("--fingers", 1, kMostFingers).withValueName("N"), display},
         "moves a finger, or N fingers side by side, across a display (over 0.3 s unless given)"},
        {"pinch",
         {coordinate("X"), coordinate("Y"), P::number("FROM", 1, kFarthestPoint),
          P::number("TO", 1, kFarthestPoint)},
         {duration, display},
         "moves two fingers around a point from FROM to TO points apart (over 0.5 s unless given)"},
        {"drag",
         {coordinate("X1"), coordinate("Y1"), coordinate("X2"), coordinate("Y2")},
         {P::number("--hold", 0, kLongestGesture).withValueName("SECONDS"), duration,
          P::number("--rest", 0, kLongestGesture).withValueName("SECONDS"),
          P::number("--force", 0, 1).withValueName("F"), display},
         "holds a finger still at one point (1 s unless given), moves it to the other (over 0.5 s unless given) "
         "and lifts it after resting there (0 s unless given): picks up a home-screen icon and drops it; with "
         "--force the finger presses as hard as F (0 to 1) from the start"},
        {"rotate",
         {P::choice("ORIENTATION", {"portrait", "portrait-upside-down", "landscape-left", "landscape-right",
                                    "face-up", "face-down"})},
         {},
         "turns the device"},
        {"proximity",
         {P::choice("STATE", {"near", "far"})},
         {},
         "puts an object near the proximity sensor or takes it away"},
        {"lift",
         {P::choice("MOTION", {"raise", "put-down"})},
         {},
         "raises the device to look at it, or puts it down again (the wake gesture)"},
        {"slide-up-target",
         {P::choice("TARGET", {"music", "assistant", "call", "none"})},
         {},
         "chooses what slides up from the lock screen's bottom corner while nothing is suggested (the test switch)"},
        {"thermal",
         {P::integer("PRESSURE", 0, kHottestPressure)},
         {P::choice("--warning", {"show", "hide"}).withValueName("show|hide")},
         "sets the thermal monitor's pressure level (20 mild, 40 warm, 80 severe, 90 critical), and has it ask for "
         "the overheating warning or take it back"},
        {"reduce-motion", {P::choice("STATE", {"on", "off"})}, {}, "turns the accessibility setting that reduces motion on or off"},
        {"assistant",
         {P::choice("STATE", {"on", "off"})},
         {},
         "turns the voice assistant on or off; with it off, holding the home button brings voice control"},
        {"switcher-style",
         {P::choice("STYLE", {"deck", "table"})},
         {},
         "chooses how the app switcher shows the next time it opens: the deck of cards or a plain table"},
        {"rotation-lock",
         {P::choice("STATE", {"on", "off"})},
         {},
         "locks the rotation or frees it, as the side switch does when it serves as rotation lock, showing its HUD"},
        {"side-switch",
         {P::choice("USE", {"ringer", "rotation-lock"})},
         {},
         "chooses what the side switch does, as the settings would: silence the ringer or lock the rotation"},
        {"volume-limit",
         {P::number("LEVEL", 0.1, 1)},
         {},
         "limits the media volume to LEVEL until the user goes past it, as on a device sold where a limit "
         "applies (1 lifts it)"},
        {"battery",
         {P::integer("PERCENT", 0, kFullCharge)},
         {P::flag("--charging"), P::flag("--plugged"), P::flag("--unplugged")},
         "sets the battery's charge and whether it charges (only on external power), plugging a charger in "
         "or out"},
        {"power",
         {P::choice("SOURCE", {"plugged", "unplugged"})},
         {},
         "plugs a charger in (it charges the battery unless that is full) or pulls it out"},
        {"advance",
         {P::number("SECONDS", 0, kLongestAdvance)},
         {},
         "moves the virtual clock forward, running everything that falls due on the way"},
        {"install",
         {bundleIdentifier, P::nameOrPath("PROFILE").optional()},
         {},
         "installs an application of a device profile (a name or a folder; the device's own by default)"},
        {"remove", {bundleIdentifier}, {}, "takes an installed application away, removable or not"},
        {"crash", {bundleIdentifier}, {}, "crashes the running application"},
        {"now-playing",
         {bundleIdentifier},
         {P::flag("--paused"), P::word("--title").withValueName("TITLE"),
          P::word("--artist").withValueName("ARTIST")},
         "has the now-playing service report the running application as playing (paused with --paused), with "
         "the title and the artist of its track when given, or nothing playing for none"},
        {"video",
         {bundleIdentifier},
         {},
         "has the running application play a video that floats in picture in picture when the application "
         "leaves the screen"},
        {"attach",
         {P::choice("DISPLAY", {"car", "external"})},
         {P::number("--width", 1, kLargestDisplaySide).withValueName("POINTS"),
          P::number("--height", 1, kLargestDisplaySide).withValueName("POINTS"),
          P::choice("--kind", {"screen", "media", "music", "other"}).withValueName("screen|media|music|other")},
         "connects a car display (800 x 480 points unless given) or an external display (1280 x 720 points, a "
         "screen for the application in front unless --kind names the media-output, the music or another "
         "display)"},
        {"detach", {P::choice("DISPLAY", {"car", "external"})}, {}, "disconnects the car or the external display"},
        {"mode-change",
         {P::choice("DISPLAY", {"external"})},
         {},
         "tells the shell that the external display's screen changed its mode"},
        {"call",
         {P::choice("ACTION", {"incoming", "answer", "end"}), P::word("NUMBER").optional()},
         {},
         "a call from NUMBER rings (the in-call service asks for its full-screen alert), the ringing call is "
         "answered, or the current call ends"},
        {"knob",
         {P::choice("ACTION", {"turn", "press"}), P::integer("DETENTS", -kMostKnobDetents, kMostKnobDetents).optional()},
         {},
         "turns the car's knob by DETENTS (clockwise when positive; 1 unless given) or presses it"},
        {"screenshot",
         {P::path("FILE")},
         {P::choice("--display", {"main", "car", "external"}).withValueName("main|car|external")},
         "writes what a display shows (the main one unless given) as a PNG file"},
        {"dump",
         {P::choice("WHAT", dumpKinds), P::integer("COUNT", 1, kMostLogLines).optional()},
         {},
         "prints state: the processes, the scenes, the windows, the published display layouts, the backlight "
         "and its history, the icons on screen, the state-capture blocks, or the last COUNT log lines"},
        {"expect",
         {P::choice("KIND", dumpKinds), P::word("TEXT")},
         {P::flag("--not")},
         "fails unless a line of that dump contains TEXT (with --not, unless none does)"},
        {"post",
         {P::choice("WHAT", {"bulletin"}), bundleIdentifier, P::word("TITLE"), P::word("MESSAGE").optional()},
         {P::integer("--sound", 1, kLargestSoundID).withValueName("SOUNDID"),
          P::integer("--realert", 0, kMostRealerts).withValueName("N")},
         "posts a notification of an installed application through the bulletin server: its title, body, the "
         "system sound it plays and how many times it alerts again while the device stays locked"},
        {"passcode",
         {P::choice("ACTION", {"set", "clear"}), P::word("CODE").optional()},
         {},
         "sets the device's passcode (4 to 16 digits) through the key store, or clears it"},
        {"services",
         {P::choice("ACTION", {"admit"})},
         {},
         "makes the process that sends it a client of the shell's message ports that may read and set the "
         "icon "
         "state, until its connection ends"},
    };
}

} // namespace

// The local static is built by the first call, once even if several threads make it, and does not
// depend on the order in which other static objects are set up. It has to stay one unchanging
// vector: ControlArguments keeps a pointer to the row it was read by, and a copy or a later
// insertion would leave such pointers dangling.
const std::vector<ControlCommandSyntax>& ControlCommandCatalog::all() {
    static const std::vector<ControlCommandSyntax> catalog = makeCatalog();
    return catalog;
}

// Gives the row for a command's name, or null when there is none, which parse reports as an
// unknown command. The caller does not own the row and must not free it.
const ControlCommandSyntax* ControlCommandCatalog::find(std::string_view name) {
    // The names are compared in full and by case, so neither "Touch" nor "tou" finds "touch". The
    // first match wins, so a second row with the same name would not be reached. A few dozen rows
    // and one lookup a command make a plain search enough.
    for (const ControlCommandSyntax& syntax : all()) {
        if (syntax.name == name) {
            return &syntax;
        }
    }
    return nullptr;
}
