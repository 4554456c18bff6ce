/*
 * Paints shapes by testing sample points: Render lays a grid of samples over each pixel, asks
 * Inside about them, and uses the share of hits as the shape's coverage. Inside picks the geometry
 * test for the shape's kind; these tests work in grid units with y growing downwards. Shapes are
 * laid over one another in source order in a floating-point buffer, which becomes bytes only at
 * the end, so rounding does not build up.
 */
#include "tools/icons/icon_raster.h"

#include <algorithm>
#include <cmath>

namespace icons {
namespace {

constexpr int kSamples = 8;  // per side of a pixel: 64 samples
constexpr double kPi = 3.14159265358979323846;

double SegmentDistance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  // A segment of no length uses its start. Clamping gives strokes their round ends: for
  // (0,0)-(10,0) and the point (13,4), t goes from 1.3 to 1 and the distance is 5.
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The point of a circle at an angle, clockwise in degrees from the top.
Point OnCircle(Point c, double r, double degrees) {
  const double a = degrees * kPi / 180;
  return {c.x + r * std::sin(a), c.y - r * std::cos(a)};
}

bool InArc(const Shape& s, Point p) {
  const Point c = s.points[0];
  const double d = std::hypot(p.x - c.x, p.y - c.y);
  const double half = s.width / 2;
  double angle = std::atan2(p.x - c.x, c.y - p.y) * 180 / kPi;  // clockwise from the top
  // The span is not wrapped, so an arc across the top needs an end above 360: from 350 to 370
  // spans 20, and a point at angle 5 lies 15 along it. An end below the start leaves just the two
  // round ends.
  double from = std::fmod(s.from, 360), span = s.to - s.from;
  if (from < 0) from += 360;
  if (angle < 0) angle += 360;
  double along = angle - from;
  if (along < 0) along += 360;
  if (std::fabs(d - s.radius) <= half && along <= span) return true;
  // Round ends.
  return std::hypot(p.x - OnCircle(c, s.radius, s.from).x, p.y - OnCircle(c, s.radius, s.from).y) <= half ||
         std::hypot(p.x - OnCircle(c, s.radius, s.to).x, p.y - OnCircle(c, s.radius, s.to).y) <= half;
}

bool InPolygon(const std::vector<Point>& points, Point p) {
  bool inside = false;
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Point a = points[i], b = points[j];
    // Counts the edges crossed to the right of the point; an odd count is inside. The first test
    // also skips level edges, which would divide by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

bool InRoundedRect(const Shape& s, Point p) {
  const Point at = s.points[0], size = s.points[1];
  const double r = std::clamp(s.radius, 0.0, std::min(size.x, size.y) / 2);
  const double hx = size.x / 2, hy = size.y / 2;
  // Distances past the inner rectangle left when the radius is taken off each side. The corner of
  // a 10 x 10 rectangle with radius 2 gives 2 and 2, so about 2.83, which is outside.
  const double qx = std::fabs(p.x - (at.x + hx)) - (hx - r), qy = std::fabs(p.y - (at.y + hy)) - (hy - r);
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) <= r;
}

}  // namespace

bool Inside(const Shape& s, Point p) {
  switch (s.kind) {
    case Shape::kRect: return InRoundedRect(s, p);
    case Shape::kCircle: return std::hypot(p.x - s.points[0].x, p.y - s.points[0].y) <= s.radius;
    case Shape::kRing:
      return std::fabs(std::hypot(p.x - s.points[0].x, p.y - s.points[0].y) - s.radius) <= s.width / 2;
    case Shape::kArc: return InArc(s, p);
    case Shape::kLine:
      for (std::size_t i = 1; i < s.points.size(); ++i)
        if (SegmentDistance(p, s.points[i - 1], s.points[i]) <= s.width / 2) return true;
      return false;
    case Shape::kPolygon: return InPolygon(s.points, p);
  }
  return false;
}

Image Render(const IconSource& icon, int size) {
  Image image;
  image.size = size;
  // Premultiplied while painting, so shapes blend over each other correctly.
  std::vector<double> paint(static_cast<std::size_t>(size) * size * 4, 0.0);
  const double scale = kGrid / size;
  for (const Shape& shape : icon.shapes) {
    const double alpha = shape.color.a / 255.0;
    const double rgb[3] = {shape.color.r / 255.0, shape.color.g / 255.0, shape.color.b / 255.0};
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx)
            hits += Inside(shape, {(x + (sx + 0.5) / kSamples) * scale, (y + (sy + 0.5) / kSamples) * scale});
        if (!hits) continue;
        const double a = alpha * hits / (kSamples * kSamples);
        double* px = &paint[(static_cast<std::size_t>(y) * size + x) * 4];
        for (int c = 0; c < 3; ++c) px[c] = rgb[c] * a + px[c] * (1 - a);
        px[3] = a + px[3] * (1 - a);
      }
  }
  image.rgba.resize(paint.size());
  for (std::size_t i = 0; i < paint.size(); i += 4) {
    const double a = paint[i + 3];
    // Divides the alpha back out to get straight colour; an untouched pixel has no alpha to divide
    // by and stays 0.
    for (int c = 0; c < 3; ++c)
      image.rgba[i + c] = static_cast<std::uint8_t>(a > 0 ? std::lround(std::clamp(paint[i + c] / a, 0.0, 1.0) * 255) : 0);
    image.rgba[i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0, 1.0) * 255));
  }
  return image;
}

}  // namespace icons
