#pragma once

#include <memory>
#include <string_view>

#include "support/EngineFixture.h"
#include "ui/Ui.h"

namespace eng::ui::testing {

// An engine world with an event system and a 540×960 window (the full 1080×1920 layout at 0.5).
class UiFixture : public eng::testing::EngineFixture {
  public:
    void SetUp() override {
        EngineFixture::SetUp();
        UiScreen::Reset();
        UiScreen::SetSize(540.0f, 960.0f);
        events = std::make_unique<EventSystem>();
        world->AddSystem(events.get());
    }

    void TearDown() override {
        world->Clear();
        world->RemoveSystem(events.get());
        events.reset();
        Button::OnAnyClick.Clear();
        UiScreen::Reset();
        EngineFixture::TearDown();
    }

    Canvas& MakeCanvas(std::string_view name = "Canvas") {
        RectTransform& root = RectTransform::Create(name, nullptr);
        return *root.GetGameObject().AddComponent<Canvas>();
    }

    static RectTransform& MakeRect(std::string_view name, GameObject& parent,
                                   const RectDef& def = {}) {
        return RectTransform::Create(name, &parent, def);
    }
    static RectTransform& MakeRect(std::string_view name, Component& parent,
                                   const RectDef& def = {}) {
        return RectTransform::Create(name, &parent.GetGameObject(), def);
    }

    template <class T>
    static T& Make(std::string_view name, Component& parent, const RectDef& def = {}) {
        return *MakeRect(name, parent, def).GetGameObject().AddComponent<T>();
    }

    // A rect at a centre point given in reference pixels (top-left origin), of the given size.
    static RectDef At(Vector2 referenceCenter, Vector2 size) {
        RectDef def;
        def.AnchorMin = def.AnchorMax = {0.0f, 1.0f};
        def.AnchoredPosition = {referenceCenter.x, -referenceCenter.y};
        def.SizeDelta = size;
        return def;
    }

    void Pointer(PointerPhase phase, Vector2 reference) {
        events->InjectPointer(phase, events->ReferenceToScreen(reference));
    }
    // A press and release at a reference point, handled in one frame.
    void Tap(Vector2 reference) {
        Pointer(PointerPhase::Down, reference);
        Pointer(PointerPhase::Up, reference);
        Step();
    }

    std::unique_ptr<EventSystem> events;
};

}  // namespace eng::ui::testing
