#pragma once

#include "window/PointerFingers.h"
#include "window/WindowGeometry.h"

#include <cstdint>
#include <memory>
#include <string>

class WKSDisplay;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

// One display of the device in a desktop window (SDL): the window shows the
// picture the screenshot command takes of the display, at the window's scale
// (WindowGeometry), and its pointer is a finger on the display
// (PointerFingers). Opened hidden; it shows with its first picture. Main
// thread only, after SDL's video has started.
class DisplayWindow {
public:
    // A window for `display` with `title`, beside `neighbour` when there is
    // one; nullptr, with the reason in `error`, when it cannot be made.
    static std::unique_ptr<DisplayWindow> open(const std::shared_ptr<WKSDisplay>& display,
                                               const std::string& title, const DisplayWindow* neighbour,
                                               std::string& error);
    ~DisplayWindow();
    DisplayWindow(const DisplayWindow&) = delete;
    DisplayWindow& operator=(const DisplayWindow&) = delete;

    const std::shared_ptr<WKSDisplay>& display() const { return _display; }
    SDL_Window* window() const { return _window; }
    // SDL's identifier of the window, as its events carry it.
    std::uint32_t identifier() const;
    const WindowGeometry& geometry() const { return _geometry; }
    PointerFingers& fingers() { return _fingers; }

    // Draws the display as it is now and shows the window; false (logged)
    // when the display cannot be drawn.
    bool draw();
    // Shows the last picture again (the desktop lost what the window showed).
    void present();
    // The display's point under a position of the pointer, in the window's coordinates.
    Point pointAtPosition(int x, int y) const;

private:
    DisplayWindow(std::shared_ptr<WKSDisplay> display, SDL_Window* window, SDL_Renderer* renderer,
                  WindowGeometry geometry, double density);

    std::shared_ptr<WKSDisplay> _display;
    SDL_Window* _window;
    SDL_Renderer* _renderer;
    SDL_Texture* _texture = nullptr;
    int _textureWidth = 0;
    int _textureHeight = 0;
    WindowGeometry _geometry;
    // Pixels of the desktop to a unit of the window's coordinates (above 1 on
    // desktops of high density that count in larger units).
    double _density;
    PointerFingers _fingers;
};
