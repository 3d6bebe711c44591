#include "app/AppLocale.h"
#include <QApplication>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void TAppLocale::Apply(QApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    if (!LoadQtTranslations(app))
        qWarning("Qt's Chinese translations (%s) were not found; Qt's own dialogs stay in English",
                 qPrintable(QtCatalog));
    QApplication::setFont(WithChineseFace(QApplication::font()));
}

bool TAppLocale::LoadQtTranslations(QCoreApplication& app) {
    const QString name = QStringLiteral("zqQtTranslations");
    if (app.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly))
        return true;
    auto* translator = new QTranslator(&app);
    translator->setObjectName(name);
    if (!translator->load(QtCatalog, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

QFont TAppLocale::WithChineseFace(const QFont& font) {
    QFont chinese = font;
    // The family as fontconfig resolves it: a generic name such as "Sans Serif" is no installed family,
    // so the face behind it would take over the Latin text as well.
    const QString own = QFontInfo(font).family();
    chinese.setFamilies(own == ScreenFace ? QStringList{ScreenFace} : QStringList{own, ScreenFace});
    return chinese;
}
