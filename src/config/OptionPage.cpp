/*
 * Converts a pick list's line breaks between the store's CR LF and the memo's LF.
 */
#include "config/OptionPage.h"

QString TOptionPage::MemoText(const QString& stored) {
    return QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

QString TOptionPage::StoredText(const QString& memo) {
    return QString(memo).replace(u'\n', QStringLiteral("\r\n"));
}
