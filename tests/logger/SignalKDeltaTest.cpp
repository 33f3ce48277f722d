/*
 * Checks ReadSignalKDelta, which reads one Signal K JSON message against the vessel's own context.
 * The server's hello message, read with an empty context, yields that context in `self`, and later
 * deltas are read with it. A delta about the own vessel yields a TNmeaSentence in degrees, knots
 * and Celsius, plus a tide height kept apart from it. Other vessels, values of the wrong kind and
 * text that is not JSON yield no reading.
 */
#include "logger/program/SignalKDelta.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velmara::logger;

TEST(SignalKDeltaTest, TheVesselsOwnValuesComeInTheUnitsOfTheChart) {
    const TSignalKDelta hello =
        ReadSignalKDelta(R"({"name":"signalk-server","version":"2.0","self":"vessels.urn:mrn:imo:mmsi:230099999"})", {});
    ASSERT_EQ(hello.self, "vessels.urn:mrn:imo:mmsi:230099999");

    // Values arrive in SI units: -0.5236 rad is -30 degrees and wraps to 330, 2.5722222 m/s times
    // 3600/1852 is 5.0 knots, and 281.15 K less 273.15 is 8.0 degrees Celsius. Both updates feed
    // the one reading, and the time of day comes from the navigation.datetime value, 1.5 s later
    // than the update's timestamp.
    const TSignalKDelta delta = ReadSignalKDelta(R"({
        "context": "vessels.urn:mrn:imo:mmsi:230099999",
        "updates": [{"timestamp": "2026-12-13T12:00:00.000Z", "values": [
            {"path": "navigation.position", "value": {"latitude": 57.5, "longitude": -9.75}},
            {"path": "navigation.headingTrue", "value": -0.5235987755982988},
            {"path": "navigation.speedOverGround", "value": 2.5722222},
            {"path": "navigation.courseOverGroundTrue", "value": 1.0471975511965976},
            {"path": "navigation.magneticVariation", "value": -0.05235987755982988},
            {"path": "navigation.datetime", "value": "2026-12-13T12:00:01.500Z"}]},
          {"values": [
            {"path": "environment.depth.belowTransducer", "value": 41.5},
            {"path": "environment.water.temperature", "value": 281.15},
            {"path": "environment.tide.heightNow", "value": 1.25},
            {"path": "propulsion.main.revolutions", "value": 12}]}]})",
                                                 hello.self);
    ASSERT_TRUE(delta.about_self);
    ASSERT_TRUE(delta.reading);
    const TNmeaSentence& r = *delta.reading;
    EXPECT_DOUBLE_EQ(*r.latitude, 57.5);
    EXPECT_DOUBLE_EQ(*r.longitude, -9.75);
    EXPECT_NEAR(*r.headingTrue, 330.0, 1e-9) << "negative radians wrap to a compass heading";
    EXPECT_NEAR(*r.speedKnots, 5.0, 1e-6);
    EXPECT_NEAR(*r.courseTrue, 60.0, 1e-9);
    EXPECT_NEAR(*r.variation, -3.0, 1e-9);
    EXPECT_NEAR(*r.depthBelowTransducer, 41.5, 1e-12);
    EXPECT_NEAR(*r.waterTemperature, 8.0, 1e-9);
    EXPECT_EQ(*r.date, (TNmeaDate{2026, 12, 13}));
    EXPECT_DOUBLE_EQ(*r.utcSeconds, 12 * 3600 + 1.5);
    EXPECT_DOUBLE_EQ(*delta.tide, 1.25);
}

TEST(SignalKDeltaTest, OtherVesselsAndJunkGiveNothing) {
    const std::string self = "vessels.urn:mrn:imo:mmsi:230099999";
    const char* cases[] = {
        R"({"context":"vessels.urn:mrn:imo:mmsi:211111111","updates":[{"values":[{"path":"navigation.position","value":{"latitude":1,"longitude":2}}]}]})",
        R"({"context":"vessels.self","updates":[{"values":[{"path":"navigation.position","value":{"latitude":95,"longitude":2}}]}]})",
        R"({"updates":[{"values":[{"path":"navigation.headingTrue","value":"north"}]}]})",
        R"({"updates":[{"values":[{"path":"navigation.datetime","value":"yesterday"}]}]})",
        "not json at all",
        "",
    };
    for (const char* message : cases) EXPECT_FALSE(ReadSignalKDelta(message, self).reading) << message;
}
