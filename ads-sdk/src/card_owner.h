#pragma once

// What the runtime tells the ad whose card is up; not part of the public API.

namespace adsim::detail {

class CardOwner {
public:
    virtual ~CardOwner() = default;
    /// A video's card reached the end of the video.
    virtual void videoPlayedToEnd() = 0;
    /// The card went away (closed by the viewer or the player).
    virtual void cardClosed() = 0;
};

}  // namespace adsim::detail
