#include "report/ReportFonts.h"
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QRawFont>

namespace {

// Whether text in family prints in that face: it is installed and has no Chinese characters.
bool KeepsOwnFace(const QString& family) {
    // Asking fontconfig whether a family is installed is slow, and the designer asks on every paint.
    static QMutex mutex;
    static QHash<QString, bool> known;
    const QMutexLocker lock(&mutex);
    const auto found = known.constFind(family);
    if (found != known.cend())
        return *found;
    bool keeps = false;
    // East Asian faces are known by their writing systems, without loading their large files.
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    const bool eastAsian = systems.contains(QFontDatabase::SimplifiedChinese) ||
                           systems.contains(QFontDatabase::TraditionalChinese) ||
                           systems.contains(QFontDatabase::Japanese) ||
                           systems.contains(QFontDatabase::Korean);
    if (!eastAsian && QFontDatabase::hasFamily(family)) {
        // The name may be an alias fontconfig turns into a Chinese face; look at the face itself.
        const QRawFont face = QRawFont::fromFont(QFont(family));
        keeps = face.isValid() && !face.supportsCharacter(U'中');
    }
    known.insert(family, keeps);
    return keeps;
}

} // namespace

QStringList TReportFonts::Families(const QString& family) {
    if (KeepsOwnFace(family))
        return {family, PrintFace};
    return {PrintFace};
}

QStringList TReportFonts::Offered() {
    QStringList offered{PrintFace};
    for (const QString& family : QFontDatabase::families())
        if (KeepsOwnFace(family))
            offered.append(family);
    return offered;
}
