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

#include "toolkit/TKWindow.h"
#include "toolkit/TKWindowList.h"

#include "sillwork/SWStateCapture.h"

#include "foundation/LogFormat.h"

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

std::vector<std::string> DumpCommands::stateCaptureLines() {
    std::vector<std::string> lines;
    appendLinesOfText(lines, SWStateCapture::sharedInstance()->dumpAll());
    return lines;
}

void DumpCommands::dump(const std::shared_ptr<ControlInvocation>& invocation) {
    const ControlArguments& arguments = invocation->arguments();
    const std::string what = arguments.text("WHAT");
    if (what != "logs" && arguments.has("COUNT")) {
        invocation->failUsage("COUNT is only for dump logs");
        return;
    }
    if (what == "processes") {
        std::vector<std::string> lines = processLines();
        std::string text = counted(lines.size(), "process", "processes");
        invocation->succeed(std::move(text), std::move(lines));
    } else if (what == "scenes") {
        std::vector<std::string> lines = sceneLines();
        std::string text = counted(lines.size(), "scene", "scenes");
        invocation->succeed(std::move(text), std::move(lines));
    } else if (what == "windows") {
        std::vector<std::string> lines = windowLines();
        std::string text = counted(lines.size(), "window", "windows");
        invocation->succeed(std::move(text), std::move(lines));
    } else if (what == "layout") {
        const std::size_t displays = WKDisplayManager::sharedInstance()->displays().size();
        invocation->succeed(counted(displays, "display", "displays"), layoutLines());
    } else if (what == "backlight") {
        invocation->succeed("backlight", backlightLines());
    } else if (what == "state") {
        const std::size_t blocks = SWStateCapture::sharedInstance()->captureAll().size();
        invocation->succeed(counted(blocks, "state-capture block", "state-capture blocks"),
                            stateCaptureLines());
    } else {
        std::shared_ptr<RecentLogSink> sink = RecentLogSink::installed();
        if (!sink) {
            invocation->fail("this program keeps no recent log lines");
            return;
        }
        std::vector<std::string> lines =
            sink->lastLines(static_cast<std::size_t>(arguments.integer("COUNT", kDefaultLogLines)));
        std::string text = counted(lines.size(), "log line", "log lines");
        invocation->succeed(std::move(text), std::move(lines));
    }
}
