// The picture through an SDL renderer: the changed cells into a streaming
// texture, the texture to the window at whole multiples (nearest), or
// through a texture at the whole prescale and then smoothed.
#include "frontends/window/window_painter.h"

namespace kroupel {

namespace {

// Owns the renderer and both textures. texture_ keeps the whole picture between calls, so paint
// uploads only the changed cells; a paint_all has to come first to fill it.
class RendererPainter final : public WindowPainter {
public:
    RendererPainter(SDL_Renderer* renderer, SDL_Texture* texture, PictureShape shape)
        : renderer_(renderer), texture_(texture), shape_(shape) {}
    ~RendererPainter() override {
        // Textures go before the renderer, which would free them itself and leave these pointers
        // dangling.
        if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
    }

    std::string name() const override {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        return info.name != nullptr ? info.name : "renderer";
    }

    void paint(const Picture& picture, const PictureDamage& damage) override {
        for (int row = 1; row <= SCREEN_ROWS; ++row) {
            const RowSpan& span = damage.rows[std::size_t(row - 1)];
            if (span.empty()) continue;
            // Rows and columns count from 1, and last_column is included: columns 5 to 8 start at
            // 4 * CELL_WIDTH and are 4 cells wide.
            SDL_Rect rect{(span.first_column - 1) * CELL_WIDTH, (row - 1) * CELL_HEIGHT,
                          (span.last_column - span.first_column + 1) * CELL_WIDTH, CELL_HEIGHT};
            const Pixel* first = picture.pixels.data() + std::size_t(rect.y) * PICTURE_WIDTH + rect.x;
            // The pitch is that of the full picture, since the rectangle's lines lie a whole
            // picture width apart in memory.
            SDL_UpdateTexture(texture_, &rect, first, PICTURE_WIDTH * int(sizeof(Pixel)));
        }
        // Even a small change redraws the whole window, because the back buffer's contents are not
        // kept after a present.
        show();
    }

    void paint_all(const Picture& picture) override {
        SDL_UpdateTexture(texture_, nullptr, picture.pixels.data(), PICTURE_WIDTH * int(sizeof(Pixel)));
        show();
    }

private:
    void show() {
        int width = 0, height = 0;
        // The size in real pixels, which on a high-DPI display differs from the window's own size.
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        PictureFit fit = fit_picture(width, height, std::nullopt, shape_);
        SDL_Rect target{fit.rect.x, fit.rect.y, fit.rect.width, fit.rect.height};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_Texture* source = texture_;
        // If prescaling fails, the plain texture is smoothed directly: softer, but still shown.
        if (fit.smooth && fit.prescale > 1 && prescale_into(fit.prescale)) source = prescaled_;
        // Set on every draw, since prescale_into leaves texture_ at nearest.
        SDL_SetTextureScaleMode(source, fit.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_RenderCopy(renderer_, source, nullptr, &target);
        SDL_RenderPresent(renderer_);
    }

    // Draws the picture sharp at the whole prescale into a texture of its
    // own; false when the renderer cannot draw into textures.
    bool prescale_into(int prescale) {
        // The texture is kept from draw to draw and made anew only when the multiple changes;
        // prescale_ means something only while prescaled_ is not null.
        if (prescaled_ != nullptr && prescale != prescale_) {
            SDL_DestroyTexture(prescaled_);
            prescaled_ = nullptr;
        }
        if (prescaled_ == nullptr) {
            prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           PICTURE_WIDTH * prescale, PICTURE_HEIGHT * prescale);
            if (prescaled_ == nullptr) return false;
            prescale_ = prescale;
        }
        if (SDL_SetRenderTarget(renderer_, prescaled_) != 0) return false;
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        // Back to the window before show() copies, or the copy would go into the texture it reads
        // from.
        SDL_SetRenderTarget(renderer_, nullptr);
        return true;
    }

    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    PictureShape shape_;
    SDL_Texture* prescaled_ = nullptr;
    int prescale_ = 0;
};

}  // namespace

// Null when the renderer or its texture cannot be made, with nothing left allocated; otherwise the
// painter takes over both.
std::unique_ptr<WindowPainter> make_renderer_painter(SDL_Window* window, PictureShape shape, Uint32 flags) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (renderer == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                             PICTURE_WIDTH, PICTURE_HEIGHT);
    if (texture == nullptr) {
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return std::make_unique<RendererPainter>(renderer, texture, shape);
}

}  // namespace kroupel
