/*
 * Draws small canvases into a RecordingRenderer and checks the recorded calls: their order, kind,
 * colour and pixel rectangle. The canvas is laid out in reference units, 1080 by 1920 here, with y
 * up, while the renderer gets screen pixels with y down. On the 540 by 960 renderer the scale is
 * therefore 0.5, and a canvas rectangle's top edge t lands at 960 − t × 0.5. Calls pile up in the
 * renderer, so a test that draws twice clears them in between.
 */
#include <gtest/gtest.h>

#include "RecordingRenderer.h"
#include "UiFixture.h"

namespace eng::ui::testing {
namespace {

using Kind = RecordingRenderer::Kind;

Sprite MakeSprite(const char* name, int width = 64, int height = 64) {
    Sprite s;
    s.Name = name;
    s.TextureId = 7;
    s.Width = width;
    s.Height = height;
    return s;
}

void ExpectRect(const Rect& expected, const Rect& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-3f);
    EXPECT_NEAR(expected.y, actual.y, 1e-3f);
    EXPECT_NEAR(expected.width, actual.width, 1e-3f);
    EXPECT_NEAR(expected.height, actual.height, 1e-3f);
}

class CanvasDrawTest : public UiFixture {
  public:
    // Leaves anchors and pivot at their defaults, which centre the box: position is the offset
    // from the parent's centre, y up, in canvas units.
    RectDef Box(Vector2 position, Vector2 size) {
        RectDef def;
        def.AnchoredPosition = position;
        def.SizeDelta = size;
        return def;
    }
    RecordingRenderer renderer{540, 960};
};

TEST_F(CanvasDrawTest, DrawsInHierarchyOrderInScreenPixelsWithGroupAlpha) {
    Canvas& canvas = MakeCanvas();
    RectDef full;
    full.AnchorMin = {0, 0};
    full.AnchorMax = {1, 1};
    // With anchors at the parent's corners the size is relative to the parent, so zero means
    // exactly as large as it.
    full.SizeDelta = {};
    Make<Image>("Back", canvas, full).SetColor(Color::Hex(0xFF0000));
    RectTransform& panel = MakeRect("Panel", canvas, full);
    panel.GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto& front = Make<Image>("Front", panel, Box({100, 200}, {200, 100}));
    front.SetSprite(MakeSprite("front"));
    front.SetAlpha(0.8f);
    auto& label = Make<Text>("Label", panel, Box({0, -300}, {400, 100}));
    label.FontSize = 40;
    label.SetText("combo\n<size=60>x2</size>");
    Make<Image>("Hidden", panel, full).GetGameObject().SetActive(false);
    RectTransform& clear = MakeRect("Clear", canvas, full);
    // An alpha of 0 on the group must suppress the drawing of the image below it.
    clear.GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    Make<Image>("Invisible", clear, full);

    canvas.Draw(renderer);

    // Back, Front and Label draw. Hidden is inactive and Invisible sits in a group of alpha 0, so
    // neither leaves a call.
    ASSERT_EQ(3u, renderer.calls.size());
    EXPECT_EQ(Kind::Fill, renderer.calls[0].kind);
    ExpectRect({0, 0, 540, 960}, renderer.calls[0].dst);
    const auto& sprite = renderer.calls[1];
    EXPECT_EQ(Kind::Sprite, sprite.kind);
    EXPECT_EQ("front", sprite.name);
    EXPECT_EQ(0.5f, sprite.sliceScale);  // borders in reference pixels, drawn at the canvas scale
    // The slice scale is set only for the time of drawing and must be back at 1 afterwards.
    EXPECT_EQ(1.0f, renderer.SliceScale());
    // The image's own 0.8 times the panel's 0.5.
    EXPECT_NEAR(0.4f, sprite.color.a, 1e-6f);
    // Canvas rect (540 + 100 − 100, 960 + 200 − 50, 200, 100) → screen y = 960 − (1110 + 100) ×
    // 0.5.
    ExpectRect({270, 355, 100, 50}, sprite.dst);
    const auto& text = renderer.calls[2];
    EXPECT_EQ(Kind::Text, text.kind);
    EXPECT_EQ("combo\n<size=60>x2</size>", text.name);
    // The font size of 40 arrives already scaled by 0.5. The size tag inside the string is passed
    // on unchanged, so the scale for it travels separately in sizeScale.
    EXPECT_EQ(20.0f, text.style.FontSize);
    EXPECT_EQ(0.5f, text.sizeScale);
    EXPECT_NEAR(0.5f, text.style.TextColor.a, 1e-6f);
    // The label spans 340 to 740 across and 610 to 710 up on the canvas. Its left edge gives 170
    // and its top edge 960 − 710 × 0.5 = 605.
    ExpectRect({170, 605, 200, 50}, text.dst);
}

TEST_F(CanvasDrawTest, FollowsTheRenderersScreenSize) {
    Canvas& canvas = MakeCanvas();
    RectDef full;
    full.AnchorMin = {0, 0};
    full.AnchorMax = {1, 1};
    full.SizeDelta = {};
    Make<Image>("Back", canvas, full);
    RecordingRenderer tall{1080, 2400};
    canvas.Draw(tall);
    // Draw itself took over the renderer's size; nothing in the test sets it. The stretched image
    // then fills the new screen.
    EXPECT_EQ((Vector2{1080, 2400}), UiScreen::Size());
    ExpectRect({0, 0, 1080, 2400}, tall.calls.at(0).dst);
}

TEST_F(CanvasDrawTest, AScrollViewClipsItsContent) {
    Canvas& canvas = MakeCanvas();
    RectTransform& view = MakeRect("View", canvas, Box({0, 0}, {400, 400}));
    auto* scroll = view.GetGameObject().AddComponent<ScrollView>();
    RectTransform& content = MakeRect("Content", view, Box({0, 0}, {400, 1200}));
    scroll->SetContent(&content);
    Make<Image>("Row", content, Box({0, 0}, {400, 100}));
    Make<Image>("After", canvas, Box({0, 0}, {10, 10}));

    canvas.Draw(renderer);

    // The view has no graphic of its own, so the calls are the clip, the row, the end of the clip
    // and the later sibling. After must come behind the PopClip, or it would be cut to the view
    // too.
    ASSERT_EQ(4u, renderer.calls.size());
    EXPECT_EQ(Kind::PushClip, renderer.calls[0].kind);
    // The clip is the 400 by 400 view and not the 1200 high content: top edge 1160 on the canvas
    // gives 960 − 580 = 380.
    ExpectRect({170, 380, 200, 200}, renderer.calls[0].dst);
    EXPECT_EQ(Kind::Fill, renderer.calls[1].kind);
    EXPECT_EQ(Kind::PopClip, renderer.calls[2].kind);
    EXPECT_EQ(Kind::Fill, renderer.calls[3].kind);
}

TEST_F(CanvasDrawTest, FilledImagesDrawOnlyTheirFilledPart) {
    Canvas& canvas = MakeCanvas();
    auto& bar = Make<Image>("Bar", canvas, Box({0, 0}, {400, 40}));
    bar.SetType(ImageType::Filled);
    bar.SetFillAmount(0.25f);
    auto& ring = Make<Image>("Ring", canvas, Box({0, 0}, {100, 100}));
    ring.SetSprite(MakeSprite("ring"));
    ring.SetType(ImageType::Filled);
    ring.SetFillMethod(FillMethod::Radial360);
    ring.SetFillAmount(2.0f);  // clamped

    canvas.Draw(renderer);

    ASSERT_EQ(2u, renderer.calls.size());
    EXPECT_EQ(Kind::Fill, renderer.calls[0].kind);
    // A quarter of 400 units is 100, or 50 pixels. The left edge stays at 170, where the full bar
    // would start.
    ExpectRect({170, 470, 50, 20}, renderer.calls[0].dst);
    // A radial fill can't be expressed as a smaller rectangle, so the method and amount go to the
    // renderer.
    EXPECT_EQ(Kind::SpriteFilled, renderer.calls[1].kind);
    EXPECT_EQ(FillMethod::Radial360, renderer.calls[1].method);
    EXPECT_EQ(1.0f, renderer.calls[1].fill);
}

TEST_F(CanvasDrawTest, PreservedAspectAndRotationReachTheRenderer) {
    Canvas& canvas = MakeCanvas();
    auto& photo = Make<Image>("Photo", canvas, Box({0, 0}, {400, 400}));
    photo.SetSprite(MakeSprite("photo", 200, 100));
    // The 200 by 100 sprite keeps its 2:1 shape inside the square box: 400 by 200 units, or 200 by
    // 100 pixels, centred vertically.
    photo.PreserveAspect = true;
    auto& spinner = Make<Image>("Spinner", canvas, Box({0, 0}, {100, 100}));
    spinner.SetSprite(MakeSprite("spinner"));
    spinner.GetTransform().SetLocalRotationZ(90.0f);

    canvas.Draw(renderer);

    ASSERT_EQ(2u, renderer.calls.size());
    ExpectRect({170, 430, 200, 100}, renderer.calls[0].dst);
    EXPECT_NEAR(90.0f, renderer.calls[1].rotation, 1e-3f);
    // The rectangle is the unrotated box; the angle is handed over separately, in degrees.
    ExpectRect({245, 455, 50, 50}, renderer.calls[1].dst);
}

TEST_F(CanvasDrawTest, ControlsTintTheirGraphicByState) {
    Canvas& canvas = MakeCanvas();
    auto& image = Make<Image>("Button", canvas, Box({0, 0}, {200, 200}));
    auto* button = image.GetGameObject().AddComponent<Button>();
    // Half size makes the pressed state visible in the rectangle as well as in the colour.
    button->PressedScale = 0.5f;

    canvas.Draw(renderer);
    EXPECT_EQ(button->NormalColor, renderer.calls.at(0).color);
    ExpectRect({220, 430, 100, 100}, renderer.calls.at(0).dst);

    Pointer(PointerPhase::Down, {540, 960});
    // Pointer input waits for the next frame, so without this Step the button would still draw in
    // its normal state.
    Step();
    renderer.calls.clear();
    canvas.Draw(renderer);
    EXPECT_EQ(button->PressedColor, renderer.calls.at(0).color);
    // The 100 pixel square shrinks to 50 around its centre, which moves its corner in by 25 on
    // both axes.
    ExpectRect({245, 455, 50, 50}, renderer.calls.at(0).dst);

    Pointer(PointerPhase::Up, {540, 960});
    Step();
    button->SetInteractable(false);
    renderer.calls.clear();
    canvas.Draw(renderer);
    EXPECT_EQ(button->DisabledColor, renderer.calls.at(0).color);
    // Disabling changes the tint only; after the release the button is back at full size.
    ExpectRect({220, 430, 100, 100}, renderer.calls.at(0).dst);
}

TEST_F(CanvasDrawTest, AFocusedInputFieldDrawsItsCaretAfterTheText) {
    Canvas& canvas = MakeCanvas();
    auto& background = Make<Image>("Field", canvas, Box({0, 0}, {600, 100}));
    auto* field = background.GetGameObject().AddComponent<InputField>();
    auto& label = Make<Text>("Text", background, Box({0, 0}, {600, 100}));
    label.Align = TextAlign::Left;
    label.FontSize = 40;
    field->SetTextComponent(&label);
    field->SetContentType(ContentType::Password);
    // The tap gives the field focus, which it needs to receive the injected text and key.
    Tap({540, 960});
    events->InjectText("abcd");
    // Moves the caret from behind the fourth character to behind the third.
    events->InjectKey(UiKey::Left);
    Step();

    canvas.Draw(renderer);

    ASSERT_EQ(3u, renderer.calls.size());
    // The recorded text is the masked one, and the caret position is measured on it.
    EXPECT_EQ("****", renderer.calls[1].name);
    const auto& caret = renderer.calls[2];
    EXPECT_EQ(Kind::Fill, caret.kind);
    // Three masked characters before the caret, each half the 20 px font size wide.
    EXPECT_NEAR(120.0f + 3 * 10.0f, caret.dst.x, 1e-3f);
    // As high as the scaled font, 40 × 0.5, and not as the 50 pixel field.
    EXPECT_NEAR(20.0f, caret.dst.height, 1e-3f);

    field->DeactivateInputField();
    renderer.calls.clear();
    canvas.Draw(renderer);
    // Without focus the caret call is gone, while the background and the text remain.
    EXPECT_EQ(2u, renderer.calls.size());
}

}  // namespace
}  // namespace eng::ui::testing
