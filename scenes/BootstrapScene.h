#pragma once

class AppBootstrap;
class AppCoreUI;

// The bootstrap scene: the loading view, the no-internet view, their camera and the bootstrap.
class BootstrapScene {
  public:
    struct Parts {
        AppCoreUI* Views = nullptr;
        AppBootstrap* Bootstrap = nullptr;
    };

    static Parts Build();
};
