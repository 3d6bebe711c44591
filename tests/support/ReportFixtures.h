#pragma once
#include "report/ReportDocument.h"
#include <memory>

class TDataSet;

// A layout of one report title band holding one text, so a render shows what the text expands to.
TReportDocument OneTextDocument(const QString& text);
// Two employees with a name (姓名) and a decimal pay (实发).
std::unique_ptr<TDataSet> SmallWages();
