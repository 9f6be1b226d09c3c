// A module that nothing links against, so that the module tests can load and unload it.
extern "C" __attribute__((visibility("default"))) int LoadableModuleAnswer() { return 42; }
