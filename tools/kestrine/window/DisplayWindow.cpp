/*
 * Shows one display in one desktop window, at a whole picture pixel for each desktop pixel. open()
 * measures the desktop with a hidden window and settles the geometry; draw() renders the display
 * into a texture and shows the window once it has a picture; present() puts that texture on the
 * window again without rendering. Three measures meet here: points of the display, pixels of the
 * desktop, and the units of window sizes and pointer positions, with the density as pixels to a
 * unit.
 */
#include "window/DisplayWindow.h"

#include "ProgramLog.h"
#include "commands/DisplayOption.h"
#include "window/X11Connection.h"

#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"

#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"

#include "graphics/TKPixelSurface.h"

#include "foundation/Logger.h"

#include "window/WindowLibrary.h"

#include <algorithm>
#include <cmath>

namespace {

// Between the main display's window and the car display's.
constexpr int kGapBetweenWindows = 16;

// Rounds up so that the last row and column of the picture are not cut off: 751 pixels at density
// 2 are 375.5 units, and the window gets 376.
int windowUnits(int pixels, double density) {
    return static_cast<int>(std::ceil(pixels / density));
}

// A hidden window with its renderer.
struct Made {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;

    // The renderer belongs to its window and has to go first. Either may be null, as when the
    // window was made and the renderer was not.
    void destroy() {
        if (renderer) {
            windowLibrary().SDL_DestroyRenderer(renderer);
        }
        if (window) {
            windowLibrary().SDL_DestroyWindow(window);
        }
    }
};

// Nothing made, with the reason in `error`, when SDL cannot make them.
Made make(const std::string& title, int width, int height, int x, int y, std::string& error) {
    Made made;
    made.window =
        windowLibrary().SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    made.renderer = made.window ? windowLibrary().SDL_CreateRenderer(made.window, -1, 0) : nullptr;
    if (!made.renderer) {
        // The reason is read before destroy(), whose SDL calls could replace it.
        error = std::string("cannot make a window: ") + windowLibrary().SDL_GetError();
        made.destroy();
        return {};
    }
    return made;
}

} // namespace

std::unique_ptr<DisplayWindow> DisplayWindow::open(const std::shared_ptr<WKSDisplay>& display,
                                                   const std::string& title, const DisplayWindow* neighbour,
                                                   std::string& error) {
    std::shared_ptr<TKScreen> screen = WKDisplayManager::sharedInstance()->screenForDisplay(display);
    if (!screen) {
        error = "the display " + display->identifier() + " has no screen";
        return nullptr;
    }
    const Size size = screen->bounds().size;
    // A first window at the display's own size tells how many pixels of the
    // desktop a unit of a window's size is, and how much room the desktop has.
    const WindowGeometry unfitted = WindowGeometry::fitting(size, screen->scale(), {0, 0});
    Made made = make(title, unfitted.pixelWidth(), unfitted.pixelHeight(), SDL_WINDOWPOS_CENTERED,
                     SDL_WINDOWPOS_CENTERED, error);
    if (!made.window) {
        return nullptr;
    }
    int units = 0;
    int unitsHigh = 0;
    int pixels = 0;
    windowLibrary().SDL_GetWindowSize(made.window, &units, &unitsHigh);
    windowLibrary().SDL_GetRendererOutputSize(made.renderer, &pixels, nullptr);
    // A window 750 units wide with 1500 pixels of output has density 2. If either measure is
    // missing, a unit counts as one pixel, which also avoids dividing by zero.
    const double density = units > 0 && pixels > 0 ? static_cast<double>(pixels) / units : 1;
    // Starts at zero, so if SDL cannot tell the bounds the room stays {0, 0} and the display keeps
    // its own scale. The display index is raised to 0 for the same call, because SDL gives a
    // negative one on failure.
    SDL_Rect room{};
    windowLibrary().SDL_GetDisplayUsableBounds(std::max(windowLibrary().SDL_GetWindowDisplayIndex(made.window), 0), &room);
    // The room comes in units and the geometry counts pixels, hence the density.
    const WindowGeometry geometry =
        WindowGeometry::fitting(size, screen->scale(), {room.w * density, room.h * density});
    const int width = windowUnits(geometry.pixelWidth(), density);
    const int height = windowUnits(geometry.pixelHeight(), density);
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    if (neighbour) {
        // To the right of it, as far as the desktop has room.
        int neighbourWidth = 0;
        windowLibrary().SDL_GetWindowPosition(neighbour->_window, &x, &y);
        windowLibrary().SDL_GetWindowSize(neighbour->_window, &neighbourWidth, nullptr);
        // With the neighbour at 100 and 750 wide, x is 100 + 750 + 16 = 866. A window 800 wide in
        // a room of 1600 may start at 800 at most, so it moves left and overlaps the neighbour.
        // The outer maximum keeps the left edge in view when the window is wider than the room.
        x = std::max(room.x, std::min(x + neighbourWidth + kGapBetweenWindows, room.x + room.w - width));
    }
    // The window is made again at its size rather than resized: a renderer
    // draws a resized window wrongly until the desktop has told it of the size.
    if (neighbour || width != units || height != unitsHigh) {
        made.destroy();
        made = make(title, width, height, x, y, error);
        if (!made.window) {
            return nullptr;
        }
    }
    // From here the DisplayWindow owns the window and the renderer and destroys them.
    return std::unique_ptr<DisplayWindow>(
        new DisplayWindow(display, made.window, made.renderer, geometry, density));
}

// The fingers are set up from the member _display, as the parameter of that name has been moved
// from by then.
DisplayWindow::DisplayWindow(std::shared_ptr<WKSDisplay> display, SDL_Window* window, SDL_Renderer* renderer,
                             WindowGeometry geometry, double density)
    : _display(std::move(display)), _window(window), _renderer(renderer), _geometry(geometry),
      _density(density), _fingers(DisplayOption::inputIdentifier(*_display), geometry.displaySize()) {}

DisplayWindow::~DisplayWindow() {
    // A window closed in the middle of a drag would otherwise leave its finger down on the device.
    _fingers.release();
    if (_texture) {
        windowLibrary().SDL_DestroyTexture(_texture);
    }
    windowLibrary().SDL_DestroyRenderer(_renderer);
    windowLibrary().SDL_DestroyWindow(_window);
}

std::uint32_t DisplayWindow::identifier() const {
    return windowLibrary().SDL_GetWindowID(_window);
}

bool DisplayWindow::draw() {
    // The screen is looked up for every drawing, since a display can lose it while its window is
    // still open. The picture is rendered at the geometry's scale, so its pixels match the
    // window's size.
    std::shared_ptr<TKScreen> screen = WKDisplayManager::sharedInstance()->screenForDisplay(_display);
    std::shared_ptr<TKPixelSurface> surface =
        screen ? TKRenderer::surfaceWithScreenScale(screen, _geometry.scale()) : nullptr;
    if (!surface) {
        ProgramLogLaunch().error("Cannot draw the display %{public}@ in its window", _display->identifier());
        return false;
    }
    const TKPixelBuffer& pixels = surface->pixelBuffer();
    // The texture is kept from one drawing to the next and made again when the picture's size
    // changes. After a failure it is null, so the next drawing tries once more.
    if (!_texture || _textureWidth != pixels.width() || _textureHeight != pixels.height()) {
        if (_texture) {
            windowLibrary().SDL_DestroyTexture(_texture);
        }
        // The pixel buffer's bytes (blue, green, red, alpha) are this format's words on the machine.
        _texture = windowLibrary().SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     pixels.width(), pixels.height());
        if (!_texture) {
            ProgramLogLaunch().error(
                "Cannot make the picture of the display %{public}@ for its window: %{public}s",
                _display->identifier(), windowLibrary().SDL_GetError());
            return false;
        }
        // The picture replaces what is under it, whatever its alpha values are.
        windowLibrary().SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
        _textureWidth = pixels.width();
        _textureHeight = pixels.height();
    }
    // The length of a row is passed on from the buffer, not worked out from the width, so padding
    // at the end of a row does no harm.
    windowLibrary().SDL_UpdateTexture(_texture, nullptr, pixels.data(), static_cast<int>(pixels.bytesPerRow()));
    // The window was made hidden and appears here, with its first picture ready, so no empty
    // window is seen before.
    if (!(windowLibrary().SDL_GetWindowFlags(_window) & SDL_WINDOW_SHOWN)) {
        windowLibrary().SDL_ShowWindow(_window);
    }
    present();
    return true;
}

void DisplayWindow::present() {
    // SDL does not keep the content of the back buffer after a present, so the whole window is
    // painted each time. The black also fills the strip left when windowUnits() rounded up, and
    // the whole window while there is no texture.
    windowLibrary().SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    windowLibrary().SDL_RenderClear(_renderer);
    if (_texture) {
        // One pixel of the picture to one of the desktop: never stretched.
        const SDL_Rect placement{0, 0, _textureWidth, _textureHeight};
        windowLibrary().SDL_RenderCopy(_renderer, _texture, nullptr, &placement);
    }
    windowLibrary().SDL_RenderPresent(_renderer);
    X11Connection::waitUntilDone(_window);
}

Point DisplayWindow::pointAtPosition(int x, int y) const {
    // Units become pixels here and pixels become points in the geometry: at density 2 and scale 2,
    // position 50 is pixel 100 and point 50. A position outside the window, as in a drag past its
    // edge, is held to the display's edge.
    return _geometry.pointAtPixel({x * _density, y * _density});
}
