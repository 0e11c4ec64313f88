// Built by the layer guard test alone, as a file of tarvo_core: a header of
// the window layer must not be found from the core's include roots.
#include "app/TarvoApp.h"
