/*
 * Reads the drawing text line by line into shapes, stopping at the first error. A line is split
 * into words: the first picks an entry of kCommands, the last must be the colour, and those
 * between are numbers. MakeShape then checks how many numbers there are and spreads them over the
 * fields that kind uses. Shapes keep the order of their lines, which decides what covers what.
 */
#include "tools/icons/icon_source.h"

#include <charconv>
#include <sstream>

namespace icons {
namespace {

// The whole word must be used up, so 1.5x fails; from_chars also ignores the locale and refuses a
// leading plus.
bool ParseNumber(const std::string& word, double& value) {
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  return ec == std::errc() && ptr == end;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseColor(const std::string& word, Color& color) {
  if ((word.size() != 7 && word.size() != 9) || word[0] != '#') return false;
  // Alpha starts at 255 and is overwritten only by the nine-character form: #FF8000 gives 255,
  // 128, 0, 255.
  std::uint8_t parts[4] = {0, 0, 0, 255};
  for (std::size_t i = 1, p = 0; i < word.size(); i += 2, ++p) {
    const int hi = Hex(word[i]), lo = Hex(word[i + 1]);
    if (hi < 0 || lo < 0) return false;
    parts[p] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  color = {parts[0], parts[1], parts[2], parts[3]};
  return true;
}

struct Command {
  const char* name;
  Shape::Kind kind;
  int numbers;  // how many numbers come before the colour; 0: pairs, as many as given
  int fixed;    // numbers after the pairs (line: the width)
};

const Command kCommands[] = {
    {"rect", Shape::kRect, 5, 0},   {"circle", Shape::kCircle, 3, 0},
    {"ring", Shape::kRing, 4, 0},   {"arc", Shape::kArc, 6, 0},
    {"line", Shape::kLine, 0, 1},   {"polygon", Shape::kPolygon, 0, 0},
};

bool MakeShape(const Command& c, const std::vector<double>& n, Shape& s, std::string& why) {
  s.kind = c.kind;
  if (c.numbers) {
    if (static_cast<int>(n.size()) != c.numbers) {
      why = "takes " + std::to_string(c.numbers) + " numbers and a colour";
      return false;
    }
    // The kinds with a fixed count all begin with a position, either a corner or a centre.
    s.points.push_back({n[0], n[1]});
  }
  switch (c.kind) {
    case Shape::kRect:
      s.points.push_back({n[2], n[3]});
      s.radius = n[4];
      break;
    case Shape::kCircle: s.radius = n[2]; break;
    case Shape::kRing:
      s.radius = n[2];
      s.width = n[3];
      break;
    case Shape::kArc:
      s.radius = n[2];
      s.from = n[3];
      s.to = n[4];
      s.width = n[5];
      break;
    case Shape::kLine:
    case Shape::kPolygon: {
      // Wraps round when a line command has no numbers at all; the first test below catches that
      // before pairs is used. Five numbers for a line make 4 + 1: two points and a width.
      const std::size_t pairs = n.size() - static_cast<std::size_t>(c.fixed);
      const std::size_t least = c.kind == Shape::kLine ? 4 : 6;
      if (n.size() < static_cast<std::size_t>(c.fixed) || pairs < least || pairs % 2) {
        why = c.kind == Shape::kLine ? "takes two points or more, a width and a colour"
                                     : "takes three points or more and a colour";
        return false;
      }
      for (std::size_t i = 0; i < pairs; i += 2) s.points.push_back({n[i], n[i + 1]});
      if (c.fixed) s.width = n.back();
      break;
    }
  }
  return true;
}

}  // namespace

bool ParseIconSource(const std::string& text, IconSource& icon, std::string& error) {
  icon.shapes.clear();
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    // Tested only at the start of a line, since # also begins a colour; a comment cannot follow a
    // command.
    if (first == std::string::npos || line[first] == '#') continue;  // blank or a comment
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    // Reached by a line holding nothing but other white space, such as a form feed; w[0] below
    // needs a word.
    if (w.empty()) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    const Command* command = nullptr;
    for (const Command& c : kCommands)
      if (w[0] == c.name) command = &c;
    if (!command) {
      error = where + "unknown command '" + w[0] + "'";
      return false;
    }
    Shape shape;
    if (w.size() < 2 || !ParseColor(w.back(), shape.color)) {
      error = where + w[0] + " ends with a colour (#RRGGBB or #RRGGBBAA)";
      return false;
    }
    std::vector<double> n;
    for (std::size_t i = 1; i + 1 < w.size(); ++i) {
      double v;
      if (!ParseNumber(w[i], v) || v < -1000 || v > 1000) {
        error = where + "'" + w[i] + "' is not a number from -1000 to 1000";
        return false;
      }
      n.push_back(v);
    }
    std::string why;
    if (!MakeShape(*command, n, shape, why)) {
      error = where + w[0] + " " + why;
      return false;
    }
    // Shapes from earlier lines stay in icon when a later line fails, so callers must go by the
    // result.
    icon.shapes.push_back(shape);
  }
  if (icon.shapes.empty()) {
    error = "the source draws nothing";
    return false;
  }
  return true;
}

}  // namespace icons
