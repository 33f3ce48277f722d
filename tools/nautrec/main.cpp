// nautrec-sim: stands in for the logging program. Creates the vessel block and the plotter blocks,
// fills the vessel block from a scripted run or an NMEA 0183 log, and reports what the chart
// writes back (the logging switch, the net position, the net opening).
#include <algorithm>
#include <cmath>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "base/Geodesy.h"
#include "base/NumberFormat.h"
#include "link/ShipDataX.h"
#include "tools/nautrec/NautrecBlocks.h"
#include "tools/nautrec/NmeaReplay.h"
#include "tools/nautrec/VesselScript.h"

namespace {

using namespace velmara;
using namespace velmara::nautrec;

// Written only by RequestStop, which main installs for SIGINT and SIGTERM. Sleep and the replay
// loop poll it, so a stop ends a run at the next check rather than in the middle of a publish.
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

// duration 0 means run until interrupted. An empty nmeaFile selects the scripted run.
struct Options {
  ScriptSettings script;
  double rate = 1.0;
  double duration = 0.0;
  std::string nmeaFile;
  bool replace = false;
  bool quiet = false;
  bool plotterBlocks = true;
};

// The defaults in brackets match those in ScriptSettings and Options. This text is printed for
// --help and after any bad option.
const char* Usage =
    "usage: nautrec-sim [options]\n"
    "  --lat DEG --lon DEG        start position (62, 5)\n"
    "  --heading DEG --speed KN   start course and speed (0, 3.5)\n"
    "  --turn T:HEADING[:SPEED]   change course (and speed) T seconds into the run; repeatable\n"
    "  --status BITS              incoming-data status word\n"
    "  --tide METRES              tide height (marks the tide valid)\n"
    "  --bottom METRES            bottom depth at the start (200)\n"
    "  --slope METRES             bottom deeper by this much per nautical mile run (0)\n"
    "  --net-height M --net-spread M --wire-out M   net sensor (5, 30, 600)\n"
    "  --net-position-sensor      publish the head line's position (as --net-sensor headline)\n"
    "  --net-sensor PART          none|headline|port-door|starboard-door|both-doors|cod-end: publish\n"
    "                             that part's position (else the chart writes the net's)\n"
    "  --sensor-kind K            the net sensor kind byte (0)\n"
    "  --sweep M --net-length M   the rig (50, 40)\n"
    "  --layback-factor F         the net lies F x the wire's reach along the bed plus the sweep\n"
    "                             behind, on the boat's track (0.98)\n"
    "  --stale T1-T2              the net reading is stale from T1 to T2 seconds into the run\n"
    "  --no-reading T1-T2         the net sensor has no reading from T1 to T2 seconds\n"
    "  --seabed FILE              the bed from a sample raster, placed as the chart places it\n"
    "  --inshore | --deep-sea     the raster's operating scale (inshore)\n"
    "  --map-resolution I         the chart's map resolution index (1)\n"
    "  --no-net                   no net sensor readings\n"
    "  --nmea FILE                replay an NMEA 0183 log instead of the scripted run\n"
    "  --rate HZ                  updates per second (1)\n"
    "  --duration S               stop after S seconds of run (0: until interrupted)\n"
    "  --replace                  remove blocks left behind by a simulator that was killed\n"
    "  --no-plotter-blocks        leave the plotter's blocks to a plotter (or plotter-sim)\n"
    "  --quiet                    report only what the chart writes back\n";

// Reads the options left to right into `o`. A later option overrides an earlier one, except
// --turn, which appends. Returns false at the first unknown option, at a bad value, or when an
// option that needs a value is last.
bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Consumes the next argument as a number. Returns false when there is no next argument or it
    // does not parse, and leaves the target unchanged in that case.
    auto number = [&](double& target) {
      if (i + 1 >= argc) return false;
      const auto value = ParseFloat(argv[++i]);
      if (!value) return false;
      target = *value;
      return true;
    };
    double value = 0;
    bool ok = true;
    if (arg == "--lat") ok = number(o.script.startLat);
    else if (arg == "--lon") ok = number(o.script.startLon);
    else if (arg == "--heading") ok = number(o.script.heading);
    else if (arg == "--speed") ok = number(o.script.speedKnots);
    else if (arg == "--bottom") ok = number(o.script.bottomDepth);
    else if (arg == "--slope") ok = number(o.script.bottomSlopePerNm);
    else if (arg == "--net-height") ok = number(o.script.netHeight);
    else if (arg == "--net-spread") ok = number(o.script.netSpread);
    else if (arg == "--wire-out") ok = number(o.script.wireOut);
    else if (arg == "--rate") ok = number(o.rate) && o.rate > 0;
    else if (arg == "--duration") ok = number(o.duration);
    else if (arg == "--tide") {
      ok = number(o.script.tide);
      o.script.tideValid = true;
    } else if (arg == "--status") {
      // The status word must lie between 0 and 65535. A fraction is truncated by the cast, so 3.7
      // stores 3.
      ok = number(value) && value >= 0 && value <= 0xFFFF;
      o.script.status = static_cast<uint16_t>(value);
    } else if (arg == "--turn" && i + 1 < argc) {
      CourseChange change;
      const std::string turn = argv[++i];
      const auto first = turn.find(':');
      const auto second = turn.find(':', first == std::string::npos ? first : first + 1);
      const auto at = ParseFloat(turn.substr(0, first));
      const auto heading = first == std::string::npos ? std::nullopt : ParseFloat(turn.substr(first + 1, second - first - 1));
      ok = at && heading;
      if (ok) {
        change.atSeconds = *at;
        change.heading = *heading;
        if (second != std::string::npos) {
          const auto speed = ParseFloat(turn.substr(second + 1));
          ok = speed.has_value();
          if (ok) change.speedKnots = *speed;
        }
        // Changes are appended in command-line order. Advance takes them one by one, so they must
        // be given in time order.
        o.script.changes.push_back(change);
      }
    } else if (arg == "--nmea" && i + 1 < argc) o.nmeaFile = argv[++i];
    else if (arg == "--net-position-sensor") o.script.netSensor = NetSensor::HeadLine;
    else if (arg == "--net-sensor" && i + 1 < argc) {
      const std::string part = argv[++i];
      const std::pair<const char*, NetSensor> parts[] = {{"none", NetSensor::None},           {"headline", NetSensor::HeadLine},
                                                         {"port-door", NetSensor::PortDoor},   {"starboard-door", NetSensor::StarboardDoor},
                                                         {"both-doors", NetSensor::BothDoors}, {"cod-end", NetSensor::CodEnd}};
      // Only an exact match of one of the six part names sets ok.
      ok = false;
      for (const auto& [name, sensor] : parts)
        if (part == name) o.script.netSensor = sensor, ok = true;
    } else if (arg == "--sensor-kind") {
      ok = number(value) && value >= 0 && value <= 255;
      o.script.sensorKind = static_cast<int>(value);
    } else if (arg == "--sweep") ok = number(o.script.sweep);
    else if (arg == "--net-length") ok = number(o.script.netLength);
    else if (arg == "--layback-factor") ok = number(o.script.laybackFactor);
    else if ((arg == "--stale" || arg == "--no-reading") && i + 1 < argc) {
      const std::string span = argv[++i];
      // The search for the dash starts at the second character, so a leading minus stays with T1.
      // For example, "10-40" gives 10 to 40 s.
      const auto dash = span.find('-', 1);
      const auto from = ParseFloat(span.substr(0, dash));
      const auto to = dash == std::string::npos ? std::nullopt : ParseFloat(span.substr(dash + 1));
      ok = from && to;
      // A span replaces any earlier span of the same kind. T2 < T1 gives an empty span that never
      // matches.
      if (ok) (arg == "--stale" ? o.script.stale : o.script.noReading) = {*from, *to};
    } else if (arg == "--seabed" && i + 1 < argc) o.script.seabedFile = argv[++i];
    else if (arg == "--inshore") o.script.inshore = true;
    else if (arg == "--deep-sea") o.script.inshore = false;
    else if (arg == "--map-resolution") {
      // The index must lie between 0 and 5; a fraction is truncated.
      ok = number(value) && value >= 0 && value <= 5;
      o.script.mapResolution = static_cast<int>(value);
    }
    else if (arg == "--no-net") o.script.net = false;
    else if (arg == "--replace") o.replace = true;
    else if (arg == "--no-plotter-blocks") o.plotterBlocks = false;
    else if (arg == "--quiet") o.quiet = true;
    else ok = false;
    // The message names the option, not the bad value, and is followed by the usage.
    if (!ok) {
      std::fprintf(stderr, "nautrec-sim: bad option or value: %s\n%s", arg.c_str(), Usage);
      return false;
    }
  }
  return true;
}

// Publishes one state and reports changes the chart made to its fields.
class Publisher {
public:
  // Keeps a reference to the blocks, which must outlive the Publisher. main builds both in the
  // same scope, the blocks first.
  Publisher(NautrecBlocks& blocks, bool quiet) : blocks_(blocks), quiet_(quiet) {}

  void operator()(const VesselState& state, double elapsed) {
    ChartFeedback feedback;
    // Publish and ReadFeedback run under the same lock, so the feedback comes from the record just
    // written, with no chart write between them.
    const bool ok = blocks_.WithVessel([&](TVesselRecord& record) {
      Publish(state, record);
      feedback = ReadFeedback(record);
    });
    // A missed lock drops both the update and its report. last_ is unchanged, so any chart change
    // shows at the next update that gets through.
    if (!ok) {
      std::fprintf(stderr, "nautrec-sim: vessel block mutex not available, update skipped\n");
      return;
    }
    if (!quiet_) {
      std::printf("%7.1f s  %s  %s  hdg %5.1f  %4.1f kn  net %6.1f m\n", elapsed,
                  PositionText(state.lat, true, PositionStyle::MinuteMarked).c_str(),
                  PositionText(state.lon, false, PositionStyle::MinuteMarked).c_str(), state.heading, state.speedKnots,
                  state.netDepth);
    }
    // Where the net really is, for the tests that hold the chart's estimate against it, and the
    // sensor position published with it, by which a test knows which update the chart read.
    if (state.netSensor)
      std::printf("sim: net %.6f %.6f depth %.1f sensor %.8f %.8f\n", state.mouthLat, state.mouthLon, static_cast<double>(state.netDepth),
                  state.netLat, state.netLon);
    Report(feedback);
    std::fflush(stdout);
  }

private:
  void Report(const ChartFeedback& now) {
    // The logging switch is reported on the first update whatever its value. The net position,
    // opening and kind are reported only when they differ from the zero defaults or from the last
    // update.
    if (now.loggingSwitch != last_.loggingSwitch || first_)
      std::printf("chart: logging %s (channel 16 = %u)\n", now.loggingSwitch ? "suspended" : "on", now.loggingSwitch);
    if (now.netLat != last_.netLat || now.netLon != last_.netLon)
      std::printf("chart: net position %s %s\n", PositionText(now.netLat, true, PositionStyle::MinuteMarked).c_str(),
                  PositionText(now.netLon, false, PositionStyle::MinuteMarked).c_str());
    if (now.netOpening != last_.netOpening || now.netKind != last_.netKind)
      std::printf("chart: net opening %.0f m, kind %c\n", now.netOpening, now.netKind ? now.netKind : '-');
    last_ = now;
    first_ = false;
  }

  NautrecBlocks& blocks_;
  bool quiet_;
  ChartFeedback last_;
  bool first_ = true;
};

// Waits in 20 ms slices so a stop is noticed within about that time. Returns false once a stop has
// been requested, whether before or during the wait.
bool Sleep(double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!stopRequested && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return !stopRequested;
}

// Publishes the start state at 0 s, then one Advance per step. The run's clock moves by the step,
// not by wall time. The duration test uses the elapsed time before the step, so with rate 1 and
// duration 10 the last state published is at 10 s.
int RunScript(const Options& o, Publisher& publish) {
  VesselScript script(o.script);  // throws when the sea bed cannot be read
  const double step = 1.0 / o.rate;
  publish(script.state(), 0.0);
  bool warned = false;
  while (Sleep(step) && (o.duration <= 0 || script.elapsed() < o.duration)) {
    const VesselState& state = script.Advance(step);
    // The warning is printed only once, even though the script's flag stays set.
    if (script.LeftInnerThird() && !warned) {
      warned = true;
      std::printf("sim: warning: the run left the middle third of the chart's window; the chart loads the bed again around it\n");
    }
    publish(state, script.elapsed());
  }
  return 0;
}

// Publishes once for each position sentence, pausing 1 / rate between them. Other sentences only
// change the state between fixes. Returns 1 only when the log cannot be opened.
int RunReplay(const Options& o, Publisher& publish) {
  std::ifstream in(o.nmeaFile);
  if (!in) {
    std::fprintf(stderr, "nautrec-sim: cannot read %s: %s\n", o.nmeaFile.c_str(), std::strerror(errno));
    return 1;
  }
  // The script is never advanced here. Its start state supplies the net's status, flags and sensor
  // kind, and a --seabed raster is still read, which may throw.
  VesselScript script(o.script);  // for the net behind the replayed track
  VesselState state = script.state();
  NmeaReplay replay;
  std::string line;
  double elapsed = 0;
  int lineNumber = 0;
  while (!stopRequested && std::getline(in, line)) {
    ++lineNumber;
    const auto result = replay.Feed(line, state);
    if (result == NmeaReplay::Line::Malformed)
      std::fprintf(stderr, "nautrec-sim: %s line %d skipped: %s (%d so far)\n", o.nmeaFile.c_str(), lineNumber,
                   replay.lastProblem().c_str(), replay.malformed());
    if (result != NmeaReplay::Line::PositionFix) continue;
    // Until a depth sentence with a positive depth arrives, the net keeps the script's start
    // figures. After that the net hangs straight astern of the fix. For example, a 100 m depth, a
    // 5 m net height and 600 m of wire give a net depth of 95 m and a position sqrt(360000 − 9025)
    // ≈ 592.4 m astern.
    if (state.netSensor && replay.depth() > 0) {
      state.netDepth = static_cast<float>(std::max(1.0, replay.depth() - o.script.netHeight));
      state.netLat = state.lat;
      state.netLon = state.lon;
      const double wire = o.script.wireOut, depth = state.netDepth;
      MoveAlong(state.netLat, state.netLon, state.heading + 180.0, std::sqrt(std::max(0.0, wire * wire - depth * depth)));
    }
    publish(state, elapsed);
    // The duration is checked after the publish, so the state at the duration itself is still
    // sent.
    if (o.duration > 0 && elapsed >= o.duration) break;
    if (!Sleep(1.0 / o.rate)) break;
    // Elapsed time counts published fixes at the rate, not the times in the log.
    elapsed += 1.0 / o.rate;
  }
  std::printf("nautrec-sim: replay done, %d sentences used, %d malformed lines skipped\n", replay.accepted(),
              replay.malformed());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  // --help and -h are recognised only as the first argument. Anywhere else they are bad options
  // and the program exits with 2.
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(Usage, stdout);
    return 0;
  }
  if (!ParseOptions(argc, argv, options)) return 2;
  // The handlers are installed after parsing. From here on a stop ends the loops normally, so the
  // blocks are destroyed on the way out.
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  try {
    // Throws when a block cannot be created; the catch below reports this.
    NautrecBlocks blocks(options.replace, options.plotterBlocks);
    if (options.plotterBlocks)
      std::printf("nautrec-sim: blocks %s, %s, %s and %s created\n", VesselBlock.name, PlotterDataBlock.name, PlotterMarksBlock.name,
                  PlotterLinesBlock.name);
    else
      std::printf("nautrec-sim: block %s created\n", VesselBlock.name);
    std::fflush(stdout);
    Publisher publish(blocks, options.quiet);
    const int result = options.nmeaFile.empty() ? RunScript(options, publish) : RunReplay(options, publish);
    // Printed just before `blocks` goes out of scope; its destructor removes the names as the try
    // block ends.
    std::printf("nautrec-sim: blocks removed\n");
    return result;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "nautrec-sim: %s (another simulator running? --replace removes stale blocks)\n",
                 error.what());
    return 1;
  }
}
