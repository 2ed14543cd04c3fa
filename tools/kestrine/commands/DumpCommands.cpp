#include "commands/DumpCommands.h"

#include "ControlInvocation.h"
#include "RecentLogSink.h"

#include "rearward/RWSBacklightDump.h"

#include "welkin/WKDisplayLayout.h"
#include "welkin/WKDisplayLayoutPublisher.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"

#include "toolkit/TKScreen.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKWindowList.h"

#include "icons/KSIcon.h"
#include "icons/KSIconView.h"

#include "sillwork/SWStateCapture.h"

#include "foundation/LogFormat.h"

#include "kestrine/protocol/ControlLine.h"

#include <sstream>

namespace {

std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

void appendLinesOfText(std::vector<std::string>& lines, const std::string& text) {
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
}

// The icon views on screen in `view`'s tree, in drawing order. A hidden or
// transparent view hides its whole tree; icons of other pages lie off screen.
void appendIconLines(std::vector<std::string>& lines, const std::shared_ptr<TKView>& view,
                     const std::shared_ptr<TKWindow>& window) {
    if (view->isHidden() || view->alpha() <= 0) {
        return;
    }
    if (auto iconView = std::dynamic_pointer_cast<KSIconView>(view)) {
        const std::shared_ptr<KSIcon>& icon = iconView->icon();
        if (!icon) {
            return;
        }
        const Point windowOrigin = window->frame().origin;
        const Rect frame =
            iconView->convertRectToView(iconView->bounds(), nullptr).offsetBy(windowOrigin.x, windowOrigin.y);
        if (!frame.intersects(window->screen()->bounds())) {
            return;
        }
        const std::optional<std::string> label = icon->displayNameForLocation(iconView->location());
        const std::string identifier =
            icon->leafIdentifier().value_or(icon->isFolderIcon() ? "folder" : "icon");
        lines.push_back(LogFormat::format(
            "%@ %@ frame %@", {identifier, ControlLine::quoted(label.value_or("")), frame.description()}));
        return;
    }
    for (const auto& subview : view->subviews()) {
        appendIconLines(lines, subview, window);
    }
}

} // namespace

std::vector<ControlCommandTable::Entry> DumpCommands::entries() {
    return {{"dump", &dump}};
}

std::vector<std::string> DumpCommands::processLines() {
    std::vector<std::string> lines;
    for (const auto& process : WKProcessManager::sharedInstance()->allProcesses()) {
        std::shared_ptr<const WKProcessState> state = process->state();
        lines.push_back(
            LogFormat::format("%d %@ %@ %@ %@", {state->pid(), process->bundleIdentifier(), process->name(),
                                                 WKProcessTaskStateDescription(state->taskState()),
                                                 WKProcessVisibilityDescription(state->visibility())}));
    }
    return lines;
}

std::vector<std::string> DumpCommands::sceneLines() {
    std::vector<std::string> lines;
    WKSceneManager::sharedInstance()->enumerateScenesWithBlock(
        [&lines](const std::shared_ptr<WKScene>& scene) {
            const std::shared_ptr<const WKSSceneSettings>& settings = scene->settings();
            lines.push_back(
                LogFormat::format("%@ display %@ pid %d frame %@ level %g orientation %d %@%@",
                                  {scene->identifier(), scene->display()->identifier(),
                                   scene->clientProcess()->pid(), settings->frame().description(),
                                   settings->level(), static_cast<int>(settings->interfaceOrientation()),
                                   settings->isBackgrounded() ? "background" : "foreground",
                                   settings->isOccluded() ? " occluded" : ""}));
        });
    return lines;
}

std::vector<std::string> DumpCommands::windowLines() {
    std::vector<std::string> lines;
    for (const auto& window : TKWindowList::sharedInstance()->windows()) {
        lines.push_back(
            LogFormat::format("%@ context %u level %g frame %@%@",
                              {window->className(), window->_contextId(), window->windowLevel(),
                               window->frame().description(), window->isKeyWindow() ? " key" : ""}));
    }
    return lines;
}

std::vector<std::string> DumpCommands::layoutLines() {
    std::vector<std::string> lines;
    for (const auto& display : WKDisplayManager::sharedInstance()->displays()) {
        lines.push_back("==== " + display->identifier() + " ====");
        appendLinesOfText(lines, WKDisplayLayoutPublisher::sharedInstance()
                                     ->layoutForDisplayType(display->type())
                                     ->dictionaryRepresentation()
                                     .description());
    }
    return lines;
}

std::vector<std::string> DumpCommands::backlightLines() {
    std::vector<std::string> lines;
    appendLinesOfText(lines, RWSBacklightDumpValueForm().description());
    return lines;
}

std::vector<std::string> DumpCommands::iconLines() {
    std::vector<std::string> lines;
    for (const auto& window : TKWindowList::sharedInstance()->windows()) {
        appendIconLines(lines, window, window);
    }
    return lines;
}

std::vector<std::string> DumpCommands::stateCaptureLines() {
    std::vector<std::string> lines;
    appendLinesOfText(lines, SWStateCapture::sharedInstance()->dumpAll());
    return lines;
}

std::optional<std::vector<std::string>> DumpCommands::linesOf(const std::string& what, std::size_t logLines) {
    if (what == "processes") {
        return processLines();
    }
    if (what == "scenes") {
        return sceneLines();
    }
    if (what == "windows") {
        return windowLines();
    }
    if (what == "layout") {
        return layoutLines();
    }
    if (what == "backlight") {
        return backlightLines();
    }
    if (what == "icons") {
        return iconLines();
    }
    if (what == "state") {
        return stateCaptureLines();
    }
    std::shared_ptr<RecentLogSink> sink = RecentLogSink::installed();
    if (!sink) {
        return std::nullopt;
    }
    return sink->lastLines(logLines);
}

void DumpCommands::dump(const std::shared_ptr<ControlInvocation>& invocation) {
    const ControlArguments& arguments = invocation->arguments();
    const std::string what = arguments.text("WHAT");
    if (what != "logs" && arguments.has("COUNT")) {
        invocation->failUsage("COUNT is only for dump logs");
        return;
    }
    std::optional<std::vector<std::string>> lines =
        linesOf(what, static_cast<std::size_t>(arguments.integer("COUNT", kDefaultLogLines)));
    if (!lines) {
        invocation->fail("this program keeps no recent log lines");
        return;
    }
    std::string text;
    if (what == "processes") {
        text = counted(lines->size(), "process", "processes");
    } else if (what == "scenes") {
        text = counted(lines->size(), "scene", "scenes");
    } else if (what == "windows") {
        text = counted(lines->size(), "window", "windows");
    } else if (what == "layout") {
        text = counted(WKDisplayManager::sharedInstance()->displays().size(), "display", "displays");
    } else if (what == "backlight") {
        text = "backlight";
    } else if (what == "icons") {
        text = counted(lines->size(), "icon", "icons");
    } else if (what == "state") {
        text = counted(SWStateCapture::sharedInstance()->captureAll().size(), "state-capture block",
                       "state-capture blocks");
    } else {
        text = counted(lines->size(), "log line", "log lines");
    }
    invocation->succeed(std::move(text), std::move(*lines));
}
