#pragma once
#include "ui/aInfoDlg.h"
#include <functional>

class QListWidget;
class QPushButton;
class TOperatorEditorFrm;
class TOperatorSet;

// The operators and their rights: the list of every operator but sa, with add, properties and
// delete. One editor serves every command while the window is open.
class TOperatorsFrm : public TAInfoDlgFrm {
    Q_OBJECT
public:
    explicit TOperatorsFrm(QWidget* parent = nullptr);
    ~TOperatorsFrm() override;

    void AddOperator();
    // Edits the selected operator.
    void EditOperator();
    void DeleteOperator();

    TOperatorEditorFrm& Editor() const { return *FEditor; }
    TOperatorSet& Operators() const { return *FOperators; }
    QListWidget* UserList() const { return FUsers; }
    // Shows the editor and answers whether it was closed with OK; tests fill it in instead.
    std::function<bool(TOperatorEditorFrm&)> RunEditor;

private:
    void UpdateButtons();
    QString SelectedLoginId() const;

    std::unique_ptr<TOperatorSet> FOperators;
    TOperatorEditorFrm* FEditor;
    QListWidget* FUsers;
    QPushButton* FAdd;
    QPushButton* FEdit;
    QPushButton* FDelete;
};
