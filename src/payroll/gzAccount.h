#pragma once
#include <QDateTime>
#include <QMetaType>
#include <QString>

// One account set as it travels between the set and the windows.
struct RgzAccount {
    int Id = 0;
    QString AcountName;
    QString AcountNotes;
    QString Acountable;
    bool Active = true;
    QString Architect;
    QDateTime Architime;
};

Q_DECLARE_METATYPE(RgzAccount)
