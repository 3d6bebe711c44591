/*
 * Delete puts the warning question through the prompter and reaches DeleteCurrent only when the
 * answer is OK.
 */
#include "ui/ViewList.h"
#include "data/Prompts.h"

bool IViewList::Delete() {
    return ConfirmRecordDelete() && DeleteCurrent();
}

bool IViewList::ConfirmRecordDelete() {
    TMessageRequest request;
    request.Caption = ApplicationTitle();
    request.Text = QStringLiteral("\r\n确定要删除记录吗?\t\t");
    request.Icon = TPromptIcon::Warning;
    request.Buttons = {TPromptButton::Ok, TPromptButton::Cancel};
    request.DefaultButton = TPromptButton::Ok;
    return Prompter().Message(request) == TPromptButton::Ok;
}
