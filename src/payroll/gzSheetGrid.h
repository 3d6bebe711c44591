#pragma once
#include "ui/GzGrid.h"

class QAction;
class TgzAccountableSet;

// The grid of one page of the wage sheet window, over the sheet of one account set. Only the
// fields a clerk may type (IsReadOnlyField false) take the focus and an editor, so Tab and Enter
// go from input item to input item and wrap to the next row; every number column has a footer
// sum; the rows keep the sheet's order (no sorting by a header click).
class TgzSheetGrid : public TGzGrid {
    Q_OBJECT
public:
    static constexpr int LayoutBase = 20000;

    TgzSheetGrid(QWidget* parent, TgzAccountableSet& sheet);

    TgzAccountableSet& Sheet() const { return FSheet; }
    // Unsaved edits on this page since it was loaded, saved or cancelled.
    bool Modified() const { return FModified; }
    void SetModified(bool modified) { FModified = modified; }
    // Whether the clerk may type into the page at all (the window's state decides).
    void SetEditing(bool on);
    // Puts the window's 去除 at the top of the grid's menu, with a separator under it and one at the end.
    void AddRemoveAction(QAction* remove);
    // After a load the focus sits on the first input item, far right on a wide sheet; the view
    // still starts at the left edge, so the clerk sees whose rows these are. A hidden page does
    // it when it is first shown.
    void ShowRowStarts();

Q_SIGNALS:
    // A value being typed changed: the page now holds unsaved edits.
    void Edited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TgzAccountableSet& FSheet;
    bool FRowStartsPending = false;
    bool FModified = false;
};
