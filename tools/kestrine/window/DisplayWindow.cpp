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

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace {

// Between the main display's window and the car display's.
constexpr int kGapBetweenWindows = 16;

int windowUnits(int pixels, double density) {
    return static_cast<int>(std::ceil(pixels / density));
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
    const WindowGeometry unfitted = WindowGeometry::fitting(size, screen->scale(), {0, 0});
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, unfitted.pixelWidth(),
                         unfitted.pixelHeight(), SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        error = std::string("cannot make a window: ") + SDL_GetError();
        if (window) {
            SDL_DestroyWindow(window);
        }
        return nullptr;
    }
    // Only the renderer knows how many pixels of the desktop a unit of the window's size is.
    int units = 0;
    int pixels = 0;
    SDL_GetWindowSize(window, &units, nullptr);
    SDL_GetRendererOutputSize(renderer, &pixels, nullptr);
    const double density = units > 0 && pixels > 0 ? static_cast<double>(pixels) / units : 1;
    SDL_Rect room{};
    SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &room);
    const WindowGeometry geometry =
        WindowGeometry::fitting(size, screen->scale(), {room.w * density, room.h * density});
    const int width = windowUnits(geometry.pixelWidth(), density);
    SDL_SetWindowSize(window, width, windowUnits(geometry.pixelHeight(), density));
    if (neighbour) {
        // To the right of it, as far as the desktop has room.
        int x = 0;
        int y = 0;
        int neighbourWidth = 0;
        SDL_GetWindowPosition(neighbour->_window, &x, &y);
        SDL_GetWindowSize(neighbour->_window, &neighbourWidth, nullptr);
        SDL_SetWindowPosition(
            window,
            std::max(room.x, std::min(x + neighbourWidth + kGapBetweenWindows, room.x + room.w - width)), y);
    } else {
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    return std::unique_ptr<DisplayWindow>(new DisplayWindow(display, window, renderer, geometry, density));
}

DisplayWindow::DisplayWindow(std::shared_ptr<WKSDisplay> display, SDL_Window* window, SDL_Renderer* renderer,
                             WindowGeometry geometry, double density)
    : _display(std::move(display)), _window(window), _renderer(renderer), _geometry(geometry),
      _density(density), _fingers(DisplayOption::inputIdentifier(*_display), geometry.displaySize()) {}

DisplayWindow::~DisplayWindow() {
    _fingers.release();
    if (_texture) {
        SDL_DestroyTexture(_texture);
    }
    SDL_DestroyRenderer(_renderer);
    SDL_DestroyWindow(_window);
}

std::uint32_t DisplayWindow::identifier() const {
    return SDL_GetWindowID(_window);
}

bool DisplayWindow::draw() {
    std::shared_ptr<TKScreen> screen = WKDisplayManager::sharedInstance()->screenForDisplay(_display);
    std::shared_ptr<TKPixelSurface> surface =
        screen ? TKRenderer::surfaceWithScreenScale(screen, _geometry.scale()) : nullptr;
    if (!surface) {
        ProgramLogLaunch().error("Cannot draw the display %{public}@ in its window", _display->identifier());
        return false;
    }
    const TKPixelBuffer& pixels = surface->pixelBuffer();
    if (!_texture || _textureWidth != pixels.width() || _textureHeight != pixels.height()) {
        if (_texture) {
            SDL_DestroyTexture(_texture);
        }
        // The pixel buffer's bytes (blue, green, red, alpha) are this format's words on the machine.
        _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     pixels.width(), pixels.height());
        if (!_texture) {
            ProgramLogLaunch().error(
                "Cannot make the picture of the display %{public}@ for its window: %{public}s",
                _display->identifier(), SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
        _textureWidth = pixels.width();
        _textureHeight = pixels.height();
    }
    SDL_UpdateTexture(_texture, nullptr, pixels.data(), static_cast<int>(pixels.bytesPerRow()));
    if (!(SDL_GetWindowFlags(_window) & SDL_WINDOW_SHOWN)) {
        SDL_ShowWindow(_window);
    }
    present();
    return true;
}

void DisplayWindow::present() {
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    if (_texture) {
        // One pixel of the picture to one of the desktop: never stretched.
        const SDL_Rect placement{0, 0, _textureWidth, _textureHeight};
        SDL_RenderCopy(_renderer, _texture, nullptr, &placement);
    }
    SDL_RenderPresent(_renderer);
    X11Connection::waitUntilDone(_window);
}

Point DisplayWindow::pointAtPosition(int x, int y) const {
    return _geometry.pointAtPixel({x * _density, y * _density});
}
