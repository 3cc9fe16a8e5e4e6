// Embedded fonts as the scene model sees them: a service that knows which font resources can be
// used and registers them, and the readiness procedure every view or label face runs when created.
//
// The procedure: check the first font of the view's list; when it is available, register every
// font of the list in order and the blocks may be laid out. When it is not, check once more as soon
// as the view is fully constructed, before its first page's entry action. Registering a font twice
// changes nothing (the service guarantees it).
#pragma once

#include <string>
#include <vector>

namespace bodyguide {

class FontCatalog;

class FontService {
public:
    virtual ~FontService() = default;
    virtual bool isAvailable(const std::string& resource) = 0;
    virtual void registerFont(const std::string& resource) = 0;
    // Makes a loaded module's font map known, its files in `folder` (the module's package); a
    // service that keeps no font map (a test's) has nothing to add them to.
    virtual void addFonts(const FontCatalog& /*fonts*/, const std::string& /*folder*/) {}
};

class FontReadiness {
public:
    // Step 1, while the view is being created.
    void begin(FontService& service, const std::vector<std::string>& fonts);
    // Step 2, once the view is fully constructed: a failed first check is repeated once.
    void afterConstruction();
    bool ready() const { return ready_; }

private:
    bool check();

    FontService* service_ = nullptr;
    const std::vector<std::string>* fonts_ = nullptr;
    bool ready_ = false;
};

}  // namespace bodyguide
