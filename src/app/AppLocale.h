#pragma once
#include <QFont>
#include <QString>

class QApplication;
class QCoreApplication;

// The program speaks Chinese and draws it in Simplified shapes whatever the machine's locale: Qt's own
// dialogs and buttons (OK, Cancel, the file dialog) are translated, dates and numbers follow the
// Chinese locale, and the application font asks for the Simplified Chinese face by name. Left to
// itself, fontconfig may draw Chinese in the Japanese face of the CJK fonts, whose 骨 and 角 look
// foreign to a Chinese reader.
class TAppLocale {
public:
    // Simplified Chinese face of fonts-noto-cjk, which scripts/install-deps.sh installs.
    static inline const QString ScreenFace = QStringLiteral("Noto Sans CJK SC");
    // Qt's translations of its own texts (qt6-translations-l10n), for the zh_CN locale.
    static inline const QString QtCatalog = QStringLiteral("qtbase_zh_CN");

    // All of it, once, right after the application object is made.
    static void Apply(QApplication& app);
    // Installs Qt's Chinese translations from Qt's translations folder; false when they are missing.
    static bool LoadQtTranslations(QCoreApplication& app);
    // The font with the Simplified Chinese face behind its own family, for the characters it lacks.
    static QFont WithChineseFace(const QFont& font);
};
