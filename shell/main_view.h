// The main view: the application's top-level view and its 31 screens.
//
// Installing the shell registers the code that wires the main view (each screen's entry action and
// the handlers of its controls) and the shell's own views: the splash, the promotion panel, the
// outside-links panel and the warm-up pair. Screens change only through the main view's page
// operations; handlers reach the views of the screen shown by instance name.
#pragma once

#include <string>

#include "views/services.h"
#include "views/stage.h"

namespace bodyguide {

// Build-time settings: the advertising units and the six outside addresses.
struct ShellSettings {
    std::string bannerUnit;
    std::string interstitialUnit;
    std::string menuLink;      // the main menu's outside link (a short link)
    std::string downloadLink;  // the promotion panel's download link (a short link)
    std::string socialPage;
    std::string videoChannel;
    std::string blog;
    std::string storePage;
};

struct ShellServices {
    AdService& ads;
    BrowserOpener& browser;
    ModuleService& modules;
};

constexpr const char* mainSceneFile = "shell/main.json";

// The main view's screens by what they show; the exercise screens run from firstExercise (muscle
// 1) to firstExercise + 16 (muscle 17).
namespace screen {
constexpr int splash = 1, mainMenu = 2, muscleList = 3, firstExercise = 4, articles = 21, diets = 22, warmUp = 23,
              supplements = 24, workoutTables = 25, calculatorList = 26, calculator = 27, calorieList = 28,
              calorieTable = 29, homeExercises = 30, leavingHome = 31;
constexpr int exerciseOf(int muscle) { return firstExercise + muscle - 1; }
}  // namespace screen

void installShell(Stage& stage, const ShellServices& services, const ShellSettings& settings);

}  // namespace bodyguide
