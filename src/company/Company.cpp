/*
 * Keeps the program-wide company record in step with the Company table. LoadCompany reads the
 * lowest-Id row into the object, and SaveCompany writes the edited texts back inside a
 * transaction. SetUseCount and AddUse maintain the use counter apart from the texts. IsFilledName
 * measures the name in GB18030 bytes and estimates that length when the codec is unavailable. The
 * free functions LoadCompany and CountUse act on the single object returned by Company().
 */
#include "company/Company.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/Transaction.h"
#include <QStringEncoder>

namespace {

// Without a GB18030 converter each character counts as it would there: ASCII one byte, the rest of
// the basic plane two, characters beyond it four (the rare BMP four-byte forms are below any limit
// that matters here).
qsizetype ApproximateGbLength(const QString& text) {
    qsizetype bytes = 0;
    // Example: "AB公司" counts 1+1+2+2 = 6 bytes.
    for (const char32_t c : text.toUcs4())
        bytes += c < 0x80 ? 1 : c <= 0xFFFF ? 2 : 4;
    return bytes;
}

qsizetype GbLength(const QString& text) {
    QStringEncoder encoder("GB18030");
    if (!encoder.isValid())
        return ApproximateGbLength(text);
    const QByteArray bytes = encoder.encode(text);
    // A text that the encoder reports an error on is measured by the estimate as well.
    return encoder.hasError() ? ApproximateGbLength(text) : bytes.size();
}

// The names match the :Name placeholders of both the insert and the update. UseCount is not among
// them, so saving the texts leaves the counter that AddUse keeps untouched.
TDBParameters RowParams(const TCompany& c) {
    return {MakeParam(QStringLiteral("Id"), c.Id),
            MakeParam(QStringLiteral("CompanyName"), c.CompanyName),
            MakeParam(QStringLiteral("Manager"), c.Manager),
            MakeParam(QStringLiteral("Tel"), c.Tel),
            MakeParam(QStringLiteral("Fax"), c.Fax),
            MakeParam(QStringLiteral("Address"), c.Address),
            MakeParam(QStringLiteral("Zip"), c.Zip),
            MakeParam(QStringLiteral("Profile"), c.Profile),
            MakeParam(QStringLiteral("Updated"), c.Updated)};
}

} // namespace

void TCompany::LoadCompany() {
    const TSqlRows rows =
        Db().Select(QStringLiteral("select Id, CompanyName, Manager, Tel, Fax, Address, Zip, Profile, "
                                   "UseCount, Updated from Company order by Id"));
    *this = TCompany();
    if (rows.IsEmpty())
        return;
    // The column indexes follow the select list, and only the first row, the one with the lowest
    // Id, is read.
    Id = VarToInt(rows.Value(0, 0));
    CompanyName = VarToText(rows.Value(0, 1));
    Manager = VarToText(rows.Value(0, 2));
    Tel = VarToText(rows.Value(0, 3));
    Fax = VarToText(rows.Value(0, 4));
    Address = VarToText(rows.Value(0, 5));
    Zip = VarToText(rows.Value(0, 6));
    Profile = VarToText(rows.Value(0, 7));
    UseCount = VarToInt(rows.Value(0, 8));
    Updated = VarToBool(rows.Value(0, 9));
}

bool TCompany::IsFilledName(const QString& name) {
    // Example: three Chinese characters and one Latin letter give 2+2+2+1 = 7 bytes, which is not
    // filled; one more letter makes 8.
    return GbLength(name) > 7;
}

bool TCompany::IsFilled() const {
    return IsFilledName(CompanyName);
}

bool TCompany::SaveCompany() {
    // The existence test and the write belong together: another workstation may insert the row
    // in between.
    TTransaction transaction;
    const bool exists = Db().Select(QStringLiteral("select 1 from Company where Id=:Id"),
                                    {MakeParam(QStringLiteral("Id"), Id)})
                            .Count() == 1;
    const int written =
        exists ? Db().ExecSQL(QStringLiteral("update Company set CompanyName=:CompanyName,Manager=:Manager,"
                                             "Tel=:Tel,Fax=:Fax,Address=:Address,Zip=:Zip,Profile=:Profile,"
                                             "Updated=:Updated where Id=:Id"),
                              RowParams(*this))
               : Db().ExecSQL(QStringLiteral("insert into Company(Id,CompanyName,Manager,Tel,Fax,Address,Zip,"
                                             "Profile,Updated) values (:Id,:CompanyName,:Manager,:Tel,:Fax,"
                                             ":Address,:Zip,:Profile,:Updated)"),
                              RowParams(*this));
    // When no row was written the method returns before Commit, so the transaction is left
    // uncommitted.
    if (written != 1)
        return false;
    transaction.Commit();
    return true;
}

bool TCompany::SetUseCount(int count) {
    const int written =
        Db().ExecSQL(QStringLiteral("update Company set UseCount=:UseCount where Id=:Id"),
                     {MakeParam(QStringLiteral("UseCount"), count), MakeParam(QStringLiteral("Id"), Id)});
    // No row is written when the table has no row with this Id, e.g. Id 0 after an empty table was
    // loaded; the object then keeps its old count.
    if (written == 1)
        UseCount = count;
    return written == 1;
}

bool TCompany::AddUse() {
    const TDBParameters id{MakeParam(QStringLiteral("Id"), Id)};
    TTransaction transaction;
    // The increment happens in the statement itself and not from this object's UseCount, so a
    // counter raised meanwhile by another workstation is added to.
    if (Db().ExecSQL(QStringLiteral("update Company set UseCount=UseCount+1 where Id=:Id"), id) != 1)
        return false;
    // The value is read back inside the same transaction, so it includes this increment.
    const int stored =
        VarToInt(Db().SelectValue(QStringLiteral("select UseCount from Company where Id=:Id"), id));
    transaction.Commit();
    UseCount = stored;
    return true;
}

TCompany& Company() {
    // The record is constructed on the first call and stays empty until LoadCompany is called.
    static TCompany company;
    return company;
}

void LoadCompany() {
    Company().LoadCompany();
}

void CountUse() {
    // The result is ignored, so a missing row just leaves the count unchanged.
    Company().AddUse();
}
