#pragma once

// The kinds of message the pop-up tells.
enum class MessegeType : int { NotEnoughtMoney = 0, BoosterGetted = 1, MoneyGetted = 2 };
