// The target whose precompiled GoogleTest and GoogleMock headers every test binary reuses
// (tavrolin_add_test, cmake/targets.cmake); it is never linked into anything or run.
int main() { return 0; }
