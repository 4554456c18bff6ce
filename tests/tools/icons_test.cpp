// The plug-in's icons: the source format, the painting, the .ico writer, and the files the
// build puts in the plug-in folder, read by icotool (Debian's icoutils) as a real reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/run_command.h"
#include "tests/support/scoped_temp_dir.h"
#include "tools/icons/ico_file.h"
#include "tools/icons/icon_raster.h"
#include "tools/icons/icon_source.h"

namespace icons {
namespace {

TEST(IconSource, ParsesEveryCommandAndNamesTheLineOfAnError) {
  IconSource icon;
  std::string error;
  // The text mixes a comment, an empty line and a CR LF ending with one use of each command, so
  // six shapes also prove that the first two add none.
  ASSERT_TRUE(ParseIconSource("# badge\n\nrect 2 2 44 44 9 #2F6FD0\ncircle 24 24 5 #FFFFFF80\r\n"
                              "ring 24 24 10 2.5 #000000\narc 24 24 10 0 90 2 #000000\n"
                              "line 1 1 5 5 9 9 3 #010203\npolygon 0 0 10 0 0 10 #FFFFFF\n",
                              icon, error))
      << error;
  ASSERT_EQ(icon.shapes.size(), 6u);
  EXPECT_EQ(icon.shapes[0].kind, Shape::kRect);
  EXPECT_EQ(icon.shapes[0].points[1].x, 44);
  EXPECT_EQ(icon.shapes[1].color.a, 0x80);
  EXPECT_EQ(icon.shapes[3].to, 90);
  // Seven numbers are three x,y pairs and a final width, so a line needs an odd count, five or
  // more. A polygon has no width and needs an even count, six or more.
  EXPECT_EQ(icon.shapes[4].points.size(), 3u);
  EXPECT_EQ(icon.shapes[4].width, 3);
  EXPECT_EQ(icon.shapes[4].color.b, 3);
  EXPECT_EQ(icon.shapes[5].points.size(), 3u);

  struct Case {
    const char* source;
    const char* error;
  } cases[] = {
      {"", "the source draws nothing"},
      {"# only a comment\n", "the source draws nothing"},
      {"square 1 1 2 #FFFFFF\n", "line 1: unknown command 'square'"},
      {"\ncircle 1 1 2\n", "line 2: circle ends with a colour (#RRGGBB or #RRGGBBAA)"},
      {"circle 1 1 2 #FFF\n", "line 1: circle ends with a colour (#RRGGBB or #RRGGBBAA)"},
      {"circle 1 1 #FFFFFF\n", "line 1: circle takes 3 numbers and a colour"},
      {"circle 1 x 2 #FFFFFF\n", "line 1: 'x' is not a number from -1000 to 1000"},
      {"circle 1 1 1e9 #FFFFFF\n", "line 1: '1e9' is not a number from -1000 to 1000"},
      {"line 1 1 2 #FFFFFF\n", "line 1: line takes two points or more, a width and a colour"},
      {"line 1 1 2 2 #FFFFFF\n", "line 1: line takes two points or more, a width and a colour"},
      {"polygon 1 1 2 2 #FFFFFF\n", "line 1: polygon takes three points or more and a colour"},
      {"polygon 1 1 2 2 3 3 4 #FFFFFF\n", "line 1: polygon takes three points or more and a colour"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseIconSource(c.source, icon, error)) << c.source;
    EXPECT_EQ(error, c.error) << c.source;
  }
}

// Uses EXPECT_TRUE because the ASSERT macros work only in functions that return void. A bad source
// therefore marks the test as failed but still returns an icon.
IconSource Source(const std::string& text) {
  IconSource icon;
  std::string error;
  EXPECT_TRUE(ParseIconSource(text, icon, error)) << error;
  return icon;
}

TEST(IconRaster, PaintsInOrderWithAntialiasedEdgesAndClearCorners) {
  // Shapes are placed on a 48 by 48 grid whatever the output size. The red fills the upper half,
  // and the circle just touches it at y 24 and the bottom edge at y 48.
  const IconSource icon = Source("rect 0 0 48 24 0 #FF0000\ncircle 24 36 12 #0000FF80\n");
  for (int size : {16, 48}) {
    const Image image = Render(icon, size);
    ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(size * size * 4));
    const std::uint8_t* top = image.Pixel(size / 2, size / 8);
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[3], 255);
    // Half-transparent blue over nothing stays half transparent and blue.
    const std::uint8_t* centre = image.Pixel(size / 2, size * 3 / 4);
    // Blue stays 255 at alpha 128, so colours are stored unmultiplied; multiplied by alpha it
    // would read about 128.
    EXPECT_EQ(centre[2], 255);
    EXPECT_NEAR(centre[3], 128, 1);
    EXPECT_EQ(image.Pixel(0, size - 1)[3], 0);
    // The circle's rim is partly covered where it crosses a row of pixels.
    int partial = 0;
    // Four grid units below the circle's centre, where the rim cuts the row once on each side: row
    // 40 at size 48, row 13 at size 16.
    const int row = size * 40 / 48;
    // Each true comparison adds one. The circle's full cover gives alpha of about 128, so the
    // bound of 127 leaves its interior out and counts rim pixels only.
    for (int x = 0; x < size; ++x) partial += image.Pixel(x, row)[3] > 0 && image.Pixel(x, row)[3] < 127;
    EXPECT_GE(partial, 2) << size;
  }
  // Over an opaque shape, a half-transparent one mixes the colours.
  const Image mixed = Render(Source("rect 0 0 48 48 0 #FF0000\nrect 0 0 48 48 0 #0000FF80\n"), 16);
  // Alpha 128/255 is about 0.502, which leaves 255 * 0.498 = 127 of the red and brings in 128 of
  // the blue.
  EXPECT_NEAR(mixed.Pixel(8, 8)[0], 127, 1);
  EXPECT_NEAR(mixed.Pixel(8, 8)[2], 128, 1);
  EXPECT_EQ(mixed.Pixel(8, 8)[3], 255);
}

TEST(IconRaster, StrokesAndArcsCoverWhatTheyDraw) {
  // Width 4 reaches 2 units to either side of the path. The point (8.5, 10) lies 1.5 beyond the
  // line's end and is inside only because ends are round; (24, 12.5) is 2.5 away and outside. Arc
  // angles start at the top and run clockwise: 90 is right, 180 bottom, 270 left.
  const IconSource icon = Source("line 10 10 38 10 4 #FFFFFF\narc 24 30 10 90 270 4 #FFFFFF\n");
  struct Case {
    double x, y;
    bool inside;
  } cases[] = {
      {10, 10, true}, {8.5, 10, true},  {24, 12.5, false}, {38, 11.9, true},  // the line, round ends
      {34, 30, true}, {24, 40, true},   {14, 30, true},                      // the arc: right, bottom, left
      {24, 20, false}, {24, 30, false},                                      // not the top, not the centre
  };
  for (const Case& c : cases) {
    // A point counts when either shape holds it, so the false rows require both to miss.
    const bool inside = Inside(icon.shapes[0], {c.x, c.y}) || Inside(icon.shapes[1], {c.x, c.y});
    EXPECT_EQ(inside, c.inside) << c.x << "," << c.y;
  }
}

TEST(IcoFile, WritesBitmapsWithAlphaAndMaskThatReadBack) {
  // Red, green and blue all differ, so a swapped channel order would show up in the comparison
  // below.
  const IconSource icon = Source("circle 24 24 20 #20408080\n");
  std::vector<Image> images;
  for (int size : {16, 24, 32, 48}) images.push_back(Render(icon, size));
  const std::string data = WriteIco(images);
  std::vector<Image> back;
  ASSERT_TRUE(ReadIco(data, back));
  ASSERT_EQ(back.size(), images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    EXPECT_EQ(back[i].size, images[i].size);
    EXPECT_EQ(back[i].rgba, images[i].rgba) << images[i].size;
  }
  // A cut file or another kind of file is refused, not read past its end.
  EXPECT_FALSE(ReadIco(data.substr(0, data.size() - 1), back));
  // Twenty bytes hold the 6-byte header but end inside the first 16-byte directory entry, while
  // the cut above loses only the last byte of image data.
  EXPECT_FALSE(ReadIco(data.substr(0, 20), back));
  EXPECT_FALSE(ReadIco("\x89PNG\r\n\x1a\n", back));
}

// Error output is joined to normal output, so a failure message shows the tool's own complaint,
// and a warning from icotool breaks the exact comparison of its listing.
testing_support::CommandResult Shell(const std::string& command) {
  return testing_support::RunCommand(command + " 2>&1");
}

// Every icon the plug-in names, as the build leaves it beside the library.
const char* const kFolderIcons[] = {
    "QuorSpell.ico",      "icons/Spelled Correctly.ico", "icons/Spellcheck.ico", "icons/Thesaurus.ico",
    "icons/Not Found.ico", "icons/Phrase.ico",            "icons/Lookup.ico",
};

TEST(PluginFolderIcons, IcotoolReadsFourSizesOf32BitsInEach) {
  if (testing_support::kWindows) GTEST_SKIP() << "icotool is a Linux program; the next test reads the icons here";
  // A missing icotool fails the test rather than skipping it, so the check cannot drop out of a
  // Linux run unnoticed.
  ASSERT_EQ(Shell("command -v icotool").code, 0) << "the icon test needs icotool (Debian package icoutils)";
  const std::string expected =
      "--icon --index=1 --width=16 --height=16 --bit-depth=32 --palette-size=0\n"
      "--icon --index=2 --width=24 --height=24 --bit-depth=32 --palette-size=0\n"
      "--icon --index=3 --width=32 --height=32 --bit-depth=32 --palette-size=0\n"
      "--icon --index=4 --width=48 --height=48 --bit-depth=32 --palette-size=0\n";
  for (const char* name : kFolderIcons) {
    const std::string path = std::string(QS_BINARY_DIR) + "/" + name;
    // The quotes are needed because several icon names contain a space.
    const auto list = Shell("icotool -l '" + path + "'");
    EXPECT_EQ(list.code, 0) << name << "\n" << list.out;
    EXPECT_EQ(list.out, expected) << name;
    // icotool takes every image out as a picture of its own.
    testing_support::ScopedTempDir out;
    const auto extract = Shell("icotool -x -o '" + out.Native() + "' '" + path + "'");
    EXPECT_EQ(extract.code, 0) << name << "\n" << extract.out;
    // The folder is new for each icon, so the count covers this icon's pictures alone. The empty
    // braces make the end iterator.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.Native()), {}), 4) << name;
  }
}

TEST(PluginFolderIcons, EachIsABadgeOnAClearBackground) {
  for (const char* name : kFolderIcons) {
    std::ifstream in(std::string(QS_BINARY_DIR) + "/" + name, std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    std::vector<Image> images;
    ASSERT_TRUE(ReadIco(data.str(), images)) << name;
    for (const Image& image : images) {
      const int n = image.size;
      EXPECT_EQ(image.Pixel(0, 0)[3], 0) << name << " " << n;
      EXPECT_EQ(image.Pixel(n - 1, n - 1)[3], 0) << name << " " << n;
      // The point is centred and an eighth of the way down, (8, 2) at size 16 and (24, 6) at 48,
      // so the badge has to reach that high at full opacity in each size.
      EXPECT_EQ(image.Pixel(n / 2, n / 8)[3], 255) << name << " " << n;
    }
  }
}

}  // namespace
}  // namespace icons
