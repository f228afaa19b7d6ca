#pragma once
// One touch on a shape pad and the end of its edit. A press or a move on an enabled pad puts a
// finger down; the end of the gesture always ends the edit; a cancelled gesture, a pad disabled
// or taken away ends it only while a finger is still down. So a touch that is cancelled after it
// ended, or a pad locked mid-touch and then released, ends its edit exactly once.
namespace selvo {

class PadTouch {
  public:
    bool touching() const { return touching_; }

    // A press or a move: whether the pad takes it (only when enabled).
    bool change(bool enabled);
    // The gesture ended: the edit ends, unless the pad was disabled meanwhile (that ended it).
    bool end(bool enabled);
    // Cancelled, disabled or gone: whether the edit ends now.
    bool interrupt();

  private:
    bool touching_ = false;
};

} // namespace selvo
