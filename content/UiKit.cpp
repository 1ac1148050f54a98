/*
 * Each builder adds to the one before: a label is a box given text, and a button is a tinted box
 * with a label as its child.
 */
#include "content/UiKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace content::ui {

ty::SceneObject& Box(ty::Transform& parent, std::string name, ty::Vec2 anchor, ty::Vec2 position,
                     ty::Vec2 size) {
    ty::SceneObject& o = ty::SceneObject::Create(std::move(name), &parent);
    o.Add<ty::UiRect>().Configure(anchor, anchor, ty::Vec2(0.5f), position, size);
    return o;
}

ty::TextLabel& Label(ty::Transform& parent, std::string name, std::string_view text, ty::Vec2 anchor,
                     ty::Vec2 position, ty::Vec2 size, float fontSize) {
    ty::TextLabel& label = Box(parent, std::move(name), anchor, position, size).Add<ty::TextLabel>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.color = kText;
    return label;
}

ty::Button& MakeButton(ty::Transform& parent, std::string name, std::string_view text, ty::Vec2 anchor,
                       ty::Vec2 position, ty::Vec2 size) {
    // The name is copied rather than moved because the label's name is built from it below: "Play"
    // gives "Play text".
    ty::SceneObject& o = Box(parent, name, anchor, position, size);
    o.Add<ty::Image>().color = kButton;
    // Centred with no offset and given the button's own size, so the text area matches the button;
    // the font stays 48 whatever that size.
    Label(o.GetTransform(), name + " text", text, ty::Vec2(0.5f), ty::Vec2(0.0f), size, 48.0f);
    return o.Add<ty::Button>();
}

}  // namespace content::ui
