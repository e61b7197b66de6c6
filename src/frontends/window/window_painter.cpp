#include "frontends/window/window_painter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kroupel {

namespace {

constexpr unsigned GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER
constexpr int PROBE_LIMIT_MS = 3000;

// Names OpenGL gives a renderer that runs on the CPU.
bool software_rasteriser(const char* gl_renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"})
        if (std::strstr(gl_renderer, name) != nullptr) return true;
    return false;
}

// The question itself, on a video of its own.
bool gpu_renders_here(bool (*open_video)(std::string& problem)) {
    std::string problem;
    if (!open_video(problem)) return false;
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (probe == nullptr) return false;
    bool gpu = false;
    SDL_Renderer* renderer = SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED);
    if (renderer != nullptr) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        if ((info.flags & SDL_RENDERER_ACCELERATED) != 0 && info.name != nullptr &&
            std::strncmp(info.name, "opengl", 6) == 0) {
            using GetString = const unsigned char* (*)(unsigned);
            auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
            const unsigned char* name = get_string != nullptr ? get_string(GL_RENDERER_NAME) : nullptr;
            gpu = name != nullptr && !software_rasteriser(reinterpret_cast<const char*>(name));
        }
    }
    return gpu;
}

}  // namespace

bool gpu_renders(bool (*open_video)(std::string& problem)) {
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // Quiet: a display that cannot be opened is told by the program itself.
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 2);
        _exit(gpu_renders_here(open_video) ? 0 : 1);
    }
    // A driver that hangs costs the program its GPU, not its start.
    int status = 0;
    for (int waited_ms = 0;; ++waited_ms) {
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if ((done < 0 && errno != EINTR) || waited_ms >= PROBE_LIMIT_MS) break;
        usleep(1000);
    }
    kill(child, SIGKILL);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
}

std::unique_ptr<WindowPainter> make_window_painter(SDL_Window* window, PictureShape shape, bool gpu) {
    // SDL would otherwise back the window's framebuffer by a texture of an
    // accelerated renderer: a software rasteriser where there is no GPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const char* asked = SDL_getenv("SDL_RENDER_DRIVER");
    if (asked != nullptr && *asked != '\0') {
        if (auto painter = make_renderer_painter(window, shape, 0)) return painter;
    } else if (gpu) {
        if (auto painter = make_renderer_painter(window, shape, SDL_RENDERER_ACCELERATED)) return painter;
    }
    return make_surface_painter(window, shape);
}

}  // namespace kroupel
