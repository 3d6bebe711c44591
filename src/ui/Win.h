#pragma once
#include "ui/a.h"

// A module window: modeless, stays on top, and frees itself when closed.
class TWinFrm : public TaFrm {
    Q_OBJECT
public:
    explicit TWinFrm(QWidget* parent = nullptr);

    // Settles unsaved work as closing would (asks, saves), without closing: false when the user
    // keeps the window, by cancelling or because the save failed.
    virtual bool MayClose() { return true; }
    // Closes without asking again, for a caller that already has MayClose's yes.
    bool CloseAsked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool FAsked = false;
};
