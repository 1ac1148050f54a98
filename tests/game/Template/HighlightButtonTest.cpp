/*
 * Checks a single-instance highlighter that switches a pointer object on and off, and a page
 * component that hides the pointer whenever its page is shown. The page component is given no
 * reference to the highlighter, so a test needs a live highlighter before it shows a page.
 */
#include "game/Template/HighlightButton.h"

#include "engine/core/SceneObject.h"
#include "game/Template/CloseHighlight.h"
#include "support/EngineTest.h"

namespace {

class HighlightButtonTest : public ty::testing::EngineTest {
  protected:
    HighlightButton& MakeHighlighter(const char* name) {
        ty::SceneObject& o = ty::SceneObject::Create(name);
        o.SetActive(false);
        HighlightButton& h = o.Add<HighlightButton>();
        ty::SceneObject& pointer = ty::SceneObject::Create("pointer", &o.GetTransform());
        pointer.SetActive(false);
        // The pointer is assigned while the object is inactive, so the highlighter wakes with it
        // in place.
        h.highlight = &pointer;
        o.SetActive(true);
        return h;
    }
};

TEST_F(HighlightButtonTest, TheFirstCopyStaysAndASecondRemovesItsObject) {
    HighlightButton& first = MakeHighlighter("first");
    HighlightButton& second = MakeHighlighter("second");
    const ty::Ref<ty::SceneObject> secondObject = &second.GetObject();
    RunFrames(1);
    EXPECT_EQ(HighlightButton::Instance.Get(), &first);
    EXPECT_FALSE(secondObject) << "the second copy's object is gone";
}

TEST_F(HighlightButtonTest, ShowsAndHidesThePointer) {
    HighlightButton& h = MakeHighlighter("highlighter");
    struct Step {
        void (HighlightButton::*call)();
        bool shown;
    };
    // Highlight comes twice in a row to show that it sets the state and does not toggle it.
    const Step steps[] = {{&HighlightButton::Highlight, true},
                          {&HighlightButton::Highlight, true},
                          {&HighlightButton::UnHighlight, false},
                          {&HighlightButton::Highlight, true}};
    for (const Step& s : steps) {
        (h.*s.call)();
        EXPECT_EQ(h.highlight->IsActive(), s.shown);
    }
}

TEST_F(HighlightButtonTest, ShowingAPageHidesThePointer) {
    HighlightButton& h = MakeHighlighter("highlighter");
    ty::SceneObject& page = ty::SceneObject::Create("page");
    page.SetActive(false);
    page.Add<CloseHighlight>();
    // The second round shows that the page component acts on each showing and not just on its
    // first.
    for (int round = 0; round < 2; ++round) {
        h.Highlight();
        page.SetActive(true);
        EXPECT_FALSE(h.highlight->IsActive()) << round;
        page.SetActive(false);
    }
}

TEST_F(HighlightButtonTest, WithoutAPointerItOnlyComplains) {
    HighlightButton& h = MakeHighlighter("highlighter");
    // The pointer is gone after the next frame, while the highlighter lives on. Both calls and the
    // page must then get by with a warning; the page is already active when its component is
    // added.
    ty::Destroy(*h.highlight);
    RunFrames(1);
    h.Highlight();
    h.UnHighlight();
    ty::SceneObject& page = ty::SceneObject::Create("page");
    page.Add<CloseHighlight>();
    EXPECT_TRUE(page.IsActive());
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning, "no pointer object"));
}

}  // namespace
