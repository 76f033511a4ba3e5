/*
 * Tints the fail line from physics trigger callbacks, and puts the normal colour back when a
 * session starts or restarts through the merge hub's events.
 */
#include "merge/FailZoneView.h"

#include "merge/MergeEvents.h"
#include "merge/SphereCollider.h"
#include "merge/SphereView.h"
#include "render/SpriteRenderer.h"

void FailZoneView::Start() {
    MergeEvents::OnStartSession.Subscribe(this, &FailZoneView::StartSession);
    MergeEvents::OnRestart.Subscribe(this, &FailZoneView::Restart);
    _subscribed = true;
}

void FailZoneView::OnDestroy() {
    if (_subscribed) {
        MergeEvents::OnStartSession.Unsubscribe(this, &FailZoneView::StartSession);
        MergeEvents::OnRestart.Unsubscribe(this, &FailZoneView::Restart);
    }
}

void FailZoneView::StartSession(GameType) {
    ResetColor();
}

void FailZoneView::Restart() {
    ResetColor();
}

void FailZoneView::ResetColor() {
    SetColor(_normalColor);
}

void FailZoneView::SetColor(eng::Color color) {
    for (eng::SpriteRenderer* renderer : _renderers) {
        if (renderer != nullptr) {
            renderer->SetColor(color);
        }
    }
}

void FailZoneView::OnTriggerStay2D(eng::Collider2D& other) {
    const SphereView* view = SphereCollider::ViewOf(&other);
    // The age test lets a freshly dropped sphere cross the zone without a warning: with the
    // default 0.1 s delay, one 0.05 s old leaves the colour alone.
    if (view != nullptr && _colliderEnabled && SphereView::Now() - view->BurnTime > _delay) {
        SetColor(_dangerColor);
    }
}

void FailZoneView::OnTriggerExit2D(eng::Collider2D& other) {
    // One sphere leaving resets the colour even with others inside; the next stay callback of an
    // old enough one brings danger back.
    if (SphereCollider::ViewOf(&other) != nullptr && _colliderEnabled) {
        SetColor(_normalColor);
    }
}
