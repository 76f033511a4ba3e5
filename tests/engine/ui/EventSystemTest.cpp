/*
 * Feeds pointer input to the event system and checks which objects hear about it and in what
 * order. Pointer() queues an event in reference pixels, y down, and Step() runs the frame that
 * handles it; Tap() does the whole press and release. Buttons, Recorder and DragSurface append to
 * one log owned by the test, so comparing that log checks both the receivers and the order. A
 * press may end as a click or turn into a drag once it moves past the threshold, and the two
 * exclude each other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"

namespace eng::ui::testing {
namespace {

using Log = std::vector<std::string>;

// Hears everything a touch can send, and records it with the canvas positions it was given.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerClickHandler,
                 public IDragHandler {
  public:
    // Keeps a pointer to the caller's log, which must outlive the component.
    explicit Recorder(Log& log) : _log(&log) {}
    void OnPointerDown(const PointerEventData& d) override { Add("down", d); }
    void OnPointerUp(const PointerEventData& d) override { Add("up", d); }
    void OnPointerClick(const PointerEventData& d) override { Add("click", d); }
    void OnInitializePotentialDrag(const PointerEventData& d) override { Add("potential", d); }
    void OnBeginDrag(const PointerEventData& d) override { Add("begin", d); }
    void OnDrag(const PointerEventData& d) override { Add("drag", d); }
    void OnEndDrag(const PointerEventData& d) override { Add("end", d); }

    std::vector<PointerEventData> data;

  private:
    // Writes to the shared log and to its own data in step. As long as this recorder is the log's
    // only writer, an index means the same event in both.
    void Add(const char* what, const PointerEventData& d) {
        _log->push_back(GetGameObject().Name() + ":" + what);
        data.push_back(d);
    }
    Log* _log;
};

// Drags only.
class DragSurface : public Component, public IDragHandler {
  public:
    explicit DragSurface(Log& log) : _log(&log) {}
    void OnBeginDrag(const PointerEventData&) override { _log->push_back("surface:begin"); }
    void OnDrag(const PointerEventData&) override { _log->push_back("surface:drag"); }
    void OnEndDrag(const PointerEventData&) override { _log->push_back("surface:end"); }

  private:
    Log* _log;
};

// The middle of the 1080 by 1920 reference, the same point whether y is counted from the top or
// the bottom.
const Vector2 CENTRE{540, 960};

class EventSystemTest : public UiFixture {
  public:
    Button& MakeButton(std::string_view name, Component& parent, const RectDef& def, Log& log) {
        auto& image = Make<Image>(name, parent, def);
        auto* button = image.GetGameObject().AddComponent<Button>();
        // The handler keeps its own copy of the name, since a string_view may not live as long as
        // the button. The log is held by reference and has to outlive it.
        std::string label(name);
        button->OnClick.Subscribe([&log, label] { log.push_back(label); });
        return *button;
    }
    // Without a position the box sits in the middle of its parent, under CENTRE when the parent is
    // centred too.
    static RectDef Box(Vector2 size = {300, 200}) {
        RectDef def;
        def.SizeDelta = size;
        return def;
    }
};

// build fills a fresh canvas, and clicks lists the buttons expected to report a click, empty for
// none.
struct TopMostCase {
    const char* name;
    std::function<void(EventSystemTest&, Canvas&, Log&)> build;
    Log clicks;
};

TEST_F(EventSystemTest, ATapReachesOnlyTheTopMostElementUnderIt) {
    auto self = this;
    const TopMostCase cases[] = {
        {"a later sibling lies over an earlier one",
         [](EventSystemTest& t, Canvas& c, Log& log) {
             t.MakeButton("A", c, Box(), log);
             t.MakeButton("B", c, Box(), log);
         },
         {"B"}},
        {"a child lies over its parent",
         [](EventSystemTest& t, Canvas& c, Log& log) {
             Button& parent = t.MakeButton("Parent", c, Box(), log);
             t.MakeButton("Child", parent, Box({100, 100}), log);
         },
         {"Child"}},
        {"a label inside a button passes the tap to the button",
         [](EventSystemTest& t, Canvas& c, Log& log) {
             Button& button = t.MakeButton("Button", c, Box(), log);
             // The text lies on top but handles no click, so the click goes up to its parent.
             Make<Text>("Label", button, Box({100, 50})).SetText("Play");
         },
         {"Button"}},
        {"a plain image on top hides the button beneath",
         [](EventSystemTest& t, Canvas& c, Log& log) {
             t.MakeButton("A", c, Box(), log);
             // It handles no click either, but it is a sibling of A: the search goes up through
             // parents, not down to what lies behind.
             Make<Image>("Blocker", c, Box({1080, 1920}));
         },
         {}},
        {"an image that is no raycast target lets the tap through",
         [](EventSystemTest& t, Canvas& c, Log& log) {
             t.MakeButton("A", c, Box(), log);
             Make<Image>("Glow", c, Box({1080, 1920})).RaycastTarget = false;
         },
         {"A"}},
        {"an inactive object takes nothing",
         [](EventSystemTest& t, Canvas& c, Log& log) {
             t.MakeButton("A", c, Box(), log);
             t.MakeButton("B", c, Box(), log).GetGameObject().SetActive(false);
         },
         {"A"}},
        {"a disabled graphic takes nothing",
         [](EventSystemTest& t, Canvas& c, Log& log) {
             t.MakeButton("A", c, Box(), log);
             // Only the image is switched off. The button component stays enabled, yet without a
             // graphic to hit it gets no tap.
             t.MakeButton("B", c, Box(), log).GetComponent<Image>()->SetEnabled(false);
         },
         {"A"}},
        {"a canvas group that does not block lets taps through to what lies beneath",
         [](EventSystemTest& t, Canvas& c, Log& log) {
             t.MakeButton("A", c, Box(), log);
             RectTransform& panel = MakeRect("Panel", c, Box({1080, 1920}));
             // Takes the whole panel out of the hit test, so the tap falls through to A.
             panel.GetGameObject().AddComponent<CanvasGroup>()->BlocksRaycasts = false;
             t.MakeButton("B", panel, Box(), log);
         },
         {"A"}},
        {"a non-interactable canvas group stops the tap: nothing clicks",
         [](EventSystemTest& t, Canvas& c, Log& log) {
             t.MakeButton("A", c, Box(), log);
             RectTransform& panel = MakeRect("Panel", c, Box({1080, 1920}));
             // Unlike the case above, B is still hit and so shields A; it just refuses the click.
             panel.GetGameObject().AddComponent<CanvasGroup>()->Interactable = false;
             t.MakeButton("B", panel, Box(), log);
         },
         {}},
        {"a canvas of a higher sort order lies over a lower one",
         [](EventSystemTest& t, Canvas& c, Log& log) {
             Canvas& top = t.MakeCanvas("Top");
             top.SetSortOrder(5);
             // Created before Below, so neither creation order nor hierarchy order can explain the
             // result, only the sort order.
             t.MakeButton("OnTop", top, Box(), log);
             t.MakeButton("Below", c, Box(), log);
         },
         {"OnTop"}},
        {"a tap beside every element reaches none",
         [](EventSystemTest& t, Canvas& c, Log& log) {
             RectDef aside = Box();
             // 300 wide and shifted by 400, the button starts at 540 + 400 − 150 = 790, to the
             // right of the tap at 540.
             aside.AnchoredPosition = {400, 0};
             t.MakeButton("Aside", c, aside, log);
         },
         {}},
    };
    for (const TopMostCase& c : cases) {
        Log clicks;
        Canvas& canvas = MakeCanvas();
        c.build(*self, canvas, clicks);
        Tap(CENTRE);
        EXPECT_EQ(c.clicks, clicks) << c.name;
        // Removes the extra canvases as well; anything left over could catch the next case's tap,
        // and its handlers would refer to a log that no longer exists.
        world->Clear();
    }
}

TEST_F(EventSystemTest, ADragBeginsPastTheThresholdAndNeverClicks) {
    Log log;
    auto& image = Make<Image>("Pad", MakeCanvas(), Box({1080, 1920}));
    auto* pad = image.GetGameObject().AddComponent<Recorder>(log);

    Pointer(PointerPhase::Down, CENTRE);
    Pointer(PointerPhase::Move, {544, 960});  // 4 units: below the threshold of 10
    Step();
    // The potential drag is announced with the press itself, before any movement.
    EXPECT_EQ((Log{"Pad:down", "Pad:potential"}), log);

    // 30 units from the press, so this one move sends both the begin and the first drag.
    Pointer(PointerPhase::Move, {540, 990});
    Pointer(PointerPhase::Move, {540, 1020});
    Pointer(PointerPhase::Up, {540, 1020});
    Step();
    // The release reaches the object before the end of the drag, and no click appears.
    EXPECT_EQ((Log{"Pad:down", "Pad:potential", "Pad:begin", "Pad:drag", "Pad:drag", "Pad:up",
                   "Pad:end"}),
              log);

    // Canvas units, y up: moving down the screen by 30 reference pixels is -30.
    const PointerEventData& begin = pad->data[2];
    EXPECT_EQ((Vector2{540, 930}), begin.Position);
    EXPECT_EQ((Vector2{540, 960}), begin.PressPosition);
    // Measured from the previous move at 544, 960 and not from the press, hence the −4.
    EXPECT_EQ((Vector2{-4, -30}), begin.Delta);
    EXPECT_TRUE(begin.Dragging);
    EXPECT_EQ((Vector2{0, -30}), pad->data[4].Delta);
    // Window pixels with y down: the reference point 540, 1020 times the scale of 0.5.
    EXPECT_EQ((Vector2{270, 510}), pad->data[4].ScreenPosition);
}

TEST_F(EventSystemTest, ADragOverAButtonTakesTheTouchFromIt) {
    Log log;
    auto& surface = Make<Image>("Surface", MakeCanvas(), Box({1080, 1920}));
    surface.GetGameObject().AddComponent<DragSurface>(log);
    // The button handles no drags, so a drag that starts on it belongs to the surface, its parent.
    Button& button = MakeButton("Button", surface, Box(), log);

    Pointer(PointerPhase::Down, CENTRE);
    Step();
    EXPECT_TRUE(button.IsPressed());
    Pointer(PointerPhase::Move, {540, 900});
    Step();
    // The pointer is 60 units above the centre, still inside the 200 high button. It is the start
    // of the drag that releases the button, not leaving it.
    EXPECT_FALSE(button.IsPressed());
    Pointer(PointerPhase::Up, CENTRE);  // back over the button: still no click
    Step();
    EXPECT_EQ((Log{"surface:begin", "surface:drag", "surface:end"}), log);
    EXPECT_FALSE(events->IsDragging());
}

TEST_F(EventSystemTest, AWobbleBelowTheThresholdStillClicks) {
    Log log;
    auto& surface = Make<Image>("Surface", MakeCanvas(), Box({1080, 1920}));
    surface.GetGameObject().AddComponent<DragSurface>(log);
    MakeButton("Button", surface, Box(), log);
    Pointer(PointerPhase::Down, CENTRE);
    // 6 across and 5 up is a distance of about 7.8, below the threshold of 10.
    Pointer(PointerPhase::Move, {546, 955});
    Pointer(PointerPhase::Up, {546, 955});
    Step();
    // The log holds the click alone, so the surface heard of no drag.
    EXPECT_EQ((Log{"Button"}), log);
}

TEST_F(EventSystemTest, AReleaseAwayFromThePressedButtonDoesNotClick) {
    Log log;
    Canvas& canvas = MakeCanvas();
    MakeButton("Button", canvas, Box(), log);
    Pointer(PointerPhase::Down, CENTRE);
    // The button covers 390 to 690 across and 860 to 1060 down, so this release is well outside.
    Pointer(PointerPhase::Up, {100, 100});
    Step();
    EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, AnObjectDeactivatedDuringThePressGetsNothingMore) {
    Log log;
    auto& image = Make<Image>("Pad", MakeCanvas(), Box());
    image.GetGameObject().AddComponent<Recorder>(log);
    Pointer(PointerPhase::Down, CENTRE);
    Step();
    image.GetGameObject().SetActive(false);
    // 140 units would start a drag if the object were still active.
    Pointer(PointerPhase::Move, {540, 1100});
    Pointer(PointerPhase::Up, {540, 1100});
    Step();
    // Neither an up nor an end is sent to the inactive object, so a component can't count on one
    // after each down.
    EXPECT_EQ((Log{"Pad:down", "Pad:potential"}), log);
    // The system must still forget the press, or the pointer would seem held from then on.
    EXPECT_FALSE(events->IsPointerDown());
}

TEST_F(EventSystemTest, InputIsHandledInTheFrameAfterItArrives) {
    Log log;
    MakeButton("Button", MakeCanvas(), Box(), log);
    Pointer(PointerPhase::Down, CENTRE);
    Pointer(PointerPhase::Up, CENTRE);
    // Both events are only queued so far. The single Step below handles the pair in order, so a
    // press and release within one frame still click.
    EXPECT_TRUE(log.empty());
    Step();
    EXPECT_EQ((Log{"Button"}), log);
}

}  // namespace
}  // namespace eng::ui::testing
