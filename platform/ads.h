// Advertising backends. No advertising network runs here, so the default backend reports itself
// unsupported and refuses interstitials. The demo backend reports itself supported and shows
// placeholders: a banner at the aligned edge above everything for the rest of the run, and an
// interstitial card on request that a tap dismisses. Every backend records its calls in order
// ("supported", "init", "banner", "interstitial") for the driver's state line and tests.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "views/node.h"
#include "views/services.h"

namespace bodyguide {

class RecordedAds : public AdService {
public:
    bool isSupported() override;
    void initialise(const std::string& bannerUnit) override;
    void showAdvert(AdKind kind, AdHorizontal horizontal, AdVertical vertical) override;
    void loadInterstitial(const std::string& interstitialUnit, bool flag) override;

    const std::vector<std::string>& calls() const { return calls_; }

protected:
    virtual bool supported() const = 0;
    virtual void onBanner(AdHorizontal, AdVertical) {}
    virtual void onInterstitial() = 0;

private:
    std::vector<std::string> calls_;
};

// No network here: unsupported, and an interstitial request fails.
class UnsupportedAds : public RecordedAds {
protected:
    bool supported() const override { return false; }
    void onInterstitial() override { throw AdError("advertising is not available"); }
};

// Placeholders drawn over the stage; the window and driver route presses to it first.
class DemoAds : public RecordedAds {
public:
    // Draws the banner and any interstitial in stage units, above everything else.
    void draw(cairo_t* cr) const;
    // A press while the interstitial shows dismisses it and goes no further.
    bool takesPress(Point at);
    bool interstitialShown() const { return interstitial_; }
    unsigned revision() const { return revision_; }

    static constexpr double bannerWidth = 320, bannerHeight = 50;

protected:
    bool supported() const override { return true; }
    void onBanner(AdHorizontal horizontal, AdVertical vertical) override;
    void onInterstitial() override;

private:
    bool banner_ = false;
    AdHorizontal horizontal_ = AdHorizontal::Right;
    AdVertical vertical_ = AdVertical::Bottom;
    bool interstitial_ = false;
    unsigned revision_ = 0;
};

// For tests: chosen support, and interstitials that may throw.
class ScriptedAds : public RecordedAds {
public:
    ScriptedAds(bool supported, bool interstitialThrows) : supported_(supported), throws_(interstitialThrows) {}

protected:
    bool supported() const override { return supported_; }
    void onInterstitial() override {
        if (throws_) throw AdError("interstitial failed");
    }

private:
    bool supported_, throws_;
};

}  // namespace bodyguide
