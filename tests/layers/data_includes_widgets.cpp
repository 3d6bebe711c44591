// Must not compile: the data layer has no Qt Widgets.
#include <QWidget>
int DataLayerProbe() { return sizeof(QWidget); }
