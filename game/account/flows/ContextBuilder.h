#pragma once

#include <memory>

namespace VelmoraID {

struct Context;
class VelmoraIdConfig;

// Creates the module's root object and the context around it.
class ContextBuilder {
  public:
    // Instantiates the root resource "VelmoraCore" once, takes its VelmoraIdentityRuntime and
    // VelmoraIdentityCanvas and keeps the root across scene loads. Nothing (and an error line)
    // when the resource is missing or lacks either component. The configuration is not read.
    static std::unique_ptr<Context> Build(const VelmoraIdConfig& config);
};

}  // namespace VelmoraID
