/*
 * Keeps the sale-related master tables on six tab pages: categories, order types, working shifts,
 * dining tables, waiters and menu items. Each page is described by a Page record that BuildPages
 * fills with its table, key column, boxes, list query, checks and lambdas, so one Save, New, Edit
 * and Delete serve every page. Form_Load clears the boxes, proposes each page's next key and fills
 * every list. Save runs the page's checks and defaults, then Store either updates the row the page
 * holds or inserts one under a fresh key. The flag holdsStoredRow is the state that Edit, Save,
 * New and Delete pass between them.
 */
#include "frmSaleRel.h"
#include "rptMenuItems.h"

#include "ComboBox.h"
#include "EntryBox.h"
#include "FlexGrid.h"
#include "FormLook.h"
#include "MessageBox.h"
#include "ModUserRight.h"
#include "Module1.h"
#include "NumberText.h"
#include "PictureButton.h"
#include "ShowReport.h"
#include "UpDown.h"
#include "WholeText.h"
#include "WindowAction.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

// One page of the window: its table, key rule, boxes, list and buttons, and
// what its Save, New, Edit and Delete do where the pages differ.
struct frmSaleRel::Page {
    // How Save finds a row; either way a new row takes the table's next free
    // key at the moment of writing (the key shown is only a forecast):
    //   Fresh   by the key shown, if the page holds a stored row
    //   ByCode  by the item code
    enum class KeyRule { Fresh, ByCode };

    // One test that Save runs before writing: fails returns true when the page must be refused,
    // and message, title and focus make up the refusal box and say where the cursor goes.
    struct Check {
        std::function<bool()> fails;
        std::function<QString()> message; // may quote what was typed
        QString title;
        QWidget *focus;

        // A fixed message is wrapped in a lambda, so Save reads every check's message the same
        // way, through message().
        Check(std::function<bool()> f, const QString &m, const QString &t, QWidget *w)
            : fails(std::move(f)), message([m] { return m; }), title(t), focus(w) {}
        // A lambda message is built only when the check fails, so it can quote the box text of
        // that moment, as the duplicate-code check does.
        Check(std::function<bool()> f, std::function<QString()> m, const QString &t, QWidget *w)
            : fails(std::move(f)), message(std::move(m)), title(t), focus(w) {}
    };

    // Position in m_pages and tab index, taken from m_pages' size in AddPage; the Load*Grid
    // methods index m_pages by MasterPage, so pages must be added in that enum's order.
    int index = 0;
    QWidget *widget = nullptr;
    // Both names are spliced straight into the SQL text that Store, Delete and NextID use.
    QString table, keyColumn;
    KeyRule rule = KeyRule::Fresh;
    // Set only on the category page, where Save refuses an empty key box with "Enter Category ID"
    // instead of filling in the next ID.
    bool keyRequired = false;   // an empty key box is refused, not filled
    QLineEdit *keyBox = nullptr;
    // Used only by ByCode pages: Store looks a row up by this column and writes the code next to
    // the key on insert; Delete removes by it.
    QString codeColumn;         // ByCode: the column and box of the code
    QLineEdit *codeBox = nullptr;

    // Handed to CheckTypedText at the start of Save.
    QList<QLineEdit *> boxes;   // the page's entry boxes
    // Save refuses when ReadDigitsText cannot read any of these; the digits() helper relies on
    // that having passed.
    QList<QLineEdit *> digitBoxes; // those that take digits only

    FlexGrid *list = nullptr;
    QString listQuery;
    // Entry i sets the width of list column i + 1, so column 0 is never resized; the order types
    // page gives 0 for column 1 so FillGrid's width stays.
    std::vector<int> widths;    // twips of list columns 1, 2, ...; 0 keeps FillGrid's

    QPushButton *save = nullptr, *add = nullptr, *remove = nullptr, *edit = nullptr;

    // Run in vector order; an earlier check decides which message the user sees when several would
    // fail.
    std::vector<Check> checks;         // in order; the first that fails stops Save
    // Runs only once every check has passed, just before Store, so a filled-in default never hides
    // a missing entry.
    std::function<void()> defaults;    // fills optional boxes before writing
    // Must match values() one to one: Store pairs them by position in both the UPDATE and the
    // INSERT.
    QStringList columns;               // the columns Save writes besides the key
    std::function<Params()> values;    // their values, in that order

    std::function<void()> clearForNew; // New, after the key box got its key
    // The cells are indexed by list column, with cell 0 being column 0 of the list, so the first
    // query column arrives as c[1].
    std::function<void(const QStringList &cells)> copyRow; // Edit: the list's row, by column

    // Column 1 is the first query column; the menu items page uses 2, its MCode, because Invoice
    // refers to items by code.
    int deleteKeyColumn = 1;           // the list column that holds the key Delete uses
    // Delete does nothing when any row of referringTable has the key in referringColumn;
    // deleteQuestion is the confirmation text.
    QString referringTable, referringColumn, deleteQuestion;
    // Compared only on Fresh pages, against the leading number of the list cell.
    std::optional<int> keptKey;        // a row Delete always leaves alone

    // Whether the boxes show a row that is stored under the key shown (after
    // Edit or Save) rather than a new record under a proposed key.
    bool holdsStoredRow = false;
};

namespace {

// The default Combo3 entry; its text begins with 0, so LeadingKey reads back a StockID of 0 when
// it is chosen.
const QString NoReference = QStringLiteral("0   No Reference");

QString trimmed(const QLineEdit *box)
{
    return box->text().trimmed();
}

// Shows a critical box with only OK, then puts the cursor on focus; a null focus leaves the focus
// where the box left it.
void refuse(QWidget *window, const QString &message, const QString &title, QWidget *focus)
{
    Msg::show({message, title, Msg::Icon::Critical, Msg::Buttons::OK, Msg::Answer::OK}, window);
    if (focus)
        focus->setFocus();
}

// The number in a digits-only box, read from its whole text (Save has made
// sure it reads).
Decimal digits(const QLineEdit *box)
{
    Decimal value;
    ReadDigitsText(box->text(), &value);
    return value;
}

// Shared by the duplicate check, Store's lookup by code and the insert that fails on a code stored
// at the same moment, so the user sees one text.
QString duplicateCode(const QString &code)
{
    return QStringLiteral("Item with the code : ") + code + QStringLiteral(" already exist. Try another code please.");
}

} // namespace

// A top-level window with a title bar, system menu and close button; WA_DeleteOnClose makes
// closing destroy it, so Open builds a fresh one afterwards.
frmSaleRel::frmSaleRel(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSaleRel"));
    setWindowTitle(QStringLiteral("Sale Related Master Tables"));
    setAttribute(Qt::WA_DeleteOnClose);
    SetBackColor(this);

    SST = new QTabWidget(this);
    SST->setObjectName(QStringLiteral("SST"));
    // The pages, their lists and the boxes Form_Load fills must exist before Form_Load runs below.
    BuildPages();

    // The Close button sits below the tabs, outside every page.
    WanButton5 = PictureButton(this, QStringLiteral("WanButton5"), ButtonPicture::Close, QStringLiteral("Close"));
    ConnectAction(WanButton5, &QPushButton::clicked, this, &frmSaleRel::WanButton5_Click);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(SST, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(WanButton5);
    outer->addLayout(bottom);

    // The tab control's own first page; openers may turn to another.
    SST->setCurrentIndex(int(MasterPage::OrderTypes));
    // The size is set before Form_Load, which centres the window from width() and height().
    resize(780, 600);

    // Form_Load runs last, once every page and box exists, as it clears and fills them all.
    RunAction(this, [this] { Form_Load(); });
}

frmSaleRel::~frmSaleRel() = default;

// Reuses the window Current() returns, so at most one is shown by this path; MasterPage::Keep
// leaves whatever tab that window already shows.
frmSaleRel *frmSaleRel::Open(MasterPage page)
{
    frmSaleRel *w = Current() ? Current() : new frmSaleRel;
    w->show();
    if (page != MasterPage::Keep)
        w->SST->setCurrentIndex(int(page));
    w->raise();
    w->activateWindow();
    return w;
}

void frmSaleRel::closeEvent(QCloseEvent *e)
{
    leaveSlot();
    QWidget::closeEvent(e);
}

// ------------------------------------------------------------------ pages --

frmSaleRel::Page &frmSaleRel::AddPage(const QString &caption, const QString &table, const QString &keyColumn)
{
    // Each Page lives in a unique_ptr, so its address stays fixed while later pages are pushed;
    // the button handlers and check lambdas hold references to it.
    auto page = std::make_unique<Page>();
    Page &p = *page;
    p.index = int(m_pages.size());
    p.table = table;
    p.keyColumn = keyColumn;
    // Created without a parent; addTab takes it into the tab control.
    p.widget = new QWidget;
    p.widget->setAutoFillBackground(true);
    // The window's palette is copied so the page's filled background matches the window.
    p.widget->setPalette(palette());
    SST->addTab(p.widget, caption);
    m_pages.push_back(std::move(page));
    return p;
}

void frmSaleRel::BuildPages()
{
    // The page's entry boxes stand in a form; the buttons beside it; the list
    // fills the rest of the page.
    struct Builder {
        // The page under construction is held by reference; all the layouts hang off that page's
        // widget.
        frmSaleRel *w;
        Page &p;
        QFormLayout *form;
        QHBoxLayout *buttons;

        // Lays out a row of form and buttons above the list, which gets the stretch factor 1 and
        // so takes the page's spare height.
        Builder(frmSaleRel *window, Page &page) : w(window), p(page)
        {
            auto *v = new QVBoxLayout(p.widget);
            auto *top = new QHBoxLayout;
            form = new QFormLayout;
            form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
            form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
            top->addLayout(form);
            top->addStretch(1);
            buttons = new QHBoxLayout;
            buttons->setSpacing(4);
            auto *buttonColumn = new QVBoxLayout;
            buttonColumn->addStretch(1);
            buttonColumn->addLayout(buttons);
            top->addLayout(buttonColumn);
            v->addLayout(top);
            p.list = new FlexGrid(p.widget);
            // The columns keep their widths; a name wider than its column
            // is shown whole all the same.
            WholeText::install(*p.list);
            v->addWidget(p.list, 1);
        }

        // Tab goes through the boxes and the buttons before it reaches the list.
        ~Builder()
        {
            // Runs when the Builder dies at the end of each page's block, after every button is in
            // the row, so the menu items page links its Print button, the last added, to its list.
            if (QWidget *lastButton = buttons->itemAt(buttons->count() - 1)->widget())
                QWidget::setTabOrder(lastButton, p.list);
        }

        // Every box joins m_boxes, which ClearAll empties, and the page's boxes, which Save
        // checks; maxLength 0 sets no limit, and an empty label leaves placing the box to the
        // caller, as spinner does.
        QLineEdit *box(const QString &name, const QString &label, int width, int maxLength = 0,
                       bool readOnly = false)
        {
            auto *b = new QLineEdit(p.widget);
            b->setObjectName(name);
            b->setFixedWidth(width);
            if (maxLength > 0)
                LimitLength(b, maxLength);
            b->setReadOnly(readOnly);
            // A stored name loaded or saved shows from its first letter.
            ShowBeginning(b);
            w->m_boxes.push_back(b);
            p.boxes << b;
            if (!label.isEmpty())
                field(label, b);
            return b;
        }

        // The label becomes the control's buddy, so its mnemonic moves the focus to that control.
        void field(const QString &label, QWidget *control)
        {
            auto *l = new QLabel(label, p.widget);
            l->setBuddy(control);
            form->addRow(l, control);
        }

        // A box with its spinner on one row of the form.
        QAbstractSpinBox *spinner(QLineEdit *buddy, const QString &name, const QString &label, int maximum)
        {
            // The box is moved into a row widget with the spinner at its side, so both take a
            // single field of the form with no gap.
            auto *row = new QWidget(p.widget);
            auto *h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(0);
            buddy->setParent(row);
            h->addWidget(buddy);
            auto *spin = new UpDown(buddy, 0, maximum, 1, row);
            spin->setObjectName(name);
            h->addWidget(spin);
            h->addStretch(1);
            field(label, row);
            return spin;
        }

        // The four buttons are added in the order Save, New, Delete, Edit, which is also their tab
        // order.
        void standardButtons(const QString &save, const QString &add, const QString &remove, const QString &edit)
        {
            p.save = PictureButton(p.widget, save, ButtonPicture::Save, QStringLiteral("Save"));
            p.add = PictureButton(p.widget, add, ButtonPicture::New, QStringLiteral("New"));
            p.remove = PictureButton(p.widget, remove, ButtonPicture::Delete, QStringLiteral("Delete"));
            p.edit = PictureButton(p.widget, edit, ButtonPicture::Edit, QStringLiteral("Update the selected record"));
            // Enter presses the button that has the focus (in every window):
            // Enter in the category name moves to Save, and a second Enter saves.
            for (QPushButton *b : {p.save, p.add, p.remove, p.edit})
                buttons->addWidget(b);
            // The page outlives this builder: the handlers hold the page itself.
            frmSaleRel *win = w;
            // A pointer to the page itself, not to the Builder, goes into the handlers; the
            // Builder is gone by the time a button is pressed.
            Page *page = &p;
            ConnectAction(p.save, &QPushButton::clicked, win, [win, page] { win->Save(*page); });
            ConnectAction(p.add, &QPushButton::clicked, win, [win, page] { win->New(*page); });
            ConnectAction(p.remove, &QPushButton::clicked, win, [win, page] { win->Delete(*page); });
            ConnectAction(p.edit, &QPushButton::clicked, win, [win, page] { win->Edit(*page); });
        }
    };
    // Returns a unique_ptr so each Builder's destructor, which sets the tab order, runs at the end
    // of each page's block.
    auto build = [this](Page &p) { return std::make_unique<Builder>(this, p); };

    // -- Category ------------------------------------------------------------
    {
        Page &p = AddPage(QStringLiteral("Category"), QStringLiteral("MCategory"), QStringLiteral("CTID"));
        auto b = build(p);
        // Read-only: the key is only ever set by ClearAll, New, Save or Edit.
        Text1 = b->box(QStringLiteral("Text1"), QStringLiteral("C.ID:"), 80, 0, true);
        Text3 = b->box(QStringLiteral("Text3"), QStringLiteral("Name:"), 260);
        Text2 = b->box(QStringLiteral("Text2"), QStringLiteral("Remarks:"), 360);
        b->standardButtons(QStringLiteral("WanButton1"), QStringLiteral("WanButton3"), QStringLiteral("WanButton4"),
                           QStringLiteral("WanButton15"));
        // The category key box is read-only, yet Save still refuses it empty rather than proposing
        // a key.
        p.keyRequired = true;
        p.keyBox = Text1;
        p.list->setObjectName(QStringLiteral("MSM"));
        // The list heads its columns as the query names them: "Categname".
        p.listQuery = QStringLiteral("SELECT CTID, CategName AS \"Categname\", Remarks FROM MCategory ORDER BY CTID");
        p.widths = {1000, 2000, 5000};
        p.checks = {{[this] { return trimmed(Text3).isEmpty(); }, QStringLiteral("Enter Category Name please."),
                     QStringLiteral("Category"), Text3}};
        // The remarks column is given ".." when left empty.
        p.defaults = [this] {
            if (trimmed(Text2).isEmpty())
                Text2->setText(QStringLiteral(".."));
        };
        p.columns = {QStringLiteral("CategName"), QStringLiteral("Remarks")};
        p.values = [this] { return Params{trimmed(Text3), trimmed(Text2)}; };
        // The key box is left alone: New has just put the next ID there.
        p.clearForNew = [this] {
            Text2->clear();
            Text3->clear();
            Text3->setFocus();
        };
        p.copyRow = [this](const QStringList &c) {
            Text1->setText(c[1]);
            Text3->setText(c[2]);
            Text2->setText(c[3]);
        };
        // A category used by any menu item is not deleted.
        p.referringTable = QStringLiteral("MenuItem");
        p.referringColumn = QStringLiteral("CTID");
        p.deleteQuestion = QStringLiteral("Do you want to delete this Category?");
        // Enter moves from the remarks to the name, and from the name to Save.
        connect(Text2, &QLineEdit::returnPressed, Text3, [this] { Text3->setFocus(); });
        connect(Text3, &QLineEdit::returnPressed, p.save, [&p] { p.save->setFocus(); });
    }

    // -- Order types ---------------------------------------------------------
    {
        Page &p = AddPage(QStringLiteral("Order Types"), QStringLiteral("Orders"), QStringLiteral("OrdID"));
        auto b = build(p);
        Text6 = b->box(QStringLiteral("Text6"), QStringLiteral("ID:"), 80, 0, true);
        Text5 = b->box(QStringLiteral("Text5"), QStringLiteral("Name:"), 260);
        // The check box's caption stays "No" whether it is ticked or not.
        Check1 = new QCheckBox(QStringLiteral("No"), p.widget);
        Check1->setObjectName(QStringLiteral("Check1"));
        b->field(QStringLiteral("STS Applied?"), Check1);
        // Read-only, so the rate changes only through UpDown1.
        Text4 = b->box(QStringLiteral("Text4"), QString(), 60, 0, true);
        UpDown1 = b->spinner(Text4, QStringLiteral("UpDown1"), QStringLiteral("STS Rate:(%)"), 60);
        Text22 = b->box(QStringLiteral("Text22"), QString(), 60, 0, true);
        UpDown2 = b->spinner(Text22, QStringLiteral("UpDown2"), QStringLiteral("Discount (%)"), 100);
        b->standardButtons(QStringLiteral("WanButton6"), QStringLiteral("WanButton8"), QStringLiteral("WanButton9"),
                           QStringLiteral("WanButton16"));
        // Connected to toggled, so setting the state from code, as New and Edit do, runs
        // Check1_Click too.
        ConnectAction(Check1, &QCheckBox::toggled, this, &frmSaleRel::Check1_Click);
        // Matches the spinner to the unticked box before any record is shown.
        UpDown1->setEnabled(Check1->isChecked());
        p.keyBox = Text6;
        p.list->setObjectName(QStringLiteral("MST"));
        p.listQuery = QStringLiteral("SELECT OrdID, OrderType, STS, STSValue, Disc FROM Orders ORDER BY OrdID");
        p.widths = {0, 5000, 1000, 1500, 1500};
        // The rate check applies only with STS ticked; an unticked row saves whatever the rate box
        // holds, which Check1_Click has set to "0".
        p.checks = {
            {[this] { return trimmed(Text5).isEmpty(); }, QStringLiteral("Enter Order Type nameplease."),
             QStringLiteral("Order Type"), Text5},
            {[this] { return Check1->isChecked() && trimmed(Text4).isEmpty(); },
             QStringLiteral("Enter STS Rate  please."), QStringLiteral("STS"), UpDown1},
        };
        // Discount left empty is stored as 0.
        p.defaults = [this] {
            if (trimmed(Text22).isEmpty())
                Text22->setText(QStringLiteral("0"));
        };
        p.columns = {QStringLiteral("OrderType"), QStringLiteral("STS"), QStringLiteral("STSValue"),
                     QStringLiteral("Disc")};
        p.values = [this] {
            // STS is written as the check box's state and the two percentages as numbers read from
            // the box text.
            return Params{trimmed(Text5), Check1->isChecked(), ReadNumber(Text4->text()), ReadNumber(Text22->text())};
        };
        p.clearForNew = [this] {
            Text5->clear();
            // Unticking runs Check1_Click, which disables the spinner and zeroes the rate too.
            Check1->setChecked(false);
            Text4->setText(QStringLiteral("0"));
            Text22->setText(QStringLiteral("0"));
            Text5->setFocus();
        };
        p.copyRow = [this](const QStringList &c) {
            Text6->setText(c[1]);
            Text5->setText(c[2]);
            // The box first, with its effect on the rate; then the stored rate.
            Check1->setChecked(c[3].compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
            Text4->setText(c[4]);
            Text22->setText(c[5]);
        };
        p.referringTable = QStringLiteral("InvM");
        p.referringColumn = QStringLiteral("OrdID");
        p.deleteQuestion = QStringLiteral("Do yu want to delete this Order Type?");
    }

    // -- Working shifts ------------------------------------------------------
    {
        Page &p = AddPage(QStringLiteral("Working Shifts"), QStringLiteral("Shifts"), QStringLiteral("SIT"));
        auto b = build(p);
        Text7 = b->box(QStringLiteral("Text7"), QStringLiteral("S.ID:"), 80, 0, true);
        Text8 = b->box(QStringLiteral("Text8"), QStringLiteral("Shift Name:"), 260);
        // The start and end times are limited to 10 characters and checked only for being
        // non-empty, not for any time format.
        Text9 = b->box(QStringLiteral("Text9"), QStringLiteral("From Time:"), 100, 10);
        Text19 = b->box(QStringLiteral("Text19"), QStringLiteral("ToTime:"), 100, 10);
        b->standardButtons(QStringLiteral("WanButton7"), QStringLiteral("WanButton10"), QStringLiteral("WanButton11"),
                           QStringLiteral("WanButton17"));
        p.keyBox = Text7;
        p.list->setObjectName(QStringLiteral("MSP"));
        p.listQuery = QStringLiteral("SELECT SIT, ShiftName, Ftime, ToTime FROM Shifts ORDER BY SIT");
        p.widths = {1000, 5000, 1200, 1200};
        p.checks = {
            {[this] { return trimmed(Text8).isEmpty(); }, QStringLiteral("Enter Shift Name  please."),
             QStringLiteral("Shift"), Text8},
            {[this] { return trimmed(Text9).isEmpty(); }, QStringLiteral("Enter Shift start Time  please."),
             QStringLiteral("Time"), Text9},
            {[this] { return trimmed(Text19).isEmpty(); }, QStringLiteral("Enter Shift Ending  please."),
             QStringLiteral("Time"), Text19},
        };
        p.columns = {QStringLiteral("ShiftName"), QStringLiteral("Ftime"), QStringLiteral("ToTime")};
        p.values = [this] { return Params{trimmed(Text8), trimmed(Text9), trimmed(Text19)}; };
        p.clearForNew = [this] {
            Text8->clear();
            Text9->clear();
            Text19->clear();
            Text8->setFocus();
        };
        p.copyRow = [this](const QStringList &c) {
            Text7->setText(c[1]);
            Text8->setText(c[2]);
            Text9->setText(c[3]);
            Text19->setText(c[4]);
        };
        p.referringTable = QStringLiteral("InvM");
        p.referringColumn = QStringLiteral("SIT");
        p.deleteQuestion = QStringLiteral("Do yu want to delete this Detail?");
    }

    // -- Dining tables -------------------------------------------------------
    {
        // The table's key box on this page is labelled as a serial number.
        Page &p = AddPage(QStringLiteral("Dinning Tables"), QStringLiteral("Tables"), QStringLiteral("TNO"));
        auto b = build(p);
        Text12 = b->box(QStringLiteral("Text12"), QStringLiteral("S.No:"), 80, 0, true);
        Text11 = b->box(QStringLiteral("Text11"), QStringLiteral("Table Name:"), 260);
        Text10 = b->box(QStringLiteral("Text10"), QStringLiteral("Location:"), 260);
        b->standardButtons(QStringLiteral("WanButton12"), QStringLiteral("WanButton13"), QStringLiteral("WanButton14"),
                           QStringLiteral("WanButton18"));
        p.keyBox = Text12;
        p.list->setObjectName(QStringLiteral("MSA"));
        p.listQuery = QStringLiteral("SELECT TNO, Tablename, Location FROM Tables ORDER BY TNO");
        p.widths = {1000, 2500, 2500};
        p.checks = {
            {[this] { return trimmed(Text11).isEmpty(); }, QStringLiteral("Enter Table Name please."),
             QStringLiteral("Table"), Text11},
            {[this] { return trimmed(Text10).isEmpty(); }, QStringLiteral("Enter Table Location please."),
             QStringLiteral("Details"), Text10},
        };
        p.columns = {QStringLiteral("Tablename"), QStringLiteral("Location")};
        p.values = [this] { return Params{trimmed(Text11), trimmed(Text10)}; };
        p.clearForNew = [this] {
            Text11->clear();
            Text10->clear();
            Text11->setFocus();
        };
        p.copyRow = [this](const QStringList &c) {
            Text12->setText(c[1]);
            Text11->setText(c[2]);
            Text10->setText(c[3]);
        };
        p.referringTable = QStringLiteral("InvM");
        p.referringColumn = QStringLiteral("TNO");
        p.deleteQuestion = QStringLiteral("Do yu want to delete this Table?");
        // Table 0 stands for take-away; nothing in the program could make it again.
        p.keptKey = 0;
    }

    // -- Waiters -------------------------------------------------------------
    {
        Page &p = AddPage(QStringLiteral("Waiters"), QStringLiteral("Waiters"), QStringLiteral("WID"));
        auto b = build(p);
        Text13 = b->box(QStringLiteral("Text13"), QStringLiteral("ID:"), 80, 0, true);
        Text14 = b->box(QStringLiteral("Text14"), QStringLiteral("W. Name:"), 260);
        Text15 = b->box(QStringLiteral("Text15"), QStringLiteral("Contact #"), 200);
        b->standardButtons(QStringLiteral("WanButton19"), QStringLiteral("WanButton20"), QStringLiteral("WanButton21"),
                           QStringLiteral("WanButton22"));
        p.keyBox = Text13;
        p.list->setObjectName(QStringLiteral("MSW"));
        // The key column is named with its table, as in the ORDER BY.
        p.listQuery = QStringLiteral("SELECT Waiters.WID, WaiterName, ContactNo FROM Waiters ORDER BY Waiters.WID");
        p.widths = {1000, 5000, 3000};
        p.checks = {
            {[this] { return trimmed(Text14).isEmpty(); }, QStringLiteral("Enter Waiter Name please."),
             QStringLiteral("Waiter"), Text14},
            {[this] { return trimmed(Text15).isEmpty(); }, QStringLiteral("Enter Contact# please."),
             QStringLiteral("Contact"), Text15},
        };
        p.columns = {QStringLiteral("WaiterName"), QStringLiteral("ContactNo")};
        p.values = [this] { return Params{trimmed(Text14), trimmed(Text15)}; };
        p.clearForNew = [this] {
            Text14->clear();
            Text15->clear();
            Text14->setFocus();
        };
        p.copyRow = [this](const QStringList &c) {
            Text13->setText(c[1]);
            Text14->setText(c[2]);
            Text15->setText(c[3]);
        };
        p.referringTable = QStringLiteral("InvM");
        p.referringColumn = QStringLiteral("WID");
        p.deleteQuestion = QStringLiteral("Do yu want to delete this Waiter?");
    }

    // -- Menu items ----------------------------------------------------------
    {
        // Keyed by SNO but found by code: Store looks up MCode to decide between updating and
        // inserting.
        Page &p = AddPage(QStringLiteral("Menu Items"), QStringLiteral("MenuItem"), QStringLiteral("SNO"));
        auto b = build(p);
        Text16 = b->box(QStringLiteral("Text16"), QStringLiteral("S.No:"), 80, 0, true);
        // The code is limited to 10 characters.
        Text17 = b->box(QStringLiteral("Text17"), QStringLiteral("Code:"), 100, 10);
        Text18 = b->box(QStringLiteral("Text18"), QStringLiteral("Item Name:"), 300);
        Text20 = b->box(QStringLiteral("Text20"), QStringLiteral("Cost Pr."), 100, 10);
        Text21 = b->box(QStringLiteral("Text21"), QStringLiteral("Sale Rate:"), 100, 10);
        // Both prices take digits only and select their whole text on focus, so typing replaces
        // the "0" New put there.
        for (QLineEdit *price : {Text20, Text21}) {
            AcceptDigitsOnly(price);
            SelectAllOnFocus(price);
        }
        p.digitBoxes = {Text20, Text21};
        // The combos show what Edit puts into them even when it is no entry of
        // their lists, but take no typing: an entry is picked from the list.
        Combo2 = new ComboBox(p.widget);
        Combo3 = new ComboBox(p.widget);
        Combo2->setObjectName(QStringLiteral("Combo2"));
        Combo3->setObjectName(QStringLiteral("Combo3"));
        for (ComboBox *c : {Combo2, Combo3}) {
            c->setEditable(true);
            c->lineEdit()->setReadOnly(true);
            c->setInsertPolicy(QComboBox::NoInsert);
            c->setFixedWidth(300);
            ShowBeginning(c->lineEdit());
        }
        b->field(QStringLiteral("Category:"), Combo2);
        b->field(QStringLiteral("Stock Item:"), Combo3);
        b->standardButtons(QStringLiteral("WanButton23"), QStringLiteral("WanButton24"), QStringLiteral("WanButton25"),
                           QStringLiteral("WanButton26"));
        // Print is added after the four standard buttons, so it is last in the row and the Tab key
        // goes from it to the list.
        WanButton2 = PictureButton(p.widget, QStringLiteral("WanButton2"), ButtonPicture::Print, QStringLiteral("Print"));
        b->buttons->addWidget(WanButton2);
        ConnectAction(WanButton2, &QPushButton::clicked, this, &frmSaleRel::WanButton2_Click);

        p.rule = Page::KeyRule::ByCode;
        p.keyBox = Text16;
        p.codeColumn = QStringLiteral("MCode");
        p.codeBox = Text17;
        p.list->setObjectName(QStringLiteral("MSMI"));
        p.listQuery = QStringLiteral(
            "SELECT MenuItem.SNO, MenuItem.MCode, MenuItem.MName, MenuItem.Cost, MenuItem.SPrice,"
            " MCategory.CTID, MCategory.CategName, MenuItem.StockID, SCategory.CategName AS \"Stcategory\""
            " FROM MenuItem INNER JOIN MCategory ON MenuItem.CTID = MCategory.CTID"
            " LEFT OUTER JOIN SCategory ON MenuItem.StockID = SCategory.CTID"
            " ORDER BY MenuItem.SNO");
        p.widths = {1000, 800, 2500, 800, 800, 600, 1200, 800, 1200};
        // The code checks come first, so an empty or duplicate code is reported before the name
        // and prices.
        p.checks = {
            {[this] { return trimmed(Text17).isEmpty(); }, QStringLiteral("Enter Code please."),
             QStringLiteral("Cote"), Text17},
            {[this, &p] {
                 // Another item with this code; the item the page holds may keep its own.
                 return p.holdsStoredRow
                     ? CountRows(QStringLiteral("MenuItem"), QStringLiteral("MCode=? AND SNO<>?"),
                                 {trimmed(Text17), LeadingKey(Text16->text())}) > 0
                     : CountRows(QStringLiteral("MenuItem"), QStringLiteral("MCode=?"), {trimmed(Text17)}) > 0;
             },
             [this] { return duplicateCode(trimmed(Text17)); }, QStringLiteral("Duplicate"), Text17},
            {[this] { return trimmed(Text18).isEmpty(); }, QStringLiteral("Enter Item Name please."),
             QStringLiteral("Name"), Text18},
            {[this] { return digits(Text20).isZero(); }, QStringLiteral("Enter Cost Price please."),
             QStringLiteral("Cost"), Text20},
            {[this] { return digits(Text21).isZero(); }, QStringLiteral("Enter Sale Rate please."),
             QStringLiteral("Sale Rate"), Text21},
            {[this] { return digits(Text20) > digits(Text21); },
             QStringLiteral("Sale Price should not be less than cost price."), QStringLiteral("Sale Rate"), Text21},
            {[this] { return Combo2->Text().trimmed().isEmpty(); }, QStringLiteral("Select Category please."),
             QStringLiteral("Category"), Combo2},
        };
        // An empty stock item becomes NoReference; it is added to the list again if it is missing,
        // then selected.
        p.defaults = [this] {
            if (Combo3->Text().trimmed().isEmpty()) {
                if (Combo3->findText(NoReference) < 0)
                    Combo3->AddItem(NoReference);
                Combo3->setListIndex(Combo3->findText(NoReference));
            }
        };
        p.columns = {QStringLiteral("MName"), QStringLiteral("Cost"), QStringLiteral("SPrice"), QStringLiteral("CTID"),
                     QStringLiteral("StockID")};
        // A key taken back from a combo is the number its text begins with.
        p.values = [this] {
            // Category and stock item are written as the numbers their combo texts begin with;
            // NoReference gives 0.
            return Params{trimmed(Text18), digits(Text20), digits(Text21), LeadingKey(Combo2->Text()),
                          LeadingKey(Combo3->Text())};
        };
        // Combo3 keeps its current choice; Combo2 goes back to its first category, or to empty
        // text when there are none.
        p.clearForNew = [this] {
            Text17->clear();
            Text18->clear();
            Text20->setText(QStringLiteral("0"));
            Text21->setText(QStringLiteral("0"));
            Text17->setFocus();
            if (Combo2->ListCount() > 0)
                Combo2->setListIndex(0);
            else
                Combo2->setEditText(QString());
        };
        // The combos get "key   name", the same form as their entries, so LeadingKey reads the key
        // back; the stock category comes from a left join and may be empty.
        p.copyRow = [this](const QStringList &c) {
            Text16->setText(c[1]);
            Text17->setText(c[2]);
            Text18->setText(c[3]);
            Text20->setText(c[4]);
            Text21->setText(c[5]);
            Combo2->setText(c[6] + QStringLiteral("   ") + c[7]);
            Combo3->setText(c[8] + QStringLiteral("   ") + c[9]);
        };
        // Deletes by code: the code is what Invoice refers to, and the DELETE uses MCode.
        p.deleteKeyColumn = 2;
        p.referringTable = QStringLiteral("Invoice");
        p.referringColumn = QStringLiteral("MCode");
        p.deleteQuestion = QStringLiteral("Do yu want to delete this menu Item?");
    }
}

// ------------------------------------------------------------- load, reset --

void frmSaleRel::Form_Load()
{
    // Centred on the window's own screen, or on the primary screen when it has none yet.
    const QRect screenArea = (screen() ? screen() : QGuiApplication::primaryScreen())->geometry();
    move(screenArea.left() + (screenArea.width() - width()) / 2, screenArea.top() + (screenArea.height() - height()) / 2);
    // ClearAll also sets every key box and fills both combos, which the lists below do not need.
    ClearAll();
    // ClearAll has just filled the category combo: the category list need
    // not fill it again.
    m_loading = true;
    LoadCategoryGrid();
    m_loading = false;
    LoadOrderTypeGrid();
    LoadShiftGrid();
    LoadTableGrid();
    LoadWaiterGrid();
    LoadMenuItemGrid();
}

void frmSaleRel::ClearAll()
{
    // All boxes on all pages are emptied, key boxes included, before each key box gets its
    // forecast.
    for (QLineEdit *box : m_boxes)
        box->clear();
    for (auto &p : m_pages) {
        p->keyBox->setText(QString::number(NextID(p->table, p->keyColumn)));
        // Reset so the next Save on every page inserts rather than updates.
        p->holdsStoredRow = false;
    }
    FillCategoryCombo();
    if (Combo3->findText(NoReference) < 0)
        Combo3->AddItem(NoReference);
    Combo3->setListIndex(Combo3->findText(NoReference));

    // Save, Edit and Delete follow the user's section-6 rights on every page; Print follows the
    // report right.
    for (auto &p : m_pages) {
        p->save->setEnabled(CurRights.Sect6SV);
        p->edit->setEnabled(CurRights.Sect6Edt);
        p->remove->setEnabled(CurRights.Sect6Dlt);
    }
    WanButton2->setEnabled(CurRights.Sect6Rpt);
}

// An empty category list would otherwise leave old text in the editable combo.
void frmSaleRel::FillCategoryCombo()
{
    FillCombo(QStringLiteral("SELECT CTID, CategName FROM MCategory ORDER BY CTID"), *Combo2);
    if (Combo2->ListCount() == 0)
        Combo2->setEditText(QString());
}

// Each of these loads one page's list, found by its MasterPage position.
void frmSaleRel::LoadCategoryGrid() { LoadGrid(*m_pages[size_t(MasterPage::Category)]); }
void frmSaleRel::LoadOrderTypeGrid() { LoadGrid(*m_pages[size_t(MasterPage::OrderTypes)]); }
void frmSaleRel::LoadShiftGrid() { LoadGrid(*m_pages[size_t(MasterPage::WorkingShifts)]); }
void frmSaleRel::LoadTableGrid() { LoadGrid(*m_pages[size_t(MasterPage::DinningTables)]); }
void frmSaleRel::LoadWaiterGrid() { LoadGrid(*m_pages[size_t(MasterPage::Waiters)]); }
void frmSaleRel::LoadMenuItemGrid() { LoadGrid(*m_pages[size_t(MasterPage::MenuItems)]); }

void frmSaleRel::LoadGrid(Page &p)
{
    FillGrid(p.listQuery, *p.list);
    // Widths apply only to columns the query produced: the order types list gets five widths and
    // needs at least six columns for all of them.
    for (size_t i = 0; i < p.widths.size(); ++i)
        if (p.widths[i] > 0 && int(i) + 1 < p.list->Cols())
            p.list->setColWidth(int(i) + 1, p.widths[i]);
    // The second and third list columns are aligned left, on every page.
    for (int c : {2, 3})
        if (c < p.list->Cols())
            p.list->setColAlignment(c, FlexGrid::Align::Left);
    WholeText::fitRows(*p.list);
    // A category saved or deleted is offered on the menu items page at once.
    if (p.index == int(MasterPage::Category) && !m_loading)
        FillCategoryCombo();
}

// Unticking zeroes the rate as well as disabling the spinner, so no rate is stored without STS.
void frmSaleRel::Check1_Click()
{
    UpDown1->setEnabled(Check1->isChecked());
    if (!Check1->isChecked())
        Text4->setText(QStringLiteral("0"));
}

// ---------------------------------------------------------------- buttons --

void frmSaleRel::Save(Page &p)
{
    if (trimmed(p.keyBox).isEmpty()) {
        if (p.keyRequired) {
            refuse(this, QStringLiteral("Enter Category ID  please."), QStringLiteral("ID"), p.keyBox);
            return;
        }
        // A page whose key box is empty gets the next free ID as its forecast.
        p.keyBox->setText(QString::number(NextID(p.table, p.keyColumn)));
    }
    // Nothing that cannot be stored goes to the database, not even in a check.
    if (!CheckTypedText(this, p.boxes))
        return;
    // Every digits-only box must read before any check calls digits() on it.
    for (QLineEdit *box : std::as_const(p.digitBoxes)) {
        Decimal unused;
        if (!ReadDigitsText(box->text(), &unused)) {
            refuse(this, QStringLiteral("Type the amount in digits only, please."), QStringLiteral("Number"), box);
            return;
        }
    }
    for (const Page::Check &check : p.checks) {
        if (check.fails()) {
            refuse(this, check.message(), check.title, check.focus);
            return;
        }
    }
    if (p.defaults)
        p.defaults();
    // No value means Store refused the row and has told the user.
    const std::optional<int> stored = Store(p);
    if (!stored)
        return;
    // The boxes now show the stored row, under the key it is stored with, so
    // that a second Save updates that row.
    p.keyBox->setText(QString::number(*stored));
    p.holdsStoredRow = true;
    LoadGrid(p);
}

std::optional<int> frmSaleRel::Store(Page &p)
{
    // The key as shown, read from the number the box text begins with.
    const int shown = LeadingKey(p.keyBox->text());
    const QString code = p.codeBox ? trimmed(p.codeBox) : QString();
    const Params values = p.values();
    const QString keyIs = p.keyColumn + QStringLiteral("=?");

    // The stored row the page holds is updated; only while it still exists.
    std::optional<int> existing;
    // A code found belongs to the held item only when the page holds a stored row with that same
    // key: holding SNO 7 with code found at 7 updates row 7, found at 9 is refused; a code not
    // found at all is inserted as a new row.
    if (p.rule == Page::KeyRule::ByCode) {
        const Value found = LookupValue(p.table, p.keyColumn, p.codeColumn + QStringLiteral("=?"), {code});
        if (!found.isEmpty()) {
            if (!p.holdsStoredRow || found.toInt() != shown) {
                refuse(this, duplicateCode(code), QStringLiteral("Duplicate"), p.codeBox);
                return std::nullopt;
            }
            existing = shown;
        }
    } else if (p.holdsStoredRow) {
        existing = shown;
    }
    if (existing) {
        QStringList sets;
        for (const QString &c : p.columns)
            sets << c + QStringLiteral("=?");
        // The column values come first and the key last, matching the placeholders of the SET list
        // and then the WHERE.
        if (Conn.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(p.table, sets.join(QStringLiteral(", ")), keyIs),
                      Params(values) << *existing)
            > 0)
            return existing;
        // Deleted at another workstation meanwhile: stored anew.
    }

    // A new row, under the key free at the moment of writing.
    QStringList cols{p.keyColumn};
    // ByCode tables also get the code column, right after the key, matching the order of the row
    // values below.
    if (p.rule == Page::KeyRule::ByCode)
        cols << p.codeColumn;
    cols << p.columns;
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(p.table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    try {
        // The lambda is given the key to write under and inserts one row with it; that key is what
        // Store returns to Save.
        return InsertUnderNewKey(Conn, p.table, p.keyColumn, [&](int key) {
            Params row{key};
            if (p.rule == Page::KeyRule::ByCode)
                row << code;
            row << values;
            Conn.exec(insert, row);
        });
    } catch (const DbError &) {
        // Another workstation stored an item with this code just now.
        if (p.rule == Page::KeyRule::ByCode
            && CountRows(p.table, p.codeColumn + QStringLiteral("=?"), {code}) > 0) {
            refuse(this, duplicateCode(code), QStringLiteral("Duplicate"), p.codeBox);
            return std::nullopt;
        }
        throw;
    }
}

// Proposes the next key and clears the page's other boxes, so the following Save inserts.
void frmSaleRel::New(Page &p)
{
    p.keyBox->setText(QString::number(NextID(p.table, p.keyColumn)));
    p.holdsStoredRow = false;
    p.clearForNew();
}

void frmSaleRel::Edit(Page &p)
{
    const int row = p.list->Row();
    // Nothing happens when the list has no data rows or the header row is current.
    if (p.list->Rows() < 2 || row < 1)
        return;
    QStringList cells;
    for (int c = 0; c < p.list->Cols(); ++c)
        cells << p.list->TextMatrix(row, c);
    p.copyRow(cells);
    // Set only after the boxes have been filled, so the next Save updates the copied row.
    p.holdsStoredRow = true;
}

void frmSaleRel::Delete(Page &p)
{
    const int row = p.list->Row();
    if (p.list->Rows() < 2 || row < 1)
        return;
    const QString cell = p.list->TextMatrix(row, p.deleteKeyColumn);
    // ByCode pages delete by the code text as it stands; other pages by the number the key cell
    // begins with.
    const Value key = p.rule == Page::KeyRule::ByCode ? Value(cell) : Value(LeadingKey(cell));
    if (p.keptKey && p.rule != Page::KeyRule::ByCode && key.toInt() == *p.keptKey)
        return;
    const QString keyColumn = p.rule == Page::KeyRule::ByCode ? p.codeColumn : p.keyColumn;
    // Still referred to: left alone, without a word.
    if (CountRows(p.referringTable, p.referringColumn + QStringLiteral("=?"), {key}) > 0)
        return;
    // The question defaults to No.
    if (!Msg::askYesNo(p.deleteQuestion, QStringLiteral("Delete"), Msg::Answer::No, Msg::Icon::Question, this))
        return;
    Conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(p.table, keyColumn), {key});
    // The boxes keep showing the row just deleted; saving them makes a new
    // row again, never one that another workstation stored under that key
    // meanwhile.
    const bool shownRowDeleted = p.rule == Page::KeyRule::ByCode
        ? trimmed(p.codeBox).compare(cell, Qt::CaseInsensitive) == 0
        : LeadingKey(p.keyBox->text()) == key.toInt();
    if (shownRowDeleted)
        p.holdsStoredRow = false;
    LoadGrid(p);
}

// Prints every menu item through rptMenuItems, in SNO order, with no stock category column; its
// button follows the report right set in ClearAll.
void frmSaleRel::WanButton2_Click()
{
    ShowReport(rptMenuItems(),
               QStringLiteral("SELECT MenuItem.MCode, MenuItem.MName, MenuItem.Cost, MenuItem.SPrice, MCategory.CategName"
                              " FROM MenuItem INNER JOIN MCategory ON MenuItem.CTID = MCategory.CTID"
                              " LEFT OUTER JOIN SCategory ON MenuItem.StockID = SCategory.CTID"
                              " ORDER BY MenuItem.SNO"));
}

// Closing also destroys the window, which has WA_DeleteOnClose set.
void frmSaleRel::WanButton5_Click()
{
    close();
}
