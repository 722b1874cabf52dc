// The component package QZ_VREX: its texts. The maker's web address is a
// setting: the environment variable VREX_MAKER_URL when set, else the
// address the package was built with (the CMake setting VREX_MAKER_URL).
#pragma once

#include <QString>

namespace vrex {

QString VrexMakerAddress();
// The about entry of the report's context menu.
QString VrexAboutVerb();
// Two lines: the product and its maker, then the maker's web address.
QString VrexAboutText();
// The package description: the product and its maker.
QString VrexPackageDescription();

} // namespace vrex
