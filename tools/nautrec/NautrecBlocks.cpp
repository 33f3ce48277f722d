/*
 * Creates the vessel block and, unless told not to, the three plotter blocks, then resets the
 * vessel record under its mutex before anything is published.
 */
#include "tools/nautrec/NautrecBlocks.h"

#include "link/ShipDataX.h"

namespace velmara::nautrec {

NautrecBlocks::NautrecBlocks(bool replaceExisting, bool plotterBlocks) : vessel_(VesselBlock.name, VesselBlock.size, replaceExisting) {
  if (plotterBlocks) {
    // Without plotterBlocks these three owners keep their default construction.
    plotterData_ = platform::SharedBlockOwner(PlotterDataBlock.name, PlotterDataBlock.size, replaceExisting);
    plotterMarks_ = platform::SharedBlockOwner(PlotterMarksBlock.name, PlotterMarksBlock.size, replaceExisting);
    plotterLines_ = platform::SharedBlockOwner(PlotterLinesBlock.name, PlotterLinesBlock.size, replaceExisting);
  }
  // The result of WithVessel is ignored here, so if the mutex cannot be had within its default
  // wait, the record is not reset.
  WithVessel([](TVesselRecord& record) { ResetVesselRecord(record); });
}

}  // namespace velmara::nautrec
