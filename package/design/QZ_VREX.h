// The component package QZ_VREX: its texts. The maker's web address is a
// setting: the environment variable VREX_MAKER_URL when set, else the
// address the package was built with (the CMake setting VREX_MAKER_URL).
#pragma once

#include "VrexGlobal.h"

#include <QString>

namespace vrex {

VREX_EXPORT QString VrexMakerAddress();
// The about entry of the report's context menu.
VREX_EXPORT QString VrexAboutVerb();
// Two lines: the product and its maker, then the maker's web address.
VREX_EXPORT QString VrexAboutText();
// The package description: the product and its maker.
VREX_EXPORT QString VrexPackageDescription();

} // namespace vrex
