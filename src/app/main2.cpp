#include "app/main2.h"
#include "data/Database.h"
#include <QLabel>
#include <QStatusBar>

Tmain2Frm::Tmain2Frm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("main2Frm"));
    setWindowTitle(Caption());
    auto* label = new QLabel(QStringLiteral("瑞禾工资管理系统"), this);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSize(24);
    label->setFont(font);
    setCentralWidget(label);
    statusBar()->showMessage(Db().ConnectionValue(QStringLiteral("Data Source")));
    resize(1024, 700);
}

QString Tmain2Frm::Caption() { return QStringLiteral("瑞禾工资管理系统 - 网络版 2.7.130115"); }
