#pragma once
#include "ui/a.h"
#include "org/Department.h"
#include "operators/OperatorRightSet.h"
#include <functional>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TzqEdit;
class TzqMemo;

// The department window "部门机构": the tree of departments with the selected one's details, where
// departments are added, changed and deleted; given a pick callback it is also the department
// picker ("选定" hands the selected department over, "不选" an empty one).
class TDeptPickFrm : public TaFrm {
    Q_OBJECT
public:
    // Receives the picked department and answers the window's result: 0 keeps it open, 1 closes
    // it as confirmed.
    using TPickCallback = std::function<int(const RDepartment&)>;
    // Shows the window modally and answers its result; tests drive the window instead.
    using TRunner = std::function<int(TDeptPickFrm&)>;

    explicit TDeptPickFrm(QWidget* parent = nullptr);

    // With a callback the window is a picker and shows "选定" and "不选".
    void SetPickCallback(TPickCallback callback);
    // Selects the node with the code; no change when there is none.
    void SelectCode(const QString& code);

    void AddChild();
    void AddSibling();
    void EditCurrent();
    void DeleteCurrent();
    // "确定" and "取消" of the edit panel.
    void SaveEdit();
    void CancelEdit();
    void Pick();
    void PickNone();

    QTreeWidget* Tree() const { return FTree; }
    QTreeWidgetItem* FindNode(const QString& code) const;
    static RDepartment NodeRecord(const QTreeWidgetItem* node);
    RDepartment Current() const;
    bool Editing() const;
    // The edit panel's boxes, in the order of its form: 上级, 名称, 联系人, 电话, 传真, 联系, 描述.
    TzqEdit* FatherEdit() const { return FFatherEdit; }
    TzqEdit* NameEdit() const { return FNameEdit; }
    TzqEdit* ManagerEdit() const { return FManagerEdit; }
    TzqEdit* TelEdit() const { return FTelEdit; }
    TzqEdit* FaxEdit() const { return FFaxEdit; }
    TzqEdit* AddressEdit() const { return FAddressEdit; }
    TzqMemo* NoteEdit() const { return FNoteEdit; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class TEditMode { Insert, Update };

    void BuildTree();
    QTreeWidgetItem* AddNode(const RDepartment& record, QTreeWidgetItem* father);
    void ShowSelection();
    void OpenEditor(const RDepartment& record, TEditMode mode, const QString& heading);
    void RefreshBelow(QTreeWidgetItem* node);
    QWidget* BuildTreePage();
    QWidget* BuildEditPage();

    TPickCallback FCallback;
    TEditMode FMode = TEditMode::Insert;
    RDepartment FEdited;

    QStackedWidget* FPages;
    QWidget* FTreePage;
    QWidget* FEditPage;
    QTreeWidget* FTree;
    QStackedWidget* FRight;
    QWidget* FEmptyPanel;
    QWidget* FDetailPanel;
    QPushButton* FAdd;
    QPushButton* FEdit;
    QPushButton* FDelete;
    QPushButton* FNone;
    QPushButton* FPick;
    QPushButton* FClose;
    QAction* FAddChildAction;
    QAction* FAddSiblingAction;
    QAction* FEditAction;
    QAction* FDeleteAction;
    QLabel* FTitle;
    QLabel* FEditTitle;
    TzqEdit* FCodeView;
    TzqEdit* FNameView;
    TzqEdit* FManagerView;
    TzqEdit* FTelView;
    TzqEdit* FFaxView;
    TzqEdit* FAddressView;
    QPlainTextEdit* FNoteView;
    TzqEdit* FFatherEdit;
    TzqEdit* FNameEdit;
    TzqEdit* FManagerEdit;
    TzqEdit* FTelEdit;
    TzqEdit* FFaxEdit;
    TzqEdit* FAddressEdit;
    TzqMemo* FNoteEdit;
    QPushButton* FSave;
    QPushButton* FCancel;
};

// Opens the department window modally with the node of the code selected; with a callback it is a
// picker. Returns the window's result. The runner replaces the modal step (tests).
int PickDepartment(const QString& code = {}, const TDeptPickFrm::TPickCallback& callback = {},
                   QWidget* parent = nullptr, const TDeptPickFrm::TRunner& runner = {});
// The main-menu command "部门设置": requires right 11, then the window in maintenance mode.
void ShowDepartmentWindow(QWidget* parent = nullptr, const TDeptPickFrm::TRunner& runner = {});
// The picker of the advanced-rights window: the department picked (none when the window was closed
// or "不选" was pressed).
QList<RShortDept> PickDepartments(QWidget* parent = nullptr, const TDeptPickFrm::TRunner& runner = {});
