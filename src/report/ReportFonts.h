#pragma once
#include <QString>
#include <QStringList>

// The faces report text prints with, on paper, in PDF files and in the preview alike.
//
// A PDF keeps, beside each glyph, the character it reads back as: Qt takes the lowest code point the
// font's character map gives that glyph. The Noto CJK faces give a Kangxi radical and its ideograph one
// glyph (⻚ U+2EDA and 页, ⼀ and 一, ⼈ and 人, ⽲ and 禾), so text printed in them is searched and copied
// as radicals. The print face gives every glyph one character, so its text reads back as printed.
class TReportFonts {
public:
    // WenQuanYi Zen Hei (Debian package fonts-wqy-zenhei), a Chinese face with Simplified shapes.
    static inline const QString PrintFace = QStringLiteral("WenQuanYi Zen Hei");

    // The families, first choice first, that text designed in family prints with. A family that is
    // installed and has no Chinese characters keeps the text it can show and leaves Chinese to the
    // print face; any other family (SimSun, which Linux does not have; the Noto CJK faces) gives way
    // to the print face.
    static QStringList Families(const QString& family);
    // The families the designer offers: the print face, then the installed faces that keep their text.
    static QStringList Offered();
};
