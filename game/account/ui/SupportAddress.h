#pragma once

#include <string>
#include <string_view>

namespace VelmoraID {

// The support address that ends the "problem-email-delivery" text. It belongs to the
// deployment ("account.support_email"), so the tables hold the text without it.
class SupportAddress {
  public:
    static constexpr std::string_view TERM = "problem-email-delivery";

    // Empty when the deployment names none.
    static std::string Get();
    // `text` followed by the address when `key` is TERM; otherwise `text` as it is.
    static std::string Complete(std::string_view key, std::string text);
};

}  // namespace VelmoraID
