#pragma once

namespace eng {
class GameObject;
}

namespace VelmoraID {

// One builder per prefab; each returns the new copy's top object under parent.
eng::GameObject* BuildVelmoraCore(eng::GameObject* parent);
eng::GameObject* BuildWelcomeCanvas(eng::GameObject* parent);
eng::GameObject* BuildAuthorizationCanvas(eng::GameObject* parent);
eng::GameObject* BuildRegistrationCanvas(eng::GameObject* parent);
eng::GameObject* BuildRestorePasswordCanvas(eng::GameObject* parent);
eng::GameObject* BuildAccountButton(eng::GameObject* parent);

}  // namespace VelmoraID
