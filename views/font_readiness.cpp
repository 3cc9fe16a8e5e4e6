#include "views/font_readiness.h"

namespace bodyguide {

void FontReadiness::begin(FontService& service, const std::vector<std::string>& fonts) {
    service_ = &service;
    fonts_ = &fonts;
    ready_ = check();
}

void FontReadiness::afterConstruction() {
    if (!ready_ && service_) ready_ = check();
}

bool FontReadiness::check() {
    if (fonts_->empty()) return true;
    if (!service_->isAvailable(fonts_->front())) return false;
    for (const std::string& font : *fonts_) service_->registerFont(font);
    return true;
}

}  // namespace bodyguide
