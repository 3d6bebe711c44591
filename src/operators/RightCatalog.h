#pragma once
#include <QList>
#include <QString>

// One right an operator may be granted: its number and the caption the operator editor shows.
struct RRightItem {
    int Id = 0;
    QString Caption;
};

// Every right the operator editor offers, in its order: the module rights, the welfare rights and
// the system rights. An operator's rights text holds each granted number between two commas
// (",44,,45,,51,"), so a number is never mistaken for a part of a longer one.
class TRightCatalog {
public:
    static const QList<RRightItem>& Items();
    static bool Grants(const QString& rightsText, int id);
    // The rights text of the granted numbers, in catalogue order; numbers the catalogue does not
    // know are left out. Nothing granted gives an empty text.
    static QString RightsText(const QList<int>& granted);
};
