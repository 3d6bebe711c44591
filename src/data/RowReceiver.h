#pragma once
#include <QStringList>
#include <QVariantList>

// Takes a select's rows one at a time as the engine hands them over, so a large result is never
// held twice (once as read, once as loaded).
class TRowReceiver {
public:
    virtual ~TRowReceiver() = default;
    virtual void SetColumns(const QStringList& names) = 0;
    virtual void AddRow(QVariantList&& values) = 0;
};
