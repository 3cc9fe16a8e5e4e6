// The module loader with a tiny test module: loading in the background, showing on the UI
// thread, unloading and closing the file, late and failed loads with their reasons, damaged
// module files, and one worker at a time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <elf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/input_router.h"
#include "platform/module_loader.h"
#include "platform/state_report.h"
#include "tests/platform/module_files.h"
#include "tests/views/scene_fixture.h"

namespace bodyguide::testing {
namespace {

class ModuleLoaderTest : public SceneFixture {
protected:
    void SetUp() override { stage.start(loader.load("four.json")); }

    std::shared_ptr<ModuleContainer> containerWith(ModuleLoader& modules) {
        auto container = modules.createContainer("myLoader");
        stage.root()->addChild(container);
        return container;
    }

    // A loader whose failures are kept in `reports` rather than written to standard error.
    std::unique_ptr<ModuleLoader> reporting(const std::string& folder, const std::string& file) {
        auto loader = std::make_unique<ModuleLoader>(stage, folder, file, ".");
        loader->setFailureReport([this](const std::string& reason) { reports.push_back(reason); });
        return loader;
    }

    // A fresh folder under the test's temporary folder.
    static std::filesystem::path freshFolder(const std::string& name) {
        const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / (name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }

    ModuleLoader modules{stage, BODYGUIDE_TEST_MODULES, "123.so", "."};
    InputRouter input{stage};
    std::vector<std::string> reports;
};

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Where the last loadable segment of a 64-bit ELF file ends.
std::uintmax_t loadedEnd(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    Elf64_Ehdr header{};
    in.read(reinterpret_cast<char*>(&header), sizeof header);
    std::uintmax_t end = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        in.seekg(static_cast<std::streamoff>(header.e_phoff + i * sizeof segment));
        in.read(reinterpret_cast<char*>(&segment), sizeof segment);
        if (segment.p_type == PT_LOAD) end = std::max<std::uintmax_t>(end, segment.p_offset + segment.p_filesz);
    }
    return end;
}

TEST_F(ModuleLoaderTest, AModuleShowsOnItsPage1OnlyOnceItsResultIsTakenOnTheUiThread) {
    auto container = containerWith(modules);
    modules.load(*container);
    EXPECT_EQ(container->state(), ModuleState::Loading);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(container->moduleView(), nullptr);  // nothing happens off the UI thread
    modules.finishLoads();
    ASSERT_EQ(container->state(), ModuleState::Shown);
    PagedView& view = *container->moduleView();
    EXPECT_EQ(view.currentPage(), 1);
    EXPECT_EQ(input.tapAimedAt(*stage.find("moduleNext"), 0), "");
    EXPECT_EQ(view.currentPage(), 2);
}

// Every node of a module's view is a views-library class: its code is not in the module file.
TEST_F(ModuleLoaderTest, EveryNodeAModuleShowsHasItsCodeOutsideTheModuleFile) {
    auto container = containerWith(modules);
    modules.load(*container);
    modules.finishLoads();
    ASSERT_EQ(container->state(), ModuleState::Shown);
    const std::vector<AddressRange> module = mappingsOf(BODYGUIDE_TEST_MODULES "/123.so");
    ASSERT_FALSE(module.empty());
    std::function<void(Node&)> check = [&](Node& node) {
        EXPECT_FALSE(lies(*reinterpret_cast<void**>(&node), module)) << node.name();  // its vtable
        if (auto* view = dynamic_cast<PagedView*>(&node)) view->forEachChild(check);
    };
    check(*container->moduleView());
}

TEST_F(ModuleLoaderTest, UnloadEmptiesTheContainerAndALaterLoadStartsAfresh) {
    auto container = containerWith(modules);
    modules.load(*container);
    modules.finishLoads();
    std::weak_ptr<Node> first = container->moduleView()->shared_from_this();
    EXPECT_EQ(input.tapAimedAt(*stage.find("moduleNext"), 0), "");
    modules.unload(*container);
    EXPECT_EQ(container->state(), ModuleState::Empty);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(stage.find("moduleNext"), nullptr);
    modules.unload(*container);  // unloading an empty container does nothing

    auto second = containerWith(modules);
    modules.load(*second);
    modules.finishLoads();
    EXPECT_EQ(container->state(), ModuleState::Empty);
    ASSERT_EQ(second->state(), ModuleState::Shown);
    EXPECT_EQ(second->moduleView()->currentPage(), 1);
}

TEST_F(ModuleLoaderTest, ALateResultForAnUnloadedOrDiscardedContainerIsDropped) {
    auto unloaded = containerWith(modules);
    modules.load(*unloaded);
    modules.unload(*unloaded);  // the exit comes before the load finishes
    auto discarded = containerWith(modules);
    modules.load(*discarded);
    stage.root()->removeChild(discarded.get());
    modules.finishLoads();
    EXPECT_EQ(unloaded->state(), ModuleState::Empty);
    EXPECT_EQ(unloaded->moduleView(), nullptr);
    EXPECT_EQ(discarded->moduleView(), nullptr);
    EXPECT_EQ(stage.find("moduleView"), nullptr);
}

// Nothing on screen tells of a failed load, but its reason goes to standard error and into the
// state line's entry of its container, which stays in place, empty, until the exit.
TEST_F(ModuleLoaderTest, AFailedLoadLeavesTheContainerEmptyAndSaysWhy) {
    const std::pair<const char*, const char*> cases[] = {
        {"missing.so", "/missing.so: cannot be opened"},
        {"wrong-version.so", "/wrong-version.so: is a module of version 99; this program loads version 2"},
    };
    for (const auto& [file, reason] : cases) {
        reports.clear();
        auto failing = reporting(BODYGUIDE_TEST_MODULES, file);
        auto container = containerWith(*failing);
        failing->load(*container);
        failing->finishLoads();
        EXPECT_EQ(container->state(), ModuleState::Empty) << file;
        EXPECT_EQ(container->moduleView(), nullptr) << file;
        EXPECT_THAT(container->failure(), HasSubstr(reason));
        EXPECT_THAT(reports, ElementsAre(HasSubstr(reason)));
        const nlohmann::json modules = describeState(stage, {})["modules"];
        ASSERT_FALSE(modules.empty());
        EXPECT_EQ(modules.back()["state"], "empty");
        EXPECT_THAT(modules.back()["error"].get<std::string>(), HasSubstr(reason));
        failing->unload(*container);
    }
}

// A module file cut short would have the loader map pages past its end, and the first touch of
// them kills the process with SIGBUS: its ELF headers are checked against the file's size first.
TEST_F(ModuleLoaderTest, ADamagedModuleFileIsAFailedLoadThatSaysWhy) {
    namespace fs = std::filesystem;
    const fs::path folder = freshFolder("damaged-modules");
    const std::string good = BODYGUIDE_TEST_MODULES "/123.so";
    const auto loaded = loadedEnd(good);  // past it lie only what the loader never maps (debug data)
    auto cutTo = [&](const std::string& name, std::uintmax_t bytes) {
        fs::copy_file(good, folder / name);
        fs::resize_file(folder / name, bytes);
    };
    for (int percent : {5, 20, 50, 70, 99}) cutTo("cut-" + std::to_string(percent) + ".so", loaded * percent / 100);
    cutTo("cut-after-segments.so", loaded);
    cutTo("header-only.so", 64);
    std::ofstream(folder / "text.so") << "not a module at all, only some text that is long enough to hold an ELF header";
    fs::copy_file(good, folder / "many-headers.so");
    {
        std::fstream patch(folder / "many-headers.so", std::ios::in | std::ios::out | std::ios::binary);
        patch.seekp(56);  // e_phnum of a 64-bit ELF header
        patch.write("\xff\xff", 2);
    }
    fs::create_directories(folder / "folder.so");
    const std::pair<std::string, const char*> cases[] = {
        {"cut-5.so", "is cut short: its loadable segment 1 lies past the end of the file"},
        {"cut-20.so", "is cut short: its loadable segment"},
        {"cut-50.so", "is cut short: its loadable segment"},
        {"cut-70.so", "is cut short: its loadable segment"},
        {"cut-99.so", "is cut short: its loadable segment"},
        {"header-only.so", "is cut short: its program headers lie past the end of the file"},
        {"text.so", "is not an ELF file"},
        {"many-headers.so", "has a damaged program header table"},
        {"folder.so", "is not a regular file"},
    };
    for (const auto& [file, reason] : cases) {
        reports.clear();
        auto failing = reporting(folder.string(), file);
        auto container = containerWith(*failing);
        failing->load(*container);
        failing->finishLoads();
        EXPECT_EQ(container->state(), ModuleState::Empty) << file;
        EXPECT_THAT(container->failure(), HasSubstr(file + ": " + reason));
        EXPECT_EQ(reports.size(), 1u) << file;
    }
    auto intact = reporting(folder.string(), "cut-after-segments.so");
    auto container = containerWith(*intact);
    intact->load(*container);
    intact->finishLoads();
    EXPECT_EQ(container->state(), ModuleState::Shown) << container->failure();
    intact->unload(*container);
    fs::remove_all(folder);
}

// Leaving and entering again while a slow load runs never starts a second worker: the new
// container takes the running load's result.
TEST_F(ModuleLoaderTest, OneWorkerAtATimeAndTheNewestContainerTakesItsResult) {
    ModuleLoader slow{stage, BODYGUIDE_TEST_MODULES, "slow.so", "."};
    std::vector<std::shared_ptr<ModuleContainer>> visits;
    for (int visit = 0; visit < 36; ++visit) {
        if (!visits.empty()) slow.unload(*visits.back());
        visits.push_back(containerWith(slow));
        slow.load(*visits.back());
        slow.deliverResults();
        EXPECT_LE(slow.liveWorkers(), 1u) << "visit " << visit;
    }
    slow.finishLoads();
    EXPECT_EQ(slow.liveWorkers(), 0u);
    EXPECT_EQ(visits.back()->state(), ModuleState::Shown);
    for (std::size_t i = 0; i + 1 < visits.size(); ++i) EXPECT_EQ(visits[i]->state(), ModuleState::Empty) << i;
}

// Nothing of the module stays once the last container is emptied: its file is unmapped.
TEST_F(ModuleLoaderTest, TheModuleFileIsClosedWhenItsLastContainerIsEmptied) {
    const std::filesystem::path folder = freshFolder("closed-module");
    std::filesystem::copy_file(BODYGUIDE_TEST_MODULES "/123.so", folder / "123.so");
    const std::string file = (folder / "123.so").string();
    ModuleLoader own{stage, folder.string(), "123.so", "."};
    auto first = containerWith(own), second = containerWith(own);
    own.load(*first);
    own.load(*second);
    own.finishLoads();
    ASSERT_EQ(second->state(), ModuleState::Shown);
    EXPECT_FALSE(mappingsOf(file).empty());
    own.unload(*first);
    EXPECT_FALSE(mappingsOf(file).empty()) << "closed while a container still shows the module";
    own.unload(*second);
    EXPECT_TRUE(mappingsOf(file).empty()) << "still mapped after the last container was emptied";
    std::filesystem::remove_all(folder);
}

// The window delivers results as they arrive and never waits: finished workers are joined then,
// so repeated visits leave no thread behind.
TEST_F(ModuleLoaderTest, WorkersAreJoinedWhenTheirResultsAreDelivered) {
    for (int visit = 0; visit < 50; ++visit) {
        auto container = containerWith(modules);
        modules.load(*container);
        for (int wait = 0; container->state() == ModuleState::Loading && wait < 2000; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            modules.deliverResults();
        }
        ASSERT_EQ(container->state(), ModuleState::Shown) << "visit " << visit;
        modules.unload(*container);
    }
    EXPECT_EQ(modules.liveWorkers(), 0u);
}

// A FIFO under the module's name would block the worker for ever; only a regular file is opened.
TEST_F(ModuleLoaderTest, AModuleFileThatIsNoRegularFileIsAFailedLoad) {
    const std::string folder = ::testing::TempDir() + "/fifo-module";
    std::filesystem::create_directories(folder);
    const std::string fifo = folder + "/123.so";
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ModuleLoader fifoModules{stage, folder, "123.so", "."};
    auto container = containerWith(fifoModules);
    fifoModules.load(*container);
    fifoModules.finishLoads();  // returns: the worker did not block on the FIFO
    EXPECT_EQ(container->state(), ModuleState::Empty);
    std::filesystem::remove(fifo);
}

}  // namespace
}  // namespace bodyguide::testing
