/*
 * The prompter is built on Qt's standard dialogs: message boxes, text input, and choosing a file
 * or folder. Each is parented to the active window, given stacking flags that match that owner,
 * run modally, and its result translated back into the request's terms. Message maps the request's
 * buttons to standard buttons with local captions, and works out an answer even when the box
 * closes without a button being clicked.
 */
#include "ui/WidgetPrompter.h"
#include "ui/WindowStacking.h"
#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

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
    // Reached only by a value outside the enumerators.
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

// A box asked for from a window that stays on top must stay on top too, or it opens behind it.
void StandInFront(QDialog& dialog, const QWidget* owner) {
    // The flags are derived from the owner's, so a box opened from a stay-on-top window stays on
    // top with it.
    dialog.setWindowFlags(TWindowStacking::ForOwner(owner, dialog.windowFlags()));
}

} // namespace

int TWidgetPrompter::TitleWidth(const QString& caption) {
    QFont font = QApplication::font();
    font.setBold(true);
    // Beside the text the window manager puts an icon, three buttons and some margins.
    return QFontMetrics(font).horizontalAdvance(caption) + 160;
}

QString TWidgetPrompter::DisplayText(const QString& text) {
    QString shown = text;
    // "\r\n" is replaced before a lone "\r", so the pair becomes one newline rather than two;
    // "\r\n确定要删除记录吗?\t\t" ends as "确定要删除记录吗?".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    shown.replace(u'\t', u' ');
    return shown.trimmed();
}

QString TWidgetPrompter::QtFilter(const QString& filter) {
    // Text without '|' is taken to be in Qt's own form already.
    if (!filter.contains(u'|'))
        return filter;
    const QStringList parts = filter.split(u'|');
    QStringList items;
    // Parts are read as description and pattern pairs and a trailing odd part is dropped:
    // "图片|*.jpg;*.png|全部|*.*" becomes "图片 (*.jpg *.png);;全部 (*.*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        items << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(u';', u' '));
    return items.join(QStringLiteral(";;"));
}

TPromptButton TWidgetPrompter::Message(const TMessageRequest& request) {
    QWidget* owner = QApplication::activeWindow();
    QMessageBox box(ToIcon(request.Icon), request.Caption, DisplayText(request.Text), QMessageBox::NoButton, owner);
    StandInFront(box, owner);
    for (TPromptButton b : request.Buttons) {
        QAbstractButton* button = box.addButton(ToStandard(b));
        // The standard buttons keep their roles, but their captions are replaced by the local
        // ones.
        button->setText(QString::fromUtf8(ButtonCaption(b)));
        if (b == request.DefaultButton)
            box.setDefaultButton(qobject_cast<QPushButton*>(button));
    }
    // A box sizes itself to its text; a short text would cut the caption in the title bar.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(TitleWidth(request.Caption), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
    // The clicked button is matched back to the first requested button with the same standard
    // button.
    const auto clicked = box.standardButton(box.clickedButton());
    for (TPromptButton b : request.Buttons)
        if (ToStandard(b) == clicked)
            return b;
    // Closed with Escape or the title bar: the cancelling answer.
    for (TPromptButton b : {TPromptButton::Cancel, TPromptButton::No})
        if (request.Buttons.contains(b))
            return b;
    // The last resort is the first requested button, or Ok when none was requested.
    return request.Buttons.isEmpty() ? TPromptButton::Ok : request.Buttons.first();
}

std::optional<QString> TWidgetPrompter::Input(const TInputRequest& request) {
    QWidget* owner = QApplication::activeWindow();
    QInputDialog dialog(owner);
    StandInFront(dialog, owner);
    dialog.setWindowTitle(request.Caption);
    dialog.setLabelText(request.Label);
    dialog.setTextValue(request.Text);
    // A cancelled input gives nullopt, which is distinct from an accepted empty text.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString TWidgetPrompter::File(const TFileRequest& request) {
    QWidget* owner = QApplication::activeWindow();
    QFileDialog dialog(owner, request.Caption, request.Folder, QtFilter(request.Filter));
    StandInFront(dialog, owner);
    switch (request.Mode) {
    case TFileRequest::OpenFile:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case TFileRequest::SaveFile:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The default suffix is added when a name is entered without one.
        dialog.setDefaultSuffix(request.DefaultSuffix);
        break;
    case TFileRequest::PickFolder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    // Cancelling, or accepting with nothing selected, gives an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}
