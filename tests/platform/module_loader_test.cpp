// The module loader with a tiny test module: loading in the background, showing on the UI
// thread, unloading, late and failed loads, and the version check.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/input_router.h"
#include "platform/module_loader.h"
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

    ModuleLoader modules{stage, BODYGUIDE_TEST_MODULES, "123.so", "."};
    InputRouter input{stage};
};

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
    std::function<void(Node&)> check = [&](Node& node) {
        Dl_info info{};
        void* vtable = *reinterpret_cast<void**>(&node);
        ASSERT_NE(dladdr(vtable, &info), 0) << node.name();
        EXPECT_EQ(std::string(info.dli_fname).find("/modules/123.so"), std::string::npos) << node.name();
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

TEST_F(ModuleLoaderTest, AFailedLoadLeavesTheContainerEmptyAndSaysNothing) {
    for (const char* file : {"missing.so", "wrong-version.so"}) {
        ModuleLoader failing(stage, BODYGUIDE_TEST_MODULES, file, ".");
        auto container = containerWith(failing);
        failing.load(*container);
        failing.finishLoads();
        EXPECT_EQ(container->state(), ModuleState::Empty) << file;
        EXPECT_EQ(container->moduleView(), nullptr) << file;
    }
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
