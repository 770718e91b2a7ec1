#pragma once
// The business information window "Clinic Information": the business's
// name, address and contact number, its logo, two blocks of particulars in
// English and in Arabic, the heading print options, the "Default Menu:"
// number and a footer picture, kept in the rows 1 to 13 of Info (found by
// SNO). The two pictures are also copied into the folder "Mono" under the
// system folder, as "Kelvane.jpg" and "FooterImage.jpg".
//
// Rows and what they hold:
//   1       Valu Text1 (name), CHK Check3, the logo (des "Logo", Picture,
//           FileLength)
//   2       Valu Text5 (address), CHK Check4, Valu1 Text2 ("Default Menu:"),
//           the footer picture (Picture, FileLength)
//   3       Valu Text3 (contact number)
//   4 - 8   Valu Dtxt1, DTxt2, DTxt3, DTxt4, Dtxt5; Valu2 Text16, Text15,
//           Text14, Text13, Text17; row 5 CHK Check1, row 8 CHK 0 for
//           Option1 and 1 for Option2
//   9 - 13  Valu Dt21 .. Dt25; Valu2 DtU1, DtU2, Dtu3, Dtu4, Dtu5
//
// A child window of the main window, maximised. It reads the user's rights
// (section 6, "Master Tables") when it loads; closing it frees it.

#include <QWidget>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class UpDown;

class frmInfo : public QWidget {
    Q_OBJECT
public:
    explicit frmInfo(QWidget *parent = nullptr);
    ~frmInfo() override;

    // Empties every text box on all pages (the title box and the "Default
    // Menu:" number too) and takes the logo out of its image; the footer
    // picture stays.
    void ClearAll();
    // Shows the stored picture of row Index (1 the logo in pic1, otherwise
    // the footer in FNote), read through a temporary file; no row takes the
    // picture away. Failures are passed over.
    void LoadInfoPicture(int Index);

private:
    // What one row of Info holds on screen.
    struct InfoRow {
        QWidget *valu = nullptr;      // Valu: a line box or the address box
        QLineEdit *valu1 = nullptr;   // Valu1
        QLineEdit *valu2 = nullptr;   // Valu2
        QCheckBox *chk = nullptr;     // CHK as a check box's state
        bool chkIsBlock = false;      // CHK: 0 Option1, 1 Option2
    };

    QWidget *buildMainPage();
    QWidget *buildParticularsPage();
    QWidget *buildExtraPage();
    QGroupBox *buildBlock(const QString &name, const QString &caption, const std::array<QString, 5> &english,
                          const std::array<QString, 5> &arabic, int firstRow);
    QLineEdit *box(const QString &name, QWidget *parent);

    void Form_Load();
    void ApplyRights();
    void Command1_Click(); // Save
    void Command2_Click(); // Browse for logo...
    void Command3_Click(); // Clear
    void Command4_Click(); // Close
    void WanButton1_Click(); // Browse (footer picture)
    void Check1_Click();
    void Check3_Click();
    void Check4_Click();
    void UpDown1_Change();

    // The two browse buttons: the picture of row Index stored and shown, and
    // copied into "Mono" under the system folder as FileName + ".jpg".
    void BrowsePicture(int Index, const QString &FileName);
    // The text and its setter for a Valu box (line or address box).
    QString TextOf(const QWidget *box) const;
    void SetTextOf(QWidget *box, const QString &text);

    std::array<InfoRow, 14> m_rows{}; // by SNO; 0 unused
    QList<QWidget *> m_boxes;         // every text box, for ClearAll

    QTabWidget *SST = nullptr;
    QPushButton *Command1 = nullptr, *Command3 = nullptr, *Command4 = nullptr;

    // Main Information
    QGroupBox *Frame1 = nullptr;
    QLineEdit *Text4 = nullptr, *Text1 = nullptr, *Text3 = nullptr;
    QPlainTextEdit *Text5 = nullptr;
    QLabel *pic1 = nullptr;
    QPushButton *Command2 = nullptr;

    // Particulars
    QCheckBox *Check1 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QGroupBox *Frame3 = nullptr, *Frame4 = nullptr;

    // Extra
    QCheckBox *Check3 = nullptr, *Check4 = nullptr;
    QLineEdit *Text2 = nullptr;
    UpDown *UpDown1 = nullptr;
    QLabel *FNote = nullptr;
    QPushButton *WanButton1 = nullptr;
};
