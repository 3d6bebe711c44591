/*
 * Builds and runs the connection dialog and the start-up loop around it. The dialog owns a
 * TConfiger whose settings it fills into the controls. OK runs Apply, which copies the controls
 * back into those settings and saves them, and the dialog closes only when that succeeds. The
 * provider combo and the page stack share their index with TConfiger::TProvider: 0 server, 1 file,
 * 2 lookup. ConnectAtStartup keeps one dialog across all attempts.
 */
#include "config/DBConfig.h"
#include "data/Database.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Creates a line edit with the given object name; a masked edit hides the typed text, as for the
// password.
QLineEdit* Edit(QWidget* parent, const char* name, bool masked = false) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

TDBConfigFrm::TDBConfigFrm(QWidget* parent) : TaFrm(parent) {
    setObjectName(QStringLiteral("DBConfigFrm"));
    FPlaceNearMouse = false;
    setModal(true);
    setWindowTitle(QString());
    resize(516, 368);
    // The controls must exist before FillControls writes the saved settings into them.
    BuildControls();
    FillControls();
}

void TDBConfigFrm::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* warning = new QLabel(QStringLiteral("注意，程序无法正常连接到指定的数据库。"), this);
    QFont bold = warning->font();
    bold.setBold(true);
    warning->setFont(bold);
    layout->addWidget(warning);
    layout->addWidget(new QLabel(QStringLiteral("1.单机版用户，请检查数据库文件是否存在或者已被破坏；"), this));
    layout->addWidget(new QLabel(QStringLiteral("2.网络版用户，请检查网络是否畅通以及数据库服务器是否启动。"), this));
    layout->addWidget(new QLabel(QStringLiteral("另外，请检查以下连接参数是否正确："), this));

    auto* providerRow = new QFormLayout;
    FProvider = new QComboBox(this);
    FProvider->setObjectName(QStringLiteral("cbxProvider1"));
    // The item order must match TConfiger::TProvider and the page order below, because the combo
    // index is both stored as providerIdx and used as the page index.
    FProvider->addItems({QStringLiteral("PostgreSQL 数据库服务器 (网络版)"), QStringLiteral("SQLite 数据库文件 (单机版)"),
                         QStringLiteral("Lumora Dip Provider for PostgreSQL")});
    providerRow->addRow(QStringLiteral("提供者"), FProvider);
    layout->addLayout(providerRow);

    auto* group = new QGroupBox(QStringLiteral("参数"), this);
    auto* groupLayout = new QVBoxLayout(group);
    FPages = new QStackedWidget(group);
    groupLayout->addWidget(FPages);
    layout->addWidget(group, 1);

    auto* serverPage = new QWidget(FPages);
    auto* serverForm = new QFormLayout(serverPage);
    FServer = Edit(serverPage, "mssqlServerEdit1");
    FDatabase = Edit(serverPage, "mssqlDbEdit1");
    FUser = Edit(serverPage, "mssqlUserEdit1");
    FPassword = Edit(serverPage, "mssqlPwEdit1", true);
    FPort = Edit(serverPage, "mssqlPortEdit1");
    // FillControls replaces this with the saved port.
    FPort->setText(QStringLiteral("5432"));
    serverForm->addRow(QStringLiteral("服务器"), FServer);
    serverForm->addRow(QStringLiteral("数据库名"), FDatabase);
    serverForm->addRow(QStringLiteral("登陆名"), FUser);
    serverForm->addRow(QStringLiteral("密 码"), FPassword);
    serverForm->addRow(QStringLiteral("端口"), FPort);
    FPages->addWidget(serverPage);

    auto* filePage = new QWidget(FPages);
    auto* fileForm = new QFormLayout(filePage);
    auto* fileRow = new QHBoxLayout;
    FFile = Edit(filePage, "jetfileEdit1");
    FBrowse = new QPushButton(QStringLiteral("..."), filePage);
    FBrowse->setObjectName(QStringLiteral("btnBrowse1"));
    // These buttons are not auto-default, so Enter does not press them.
    FBrowse->setAutoDefault(false);
    fileRow->addWidget(FFile, 1);
    fileRow->addWidget(FBrowse);
    auto* fileLabel = new QLabel(QStringLiteral("数据库文件:"), filePage);
    fileLabel->setBuddy(FFile);
    fileForm->addRow(fileLabel, fileRow);
    FDefaultFile = new QCheckBox(QStringLiteral("使用默认连接"), filePage);
    FDefaultFile->setObjectName(QStringLiteral("jetDefaultCheckBox1"));
    fileForm->addRow(FDefaultFile);
    FPages->addWidget(filePage);

    auto* lookupPage = new QWidget(FPages);
    auto* lookupForm = new QFormLayout(lookupPage);
    FDipUrl = Edit(lookupPage, "edtDipUrl1");
    FDipUser = Edit(lookupPage, "edtDipUser1");
    lookupForm->addRow(QStringLiteral("DIP地址"), FDipUrl);
    lookupForm->addRow(QStringLiteral("DIP用户"), FDipUser);
    FPages->addWidget(lookupPage);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("确定(&Y)"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* b : {ok, cancel})
        b->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(FProvider, &QComboBox::currentIndexChanged, FPages, &QStackedWidget::setCurrentIndex);
    connect(FDefaultFile, &QCheckBox::toggled, this, [this] { DefaultFileClicked(); });
    connect(FBrowse, &QPushButton::clicked, this, [this] { BrowseFile(); });
    // A failed Apply has already shown its message, and the dialog stays open with the values as
    // typed.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Apply())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TDBConfigFrm::FillControls() {
    FServer->setText(FConfig.mssqlServer);
    FDatabase->setText(FConfig.mssqlDb);
    FUser->setText(FConfig.mssqlUser);
    FPassword->setText(FConfig.mssqlPw);
    FPort->setText(QString::number(FConfig.mssqlPort));
    FFile->setText(FConfig.jetfile);
    FDefaultFile->setChecked(FConfig.defaultCon);
    FDipUrl->setText(FConfig.dipUrl);
    FDipUser->setText(FConfig.dipUser);
    // A stored index outside 0–2 picks the nearest provider; for example, 5 shows the lookup page.
    FProvider->setCurrentIndex(std::clamp(FConfig.providerIdx, 0, 2));
    // This is set directly because the combo emits no change signal when the new index equals the
    // current one, which would leave the pages out of step.
    FPages->setCurrentIndex(FProvider->currentIndex());
    // This is called directly so the file controls match the box whatever state it started in,
    // because toggled fires only on a change.
    DefaultFileClicked();
}

void TDBConfigFrm::DefaultFileClicked() {
    const bool custom = !FDefaultFile->isChecked();
    FFile->setEnabled(custom);
    FBrowse->setEnabled(custom);
}

void TDBConfigFrm::BrowseFile() {
    const QString file = OpenFileDialog(QStringLiteral("选择数据库文件"),
                                        QStringLiteral("SQLite 数据库文件|*.db;*.sqlite|所有文件|*"), FFile->text());
    // An empty result, as when the chooser is cancelled, keeps the path already in the field.
    if (!file.isEmpty())
        FFile->setText(file);
}

bool TDBConfigFrm::Apply() {
    bool portOk = false;
    const int port = FPort->text().trimmed().toInt(&portOk);
    // The port is checked only for the server provider. For example, "70000" or "abc" is refused
    // there, but with another provider it passes and is simply not stored.
    if (FProvider->currentIndex() == TConfiger::Server && (!portOk || port <= 0 || port > 65535)) {
        ShowInfo(QStringLiteral("端口必须是 1 到 65535 之间的整数."));
        FPort->setFocus();
        return false;
    }
    FConfig.mssqlServer = FServer->text().trimmed();
    if (portOk)
        FConfig.mssqlPort = port;
    FConfig.mssqlDb = FDatabase->text().trimmed();
    FConfig.mssqlUser = FUser->text().trimmed();
    // The password is taken untrimmed, so leading or trailing spaces stay part of it.
    FConfig.mssqlPw = FPassword->text();
    FConfig.jetfile = FFile->text().trimmed();
    FConfig.dipUrl = FDipUrl->text().trimmed();
    FConfig.dipUser = FDipUser->text().trimmed();
    FConfig.defaultCon = FDefaultFile->isChecked();
    FConfig.providerIdx = FProvider->currentIndex();
    try {
        // Every field is saved whatever the provider, so switching back later finds the other
        // provider's values.
        FConfig.Save();
    } catch (const EAppError& e) {
        ShowInfo(e.Message());
        return false;
    }
    return true;
}

void TDBConfigFrm::keyPressEvent(QKeyEvent* event) {
    // Return and Enter move focus to the next control and are not passed to the base handler.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        event->accept();
        return;
    }
    TaFrm::keyPressEvent(event);
}

bool ConnectAtStartup(const std::function<bool(TDBConfigFrm&)>& runDialog) {
    // The same dialog, and so the same settings as last saved by Apply, serves every attempt.
    TDBConfigFrm dialog;
    while (true) {
        // The connection text is asked for afresh on each pass, so a retry uses what the dialog
        // just saved.
        if (Db().Connect(dialog.Config().ConnectionString()))
            return true;
        // A supplied runner replaces the modal run and returns true where the dialog would be
        // accepted.
        const bool ok = runDialog ? runDialog(dialog) : dialog.exec() == QDialog::Accepted;
        if (!ok)
            return false;
        // Pending events are handled before the next connection attempt starts.
        QApplication::processEvents();
    }
}
