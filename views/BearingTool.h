#pragma once
// The arithmetic of the bearing tool: range and bearing from the boat (or the net) to a point
// clicked on the terrain, shown beside the point with a line back to the origin. Pure functions;
// the main window's bearing control places the scene objects with them.

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace velmara {

// "Range: " + the distance text (metres below a nautical mile, else nautical miles) + a line
// break + "Bearing: " + the bearing in whole degrees (360 reads 0).
std::string BearingToolText(double rangeMetres, double bearingDegrees);

// The text, or nothing when the point lies farther than the loaded map reaches (metres per cell
// × cells across): the tool is then hidden.
std::optional<std::string> BearingReading(double rangeMetres, double bearingDegrees, double mapExtentMetres);

// The anchor's height: it starts at the boat's height; where the terrain under it stands higher
// (a hill) it sits one unit above the terrain, where the terrain lies lower (a trench) it keeps
// the boat's height. Heights in metres, compared rounded as the depth read-outs show them.
float BearingAnchorHeight(float boatHeight, float terrainHeight, float sceneUnitsPerMetre);

// Where the text's top-left corner goes, in pixels from the view's top-left: 16 right of and 45
// above the anchor's projection (`projected`: window pixels, y up, as the viewer gives them).
glm::vec2 BearingTextCorner(const glm::vec3& projected, float viewHeight);

// What the behind-the-boat camera projects for the text: the anchor moved −1 across and −0.6 up
// first, so the text clears the line under that camera's low angle.
glm::vec3 BearingTextAnchor(const glm::vec3& anchor, bool behindCamera);

}  // namespace velmara
