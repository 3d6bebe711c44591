/*
 * Builds the modal login window and carries out the login. The constructor fills the name box from
 * the operator table and the remembered name, then puts focus on the password. OK runs TryLogin,
 * which loads the operator, checks the password and loads its advanced rights. Only after all of
 * that does it replace the current operator and rights, remember the name and accept the window.
 * RunLogin shows the window and reports whether it was accepted.
 */
#include "operators/Login.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "config/Configer.h"
#include "operators/CurrentOperator.h"
#include "operators/OperatorSet.h"
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TLoginFrm::TLoginFrm(QWidget* parent)
    : TaFrm(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    // Off, because showEvent centres the window on its screen instead.
    FPlaceNearMouse = false;
    setObjectName(QStringLiteral("LoginFrm"));
    setWindowTitle(QStringLiteral("登陆"));
    setModal(true);
    resize(359, 277);

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("pnlHeader1"));
    header->setAutoFillBackground(true);
    header->setFixedHeight(60);
    // The banner colour of the main window, so the two read as one program.
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(12, 79, 98));
    palette.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(palette);
    auto* title = new QLabel(ApplicationTitle(), header);
    title->setObjectName(QStringLiteral("lblTitle1"));
    QFont font = title->font();
    font.setBold(true);
    font.setPixelSize(16);
    title->setFont(font);
    title->setPalette(palette);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(16, 0, 16, 0);
    headerLayout->addWidget(title);
    headerLayout->addStretch(1);

    FLoginId = new QComboBox(this);
    FLoginId->setObjectName(QStringLiteral("edtLoginId1"));
    // Editable so a name outside the list can be typed; NoInsert keeps typed names out of the
    // list.
    FLoginId->setEditable(true);
    FLoginId->setInsertPolicy(QComboBox::NoInsert);
    {
        // The operator set lives only in this block, long enough to read the login names. They
        // come back joined by CRLF, and empty pieces are dropped.
        TOperatorSet operators;
        FLoginId->addItems(operators.ColumnText(operators.UserIdField, QStringLiteral("\r\n"))
                               .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    }
    const QString last = TConfiger::LoadLastLoginId();
    // With no remembered name the box starts with sa.
    FLoginId->setEditText(last.isEmpty() ? QStringLiteral("sa") : last);

    FPassword = new QLineEdit(this);
    FPassword->setObjectName(QStringLiteral("edtPassword1"));
    FPassword->setEchoMode(QLineEdit::Password);

    auto* prompt = new QLabel(QStringLiteral("请输入您的用户名和密码:"), this);
    prompt->setObjectName(QStringLiteral("lblPrompt1"));
    prompt->setBuddy(FLoginId);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("用户名(&U)"), FLoginId);
    fields->addRow(QStringLiteral("密码(&P)"), FPassword);

    FOk = new QPushButton(QStringLiteral("确定"), this);
    FOk->setObjectName(QStringLiteral("btnOk"));
    // Enter anywhere in the window, the password box included, presses this button.
    FOk->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Not auto-default, so focusing Cancel or Help never takes Enter away from OK.
    cancel->setAutoDefault(false);
    auto* help = new QPushButton(QStringLiteral("帮助"), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    help->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FOk);
    buttons->addWidget(cancel);
    buttons->addWidget(help);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 12, 24, 12);
    body->addWidget(prompt);
    body->addLayout(fields);
    body->addStretch(1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    layout->addLayout(body, 1);

    // Most logins only need the password: the name is usually the last one used.
    setTabOrder(FPassword, FLoginId);
    setTabOrder(FLoginId, FOk);
    setTabOrder(FOk, cancel);
    setTabOrder(cancel, help);
    FPassword->setFocus();

    connect(FOk, &QPushButton::clicked, this, &TLoginFrm::TryLogin);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
}

void TLoginFrm::showEvent(QShowEvent* event) {
    TaFrm::showEvent(event);
    // Runs after the base class has shown the window. It moves the whole frame, title bar
    // included, to the centre of the available screen area; without a screen the window stays
    // where it is.
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

bool TLoginFrm::TryLogin() {
    TOperator candidate;
    try {
        if (!candidate.LoadOperator(FLoginId->currentText()) || !candidate.CheckPassword(FPassword->text())) {
            FPassword->setFocus();
            // Selecting the wrong text lets the next typing replace it.
            FPassword->selectAll();
            return false;
        }
        const QList<ROperatorRight> rights = TOperatorRightSet::LoadRights(candidate.LoginId);
        // With no rights row, the current rights become an empty set that still carries the login
        // name.
        ROperatorRight none;
        none.LoginId = candidate.LoginId;
        // Switched only once everything is loaded: a failure above leaves the previous operator
        // whole. The name as stored, not as typed, is the one the program works with from here on.
        CurrentOperator() = candidate;
        // When several rights rows come back, only the first is used.
        CurrentOperatorRights() = rights.isEmpty() ? none : rights.first();
    } catch (const EAppError& e) {
        ShowInfo(e.Message());
        return false;
    }
    // Failing to remember the name only logs a warning, because the login has already taken
    // effect.
    try {
        TConfiger::SaveLastLoginId(candidate.LoginId);
    } catch (const EAppError& e) {
        qWarning("the last login name was not remembered: %s", e.what());
    }
    accept();
    // Checks the typed text after accept, so the advice appears once the login window has closed.
    if (FPassword->text().isEmpty())
        ShowInfo(QStringLiteral("您的密码为空,建议您在\"文件\"菜单的\"更改密码\"中设置密码."));
    return true;
}

bool RunLogin() {
    // exec blocks until TryLogin accepts or Cancel rejects.
    TLoginFrm login;
    return login.exec() == QDialog::Accepted;
}
