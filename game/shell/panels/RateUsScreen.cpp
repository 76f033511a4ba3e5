/*
 * Asks the player for a rating; the buttons are connected before the fade-in and dropped before
 * the fade-out.
 */
#include "shell/panels/RateUsScreen.h"

#include "persistence/PlayerRecord.h"
#include "platform/Application.h"

eng::Task<void> RateUsScreen::Open() {
    _listeners.Connect(_return, [this] { Close().Forget(); });
    _listeners.Connect(_rate, [this] { RateApp(); });
    co_await BasePanel::Open();
}

eng::Task<void> RateUsScreen::Close() {
    _listeners.DisconnectAll();
    co_await BasePanel::Close();
}

void RateUsScreen::RateApp() {
    eng::Application::OpenURL(_rateUrlAndroid);
    // Recorded on the press itself, without waiting to learn whether a rating was given.
    PlayerRecord::Rated();
}
