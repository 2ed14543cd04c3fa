/*
 * Connects the desktop's windows to the main run loop. Input comes in through a source on the X
 * connection's descriptor, which leads to _handleEvents(); pictures go out through an observer
 * that runs before the loop waits, follows the car display and draws what is due. Both callbacks
 * hold the object weakly, so neither keeps it alive. The windows, the keys and the frame pacing
 * are shared by the two paths without a lock, which holds because both run on the main run loop.
 */
#include "window/DeviceWindows.h"

#include "ProgramLog.h"
#include "commands/DisplayOption.h"
#include "window/DisplayFrames.h"
#include "window/DisplayWindow.h"
#include "window/X11Connection.h"

#include "roadlink/RLSimulatedCar.h"
#include "simulator/SimulatedDevice.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/FileDescriptorSource.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopObserver.h"
#include "foundation/Clock.h"
#include "foundation/Logger.h"

#include "window/WindowLibrary.h"

#include <csignal>
#include <map>

#include <unistd.h>

namespace {

// The window follows the desktop's settings rather than a game's: the
// screen saver may run, the desktop composites it, a click that brings it
// forward also reaches the device, and the program's signals stay its own.
void setHints() {
    // SDL reads the video driver and signal handler hints while it starts its video part, so
    // _start() sets them before SDL_InitSubSystem().
    windowLibrary().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    windowLibrary().SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    windowLibrary().SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    windowLibrary().SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    windowLibrary().SDL_SetHint(SDL_HINT_APP_NAME, "Kestrine");
    // The run loop waits on the X connection for the windows' events.
    windowLibrary().SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
}

// Either Ctrl or Alt, on either side of the keyboard, makes a press a pinch. It is asked at the
// press alone: letting the key go during the drag does not lift the second finger.
bool pinchModifierIsDown() {
    return (windowLibrary().SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)) != 0;
}

} // namespace

std::shared_ptr<DeviceWindows> DeviceWindows::open(std::shared_ptr<ControlCommandQueue> queue,
                                                   std::string& error) {
    // The object is in a shared pointer before _start() runs because _start() calls
    // weak_from_this(), which would give an empty pointer inside the constructor. When the start
    // fails, the half-started object is destroyed here, so the destructor has to cope with members
    // that were not yet set.
    auto windows = std::make_shared<DeviceWindows>(std::move(queue));
    if (std::optional<std::string> failure = windows->_start()) {
        error = *failure;
        return nullptr;
    }
    return windows;
}

std::string DeviceWindows::titleForDisplay(const std::string& name, bool virtualClock) {
    return "Kestrine " + name + ": " + WindowKeys::summary(virtualClock);
}

DeviceWindows::DeviceWindows(std::shared_ptr<ControlCommandQueue> queue) : _keys(std::move(queue)) {}

// The order matters. The observer and the source are stopped first, so that no callback comes
// during the teardown. The windows are closed in the body rather than left to the members' own
// destruction, because their destructors call SDL and must run before SDL_Quit().
DeviceWindows::~DeviceWindows() {
    if (_observer) {
        _observer->invalidate();
    }
    if (_events) {
        _events->invalidate();
    }
    _frames.reset();
    _keys.releaseAll();
    _car.reset();
    _main.reset();
    // After a failed load there is no library to call, and the destructor still runs.
    if (WindowLibrary::isLoaded()) {
        windowLibrary().SDL_Quit();
    }
}

std::optional<std::string> DeviceWindows::_start() {
    // Each step here needs the one before: the library, the hints, the video part, the main
    // window, and then the descriptor, which is taken from that window. A failure returns its
    // reason at once and leaves the cleaning up to the destructor.
    if (std::string failure; !WindowLibrary::load(failure)) {
        return failure;
    }
    setHints();
    if (windowLibrary().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return std::string("cannot open a window (it needs an X display: is DISPLAY set?): ") +
               windowLibrary().SDL_GetError();
    }
    const bool virtualClock = Clock::current().isVirtual();
    std::string error;
    _main = DisplayWindow::open(
        WKDisplayManager::sharedInstance()->mainDisplay(),
        titleForDisplay(SimulatedDevice::sharedInstance()->profile()->productName, virtualClock), nullptr,
        error);
    if (!_main) {
        return error;
    }
    const int descriptor = X11Connection::eventDescriptor(_main->window());
    if (descriptor < 0) {
        return std::string("the window is not on an X display");
    }
    std::weak_ptr<DeviceWindows> weakSelf = weak_from_this();
    _events = std::make_shared<FileDescriptorSource>(descriptor, false, [weakSelf](FileDescriptorSource&) {
        if (auto self = weakSelf.lock()) {
            self->_handleEvents();
        }
    });
    RunLoop::main().addSourceForMode(_events, RunLoopMode::Common);
    _frames = std::make_unique<DisplayFrames>(virtualClock ? DisplayFrames::Pace::EveryClockStop
                                                           : DisplayFrames::Pace::DisplayRate);
    // kObserverOrder places this after the toolkit's commit in the same turn, so the commit count
    // that takeFrame() reads already includes this turn's changes.
    _observer = std::make_shared<RunLoopObserver>(RunLoopActivity::BeforeWaiting, true, DisplayFrames::kObserverOrder,
                                                  [weakSelf](RunLoopObserver&, RunLoopActivities) {
                                                      if (auto self = weakSelf.lock()) {
                                                          self->_turnDidEnd();
                                                      }
                                                  });
    RunLoop::main().addObserverForMode(_observer, RunLoopMode::Common);
    ProgramLogLaunch().log("The device shows in a window (%d x %d pixels, %g to a point)",
                           _main->geometry().pixelWidth(), _main->geometry().pixelHeight(),
                           _main->geometry().scale());
    return std::nullopt;
}

void DeviceWindows::_turnDidEnd() {
    // The car display comes before the drawing: a window opened here asks for a frame, and
    // _drawIfNeeded() fills it in the same turn.
    _followCarDisplay();
    _drawIfNeeded();
    // Drawing talks to the desktop, which may hand over events with its
    // answers; the run loop would not see them waiting, so the next turn takes
    // them, before its commit.
    windowLibrary().SDL_PumpEvents();
    if (windowLibrary().SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        DispatchQueue::main()->async([weakSelf = weak_from_this()] {
            if (auto self = weakSelf.lock()) {
                self->_handleEvents();
            }
        });
    }
}

void DeviceWindows::_followCarDisplay() {
    std::shared_ptr<WKSDisplay> car = WKDisplayManager::sharedInstance()->carDisplay();
    // Displays are compared by object, not by name. If one car display was replaced by another
    // since the last turn, the old window closes here and the new one opens just below, in the
    // same pass.
    if (_car && _car->display() != car) {
        ProgramLogLaunch().log("The car display %{public}@ is detached: its window closes",
                               _car->display()->identifier());
        _car.reset();
    }
    if (car && !_car) {
        std::string error;
        _car = DisplayWindow::open(car, titleForDisplay(car->identifier(), Clock::current().isVirtual()),
                                   _main.get(), error);
        if (!_car) {
            ProgramLogLaunch().error("No window for the car display %{public}@: %{public}@",
                                     car->identifier(), error);
        }
        _frames->setNeedsFrame();
    }
}

void DeviceWindows::_drawIfNeeded() {
    // takeFrame() also marks the frame as taken, so it is asked once and its answer serves both
    // windows.
    if (_frames->takeFrame()) {
        _main->draw();
        if (_car) {
            _car->draw();
        }
    }
}

// Empties SDL's whole queue, as one wake-up of the descriptor can stand for many events. Motions
// are held back in a map by window, a later one replacing the earlier, so a drag through 10, 20
// and 30 in one turn sends one move to 30.
void DeviceWindows::_handleEvents() {
    // The pointer moves once a turn, where it was last.
    std::map<DisplayWindow*, Point> moves;
    const auto move = [&](DisplayWindow* window) {
        if (const auto pending = moves.find(window); pending != moves.end()) {
            window->fingers().moveTo(pending->second);
            moves.erase(pending);
        }
    };
    SDL_Event event;
    while (windowLibrary().SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (DisplayWindow* window = _windowWithIdentifier(event.button.windowID);
                window && event.button.button == SDL_BUTTON_LEFT) {
                window->fingers().press(window->pointAtPosition(event.button.x, event.button.y),
                                        pinchModifierIsDown());
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion without a finger down is dropped, as the device has no hovering pointer.
            if (DisplayWindow* window = _windowWithIdentifier(event.motion.windowID);
                window && window->fingers().isDown()) {
                moves[window] = window->pointAtPosition(event.motion.x, event.motion.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (DisplayWindow* window = _windowWithIdentifier(event.button.windowID);
                window && event.button.button == SDL_BUTTON_LEFT) {
                // The held-back move goes out before the release. Otherwise the finger would lift
                // at an older place, and the move would reach a finger that is already up.
                move(window);
                window->fingers().release();
            }
            break;
        case SDL_KEYDOWN:
            // The desktop's key repeat is left out, since keys such as R act on every keyDown()
            // and would flip over and over while held.
            if (!event.key.repeat) {
                DisplayWindow* window = _windowWithIdentifier(event.key.windowID);
                _keys.keyDown(event.key.keysym.sym,
                              window ? DisplayOption::inputIdentifier(*window->display()) : std::string());
            }
            break;
        case SDL_KEYUP:
            // No window is looked up: the key may come up over another window than the one it went
            // down in, and WindowKeys finds the button by the key.
            _keys.keyUp(event.key.keysym.sym);
            break;
        case SDL_WINDOWEVENT:
            if (DisplayWindow* window = _windowWithIdentifier(event.window.windowID)) {
                // An uncovered window gets its last picture again; the display is not rendered
                // anew.
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    window->present();
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // The key's release goes to whichever window has the keyboard next, so without
                    // this the button would stay down.
                    _keys.releaseAll();
                } else if (event.window.event == SDL_WINDOWEVENT_CLOSE && window == _main.get()) {
                    _endAsTerminated();
                } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    // The window itself stays open here, so pointers to it in `moves` remain
                    // valid; _followCarDisplay() closes it at the end of a turn, once the display
                    // is gone.
                    RLSimulatedCar::unplug();
                }
            }
            break;
        case SDL_QUIT:
            _endAsTerminated();
            break;
        default:
            break;
        }
    }
    // Each call erases the entry it sends, which is what ends the loop.
    while (!moves.empty()) {
        move(moves.begin()->first);
    }
}

void DeviceWindows::_endAsTerminated() {
    // Closing the last window makes SDL send both a close event and SDL_QUIT, so this can be
    // reached twice; the signal goes out once.
    if (std::exchange(_ending, true)) {
        return;
    }
    // The supervisor passes SIGTERM on to the shell and ends with it, as when
    // SIGTERM is sent to the program.
    ProgramLogLaunch().log("The device's window was closed: ending the program as SIGTERM does");
    ::kill(::getppid(), SIGTERM);
}

// Gives null for an event that belongs to neither window, such as one still queued for a car
// window since closed. Callers have to check.
DisplayWindow* DeviceWindows::_windowWithIdentifier(std::uint32_t identifier) const {
    for (DisplayWindow* window : {_main.get(), _car.get()}) {
        if (window && window->identifier() == identifier) {
            return window;
        }
    }
    return nullptr;
}
