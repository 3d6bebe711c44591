/*
 * Keeps the program-wide department table in memory and performs its three writes. Reload reads
 * every row in code order and adds two derived columns, the parent's position (FatherIdx) and the
 * concatenated full name (Path); the write methods check their input, run their SQL and reload, so
 * the loaded rows follow the latest write. The static helpers IsValidCode, ParentCode and
 * NextChildCode work on codes alone and know nothing of the database. InsertUnder and DeleteRows
 * take the connection as a parameter and lock rows, and those locks keep inserts and deletes from
 * different workstations apart.
 */
#include "org/DepartmentSet.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "data/Transaction.h"
#include <QHash>

namespace {

// all_of over an empty text is true, so an empty text counts as digits; IsValidCode and
// NextChildCode check the length themselves.
bool IsDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The six free-text parameters shared by the insert and the update; the caller adds Code, and Id
// for an insert.
TDBParameters TextParams(const RDepartment& r) {
    return {MakeParam(QStringLiteral("Name"), r.Name),       MakeParam(QStringLiteral("Manager"), r.Manager),
            MakeParam(QStringLiteral("Tel"), r.Tel),         MakeParam(QStringLiteral("Fax"), r.Fax),
            MakeParam(QStringLiteral("Address"), r.Address), MakeParam(QStringLiteral("Note"), r.Note)};
}

} // namespace

TDepartmentSet::TDepartmentSet(QObject* parent) : TZqClientDataSet(parent) {
    // The sizes given here are the limits CheckWidths enforces and the edit window passes to its
    // boxes; Code's 50 matches the bound in IsValidCode.
    IdFld = AddFieldDef(TFieldType::Integer, QStringLiteral("Id"), QString(), false, 0);
    CodeFld = AddFieldDef(TFieldType::Text, QStringLiteral("Code"), QStringLiteral("编码"), true, 50);
    NameFld = AddFieldDef(TFieldType::Text, QStringLiteral("Name"), QStringLiteral("类别名称"), true, 30);
    ManagerFld = AddFieldDef(TFieldType::Text, QStringLiteral("Manager"), QStringLiteral("联系人"), true, 30);
    TelFld = AddFieldDef(TFieldType::Text, QStringLiteral("Tel"), QStringLiteral("电话"), true, 30);
    FaxFld = AddFieldDef(TFieldType::Text, QStringLiteral("Fax"), QStringLiteral("传真"), true, 30);
    AddressFld = AddFieldDef(TFieldType::Text, QStringLiteral("Address"), QStringLiteral("地址"), true, 50);
    NoteFld = AddFieldDef(TFieldType::Text, QStringLiteral("Note"), QStringLiteral("备注"), true, 50);
    FatherIndexFld =
        AddFieldDef(TFieldType::Integer, QStringLiteral("FatherIdx"), QStringLiteral("父节点位置"), true, 0);
    PathFld = AddFieldDef(TFieldType::Memo, QStringLiteral("Path"), QStringLiteral("类别全称"), true, 0);
}

bool TDepartmentSet::IsValidCode(const QString& code) {
    return !code.isEmpty() && code.size() % SegmentLength == 0 && code.size() <= 50 && IsDigits(code);
}

QString TDepartmentSet::ParentCode(const QString& code) {
    // "0102" gives "01"; "01" and any code of two characters or fewer give an empty text.
    return code.size() > SegmentLength ? code.left(code.size() - SegmentLength) : QString();
}

QString TDepartmentSet::NextChildCode(const QString& fatherCode, const QStringList& siblingCodes) {
    int largest = -1;
    for (const QString& code : siblingCodes) {
        // Only direct children count: "0103" under "01" gives segment "03", while a grandchild
        // "010301" gives a four-character segment and is skipped.
        const QString segment = code.mid(fatherCode.size());
        if (code.startsWith(fatherCode) && segment.size() == SegmentLength && IsDigits(segment))
            largest = std::max(largest, segment.toInt());
    }
    if (largest >= 99)
        return {};
    // The segment is zero-padded to two digits: children "0100" and "0103" of "01" give "0104"; no
    // children give "0100", and at the top level "00".
    return fatherCode + QStringLiteral("%1").arg(largest + 1, SegmentLength, 10, QChar(u'0'));
}

void TDepartmentSet::Reload() {
    const TSqlDialect& dialect = Db().Dialect();
    // Builds, in the connected database's own dialect, the SQL for the code minus its last two
    // characters.
    const QString fatherCode = dialect.LeftExpr(
        QStringLiteral("a.code"), dialect.LengthExpr(QStringLiteral("a.code")) + QStringLiteral("-2"));
    // FatherIdx counts the codes up to the parent code, which is the parent's 1-based position in
    // code order: for codes 01, 0101, 02 the row 0101 gets 1. A top-level code has an empty parent
    // text, which every non-empty code exceeds, so it gets 0.
    const TSqlRows rows = Db().Select(
        QStringLiteral(
            "select Code, Name, Manager, Tel, Fax, Address, [Note], (select count(code) from department "
            "where code<=%1) as FatherIdx, Id from department a order by a.code")
            .arg(fatherCode));

    // Code to name for every row, used both to detect a missing parent and to build the full
    // names.
    QHash<QString, QString> names;
    for (qsizetype i = 0; i < rows.Count(); ++i)
        names.insert(VarToText(rows.Value(i, 0)), VarToText(rows.Value(i, 1)));

    TSqlRows loaded;
    loaded.Columns = {QStringLiteral("Code"), QStringLiteral("Name"),      QStringLiteral("Manager"),
                      QStringLiteral("Tel"),  QStringLiteral("Fax"),       QStringLiteral("Address"),
                      QStringLiteral("Note"), QStringLiteral("FatherIdx"), QStringLiteral("Id"),
                      QStringLiteral("Path")};
    for (QVariantList row : rows.Rows) {
        const QString code = VarToText(row.value(0));
        // The count lands on an unrelated department when the parent row is missing; such a
        // department is shown at the top level instead.
        if (!names.contains(ParentCode(code)))
            row[7] = 0;
        QString path;
        // The full name joins the name of every prefix: for 01 named A and 0102 named B it is
        // "AB"; a level whose row is missing adds nothing.
        for (int k = 1; k <= code.size() / SegmentLength; ++k)
            path += names.value(code.left(k * SegmentLength));
        row.append(path);
        loaded.Rows.append(std::move(row));
    }
    DataSet().Load(loaded);
    DataSet().First();
}

RDepartment TDepartmentSet::AsData() const {
    RDepartment r;
    // Without a current row the answer is an empty record, Id 0 and empty code, which callers take
    // as no department.
    if (!DataSet().Active() || DataSet().IsEmpty())
        return r;
    r.Id = IdFld->AsInteger();
    r.Code = CodeFld->AsString();
    r.FatherCode = ParentCode(r.Code);
    r.Name = NameFld->AsString();
    r.Manager = ManagerFld->AsString();
    r.Tel = TelFld->AsString();
    r.Fax = FaxFld->AsString();
    r.Address = AddressFld->AsString();
    r.Note = NoteFld->AsString();
    r.FatherIdx = FatherIndexFld->AsInteger();
    r.Path = PathFld->AsString();
    return r;
}

bool TDepartmentSet::LocateCode(const QString& code) {
    return DataSet().Active() && DataSet().Locate(CodeFld->FieldName(), code);
}

void TDepartmentSet::CheckWidths(const RDepartment& record) const {
    const QList<QPair<TField*, QString>> texts = {{NameFld, record.Name},       {ManagerFld, record.Manager},
                                                  {TelFld, record.Tel},         {FaxFld, record.Fax},
                                                  {AddressFld, record.Address}, {NoteFld, record.Note}};
    // The first field that is too long stops the check with its own label and size, so nothing is
    // written.
    for (const auto& [field, text] : texts)
        if (text.size() > field->Size())
            throw EAppError(
                QStringLiteral("%1最多只能有 %2 个字符.").arg(field->DisplayLabel()).arg(field->Size()));
}

bool TDepartmentSet::InsertDepartment(RDepartment& record) {
    // Overlong texts throw before any check on the parent and before any database work.
    CheckWidths(record);
    const QString father = record.FatherCode;
    QString refusal;
    // The database work fills a copy, so a refused or failed insert leaves the caller's Code and
    // Id as they were.
    RDepartment placed = record;
    bool inserted = false;
    if (!father.isEmpty() && !IsValidCode(father))
        refusal = QStringLiteral("对不起, 上级部门的编码 \"%1\" 无效, 不能在它下面添加部门.").arg(father);
    else if (father.size() + SegmentLength > CodeFld->Size())
        refusal = QStringLiteral("对不起, 部门的层次太多, 不能再添加下级部门.");
    else {
        // The key, the code and the insert stand together, so no other workstation can draw the
        // same code or remove the parent in between.
        TTransaction transaction;
        refusal = InsertUnder(Db(), placed);
        if (refusal.isEmpty()) {
            transaction.Commit();
            inserted = true;
        }
    }
    // The message waits until the write lock is released: other workstations must not wait on it.
    if (!refusal.isEmpty())
        ShowInfo(refusal);
    if (inserted) {
        record.Code = placed.Code;
        record.Id = placed.Id;
    }
    // Runs after a refusal too, so the rows include whatever other workstations have written.
    Reload();
    return inserted;
}

QString TDepartmentSet::InsertUnder(TDatabase& db, RDepartment& record) {
    const QString& father = record.FatherCode;
    // A parent deleted meanwhile is not read at all: a delete under way is waited for.
    if (!father.isEmpty() && db.Select(QStringLiteral("select Id from department where Code=:Code") +
                                           db.Dialect().RowLockClause(true),
                                       {MakeParam(QStringLiteral("Code"), father)})
                                 .IsEmpty())
        return QStringLiteral("对不起, 上级部门已经不存在(可能已被其他工作站删除).");
    record.Id = db.NewKey(QStringLiteral("department"));
    // Each "_" matches one character, so father + "__" selects exactly the codes that start with
    // the father and are two characters longer.
    const TSqlRows siblings =
        db.Select(QStringLiteral("select Code from department where Code like :Father order by Code desc"),
                  {MakeParam(QStringLiteral("Father"), father + QStringLiteral("__"))});
    QStringList codes;
    for (qsizetype i = 0; i < siblings.Count(); ++i)
        codes << VarToText(siblings.Value(i, 0));
    record.Code = NextChildCode(father, codes);
    if (record.Code.isEmpty())
        return QStringLiteral("对不起, 一个部门最多只能有 100 个下级部门(编码 00 到 99), 不能再添加.");
    TDBParameters params = TextParams(record);
    params << MakeParam(QStringLiteral("Code"), record.Code) << MakeParam(QStringLiteral("Id"), record.Id);
    // Only the texts, code and key are written; FatherIdx and Path are derived again by the next
    // Reload.
    if (db.ExecSQL(QStringLiteral("insert into department(Code,Name,Manager,Tel,Fax,Address,[Note], Id)"
                                  "values(:Code,:Name,:Manager,:Tel,:Fax,:Address,:Note,:Id)"),
                   params) != 1)
        return QStringLiteral("部门没有保存.");
    return {};
}

bool TDepartmentSet::UpdateDepartment(const RDepartment& record) {
    CheckWidths(record);
    TDBParameters params = TextParams(record);
    params << MakeParam(QStringLiteral("Code"), record.Code);
    // Found by code alone; an update never changes the code or the parent.
    const int changed =
        Db().ExecSQL(QStringLiteral("update department set Name=:Name, Manager=:Manager, Tel=:Tel, "
                                    "Fax=:Fax, Address=:Address, [Note]=:Note where Code=:Code"),
                     params);
    // Reloads before any message, so the rows the user sees afterwards already lack a department
    // deleted elsewhere.
    Reload();
    if (changed != 1)
        ShowInfo(QStringLiteral("对不起, 没有保存: 编码为 %1 的部门已经不存在(可能已被其他工作站删除).")
                     .arg(record.Code));
    return changed == 1;
}

int TDepartmentSet::DeleteBranch(const QString& code) {
    const int deleted = DeleteRows(Db(), code);
    Reload();
    return deleted;
}

int TDepartmentSet::DeleteRows(TDatabase& db, const QString& code) {
    // The check comes first because the code becomes a LIKE pattern: "01" turns into "01%",
    // matching 01, 0101, 010203 and so on.
    if (!IsValidCode(code))
        throw EAppError(QStringLiteral("部门编码 \"%1\" 无效, 没有删除任何部门.").arg(code));
    const TDBParameters branch{MakeParam(QStringLiteral("Code"), code + u'%')};
    TTransaction transaction(db);
    // Locked in code order before the delete, which as a statement of its own then also sees a
    // child that an insert holding the parent added meanwhile.
    db.Select(QStringLiteral("select Id from department where Code like :Code order by Code") +
                  db.Dialect().RowLockClause(),
              branch);
    const int deleted = db.ExecSQL(QStringLiteral("delete from department where Code like :Code"), branch);
    transaction.Commit();
    return deleted;
}

TDepartmentSet& Departments() {
    // A function-local static: built on first use and shared by every caller afterwards.
    static TDepartmentSet store;
    return store;
}

void LoadDepartments() {
    Departments().Reload();
}
