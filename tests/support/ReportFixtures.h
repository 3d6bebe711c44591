#pragma once
#include "report/ReportDocument.h"
#include <memory>

class TDataSet;

// A layout of one report title band holding one text, so a render shows what the text expands to.
TReportDocument OneTextDocument(const QString& text);
// Two employees with a name (姓名) and a decimal pay (实发).
std::unique_ptr<TDataSet> SmallWages();
// The pages of a PDF file Qt wrote, counted by their page objects; -1 when it cannot be read.
int PdfPageCount(const QString& fileName);
