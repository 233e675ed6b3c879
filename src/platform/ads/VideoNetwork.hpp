#pragma once
// The video network's client: full-screen videos from a default placement and from named
// placements ("rewardedVideo"), each ready or not, shown with a result callback. A mobile
// build puts the network's own client library behind this.
#include <functional>
#include <string>

#include "platform/ads/AdTypes.hpp"

namespace sl {

class VideoNetwork {
 public:
  using ResultCallback = std::function<void(ShowResult)>;
  virtual ~VideoNetwork() = default;

  /// Starts the client with the game's identifier; test mode asks for test ads.
  virtual void initialize(const std::string& gameId, bool testMode) = 0;
  /// The default placement has a video that may be shown now.
  virtual bool isReady() const = 0;
  /// The named placement has a video that may be shown now.
  virtual bool isReady(const std::string& placement) const = 0;
  /// Shows the default placement; its outcome is not reported.
  virtual void show() = 0;
  /// Shows a named placement; `onResult` is called once with how it ended. A placement that
  /// is not ready fails (the offline network reports it on its next frame).
  virtual void show(const std::string& placement, ResultCallback onResult) = 0;
};

}  // namespace sl
