#include "platform/browser.h"

#include <algorithm>
#include <cctype>

#include "platform/sdl_library.h"

namespace bodyguide {

bool isWebAddress(const std::string& address) {
    std::string lower(address.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    const bool printable = std::all_of(address.begin(), address.end(), [](unsigned char c) { return c > 0x20 && c != 0x7f; });
    return scheme && printable;
}

void RecordingBrowser::open(const std::string& address, const std::string&) { opened_.push_back(address); }

void SystemBrowser::open(const std::string& address, const std::string& target) {
    RecordingBrowser::open(address, target);
    // SDL hands the address to the desktop's opener directly; the system browser opens a new
    // window or tab by itself, so the target needs no further handling. Failures are not reported.
    std::string unavailable;
    const SdlFunctions* sdl = isWebAddress(address) ? loadSdl(unavailable) : nullptr;
    if (sdl) sdl->OpenURL(address.c_str());
}

}  // namespace bodyguide
