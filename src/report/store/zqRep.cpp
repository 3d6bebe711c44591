/*
 * Holds one report's state and its storage in the report table. User variables are kept as
 * parallel name and value lists and are mirrored into a one-row data set that is rebuilt on each
 * addition. LoadLayout resets the title, the layout document, the FDesigned and FCorrupt flags and
 * FTag, then fills them from the row; Preview, Design and StoreLayout all rely on that state, so a
 * layout must be loaded first. EffectiveDocument falls back to an automatic layout over the data
 * sets when nothing is designed, and Prepare renders either document with the sets named by
 * position.
 */
#include "report/store/zqRep.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "data/Transaction.h"
#include "report/ReportAutoLayout.h"
#include "report/designer/ReportDesigner.h"
#include "report/ReportRenderer.h"
#include "ui/StayOnTopLowering.h"
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {
// This is the name under which the variable row goes to the renderer, beside the positional data
// sets.
const QString kUserSet = QStringLiteral("u");
}

TRep::TRep() : FUser(std::make_unique<TDataSet>()) {
    // With no variables yet, this gives a set with no fields and no rows.
    RebuildUserSet();
}

TRep::~TRep() = default;

void TRep::AddVariable(const QString& name, const QString& value) {
    // An empty name is ignored. Duplicate names are still appended, and VariableValue then returns
    // the first one's value.
    if (name.isEmpty())
        return;
    FNames.append(name);
    // An empty value is stored as one space, so a variable never reads back as empty.
    FValues.append(value.isEmpty() ? QStringLiteral(" ") : value);
    RebuildUserSet();
}

QString TRep::VariableValue(const QString& name) const {
    const qsizetype index = FNames.indexOf(name);
    // An unknown name comes back unchanged, for example VariableValue("x") returns "x".
    return index < 0 ? name : FValues.at(index);
}

// Fields are declared only while a data set is closed, so the one-row set is built again whole.
void TRep::RebuildUserSet() {
    FUser = std::make_unique<TDataSet>();
    QVariantList row;
    for (qsizetype i = 0; i < FNames.size(); ++i) {
        FUser->AddField(FNames.at(i), TFieldType::Text, FNames.at(i));
        row.append(FValues.at(i));
    }
    FUser->CreateDataSet();
    // With no variables the set stays empty, with no record appended.
    if (!FNames.isEmpty())
        FUser->AppendRecord(row);
}

void TRep::SetDataSets(const QList<TDataSet*>& dataSets) {
    FDataSets = dataSets;
}

void TRep::LoadLayout(int id) {
    // State is reset before the query, so a missing row leaves an empty title and an undesigned
    // document. FTag still takes the id, so StoreLayout targets it.
    FDocument.Clear();
    FDesigned = false;
    FCorrupt = false;
    FTitle.clear();
    FTag = id;
    const TSqlRows rows = Db().Select(QStringLiteral("select * from report where Id=:Id"),
                                      {MakeParam(QStringLiteral("Id"), id)});
    if (rows.IsEmpty())
        return;
    FTitle = VarToText(rows.Value(0, QStringLiteral("Title")));
    const QByteArray layout = rows.Value(0, QStringLiteral("Fr3File")).toByteArray();
    // A row without layout bytes counts as undesigned, and EffectiveDocument then builds the
    // automatic layout.
    if (layout.isEmpty())
        return;
    try {
        FDocument.LoadXml(layout);
        FDesigned = true;
    } catch (const EAppError& error) {
        // The row keeps its bytes: a later version of the program may still read them.
        FDocument.Clear();
        // FCorrupt keeps EffectiveDocument from substituting the automatic layout, so the blank
        // document is what is shown. Storing from the designer afterwards overwrites the kept
        // bytes.
        FCorrupt = true;
        ShowInfo(QStringLiteral("报表样式\"%1\"无法读取,将显示空白报表.\r\n%2").arg(FTitle, error.Message()));
    }
}

TReportDocument TRep::EffectiveDocument() const {
    // The automatic layout is used only when nothing is designed, nothing is corrupt and the first
    // data set is non-null.
    if (FDesigned || FCorrupt || FDataSets.isEmpty() || FDataSets.first() == nullptr)
        return FDocument;
    QList<TReportAutoLayout::TSource> sources;
    for (int i = 0; i < FDataSets.size(); ++i)
        sources.append({DataSetName(i), FDataSets.at(i)});
    return TReportAutoLayout::Build(sources, FTitle);
}

QList<TReportPage> TRep::Prepare() const {
    return Prepare(EffectiveDocument());
}

QList<TReportPage> TRep::Prepare(const TReportDocument& document) const {
    TReportRenderer renderer(document);
    for (int i = 0; i < FDataSets.size(); ++i)
        if (FDataSets.at(i) != nullptr)
            renderer.SetDataSet(DataSetName(i), FDataSets.at(i));
    // Variables reach the renderer twice: as fields of the one-row set and as named variables.
    renderer.SetDataSet(kUserSet, FUser.get());
    for (qsizetype i = 0; i < FNames.size(); ++i)
        renderer.SetVariable(FNames.at(i), FValues.at(i));
    return renderer.Render();
}

void TRep::Preview(int id) {
    LoadLayout(id);
    const QList<TReportPage> pages = Prepare();
    // Without the hook, the pages are rendered and then dropped.
    if (RunPreview)
        RunPreview(*this, pages);
}

void TRep::Design(int id, QWidget* owner) {
    LoadLayout(id);
    // Opened from a window, the designer stands in front of it as that window's own; opened from
    // nowhere, the stay-on-top windows step back while it is open.
    std::optional<TStayOnTopLowering> lowered;
    // The lowering lasts until this method returns, which covers the whole designer session.
    if (!owner)
        lowered.emplace();
    // The designer starts from the effective document, so an undesigned report opens on its
    // automatic layout.
    TReportDesigner designer(EffectiveDocument(), FTitle, owner);
    QList<QPair<QString, const TDataSet*>> sources;
    for (int i = 0; i < FDataSets.size(); ++i)
        sources.append({DataSetName(i), FDataSets.at(i)});
    designer.SetSources(sources, FNames);
    designer.OnSave = [this](const TReportDocument& document, bool saveAs) {
        // Save-as writes only a file; FDocument, the flags and the database row are left as they
        // were.
        if (saveAs) {
            const QString file =
                SaveFileDialog(QStringLiteral("另存为"), LayoutFileFilter(), QStringLiteral("fr3"));
            if (file.isEmpty())
                return false;
            WriteLayoutFile(document, file);
            return true;
        }
        // FDocument is replaced before the update and stays replaced even when StoreLayout fails.
        FDocument = document;
        return StoreLayout();
    };
    designer.OnOpen = [this]() -> std::optional<TReportDocument> {
        const QString file = OpenFileDialog(QStringLiteral("打开"), LayoutFileFilter());
        if (file.isEmpty())
            return std::nullopt;
        // ReadLayoutFile throws if the file cannot be opened, and the dialog then receives no
        // document.
        ReadLayoutFile(file);
        return FDocument;
    };
    designer.OnRender = [this](const TReportDocument& document) { return Prepare(document); };
    if (RunDesigner)
        RunDesigner(designer);
    else
        designer.exec();
}

void TRep::WriteLayoutFile(const TReportDocument& document, const QString& fileName) {
    QSaveFile file(fileName);
    // QSaveFile replaces the target only on commit, so a failed write leaves any existing file
    // intact.
    if (!file.open(QIODevice::WriteOnly) || file.write(document.ToXml()) < 0 || !file.commit())
        throw EAppError(QStringLiteral("无法写入文件 %1\r\n%2")
                            .arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

void TRep::ReadLayoutFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EAppError(QStringLiteral("无法打开文件 %1\r\n%2")
                            .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    // The layout is parsed into a local first, so a parse error leaves FDocument and the flags
    // untouched.
    TReportDocument loaded;
    loaded.LoadXml(file.readAll());
    FDocument = loaded;
    // A loaded file counts as designed, but it reaches the database only through a later plain
    // save.
    FDesigned = true;
    FCorrupt = false;
}

void TRep::CheckTitle(const QString& title) {
    // A title of only spaces is rejected, yet the untrimmed title is what gets stored, and the
    // length is measured untrimmed.
    if (title.trimmed().isEmpty())
        throw EAppError(QStringLiteral("报表名称不能为空."));
    if (title.size() > TitleSize)
        throw EAppError(QStringLiteral("报表名称不能超过%1个字符.").arg(TitleSize));
}

int TRep::NewReport(const QString& title, int groupId, const TReportDocument& layout) {
    CheckTitle(title);
    TTransaction transaction;
    // Read inside the transaction, after PostgreSQL's lock on the table, so two workstations adding
    // at the same moment never draw the same Id.
    const int id = Db().NewKey(QStringLiteral("report"));
    const TDBParameters params{MakeParam(QStringLiteral("Id"), id), MakeParam(QStringLiteral("GroupId"), groupId),
                               MakeParam(QStringLiteral("Title"), title)};
    // An empty layout is inserted without Fr3File, so LoadLayout later finds no bytes and the
    // automatic layout applies.
    const int inserted =
        layout.IsEmpty()
            ? Db().ExecSQL(QStringLiteral("insert into report(Id,GrpId,Title)values(:Id,:GroupId,:Title)"), params)
            : Db().ExecSQL(
                  QStringLiteral("insert into report(Id,GrpId,Title,Fr3File)values(:Id,:GroupId,:Title,:Fr3File)"),
                  params, {MakeBlobParam(QStringLiteral("Fr3File"), layout.ToXml())});
    // Commit is reached only when exactly one row went in.
    if (inserted != 1)
        throw EAppError(QStringLiteral("报表\"%1\"没有保存.").arg(title));
    transaction.Commit();
    return id;
}

void TRep::DeleteReport(int id) {
    // A count other than one means the row was already gone.
    if (Db().ExecSQL(QStringLiteral("delete from report where Id=:Id"),
                     {MakeParam(QStringLiteral("Id"), id)}) != 1)
        throw EAppError(QStringLiteral("该报表已经不存在(可能已被其他工作站删除)."));
}

void TRep::RenameReport(int id, const QString& title) {
    CheckTitle(title);
    if (Db().ExecSQL(QStringLiteral("update report set Title=:Title where Id=:Id"),
                     {MakeParam(QStringLiteral("Title"), title), MakeParam(QStringLiteral("Id"), id)}) != 1)
        throw EAppError(QStringLiteral("该报表已经不存在(可能已被其他工作站删除)."));
}

bool TRep::StoreLayout() {
    // One statement: the row is either there and updated, or gone and left gone, whatever another
    // workstation does between reading and writing.
    const int updated = Db().ExecSQL(QStringLiteral("update report set Fr3File=:Fr3File where Id=:Id"),
                                     {MakeParam(QStringLiteral("Id"), FTag)},
                                     {MakeBlobParam(QStringLiteral("Fr3File"), FDocument.ToXml())});
    if (updated != 1) {
        ShowInfo(QStringLiteral("该报表已经不存在(可能已被其他工作站删除),报表样式没有保存."));
        return false;
    }
    // Once stored, the document counts as designed and is no longer replaced by the automatic
    // layout.
    FDesigned = true;
    FCorrupt = false;
    return true;
}
