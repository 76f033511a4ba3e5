/*
 * Gives the three log calls empty bodies, so text, colour and tag are dropped.
 */
#include "account/net/HelperConsole.h"

namespace VelmoraID {

void HelperConsole::Log(std::string_view, std::string_view) {}
void HelperConsole::Log(std::string_view, LogColor, std::string_view) {}
void HelperConsole::LogError(std::string_view, std::string_view) {}

}  // namespace VelmoraID
