// How the picture gets into the window, placed by fit_picture. Two ways,
// picked per machine: with a GPU, SDL's accelerated renderer, which costs
// the GPU a frame; without one, the window's own surface, into which only
// the changed cells are scaled and sent to the display, so that a typed
// character costs one cell and not a whole frame through a software
// rasteriser.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "frontends/picture/picture.h"
#include "frontends/picture/picture_changes.h"
#include "frontends/picture/picture_fit.h"

namespace kroupel {

class WindowPainter {
public:
    virtual ~WindowPainter() = default;
    // Shows the damaged cells of the picture (everything when the window's
    // size changed since the last frame).
    virtual void paint(const Picture& picture, const PictureDamage& damage) = 0;
    // Shows the whole picture again: a new size, the window exposed.
    virtual void paint_all(const Picture& picture) = 0;
    // For the benchmark's record: "surface" or SDL's renderer's name.
    virtual std::string name() const = 0;
};

// The window's own surface: whole multiples scaled here.
std::unique_ptr<WindowPainter> make_surface_painter(SDL_Window* window, PictureShape shape);
// An SDL renderer; nullptr when SDL has none to give.
std::unique_ptr<WindowPainter> make_renderer_painter(SDL_Window* window, PictureShape shape, Uint32 flags);

// Whether SDL's accelerated renderer draws on a GPU on this machine: false
// when there is none or OpenGL is a software rasteriser (Mesa's llvmpipe,
// softpipe, ...), which costs a core's share per frame.
bool gpu_renders();

// The painter for this machine: SDL_RENDER_DRIVER, when set, asks for an SDL
// renderer; otherwise the accelerated renderer where a GPU draws, else the
// window's surface.
std::unique_ptr<WindowPainter> make_window_painter(SDL_Window* window, PictureShape shape);

}  // namespace kroupel
