#pragma once
#include "data/QuerySet.h"
#include "personnel/Picture.h"

// An employee's photo (photo, at most one row per employee), kept as JPEG.
class TPhotoSet : public TQuerySet {
    Q_OBJECT
public:
    explicit TPhotoSet(QObject* parent = nullptr);

    int OpenFor(int empId);

    // His photo; an empty picture when he has none. Throws EAppError "未知的图片格式!" when the
    // stored bytes are no JPEG picture.
    static TPicture LoadPhoto(int empId);
    // Writes the photo as JPEG, or removes it for an empty picture. True when the employee has
    // that photo now (for an empty picture: no photo), false when he is gone.
    static bool StorePhoto(int empId, const TPicture& picture);

    TField* EmpIdFld;
    TField* ExtFld;
    TField* PhotoFld;
};
