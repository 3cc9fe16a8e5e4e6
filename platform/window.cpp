#include "platform/window.h"


#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl_library.h"
#include "views/fields.h"

namespace bodyguide {

struct Window::Impl {
    // What the window shows and feeds, from show() on.
    Stage* shown = nullptr;
    Renderer* renderer = nullptr;
    InputRouter* input = nullptr;
    int tickRate;
    const SdlFunctions* sdl = nullptr;  // loaded by open()
    SDL_Window* window = nullptr;
    SDL_Surface* staging = nullptr;  // used only when the window's pixels are not 32-bit xRGB
    int pixelWidth = 0, pixelHeight = 0;
    bool dirty = true;
    bool sdlStarted = false;
    bool typing = false;

    // The on-screen keyboard (or the desktop's text input) is up while a number field has the focus.
    void followFocus() {
        const bool wanted = stage().focused() != nullptr;
        if (wanted == typing) return;
        typing = wanted;
        if (typing)
            sdl->StartTextInput();
        else
            sdl->StopTextInput();
    }

    explicit Impl(int rate) : tickRate(rate) {}
    Stage& stage() const { return *shown; }

    ~Impl() {
        if (staging) sdl->FreeSurface(staging);
        if (window) sdl->DestroyWindow(window);
        if (sdlStarted) sdl->Quit();
    }

    // Scale and offset of the letterboxed stage, in drawable pixels.
    void placement(double& scale, double& left, double& top) const {
        scale = std::min(pixelWidth / Stage::width, pixelHeight / Stage::height);
        left = (pixelWidth - Stage::width * scale) / 2;
        top = (pixelHeight - Stage::height * scale) / 2;
    }

    Point toStage(double pixelX, double pixelY) const {
        double scale, left, top;
        placement(scale, left, top);
        return {(pixelX - left) / scale, (pixelY - top) / scale};
    }

    // Window points (mouse coordinates) to drawable pixels.
    Point fromWindowPoints(int x, int y) const {
        int w = 1, h = 1;
        sdl->GetWindowSize(window, &w, &h);
        return toStage(x * static_cast<double>(pixelWidth) / w, y * static_cast<double>(pixelHeight) / h);
    }

    Point fromTouch(float x, float y) const { return toStage(x * pixelWidth, y * pixelHeight); }

    // The window's own pixels, the size of its drawable area.
    SDL_Surface* windowPixels() {
        SDL_Surface* surface = sdl->GetWindowSurface(window);
        if (surface) {
            pixelWidth = surface->w;
            pixelHeight = surface->h;
        }
        return surface;
    }

    void resize() {
        windowPixels();
        dirty = true;
    }

    static bool cairoCanDrawInto(const SDL_Surface* s) {
        return s->format->format == SDL_PIXELFORMAT_RGB888 || s->format->format == SDL_PIXELFORMAT_ARGB8888;
    }

    // Cairo draws straight into the window's pixels when they are 32-bit xRGB (the usual case),
    // otherwise into a staging surface that SDL converts. The window's pixels keep the last
    // frame: only what changed is repainted and presented, everything after a resize or an
    // exposure (`dirty`).
    void present() {
        SDL_Surface* target = windowPixels();
        if (!target) return;
        SDL_Surface* canvas = target;
        if (!cairoCanDrawInto(target)) {
            if (!staging || staging->w != target->w || staging->h != target->h) {
                dirty = true;
                if (staging) sdl->FreeSurface(staging);
                staging = sdl->CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_RGB888);
            }
            if (!staging) return;
            canvas = staging;
        }
        if (SDL_MUSTLOCK(canvas)) sdl->LockSurface(canvas);
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            static_cast<unsigned char*>(canvas->pixels), CAIRO_FORMAT_RGB24, canvas->w, canvas->h, canvas->pitch);
        cairo_t* cr = cairo_create(surface);
        double scale, left, top;
        placement(scale, left, top);
        cairo_translate(cr, left, top);
        cairo_scale(cr, scale, scale);
        const auto letterbox = [](cairo_t* c) {
            cairo_set_source_rgb(c, 0.12, 0.10, 0.16);
            cairo_paint(c);
        };
        const std::vector<cairo_rectangle_int_t> repainted = renderer->draw(cr, stage(), dirty, letterbox);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
        if (SDL_MUSTLOCK(canvas)) sdl->UnlockSurface(canvas);
        std::vector<SDL_Rect> rects;
        for (const auto& r : repainted) rects.push_back({r.x, r.y, r.width, r.height});
        if (canvas != target)
            for (SDL_Rect r : rects) {
                SDL_Rect to = r;
                sdl->UpperBlit(canvas, &r, target, &to);
            }
        if (!rects.empty()) sdl->UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
        dirty = false;
    }

    // Returns false when the window was closed.
    bool handle(const SDL_Event& e) {
        const auto now = static_cast<InputRouter::Millis>(sdl->GetTicks64());
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    resize();
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) dirty = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    input->press(-1, fromWindowPoints(e.button.x, e.button.y), now);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                    input->move(-1, fromWindowPoints(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    input->release(-1, fromWindowPoints(e.button.x, e.button.y), now);
                break;
            case SDL_TEXTINPUT:
                if (NumberField* field = stage().focused()) field->insert(e.text.text);
                break;
            case SDL_KEYDOWN:
                if (NumberField* field = stage().focused()) {
                    if (e.key.keysym.sym == SDLK_BACKSPACE) field->backspace();
                    if (e.key.keysym.sym == SDLK_LEFT) field->moveCaret(-1);
                    if (e.key.keysym.sym == SDLK_RIGHT) field->moveCaret(1);
                }
                break;
            case SDL_FINGERDOWN:
                input->press(static_cast<int>(e.tfinger.fingerId), fromTouch(e.tfinger.x, e.tfinger.y), now);
                break;
            case SDL_FINGERMOTION:
                input->move(static_cast<int>(e.tfinger.fingerId), fromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                input->release(static_cast<int>(e.tfinger.fingerId), fromTouch(e.tfinger.x, e.tfinger.y), now);
                break;
            default: break;
        }
        return true;
    }
};

Window::Window(int tickRate) : impl_(std::make_unique<Impl>(tickRate)) {}

Window::~Window() = default;

bool Window::open(std::string& error) {
    const SdlFunctions* sdl = impl_->sdl = loadSdl(error);
    if (!sdl) return false;
    sdl->SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Frames are drawn by Cairo in memory: the plain window framebuffer presents them, without
    // the cost of bringing up a GPU renderer at start.
    sdl->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (sdl->Init(SDL_INIT_VIDEO) != 0) {
        error = sdl->GetError();
        return false;
    }
    impl_->sdlStarted = true;
    impl_->window = sdl->CreateWindow("bodyguide", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1200, 720,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->window) {
        error = sdl->GetError();
        return false;
    }
    if (!impl_->windowPixels()) {
        error = sdl->GetError();
        return false;
    }
    sdl->StopTextInput();
    return true;
}

void Window::show(Stage& stage, Renderer& renderer, InputRouter& input) {
    impl_->shown = &stage;
    impl_->renderer = &renderer;
    impl_->input = &input;
    impl_->resize();
    impl_->present();
}

void Window::run(const std::function<void()>& betweenEvents, const std::function<void()>& afterFrame) {
    Impl& w = *impl_;
    const SdlFunctions* sdl = w.sdl;
    const double period = 1000.0 / w.tickRate;
    double nextTick = static_cast<double>(sdl->GetTicks64()) + period;
    for (;;) {
        const double now = static_cast<double>(sdl->GetTicks64());
        const int wait = static_cast<int>(std::max(0.0, std::ceil(nextTick - now)));
        SDL_Event event;
        if (sdl->WaitEventTimeout(&event, wait)) {
            do {
                if (!w.handle(event)) return;
            } while (sdl->PollEvent(&event));
        }
        if (betweenEvents) betweenEvents();
        w.followFocus();
        while (static_cast<double>(sdl->GetTicks64()) >= nextTick) {
            w.stage().tick();
            nextTick += period;
        }
        if (w.dirty || w.renderer->needsFrame(w.stage())) w.present();
        if (afterFrame) afterFrame();
    }
}

}  // namespace bodyguide
