// The host's own header of this name: the component's headers must not
// reach it in place of theirs, nor it theirs.
#pragma once

#include <string>

namespace host {
struct Classes
{
    std::string Name = "host classes";
};
} // namespace host
