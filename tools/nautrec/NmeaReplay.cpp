/*
 * Turns NMEA 0183 lines into changes of a VesselState and counts what it used and what it refused.
 * Feed first sorts each line by the parser's outcome. It then applies GGA and RMC as position
 * fixes before the heading, speed and depth kinds. Refuse stores the reason and raises the
 * malformed count, which the caller reads back through lastProblem and malformed.
 */
#include "tools/nautrec/NmeaReplay.h"

#include "logger/Nmea0183.h"

namespace velmara::nautrec {

using logger::TNmeaKind;
using logger::TNmeaOutcome;

NmeaReplay::Line NmeaReplay::Refuse(std::string problem) {
  ++malformed_;
  lastProblem_ = std::move(problem);
  return Line::Malformed;
}

NmeaReplay::Line NmeaReplay::Feed(std::string_view line, VesselState& state) {
  const logger::TNmeaParse parse = logger::ParseNmea0183(line);
  const logger::TNmeaSentence& s = parse.sentence;
  // GGA and RMC are the only kinds that end a replay step; both of their paths below return
  // PositionFix.
  const bool positionSentence = s.kind == TNmeaKind::GGA || s.kind == TNmeaKind::RMC;

  switch (parse.outcome) {
  case TNmeaOutcome::NotNmea:
  case TNmeaOutcome::NotUsed:
    return Line::Ignored;
  case TNmeaOutcome::NoFix:
  case TNmeaOutcome::EmptyField:
    if (positionSentence) {  // the receiver has lost its fix: the last position stays, marked old
      state.status |= StatusNoNewPosition;
      ++accepted_;
      return Line::PositionFix;
    }
    // Any other sentence with no fix or an empty field is counted as malformed, the same as the
    // bad outcomes that follow.
    [[fallthrough]];
  case TNmeaOutcome::BadChecksum:
  case TNmeaOutcome::TooShort:
  case TNmeaOutcome::BadField:
    return Refuse(std::string(logger::NmeaOutcomeName(parse.outcome)));
  case TNmeaOutcome::Parsed:
    break;
  }

  if (positionSentence) {
    // A Parsed GGA or RMC is read without checks, so the parser must fill latitude and longitude
    // whenever it reports Parsed.
    state.lat = *s.latitude;
    state.lon = *s.longitude;
    state.status &= ~StatusNoNewPosition;
    if (s.kind == TNmeaKind::RMC) {
      if (s.speedKnots) state.speedKnots = *s.speedKnots;
      if (s.courseTrue) state.heading = *s.courseTrue;
      // An RMC with a date clears StatusInvalidGpsDate and one without a date sets it. A GGA
      // leaves that bit alone.
      if (s.date) state.status &= ~StatusInvalidGpsDate;
      else state.status |= StatusInvalidGpsDate;
    }
    ++accepted_;
    return Line::PositionFix;
  }
  switch (s.kind) {
  case TNmeaKind::HDT: state.heading = *s.headingTrue; break;
  case TNmeaKind::VTG:
    if (s.courseTrue) state.heading = *s.courseTrue;
    if (s.speedKnots) state.speedKnots = *s.speedKnots;
    break;
  case TNmeaKind::DPT:  // below the surface where the offset is to the water line
    depth_ = s.depthBelowSurface.value_or(*s.depthBelowTransducer);
    break;
  case TNmeaKind::DBT: depth_ = *s.depthBelowTransducer; break;
  case TNmeaKind::DBS: depth_ = *s.depthBelowSurface; break;
  // Any other parsed kind is ignored and is not counted as accepted.
  default: return Line::Ignored;
  }
  ++accepted_;
  return Line::Accepted;
}

}  // namespace velmara::nautrec
