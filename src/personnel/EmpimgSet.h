#pragma once
#include "data/QuerySet.h"
#include "personnel/Empimg.h"

// An employee's picture album (empimages). Each picture is kept in the format its extension names.
class TEmpimgSet : public TQuerySet {
    Q_OBJECT
public:
    explicit TEmpimgSet(QObject* parent = nullptr);

    int OpenFor(int empId);
    // The current row's picture. Throws EAppError "未知的图片格式!" when its extension names no
    // format the album knows (JPEG, PNG, BMP, ICO, in any letter case) or its bytes do not decode.
    TPicture CurrentPicture() const;

    // His album in Id order, each element with its own picture; throws as CurrentPicture does.
    static REmpimgs LoadImages(int empId);
    // Stores the picture in the format the record's extension names (the picture's own when the
    // record names none), the extension in lower case; the record receives its Id and extension
    // once they are committed.
    static bool InsertImage(REmpimg& record);
    static bool UpdateImage(REmpimg& record);
    static bool DeleteImage(const REmpimg& record);

    TField* IdFld;
    TField* EmpIdFld;
    TField* ExtFld;
    TField* SubjectFld;
    TField* PhotoFld;

private:
    // The picture as it is stored, and the parameters that store it but the key; throws when it is
    // empty or a text is too long.
    static TDBParameters Params(REmpimg& record, TxDBParameters& blob);
};
