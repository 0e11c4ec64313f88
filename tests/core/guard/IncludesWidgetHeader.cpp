// Built by the layer guard test alone, as a file of tarvo_core: a widget
// module header must stop the build even by its full path.
#include <QtWidgets/QWidget>
