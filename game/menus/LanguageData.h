#pragma once

#include <string>

// One language the settings panel offers.
struct LanguageData {
    // Display name (the panel shows the translation of "language_<tag>").
    std::string Name;
    // The code handed to the localization tables and stored in the record.
    std::string tag;
    // Must equal the entry's index in the panel's list.
    int id = 0;
};
