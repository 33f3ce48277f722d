#include "relief/soundings/SoundingBlend.h"

#include <cmath>
#include <limits>

#include "relief/soundings/GridSpread.h"

namespace velmara {

std::vector<float> BlendOver(const TSoundingGrid& soundings, const std::vector<float>& background, int blendCells) {
  const std::vector<float>& sounded = soundings.Metres;
  if (background.size() != sounded.size()) return sounded;
  // The soundings' offset from the background where both have a value; elsewhere the sounding,
  // or else the background.
  std::vector<float> offset(sounded.size(), std::numeric_limits<float>::quiet_NaN()), blended(sounded.size());
  for (std::size_t c = 0; c < sounded.size(); ++c) {
    const bool hasSounding = !std::isnan(sounded[c]), hasBackground = !std::isnan(background[c]);
    if (hasSounding && hasBackground) offset[c] = sounded[c] - background[c];
    blended[c] = hasSounding ? sounded[c] : background[c];
  }
  // The offset carried out from the edge, its weight falling smoothly from 1 at the edge to 0
  // `blendCells` out.
  const float fade = static_cast<float>(blendCells);
  SpreadIntoGaps(offset, soundings.GridSize, blendCells, [&](std::size_t c, float value, float distance) {
    if (!std::isnan(sounded[c]) || std::isnan(background[c])) return;
    const float t = distance / fade;
    blended[c] = background[c] + value * (1.0f - t * t * (3.0f - 2.0f * t));
  });
  return blended;
}

}  // namespace velmara
