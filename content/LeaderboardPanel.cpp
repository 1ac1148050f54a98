/*
 * Builds the score panel from code as a canvas holding a backdrop and a card, with title, rows and
 * close button on the card. The caller gets a Ref to the canvas object, and the close button
 * destroys that same object. Nothing is sorted here: entries appear in the order they arrive, so
 * the caller must pass them best first.
 */
#include "content/LeaderboardPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace content {

using namespace ty;

namespace {
// Above every game canvas.
constexpr int kPanelSortOrder = 1000;
constexpr size_t kPanelRows = 10;
}  // namespace

Ref<SceneObject> ShowLeaderboardPanel(std::string_view boardId,
                                      const std::vector<LeaderboardEntry>& entries) {
    // The result is then an empty Ref, so callers must test it before use.
    if (!UiSystem::Find()) {
        Log::Debug("games service: no interface system; the board '{}' is only logged", boardId);
        return {};
    }

    Canvas& canvas = Canvas::CreateScreen("Leaderboard panel", kPanelSortOrder);
    SceneObject& root = canvas.GetObject();
    Transform& parent = root.GetTransform();
    auto box = [](Transform& under, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                  Vec2 size) -> SceneObject& {
        SceneObject& o = SceneObject::Create(name, &under);
        o.Add<UiRect>().Configure(anchorMin, anchorMax, Vec2(0.5f), position, size);
        return o;
    };
    // The box is 1.4 times the font size high: 67.2 for a row's 48, which fits the 90 between
    // rows.
    auto label = [&](Transform& under, const char* name, const std::string& text, Vec2 position, float size) {
        TextLabel& l =
            box(under, name, Vec2(0.5f), Vec2(0.5f), position, Vec2(860, size * 1.4f)).Add<TextLabel>();
        l.SetText(text);
        l.SetFontSize(size);
    };

    // The backdrop catches every press, so nothing behind the board reacts while it is open.
    box(parent, "Backdrop", Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f)).Add<Image>().color =
        Vec4(0.0f, 0.0f, 0.0f, 0.75f);
    SceneObject& card = box(parent, "Card", Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(920, 1300));
    card.Add<Image>().color = Vec4(0.12f, 0.14f, 0.2f, 1.0f);
    label(card.GetTransform(), "Title", "Leaderboard", Vec2(0, 560), 72.0f);
    // Ten rows run from y = 420 down to 420 - 810 = -390, which stays clear of the close button's
    // top edge at -480.
    const size_t shown = std::min(entries.size(), kPanelRows);
    for (size_t i = 0; i < shown; ++i) {
        // The rank is simply the place in the list, so equal scores still get different numbers.
        label(card.GetTransform(), "Entry",
              std::to_string(i + 1) + ".  " + entries[i].player + "   " + std::to_string(entries[i].score),
              Vec2(0, 420 - 90 * float(i)), 48.0f);
    }
    if (entries.empty())
        label(card.GetTransform(), "Entry", "No scores yet", Vec2(0, 420), 48.0f);
    SceneObject& close =
        box(card.GetTransform(), "Close", Vec2(0.5f), Vec2(0.5f), Vec2(0, -540), Vec2(360, 120));
    close.Add<Image>().color = Vec4(0.95f, 0.62f, 0.16f, 1.0f);
    label(close.GetTransform(), "Close text", "Close", Vec2(0.0f), 48.0f);
    // The handler runs long after this function has returned, so it holds its own Ref instead of a
    // reference to a local. The test covers a panel that something else has already destroyed.
    Ref<SceneObject> panel(&root);
    close.Add<Button>().onClick.Add([panel] {
        if (panel)
            Destroy(*panel);
    });
    return panel;
}

}  // namespace content
