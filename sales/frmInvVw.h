#pragma once
// The invoice log "Invoice View": the invoices of one day, cancelled ones
// included, newest first, with the lines and the total of the invoice
// selected in the list. From it the back office reprints an invoice, cancels
// one that is still open, and reopens one in the sale invoice window.
//
// A child window of the main window, opened maximised. A user who holds all
// four rights of the master tables (save, edit, delete, reports) chooses the
// day and may reopen invoices; everyone else sees today's invoices only.
// Cancelling needs the "Account" right of the sale counter. Closing frees
// the window; the next opening loads it afresh.

#include "InvoiceBook.h"
#include "InvoiceStaging.h"

#include <QDate>
#include <QString>
#include "WindowHost.h"

#include <QWidget>

class FlexGrid;
class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;

class frmInvVw : public QWidget, public SingleWindow<frmInvVw> {
    Q_OBJECT
public:
    ~frmInvVw() override;

    // The window, created (loaded, and shown in the workspace) when it does
    // not exist yet.
    static frmInvVw *Instance();
    // Instance(), shown in the main window's workspace and brought to the
    // front; an open window is shown as it is, not refreshed.
    static void Open();

    // Lists the invoices of the day: the date picker's day for a user with
    // all four master rights, today for everyone else.
    void InvSummary();
    // Back to the entry state: the date picker at today, "Cancel Invoice"
    // and "Edit Invoice" set by the user's rights.
    void ClearAll();

    // The statement of the list (its value: the day) and of the lines of
    // one invoice (its value: the invoice number).
    static const QString ListQuery;
    static const QString LinesQuery;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    frmInvVw();
    void BuildControls();

    void Form_Load();
    void clearAll();
    void invSummary();
    void DTP_Change();
    void MSM_Click();
    void MSM_RowColChange();
    void WanButton1_Click(); // Refresh
    void WB3_Click();        // Print
    void WB2_Click();        // Cancel Invoice
    void WB1_Click();        // Edit Invoice
    void WB5_Click();        // Close

    // The invoice of the list's selected row; 0 while the list holds none.
    int SelectedInvNo() const;
    // The texts of list row `r` as listed, its columns in the query's order.
    QStringList ListedRow(int r) const;
    // Whether invoice InvNo is stored as `listed` shows it (ListedRow).
    static bool StillAsListed(int InvNo, const QStringList &listed);
    // Why the log did not act on an invoice that is not stored as listed.
    static QString ChangedText(int InvNo);
    // Shows the lines and the total of the selected invoice.
    void ShowSelected();

    InvoiceStaging m_staging;
    InvoiceBook m_book;
    QDate m_listedDay;     // the day the list shows
    bool m_listing = false; // the list is being refilled: its moves select nothing yet

public:
    // The controls, named as the window names them.
    QFrame *Frame1 = nullptr;
    QLabel *Label11 = nullptr;
    QLabel *Label1 = nullptr;
    QDateEdit *DTP = nullptr;
    FlexGrid *MSM = nullptr, *MSD = nullptr;
    QLabel *Label5 = nullptr, *Label4 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QPushButton *WanButton1 = nullptr, *WB3 = nullptr, *WB2 = nullptr, *WB1 = nullptr, *WB5 = nullptr;
};
