#pragma once
#include "personnel/Picture.h"
#include <QList>
#include <QString>

// One picture of an employee's album (empimages).
struct REmpimg {
    int Id = 0; // 0 for a picture not stored yet
    int EmpId = 0;
    QString Ext; // the format, as a lower-case extension with its dot (".jpg")
    QString Subject;
    TPicture Picture;
};

using REmpimgs = QList<REmpimg>;
