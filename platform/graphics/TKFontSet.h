#pragma once

#include <string>
#include <string_view>
#include <vector>

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;

// The fonts text is measured and drawn with: a pinned set named by a fontconfig
// file ("fonts/fonts.conf" in the program's resources) and nothing else of the
// machine's, so that measurements and pictures do not depend on what else a
// machine has installed.
//
// The file becomes the process's fontconfig configuration before any text is
// laid out: the program installs it from its resources folder at start-up; a
// process that installs none (a test program) takes
// "<KS_SOURCE_DIR>/resources/fonts/fonts.conf", which CTest sets. When no file
// can be loaded the error is logged and the machine's own configuration serves,
// so text still shows.
//
// Every layout shares one context: 72 dots per inch (one point is one unit),
// no hinting, unhinted metrics, grey antialiasing and unrounded glyph
// positions, so a measurement is the same at every scale and on every machine.
// Main thread only.
class TKFontSet {
public:
    static constexpr std::string_view kResourcePath = "fonts/fonts.conf";
    static constexpr std::string_view kSourceEnvironmentVariable = "KS_SOURCE_DIR";

    // Makes the fontconfig file at `path` the font configuration of the
    // process from now on. False (logged), with the configuration unchanged,
    // when the file cannot be read or names no font.
    static bool installConfigurationFile(const std::string& path);

    // The family names of the set, sorted ("DejaVu Sans", "DejaVu Sans Mono").
    static std::vector<std::string> familyNames();
    static bool hasFamily(std::string_view familyName);

    // What the fonts and layouts of the graphics library use.
    static PangoFontMap* fontMap();
    static PangoContext* context();
};
