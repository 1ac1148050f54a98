/*
 * Drives the test pointer over small widget scenes and checks which object gets the press,
 * release, click and drag events. Recorder components append what they receive to the fixture's
 * log_, and the tests compare that log, or a click counter, with the expected result. A scene is
 * built first and a frame is run before the pointer acts; after that, pointer input is set and
 * then a frame is run to deliver it. Boxes are sized in canvas units while the pointer moves in
 * screen points, two units to a point, with the canvas centre at (270, 480).
 */
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace ty::testing {
namespace {

// Records every pointer event it gets, by kind.
class Recorder : public Component, public PressHandler, public ClickHandler, public DragHandler {
  public:
    // Not owned. The handlers write through it, so it has to be set before the first event
    // arrives, which Record does.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnPointerPress(const PointerEvent&) override { log->push_back(name + " press"); }
    void OnPointerRelease(const PointerEvent&) override { log->push_back(name + " release"); }
    void OnPointerClick(const PointerEvent&) override { log->push_back(name + " click"); }
    void OnDragBegin(const PointerEvent&) override { log->push_back(name + " drag begin"); }
    void OnDrag(const PointerEvent&) override { log->push_back(name + " drag"); }
    void OnDragEnd(const PointerEvent&) override { log->push_back(name + " drag end"); }
};

class UiEventSystemTest : public UiTest {
  protected:
    // Several recorders share one log, so the name in front of an entry tells which object got the
    // event. The returned reference lets a test switch the recorder off later; it is not to be
    // used once the object is destroyed.
    Recorder& Record(SceneObject& o, std::string name) {
        Recorder& r = o.Add<Recorder>();
        r.log = &log_;
        r.name = std::move(name);
        return r;
    }
    // Within this fixture the name hides the inherited log_ that the particle tests search for
    // engine messages.
    std::vector<std::string> log_;
};

TEST_F(UiEventSystemTest, EventsComeInOrderToTheHandler) {
    Canvas& canvas = MakeCanvas();
    Record(MakeBox(canvas.GetTransform(), Vec2(0), Vec2(300, 300)), "box");
    RunFrames(1);
    Tap(Vec2(270, 480));
    // The moves go to x 280, 290 and 300, all inside the box, which spans 195 to 345 (300 units at
    // scale 0.5). Three moves give three drags after one begin. The pointer goes up over the
    // object it went down on, so a click still follows the release, and the drag end comes last.
    Drag(Vec2(270, 480), Vec2(300, 480), 3);
    EXPECT_EQ(log_, (std::vector<std::string>{"box press", "box release", "box click", "box press",
                                              "box drag begin", "box drag", "box drag", "box drag",
                                              "box release", "box click", "box drag end"}));
}

TEST_F(UiEventSystemTest, TopmostRaycastTargetTakesThePointer) {
    struct Case {
        const char* what;
        std::string expected;
    };
    Canvas& low = MakeCanvas(0);
    Record(MakeBox(low.GetTransform(), Vec2(0), Vec2(400, 400)), "back");
    SceneObject& front = MakeBox(low.GetTransform(), Vec2(0), Vec2(200, 200));
    Record(front, "front");
    RunFrames(1);

    Tap(Vec2(270, 480));
    // A tap logs press, release and click, so the first entry is enough to name the object that
    // took it.
    EXPECT_EQ(log_.front(), "front press") << "later sibling is drawn on top";

    log_.clear();
    // At scale 0.5 the front box reaches 50 points from the centre and the back box 100, so 80
    // points to the right only the back one is hit.
    Tap(Vec2(270 + 80, 480));
    EXPECT_EQ(log_.front(), "back press") << "outside the front box";

    log_.clear();
    front.Get<Image>()->raycastTarget = false;
    Tap(Vec2(270, 480));
    EXPECT_EQ(log_.front(), "back press") << "a graphic that is no raycast target lets the pointer through";

    log_.clear();
    Canvas& high = MakeCanvas(5);
    Record(MakeBox(high.GetTransform(), Vec2(0), Vec2(50, 50)), "popup");
    Canvas& middle = MakeCanvas(2);  // enabled later but sorted below the popup
    Record(MakeBox(middle.GetTransform(), Vec2(0), Vec2(50, 50)), "middle");
    RunFrames(1);
    Tap(Vec2(270, 480));
    EXPECT_EQ(log_.front(), "popup press") << "the higher sort order is on top";

    log_.clear();
    // The popup's canvas has order 5 and the middle one 2. With the popup hidden, the same point
    // falls to the middle box, which still wins over both boxes on the canvas of order 0.
    high.GetObject().SetActive(false);
    Tap(Vec2(270, 480));
    EXPECT_EQ(log_.front(), "middle press") << "a hidden canvas takes nothing";
}

// Neither the icon nor the label handles clicks itself, so both taps have to end at the Button on
// their parent.
TEST_F(UiEventSystemTest, PressOnAChildGoesUpToTheNearestHandler) {
    Canvas& canvas = MakeCanvas();
    SceneObject& button = MakeBox(canvas.GetTransform(), Vec2(0), Vec2(300, 100), "Button");
    Button& b = button.Add<Button>();
    int clicks = 0;
    b.onClick.Add(this, [&] { ++clicks; });
    SceneObject& icon = MakeBox(button.GetTransform(), Vec2(-100, 0), Vec2(60, 60), "Icon");
    SceneObject& label = SceneObject::Create("Label", &button.GetTransform());
    label.Add<UiRect>().SetSize(Vec2(300, 100));
    label.Add<TextLabel>().SetText("Buy");
    RunFrames(1);
    // The icon sits 100 units left of the centre, which is 50 points. The label was created after
    // it and covers it too, so this tap also shows that the label lets the pointer through.
    Tap(Vec2(270 - 50, 480));  // on the icon
    Tap(Vec2(270 + 50, 480));  // on the label, which is no raycast target, over the button's image
    EXPECT_EQ(clicks, 2);
    // Guards the first tap: had the icon not been a raycast target, the press would have hit the
    // button's own image and proved nothing about going up from a child.
    EXPECT_TRUE(icon.Get<Image>()->raycastTarget);
}

TEST_F(UiEventSystemTest, DisabledOrDestroyedTargetGetsNothingMore) {
    Canvas& canvas = MakeCanvas();
    SceneObject& box = MakeBox(canvas.GetTransform(), Vec2(0), Vec2(300, 300));
    Recorder& r = Record(box, "box");
    RunFrames(1);
    Input().PressAt(Vec2(270, 480));
    RunFrames(1);
    // Switched off between press and release, so the target already chosen at the press must be
    // checked again before the release and the click are sent.
    r.SetEnabled(false);
    Input().Release();
    RunFrames(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"box press"}));

    r.SetEnabled(true);
    log_.clear();
    Input().PressAt(Vec2(270, 480));
    RunFrames(1);
    // The box goes away while the pointer is still held on it. The frame that follows lets the
    // destruction take effect before the release, which then must not reach the old target. From
    // here on r and box are dangling.
    Destroy(box);
    RunFrames(1);
    Input().Release();
    RunFrames(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"box press"}));
}

// The recorder in the first test takes both drag and click, and gets both. Here the two belong to
// different objects: the ScrollView on the list takes the drag, and the button below it loses its
// click.
TEST_F(UiEventSystemTest, ScrollingAListCancelsTheClickOfTheButtonUnderTheFinger) {
    Canvas& canvas = MakeCanvas();
    SceneObject& list = MakeBox(canvas.GetTransform(), Vec2(0), Vec2(600, 400), "List");
    ScrollView& scroll = list.Add<ScrollView>();
    SceneObject& content = SceneObject::Create("Content", &list.GetTransform());
    UiRect& c = content.Add<UiRect>();
    c.Configure(Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0), Vec2(0, 1000));
    scroll.content = &c;
    SceneObject& row = MakeBox(content.GetTransform(), Vec2(0, -100), Vec2(500, 150), "Row");
    row.Get<UiRect>()->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
    Button& buy = row.Add<Button>();
    int clicks = 0;
    buy.onClick.Add(this, [&] { ++clicks; });
    RunFrames(1);

    // Read from the laid-out rect after a frame, so the tap lands on the row wherever its anchors
    // put it.
    Vec2 onRow = row.Get<UiRect>()->ScreenRect().Center();
    Tap(onRow);
    EXPECT_EQ(clicks, 1);
    // 60 points up are 120 canvas units. The content is 1000 units tall in a list of 400, which
    // leaves 600 to scroll, so the move is not cut short at the end.
    Drag(onRow, onRow + Vec2(0, 60), 6);
    EXPECT_EQ(clicks, 1) << "a drag is not a click";
    EXPECT_GT(c.AnchoredPosition().y, 50.0f) << "the list moved instead";
}

TEST_F(UiEventSystemTest, NothingIsUnderAPointerThatNeverShowedUp) {
    Canvas& canvas = MakeCanvas();
    // 5000 units are 2500 points, so the box covers the whole screen, the corner (0, 0) included.
    // Only the missing pointer can make the check below false.
    Record(MakeBox(canvas.GetTransform(), Vec2(0), Vec2(5000, 5000), "Whole screen"), "screen");
    RunFrames(2);
    EXPECT_FALSE(Input().PointerPresent());
    EXPECT_FALSE(UiSystem::PointerOverWidget()) << "the unset pointer position (0, 0) is not a pointer";

    Input().MoveTo(Vec2(10, 10));
    RunFrames(1);
    EXPECT_TRUE(UiSystem::PointerOverWidget());
    EXPECT_TRUE(log_.empty()) << "a move is no press";
}

// A background catcher under the whole screen (what closes open menus) still takes the presses nothing
// else takes, but for everyone else the pointer there is on no widget; a widget in front of it is one.
TEST_F(UiEventSystemTest, APressOnABackgroundCatcherCountsAsOnNoWidget) {
    Canvas& back = MakeCanvas(-1);
    SceneObject& catcher = MakeBox(back.GetTransform(), Vec2(0), Vec2(5000, 5000), "Catcher");
    catcher.Get<Image>()->background = true;
    Record(catcher, "catcher");
    Canvas& front = MakeCanvas(0);
    SceneObject& button = MakeBox(front.GetTransform(), Vec2(0), Vec2(200, 200), "Button");
    Record(button, "button");
    RunFrames(1);
    const Vec2 onButton = button.Get<UiRect>()->ScreenRect().Center();
    // The button covers x 220 to 320 and y 430 to 530, so this point has only the catcher under
    // it.
    const Vec2 beside(40, 40);
    const struct Case {
        const char* where;
        Vec2 point;
        bool onWidget;
        const char* takenBy;
    } cases[] = {
        {"on the button", onButton, true, "button"},
        {"beside it, on the catcher", beside, false, "catcher"},
        {"on the button again", onButton, true, "button"},
    };
    // The button comes a second time after the catcher, so an answer left over from the catcher's
    // press would show.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        log_.clear();
        // Asked by point alone: the pointer has not been moved to c.point yet.
        EXPECT_EQ(Ui().CoversScreenPoint(c.point), c.onWidget) << "before any press";
        Input().PressAt(c.point);
        RunFrames(1);
        EXPECT_EQ(Ui().PressStartedOnWidget(), c.onWidget);
        EXPECT_EQ(UiSystem::PointerOverWidget(), c.onWidget);
        Input().Release();
        RunFrames(1);
        EXPECT_EQ(log_, (std::vector<std::string>{std::string(c.takenBy) + " press",
                                                  std::string(c.takenBy) + " release",
                                                  std::string(c.takenBy) + " click"}));
    }
}

TEST_F(UiEventSystemTest, ClippedContentCannotBeHitOutsideItsViewport) {
    Canvas& canvas = MakeCanvas();
    SceneObject& list = MakeBox(canvas.GetTransform(), Vec2(0), Vec2(400, 200), "List");
    list.Get<UiRect>()->clipsChildren = true;
    // The list spans y 430 to 530 on the screen. The row's centre is 125 points above the list's,
    // at 605, so the row spans 580 to 630 and lies wholly outside.
    SceneObject& row = MakeBox(list.GetTransform(), Vec2(0, 250), Vec2(300, 100), "Row below the fold");
    Record(row, "row");
    RunFrames(1);
    Tap(row.Get<UiRect>()->ScreenRect().Center());
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(UiSystem::PointerOverWidget());
    // Without clipping, a child can be hit outside its parent's rect, so the same tap now reaches
    // the row. This shows that clipping alone kept the first one away.
    list.Get<UiRect>()->clipsChildren = false;
    Tap(row.Get<UiRect>()->ScreenRect().Center());
    EXPECT_EQ(log_.front(), "row press");
}

}  // namespace
}  // namespace ty::testing
