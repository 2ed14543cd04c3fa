#include "commands/ScreenshotCommands.h"

#include "ControlInvocation.h"
#include "commands/DisplayOption.h"

#include "welkin/WKDisplayManager.h"

#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"

#include "graphics/TKPixelSurface.h"

#include "foundation/FileManager.h"
#include "foundation/LogFormat.h"

std::vector<ControlCommandTable::Entry> ScreenshotCommands::entries() {
    return {{"screenshot", &screenshot}};
}

void ScreenshotCommands::screenshot(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::shared_ptr<WKSDisplay> display = DisplayOption::displayOfInvocation(invocation);
    if (!display) {
        return;
    }
    const std::string path = invocation->arguments().text("FILE");
    // A screenshot goes only into a folder that exists: the program makes no
    // folders on a script's say-so.
    const std::string folder = FileManager::deletingLastPathComponent(path);
    if (!FileManager::isDirectory(folder)) {
        invocation->fail("cannot write " + path + ": there is no folder " + folder);
        return;
    }
    std::shared_ptr<TKScreen> screen = WKDisplayManager::sharedInstance()->screenForDisplay(display);
    std::shared_ptr<TKPixelSurface> surface = TKRenderer::surfaceWithScreenScale(screen, screen->scale());
    if (!surface) {
        invocation->fail("cannot draw the display " + display->identifier() + " (see the log)");
        return;
    }
    // A picture a person asked for, not state the shell reads back after a
    // crash: it is renamed into place whole, without waiting for the disk.
    if (!TKRenderer::writePNG(surface->pixelBuffer(), path, FileManager::Sync::Skip)) {
        invocation->fail("cannot write " + path + " (see the log)");
        return;
    }
    invocation->succeed(LogFormat::format("wrote %@ (%d x %d pixels)", {path, surface->pixelBuffer().width(),
                                                                        surface->pixelBuffer().height()}));
}
