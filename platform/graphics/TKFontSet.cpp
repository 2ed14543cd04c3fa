/*
 * Keeps one fontconfig configuration, Pango font map and layout context for the whole process and
 * replaces the three together. An install loads the file into a separate configuration first and
 * adopts it only if it lists a font, so a failed install leaves the one in force alone. The
 * accessors start by making sure something is installed, which lets the first use pick a default.
 * Nothing here locks.
 */
#include "graphics/TKFontSet.h"

#include "foundation/FileManager.h"
#include "foundation/Logger.h"

#include <algorithm>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

namespace {

Logger& logFonts() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.graphics", "Fonts");
    return logger;
}

struct FontSetState {
    FcConfig* configuration = nullptr;
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
};

FontSetState& state() {
    static FontSetState current;
    return current;
}

// A configuration that lists at least one font, or nullptr.
FcConfig* loadConfiguration(const std::string& path) {
    // Starts empty, so only what the file at `path` names gets in, not the machine's default
    // configuration.
    FcConfig* configuration = FcConfigCreate();
    if (!FcConfigParseAndLoad(configuration, reinterpret_cast<const FcChar8*>(path.c_str()), FcFalse) ||
        !FcConfigBuildFonts(configuration)) {
        FcConfigDestroy(configuration);
        return nullptr;
    }
    FcFontSet* fonts = FcConfigGetFonts(configuration, FcSetSystem);
    // A file can parse well and still lead to no fonts, for instance when its folder is empty;
    // that counts as a failure too.
    if (fonts == nullptr || fonts->nfont == 0) {
        FcConfigDestroy(configuration);
        return nullptr;
    }
    return configuration;
}

PangoContext* makeContext(PangoFontMap* fontMap) {
    PangoContext* context = pango_font_map_create_context(fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // At 72 a 12-point font is 12 units high; at 96 it would be 16.
    pango_cairo_context_set_resolution(context, 72);
    pango_context_set_round_glyph_positions(context, FALSE);
    return context;
}

// Takes over `configuration` (one reference) as the process's.
void adopt(FcConfig* configuration) {
    FontSetState& current = state();
    FcConfigSetCurrent(configuration);
    PangoFontMap* fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), configuration);
    // The three fields are set together, so the context alone tells whether there is an older set
    // to release. Callers of fontMap() and context() borrow these objects and hold no reference to
    // them.
    if (current.context != nullptr) {
        g_object_unref(current.context);
        g_object_unref(current.fontMap);
        FcConfigDestroy(current.configuration);
    }
    current = {configuration, fontMap, makeContext(fontMap)};
}

void installDefaultIfNeeded() {
    if (state().context != nullptr) {
        return;
    }
    const char* source = std::getenv(std::string(TKFontSet::kSourceEnvironmentVariable).c_str());
    // An unset or empty variable skips the install. A successful install has already adopted its
    // configuration; a failed one falls through to the machine's fonts.
    if (source != nullptr && *source != '\0' &&
        TKFontSet::installConfigurationFile(FileManager::join(FileManager::join(source, "resources"),
                                                              std::string(TKFontSet::kResourcePath)))) {
        return;
    }
    logFonts().error("No pinned font set was installed; text is laid out with the machine's fonts");
    // Fills in the context as well, so this fallback runs and is logged once, not at each call.
    adopt(FcInitLoadConfigAndFonts());
}

} // namespace

bool TKFontSet::installConfigurationFile(const std::string& path) {
    FcConfig* configuration = loadConfiguration(path);
    if (configuration == nullptr) {
        logFonts().error("Cannot load the font configuration %{public}@", path);
        return false;
    }
    adopt(configuration);
    logFonts().info("Font configuration %{public}@", path);
    return true;
}

std::vector<std::string> TKFontSet::familyNames() {
    installDefaultIfNeeded();
    std::vector<std::string> names;
    FcFontSet* fonts = FcConfigGetFonts(state().configuration, FcSetSystem);
    for (int index = 0; fonts != nullptr && index < fonts->nfont; ++index) {
        FcChar8* family = nullptr;
        // Takes the first family name of each font; further names of the same font are not listed.
        if (FcPatternGetString(fonts->fonts[index], FC_FAMILY, 0, &family) == FcResultMatch) {
            names.emplace_back(reinterpret_cast<const char*>(family));
        }
    }
    std::sort(names.begin(), names.end());
    // std::unique drops only neighbouring duplicates, hence the sort before it. The regular and
    // bold faces of a family leave one name.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool TKFontSet::hasFamily(std::string_view familyName) {
    std::vector<std::string> names = familyNames();
    return std::find(names.begin(), names.end(), familyName) != names.end();
}

PangoFontMap* TKFontSet::fontMap() {
    installDefaultIfNeeded();
    return state().fontMap;
}

PangoContext* TKFontSet::context() {
    installDefaultIfNeeded();
    return state().context;
}
