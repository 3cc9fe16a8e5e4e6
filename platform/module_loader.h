// ModuleLoader: loads a separately packaged module into a container, in the background.
//
// The module file is found beside the executable by its fixed name, never through the working
// directory or a search path. It is opened only when it is a regular file whose ELF headers are
// sound and whose loadable segments all lie within it (a file cut short would be mapped past its
// end and kill the process on first touch). One worker thread at a time opens the file, checks its
// versioned entry point and has the module read its content; a load asked for while it runs takes
// its result. The result is taken on the UI thread (deliverResults, between events), where the
// module's view is created and shown. A result for a container that has since been unloaded,
// reloaded or discarded is dropped. A failed load leaves the container empty: nothing shows it on
// screen, but its reason (the file's fault, or the content error that names file, path and fault)
// is reported, on standard error unless told otherwise, and kept in the container for the state
// line. Once the last view of the module is gone the file is closed and its code unmapped.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "views/module_api.h"
#include "views/module_container.h"
#include "views/services.h"

namespace bodyguide {

// A module's package, the folder that travels with its file: beside it, named after it without
// its suffix ("123" for "123.so"; "NAME.content" for a NAME without one). It holds the module's
// content and fonts.
std::string modulePackageFolder(const std::string& moduleFolder, const std::string& fileName);

class ModuleLoader : public ModuleService {
public:
    ModuleLoader(Stage& stage, std::string moduleFolder, std::string fileName, std::string contentDir);
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    std::shared_ptr<ModuleContainer> createContainer(const std::string& name) override;
    // Starts loading the module file into the container, or lets it take the result of the load
    // already under way; returns at once.
    void load(ModuleContainer& container) override;
    void unload(ModuleContainer& container) override { container.unload(); }

    // On the UI thread: shows the module in every container still waiting for it once the load
    // has finished.
    void deliverResults();
    // Waits for the load under way, then delivers (the headless driver keeps runs repeatable).
    void finishLoads();
    // The worker thread not yet joined, if any: 0 or 1.
    std::size_t liveWorkers() const { return worker_.joinable() ? 1 : 0; }
    // Where the reason of a failed load goes; standard error unless set.
    void setFailureReport(std::function<void(const std::string&)> report) { report_ = std::move(report); }

private:
    struct Result {
        std::shared_ptr<void> code;  // the open module file; closing it is its deleter
        const ModuleEntry* entry = nullptr;
        PreparedModule prepared;     // declared after `code`, so it goes first
        std::string failure;         // why there is no entry
    };

    struct Request {
        std::weak_ptr<Node> container;
        unsigned loadNumber = 0;
    };

    static Result open(const std::string& path, const std::string& contentDir);
    void startWorker();
    void showIn(ModuleContainer& container, const Result& result);
    void report(const std::string& failure) const;

    Stage& stage_;
    std::string path_;
    std::string contentDir_;
    std::function<void(const std::string&)> report_;
    std::vector<Request> waiting_;  // loads asked for that the worker's result will serve
    std::thread worker_;
    std::mutex mutex_;
    std::optional<Result> finished_;  // the worker's result, until it is delivered
    std::atomic<bool> workerDone_{false};
};

}  // namespace bodyguide
