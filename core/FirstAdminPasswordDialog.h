#pragma once
// The small dialog that asks, once, for the first administrator password of
// a new embedded database: typed twice, both alike and not empty.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class FirstAdminPasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit FirstAdminPasswordDialog(QWidget *parent = nullptr);
    // The password typed (valid once the dialog was accepted).
    QString password() const;

    QLineEdit *txtPW1;
    QLineEdit *txtPW2;
    QLabel *lblHint;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

private:
    void check();
};
