/*
 * Checks the boat file readers and helpers. A colour file of up to five lines feeds five material
 * colours. A configuration file holds up to six vectors after a header and replaces a built-in
 * placement that is chosen by file name. The tests also cover companion file names, stepwise model
 * scaling and the markers shown for an option. Each test runs a table of cases and tags every
 * expectation with the case's name, so a failing row can be found.
 */
#include "net/BoatFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace velmara {
namespace {

TEST(BoatColourFile, ReadsUpToFiveLinesAndStopsAtTheFirstBadOne) {
  // Names, hex and decimal values are all accepted. In the first row "$C0C0C0" is hex and 8421504
  // is 0x808080 written in decimal. clRed is expected as 0xFF and clBlue as 0xFF0000.
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::uint32_t> colours;
    // badLine is the 1-based number of the first line that fails to parse, and colours read before
    // it are kept. It stays 0 for the empty file and when a sixth line would not parse, since
    // reading ends after five lines.
    int badLine;
  } cases[] = {
      {"five colours", "clRed\nclBlue\n0\n$C0C0C0\n8421504\n", {0xFF, 0xFF0000, 0, 0xC0C0C0, 0x808080}, 0},
      {"fewer lines colour fewer materials", "clWhite\r\nclLime", {0xFFFFFF, 0x00FF00}, 0},
      {"lines after the fifth are not read", "1\n2\n3\n4\n5\nnot a colour\n", {1, 2, 3, 4, 5}, 0},
      {"bad third line keeps the first two", "clRed\nclBlue\nclPink\nclBlack\n", {0xFF, 0xFF0000}, 3},
      {"an empty line is not a colour", "clRed\n\nclBlue\n", {0xFF}, 2},
      {"bad first line", "\x01\x02garbage", {}, 1},
      {"empty file", "", {}, 0},
  };
  for (const Case& c : cases) {
    const TBoatColourFile file = ReadBoatColours(c.text);
    EXPECT_EQ(file.colours, c.colours) << c.name;
    EXPECT_EQ(file.badLine, c.badLine) << c.name;
    // ok() must be true exactly when badLine is 0, whatever number of colours was read.
    EXPECT_EQ(file.ok(), c.badLine == 0) << c.name;
  }
}

TEST(BoatColourFile, ErrorNamesTheLineAndItsText) {
  // The message gives the 1-based line number and the line's text in quotes.
  EXPECT_EQ(ReadBoatColours("clRed\nclPink\n").error, "line 2: \"clPink\" is not a colour");
  const std::string longLine(300, 'x');
  const TBoatColourFile file = ReadBoatColours("\t\x7f" + longLine);
  EXPECT_EQ(file.error, "line 1: \"??" + std::string(38, 'x') + "...\" is not a colour");
}

TEST(BoatColourFile, MaterialsTakeTheColourAndAQuarterOfIt) {
  // DefaultBoatColours() is expected to give the same five colours as the first parsing case, used
  // in order as the diffuse colours of mat1 to mat5.
  const std::vector<TBoatMaterialColour> defaults = BoatMaterialColours(DefaultBoatColours());
  ASSERT_EQ(defaults.size(), 5u);
  // Emission is each channel divided by four: 0xC0 (192) gives 0x30 (48) and 0x80 gives 0x20. 0xFF
  // gives 0x40, so 63.75 is rounded up.
  const struct {
    const char* material;
    std::uint32_t diffuse, emission;
  } expected[] = {{"mat1", 0x0000FF, 0x000040}, {"mat2", 0xFF0000, 0x400000}, {"mat3", 0, 0},
                  {"mat4", 0xC0C0C0, 0x303030}, {"mat5", 0x808080, 0x202020}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(defaults[i].material, expected[i].material);
    EXPECT_EQ(defaults[i].diffuse, expected[i].diffuse) << expected[i].material;
    EXPECT_EQ(defaults[i].emission, expected[i].emission) << expected[i].material;
  }
  // A system colour is resolved for both; more than five colours colour five materials.
  const auto resolved = BoatMaterialColours({0x8000000F, 1, 2, 3, 4, 5});
  // Only five materials are made, so the sixth colour is dropped. The system colour in the first
  // slot is expected to become 0xF0F0F0 before its quarter, 0x3C3C3C (240 / 4 = 60), is taken.
  ASSERT_EQ(resolved.size(), 5u);
  EXPECT_EQ(resolved[0].diffuse, 0xF0F0F0u);
  EXPECT_EQ(resolved[0].emission, 0x3C3C3Cu);
}

// Presence must match, and components are compared with gtest's float tolerance only when a value
// is expected. The ASSERT returns from this helper only, so the calling test still checks the
// remaining fields.
void ExpectVector(const std::optional<glm::vec3>& actual, const std::optional<glm::vec3>& expected,
                  const std::string& what) {
  ASSERT_EQ(actual.has_value(), expected.has_value()) << what;
  if (!expected) return;
  EXPECT_FLOAT_EQ(actual->x, expected->x) << what;
  EXPECT_FLOAT_EQ(actual->y, expected->y) << what;
  EXPECT_FLOAT_EQ(actual->z, expected->z) << what;
}

// All six placement fields are compared, each labelled with the case name and the field, so a
// failure points at one vector.
void ExpectPlacement(const TBoatPlacement& actual, const TBoatPlacement& expected, const std::string& what) {
  ExpectVector(actual.up, expected.up, what + " up");
  ExpectVector(actual.direction, expected.direction, what + " direction");
  ExpectVector(actual.position, expected.position, what + " position");
  ExpectVector(actual.scale, expected.scale, what + " scale");
  ExpectVector(actual.fromBoatCamera, expected.fromBoatCamera, what + " from-boat camera");
  ExpectVector(actual.underBoatAnchor, expected.underBoatAnchor, what + " under-boat anchor");
}

TEST(BoatConfigFile, AppliesLinesUntilOneCannotBeRead) {
  const glm::vec3 up(0, 1, 0), dir(0, 0, -1), pos(1.5f, -2, 3), scale(0.25f, 0.5f, 1e-3f), cam(0, 2, -6),
      anchor(0, -1, 4);
  const std::string header = "Velmara boat configuration\n";
  struct Case {
    const char* name;
    std::string text;
    TBoatPlacement placement;
    // applied counts the vectors taken, in the order up, direction, position, scale, camera,
    // anchor. stopped is the failing line, or 0 when the text ran out or six vectors were read.
    // Fields not reached stay empty.
    int applied, stopped;
  } cases[] = {
      {"all six vectors",
       header + "0,1,0\n0, 0, -1\n 1.5 , -2, +3\n0.25,0.5,1e-3\n0,2,-6\n0,-1,4\nextra line\n",
       {up, dir, pos, scale, cam, anchor}, 6, 0},
      {"four lines set up, direction and position only", header + "0,1,0\r\n0,0,-1\r\n1.5,-2,3\r\n",
       {up, dir, pos, {}, {}, {}}, 3, 0},
      {"junk ends the reading, what came before stays", header + "0,1,0\n0,0,-1\nabc\n0.25,0.5,1e-3\n",
       {up, dir, {}, {}, {}, {}}, 2, 4},
      {"decimal comma is not read", header + "0,1,0\n0,5, 0, 1\n", {up, {}, {}, {}, {}, {}}, 1, 3},
      {"two numbers are not a vector", header + "0,1\n", {}, 0, 2},
      {"four numbers are not a vector", header + "0,1,0,1\n", {}, 0, 2},
      {"empty field", header + "0,,1\n", {}, 0, 2},
      {"non-finite number", header + "0,inf,1\n", {}, 0, 2},
      {"beyond single precision", header + "0,1e39,1\n", {}, 0, 2},
      {"empty line", header + "\n0,1,0\n", {}, 0, 2},
      {"only the unused first line", "0,1,0\n", {}, 0, 0},
      {"empty file", "", {}, 0, 0},
  };
  // A line must hold exactly three comma-separated finite numbers. Spaces, a leading '+',
  // exponents and CRLF endings are accepted. An empty line, an empty field, inf, four fields
  // ("0,5, 0, 1") or a value past float range (1e39) stops the reading.
  for (const Case& c : cases) {
    const TBoatConfigFile file = ReadBoatConfig(c.text);
    ExpectPlacement(file.placement, c.placement, c.name);
    EXPECT_EQ(file.linesApplied, c.applied) << c.name;
    EXPECT_EQ(file.stoppedAtLine, c.stopped) << c.name;
  }
}

TEST(BoatPlacement, BuiltInRowsGoByTheLowerCaseFileName) {
  // Built-in rows exist for trawler and lobster. Any other name gets the other row, which differs
  // from the trawler only in its under-boat anchor.
  const TBoatPlacement trawler{glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(0), glm::vec3(0.3f),
                               glm::vec3(0, 1, -4), glm::vec3(0, -0.4f, 3.8f)};
  const TBoatPlacement lobster{glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0.5f, 0),
                               glm::vec3(0.4f, 0.4f, 0.35f), glm::vec3(0, 0.5f, -3), glm::vec3(0, -0.5f, 3.2f)};
  const TBoatPlacement other{glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(0), glm::vec3(0.3f),
                             glm::vec3(0, 1, -4), glm::vec3(0, -0.5f, 2)};
  // The name compared is the part after the last '/' or '\', lower-cased, and it must match whole.
  // So "trawler.obj.bak" and a folder called trawler do not match.
  ExpectPlacement(DefaultBoatPlacement("/opt/velmara/trawler.obj"), trawler, "trawler");
  ExpectPlacement(DefaultBoatPlacement("/boats/TRAWLER.OBJ"), trawler, "upper-case trawler");
  ExpectPlacement(DefaultBoatPlacement("c:\\velmara3D\\boats\\fishingboats\\Trawler.obj"), trawler,
                  "registry path with backslashes");
  ExpectPlacement(DefaultBoatPlacement("lobster.obj"), lobster, "lobster");
  ExpectPlacement(DefaultBoatPlacement("/boats/trawler.obj.bak"), other, "other name");
  ExpectPlacement(DefaultBoatPlacement("/boats/trawler/hull.3ds"), other, "folder name does not count");

  // A configuration file, even one that reads nothing, replaces the built-in row entirely.
  ExpectPlacement(BoatPlacementFor("/boats/trawler.obj", std::nullopt), trawler, "no configuration");
  // When text is given, only the vectors read from it are set: this four-line text sets three.
  // "junk" is read as the header alone and leaves every field empty.
  ExpectPlacement(BoatPlacementFor("/boats/trawler.obj", std::string("x\n0,1,0\n0,0,1\n0,0,0\n")),
                  {glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(0), {}, {}, {}}, "four-line configuration");
  ExpectPlacement(BoatPlacementFor("/boats/trawler.obj", std::string("junk")), {}, "unreadable configuration");
  // The extension is replaced only within the file name, so the dot in the folder "my.boat" is
  // untouched. A name without an extension gets the suffix appended.
  EXPECT_EQ(BoatCompanionFile("/boats/my.boat/trawler.obj", ".col"), "/boats/my.boat/trawler.col");
  EXPECT_EQ(BoatCompanionFile("/boats/prawn", ".bcfg"), "/boats/prawn.bcfg");
}

TEST(BoatScale, UpUpAndResetReturnToTheModelScale) {
  const glm::vec3 model(0.3f, 0.3f, 0.3f);
  // base is where the scaling steps accumulate; form is base times the boat scale factor given
  // with the step.
  TBoatScale scale{model, model};
  // Larger multiplies base by 1.5, so 0.3 becomes 0.45 and then 0.675. With factor 2, form is
  // 1.35.
  scale = ScaleBoat(TBoatScaleMode::Larger, scale.base, model, 1.0f);
  EXPECT_FLOAT_EQ(scale.base.x, 0.45f);
  scale = ScaleBoat(TBoatScaleMode::Larger, scale.base, model, 2.0f);
  EXPECT_FLOAT_EQ(scale.base.y, 0.675f);
  EXPECT_FLOAT_EQ(scale.form.z, 1.35f);
  // Reset returns base to the model scale, and form becomes 0.3 × 3 = 0.9.
  scale = ScaleBoat(TBoatScaleMode::Reset, scale.base, model, 3.0f);
  EXPECT_EQ(scale.base, model);
  EXPECT_FLOAT_EQ(scale.form.x, 0.9f);
  // Smaller divides each component by 1.5: 0.45 becomes 0.3 and 0.15 becomes 0.1.
  scale = ScaleBoat(TBoatScaleMode::Smaller, glm::vec3(0.45f, 0.3f, 0.15f), model, 1.0f);
  EXPECT_FLOAT_EQ(scale.base.x, 0.3f);
  EXPECT_FLOAT_EQ(scale.base.z, 0.1f);
  // Reapply only applies the boat scale factor again.
  scale = ScaleBoat(TBoatScaleMode::Reapply, glm::vec3(0.5f), model, 2.0f);
  // The base of 0.5 is kept as passed and the model scale is ignored; form is 0.5 × 2.
  EXPECT_EQ(scale.base, glm::vec3(0.5f));
  EXPECT_EQ(scale.form, glm::vec3(1.0f));
}

TEST(BoatMarkers, OptionAndBottomCamera) {
  const struct {
    int option;
    // Option bit 1 shows the rings and bit 2 the arrow, as options 0 to 3 show. The arrow is
    // dropped while the camera is at the bottom, and option 4 shows neither.
    bool atBottom, rings, arrow;
  } cases[] = {{0, false, false, false}, {1, false, true, false}, {2, false, false, true}, {3, false, true, true},
               {3, true, true, false},   {2, true, false, false}, {4, false, false, false}};
  for (const auto& c : cases) {
    const TBoatMarkers markers = BoatMarkers(c.option, c.atBottom);
    EXPECT_EQ(markers.rings, c.rings) << c.option << " " << c.atBottom;
    EXPECT_EQ(markers.arrow, c.arrow) << c.option << " " << c.atBottom;
  }
}

}  // namespace
}  // namespace velmara
