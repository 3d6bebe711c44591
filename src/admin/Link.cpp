/*
 * Reads Tools-menu links from the link table and launches them. LoadAll and Load turn rows into
 * RLink values through FromRow. Run chooses how to open a link: a web link by its parameters, an
 * address by its scheme, or an executable file or a program found by name as a detached process.
 * Anything else is handed to the desktop as a local file.
 */
#include "admin/Link.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Desktop.h"
#include <QFileInfo>
#include <QProcess>

namespace {

RLink FromRow(const TSqlRows& rows, qsizetype row) {
    RLink link;
    link.Id = VarToInt(rows.Value(row, QStringLiteral("Id")));
    link.GroupId = VarToInt(rows.Value(row, QStringLiteral("GroupId")));
    link.Title = VarToText(rows.Value(row, QStringLiteral("Title")));
    link.lpFile = VarToText(rows.Value(row, QStringLiteral("lpFile")));
    link.lpParameters = VarToText(rows.Value(row, QStringLiteral("lpParameters")));
    link.Note = VarToText(rows.Value(row, QStringLiteral("Note")));
    return link;
}

bool LooksLikeAddress(const QString& text) {
    static const QStringList schemes{QStringLiteral("http:"), QStringLiteral("https:"), QStringLiteral("mailto:"),
                                     QStringLiteral("ftp:"), QStringLiteral("file:")};
    for (const QString& scheme : schemes)
        if (text.startsWith(scheme, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

QList<RLink> TLink::LoadAll() {
    const TSqlRows rows =
        Db().Select(QStringLiteral("select Id,GroupId,Title,lpFile,lpParameters,[Note] from link order by Id"));
    QList<RLink> links;
    for (qsizetype i = 0; i < rows.Count(); ++i)
        links << FromRow(rows, i);
    return links;
}

bool TLink::Load(int id, RLink& link) {
    // Selects by Id; zero rows, or more than one, report false and leave link untouched.
    const TSqlRows rows = Db().Select(QStringLiteral("select * from link where Id=:Id"), {MakeParam(QStringLiteral("Id"), id)});
    if (rows.Count() != 1)
        return false;
    link = FromRow(rows, 0);
    return true;
}

bool TLink::Run(const RLink& link) {
    const QString file = link.lpFile.trimmed();
    // A web link keeps its address in lpParameters; fromUserInput accepts an address given without
    // a scheme.
    if (file.compare(QLatin1String("IEXPLORE.EXE"), Qt::CaseInsensitive) == 0)
        return Desktop().OpenUrl(QUrl::fromUserInput(link.lpParameters.trimmed()));
    if (LooksLikeAddress(file))
        return Desktop().OpenUrl(QUrl(file));
    const QFileInfo info(file);
    // An existing path that is not an executable file, such as a document or a folder, gets no
    // program and falls through to the desktop opener; a name that does not exist is looked up as
    // a program.
    const QString program = (info.isFile() && info.isExecutable()) ? info.absoluteFilePath()
                            : info.exists()                       ? QString()
                                                                  : Desktop().FindProgram(file);
    if (!program.isEmpty())
        return Desktop().StartDetached(program, QProcess::splitCommand(link.lpParameters));
    return Desktop().OpenUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}
