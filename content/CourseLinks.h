// CourseLinks: the course's "More" button on the left edge (reference canvas x 20–240, y 940–1100, under
// the shop button) and the small menu it opens beside it, whose buttons pop in: "Rate us" asks for the
// rating prompt (KestroGames::ShowRateUs; shown only while the player has not rated), "More games" and
// "Videos" open the maker's pages (SocialLinks). Each closes the menu; the "More" button toggles it, and a
// tap beside every menu (ClickOutsideHandler::OnClickOutside) closes it.
#pragma once

namespace ty {
class Button;
class SceneObject;
class Transform;
}  // namespace ty
class ConfigButton;

namespace content {

struct CourseLinks {
    ConfigButton* config = nullptr;
    ty::Button* open = nullptr;
    ty::SceneObject* menu = nullptr;
    ty::Button* rate = nullptr;  // null when the player has rated already
    ty::Button* games = nullptr;
    ty::Button* videos = nullptr;
};

CourseLinks BuildCourseLinks(ty::Transform& hud);

}  // namespace content
