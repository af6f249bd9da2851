#pragma once

namespace orvane {

// Picks the media backend of this process's audio players (Qt's QT_MEDIA_BACKEND): FFmpeg,
// where it is installed. Called before the first player exists. With Qt's GStreamer backend
// a sound played to an output that is waking up (an idle sink of the sound server, which
// renders in bursts, or a suspended one) loses its first part, and a second play of the same
// file may be silent. A backend named in the environment is left as it is.
void chooseMediaBackend();

}  // namespace orvane
