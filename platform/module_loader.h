// ModuleLoader: loads a separately packaged module into a container, in the background.
//
// The module file is found beside the executable by its fixed name, never through the working
// directory or a search path. A worker thread opens the file and checks its versioned entry point;
// the result is taken on the UI thread (deliverResults, between events), where the module's view
// is created and shown. A result for a container that has since been unloaded, reloaded or
// discarded is dropped, and a failed load leaves the container empty without a word.
#pragma once

#include <atomic>

#include <memory>
#include <mutex>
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
    // Starts loading the module file into the container; returns at once.
    void load(ModuleContainer& container) override;
    void unload(ModuleContainer& container) override { container.unload(); }

    // On the UI thread: shows every module whose load has finished and is still wanted.
    void deliverResults();
    // Waits for every load under way, then delivers (the headless driver keeps runs repeatable).
    void finishLoads();
    // Worker threads not yet joined: those still opening a file, and finished ones not yet delivered.
    std::size_t liveWorkers() const { return workers_.size(); }

private:
    struct Result {
        std::weak_ptr<Node> container;
        unsigned loadNumber = 0;
        std::shared_ptr<void> code;  // the open module file; closing it is its deleter
        const ModuleEntry* entry = nullptr;
        PreparedModule prepared;     // declared after `code`, so it goes first
    };

    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    static Result open(const std::string& path, const std::string& contentDir);
    void joinFinishedWorkers();

    Stage& stage_;
    std::string path_;
    std::string contentDir_;
    std::mutex mutex_;
    std::vector<Result> finished_;
    std::vector<Worker> workers_;
};

}  // namespace bodyguide
