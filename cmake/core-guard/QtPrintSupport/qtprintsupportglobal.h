// Every QtPrintSupport header includes this one first. The core layers build
// with this folder ahead of Qt's own, so a printing include there stops the build.
#error "tarvo_core and tarvo_dao need no window: move this code to tarvo_ui"
