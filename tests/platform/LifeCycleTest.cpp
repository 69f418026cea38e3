// Component life cycle and the scene tree: call order, activation, deferred destruction, lookups,
// creation by type name, templates and world transforms.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "EngineFixture.h"
#include "platform/ComponentRegistry.h"
#include "platform/Physics.h"

namespace PlatformTest {
namespace {

// Recorder components append entries such as "a:Awake" to a shared journal, and the tests compare
// it after building objects and stepping frames. Most tests follow the same path: set up the
// scene, run a frame to get Start out of the way, clear or mark the journal, act, then check the
// new entries. Scripted components run a test's own code from inside a callback, which is how
// changes in the middle of a frame are produced. Lookup tests share one fixed tree with active and
// inactive branches, and the last groups cover creation by type name, template copies and
// transforms.
class LifeCycleTest : public EngineFixture {
protected:
    Recorder& Record(Platform::GameObject& object, const std::string& label) {
        return object.AddComponent<Recorder>(&journal, label);
    }
};

TEST_F(LifeCycleTest, AwakeAndOnEnableAtOnceThenStartOnceBeforeTheFirstUpdate) {
    auto& object = Object("object");
    Record(object, "a");
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable"}));
    Frames(1);
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update"}));
    // Remembers the journal's length so that the next check sees just the entries added after it;
    // Start must not be among them.
    const auto mark = journal.size();
    Frames(2);
    EXPECT_EQ(Since(mark), (Journal{"a:Update", "a:Update"}));
}

TEST_F(LifeCycleTest, EveryStartRunsBeforeAnyUpdateOfTheFrame) {
    Record(Object("first"), "a");
    Record(Object("second"), "b");
    journal.clear();
    Frames(1);
    // Start runs as a pass of its own over both objects; a single pass would give a:Start,
    // a:Update, b:Start, b:Update.
    EXPECT_EQ(journal, (Journal{"a:Start", "b:Start", "a:Update", "b:Update"}));
}

TEST_F(LifeCycleTest, UpdatesRunInCreationOrderOfTheComponentsNotOfTheTree) {
    auto& parent = Object("parent");
    auto& child = Object("child", &parent);
    auto& other = Object("other");
    // The components are added in an order that matches neither the tree nor the order of the
    // objects: walking the tree would put c3 on the parent before c2 on its child.
    Record(other, "c1");
    Record(child, "c2");
    Record(parent, "c3");
    Record(other, "c4");
    // The first frame uses up the Start calls, so the one compared below holds updates alone.
    Frames(1);
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (Journal{"c1:Update", "c2:Update", "c3:Update", "c4:Update"}));
}

TEST_F(LifeCycleTest, ComponentAddedDuringUpdateStartsOnTheNextFrame) {
    auto& spawner = Object("spawner").AddComponent<Scripted>();
    auto& target = Object("target");
    // done lives inside the stored lambda and keeps its value between frames, so the component is
    // added once although this runs on each update.
    spawner.onUpdate = [&, done = false](Scripted&) mutable {
        if (!done) Record(target, "late");
        done = true;
    };
    Frames(1);
    // Awake and OnEnable run inside AddComponent, even in the middle of an update, while Start and
    // Update wait for the next frame.
    EXPECT_EQ(journal, (Journal{"late:Awake", "late:OnEnable"}));
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (Journal{"late:Start", "late:Update"}));
}

TEST_F(LifeCycleTest, SwitchingOffDisablesTheSubtreeAndSwitchingOnDoesNotWakeOrStartAgain) {
    auto& parent = Object("parent");
    auto& child = Object("child", &parent);
    // Switched off by itself, not through its parent, so its recorder should leave no "h" entry
    // anywhere in this test.
    auto& hidden = Object("hidden", &parent, false);
    Record(parent, "p");
    Record(child, "c");
    Record(hidden, "h");
    Frames(1);
    journal.clear();

    parent.SetActive(false);
    EXPECT_EQ(journal, (Journal{"p:OnDisable", "c:OnDisable"}));
    // activeSelf is the object's own switch and stays on; activeInHierarchy also depends on the
    // parents. That difference lets the child come back with the parent while "hidden" does not.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    Frames(2);
    EXPECT_EQ(journal.size(), 2u) << "no Update while switched off";

    journal.clear();
    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"p:OnEnable", "c:OnEnable"})) << "the switched-off child stays asleep";
    Frames(1);
    // Skips the two OnEnable entries. A repeated Start would show up here, ahead of the updates.
    EXPECT_EQ(Since(2), (Journal{"p:Update", "c:Update"}));
}

TEST_F(LifeCycleTest, ComponentOnAnInactiveObjectWakesWhenTheObjectFirstBecomesActive) {
    auto& object = Object("object", nullptr, false);
    Record(object, "a");
    Frames(2);
    // Two frames pass without an entry: on an inactive object even Awake is put off until the
    // object is first switched on.
    EXPECT_TRUE(journal.empty());
    object.SetActive(true);
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable"}));
    Frames(1);
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update"}));
}

TEST_F(LifeCycleTest, DisablingAComponentStopsItsUpdatesButNotItsObject) {
    auto& object = Object("object");
    auto& a = Record(object, "a");
    Record(object, "b");
    Frames(1);
    journal.clear();
    a.SetEnabled(false);
    EXPECT_EQ(journal, (Journal{"a:OnDisable"}));
    Frames(1);
    EXPECT_EQ(journal, (Journal{"a:OnDisable", "b:Update"}));
    a.SetEnabled(true);
    Frames(1);
    // Skips the OnDisable of "a" and the update of "b" from before. Component "a" still updates
    // ahead of "b", so switching it off and on does not cost it its place in the order.
    EXPECT_EQ(Since(2), (Journal{"a:OnEnable", "a:Update", "b:Update"}));
}

TEST_F(LifeCycleTest, ComponentDisabledBeforeItsObjectWakesIsAwokenButNeitherEnabledNorStarted) {
    auto& object = Object("object", nullptr, false);
    auto& a = Record(object, "a");
    a.SetEnabled(false);
    object.SetActive(true);
    Frames(1);
    // Awake depends on the object being active, whereas OnEnable and Start also need the component
    // to be enabled. They follow once SetEnabled(true) has been called, without a second Awake.
    EXPECT_EQ(journal, (Journal{"a:Awake"}));
    a.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update"}));
}

TEST_F(LifeCycleTest, DestroyingAnObjectWaitsForTheEndOfTheFrame) {
    auto& killer = Object("killer").AddComponent<Scripted>();
    auto& victim = Object("victim");
    Record(victim, "v");
    Record(Object("child", &victim), "child");
    auto& watcher = Object("watcher").AddComponent<Scripted>();
    bool foundDuringFrame = false;
    Frames(1);
    // The killer was added before the watcher and so updates first; the watcher's lookup comes
    // after the Destroy call in the same frame and must still find the victim.
    killer.onUpdate = [&](Scripted&) { scene().Destroy(victim); };
    watcher.onUpdate = [&](Scripted&) { foundDuringFrame = scene().Find("victim") != nullptr; };
    journal.clear();
    Frames(1);
    EXPECT_TRUE(foundDuringFrame);
    // Both recorders still get their update in the frame that destroys them. The whole subtree is
    // then disabled, parent first, before the first OnDestroy runs.
    EXPECT_EQ(journal, (Journal{"v:Update", "child:Update", "v:OnDisable", "child:OnDisable", "v:OnDestroy",
                                "child:OnDestroy"}));
    EXPECT_EQ(scene().Find("victim", true), nullptr);
    // The callback holds a reference to the victim, which no longer exists, so it must be removed
    // before another frame runs.
    killer.onUpdate = nullptr;
    Frames(1);
    EXPECT_EQ(journal.size(), 6u);
}

TEST_F(LifeCycleTest, RemovedComponentIsHiddenFromLookupsAtOnceAndDestroyedAtTheEndOfTheFrame) {
    auto& object = Object("object");
    auto& a = Record(object, "a");
    Record(object, "b");
    Frames(1);
    journal.clear();
    object.RemoveComponent(a);
    // The lookup leaves the component out at once, although its OnDisable and OnDestroy have not
    // run yet.
    EXPECT_EQ(object.GetComponents<Recorder>().size(), 1u);
    EXPECT_TRUE(journal.empty());
    Frames(1);
    // The removed component gets no further update, and its closing calls come after the updates
    // of the frame.
    EXPECT_EQ(journal, (Journal{"b:Update", "a:OnDisable", "a:OnDestroy"}));
    EXPECT_EQ(object.components().size(), 1u);
}

// OnDestroy may ask to destroy more: parts of the subtree that is going, or things elsewhere.
TEST_F(LifeCycleTest, OnDestroyThatDestroysInsideTheDyingSubtreeIsSafe) {
    auto& parent = Object("parent");
    auto& child = Object("child", &parent);
    auto& grandchild = Object("grandchild", &child);
    auto& grandchildPart = Record(grandchild, "g");
    auto& elsewhere = Object("elsewhere");
    Record(elsewhere, "e");
    auto& parentPart = parent.AddComponent<Scripted>();
    // Runs while the parent is being destroyed. It asks again for a child and a component that are
    // already going with it, and for one object outside the subtree.
    parentPart.onDestroy = [&](Scripted&) {
        scene().Destroy(child);
        scene().Destroy(grandchildPart);
        scene().Destroy(elsewhere);
    };
    Frames(1);
    journal.clear();
    scene().Destroy(parent);
    Frames(1);
    EXPECT_EQ(scene().Find("parent", true), nullptr);
    // The request made from within OnDestroy is carried out in the same frame, not left for the
    // next one.
    EXPECT_EQ(scene().Find("elsewhere", true), nullptr);
    // The grandchild's component is reached both through the subtree and by the direct request,
    // yet OnDestroy must run once.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "g:OnDestroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "e:OnDestroy"), 1);
    // Runs one more frame, so that a leftover reference to a destroyed object would have a chance
    // to do harm.
    Frames(1);
}

// --- lookups ---

class Marker : public Platform::Component {};

// Places one Marker under an inactive object and one under active objects. The inactive one comes
// first in depth-first order, so a search that wrongly includes it returns a different pointer.
class LookupTest : public EngineFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the objects below are created in the scene it
        // prepares.
        EngineFixture::SetUp();
        // top ─ a(active) ─ a1(inactive) ─ a1x
        //     └ b(active)
        auto& top = Object("top");
        auto& a = Object("a", &top);
        auto& a1 = Object("a1", &a, false);
        auto& a1x = Object("a1x", &a1);
        auto& b = Object("b", &top);
        inactiveMarker = &a1x.AddComponent<Marker>();
        activeMarker = &b.AddComponent<Marker>();
        topObject = &top;
    }
    Marker* inactiveMarker = nullptr;
    Marker* activeMarker = nullptr;
    Platform::GameObject* topObject = nullptr;
};

TEST_F(LookupTest, ChildrenAreSearchedDepthFirstAndInactiveOnesOnlyWhenAsked) {
    EXPECT_EQ(topObject->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(topObject->GetComponentInChildren<Marker>(), activeMarker);
    // Depth first, the search passes through a, a1 and a1x before it gets to b, so the inactive
    // marker is found first once inactive objects count.
    EXPECT_EQ(topObject->GetComponentInChildren<Marker>(true), inactiveMarker);
    EXPECT_EQ(topObject->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(topObject->GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{inactiveMarker, activeMarker}));
    EXPECT_EQ(scene().FindObjectOfType<Marker>(), activeMarker);
    EXPECT_EQ(scene().FindObjectsOfType<Marker>(true).size(), 2u);
    EXPECT_EQ(activeMarker->GetComponent<Marker>(), activeMarker);
    EXPECT_EQ(topObject->GetComponentInChildren<Platform::SphereCollider>(true), nullptr);
}

TEST_F(LookupTest, InactiveObjectSearchedFromItselfFindsNothingUnlessAsked) {
    auto& inactive = inactiveMarker->gameObject();
    // a1x is itself switched on but lies under the inactive a1. Starting the search at the object
    // makes no exception for it.
    EXPECT_EQ(inactive.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(inactive.GetComponentInChildren<Marker>(true), inactiveMarker);
}

struct FindCase {
    const char* query;
    bool includeInactive;
    const char* expected;  // null: nothing found
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << '"' << c.query << "\" inactive=" << c.includeInactive; }

// LookupTest already derives from the GoogleTest base class, so just the parameter interface is
// added; TestWithParam would bring in that base a second time.
class SceneFindTest : public LookupTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(SceneFindTest, FindsByNameOrPath) {
    const Platform::GameObject* found = scene().Find(GetParam().query, GetParam().includeInactive);
    if (!GetParam().expected) {
        EXPECT_EQ(found, nullptr);
        return;
    }
    // Stops the test here on null, because the next line reads through the pointer.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, GetParam().expected);
}

// A plain name is found at any depth, as "a1x" shows, but a path has to begin at a root: "a/a1"
// finds nothing even with inactive objects included, while "top/a/a1/a1x" does. Case matters, and
// an empty query matches nothing.
INSTANTIATE_TEST_SUITE_P(Queries, SceneFindTest,
                         ::testing::Values(FindCase{"b", false, "b"}, FindCase{"a1x", false, nullptr},
                                           FindCase{"a1x", true, "a1x"}, FindCase{"a1", false, nullptr},
                                           FindCase{"top/a", false, "a"}, FindCase{"top/a/a1/a1x", true, "a1x"},
                                           FindCase{"top/a/a1/a1x", false, nullptr}, FindCase{"a/a1", true, nullptr},
                                           FindCase{"top/missing", false, nullptr}, FindCase{"", false, nullptr},
                                           FindCase{"B", false, nullptr}));

TEST_F(LookupTest, TransformFindsDirectChildrenOnlyAndKeepsSiblingOrder) {
    auto& top = topObject->transform();
    ASSERT_EQ(top.childCount(), 2);
    EXPECT_EQ(top.GetChild(0)->gameObject().name, "a");
    // An index past the last child gives null, so callers can test for it instead of checking the
    // count first.
    EXPECT_EQ(top.GetChild(2), nullptr);
    EXPECT_NE(top.Find("b"), nullptr);
    EXPECT_EQ(top.Find("a1"), nullptr);
    // Moving b to the front pushes a from index 0 to 1; no sibling is lost or replaced.
    top.Find("b")->SetSiblingIndex(0);
    EXPECT_EQ(top.GetChild(0)->gameObject().name, "b");
    EXPECT_EQ(top.Find("a")->GetSiblingIndex(), 1);
}

// --- creation by type name and templates ---

TEST_F(LifeCycleTest, ComponentAddedByRegisteredTypeNameIsAwokeAndUnknownNamesGiveNull) {
    engine->components().Register<Recorder>("Recorder");
    auto& object = Object("object");
    Platform::Component* added = object.AddComponent("Recorder");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(object.GetComponent<Recorder>(), added);
    EXPECT_TRUE(added->isActiveAndEnabled());
    // Type names are matched with case, and a refused name adds nothing, as the final count of one
    // component confirms.
    EXPECT_EQ(object.AddComponent("recorder"), nullptr);
    EXPECT_EQ(object.AddComponent("Missing"), nullptr);
    EXPECT_EQ(object.AddComponent(""), nullptr);
    EXPECT_EQ(object.components().size(), 1u);
}

// Looks up a sibling when it wakes, as scene components commonly do.
class NeedsSibling : public Platform::Component {
public:
    Recorder* foundInAwake = nullptr;

protected:
    // Finds the Recorder only if it has been added by the time this runs, so the result tells
    // whether waking waited for the whole object.
    void Awake() override { foundInAwake = GetComponent<Recorder>(); }
};

TEST_F(LifeCycleTest, TemplateCopyWakesItsComponentsOnlyOnceAllOfThemExist) {
    const Platform::Prefab card{"Card", [this](Platform::GameObject& root) {
                                    // Measured afresh on each run, because the journal already
                                    // holds the first copy's entries when the second is built.
                                    const auto mark = journal.size();
                                    // Added before the Recorder on purpose of the check: if
                                    // components woke as they were added, the lookup in Awake
                                    // would find nothing.
                                    root.AddComponent<NeedsSibling>();
                                    root.AddComponent<Recorder>(&journal, "r");
                                    root.CreateChild("Label").AddComponent<Recorder>(&journal, "label");
                                    EXPECT_EQ(journal.size(), mark) << "woken while being built";
                                }};
    auto& parent = Object("parent");
    auto& first = scene().Instantiate(card, &parent);
    auto& second = scene().Instantiate(card, &parent);
    EXPECT_EQ(first.name, "Card");
    EXPECT_NE(&first, &second);
    EXPECT_EQ(parent.transform().childCount(), 2);
    for (auto* copy : {&first, &second}) {
        ASSERT_NE(copy->GetComponent<NeedsSibling>(), nullptr);
        // Compares with the copy's own Recorder, so finding the one that belongs to the other copy
        // would fail too.
        EXPECT_EQ(copy->GetComponent<NeedsSibling>()->foundInAwake, copy->GetComponent<Recorder>());
    }
    EXPECT_EQ(journal, (Journal{"r:Awake", "r:OnEnable", "label:Awake", "label:OnEnable", "r:Awake", "r:OnEnable",
                                "label:Awake", "label:OnEnable"}));

    journal.clear();
    // A copy created inactive is built in full, but its components stay asleep, just as on any
    // object that starts switched off.
    auto& dormant = scene().Instantiate(card, nullptr, false);
    EXPECT_FALSE(dormant.activeSelf());
    EXPECT_TRUE(journal.empty());
}

// --- transforms ---

void ExpectNear(Platform::Vector3 actual, Platform::Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(LifeCycleTest, WorldValuesComeThroughTheParentsAndReparentingKeepsThemWhenAsked) {
    auto& parent = Object("parent");
    parent.transform().localPosition = {1, 2, 3};
    parent.transform().localRotation = Platform::Quaternion::Euler(0, 0, 90);
    parent.transform().localScale = {2, 2, 2};
    auto& child = Object("child", &parent);
    child.transform().localPosition = {1, 0, 0};
    // The order is scale, turn, move: (1,0,0) doubles to (2,0,0), a quarter turn about z makes it
    // (0,2,0), and adding (1,2,3) gives (1,4,3).
    ExpectNear(child.transform().position(), {1, 4, 3}, "scaled, turned and moved by the parent");

    child.transform().SetPosition({0, 0, 0});
    // The same steps undone in reverse: subtracting the parent's position gives (-1,-2,-3),
    // turning back gives (-2,1,-3), and halving gives (-1,0.5,-1.5).
    ExpectNear(child.transform().localPosition, {-1, 0.5f, -1.5f}, "world position set through the parent");

    auto& other = Object("other");
    // Without a second argument the world values are kept, so the scale and turn that came from
    // the old parent must move into the child's local values.
    child.transform().SetParent(&other.transform());
    ExpectNear(child.transform().position(), {0, 0, 0}, "kept world position");
    ExpectNear(child.transform().lossyScale(), {2, 2, 2}, "kept world scale");
    // Compares by angle because a quaternion and its negative stand for the same rotation, which a
    // check of the components would miss.
    EXPECT_LT(Platform::Quaternion::Angle(child.transform().rotation(), Platform::Quaternion::Euler(0, 0, 90)), 0.01f);

    // With false the local values stay and the world position changes to whatever the new parent
    // makes of them.
    child.transform().SetParent(&parent.transform(), false);
    ExpectNear(child.transform().position(), parent.transform().TransformPoint(child.transform().localPosition),
               "local values kept");
    EXPECT_EQ(child.transform().parent(), &parent.transform());
    EXPECT_EQ(parent.transform().parent(), nullptr);
}

TEST_F(LifeCycleTest, ReparentingUnderAnInactiveObjectSwitchesTheComponentsOff) {
    auto& object = Object("object");
    Record(object, "a");
    auto& dormant = Object("dormant", nullptr, false);
    journal.clear();
    object.transform().SetParent(&dormant.transform());
    // The object's own switch is untouched; it goes quiet because of its new parent. Moving it
    // back to the root enables it again without another Awake.
    EXPECT_EQ(journal, (Journal{"a:OnDisable"}));
    object.transform().SetParent(nullptr);
    EXPECT_EQ(journal, (Journal{"a:OnDisable", "a:OnEnable"}));
}

}  // namespace
}  // namespace PlatformTest
