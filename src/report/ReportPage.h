#pragma once
#include "report/ReportPrimitive.h"
#include <QList>
#include <QSizeF>
#include <QStringList>
#include <algorithm>

// A laid-out page: its paper in millimetres and what to draw on it, in drawing order.
struct TReportPage {
    int Number = 0; // 1-based
    QSizeF Size;    // mm, as the page lies (landscape pages are wider than tall)
    QList<TReportPrimitive> Primitives;

    // The text runs top to bottom, then left to right; for tests and text exports.
    QStringList Texts() const {
        QList<const TReportPrimitive*> runs;
        for (const TReportPrimitive& p : Primitives)
            if (p.Kind == TReportPrimitive::TKind::Text)
                runs.append(&p);
        std::stable_sort(runs.begin(), runs.end(), [](const TReportPrimitive* a, const TReportPrimitive* b) {
            if (qAbs(a->Rect.top() - b->Rect.top()) > 0.01)
                return a->Rect.top() < b->Rect.top();
            return a->Rect.left() < b->Rect.left();
        });
        QStringList texts;
        for (const TReportPrimitive* p : runs)
            texts.append(p->Text);
        return texts;
    }
};
