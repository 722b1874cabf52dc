// What every header of the platform layer and the component shares: the mark
// of what a shared library of the project exports. The libraries are built
// with hidden visibility, so a class or function a program may use carries
// VREX_EXPORT, and everything else stays inside its library.
#pragma once

#define VREX_EXPORT __attribute__((visibility("default")))
