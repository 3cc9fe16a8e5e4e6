// The platform services the shell calls, as interfaces the platform implements.
//
// ModuleService creates module containers, loads the separately packaged module into one in
// the background and unloads it. BrowserOpener hands an outside address to the system browser. AdService is the advertising
// service's four calls: is supported, initialise with the banner unit, show an advert aligned in
// the window, load an interstitial unit. Any call of an AdService may throw; the callers decide
// which errors they contain.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace bodyguide {

class BrowserOpener {
public:
    virtual ~BrowserOpener() = default;
    // Opens `address` in the system browser; `target` asks for a new window. Reports nothing.
    virtual void open(const std::string& address, const std::string& target) = 0;
};

constexpr const char* newWindowTarget = "_blank";

enum class AdKind { Banner };
enum class AdHorizontal { Left, Center, Right };
enum class AdVertical { Top, Middle, Bottom };

class AdError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AdService {
public:
    virtual ~AdService() = default;
    virtual bool isSupported() = 0;
    virtual void initialise(const std::string& bannerUnit) = 0;
    virtual void showAdvert(AdKind kind, AdHorizontal horizontal, AdVertical vertical) = 0;
    virtual void loadInterstitial(const std::string& interstitialUnit, bool flag) = 0;
};

class ModuleContainer;

class ModuleService {
public:
    virtual ~ModuleService() = default;
    virtual std::shared_ptr<ModuleContainer> createContainer(const std::string& name) = 0;
    virtual void load(ModuleContainer& container) = 0;
    virtual void unload(ModuleContainer& container) = 0;
};

}  // namespace bodyguide
