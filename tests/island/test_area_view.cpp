/*
 * Checks which task objects an AreaView collects from its template and which of their two looks
 * each one takes for a given player record. The parameterized test builds an area, sets the
 * record, initializes the view and compares the objects named in the case. A separate test covers
 * the limit on collected objects, duplicate names and clearing the whole area.
 */
#include <gtest/gtest.h>

#include <map>

#include "IslandFixture.h"

using namespace Engine;
using Mivaro::AreaObject;
using Mivaro::AreaView;
using State = AreaObject::State;

namespace {

struct LookCase {
    const char* name;
    int recordArea, recordTask;
    int areaId;
    std::vector<IslandTest::TaskObjectStates> objects;
    // Can be smaller than the number of objects, since collecting stops at a gap in the numbering.
    int collected;
    // name → (active, shows result)
    std::map<std::string, std::pair<bool, bool>> expected;
};

class AreaViewLooks : public IslandTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(AreaViewLooks, EachTaskObjectTakesTheLookOfItsTask) {
    const LookCase& c = GetParam();
    RegisterArea(c.areaId, c.objects);
    // The record has to be set before Initialize, which is handed the stage.
    SetStage(c.recordArea, c.recordTask);
    MakeCanvas();
    GameObject* copy = Instantiate(Resources::LoadPrefab("Prefab/Area/area_" + std::to_string(c.areaId)));
    auto* view = copy->GetComponent<AreaView>();
    view->Initialize(c.areaId, Mivaro::UserData::Instance().stage);
    Step();
    EXPECT_EQ(int(view->AllObjects().size()), c.collected);
    for (auto& [name, want] : c.expected) {
        GameObject* g = Child(Child(copy, "Land"), name);
        // Ends the case here, as the checks below dereference the object.
        ASSERT_NE(g, nullptr) << name;
        EXPECT_EQ(g->activeSelf(), want.first) << name;
        EXPECT_EQ(g->GetComponent<AreaObject>()->ShowsResult(), want.second) << name;
    }
}

// The reverse of the usual object: there from the start and gone once task 1 is finished.
const IslandTest::TaskObjectStates kGone{"Task01", State::ON, State::OFF};

// A task counts as finished when its number is below the record's task in the same area. With the
// record at area 2, task 3, objects 0 to 2 show their result, while 3, the current task, still has
// its default. The two cases for kGone sit on either side of that edge: at task 1 it is still
// active, at task 2 it shows its result and is inactive.
INSTANTIATE_TEST_SUITE_P(
    Records, AreaViewLooks,
    ::testing::Values(
        LookCase{"NewRecordShowsEveryDefault", 1, 0, 1, {{"Task00"}, kGone, {"Task02"}}, 3,
                 {{"Task00", {false, false}}, {"Task01", {true, false}}, {"Task02", {false, false}}}},
        LookCase{"Area2Task3",
                 2, 3, 2, IslandTest::Tasks(6), 6,
                 {{"Task00", {true, true}}, {"Task01", {true, true}}, {"Task02", {true, true}},
                  {"Task03", {false, false}}, {"Task04", {false, false}}, {"Task05", {false, false}}}},
        // After the gap, Task03 is not collected and keeps the template's look.
        LookCase{"ObjectsZeroOneAndThreeOnly", 1, 4, 1, {{"Task00"}, {"Task01"}, {"Task03", State::OFF, State::ON, true}},
                 2, {{"Task00", {true, true}}, {"Task01", {true, true}}, {"Task03", {true, false}}}},
        LookCase{"DefaultOnResultOffBeforeItsTask", 1, 1, 1, {{"Task00"}, kGone}, 2,
                 {{"Task01", {true, false}}}},
        LookCase{"DefaultOnResultOffAfterItsTask", 1, 2, 1, {{"Task00"}, kGone}, 2,
                 {{"Task01", {false, true}}}},
        // An earlier area's record: area 3 is not reached, nothing is finished there.
        LookCase{"LaterAreaThanTheRecord", 2, 5, 3, IslandTest::Tasks(3), 3,
                 {{"Task00", {false, false}}, {"Task02", {false, false}}}}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return info.param.name; });

TEST_F(IslandTest, AtMost500TaskObjectsAreCollectedAndALaterNameWins) {
    // Names Task00 to Task500, one more than the view collects.
    std::vector<TaskObjectStates> objects = Tasks(501);
    objects.push_back({"Task007", State::OFF, State::ON});  // not the two-digit name: ignored
    objects.push_back({"Task07", State::ON, State::OFF});   // same name as an earlier one: replaces it
    RegisterArea(1, objects);
    SetStage(1, 0);
    MakeCanvas();
    GameObject* copy = Instantiate(Resources::LoadPrefab("Prefab/Area/area_1"));
    auto* view = copy->GetComponent<AreaView>();
    view->Initialize(1, Mivaro::UserData::Instance().stage);
    // Of the 503 objects, Task500 is past the limit, Task007 does not match and the second Task07
    // shares slot 7 with the first, which leaves 500.
    EXPECT_EQ(view->AllObjects().size(), 500u);
    EXPECT_EQ(view->ObjectFor(500), nullptr);
    EXPECT_EQ(view->ObjectFor(499)->gameObject()->name, "Task499");
    // The first Task07 has OFF as its default, so ON shows that the later one took the slot.
    EXPECT_EQ(view->ObjectFor(7)->defaultState(), State::ON);
    // No Step has run, so the look must be in place as soon as Initialize returns.
    EXPECT_TRUE(view->ObjectFor(7)->gameObject()->activeSelf());
    // SetAsAllCleared reaches every collected object, the replaced one too.
    view->SetAsAllCleared();
    for (AreaObject* o : view->AllObjects()) EXPECT_TRUE(o->ShowsResult()) << o->gameObject()->name;
    // Being cleared does not mean being visible: the result of this Task07 is OFF, that of Task06
    // is ON.
    EXPECT_FALSE(view->ObjectFor(7)->gameObject()->activeSelf());
    EXPECT_TRUE(view->ObjectFor(6)->gameObject()->activeSelf());
}

}  // namespace
