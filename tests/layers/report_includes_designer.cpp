// Must not compile: the report engine knows nothing of its designer.
#include "report/designer/ReportDesigner.h"
int ReportLayerProbe() { return 0; }
