/*
 * Builds a demonstration scene: rows of solids in the plane x = 0, with height along y and columns
 * along z, joined by particles, springs, a rope, stacks of coins and a control panel. Small
 * components animate their own object each frame, several of them straight from the clock, so they
 * keep no state between frames. BuildShowcaseScene creates the systems first and the world next,
 * and calls BuildInterface last, because the panel's controls act on the picture, sparks, sun and
 * close-up camera made before it. Those controls hold Refs and test them before use.
 */
#include "content/ShowcaseScene.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SceneGraphics.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace content {

using namespace ty;

namespace {

// Turns its object at a steady rate about a world axis.
class Spin : public Component {
  public:
    Spin(Vec3 axis, float degreesPerSecond) : axis_(axis), speed_(degreesPerSecond) {}
    // Scaled by the frame time, so the speed does not depend on the frame rate: at 40 degrees a
    // second a frame of 0.02 s turns 0.8 degrees. World space keeps the axis fixed however the
    // object itself is tilted.
    void OnFrame() override { GetTransform().Rotate(axis_, speed_ * Time::Delta(), Space::World); }

  private:
    Vec3 axis_;
    float speed_;
};

// Fades its own copy of the material in and out, so the shared one stays as it was.
class Fade : public Component {
  public:
    void OnFrame() override {
        if (auto* r = Get<MeshRenderer>()) {
            // The colour is read back first so that only its alpha changes and the paint keeps its
            // hue.
            Vec4 c = r->OwnMaterial().GetColor(Material::kBaseColor);
            // The clock at half speed bounces between 0 and 1, a round trip of 4 seconds. Alpha
            // therefore stays between 0.25 and 1 and the box never vanishes: one second in, it is
            // 0.25 + 0.75 * 0.5 = 0.625.
            c.w = 0.25f + 0.75f * PingPong(Time::Now() * 0.5f, 1.0f);
            r->OwnMaterial().SetColor(Material::kBaseColor, c);
        }
    }
};

// Pumps a spring's stretch shape between rest and fully drawn out.
class SpringPump : public Component {
  public:
    void OnFrame() override {
        // Shape 1 is the stretched one, with weights from 0 to 100. A round trip takes 2 / 0.8 =
        // 2.5 seconds, and the smooth step slows it at both ends: a quarter of the way out gives a
        // weight of about 15.6, not 25.
        if (auto* r = Get<SkinnedMeshRenderer>())
            r->SetBlendShapeWeight(1, 100.0f * SmoothStep(0.0f, 1.0f, PingPong(Time::Now() * 0.8f, 1.0f)));
    }
};

// A rope that waves along z.
class RopeWave : public Component {
  public:
    void OnFrame() override {
        auto* line = Get<LineRenderer>();
        if (!line)
            return;
        const int n = line->PositionCount();
        for (int i = 0; i < n; ++i) {
            // Dividing by n - 1 puts the last point at exactly u = 1, so the rope needs two points
            // or more; the scene gives it 48.
            float u = float(i) / float(n - 1);
            // Every point is rewritten each frame. The ends stay at z = -2.2 and 2.2, the height
            // swings 0.12 either side of 7, and 12 radians along the rope show just under two
            // waves.
            line->SetPosition(
                i, {-0.5f, 7.0f + 0.12f * std::sin(u * 12.0f + Time::Now() * 3.0f), -2.2f + 4.4f * u});
        }
    }
};

// V toggles a close-up of the springs through a virtual camera.
class CloseUpToggle : public Component {
  public:
    explicit CloseUpToggle(Ref<VirtualCamera> camera) : camera_(camera) {}
    void OnFrame() override {
        // Flips whatever state the camera is in, so the key also works after the panel's toggle
        // has switched it.
        if (Input::KeyPressed('v') && camera_)
            camera_->SetEnabled(!camera_->IsEnabled());
    }

  private:
    Ref<VirtualCamera> camera_;
};

// Returns the object so that a caller can go on adding components or change its renderer in the
// same statement.
SceneObject& Solid(const char* name, MeshRef mesh, MaterialRef material, Vec3 position,
                   Vec3 euler = Vec3(0.0f)) {
    auto& o = SceneObject::Create(name);
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetEuler(euler);
    o.Add<MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

// Each call creates a new material. Objects meant to share one, such as the coins or the two chalk
// boxes, must keep the returned reference instead of calling this again with the same name.
MaterialRef Paint(const char* name, Vec4 color, float shininess = 0.3f) {
    MaterialRef m = Material::Create(name, color);
    m->shininess = shininess;
    return m;
}

// A little saw blade kept as a template: the picture on the easel is rendered from it at start.
SceneObject& SawTemplate() {
    auto& saw = SceneObject::CreateTemplate("Saw");
    auto& blade = SceneObject::Create("Blade", &saw.GetTransform());
    // Tips the cylinder's axis from y over to x, so the flat of the blade faces along x. Rim and
    // hub get the same turn and stay lined up with it.
    blade.GetTransform().SetLocalEuler({0, 0, 90});
    blade.Add<MeshRenderer>(Meshes::Cylinder(0.5f, 0.06f, 40),
                            Paint("steel", {0.75f, 0.78f, 0.82f, 1}, 0.9f));
    auto& rim = SceneObject::Create("Rim", &saw.GetTransform());
    rim.GetTransform().SetLocalEuler({0, 0, 90});
    rim.Add<MeshRenderer>(Meshes::Torus(0.5f, 0.06f, 40, 10), Paint("rim", {0.9f, 0.3f, 0.2f, 1}));
    // Thicker than the blade, 0.16 against 0.06, so it stands out by 0.05 on either side.
    auto& hub = SceneObject::Create("Hub", &saw.GetTransform());
    hub.GetTransform().SetLocalEuler({0, 0, 90});
    hub.Add<MeshRenderer>(Meshes::Cylinder(0.14f, 0.16f, 20), Paint("hub", {0.2f, 0.2f, 0.25f, 1}));
    return saw;
}

// Sweeps a radially filled image round and round.
class FillSweep : public Component {
  public:
    void OnFrame() override {
        // The fraction climbs from 0 to 1 in 1 / 0.35, about 2.9 seconds, then starts again at 0:
        // at 4 seconds 1.4 wraps to 0.4.
        if (auto* image = Get<Image>())
            image->SetFillAmount(Repeat(Time::Now() * 0.35f, 1.0f));
    }
};

// The one anchor serves as both minimum and maximum, so the panel keeps its given size and sits at
// an offset from that point of its parent.
SceneObject& Panel(Transform& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, Vec4 color) {
    auto& o = SceneObject::Create(name, &parent);
    o.Add<UiRect>().Configure(anchor, anchor, Vec2(0.5f), position, size);
    o.Add<Image>().color = color;
    return o;
}

TextLabel& Text(Transform& parent, const char* name, std::string_view text, Vec2 position, Vec2 size,
                float fontSize, HorizontalAlign align = HorizontalAlign::Center) {
    auto& o = SceneObject::Create(name, &parent);
    o.Add<UiRect>().Configure(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), position, size);
    TextLabel& label = o.Add<TextLabel>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(align, VerticalAlign::Middle);
    label.color = Vec4(1.0f);
    // Captions lie over buttons and toggles; left as a target, a caption could take the press
    // meant for the control beneath it.
    label.raycastTarget = false;
    return label;
}

void BuildInterface(const Sprite& sawPicture, ParticleEffect& sparks, Light& sun, VirtualCamera& closeUp) {
    Canvas& canvas = Canvas::CreateScreen("Showcase canvas");
    SceneObject& root = canvas.GetObject();
    // Inactive until the last line, so the widgets wake with their references and ranges already
    // set.
    root.SetActive(false);
    Transform& ui = root.GetTransform();
    const float h = ShowcaseLayout::kPanelHeight;
    auto& panel = SceneObject::Create("Panel", &ui);
    // Anchored along the whole bottom edge with its pivot there, the panel is as wide as the
    // canvas and h units high. Children anchored at (0.5, 0.5) are measured from its centre, so a
    // y of h * 0.5 is its top edge.
    panel.Add<UiRect>().Configure(Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(0), Vec2(0, h));
    panel.Add<Image>().color = ShowcaseLayout::PanelColor();
    Transform& p = panel.GetTransform();
    auto& pr = *panel.Get<UiRect>();
    (void)pr;

    Text(p, "Title", "Tumbleyard showcase", Vec2(-150, h * 0.5f - 55), Vec2(700, 80), 50.0f,
         HorizontalAlign::Left);

    // Button: a burst of sparks.
    const Vec2 buttonAt =
        ShowcaseLayout::ButtonScreenFraction() * Canvas::kReferenceSize - Vec2(540, h * 0.5f);
    // The layout gives the button's place as a fraction of the screen, counted from the bottom
    // left. Subtracting half the width, 540, and half the panel's height turns that into an offset
    // from the panel's centre, which is what the anchor expects. Changing the panel's height thus
    // leaves the button where it is on the screen.
    auto& button =
        Panel(p, "Burst button", Vec2(0.5f), buttonAt, Vec2(320, 110), ShowcaseLayout::ButtonColor());
    Text(button.GetTransform(), "Burst text", "Burst!", Vec2(0), Vec2(300, 100), 48.0f);
    // The callback outlives this function's parameters, so it holds a Ref and tests it at each
    // press. The toggle and the slider below do the same.
    Ref<ParticleEffect> sparksRef = &sparks;
    button.Add<Button>().onClick.Add([sparksRef] {
        if (sparksRef)
            sparksRef->Emit(60);
    });

    // Toggle: the close-up virtual camera.
    auto& toggleRow =
        Panel(p, "Close-up toggle", Vec2(0.5f), Vec2(-340, -30), Vec2(320, 90), Vec4(0.2f, 0.23f, 0.3f, 1));
    auto& box = Panel(toggleRow.GetTransform(), "Toggle box", Vec2(0, 0.5f), Vec2(50, 0), Vec2(56), Vec4(1));
    auto& mark = Panel(box.GetTransform(), "Toggle mark", Vec2(0.5f), Vec2(0), Vec2(36),
                       ShowcaseLayout::ButtonColor());
    mark.Get<Image>()->raycastTarget = false;
    Text(toggleRow.GetTransform(), "Toggle text", "Close-up", Vec2(40, 0), Vec2(220, 80), 40.0f);
    Toggle& toggle = toggleRow.Add<Toggle>();
    toggle.checkmark = mark.Get<Image>();
    // Starts unticked to match the close-up camera, which BuildShowcaseScene has switched off.
    toggle.SetIsOnWithoutNotify(false);
    Ref<VirtualCamera> vcam = &closeUp;
    toggle.onValueChanged.Add([vcam](bool on) {
        if (vcam)
            vcam->SetEnabled(on);
    });

    // Slider: the sun's strength.
    auto& track =
        Panel(p, "Sun slider", Vec2(0.5f), Vec2(-340, -150), Vec2(320, 30), Vec4(0.3f, 0.33f, 0.4f, 1));
    auto& fill = Panel(track.GetTransform(), "Sun fill", Vec2(0.5f), Vec2(0), Vec2(320, 30),
                       Vec4(1.0f, 0.85f, 0.35f, 1));
    // Replaces the fixed size given by Panel with anchors that stretch over the track and a pivot
    // on its left edge, so the fill's width follows its anchors and grows from the left.
    fill.Get<UiRect>()->Configure(Vec2(0, 0), Vec2(1, 1), Vec2(0, 0.5f), Vec2(0), Vec2(0));
    auto& handle = Panel(track.GetTransform(), "Sun handle", Vec2(0.5f), Vec2(0), Vec2(46, 60), Vec4(1));
    Text(track.GetTransform(), "Sun text", "Sun", Vec2(0, 55), Vec2(320, 60), 36.0f);
    Slider& slider = track.Add<Slider>();
    slider.fillRect = fill.Get<UiRect>();
    slider.handleRect = handle.Get<UiRect>();
    slider.minValue = 0.2f;
    slider.maxValue = 1.2f;
    // Set after the range, so the value is placed against the right limits: the sun's 0.85 between
    // 0.2 and 1.2 is 65 percent of the way. No change is reported, as the light already has this
    // strength.
    slider.SetValueWithoutNotify(sun.intensity);
    Ref<Light> sunRef = &sun;
    slider.onValueChanged.Add([sunRef](float v) {
        if (sunRef)
            sunRef->intensity = v;
    });

    // A radially filled image.
    auto& dial =
        Panel(p, "Fill dial", Vec2(0.5f), Vec2(-40, -60), Vec2(190, 190), Vec4(0.35f, 0.85f, 0.6f, 1));
    Image& dialImage = *dial.Get<Image>();
    dialImage.fill = ImageFill::Radial;
    dialImage.fillAmount = 0.7f;
    // Writes the fill amount every frame, so the 0.7 above is just a starting value.
    dial.Add<FillSweep>();
    Text(dial.GetTransform(), "Fill text", "fill", Vec2(0, -130), Vec2(190, 60), 36.0f);

    // A scrolling list of hazard cards, each showing the picture rendered from the saw template.
    auto& viewport =
        Panel(p, "List", Vec2(0.5f), Vec2(330, -40), Vec2(360, 400), Vec4(0.16f, 0.18f, 0.25f, 1));
    auto& content = SceneObject::Create("List content", &viewport.GetTransform());
    const int rows = 10;
    const float rowHeight = 110.0f;
    // Hangs from the top edge of the viewport, pivot included, so it extends downwards. Ten rows
    // of 110 make 1100 units in a window of 400, which leaves 700 to scroll.
    content.Add<UiRect>().Configure(Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0),
                                    Vec2(0, rows * rowHeight));
    for (int i = 0; i < rows; ++i) {
        auto& row = SceneObject::Create("Row", &content.GetTransform());
        // Rows are placed from the top down: row 2 starts at -110 * 2 - 6 = -226. Each is 12 units
        // shorter than its slot and 16 narrower than the list, which leaves the gaps between the
        // cards and a margin of 8 at either side.
        row.Add<UiRect>().Configure(Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, -rowHeight * float(i) - 6),
                                    Vec2(-16, rowHeight - 12));
        row.Add<Image>().color = i % 2 ? Vec4(0.24f, 0.27f, 0.36f, 1) : Vec4(0.28f, 0.31f, 0.42f, 1);
        auto& icon = SceneObject::Create("Icon", &row.GetTransform());
        icon.Add<UiRect>().Configure(Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(0.5f), Vec2(55, 0), Vec2(86, 86));
        Image& iconImage = icon.Add<Image>();
        // The ten cards share one picture. Without scene graphics this is still the default-made
        // sprite, and the list is built all the same.
        iconImage.SetSprite(sawPicture);
        iconImage.raycastTarget = false;
        // Prices climb by 25 from 25 in the first row to 250 in the tenth.
        Text(row.GetTransform(), "Row text", "Saw  $" + std::to_string(25 * (i + 1)), Vec2(40, 0),
             Vec2(220, 80), 38.0f, HorizontalAlign::Left);
    }
    ScrollView& scroll = viewport.Add<ScrollView>();
    scroll.content = content.Get<UiRect>();
    scroll.viewport = viewport.Get<UiRect>();
    scroll.horizontal = false;

    root.SetActive(true);
}

// Called before anything else is built, so the cone's tween and the canvas find their systems. A
// system that is already there is kept.
void EnsureSystems() {
    Engine& engine = Engine::Current();
    if (!engine.GetSystem<TweenSystem>())
        engine.AddSystem<TweenSystem>();
    if (!engine.GetSystem<UiSystem>())
        engine.AddSystem<UiSystem>();
}

}  // namespace

void BuildShowcaseScene() {
    EnsureSystems();
    SceneGraphics* graphics = SceneGraphics::Find();

    auto& camera = SceneObject::Create("Main Camera");
    camera.GetTransform().SetPosition(ShowcaseLayout::CameraPosition());
    // Must follow SetPosition, since the direction is worked out from where the camera stands.
    camera.GetTransform().LookAt(ShowcaseLayout::CameraTarget());
    camera.SetTag("MainCamera");
    Camera& lens = camera.Add<Camera>();
    lens.SetFieldOfView(ShowcaseLayout::kCameraFieldOfView);
    lens.SetClipPlanes(0.1f, 300.0f);
    lens.SetClearColor(ShowcaseLayout::SkyColor());
    camera.Add<CameraBrain>().blendSeconds = 0.8f;

    auto& sun = SceneObject::Create("Sun");
    // Turns the sun so that it looks along the light's direction. The function expects a unit
    // vector, and one that does not run parallel to the up vector (0, 1, 0).
    sun.GetTransform().SetRotation(glm::quatLookAtLH(ShowcaseLayout::LightDirection(), Vec3(0, 1, 0)));
    Light& light = sun.Add<Light>();
    light.color = {1.0f, 0.95f, 0.86f};
    light.intensity = 0.85f;
    light.ambientSky = {0.5f, 0.56f, 0.68f};
    light.ambientGround = {0.3f, 0.27f, 0.24f};
    light.shadowArea = 7.0f;
    light.shadowStrength = 0.85f;

    // The floor only receives shadows: drawing it into the shadow map would cost a full-map fill for nothing.
    Solid("Floor", Meshes::Plane({16, 16}, 1), Paint("grass", {0.46f, 0.66f, 0.4f, 1}, 0.05f), {0, 0, 0})
        .Get<MeshRenderer>()
        ->castShadows = false;

    // The columns are z values, not x: the camera looks at the wall from the side, so z runs
    // across the picture.
    const float left = -1.6f, mid = 0.0f, right = 1.6f;
    // Top row: the round solids.
    Solid("Sphere", Meshes::Sphere(0.5f), Paint("coral", {0.95f, 0.45f, 0.38f, 1}, 0.7f), {0, 6.3f, left});
    // The capsule rocks by an animation clip; the clip's event at its middle counts swings.
    auto& capsule =
        Solid("Capsule", Meshes::Capsule(0.3f, 1.1f), Paint("mint", {0.4f, 0.82f, 0.68f, 1}), {0, 6.3f, mid});
    // A looping clip of 2 seconds. Its first and last keys hold the same angle, so the jump back
    // to the start does not show.
    auto rock = std::make_shared<AnimationClip>("Rock", 2.0f, true);
    rock->EulerKey("", 0.0f, {0, 0, 0})
        .EulerKey("", 0.5f, {28, 0, 0})
        .EulerKey("", 1.0f, {0, 0, 0})
        .EulerKey("", 1.5f, {-28, 0, 0})
        .EulerKey("", 2.0f, {0, 0, 0})
        .Event(1.0f, "swing");
    capsule.Add<AnimationController>().AddState("Rock", rock);
    Solid("Cylinder", Meshes::Cylinder(0.45f, 0.9f), Paint("sun", {0.98f, 0.8f, 0.3f, 1}), {0, 6.3f, right})
        .Add<Spin>(Vec3(0, 1, 0), 40.0f);
    // Second row: pointed and holed shapes.
    // The cone hops by a tween: up with an ease out, down with a bounce, for ever.
    auto& cone =
        Solid("Cone", Meshes::Cone(0.45f, 0.95f), Paint("violet", {0.62f, 0.5f, 0.9f, 1}), {0, 4.8f, left});
    // One round takes 0.5 + 0.7 + 0.6 = 1.8 seconds. The targets are absolute and the second move
    // ends at the starting height, so the rounds join without drifting. It is bound to the cone
    // because a sequence that loops for ever has no end of its own.
    Tween::Sequence()
        .Move(cone.GetTransform(), {0, 5.25f, left}, 0.5f, Ease::OutQuad)
        .Move(cone.GetTransform(), {0, 4.8f, left}, 0.7f, Ease::OutBounce)
        .Interval(0.6f)
        .Loops(-1)
        .BindTo(cone)
        .Play();
    Solid("Torus", Meshes::Torus(0.38f, 0.12f), Paint("rose", {0.92f, 0.45f, 0.65f, 1}, 0.6f), {0, 4.8f, mid},
          {0, 0, 90})
        .Add<Spin>(Vec3(1, 0, 0), 60.0f);
    // Side on, so its ramp shows in profile.
    Solid("Wedge", Meshes::Wedge({0.9f, 0.8f, 0.9f}), Paint("sky", {0.35f, 0.6f, 0.95f, 1}), {0, 4.8f, right},
          {0, 8, 0});
    // Third row: flat things and the picture.
    MaterialRef chalk = Paint("chalk", {0.93f, 0.91f, 0.86f, 1}, 0.1f);
    // The layout names the centre of the visible face. Half the box's depth, 0.45, is added along
    // x so that the face, not the box's centre, lies on that point. The shaded box uses the same
    // shift and the same chalk, so only the light tells the two apart.
    Solid("Box", Meshes::Box(Vec3(0.9f)), chalk, ShowcaseLayout::LitBoxFace() + Vec3(0.45f, 0, 0));
    Solid("Disc", Meshes::Disc(0.45f), Paint("teal", {0.2f, 0.7f, 0.75f, 1}), {0, 3.3f, mid}, {0, 0, 90});
    MaterialRef easel = Material::Create("easel", Vec4(1.0f));
    // The picture already has its shading drawn in; lighting the quad as well would shade it a
    // second time.
    easel->unlit = true;
    Sprite sawPicture;
    // Without scene graphics there is no picture to ask for, and the easel stays plain white.
    if (graphics) {
        sawPicture = graphics->RequestPicture(SawTemplate(), 128, 128, Vec3(1, -0.3f, 0.4f),
                                              Vec4(0.97f, 0.95f, 0.88f, 1));
        easel->texture = graphics->FindTexture(sawPicture.texture);
    }
    Solid("Picture", Meshes::Quad({0.95f, 0.95f}), easel, ShowcaseLayout::PictureCentre(), {0, -90, 0});
    // Fourth row: the fading box, the fountain, and the shaded twin of the chalk box under its slab.
    auto& fading = Solid("Fading Box", Meshes::Box(Vec3(0.8f)), Paint("glass", {0.3f, 0.45f, 0.95f, 1}, 0.8f),
                         {0, 1.8f, left}, {20, 30, 0});
    fading.Add<Fade>();
    const Vec3 shaded = ShowcaseLayout::ShadedBoxFace() + Vec3(0.45f, 0, 0);
    Solid("Shaded Box", Meshes::Box(Vec3(0.9f)), chalk, shaded);
    // Moved 1.25 units from the box against the light's direction, the slab stands between the box
    // and the sun. At 1.8 wide it is twice the box's width, so its shadow covers the box's face.
    Solid("Slab", Meshes::Box({1.8f, 0.1f, 1.8f}), Paint("slate", {0.4f, 0.42f, 0.48f, 1}),
          shaded - ShowcaseLayout::LightDirection() * 1.25f);

    auto& fountain = SceneObject::Create("Fountain");
    // Held inactive until position and settings are in place, so the effect starts complete. The
    // sparks below are made the same way.
    fountain.SetActive(false);
    fountain.GetTransform().SetPosition({0, 1.3f, mid});
    ParticleSettings spray;
    spray.looping = true;
    // Drops any burst the settings start out with; the fountain is fed by its steady rate alone.
    spray.bursts.clear();
    spray.ratePerSecond = 300.0f;
    spray.lifetimeMin = 0.8f;
    spray.lifetimeMax = 1.2f;
    spray.speedMin = 2.5f;
    spray.speedMax = 3.5f;
    spray.coneAngle = 14.0f;
    spray.gravity = 0.9f;
    spray.sizeStart = 0.13f;
    spray.sizeEnd = 0.03f;
    spray.colorStart = {1.0f, 0.95f, 0.55f, 1.0f};
    spray.colorEnd = {1.0f, 0.45f, 0.2f, 0.0f};
    // Room for the steady state: 300 a second living at most 1.2 seconds means no more than 360 at
    // once.
    spray.maxParticles = 400;
    fountain.Add<ParticleEffect>(spray);
    fountain.SetActive(true);

    auto& sparks = SceneObject::Create("Sparks");
    sparks.SetActive(false);
    sparks.GetTransform().SetPosition({0, 1.3f, mid});
    ParticleSettings pop;
    pop.looping = true;
    pop.duration = 1.5f;
    // One burst of 40 opens each round of 1.5 seconds. No spark lives longer than 0.9, so a burst
    // has faded before the next one begins.
    pop.bursts = {{0.0f, 40}};
    pop.coneAngle = 180.0f;
    pop.speedMin = 1.0f;
    pop.speedMax = 2.0f;
    pop.gravity = 0.3f;
    pop.drag = 1.5f;
    pop.lifetimeMin = 0.5f;
    pop.lifetimeMax = 0.9f;
    pop.sizeStart = 0.08f;
    pop.sizeEnd = 0.0f;
    pop.colorStart = {1, 1, 1, 1};
    pop.colorEnd = {0.6f, 0.9f, 1.0f, 0};
    // The same figure as the panel's button asks for in one press, so raising the button's number
    // calls for raising this too.
    pop.maxParticles = 60;
    ParticleEffect& sparksEffect = sparks.Add<ParticleEffect>(pop);
    sparks.SetActive(true);

    // Springs at rest, pressed, drawn out and pumping.
    MeshRef coil = Meshes::CoilSpring(0.28f, 0.04f, 0.5f, 5.0f, 0.15f, 1.1f);
    MaterialRef spring = Paint("spring", {0.85f, 0.85f, 0.9f, 1}, 0.9f);
    const float springZ[4] = {-1.6f, -0.55f, 0.55f, 1.6f};
    // Weights per spring for shape 0, squashed, and shape 1, stretched. Read by index, spring 0 is
    // pressed, 1 is at rest, 2 starts at rest and is the one that pumps, and 3 is fully drawn out.
    // All four share one mesh and one material; the weights are set on each renderer.
    const float squash[4] = {100.0f, 0.0f, 0.0f, 0.0f};
    const float stretch[4] = {0.0f, 0.0f, 0.0f, 100.0f};
    for (int i = 0; i < 4; ++i) {
        auto& s = SceneObject::Create("Spring");
        s.GetTransform().SetPosition({0, 0, springZ[i]});
        auto& r = s.Add<SkinnedMeshRenderer>(coil, spring);
        r.SetBlendShapeWeight(0, squash[i]);
        r.SetBlendShapeWeight(1, stretch[i]);
        if (i == 2)
            s.Add<SpringPump>();
    }

    auto& rope = SceneObject::Create("Rope");
    auto& line = rope.Add<LineRenderer>();
    // RopeWave takes its number of points from the line, so the count has to be set here; the
    // positions are filled in by its first frame.
    line.SetPositionCount(48);
    line.width = 0.06f;
    line.color = {0.95f, 0.55f, 0.15f, 1};
    rope.Add<RopeWave>();

    // Stacks of coins: 300 copies of one mesh and one material, so they draw in one instanced call. Every
    // coin turns on its own, which keeps 300 transforms changing each frame like a real coin shower.
    MeshRef coinMesh = Meshes::Cylinder(0.16f, 0.034f, 14);
    MaterialRef gold = Paint("gold", {1.0f, 0.78f, 0.2f, 1}, 0.85f);
    auto& coins = SceneObject::Create("Coins");
    // With 300 coins each stack holds 25. The total has to divide evenly by 12, or the coins left
    // over would start a further stack.
    const int stacks = 12, perStack = ShowcaseLayout::kCoins / stacks;
    for (int i = 0; i < ShowcaseLayout::kCoins; ++i) {
        // Coin 60, for instance, goes to stack 2 at level 10. Odd stacks stand in the second row,
        // at x = -2.35 instead of -2.8.
        const int stack = i / perStack, level = i % perStack;
        const bool back = stack % 2 == 1;
        const float z = -2.05f + 0.37f * float(stack);
        // A small shift taken from the coin's index and not from a random number, so the stacks
        // look uneven but come out the same at each build.
        const float wobble = 0.012f * std::sin(float(i) * 2.3f);
        auto& coin = SceneObject::Create("Coin", &coins.GetTransform());
        // Levels are 0.036 apart while a coin is 0.034 thick, so neighbouring faces never lie in
        // the same plane and flicker. The lowest coin's centre is at 0.02, which keeps its
        // underside 0.003 above the floor.
        coin.GetTransform().SetPosition(
            {(back ? -2.35f : -2.8f) + wobble, 0.02f + 0.036f * float(level), z + 0.8f * wobble});
        coin.GetTransform().SetEuler({0, float(i * 37 % 360), 2.0f * std::sin(float(i))});
        coin.Add<MeshRenderer>(coinMesh, gold);
        // Neighbouring levels turn in opposite directions at 20 to 56 degrees a second: coin 9, on
        // the odd level 9, gets 20 + 2 * 6 = 32 degrees forwards.
        coin.Add<Spin>(Vec3(0, 1, 0), (level % 2 ? 1.0f : -1.0f) * (20.0f + float(i % 7) * 6.0f));
    }

    auto& closeUp = SceneObject::Create("Close-up");
    auto& vcam = closeUp.Add<VirtualCamera>();
    auto& focus = SceneObject::Create("Spring focus");
    // An empty object for the camera to follow and look at. With the offset below, the camera's
    // place works out at (-4.5, 2.1, 0), in front of the springs and a little above them.
    focus.GetTransform().SetPosition({0, 0.6f, 0});
    vcam.follow = &focus.GetTransform();
    vcam.lookAt = &focus.GetTransform();
    vcam.followOffset = {-4.5f, 1.5f, 0.0f};
    // Off at the start, so the main view is shown first. The V key and the panel's toggle both
    // switch this one camera.
    vcam.SetEnabled(false);
    camera.Add<CloseUpToggle>(&vcam);

    BuildInterface(sawPicture, sparksEffect, light, vcam);
}

}  // namespace content
