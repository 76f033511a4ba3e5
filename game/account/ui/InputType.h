#pragma once

namespace VelmoraID {

// What a typed field accepts. Login takes an e-mail address or a nickname (the sign-in and the
// recovery choose `mail` or `login` from it).
enum class InputType { Nickname = 0, Email = 1, Password = 2, Login = 3 };

}  // namespace VelmoraID
