#pragma once
#include "data/Prompts.h"

// The prompter of the running program: real message boxes and file dialogs.
class TWidgetPrompter : public IPrompter {
public:
    TPromptButton Message(const TMessageRequest& request) override;
    std::optional<QString> Input(const TInputRequest& request) override;
    QString File(const TFileRequest& request) override;

    // "说明|*.x|所有文件|*.*" becomes "说明 (*.x);;所有文件 (*.*)"; Qt filters pass unchanged.
    static QString QtFilter(const QString& filter);
    // The system frames texts with CR LF and TABs for its boxes; a Qt box lays them out itself.
    static QString DisplayText(const QString& text);
    // The width a box needs for its caption to show whole in the title bar.
    static int TitleWidth(const QString& caption);
};
