#pragma once
// The master data window "Sale Related Master Tables": menu categories,
// order types, working shifts, dining tables, waiters and menu items, one
// page of the tab control SST each, with a list of the table's rows and the
// buttons Save, New, Delete and Edit; the menu items page also prints the
// menu list.
//
// A window of its own (not a child of the main window), centred on the
// screen. It reads the user's rights (section 6, "Master Tables") when it
// loads; closing it frees it, and the next opening loads it afresh.

#include "WindowHost.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class ComboBox;
class FlexGrid;
class QAbstractSpinBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

class frmSaleRel : public QWidget, public SingleWindow<frmSaleRel> {
    Q_OBJECT
public:
    explicit frmSaleRel(QWidget *parent = nullptr);
    ~frmSaleRel() override;

    // Shows the window, creating and loading it first when it is not open,
    // turns to `page` and brings it to the front. MasterPage::Keep chooses
    // no page: a new window shows "Order Types", an open one keeps its page.
    static frmSaleRel *Open(MasterPage page = MasterPage::Keep);

    // Back to the entry state: every box empty, the next free key proposed on
    // each page, the category and stock combos filled, and the buttons
    // enabled by the user's rights.
    void ClearAll();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    struct Page;

    void Form_Load();
    void BuildPages();
    Page &AddPage(const QString &caption, const QString &table, const QString &keyColumn);

    // The six list fillers.
    void LoadCategoryGrid();
    void LoadOrderTypeGrid();
    void LoadShiftGrid();
    void LoadTableGrid();
    void LoadWaiterGrid();
    void LoadMenuItemGrid();
    void LoadGrid(Page &p);
    void FillCategoryCombo();

    // The four buttons of every page.
    void Save(Page &p);
    void New(Page &p);
    void Edit(Page &p);
    void Delete(Page &p);
    // Writes the page's record; the key of the row written, or nothing when
    // the write was refused (the message has been shown).
    std::optional<int> Store(Page &p);

    void Check1_Click();
    void WanButton2_Click(); // Print: the menu list
    void WanButton5_Click(); // Close

    std::vector<std::unique_ptr<Page>> m_pages;
    std::vector<QLineEdit *> m_boxes; // every entry box, for ClearAll
    bool m_loading = false;           // inside Form_Load

    QTabWidget *SST = nullptr;
    QPushButton *WanButton2 = nullptr; // Print
    QPushButton *WanButton5 = nullptr; // Close

    // Category
    QLineEdit *Text1 = nullptr, *Text3 = nullptr, *Text2 = nullptr;
    // Order types
    QLineEdit *Text6 = nullptr, *Text5 = nullptr, *Text4 = nullptr, *Text22 = nullptr;
    QCheckBox *Check1 = nullptr;
    QAbstractSpinBox *UpDown1 = nullptr, *UpDown2 = nullptr;
    // Working shifts
    QLineEdit *Text7 = nullptr, *Text8 = nullptr, *Text9 = nullptr, *Text19 = nullptr;
    // Dining tables
    QLineEdit *Text12 = nullptr, *Text11 = nullptr, *Text10 = nullptr;
    // Waiters
    QLineEdit *Text13 = nullptr, *Text14 = nullptr, *Text15 = nullptr;
    // Menu items
    QLineEdit *Text16 = nullptr, *Text17 = nullptr, *Text18 = nullptr, *Text20 = nullptr, *Text21 = nullptr;
    ComboBox *Combo2 = nullptr, *Combo3 = nullptr;
};
