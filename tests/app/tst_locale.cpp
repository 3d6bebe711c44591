#include "app/AppLocale.h"
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGlyphRun>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QRawFont>
#include <QTextLayout>
#include <QtTest>

namespace {

// The faces a text is drawn in, in order.
QStringList Faces(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns())
        faces << run.rawFont().familyName();
    return faces;
}

QString TextOf(const QWidget& parent, const char* name) {
    const auto* label = parent.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

} // namespace

// What the program sets up right after the application is made: Qt's own texts in Chinese, the
// Chinese locale, Chinese drawn in Simplified shapes.
class TestLocale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TAppLocale::Apply(*qApp); }

    void qtsOwnButtonsAndDialogsSpeakChinese() {
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        QCOMPARE(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("保存"));

        QFileDialog files;
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setAcceptMode(QFileDialog::AcceptSave);
        QCOMPARE(TextOf(files, "lookInLabel"), QStringLiteral("查找范围："));
        QCOMPARE(TextOf(files, "fileNameLabel"), QStringLiteral("文件名称(&N)："));
        QStringList captions;
        for (const QPushButton* button : files.findChildren<QPushButton*>())
            captions << button->text();
        QVERIFY2(captions.contains(QStringLiteral("保存(&S)")), qPrintable(captions.join(u'|')));

        QInputDialog input;
        input.show();
        QStringList inputCaptions;
        for (const QPushButton* button : input.findChildren<QPushButton*>())
            inputCaptions << button->text();
        inputCaptions.sort();
        QCOMPARE(inputCaptions, (QStringList{QStringLiteral("取消"), QStringLiteral("确定")}));
        // Loading twice installs nothing twice.
        QVERIFY(TAppLocale::LoadQtTranslations(*qApp));
    }

    void datesFollowTheChineseLocale() {
        QCOMPARE(QLocale().language(), QLocale::Chinese);
        QCOMPARE(QLocale().monthName(1), QStringLiteral("一月"));
    }

    void chineseIsDrawnInTheSimplifiedFace() {
        // 骨 and 角 differ between the Japanese and the Chinese faces of the CJK fonts.
        for (const QString& text : {QStringLiteral("骨角"), QStringLiteral("工资 Ab 骨")}) {
            const QStringList faces = Faces(text, QApplication::font());
            QVERIFY2(faces.contains(TAppLocale::ScreenFace), qPrintable(faces.join(u'|')));
            QVERIFY2(!faces.join(u'|').contains(QStringLiteral("JP")), qPrintable(faces.join(u'|')));
        }
        // Latin letters keep the face they had.
        const QString latin = QFontInfo(QFont(QStringLiteral("Sans Serif"))).family();
        QCOMPARE(Faces(QStringLiteral("Ab"), TAppLocale::WithChineseFace(QFont(QStringLiteral("Sans Serif")))),
                 QStringList{latin});
        // A widget's own font, made from the application's, keeps the Chinese face.
        QLabel label(QStringLiteral("骨"));
        QFont bold = label.font();
        bold.setBold(true);
        QVERIFY(Faces(QStringLiteral("骨"), bold).contains(TAppLocale::ScreenFace));
    }
};

QTEST_MAIN(TestLocale)
#include "tst_locale.moc"
