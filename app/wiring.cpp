#include "app/wiring.h"

#include "exercises/exercise_set.h"
#include "sections/calculator_view.h"
#include "shell/section_stand_ins.h"

namespace bodyguide {

void startApplication(Stage& stage, SceneLoader& loader, TextMeasure* measure, const ShellServices& services,
                      const ShellSettings& settings) {
    stage.setTextMeasure(measure);
    addExerciseSetKind(loader);
    ViewSpecPtr root = loader.load(mainSceneFile);  // a content fault stops here, before anything runs
    installExerciseSetBehaviour(stage);
    installSectionStandIns(stage);
    installCalculatorView(stage);
    installShell(stage, services, settings);
    stage.start(root);
}

}  // namespace bodyguide
