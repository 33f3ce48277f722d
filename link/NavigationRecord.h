#pragma once
// The navigation block VELMARANAV (137 bytes), written by our logging program beside the vessel
// block: the values of the boat's own instruments that the vessel block has no place for (true
// heading, speed and course over ground, sounder depth, water temperature), each with a bit that
// says it is current. Packed and little-endian like the vessel block; guarded by its mutex.
#include <bit>
#include <cstddef>
#include <cstdint>

namespace velmara {

static_assert(std::endian::native == std::endian::little, "the shared layouts are little-endian");

#pragma pack(push, 1)

struct TNavigationRecord {
    uint32_t Sequence;          // 0, counts the logger's writes: a reader sees whether anything is new
    uint16_t LayoutVersion;     // 4, NavigationLayoutVersion
    uint16_t Valid;             // 6, TNavigationValidBit: which values below are current
    double UtcTime;             // 8, seconds since 1970-01-01 UTC of the last fix
    double HeadingTrue;         // 16, degrees, from the gyro or the compass made true
    double SpeedOverGround;     // 24, knots
    double CourseOverGround;    // 32, degrees true
    double SounderDepth;        // 40, metres below the surface, positive down
    double WaterTemperature;    // 48, degrees Celsius
    double Variation;           // 56, degrees, east positive
    double SoundingLatitude;    // 64, the transducer's position at the last sounding
    double SoundingLongitude;   // 72
    uint8_t FixQuality;         // 80, as the GPS gives it: 0 none, 1 GPS, 2 DGPS, 4/5 RTK ...
    uint8_t Satellites;         // 81
    uint8_t HeadingSource;      // 82, THeadingSource
    char GpsSource[24];         // 83, the source the position comes from, zero-padded
    char SounderSource[24];     // 107, the source the depth comes from, zero-padded
    uint8_t Reserved131[6];     // 131
};

#pragma pack(pop)

constexpr int NavigationBlockSize = 137;
constexpr uint16_t NavigationLayoutVersion = 1;
static_assert(sizeof(TNavigationRecord) == NavigationBlockSize);
static_assert(offsetof(TNavigationRecord, LayoutVersion) == 4 && offsetof(TNavigationRecord, Valid) == 6);
static_assert(offsetof(TNavigationRecord, UtcTime) == 8 && offsetof(TNavigationRecord, HeadingTrue) == 16);
static_assert(offsetof(TNavigationRecord, SpeedOverGround) == 24 && offsetof(TNavigationRecord, CourseOverGround) == 32);
static_assert(offsetof(TNavigationRecord, SounderDepth) == 40 && offsetof(TNavigationRecord, WaterTemperature) == 48);
static_assert(offsetof(TNavigationRecord, Variation) == 56 && offsetof(TNavigationRecord, SoundingLatitude) == 64);
static_assert(offsetof(TNavigationRecord, SoundingLongitude) == 72 && offsetof(TNavigationRecord, FixQuality) == 80);
static_assert(offsetof(TNavigationRecord, Satellites) == 81 && offsetof(TNavigationRecord, HeadingSource) == 82);
static_assert(offsetof(TNavigationRecord, GpsSource) == 83 && offsetof(TNavigationRecord, SounderSource) == 107);
static_assert(offsetof(TNavigationRecord, Reserved131) == 131);

enum TNavigationValidBit : uint16_t {
    NavTimeValid = 1 << 0,
    NavHeadingValid = 1 << 1,
    NavSpeedValid = 1 << 2,
    NavCourseValid = 1 << 3,
    NavDepthValid = 1 << 4,
    NavTemperatureValid = 1 << 5,
    NavVariationValid = 1 << 6,
    NavSoundingPositionValid = 1 << 7,
};

enum class THeadingSource : uint8_t { None = 0, Gyro = 1, CompassMadeTrue = 2 };

}  // namespace velmara
