/*
 * Checks how a UiRect turns anchors, pivot, anchored position and size into a place on the screen,
 * and how screen points are turned back into local ones. Screen canvases are tested at several
 * screen sizes and under nested, scaled and rotated parents; world canvases are seen through a
 * camera or a given projection. Most expected values are worked out by hand from the 1080 x 1920
 * reference. The rects are read right after a change, without running a frame, so these tests also
 * require that layout is never a frame late.
 */
#include "engine/ui/UiRect.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace ty::testing {
namespace {

// Compares x and y separately. A failure is reported at these lines, so loops over cases use
// SCOPED_TRACE to tell which case it was.
void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class UiRectTest : public UiTest {};

TEST_F(UiRectTest, ScreenRectFollowsAnchorsPivotAndCanvasScale) {
    // The default 540 x 960 screen shows the 1080 x 1920 reference at half scale.
    struct Case {
        const char* what;
        // In canvas units, while `screen` is in screen points. The size is the span between the
        // anchors plus sizeDelta: with a margin of -20 the width is 1080 - 20 = 1060 units, or 530
        // points, from x 5 to 535. With equal anchors the span is zero and sizeDelta is the whole
        // size.
        Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect screen;
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {{220, 455}, {320, 505}}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 40}, {100, 50}, {{10, 20}, {60, 45}}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {{485, 905}, {535, 955}}},
        {"pivot moves the box, not the anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {0, 0},
         {200, 100},
         {{270, 430}, {370, 480}}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {{5, 5}, {535, 955}}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {{0, 860}, {540, 960}}},
    };
    Canvas& canvas = MakeCanvas();
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& o = SceneObject::Create("r", &canvas.GetTransform());
        UiRect& r = o.Add<UiRect>();
        r.Configure(c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta);
        Rect s = r.ScreenRect();
        ExpectNear(s.min, c.screen.min);
        ExpectNear(s.max, c.screen.max);
        // The anchored position comes back in canvas units as it was set, free of the canvas
        // scale.
        ExpectNear(r.AnchoredPosition(), c.anchored);
    }
}

TEST_F(UiRectTest, CanvasFitsTheReferenceIntoAnyScreen) {
    struct Case {
        int width, height;
        CanvasFit fit;
        float scale;
    };
    // Inside takes the smaller of the width and height ratios, so the whole reference fits. For
    // 768 x 1024 they are 768 / 1080 = 0.711 and 1024 / 1920 = 0.533, and Inside gives 0.533.
    // MatchWidth and MatchHeight take their own ratio whatever the other is.
    const Case cases[] = {
        {1080, 1920, CanvasFit::Inside, 1.0f},
        {1920, 1080, CanvasFit::Inside, 1080.0f / 1920.0f},
        {1080, 2340, CanvasFit::Inside, 1.0f},
        {768, 1024, CanvasFit::Inside, 1024.0f / 1920.0f},
        {768, 1024, CanvasFit::MatchWidth, 768.0f / 1080.0f},
        {768, 1024, CanvasFit::MatchHeight, 1024.0f / 1920.0f},
    };
    Canvas& canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " fit " << int(c.fit));
        Screen::Set(c.width, c.height);
        canvas.fit = c.fit;
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-6f);
        // Whatever the fit, the canvas rect covers the full screen. Only its size in units
        // changes: 1080 x 2340 at scale 1 is 2340 units tall, more than the reference.
        Rect s = canvas.Rect().ScreenRect();
        ExpectNear(s.min, Vec2(0.0f));
        ExpectNear(s.max, Vec2(float(c.width), float(c.height)), 1e-2f);
    }
}

TEST_F(UiRectTest, CornerAnchoredRectStaysAtItsCornerWhenTheScreenChanges) {
    Canvas& canvas = MakeCanvas();
    SceneObject& o = SceneObject::Create("wallet", &canvas.GetTransform());
    UiRect& r = o.Add<UiRect>();
    r.Configure(Vec2(1, 1), Vec2(1, 1), Vec2(1, 1), Vec2(-20, -20), Vec2(100, 100));
    // The margin of 20 units is 10 points at scale 0.5, and 20 points once the scale is 1, while
    // the anchored position stays the same.
    ExpectNear(r.ScreenRect().max, Vec2(530, 950));
    Screen::Set(1080, 2340);  // a taller phone at scale 1
    ExpectNear(r.ScreenRect().max, Vec2(1060, 2320));
    ExpectNear(r.AnchoredPosition(), Vec2(-20, -20));
}

TEST_F(UiRectTest, TransformCarriesThePivotAndWorldPositionIsTheScreenPoint) {
    Canvas& canvas = MakeCanvas();
    SceneObject& o = SceneObject::Create("r", &canvas.GetTransform());
    UiRect& r = o.Add<UiRect>();
    r.Configure(Vec2(0, 0), Vec2(0, 0), Vec2(0.5f), Vec2(100, 100), Vec2(50, 50));
    // Local position is relative to the canvas centre (its pivot); anchored position to its corner.
    ExpectNear(Vec2(o.GetTransform().LocalPosition()), Vec2(-440, -860));
    ExpectNear(Vec2(o.GetTransform().Position()), Vec2(50, 50));
    // The transform holds the position, so a move made there must show in the anchored one: the
    // bottom edge is 960 units below the centre, and -760 + 960 = 200.
    o.GetTransform().SetLocalPosition(Vec3(-440, -760, 0));  // moved by hand, 100 units up
    ExpectNear(r.AnchoredPosition(), Vec2(100, 200));
    ExpectNear(r.ScreenRect().Center(), Vec2(50, 100));
}

TEST_F(UiRectTest, ScreenPointToLocalUndoesRotationScaleAndNesting) {
    Canvas& canvas = MakeCanvas();
    SceneObject& parent = SceneObject::Create("parent", &canvas.GetTransform());
    UiRect& pr = parent.Add<UiRect>();
    pr.Configure(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(100, 0), Vec2(400, 400));
    parent.GetTransform().SetLocalScale(Vec3(2, 2, 1));
    SceneObject& child = SceneObject::Create("child", &parent.GetTransform());
    UiRect& r = child.Add<UiRect>();
    // With the pivot at (0, 0) the box spans local x 0 to 60 and y 0 to 30. The parent's scale of
    // 2 and the canvas scale of 0.5 cancel out.
    r.Configure(Vec2(0.5f), Vec2(0.5f), Vec2(0, 0), Vec2(10, 20), Vec2(60, 30));
    child.GetTransform().SetLocalEuler(Vec3(0, 0, 90));

    // Child pivot: canvas (100, 0) + 2 x (10, 20) = (120, 40) units from the centre = screen (330, 500).
    ExpectNear(r.LocalPointToScreen(Vec2(0)), Vec2(330, 500));
    // Local +x points up on the screen after the quarter turn; one local unit is one screen point.
    ExpectNear(r.LocalPointToScreen(Vec2(10, 0)), Vec2(330, 510));
    // One of these points, (-3, 7), lies outside the box: the conversion works on the rect's plane
    // and is not limited to its area.
    for (Vec2 local : {Vec2(0), Vec2(59.9f, 29.9f), Vec2(-3, 7), Vec2(30, 15)}) {
        Vec2 back;
        ASSERT_TRUE(r.ScreenPointToLocal(r.LocalPointToScreen(local), back));
        ExpectNear(back, local);
    }
    EXPECT_TRUE(r.ContainsScreenPoint(r.LocalPointToScreen(Vec2(0.1f, 0.1f))));
    // The probes are given in local units and sent through LocalPointToScreen, so each lies 0.1
    // beyond one edge despite the quarter turn. This one is at screen (320, 560.1), past the right
    // edge, which now faces up.
    EXPECT_FALSE(r.ContainsScreenPoint(r.LocalPointToScreen(Vec2(60.1f, 10))));
    EXPECT_FALSE(r.ContainsScreenPoint(r.LocalPointToScreen(Vec2(10, 30.1f))));
    EXPECT_FALSE(r.ContainsScreenPoint(r.LocalPointToScreen(Vec2(-0.1f, 10))));
}

TEST_F(UiRectTest, CopyOfATemplateRowKeepsItsAnchoredPlaceUnderItsNewParent) {
    Canvas& canvas = MakeCanvas();
    SceneObject& content = SceneObject::Create("Content", &canvas.GetTransform());
    content.Add<UiRect>().Configure(Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0), Vec2(0, 1000));
    SceneObject& row = SceneObject::CreateTemplate("Row");
    // The template is set up without a parent, so its stretched width is only known once a copy
    // hangs under the content: 1080 - 40 = 1040 units.
    row.Add<UiRect>().Configure(Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, -150), Vec2(-40, 140));
    // Two copies must land in the same place, which shows that cloning leaves the template as it
    // was.
    for (int i = 0; i < 2; ++i) {
        SceneObject& copy = Clone(row, &content.GetTransform());
        UiRect& r = *copy.Get<UiRect>();
        ExpectNear(r.AnchoredPosition(), Vec2(0, -150));
        ExpectNear(r.Size(), Vec2(1040, 140));
        Rect s = r.ScreenRect();  // the top of the canvas is screen y 960
        // The top edge is 150 units, or 75 points, below the canvas top. The height of 140 units
        // takes another 70 points, and the width of 520 points leaves 10 at either side.
        ExpectNear(s.max, Vec2(530, 960 - 75));
        ExpectNear(s.min, Vec2(10, 960 - 75 - 70));
    }
}

TEST_F(UiRectTest, WorldCanvasUsesTheMainCameraByDefault) {
    // At 100 canvas units to a world unit the panel is 2 x 1 world units, so local (50, 25) below
    // is the world point (0.5, 0.25, 0).
    Canvas& canvas = Canvas::CreateWorld("sign", Vec2(200, 100), 100.0f);
    SceneObject& eye = SceneObject::Create("Main Camera");
    // No projection is handed to the UiSystem in this test: the canvas has to find the camera
    // itself, and it does so although the camera was made after it.
    eye.SetTag("MainCamera");
    Camera& camera = eye.Add<Camera>();
    eye.GetTransform().SetPosition(Vec3(0, 0, -5));  // looking along +z at the panel
    Vec2 centre = canvas.Rect().LocalPointToScreen(Vec2(0));
    ExpectNear(centre, Vec2(270, 480), 1e-2f);
    Vec3 expected = camera.WorldToScreen(Vec3(0.5f, 0.25f, 0));
    ExpectNear(canvas.Rect().LocalPointToScreen(Vec2(50, 25)), Vec2(expected), 1e-2f);
}

// Half-open edges mean that of two rects sharing an edge only one contains a point on it. Needs no
// engine, hence no fixture.
TEST(RectTest, LowerEdgesCountAndUpperEdgesDoNot) {
    Rect r{Vec2(0, 0), Vec2(60, 30)};
    EXPECT_TRUE(r.Contains(Vec2(0, 0)));
    EXPECT_TRUE(r.Contains(Vec2(59.999f, 29.999f)));
    EXPECT_FALSE(r.Contains(Vec2(60, 10)));
    EXPECT_FALSE(r.Contains(Vec2(10, 30)));
    EXPECT_FALSE(r.Contains(Vec2(-0.001f, 10)));
}

TEST_F(UiRectTest, WorldCanvasIsSeenThroughTheCameraProjection) {
    Canvas& canvas = Canvas::CreateWorld("menu", Vec2(200, 100), 100.0f);  // 2 x 1 world units
    UiRect& r = canvas.Rect();
    Vec2 local;
    // Without a camera or a projection the conversion fails and returns false, so `local` is not
    // to be read.
    EXPECT_FALSE(r.ScreenPointToLocal(Vec2(270, 480), local)) << "no camera yet";

    // A camera 5 units in front of the panel (at +z) looking back at it.
    Mat4 viewProjection = glm::perspective(glm::radians(60.0f), 540.0f / 960.0f, 0.1f, 100.0f) *
                          glm::lookAt(Vec3(0, 0, 5), Vec3(0), Vec3(0, 1, 0));
    // The callback reads viewProjection by reference, so that variable has to outlive the
    // conversions below.
    Ui().SetCameraProjection([&](Mat4& m) {
        m = viewProjection;
        return true;
    });
    ASSERT_TRUE(r.ScreenPointToLocal(Vec2(270, 480), local));
    ExpectNear(local, Vec2(0));
    Vec2 right = r.LocalPointToScreen(Vec2(100, 0));  // the panel's right edge, 1 world unit right
    // Half the view's height at distance 5 is 5 x tan 30° = 2.887 world units, and half its width
    // is 2.887 x 540 / 960 = 1.624. One unit to the right is then 270 / 1.624 = 166.3 points from
    // the centre, at x 436.3.
    float expected = 270.0f + 1.0f / (5.0f * std::tan(glm::radians(30.0f)) * 540.0f / 960.0f) * 270.0f;
    EXPECT_NEAR(right.x, expected, 0.05f);
    ASSERT_TRUE(r.ScreenPointToLocal(right, local));
    ExpectNear(local, Vec2(100, 0), 1e-2f);

    // Behind the camera the panel covers no screen point, although the line of sight meets its plane.
    canvas.GetTransform().SetLocalPosition(Vec3(0, 0, 10));
    EXPECT_FALSE(r.ScreenPointToLocal(Vec2(270, 480), local));
    EXPECT_FALSE(r.ContainsScreenPoint(Vec2(270, 480)));
}

}  // namespace
}  // namespace ty::testing
