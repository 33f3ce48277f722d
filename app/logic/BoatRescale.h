#pragma once
// Whether the boat's size should follow the view again. The camera control and the frame loop ask
// for it when the view changes (a camera chosen or reset, a zoom, a page key); the boat controls
// take the request once a second and rescale the boat. One flag, one owner: the parts that ask and
// the part that takes are all given this object.

#include <utility>

namespace velmara {

class TBoatRescale {
public:
  void Request() { pending_ = true; }
  bool Pending() const { return pending_; }
  // Whether a request came since the last take; clears it.
  bool Take() { return std::exchange(pending_, false); }

private:
  bool pending_ = false;
};

}  // namespace velmara
