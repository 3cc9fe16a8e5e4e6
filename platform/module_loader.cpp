#include "platform/module_loader.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <system_error>

namespace bodyguide {

ModuleLoader::ModuleLoader(Stage& stage, std::string moduleFolder, std::string fileName, std::string contentDir)
    : stage_(stage), path_(moduleFolder + "/" + fileName), contentDir_(std::move(contentDir)) {}

ModuleLoader::~ModuleLoader() {
    for (Worker& worker : workers_) worker.thread.join();
}

std::shared_ptr<ModuleContainer> ModuleLoader::createContainer(const std::string& name) {
    return std::make_shared<ModuleContainer>(stage_, name);
}

ModuleLoader::Result ModuleLoader::open(const std::string& path, const std::string& contentDir) {
    Result result;
    // Only a regular file is opened: a FIFO or device would block the worker for ever.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return result;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return result;
    std::shared_ptr<void> code(handle, [](void* h) { dlclose(h); });
    auto entryFunction = reinterpret_cast<ModuleEntryFunction>(dlsym(handle, moduleEntryPoint));
    if (!entryFunction) return result;
    const ModuleEntry* entry = entryFunction();
    if (!entry || entry->version != moduleApiVersion || !entry->prepare || !entry->create) return result;
    try {
        result.prepared = entry->prepare(contentDir);
    } catch (...) {
        return result;  // a module that cannot read its content is a failed load
    }
    result.code = std::move(code);
    result.entry = entry;
    return result;
}

void ModuleLoader::load(ModuleContainer& container) {
    const unsigned number = container.beginLoad();
    std::weak_ptr<Node> target = container.shared_from_this();
    auto done = std::make_shared<std::atomic<bool>>(false);
    try {
        std::thread thread([this, target, number, done] {
            Result result = open(path_, contentDir_);
            result.container = target;
            result.loadNumber = number;
            std::lock_guard lock(mutex_);
            finished_.push_back(std::move(result));
            done->store(true);
        });
        workers_.push_back({std::move(thread), done});
    } catch (const std::system_error&) {
        container.unload();  // a thread that cannot start is a failed load: the container stays empty
    }
}

void ModuleLoader::joinFinishedWorkers() {
    auto finished = std::remove_if(workers_.begin(), workers_.end(), [](Worker& worker) {
        if (!worker.done->load()) return false;
        worker.thread.join();
        return true;
    });
    workers_.erase(finished, workers_.end());
}

void ModuleLoader::deliverResults() {
    joinFinishedWorkers();
    std::vector<Result> results;
    {
        std::lock_guard lock(mutex_);
        results.swap(finished_);
    }
    for (Result& result : results) {
        auto container = std::dynamic_pointer_cast<ModuleContainer>(result.container.lock());
        const bool wanted = container && !container->discarded() && container->state() == ModuleState::Loading &&
                            container->loadNumber() == result.loadNumber;
        if (!wanted) continue;  // the code closes as `result` goes
        if (!result.entry) {
            container->unload();
            continue;
        }
        std::shared_ptr<PagedView> view;
        try {
            view = result.entry->create(stage_, result.prepared);
        } catch (...) {
            view = nullptr;  // a module that cannot build its view is a failed load
        }
        result.prepared.reset();  // its code is the module's: let go of it while the file is open
        if (view)
            container->show(std::move(view), std::move(result.code));
        else
            container->unload();
    }
}

void ModuleLoader::finishLoads() {
    for (Worker& worker : workers_) worker.thread.join();
    workers_.clear();
    deliverResults();
}

std::string modulePackageFolder(const std::string& moduleFolder, const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    return moduleFolder + "/" + (dot == std::string::npos || dot == 0 ? fileName + ".content" : fileName.substr(0, dot));
}

}  // namespace bodyguide
