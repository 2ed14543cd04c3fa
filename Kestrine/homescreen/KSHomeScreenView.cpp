/*
 * Keeps a view's frame equal to its window's bounds.
 */
#include "homescreen/KSHomeScreenView.h"

#include "toolkit/TKWindow.h"

void KSHomeScreenView::setFrame(const Rect& frame) {
    const auto window = this->window();
    TKView::setFrame(window ? window->bounds() : frame);
}

void KSHomeScreenView::didMoveToWindow() {
    TKView::didMoveToWindow();
    // Corrects a frame that was set before the view had a window.
    if (const auto window = this->window(); window && frame() != window->bounds()) {
        TKView::setFrame(window->bounds());
    }
}
