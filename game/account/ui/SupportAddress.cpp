/*
 * Reads the support address from the deployment settings and appends it to the one text that ends
 * with it.
 */
#include "account/ui/SupportAddress.h"

#include "account/net/AccountSettings.h"
#include "core/DeploymentSettings.h"

namespace VelmoraID {

std::string SupportAddress::Get() {
    return eng::DeploymentSettings::Instance().GetString(AccountSettings::SUPPORT_EMAIL);
}

std::string SupportAddress::Complete(std::string_view key, std::string text) {
    if (key == TERM) {
        text += Get();
    }
    return text;
}

}  // namespace VelmoraID
