// Figure records: every record in the content solves within the body's ranges, meets its
// contacts, keeps off the floor and out of pads, fits its picture box with the margin and moves;
// bad records are refused with a message naming the file, the page and the field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "exercises/exercise_set.h"
#include "figures/record_reader.h"
#include "figures/solver.h"
#include "views/content_error.h"
#include "views/scene_loader.h"

namespace bodyguide::testing {
namespace {

using figures::FigureRecord;

struct Shown {
    std::string where;  // file and page, for failure messages
    std::shared_ptr<const FigureRecord> record;
    double width, height;
};

// Every picture with a record: the gym sets, the module's sets and the warm-up's pictures.
std::vector<Shown> readEveryRecord() {
    static const FontCatalog catalog = FontCatalog::load(BODYGUIDE_CONTENT "/fonts.json");
    static const FontCatalog moduleCatalog = FontCatalog::load(BODYGUIDE_MODULE_CONTENT "/fonts.json");
    SceneLoader loader(BODYGUIDE_CONTENT, catalog);
    SceneLoader moduleLoader(BODYGUIDE_MODULE_CONTENT, moduleCatalog);
    installFigureReader(loader);
    installFigureReader(moduleLoader);
    std::vector<Shown> out;
    auto collect = [&](const ViewSpec& view, const std::string& file) {
        for (const auto& object : view.objects)
            if (auto* p = dynamic_cast<const PictureSpec*>(object.get()); p && p->face.figure)
                out.push_back({file + " page " + std::to_string(p->pages.first), p->face.figure, p->width, p->height});
    };
    for (const std::string& folder : {std::string(BODYGUIDE_CONTENT) + "/exercises", std::string(BODYGUIDE_MODULE_CONTENT)}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("call", 0) != 0 && name.rfind("rtt", 0) != 0) continue;
            nlohmann::json json = JsonReader::parseFile(entry.path().string());
            JsonReader reader(json, entry.path().string());
            const bool home = name.rfind("rtt", 0) == 0;
            collect(*loadExerciseSet(reader, home ? moduleLoader : loader, home ? PageForm::Home : PageForm::Gym), name);
        }
    }
    collect(*loader.load("shell/warmup_pictures.json"), "warmup_pictures.json");
    return out;
}

// Read once: every test walks the same records.
const std::vector<Shown>& everyRecord() {
    static const std::vector<Shown> records = readEveryRecord();
    return records;
}

TEST(FigureRecords, EveryRecordSolvesWithinTheBodyAndItsBox) {
    const std::vector<Shown>& shown = everyRecord();
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.where);
        const FigureRecord& r = *s.record;
        for (const figures::FigureError& problem : figures::problems(r)) ADD_FAILURE() << problem.field << ": " << problem.what();
        for (const figures::Pose* pose : {&r.solved.start, &r.solved.end})
            for (const auto& [joint, angle] : pose->angles) {
                const std::string base = joint.substr(joint.find('-') == std::string::npos ? 0 : joint.find('-') + 1);
                EXPECT_TRUE(figures::rangeOf(*figures::jointNamed(base), r.view).contains(angle)) << joint << " " << angle;
            }
        for (const figures::Reach& reach : r.solved.reaches) EXPECT_LE(reach.miss, 1.0) << reach.field;
        // Inside the box, a margin of 8 % of its width on every side, above the caption's band.
        const figures::Placement at = figures::placeIn(r, s.width, s.height);
        const figures::Area area = figures::figureArea(s.width, s.height);
        const figures::Bounds& b = r.solved.bounds;
        EXPECT_GE(at.x(b.left), area.x - 0.01);
        EXPECT_LE(at.x(b.right), area.x + area.width + 0.01);
        EXPECT_GE(at.y(b.top), area.y - 0.01);
        EXPECT_LE(at.y(b.bottom), area.y + area.height + 0.01);
        EXPECT_GE(area.x, 0.08 * s.width - 0.01);
    }
}

TEST(FigureRecords, TheNeckSetIsDrawnWhole) {
    int pages = 0;
    for (const Shown& s : everyRecord()) pages += s.where.rfind("call1.json page", 0) == 0;
    EXPECT_EQ(pages, 9);
}

// A standing barbell curl, and what each bad record changes in it.
constexpr const char* goodRecord = R"({"posture": "standing", "view": "side", "muscle": "biceps",
  "equipment": [{"kind": "barbell", "held": "hands"}],
  "start": {"angles": {"elbow": 10}}, "end": {"angles": {"elbow": 140}}})";

struct BadRecord {
    const char* name;
    const char* record;
    std::vector<std::string> says;  // in the message, besides the file and the page
};

const BadRecord badRecords[] = {
    {"UnknownKey", R"({"posture": "standing", "view": "side", "muscle": "biceps", "colour": "red",
      "start": {"angles": {"elbow": 10}}, "end": {"angles": {"elbow": 140}}})",
     {"/figure", "colour"}},
    {"JointOutOfRange", R"({"posture": "standing", "view": "side", "muscle": "biceps",
      "start": {"angles": {"elbow": 10}}, "end": {"angles": {"elbow": 170}}})",
     {"/figure/end/angles/elbow", "left-elbow at 170 degrees lies outside its range 0 to 150"}},
    {"UnknownJoint", R"({"posture": "standing", "view": "side", "muscle": "biceps",
      "start": {"angles": {"elbo": 10}}, "end": {"angles": {"elbow": 140}}})",
     {"/figure/start/angles/elbo", "unknown joint \"elbo\""}},
    {"UnknownEquipment", R"({"posture": "standing", "view": "side", "muscle": "biceps",
      "equipment": [{"kind": "treadmill"}], "start": {}, "end": {"angles": {"elbow": 140}}})",
     {"/figure/equipment/0/kind", "unknown equipment \"treadmill\""}},
    {"UnknownPart", R"({"posture": "seated", "view": "side", "muscle": "quadriceps",
      "equipment": [{"kind": "bench"}], "contacts": [{"part": "seat", "on": "bench.cushion"}],
      "start": {}, "end": {"angles": {"knee": 10}}})",
     {"/figure/contacts/0/on", "a bench has no part \"cushion\""}},
    {"HeldWithoutHolder", R"({"posture": "standing", "view": "side", "muscle": "biceps",
      "equipment": [{"kind": "barbell"}], "start": {}, "end": {"angles": {"elbow": 140}}})",
     {"/figure/equipment/0", "needs \"held\""}},
    {"ContactOutOfReach", R"({"posture": "lying-back", "view": "side", "muscle": "chest",
      "equipment": [{"kind": "bench", "height": 150}], "contacts": [{"part": "back", "on": "bench.top"}, {"part": "feet", "on": "floor"}],
      "start": {"angles": {"elbow": 90}}, "end": {"angles": {"elbow": 10}}})",
     {"/figure/contacts/1", "\"floor\" cannot be reached"}},
    {"BelowTheFloor", R"({"posture": "seated", "view": "side", "muscle": "quadriceps",
      "equipment": [{"kind": "bench", "height": 20}], "contacts": [{"part": "seat", "on": "bench.top"}],
      "start": {}, "end": {"angles": {"knee": 60}}})",
     {"/figure/start", "below the floor"}},
    {"ThroughAPad", R"({"posture": "seated", "view": "side", "muscle": "quadriceps",
      "equipment": [{"kind": "bench"}, {"kind": "pad", "x": 0, "y": 80}],
      "contacts": [{"part": "seat", "on": "bench.top"}, {"part": "feet", "on": "floor"}],
      "start": {}, "end": {"angles": {"neck": 20}}})",
     {"/figure/start", "passes through \"pad\""}},
    {"ContactThatHoldsNothing", R"({"posture": "standing", "view": "side", "muscle": "biceps",
      "equipment": [{"kind": "wall"}], "contacts": [{"part": "back", "on": "wall.surface"}],
      "start": {"angles": {"elbow": 10}}, "end": {"angles": {"elbow": 140}}})",
     {"/figure/contacts/0/part", "\"back\" is neither what a standing figure rests on (feet) nor a hand or a foot"}},
    {"NothingMoves", R"({"posture": "standing", "view": "side", "muscle": "biceps",
      "start": {"angles": {"elbow": 40}}, "end": {"angles": {"elbow": 40}}})",
     {"/figure/end", "nothing moves"}},
    {"UnknownPosture", R"({"posture": "flying", "view": "side", "muscle": "biceps", "start": {}, "end": {}})",
     {"/figure/posture", "unknown posture \"flying\""}},
    {"EndViewStanding", R"({"posture": "standing", "view": "end", "muscle": "adductors",
      "start": {"angles": {"hip": 30}}, "end": {"angles": {"hip": 0}}})",
     {"/figure/view", "the end view shows a figure lying on its back"}},
    {"EndViewBentKnee", R"({"posture": "lying-back", "view": "end", "muscle": "adductors",
      "start": {"angles": {"hip": 30}}, "end": {"angles": {"hip": 0, "knee": 40}}})",
     {"/figure/end/angles/knee", "the end view draws the arms and legs straight"}},
};

class BadRecords : public ::testing::TestWithParam<BadRecord> {};

TEST_P(BadRecords, AreContentErrorsNamingFilePageAndField) {
    const nlohmann::json json = nlohmann::json::parse(std::string(R"({"pictures": [{}, {"figure": )") + GetParam().record + "}]}");
    const JsonReader root(json, "content/exercises/call99.json");
    try {
        figures::readFigure(root.field("pictures").at(1).field("figure"), 2);
        FAIL() << "accepted";
    } catch (const ContentError& e) {
        const std::string message = e.what();
        EXPECT_THAT(message, ::testing::StartsWith("content/exercises/call99.json: /pictures/1"));
        EXPECT_THAT(message, ::testing::HasSubstr("page 2: "));
        for (const std::string& part : GetParam().says) EXPECT_THAT(message, ::testing::HasSubstr(part));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadRecords, ::testing::ValuesIn(badRecords),
                         [](const ::testing::TestParamInfo<BadRecord>& info) { return std::string(info.param.name); });

TEST(FigureRecords, TheGoodRecordOfTheTableSolves) {
    const nlohmann::json json = nlohmann::json::parse(goodRecord);
    auto record = figures::readFigure(JsonReader(json, "good.json"), 1);
    EXPECT_TRUE(figures::problems(*record).empty());
    // The curl turns about the elbow: the hand rises, the elbow stays.
    const auto& s = record->solved.start.points, &e = record->solved.end.points;
    EXPECT_GT(e.at("left-hand").y, s.at("left-hand").y + 30);
    EXPECT_NEAR(e.at("left-elbow").y, s.at("left-elbow").y, 0.01);
    // The elbow bends the anatomical way: the forearm comes up in front of the body.
    EXPECT_GT(e.at("left-hand").x, e.at("left-elbow").x);
}

TEST(FigureRecords, SolvedLimbsBendTheAnatomicalWay) {
    // Seated, feet on the floor: the knees come forward of the hips and over the feet.
    const nlohmann::json json = nlohmann::json::parse(R"({"posture": "seated", "view": "side", "muscle": "quadriceps",
      "equipment": [{"kind": "bench"}], "contacts": [{"part": "seat", "on": "bench.top"}, {"part": "feet", "on": "floor"}],
      "start": {}, "end": {"angles": {"neck": 20}}})");
    auto record = figures::readFigure(JsonReader(json, "seated.json"), 1);
    const auto& p = record->solved.end.points;
    EXPECT_GT(p.at("left-knee").x, p.at("pelvis").x + 30);
    EXPECT_NEAR(p.at("left-ankle").x, p.at("left-knee").x, 8);
    EXPECT_GE(record->solved.end.angles.at("left-knee"), 0);
}

TEST(FigureRecords, ADumbbellInANeutralGripIsSeenAlongItsHandleFromTheSide) {
    // A hammer curl: each dumbbell's handle crosses its hand at a right angle at every moment;
    // in the usual grip the side view shows the end plate only.
    for (const bool neutral : {true, false}) {
        const nlohmann::json json = nlohmann::json::parse(std::string(R"({"posture": "standing", "view": "side",
          "muscle": "forearms", "equipment": [{"kind": "dumbbells", "held": "hands", "neutral": )") +
                                                          (neutral ? "1" : "0") + R"(}],
          "start": {"angles": {"elbow": 10}}, "end": {"angles": {"elbow": 135}}})");
        auto record = figures::readFigure(JsonReader(json, "hammer.json"), 1);
        for (const figures::Pose* pose : {&record->solved.start, &record->solved.end}) {
            const figures::Vec hand = pose->points.at("left-hand") - pose->points.at("left-wrist");
            int handles = 0;
            for (const figures::Shape& s : pose->equipment) {
                if (s.form != figures::Shape::Form::Capsule) continue;
                ++handles;
                const figures::Vec handle = s.b - s.a;
                EXPECT_NEAR((handle.x * hand.x + handle.y * hand.y) / (figures::length(handle) * figures::length(hand)), 0, 0.01);
            }
            EXPECT_EQ(handles, neutral ? 2 : 0);
        }
    }
}

std::shared_ptr<FigureRecord> solved(const char* text) {
    const nlohmann::json json = nlohmann::json::parse(text);
    auto record = figures::readFigure(JsonReader(json, "record.json"), 1);
    EXPECT_TRUE(figures::problems(*record).empty());
    return record;
}

TEST(FigureRecords, AStandingFigureRestsOnWhatCarriesIt) {
    // On one foot, seen from the front: the standing foot stays put on the floor as the other leg lifts.
    auto swing = solved(R"({"posture": "standing", "view": "front", "muscle": "adductors",
      "start": {"angles": {"left-hip": 15}}, "end": {"angles": {"left-hip": 40}}})");
    const auto& s = swing->solved.start.points, &e = swing->solved.end.points;
    EXPECT_NEAR(e.at("right-heel").x, s.at("right-heel").x, 0.01);
    EXPECT_NEAR(e.at("right-heel").y, s.at("right-heel").y, 0.01);
    EXPECT_GT(e.at("left-heel").y, e.at("right-heel").y + 10);
    // Up on the toes: the toes carry the figure, the heels rise off the floor.
    auto raise = solved(R"({"posture": "standing", "view": "side", "muscle": "calves",
      "start": {"angles": {"ankle": 0}}, "end": {"angles": {"ankle": -35}}})");
    const auto& r = raise->solved.end.points;
    EXPECT_NEAR(r.at("left-toe").y, raise->solved.start.points.at("left-toe").y, 0.5);
    EXPECT_GT(r.at("left-heel").y, r.at("left-toe").y + 8);
}

TEST(FigureRecords, ASeatedFigureRestsOnItsHipsAsItLeansBack) {
    // A curl-up on the floor: the hips sit on the floor whether the trunk lies nearly flat or has
    // come up, instead of sinking into it as the trunk tilts back.
    auto curl = solved(R"({"posture": "seated", "view": "side", "muscle": "abdominals",
      "equipment": [{"kind": "mat"}], "contacts": [{"part": "seat", "on": "mat.top"}, {"part": "feet", "on": "floor"}],
      "start": {"lean": -85, "angles": {"hip": 40, "knee": 90, "shoulder": 30}}, "end": {"lean": -40, "angles": {"hip": 85, "knee": 90, "shoulder": 50}}})");
    const double start = curl->solved.start.points.at("pelvis").y, end = curl->solved.end.points.at("pelvis").y;
    EXPECT_NEAR(start, end, 0.01);
    EXPECT_GT(start, 5);
}

TEST(FigureRecords, TheShoulderGirdleShrugsAndTheArmCrossesTheChest) {
    // A shrug lifts the shoulders, the straight arms and the pad resting on a shoulder; the head
    // stays where it was.
    auto shrug = solved(R"({"posture": "standing", "view": "front", "muscle": "traps",
      "equipment": [{"kind": "lever", "x": 75, "y": 150, "held": "left-shoulder"}],
      "start": {"angles": {"girdle": 0}}, "end": {"angles": {"girdle": 22}}})");
    const auto& s = shrug->solved.start.points, &e = shrug->solved.end.points;
    for (const char* point : {"left-shoulder", "right-shoulder", "left-hand"}) EXPECT_NEAR(e.at(point).y - s.at(point).y, 8.5, 0.5) << point;
    EXPECT_NEAR(e.at("head").y, s.at("head").y, 0.01);
    auto padTop = [](const figures::Pose& pose) {
        double top = -1e9;
        for (const auto& shape : pose.equipment) top = std::max({top, shape.a.y, shape.b.y, shape.c.y, shape.d.y});
        return top;
    };
    EXPECT_NEAR(padTop(shrug->solved.end) - padTop(shrug->solved.start), 8.5, 1);
    EXPECT_LT(padTop(shrug->solved.start), s.at("head").y);
    // Brought across the chest, the left arm points level to the figure's right, the right hand on it.
    auto across = solved(R"({"posture": "standing", "view": "front", "muscle": "shoulders",
      "start": {"angles": {"left-shoulder": 5}}, "end": {"angles": {"left-shoulder": -90}, "contacts": [{"part": "right-hand", "on": "chest"}]}})");
    const auto& a = across->solved.end.points;
    EXPECT_LT(a.at("left-hand").x, a.at("right-shoulder").x);
    EXPECT_NEAR(a.at("left-hand").y, a.at("left-shoulder").y, 0.5);
}

TEST(FigureRecords, SeenFromTheFeetTheRaisedLegsSpreadAndClose) {
    // Lying on the back, legs up: spread, each ankle lies out beyond its hip, above it; brought
    // together, the ankles meet over the middle of the body, which stays on the floor.
    auto legs = solved(R"({"posture": "lying-back", "view": "end", "muscle": "adductors",
      "start": {"angles": {"hip": 35}}, "end": {"angles": {"hip": -9}}})");
    const auto& s = legs->solved.start.points, &e = legs->solved.end.points;
    EXPECT_GT(s.at("left-ankle").x, s.at("left-hip").x + 40);
    EXPECT_LT(s.at("right-ankle").x, s.at("right-hip").x - 40);
    EXPECT_GT(s.at("left-ankle").y, s.at("left-hip").y + 60);
    EXPECT_LT(std::abs(e.at("left-ankle").x - e.at("right-ankle").x), 8);
    EXPECT_NEAR(e.at("pelvis").x, s.at("pelvis").x, 0.01);
    double lowest = 1e9;
    for (const auto& shape : legs->solved.end.body) lowest = std::min({lowest, shape.a.y - shape.ra, shape.b.y - shape.rb});
    EXPECT_NEAR(lowest, 0, 0.5);
}

}  // namespace
}  // namespace bodyguide::testing
