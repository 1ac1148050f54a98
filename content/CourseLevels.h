// CourseLevels: the way on to the next course — the next-course button on the course's left edge (hidden
// until the first machine is far enough, with the pointer that draws the eye to it once), its small
// centred menu (the condition, the price, whether the move is possible, the move and close buttons) and the
// LevelManager that keeps them up to date and moves on.
#pragma once

namespace ty {
class Button;
class SceneObject;
class TextLabel;
class Transform;
}  // namespace ty

namespace KestroGames {
class LevelManager;
class Player;
class ProductionManager;
}  // namespace KestroGames

namespace content {

// Where the button stands on the course screen (reference canvas units, origin bottom left): x 20–240,
// y 1300–1460; the menu's canvas draws above the interface.
inline constexpr int kLevelMenuSortOrder = 10;

struct CourseLevels {
    KestroGames::LevelManager* manager = nullptr;
    ty::SceneObject* buttonCanvas = nullptr;
    ty::Button* openButton = nullptr;
    ty::SceneObject* menu = nullptr;
    ty::Button* moveButton = nullptr;
    ty::Button* closeButton = nullptr;
    ty::SceneObject* available = nullptr;
    ty::SceneObject* notAvailable = nullptr;
    ty::TextLabel* hint = nullptr;
    ty::TextLabel* price = nullptr;
    // The pointer beside the button (the highlight's own object, kept across scenes).
    ty::SceneObject* pointer = nullptr;
};

// The number of the course level a course scene plays, counted from 1 as the player sees it (the first
// course of the first round is level 1): the stored course level plus one when the stored level runs
// `course`. A stored level that runs another course (the scene's loader is about to open that one) or none
// gives `course`'s number in the first round.
int CourseLevelNumber(int course);

// `course` is the scene's place among the courses; moving on from it costs its look's price. The player's
// level becomes CourseLevelNumber(course), which the level's analytics and level content read.
CourseLevels BuildCourseLevels(ty::Transform& root, KestroGames::Player& player,
                               KestroGames::ProductionManager* production, int course);

}  // namespace content
