#pragma once
// The data clearing window: empties the purchase records, the sale records
// and the master tables, group by group. Its check boxes (Check1 purchase,
// Check2 sale, Check3 master tables) become usable only once the
// administrator password has been typed into Text3 and "Login" (WanButton1)
// pressed; "Clear Selected Data" (WanButton2) is enabled at load for a user
// with the rights Save and Edit of "Master Tables", and by the password.
// WanButton5 "Close" closes and frees the window.
//
// Each group runs in one transaction. The sale group takes the invoice lines
// with the headers and starts the invoice numbers at 1 again; the master
// group keeps table 0 (take-away). Users, rights, settings and the staging
// tables are never cleared here.

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

class frmDataClear : public QWidget {
    Q_OBJECT
public:
    explicit frmDataClear(QWidget *parent = nullptr);
    ~frmDataClear() override;

private:
    void Form_Load();
    void WanButton1_Click(); // "Login"
    void WanButton2_Click(); // "Clear Selected Data"
    void WanButton5_Click(); // "Close"
    void enableClearing(bool on);

    QLineEdit *Text3 = nullptr;
    QPushButton *WanButton1 = nullptr, *WanButton2 = nullptr, *WanButton5 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr;
};
