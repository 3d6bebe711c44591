#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>

// While it lives, the application's visible stay-on-top windows are ordinary windows, so a window
// opened meanwhile (the report designer) is not hidden behind them. They get their flag back when it
// ends, also when it ends by an error.
class TStayOnTopLowering {
public:
    TStayOnTopLowering();
    ~TStayOnTopLowering();
    TStayOnTopLowering(const TStayOnTopLowering&) = delete;
    TStayOnTopLowering& operator=(const TStayOnTopLowering&) = delete;

    int LoweredCount() const { return int(FLowered.size()); }

private:
    QList<QPointer<QWidget>> FLowered;
};
