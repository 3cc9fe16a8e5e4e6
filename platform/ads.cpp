#include "platform/ads.h"

#include <cmath>

#include "views/stage.h"

namespace bodyguide {

bool RecordedAds::isSupported() {
    calls_.push_back("supported");
    return supported();
}

void RecordedAds::initialise(const std::string&) { calls_.push_back("init"); }

void RecordedAds::showAdvert(AdKind, AdHorizontal horizontal, AdVertical vertical) {
    calls_.push_back("banner");
    onBanner(horizontal, vertical);
}

void RecordedAds::loadInterstitial(const std::string&, bool) {
    calls_.push_back("interstitial");
    onInterstitial();
}

void DemoAds::onBanner(AdHorizontal horizontal, AdVertical vertical) {
    banner_ = true;
    horizontal_ = horizontal;
    vertical_ = vertical;
    ++revision_;
}

void DemoAds::onInterstitial() {
    interstitial_ = true;
    ++revision_;
}

bool DemoAds::takesPress(Point) {
    if (!interstitial_) return false;
    interstitial_ = false;
    ++revision_;
    return true;
}

namespace {
void card(cairo_t* cr, double x, double y, double w, double h, const char* label, double size) {
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.18);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.9, 0.75, 0.2);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, label, &ext);
    cairo_move_to(cr, x + (w - ext.width) / 2 - ext.x_bearing, y + (h - ext.height) / 2 - ext.y_bearing);
    cairo_show_text(cr, label);
}
}  // namespace

void DemoAds::draw(cairo_t* cr) const {
    cairo_save(cr);
    if (banner_) {
        double x = horizontal_ == AdHorizontal::Left ? 0
                   : horizontal_ == AdHorizontal::Center ? (Stage::width - bannerWidth) / 2
                                                         : Stage::width - bannerWidth;
        double y = vertical_ == AdVertical::Top ? 0
                   : vertical_ == AdVertical::Middle ? (Stage::height - bannerHeight) / 2
                                                     : Stage::height - bannerHeight;
        card(cr, x, y, bannerWidth, bannerHeight, "AD", 22);
    }
    if (interstitial_) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
        cairo_paint(cr);
        card(cr, 100, 60, 600, 360, "AD  (tap to close)", 28);
    }
    cairo_restore(cr);
}

}  // namespace bodyguide
