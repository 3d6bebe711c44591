/*
 * Lists one group's report layouts: the constructor declares the Id and Title fields, and
 * OpenGroup fills them from the group's rows.
 */
#include "report/store/RepSet.h"
#include "data/DataSet.h"

TRepSet::TRepSet(QObject* parent) : TRecordSet(parent) {
    IdField = AddField(TFieldType::Integer, QStringLiteral("Id"), QStringLiteral("Id"), true);
    TitleField = AddField(TFieldType::Text, QStringLiteral("Title"), QStringLiteral("标题"), true, 100);
}

// The group id is bound as a parameter; the return value is the row count.
int TRepSet::OpenGroup(int groupId) {
    return Open(QStringLiteral("select Id,Title from report where GrpId=:GroupId order by Title"),
                {MakeParam(QStringLiteral("GroupId"), groupId)});
}
