#include "platform/module_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>

#include "views/content_error.h"
#include "views/file_handle.h"

namespace bodyguide {

namespace {

// The module file is built for this program's own machine and word size.
constexpr unsigned char nativeClass = __ELF_NATIVE_CLASS == 64 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char nativeData = __BYTE_ORDER == __LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB;
#if defined(__x86_64__)
constexpr int nativeMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int nativeMachine = EM_AARCH64;
#else
constexpr int nativeMachine = EM_NONE;  // not checked
#endif
constexpr std::size_t maxProgramHeaders = 64;  // a module has about ten

std::string systemMessage(int error) { return std::generic_category().message(error); }

// Reads exactly `bytes` at `offset`; false if the file ends first or cannot be read.
bool readAt(int fd, void* into, std::size_t bytes, std::uint64_t offset) {
    auto* out = static_cast<char*>(into);
    while (bytes > 0) {
        const ssize_t got = pread(fd, out, bytes, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got, offset += static_cast<std::uint64_t>(got), bytes -= static_cast<std::size_t>(got);
    }
    return true;
}

// Whether [offset, offset + length) lies within a file of `size` bytes, without overflow.
bool within(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    return offset <= size && length <= size - offset;
}

std::string checkProgramHeaders(int fd, const ElfW(Ehdr) & header, std::uint64_t size) {
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 || header.e_phnum > maxProgramHeaders)
        return "has a damaged program header table";
    if (!within(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr)), size))
        return "is cut short: its program headers lie past the end of the file";
    std::array<ElfW(Phdr), maxProgramHeaders> segments{};
    if (!readAt(fd, segments.data(), header.e_phnum * sizeof(ElfW(Phdr)), header.e_phoff)) return "cannot be read";
    int loadable = 0;
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        const ElfW(Phdr)& segment = segments[i];
        if (segment.p_type == PT_DYNAMIC && !within(segment.p_offset, segment.p_filesz, size))
            return "is cut short: its dynamic section lies past the end of the file";
        if (segment.p_type != PT_LOAD) continue;
        const std::string number = std::to_string(++loadable);
        if (!within(segment.p_offset, segment.p_filesz, size))
            return "is cut short: its loadable segment " + number + " lies past the end of the file";
        if (segment.p_filesz > segment.p_memsz) return "has a damaged loadable segment " + number;
    }
    return loadable == 0 ? "has no loadable segment" : "";
}

// Why the open file is no module this program can map safely; empty when its ELF header is sound
// and every loaded segment lies within the file's `size` bytes.
std::string checkElfFile(int fd, std::uint64_t size) {
    ElfW(Ehdr) header{};
    if (!readAt(fd, &header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return "is not an ELF file";
    const bool native = header.e_ident[EI_CLASS] == nativeClass && header.e_ident[EI_DATA] == nativeData &&
                        header.e_ident[EI_VERSION] == EV_CURRENT && header.e_type == ET_DYN &&
                        (nativeMachine == EM_NONE || header.e_machine == nativeMachine);
    if (!native) return "is not a loadable module for this machine";
    if (header.e_ehsize != sizeof header) return "has a damaged ELF header";
    return checkProgramHeaders(fd, header, size);
}

// Why the module file must not be opened; empty when it may. Only a regular file is opened (a
// FIFO or a device would block the worker for ever), checked by name first and then on the open
// file, without blocking.
std::string checkModuleFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return "cannot be opened (" + systemMessage(errno) + ")";
    if (!S_ISREG(info.st_mode)) return "is not a regular file";
    FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd() < 0) return "cannot be opened (" + systemMessage(errno) + ")";
    if (fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode)) return "is not a regular file";
    return checkElfFile(file.fd(), static_cast<std::uint64_t>(info.st_size));
}

}  // namespace

ModuleLoader::ModuleLoader(Stage& stage, std::string moduleFolder, std::string fileName, std::string contentDir)
    : stage_(stage), path_(moduleFolder + "/" + fileName), contentDir_(std::move(contentDir)) {}

ModuleLoader::~ModuleLoader() {
    if (worker_.joinable()) worker_.join();
}

std::shared_ptr<ModuleContainer> ModuleLoader::createContainer(const std::string& name) {
    return std::make_shared<ModuleContainer>(stage_, name);
}

ModuleLoader::Result ModuleLoader::open(const std::string& path, const std::string& contentDir) {
    Result result;
    auto fail = [&](const std::string& why) {
        result.failure = path + ": " + why;
        return std::move(result);
    };
    if (std::string fault = checkModuleFile(path); !fault.empty()) return fail(fault);
    // The file checked is the file opened, unless it is replaced in between: nothing guards the
    // module's folder against its own owner.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return fail(std::string("cannot be loaded: ") + dlerror());
    std::shared_ptr<void> code(handle, [](void* h) { dlclose(h); });
    auto entryFunction = reinterpret_cast<ModuleEntryFunction>(dlsym(handle, moduleEntryPoint));
    if (!entryFunction) return fail(std::string("has no entry point ") + moduleEntryPoint);
    const ModuleEntry* entry = entryFunction();
    if (!entry) return fail("its entry point gives no module");
    if (entry->version != moduleApiVersion)
        return fail("is a module of version " + std::to_string(entry->version) + "; this program loads version " +
                    std::to_string(moduleApiVersion));
    if (!entry->prepare || !entry->create) return fail("its entry point lacks prepare or create");
    try {
        result.prepared = entry->prepare(contentDir);
    } catch (const ContentError& e) {
        return fail(std::string("its content does not load: ") + e.what());
    } catch (const std::exception& e) {
        return fail(std::string("cannot read its content: ") + e.what());
    } catch (...) {
        return fail("cannot read its content");
    }
    result.code = std::move(code);
    result.entry = entry;
    return result;
}

void ModuleLoader::load(ModuleContainer& container) {
    waiting_.push_back({container.shared_from_this(), container.beginLoad()});
    if (!worker_.joinable()) startWorker();  // else the load under way serves this one too
}

void ModuleLoader::startWorker() {
    workerDone_ = false;
    try {
        worker_ = std::thread([this] {
            Result result = open(path_, contentDir_);
            std::lock_guard lock(mutex_);
            finished_ = std::move(result);
            workerDone_ = true;
        });
    } catch (const std::system_error& e) {
        Result failed;
        failed.failure = path_ + ": no thread to load it (" + e.what() + ")";
        std::lock_guard lock(mutex_);
        finished_ = std::move(failed);
    }
}

void ModuleLoader::deliverResults() {
    if (worker_.joinable()) {
        if (!workerDone_) return;
        worker_.join();
    }
    std::optional<Result> result;
    {
        std::lock_guard lock(mutex_);
        result.swap(finished_);
    }
    if (!result) return;
    if (!result->failure.empty()) report(result->failure);
    std::vector<Request> requests;
    requests.swap(waiting_);
    for (const Request& request : requests) {
        auto container = std::dynamic_pointer_cast<ModuleContainer>(request.container.lock());
        const bool wanted = container && !container->discarded() && container->state() == ModuleState::Loading &&
                            container->loadNumber() == request.loadNumber;
        if (wanted) showIn(*container, *result);
    }
    result->prepared.reset();  // its code is the module's: let go of it while the file is open
}

void ModuleLoader::showIn(ModuleContainer& container, const Result& result) {
    if (!result.entry) return container.fail(result.failure);
    std::shared_ptr<PagedView> view;
    std::string failure = path_ + ": its view cannot be built";
    try {
        view = result.entry->create(stage_, result.prepared);
    } catch (const std::exception& e) {
        failure += std::string(": ") + e.what();
    } catch (...) {
    }
    if (!view) {
        report(failure);
        return container.fail(failure);
    }
    container.show(std::move(view), result.code);
}

void ModuleLoader::report(const std::string& failure) const {
    if (report_)
        report_(failure);
    else
        std::cerr << "bodyguide: the module does not load: " << escapeControls(failure) << std::endl;
}

void ModuleLoader::finishLoads() {
    if (worker_.joinable()) worker_.join();
    deliverResults();
}

std::string modulePackageFolder(const std::string& moduleFolder, const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    return moduleFolder + "/" + (dot == std::string::npos || dot == 0 ? fileName + ".content" : fileName.substr(0, dot));
}

}  // namespace bodyguide
