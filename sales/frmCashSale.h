#pragma once
// The sale report window "Sale Report": the invoices of a date range that
// are not cancelled, newest first, with a summary line of their totals, and
// the same invoices, oldest first, on the report "Cash Sale".
//
// A child window of the main window, opened maximised. Listing and the
// report need the "Account" right of the sale counter; Close is always
// there. Closing frees the window; the next opening loads it afresh.

#include "NumberText.h"

#include "WindowHost.h"

#include <QWidget>

class FlexGrid;
class QDateEdit;
class QLabel;
class QPushButton;

class frmCashSale : public QWidget, public SingleWindow<frmCashSale> {
    Q_OBJECT
public:
    explicit frmCashSale(QWidget *parent = nullptr);
    ~frmCashSale() override;

    // Shows the window as a child of the main window, creating and loading
    // it first when it is not open, and brings it to the front.
    static frmCashSale *Open();

    // Back to the entry state: both dates today, the sums 0, the show
    // buttons enabled by the user's right.
    void ClearAll();

    // The statements of the list and of the report; their values are the
    // from-date, the to-date and "not cancelled".
    static const QString ListQuery;
    static const QString ReportQuery;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void Form_Load();
    void WB1_Click(); // Show List
    void WB2_Click(); // Show Report
    void WB5_Click(); // Close
    // Adds up the listed invoices and writes the summary line.
    void Summarise();

    QDateEdit *Dt1 = nullptr, *Dt2 = nullptr;
    QPushButton *WB1 = nullptr, *WB2 = nullptr, *WB5 = nullptr;
    FlexGrid *MSM = nullptr;
    QLabel *Label4 = nullptr;

    // The running sums: totals, sales tax, service charges, discounts and
    // amounts received.
    RunningSum T, X, S, D, R;
};
