/*
 * Creates the module's root object from its prefab, checks that it carries both needed components
 * and wraps them in a new context. Failure gives a null pointer and an error line.
 */
#include "account/flows/ContextBuilder.h"

#include <string>

#include "account/flows/Context.h"
#include "account/net/Constants.h"
#include "account/ui/VelmoraIdentityCanvas.h"
#include "account/ui/VelmoraIdentityRuntime.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Resources.h"

namespace VelmoraID {

std::unique_ptr<Context> ContextBuilder::Build(const VelmoraIdConfig&) {
    const std::string name(Constants::NAME::ROOT);
    eng::GameObject* root =
        eng::Resources::HasPrefab(name) ? eng::Resources::Instantiate(name) : nullptr;
    if (root == nullptr) {
        eng::Log::Error("The account module's root resource " + name + " is missing");
        return nullptr;
    }
    auto* runtime = root->GetComponent<VelmoraIdentityRuntime>();
    auto* canvas = root->GetComponent<VelmoraIdentityCanvas>();
    if (runtime == nullptr || canvas == nullptr) {
        eng::Log::Error("The account module's root resource " + name +
                        " lacks its runtime or canvas component");
        // Removes the incomplete root at once, so a failed build leaves no object in the scene.
        eng::GameObject::DestroyImmediate(root);
        return nullptr;
    }
    root->SetName(name);
    root->DontDestroyOnLoad();
    // The state machine and request builder pointers stay null here; their owners fill them in
    // later.
    auto context = std::make_unique<Context>();
    context->VelmoraIdRuntime = runtime;
    context->VelmoraIdentityCanvas = canvas;
    return context;
}

}  // namespace VelmoraID
