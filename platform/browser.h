// Browser openers: the system browser through SDL (http and https addresses only, no shell in
// between), and a recording one for tests. Both keep the list of addresses handed to them, which
// the driver's state line reports.
#pragma once

#include <string>
#include <vector>

#include "views/services.h"

namespace bodyguide {

class RecordingBrowser : public BrowserOpener {
public:
    void open(const std::string& address, const std::string& target) override;
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

class SystemBrowser : public RecordingBrowser {
public:
    void open(const std::string& address, const std::string& target) override;
};

// Whether an address may go to the browser: an http:// or https:// address, nothing else.
bool isWebAddress(const std::string& address);

}  // namespace bodyguide
