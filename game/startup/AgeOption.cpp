/*
 * Stores a wheel entry's age and mirrors it into its optional label.
 */
#include "startup/AgeOption.h"

#include <string>

#include "ui/Text.h"

void AgeOption::SetAge(int age) {
    Age = age;
    if (_ageText != nullptr) {
        _ageText->SetText(std::to_string(age));
    }
}
