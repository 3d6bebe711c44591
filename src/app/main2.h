#pragma once
#include <QMainWindow>

// The main window. For now a plain frame with the program's caption and the database it works on.
class Tmain2Frm : public QMainWindow {
    Q_OBJECT
public:
    explicit Tmain2Frm(QWidget* parent = nullptr);
    static QString Caption();
};
