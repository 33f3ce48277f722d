/*
 * Copies a VesselState into the shared vessel record and reads back the fields the chart writes.
 * Publish writes the net's figures only while a net sensor is on, and the net positions only when
 * there is also a position sensor. ReadFeedback gathers the logging switch, the net position, the
 * opening and the kind.
 */
#include "tools/nautrec/VesselState.h"

namespace velmara::nautrec {

void Publish(const VesselState& state, TVesselRecord& record) {
  record.Latitude = state.lat;
  record.Longitude = state.lon;
  record.Status = state.status;
  record.TideValid = state.tideValid ? 1 : 0;
  record.Tide = state.tide;
  record.NetSensorFlags = state.netFlags;
  record.NetSensorKind = state.netSensorKind;
  if (state.netSensor) {
    record.NetDepth = state.netDepth;
    record.NetHeight = state.netHeight;
    record.NetSpread = state.netSpread;
    if (state.netPositionSensor) {
      record.NetLatitude = state.netLat;
      record.NetLongitude = state.netLon;
      record.NetSecondLatitude = state.netSecondLat;
      record.NetSecondLongitude = state.netSecondLon;
    }
  } else {
    // Without a net sensor only the depth is zeroed. Height, spread and the positions keep
    // whatever the record already held.
    record.NetDepth = 0;
  }
}

ChartFeedback ReadFeedback(const TVesselRecord& record) {
  return {record.LoggingSwitch, record.NetLatitude, record.NetLongitude, record.NetOpening, record.NetKind};
}

}  // namespace velmara::nautrec
