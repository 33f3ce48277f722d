#pragma once
// The logger's settings, read from its INI file (velmara/velmara-logger.ini in the XDG
// configuration directory):
//
//   [Logger]
//   Timeout=3               seconds after which a value counts as lost
//   MaxDepth=3000           deeper soundings are flagged as out of range
//   TransducerDepth=0.5     metres below the water line
//   TransducerForward=-12   metres forward of the GPS antenna (negative: aft)
//   TransducerStarboard=1.5 metres to starboard of the antenna
//   Store=true              keep every sounding in the database
//   Database=/path/Bathymetry.FDB  (the chart's database when left out)
//
//   [Source GPS]            any number of sections "Source NAME"
//   Source=nmea:/dev/ttyUSB0:4800
//   Priority=1              lower is preferred; the order of the sections when left out
//
// Comments start with ";" or "#". Mistakes are collected with their line numbers; a source with
// a mistake is left out, the rest of the file still counts.
#include <string>
#include <string_view>
#include <vector>

#include "logger/NavigationFusion.h"
#include "logger/SourceSpec.h"

namespace velmara::logger {

struct TLoggerConfig {
    TFusionSettings fusion;
    double maxDepth = 3000.0;
    bool storeSoundings = true;
    std::string database;  // empty: the chart's own database
    std::vector<TSourceSpec> sources;
    std::vector<std::string> errors;
};

TLoggerConfig ReadLoggerConfig(std::string_view iniText);

// Replaces the file's sources by those of the command line (in their order of priority);
// returns the mistakes in them.
std::vector<std::string> UseCommandLineSources(TLoggerConfig& config, const std::vector<std::string>& texts);

// The INI file's path: $XDG_CONFIG_HOME, else $HOME/.config, + "/velmara/velmara-logger.ini".
std::string DefaultConfigPath();

} // namespace velmara::logger
