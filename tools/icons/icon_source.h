// An icon's source: a short text of drawing commands on a 48 x 48 grid, painted in order.
// icon_raster.h turns it into pixels at any size; ico_file.h packs those into an .ico file.
//
//   # a comment
//   rect X Y W H RADIUS COLOR          a filled rectangle with rounded corners
//   circle CX CY R COLOR               a filled circle
//   ring CX CY R WIDTH COLOR           a circle's outline
//   arc CX CY R FROM TO WIDTH COLOR    part of an outline, clockwise in degrees from the top
//   line X1 Y1 X2 Y2 ... WIDTH COLOR   connected strokes with round ends
//   polygon X1 Y1 X2 Y2 X3 Y3 ... COLOR   a filled polygon
//
// COLOR is #RRGGBB or #RRGGBBAA; numbers may have a fraction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace icons {

constexpr double kGrid = 48;  // the source's coordinates run from 0 to 48

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Point {
  double x = 0, y = 0;
};

struct Shape {
  enum Kind {
    kRect,     // points[0] top left, points[1] size; radius
    kCircle,   // points[0] centre; radius
    kRing,     // points[0] centre; radius, width
    kArc,      // points[0] centre; radius, width, from, to
    kLine,     // points; width
    kPolygon,  // points
  } kind = kRect;
  std::vector<Point> points;
  double radius = 0, width = 0, from = 0, to = 0;
  Color color;
};

struct IconSource {
  std::vector<Shape> shapes;
};

// Parses a source; false with a message naming the line on any error.
bool ParseIconSource(const std::string& text, IconSource& icon, std::string& error);

}  // namespace icons
