// The pictures of the sample database, drawn with QPainter from a picture
// number alone (no text, so the same on every machine), as BMP file data.
#pragma once

#include <QByteArray>

namespace vrex {

namespace SampleDbPictures {

QByteArray Fish(int Number);        // a fish in open water, 160 x 100
QByteArray VenueMap(int Number);    // a street map with the venue marked, 160 x 120
QByteArray EventPhoto(int Number);  // a stage under spotlights, 120 x 90
QByteArray ClientPhoto(int Number); // a head-and-shoulders portrait, 90 x 110
QByteArray Animal(int Number);      // a four-legged animal on grass, 120 x 90

} // namespace SampleDbPictures

} // namespace vrex
