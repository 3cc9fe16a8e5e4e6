// The floor of this stack's start-up: SDL initialised, the program's window opened the same way,
// one line of Arabic laid out with Pango in a private font configuration holding one font file,
// drawn with Cairo into the window's pixels and presented. Prints the time from the start of main
// to that first frame, in the words the program uses under BODYGUIDE_REPORT_START.
//
//   start_floor FONTFILE
#include <SDL.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    if (argc != 2) {
        std::fputs("usage: start_floor FONTFILE\n", stderr);
        return 2;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "start_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bodyguide", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1200, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Surface* pixels = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!pixels) {
        std::fprintf(stderr, "start_floor: %s\n", SDL_GetError());
        return 1;
    }
    FcConfig* config = FcConfigCreate();
    FcConfigSetCurrent(config);
    FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(argv[1]));
    PangoFontMap* fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);

    SDL_LockSurface(pixels);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels->pixels),
                                                                   CAIRO_FORMAT_RGB24, pixels->w, pixels->h, pixels->pitch);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.97, 0.96, 0.99);
    cairo_paint(cr);
    PangoContext* context = pango_font_map_create_context(fontMap);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_from_string("Amiri 30px");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "دليل كمال الأجسام", -1);
    cairo_set_source_rgb(cr, 0.2, 0.1, 0.3);
    cairo_move_to(cr, 100, 100);
    pango_cairo_show_layout(cr, layout);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    SDL_UnlockSurface(pixels);
    SDL_UpdateWindowSurface(window);

    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - started;
    std::fprintf(stderr, "first frame %g ms after start\n", elapsed.count());
    pango_font_description_free(font);
    g_object_unref(layout);
    g_object_unref(context);
    g_object_unref(fontMap);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
