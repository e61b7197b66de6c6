// The picture scaled into the window's surface by whole multiples, only
// where cells changed, and only those rectangles sent to the display. The
// smooth cases (below one multiple, the 4:3 shape) redraw the whole picture.
#include <algorithm>
#include <cstring>
#include <vector>

#include "frontends/window/window_painter.h"

namespace kroupel {

namespace {

// Whether a surface takes our 0xAARRGGBB pixels as they are (alpha unused).
bool takes_argb(const SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u && f->Bmask == 0x000000FFu;
}

// Copies the picture's rectangle (in picture pixels) scaled by a whole
// factor to (x, y) of the pixels with pitch in bytes.
void scale_into(const Picture& picture, const SDL_Rect& from, int factor, void* pixels, int pitch, int x, int y) {
    std::vector<Pixel> line(std::size_t(from.w) * factor);
    for (int row = 0; row < from.h; ++row) {
        const Pixel* source = picture.pixels.data() + std::size_t(from.y + row) * PICTURE_WIDTH + from.x;
        for (int i = 0; i < from.w; ++i) std::fill_n(line.begin() + std::ptrdiff_t(i) * factor, factor, source[i]);
        for (int copy = 0; copy < factor; ++copy) {
            auto* target = static_cast<unsigned char*>(pixels) + std::ptrdiff_t(y + row * factor + copy) * pitch +
                           std::ptrdiff_t(x) * 4;
            std::memcpy(target, line.data(), line.size() * sizeof(Pixel));
        }
    }
}

class SurfacePainter final : public WindowPainter {
public:
    SurfacePainter(SDL_Window* window, PictureShape shape) : window_(window), shape_(shape) {
        // The window's surface straight to the display: SDL would otherwise
        // back it by a texture of its renderer, a software rasteriser here.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }

    std::string name() const override { return "surface"; }

    void paint(const Picture& picture, const PictureDamage& damage) override {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) return;
        if (surface != painted_ || surface->w != width_ || surface->h != height_) {
            paint_all(picture);
            return;
        }
        PictureFit fit = fit_picture(surface->w, surface->h, std::nullopt, shape_);
        if (fit.smooth || !takes_argb(surface)) {
            paint_all(picture);
            return;
        }
        std::vector<SDL_Rect> rects;
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        for (int row = 1; row <= SCREEN_ROWS; ++row) {
            const RowSpan& span = damage.rows[std::size_t(row - 1)];
            if (span.empty()) continue;
            SDL_Rect from{(span.first_column - 1) * CELL_WIDTH, (row - 1) * CELL_HEIGHT,
                          (span.last_column - span.first_column + 1) * CELL_WIDTH, CELL_HEIGHT};
            SDL_Rect to{fit.rect.x + from.x * fit.prescale, fit.rect.y + from.y * fit.prescale, from.w * fit.prescale,
                        from.h * fit.prescale};
            scale_into(picture, from, fit.prescale, surface->pixels, surface->pitch, to.x, to.y);
            // A row under the one before it joins its rectangle when they
            // have the same columns: one transfer for a block of rows.
            if (!rects.empty() && rects.back().x == to.x && rects.back().w == to.w &&
                rects.back().y + rects.back().h == to.y)
                rects.back().h += to.h;
            else
                rects.push_back(to);
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
    }

    void paint_all(const Picture& picture) override {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) return;
        painted_ = surface;
        width_ = surface->w;
        height_ = surface->h;
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        PictureFit fit = fit_picture(surface->w, surface->h, std::nullopt, shape_);
        SDL_Rect target{fit.rect.x, fit.rect.y, fit.rect.width, fit.rect.height};
        SDL_Rect whole{0, 0, PICTURE_WIDTH, PICTURE_HEIGHT};
        if (!fit.smooth && takes_argb(surface)) {
            if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
            scale_into(picture, whole, fit.prescale, surface->pixels, surface->pitch, target.x, target.y);
            if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        } else {
            // Sharp at the whole prescale first, then smooth to the rectangle.
            SDL_Surface* prescaled = SDL_CreateRGBSurfaceWithFormat(0, PICTURE_WIDTH * fit.prescale,
                                                                    PICTURE_HEIGHT * fit.prescale, 32,
                                                                    SDL_PIXELFORMAT_ARGB8888);
            if (prescaled != nullptr) {
                scale_into(picture, whole, fit.prescale, prescaled->pixels, prescaled->pitch, 0, 0);
                SDL_Surface* converted = prescaled;
                if (surface->format->format != prescaled->format->format)
                    converted = SDL_ConvertSurface(prescaled, surface->format, 0);
                if (converted != nullptr) {
                    bool stretched = fit.smooth && surface->format->BytesPerPixel == 4 &&
                                     SDL_SoftStretchLinear(converted, nullptr, surface, &target) == 0;
                    if (!stretched) SDL_BlitScaled(converted, nullptr, surface, &target);
                    if (converted != prescaled) SDL_FreeSurface(converted);
                }
                SDL_FreeSurface(prescaled);
            }
        }
        SDL_UpdateWindowSurface(window_);
    }

private:
    SDL_Window* window_;
    PictureShape shape_;
    SDL_Surface* painted_ = nullptr;  // the surface last painted whole, and its size
    int width_ = 0, height_ = 0;
};

}  // namespace

std::unique_ptr<WindowPainter> make_surface_painter(SDL_Window* window, PictureShape shape) {
    return std::make_unique<SurfacePainter>(window, shape);
}

}  // namespace kroupel
