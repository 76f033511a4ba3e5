/*
 * Stores the maintenance notice's text and button for its getters.
 */
#include "account/ui/TechnicalWorkWindow.h"

#include "ui/Button.h"
#include "ui/Text.h"

namespace VelmoraID {

TechnicalWorkWindow::TechnicalWorkWindow(const Def& def)
    : _content(def.Content), _okButton(def.OkButton) {}

}  // namespace VelmoraID
