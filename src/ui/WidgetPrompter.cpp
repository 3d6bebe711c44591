#include "ui/WidgetPrompter.h"
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::StandardButton ToStandard(TPromptButton button) {
    switch (button) {
    case TPromptButton::Ok:
        return QMessageBox::Ok;
    case TPromptButton::Cancel:
        return QMessageBox::Cancel;
    case TPromptButton::Yes:
        return QMessageBox::Yes;
    case TPromptButton::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon ToIcon(TPromptIcon icon) {
    switch (icon) {
    case TPromptIcon::None:
        return QMessageBox::NoIcon;
    case TPromptIcon::Information:
        return QMessageBox::Information;
    case TPromptIcon::Warning:
        return QMessageBox::Warning;
    case TPromptIcon::Question:
        return QMessageBox::Question;
    case TPromptIcon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

const char* ButtonCaption(TPromptButton button) {
    switch (button) {
    case TPromptButton::Ok:
        return "确定";
    case TPromptButton::Cancel:
        return "取消";
    case TPromptButton::Yes:
        return "是(&Y)";
    case TPromptButton::No:
        return "否(&N)";
    }
    return "确定";
}

} // namespace

QString TWidgetPrompter::DisplayText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    shown.replace(u'\t', u' ');
    return shown.trimmed();
}

QString TWidgetPrompter::QtFilter(const QString& filter) {
    if (!filter.contains(u'|'))
        return filter;
    const QStringList parts = filter.split(u'|');
    QStringList items;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        items << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(u';', u' '));
    return items.join(QStringLiteral(";;"));
}

TPromptButton TWidgetPrompter::Message(const TMessageRequest& request) {
    QMessageBox box(ToIcon(request.Icon), request.Caption, DisplayText(request.Text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    for (TPromptButton b : request.Buttons) {
        QAbstractButton* button = box.addButton(ToStandard(b));
        button->setText(QString::fromUtf8(ButtonCaption(b)));
        if (b == request.DefaultButton)
            box.setDefaultButton(qobject_cast<QPushButton*>(button));
    }
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (TPromptButton b : request.Buttons)
        if (ToStandard(b) == clicked)
            return b;
    // Closed with Escape or the title bar: the cancelling answer.
    for (TPromptButton b : {TPromptButton::Cancel, TPromptButton::No})
        if (request.Buttons.contains(b))
            return b;
    return request.Buttons.isEmpty() ? TPromptButton::Ok : request.Buttons.first();
}

std::optional<QString> TWidgetPrompter::Input(const TInputRequest& request) {
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), request.Caption, request.Label,
                                               QLineEdit::Normal, request.Text, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString TWidgetPrompter::File(const TFileRequest& request) {
    QWidget* parent = QApplication::activeWindow();
    switch (request.Mode) {
    case TFileRequest::OpenFile:
        return QFileDialog::getOpenFileName(parent, request.Caption, request.Folder, QtFilter(request.Filter));
    case TFileRequest::SaveFile: {
        QFileDialog dialog(parent, request.Caption, request.Folder, QtFilter(request.Filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(request.DefaultSuffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().first();
    }
    case TFileRequest::PickFolder:
        return QFileDialog::getExistingDirectory(parent, request.Caption, request.Folder);
    }
    return {};
}
