/*
 * Checks that JSON scene and prefab documents become live object trees, that broken documents are
 * refused as a whole, and that scenes activate, replace one another and unload when asked. The
 * fixture writes small documents to scratch content before a test body runs; the body loads them,
 * steps frames where the work is asynchronous, then inspects the resulting objects. Lifecycle
 * calls of the probe components land in the shared Journal, so it is emptied before each fixture
 * test and again before each refused load.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/routine/routine.h"
#include "tests/engine/probe_components.h"
#include "tests/support/harness.h"
#include "tests/support/scratch_content.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The tests share these documents, so a changed name, value or child here shifts expectations in
// several of them.
class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    // Canvas refers to itself and to its child Logo, which the text declares only later, so
    // references cannot be settled while the components are being read in order.
    content.Write("scenes/Menu.json", R"({
      "scene": "Menu",
      "objects": [
        { "name": "Canvas", "layer": "UI", "components": [
            { "type": "Probe", "value": 7 },
            { "type": "Linker", "target": { "ref": "Canvas/Logo" }, "probe": { "ref": "Canvas" },
              "anchor": { "ref": "Canvas/Logo" }, "ratio": [16, 9],
              "probes": [ { "ref": "Canvas" }, null ] } ],
          "children": [ { "name": "Logo", "active": false, "tag": "Brand",
                          "components": [ { "type": "Probe", "label": "logo" } ] } ] } ] })");
    // There is no "scene" key here, yet the tests find the scene as "Hud": the name then comes
    // from the requested document.
    content.Write("scenes/Hud.json", R"({ "objects": [ { "name": "Bar",
        "components": [ { "type": "Probe" } ] } ] })");
    // Big is an instance of Fx/Spark with two extra children: Tail goes under its root, Page goes
    // under the template's inner Core because of "into". Eye points at Big/Core, which exists only
    // once the template has been instantiated, and at the template itself.
    content.Write("scenes/Stage.json", R"({ "objects": [ { "name": "Ground" },
        { "name": "Big", "prefab": "Fx/Spark", "position": [5, 0], "children": [ { "name": "Tail" },
                                                                    { "name": "Page", "into": "Core" } ] },
        { "name": "Eye", "components": [ { "type": "Linker", "probe": { "ref": "Big/Core" },
                                           "target": { "prefab": "Fx/Spark" } } ] } ] })");
    // The inner reference is written with the template's own root name, "Spark/Core". A copy has
    // to be re-pointed to its own Core, whatever name the copy gets.
    content.Write("prefabs/Fx/Spark.json", R"({ "object": { "name": "Spark",
        "components": [ { "type": "Probe", "value": 3 },
                        { "type": "Linker", "probe": { "ref": "Spark/Core" } } ],
        "children": [ { "name": "Core", "components": [ { "type": "Probe" } ] } ] } })");
  }

  // Members are built in declaration order and destroyed in reverse, so the scratch content is
  // there before the harness and outlasts it.
  kx::test::ScratchContent content;
  kx::test::Harness h;
};

TEST_F(Scenes, DocumentSetsFieldsAndResolvesReferencesBeforeAwake) {
  ASSERT_TRUE(h.LoadScene("Menu"));
  kx::GameObject* canvas = h.Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  // The document names the layer and the object stores its number: "UI" becomes 5.
  EXPECT_EQ(canvas->layer(), 5);
  auto* linker = canvas->GetComponent<Linker>();
  ASSERT_NE(linker, nullptr);
  // Taken during Awake, so "Logo" shows that the target was already set by then.
  EXPECT_EQ(linker->seenInAwake, "Logo");
  // The document gives only the object path "Canvas"; the type of the field decides that its Probe
  // is meant.
  EXPECT_EQ(linker->probe.Get(), canvas->GetComponent<Probe>());
  EXPECT_EQ(linker->probe->value, 7);
  EXPECT_EQ(linker->anchor->gameObject(), h.Find("Canvas/Logo"));
  EXPECT_EQ(linker->ratio, kx::Vector2(16, 9));
  ASSERT_EQ(linker->probes.size(), 2u);
  // A null in a list keeps its slot: two entries in the document give size 2 with an empty second
  // reference.
  EXPECT_EQ(linker->probes[1], nullptr);
  // The inactive child is built but not awake.
  EXPECT_FALSE(h.Find("Canvas/Logo")->activeSelf());
  // ElementsAre wants exactly these entries in this order, so a wake-up of Logo's Probe would fail
  // here too.
  EXPECT_THAT(Journal(), ElementsAre("Canvas.Awake", "Canvas.OnEnable"));
}

// One refused document: name labels the failure trace, text is the whole file, and error is the
// part that the last log line must contain.
struct BadDocument {
  const char* name;
  const char* text;
  const char* error;
};

TEST_F(Scenes, BrokenDocumentsAreRefusedWithFileAndJsonPath) {
  // Paths in the messages count from zero: /objects/0/components/1/target is the target of the
  // first object's second component. In an override, "path" starts below the instance root, so ""
  // is the root and "Core" its child, while a "ref" inside the same override starts from the
  // document's roots, as in "S/Gone".
  const BadDocument cases[] = {
      {"broken reference",
       R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "Probe" },
            { "type": "Linker", "target": { "ref": "Canvas/Missing" } } ] } ] })",
       "scenes/Bad.json: /objects/0/components/1/target: no object at \"Canvas/Missing\" in this "
       "document"},
      {"reference to a missing component",
       R"({ "objects": [ { "name": "A", "components": [
            { "type": "Linker", "probe": { "ref": "A" } } ] } ] })",
       "scenes/Bad.json: /objects/0/components/0/probe: \"A\" has no Probe"},
      {"unknown component type",
       R"({ "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })",
       "scenes/Bad.json: /objects/0/components/0/type: unknown component type \"Nope\""},
      {"unknown field",
       R"({ "objects": [ { "children": [ { "components": [ { "type": "Probe", "valu": 1 } ] } ] } ] })",
       "scenes/Bad.json: /objects/0/children/0/components/0/valu: unknown field \"valu\" of Probe"},
      {"wrong value type",
       R"({ "objects": [ { "components": [ { "type": "Probe", "value": "seven" } ] } ] })",
       "scenes/Bad.json: /objects/0/components/0/value: type must be number, but is string"},
      {"unknown object key", R"({ "objects": [ { "nmae": "A" } ] })",
       "scenes/Bad.json: /objects/0/nmae: unknown key"},
      {"unknown layer", R"({ "objects": [ { "layer": "Nowhere" } ] })",
       "scenes/Bad.json: /objects/0/layer: unknown layer \"Nowhere\""},
      {"child into a missing inner object",
       R"({ "objects": [ { "name": "A", "children": [ { "name": "B", "into": "Gone" } ] } ] })",
       "scenes/Bad.json: /objects/0/children/0/into: no object at \"Gone\""},
      {"missing template", R"({ "objects": [ { "prefab": "Fx/None" } ] })",
       "scenes/Bad.json: /objects/0/prefab: template \"Fx/None\" not loaded"},
      {"not JSON", "{ objects", "scenes/Bad.json: not valid JSON"},
      {"number beyond a double", R"({ "objects": [ { "name": "A", "position": [1, 1e999] } ] })",
       "scenes/Bad.json: /objects/0/position/1: not valid JSON: number overflow parsing '1e999'"},
      {"unknown field of a record",
       R"({ "objects": [ { "components": [ { "type": "RowHolder",
            "rows": [ { "spawnTimer": 1 }, { "spwanTimer": 2 } ] } ] } ] })",
       "scenes/Bad.json: /objects/0/components/0/rows/1/spwanTimer: unknown field"},
      {"broken reference in a record",
       R"({ "objects": [ { "name": "S", "components": [ { "type": "RowHolder",
            "rows": [ { "points": [ { "ref": "S" }, { "ref": "S/Gone" } ] } ] } ] } ] })",
       "scenes/Bad.json: /objects/0/components/0/rows/0/points/1: no object at \"S/Gone\""},
      {"overrides on an object that is no template instance",
       R"({ "objects": [ { "name": "A", "overrides": [] } ] })",
       "scenes/Bad.json: /objects/0/overrides: overrides need a template instance"},
      {"override of a missing inner object",
       R"({ "objects": [ { "prefab": "Fx/Spark", "overrides": [
            { "path": "Gone", "type": "Probe", "value": 1 } ] } ] })",
       "scenes/Bad.json: /objects/0/overrides/0/path: no object at \"Gone\""},
      {"override of the document's own child (only the template's objects count)",
       R"({ "objects": [ { "prefab": "Fx/Spark", "children": [ { "name": "Tail" } ],
            "overrides": [ { "path": "Tail", "type": "Probe" } ] } ] })",
       "scenes/Bad.json: /objects/0/overrides/0/path: no object at \"Tail\""},
      {"override of a component the object lacks",
       R"({ "objects": [ { "prefab": "Fx/Spark", "overrides": [
            { "path": "Core", "type": "Linker" } ] } ] })",
       "scenes/Bad.json: /objects/0/overrides/0/type: \"Core\" has no Linker"},
      {"override of an unknown component type",
       R"({ "objects": [ { "prefab": "Fx/Spark", "overrides": [ { "path": "", "type": "Nope" } ] } ] })",
       "scenes/Bad.json: /objects/0/overrides/0/type: unknown component type \"Nope\""},
      {"override of an unknown field",
       R"({ "objects": [ { "prefab": "Fx/Spark", "overrides": [
            { "path": "Core", "type": "Probe", "valu": 1 } ] } ] })",
       "scenes/Bad.json: /objects/0/overrides/0/valu: unknown field \"valu\" of Probe"},
      {"override with a broken reference",
       R"({ "objects": [ { "name": "S", "prefab": "Fx/Spark", "overrides": [
            { "path": "", "type": "Linker", "target": { "ref": "S/Gone" } } ] } ] })",
       "scenes/Bad.json: /objects/0/overrides/0/target: no object at \"S/Gone\""},
  };
  for (const BadDocument& c : cases) {
    SCOPED_TRACE(c.name);
    h.ExpectError(c.error);
    // Each case overwrites the same file, so the load has to read the text anew rather than reuse
    // an earlier result for "Bad".
    content.Write("scenes/Bad.json", c.text);
    kx::Debug::ClearRecent();
    Journal().clear();
    EXPECT_FALSE(h.LoadScene("Bad", kx::LoadSceneMode::Additive));
    // Fatal on purpose: back() on an empty container in the next line would be undefined.
    ASSERT_FALSE(h.LogLines().empty());
    EXPECT_THAT(h.LogLines().back(), HasSubstr(c.error));
    EXPECT_FALSE(kx::SceneManager::IsLoaded("Bad"));
    EXPECT_TRUE(Journal().empty());  // nothing of it woke up
  }
  // This document was never written, which gives a different message from a file that exists but
  // does not parse.
  h.ExpectError("scenes/Absent.json: no such document");
  EXPECT_FALSE(h.LoadScene("Absent"));
  EXPECT_THAT(h.LogLines().back(), HasSubstr("scenes/Absent.json: no such document"));
}

// Samples the progress of a held load once per frame. Both pointers are written to after
// suspensions, so their targets must live until the routine has finished.
kx::Routine HeldLoad(std::shared_ptr<kx::AsyncOperation>* out, std::vector<float>* seen) {
  auto op = kx::SceneManager::LoadSceneAsync("Hud", kx::LoadSceneMode::Additive);
  *out = op;
  // Cleared before the first suspension, so no frame can pass in which the scene would activate by
  // itself.
  op->allowSceneActivation = false;
  // Progress must reach 0.9f itself while held; a value just below it would keep the loop running
  // and the release further down would never come.
  while (op->progress() < 0.9f) {
    seen->push_back(op->progress());
    co_await kx::NextFrame{};
  }
  seen->push_back(op->progress());
  co_await kx::NextFrame{};
  seen->push_back(op->progress());  // still held
  // From here the scene may activate; the wait on the operation then resumes once it is done, and
  // the last sample reads 1.
  op->allowSceneActivation = true;
  co_await op;
  seen->push_back(op->progress());
}

// The routine runs on a Probe in Menu, so the load has to be additive: a single load would replace
// Menu and destroy the routine's host.
TEST_F(Scenes, HeldActivationStopsAtNinetyPercentUntilAllowed) {
  ASSERT_TRUE(h.LoadScene("Menu"));
  std::shared_ptr<kx::AsyncOperation> op;
  std::vector<float> seen;
  h.Find("Canvas")->GetComponent<Probe>()->StartRoutine(HeldLoad(&op, &seen));
  // The routine samples 0 as it starts, 0 in frame 1 and 0.9 in frame 2, so the load is built but
  // still held at this point.
  h.Step(2);
  EXPECT_FALSE(kx::SceneManager::IsLoaded("Hud"));
  EXPECT_EQ(h.Find("Bar"), nullptr);  // built but not reachable before activation
  // Frame 3 takes the second 0.9 sample and releases the hold; the remaining frames leave room for
  // activation and the final sample.
  h.Step(3);
  EXPECT_TRUE(kx::SceneManager::IsLoaded("Hud"));
  EXPECT_TRUE(op->isDone());
  // Asked between frames: built at the end of frame 1, so frame 1 still reads 0.
  EXPECT_THAT(seen, ElementsAre(0.0f, 0.0f, 0.9f, 0.9f, 1.0f));
  EXPECT_EQ(kx::SceneManager::GetActiveScene()->name(), "Menu");  // additive keeps the active one
}

TEST_F(Scenes, SingleLoadReplacesEverythingButTheKeptScene) {
  ASSERT_TRUE(h.LoadScene("Menu"));
  ASSERT_TRUE(h.LoadScene("Hud", kx::LoadSceneMode::Additive));
  kx::GameObject* canvas = h.Find("Canvas");
  kx::Object::DontDestroyOnLoad(canvas->transform()->Find("Logo"));  // moves its root
  // A Ref rather than a raw pointer, because Bar is destroyed below and the Ref then compares
  // equal to null. The raw canvas pointer stays usable since its object is kept.
  kx::Ref<kx::GameObject> bar = h.Find("Bar");
  // Menu still counts although its only root has moved out, and the kept scene is not counted:
  // Menu and Hud make 2.
  EXPECT_EQ(kx::SceneManager::sceneCount(), 2u);

  std::vector<std::string> loaded;
  // The listener captures a local by reference, so it has to be removed before this test returns.
  const int listener = kx::SceneManager::AddSceneLoadedListener(
      [&](kx::Scene& scene, kx::LoadSceneMode) { loaded.push_back(scene.name()); });
  // Without a mode the load replaces the loaded scenes. Nothing is finished until a frame has been
  // stepped.
  auto op = kx::SceneManager::LoadSceneAsync("Stage");
  EXPECT_FALSE(op->isDone());
  h.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_THAT(loaded, ElementsAre("Stage"));
  kx::SceneManager::RemoveSceneLoadedListener(listener);
  EXPECT_EQ(kx::SceneManager::sceneCount(), 1u);
  EXPECT_EQ(kx::SceneManager::GetActiveScene()->name(), "Stage");
  EXPECT_EQ(bar, nullptr);
  EXPECT_EQ(h.Find("Canvas"), canvas);
  EXPECT_EQ(canvas->scene(), kx::SceneManager::KeptScene());
  EXPECT_THAT(Journal(), ::testing::Contains("Bar.OnDestroy"));

  // An object made from a template takes the document's name, pose and extra children (also
  // into its inner objects), and other objects of the document can point into it.
  kx::GameObject* big = h.Find("Big");
  ASSERT_NE(big, nullptr);
  // The value comes from the template, since the scene document sets none for Big.
  EXPECT_EQ(big->GetComponent<Probe>()->value, 3);
  EXPECT_FLOAT_EQ(big->transform()->position().x, 5.0f);
  EXPECT_NE(big->transform()->Find("Tail"), nullptr);
  EXPECT_NE(big->transform()->Find("Core/Page"), nullptr);  // placed into the instance
  auto* eye = h.Find("Eye")->GetComponent<Linker>();
  // The path uses the document's name for the instance, "Big/Core", not the template's
  // "Spark/Core".
  EXPECT_EQ(eye->probe->gameObject(), h.Find("Big/Core"));
  EXPECT_EQ(big->GetComponent<Linker>()->probe.Get(), eye->probe.Get());  // re-pointed copy
  ASSERT_NE(eye->target, nullptr);
  EXPECT_FALSE(eye->target->activeInHierarchy());  // the template itself never wakes
  EXPECT_EQ(kx::Object::Instantiate(eye->target.Get())->name(), "Spark(Clone)");

  auto unload = kx::SceneManager::UnloadSceneAsync("Stage");
  h.Step();
  EXPECT_TRUE(unload->isDone());
  EXPECT_FALSE(kx::SceneManager::IsLoaded("Stage"));
  h.ExpectError("Unload of scene \"Stage\" refused: it is not loaded");
  // A refused unload still completes, so code waiting for it does not hang; the failure shows in
  // error().
  auto again = kx::SceneManager::UnloadSceneAsync("Stage");
  h.Step();
  EXPECT_TRUE(again->isDone());
  EXPECT_FALSE(again->error().empty());
}

// Two instances of one template sit side by side, so a write that leaked into the template or its
// sibling would show up in Plain or in a fresh clone.
TEST_F(Scenes, OverridesSetFieldsOfTheInstancesOwnObjectsOnly) {
  content.Write("scenes/Tuned.json", R"({ "objects": [ { "name": "Ground" },
      { "name": "Big", "prefab": "Fx/Spark", "overrides": [
          { "path": "Core", "type": "Probe", "value": 9, "label": "core", "enabled": false },
          { "path": "", "type": "Linker", "target": { "ref": "Ground" } } ] },
      { "name": "Plain", "prefab": "Fx/Spark" } ] })");
  ASSERT_TRUE(h.LoadScene("Tuned"));
  kx::GameObject* big = h.Find("Big");
  ASSERT_NE(big, nullptr);
  auto* core = h.Find("Big/Core")->GetComponent<Probe>();
  EXPECT_EQ(core->value, 9);
  EXPECT_EQ(core->label, "core");
  // "enabled" is accepted among the fields of an override and switches off the component, not its
  // object.
  EXPECT_FALSE(core->enabled());
  EXPECT_EQ(big->GetComponent<Probe>()->value, 3);  // the root's own Probe is untouched
  auto* linker = big->GetComponent<Linker>();
  EXPECT_EQ(linker->target.Get(), h.Find("Ground"));  // a reference resolves in the scene
  EXPECT_EQ(linker->probe.Get(), core);               // the template's own reference stays
  // The template and its other instances keep their values.
  auto* plain = h.Find("Plain/Core")->GetComponent<Probe>();
  // The template gives Core's Probe no value, so these checks only rule out the overriding 9
  // instead of repeating the default.
  EXPECT_NE(plain->value, 9);
  EXPECT_TRUE(plain->enabled());
  EXPECT_NE(kx::Object::Instantiate("Fx/Spark")
                ->transform()
                ->Find("Core")
                ->gameObject()
                ->GetComponent<Probe>()
                ->value,
            9);
}

TEST_F(Scenes, InstantiateClonesATemplateWithItsInnerReferences) {
  // A backslash in the template name works as a separator, so this finds the same template as
  // "Fx/Spark".
  kx::GameObject* a = kx::Object::Instantiate("Fx\\Spark", {1.0f, 2.0f, 0.0f}, 0.0f);
  kx::GameObject* b = kx::Object::Instantiate("Fx/Spark");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->name(), "Spark(Clone)");
  EXPECT_EQ(a->GetComponent<Probe>()->value, 3);
  auto* linker = a->GetComponent<Linker>();
  EXPECT_EQ(linker->probe->gameObject(), a->transform()->Find("Core")->gameObject());
  // Each clone points to its own Core; a shared pointer here would let one instance change the
  // other.
  EXPECT_NE(linker->probe.Get(), b->GetComponent<Linker>()->probe.Get());
  EXPECT_FLOAT_EQ(a->transform()->position().y, 2.0f);
  EXPECT_THAT(Journal(), ::testing::Contains("Core.Awake"));

  // A live object clones the same way, and a component clone answers with its counterpart.
  kx::Ref<Probe> source = a->GetComponent<Probe>();
  // Passing a component clones its whole object and returns the matching component on the copy,
  // hence a different gameObject with the same value 3.
  Probe* copy = kx::Object::Instantiate(source);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->gameObject(), a);
  EXPECT_EQ(copy->value, 3);
  h.ExpectError("prefabs/Fx/None.json: no such document");
  // A missing template gives null plus a logged error, so callers have to check the result.
  EXPECT_EQ(kx::Object::Instantiate("Fx/None"), nullptr);
}

TEST_F(Scenes, RecordsInFieldsAreReadFieldByFieldAndClonedWithTheirReferences) {
  // The first row sets only references and the second only spawnTimer, so each shows what happens
  // to the keys it leaves out.
  content.Write("prefabs/Spawner.json", R"({ "object": { "name": "Spawner",
      "components": [ { "type": "RowHolder", "rows": [
          { "objPoint": { "ref": "Spawner/P1" }, "points": [ { "ref": "Spawner/P1" } ] },
          { "spawnTimer": 2.5 } ] } ],
      "children": [ { "name": "P1" } ] } })");
  kx::GameObject* spawner = kx::Object::Instantiate("Spawner");
  ASSERT_NE(spawner, nullptr);
  // Refers into the component itself, so it is valid only while the spawner lives.
  const auto& rows = spawner->GetComponent<RowHolder>()->rows;
  ASSERT_EQ(rows.size(), 2u);
  kx::GameObject* p1 = spawner->transform()->Find("P1")->gameObject();
  EXPECT_EQ(rows[0].objPoint.Get(), p1);  // the clone's own child, not the template's
  EXPECT_EQ(rows[0].points[0].Get(), p1);
  EXPECT_FLOAT_EQ(rows[0].spawnTimer, 10.0f);  // missing keys keep their defaults
  EXPECT_FLOAT_EQ(rows[1].spawnTimer, 2.5f);
  EXPECT_EQ(rows[1].objPoint, nullptr);
}

// Uses no fixture, so no scratch documents are written and Start has to come from the content the
// harness finds by itself. It must still be loaded after three frames.
TEST(StartScene, ShippedStartSceneLoads) {
  kx::test::Harness h;
  EXPECT_TRUE(h.LoadScene("Start"));
  h.Step(3);
  EXPECT_TRUE(kx::SceneManager::IsLoaded("Start"));
}

}  // namespace
