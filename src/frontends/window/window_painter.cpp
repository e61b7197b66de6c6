/*
 * Chooses how the window is painted: through an SDL renderer when the user names a driver or
 * OpenGL runs on a real GPU, otherwise through the window's surface. The surface painter is also
 * the fallback when a renderer painter cannot be made.
 */
#include "frontends/window/window_painter.h"

#include <cstring>

namespace kroupel {

namespace {

constexpr unsigned GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER

// Names OpenGL gives a renderer that runs on the CPU.
bool software_rasteriser(const char* gl_renderer) {
    // Matched anywhere in the string, since drivers add versions and other details around the
    // name.
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"})
        if (std::strstr(gl_renderer, name) != nullptr) return true;
    return false;
}

}  // namespace

bool gpu_renders() {
    // Asked of a hidden window of its own, so that the game's window never
    // carries an OpenGL context it does not use.
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (probe == nullptr) return false;
    bool gpu = false;
    SDL_Renderer* renderer = SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED);
    if (renderer != nullptr) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        // The prefix also takes in SDL's opengles drivers; any other backend counts as no GPU
        // here.
        if ((info.flags & SDL_RENDERER_ACCELERATED) != 0 && info.name != nullptr &&
            std::strncmp(info.name, "opengl", 6) == 0) {
            using GetString = const unsigned char* (*)(unsigned);
            // Looked up only now, because glGetString needs the current context that the renderer
            // has made.
            auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
            const unsigned char* name = get_string != nullptr ? get_string(GL_RENDERER_NAME) : nullptr;
            gpu = name != nullptr && !software_rasteriser(reinterpret_cast<const char*>(name));
        }
        SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(probe);
    return gpu;
}

std::unique_ptr<WindowPainter> make_window_painter(SDL_Window* window, PictureShape shape) {
    const char* asked = SDL_getenv("SDL_RENDER_DRIVER");
    // A driver named in the environment skips the probe, and flags of 0 leave acceleration
    // undemanded, so that a software driver can be asked for too.
    if (asked != nullptr && *asked != '\0') {
        if (auto painter = make_renderer_painter(window, shape, 0)) return painter;
    } else if (gpu_renders()) {
        if (auto painter = make_renderer_painter(window, shape, SDL_RENDERER_ACCELERATED)) return painter;
    }
    return make_surface_painter(window, shape);
}

}  // namespace kroupel
