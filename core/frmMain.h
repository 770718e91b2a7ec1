#pragma once
// The launcher "Main": the first window after a sign-in, a child window of
// the main window with a background picture and five large rounded buttons
// that open the daily windows. Its load stores the print settings' defaults,
// sets the main window's print-setting marks from them and applies the
// signed-in user's rights to its buttons and to two report entries.

#include <QFrame>
#include <QPushButton>
#include <QWidget>

class QLabel;

// The rounded push button of the launcher: caption, font, back and fore
// colours, corner rounding and an enabled switch.
class Boton : public QPushButton {
public:
    Boton(const QString &caption, const QColor &back, QWidget *parent = nullptr);
    QColor BackColor() const { return m_back; }
    QColor ForeColor() const { return m_fore; }
    // The corner rounding: the width and height of the ellipse that rounds
    // each corner, in pixels (at most the button's size).
    int RoundSize() const { return m_round; }
    void setRoundSize(int r) { m_round = r; update(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_back;
    QColor m_fore = Qt::black;
    int m_round = 100;
};

class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);

    // Where the load places the group of buttons on a screen `screenWidth`
    // twips wide: the left edges of Shape4 and of Boton1 to Boton5, in twips.
    struct Placement {
        int shape4;
        int boton[5];
    };
    static Placement Layout(int screenWidth);

    QLabel *Img;
    QFrame *Shape4;
    Boton *Boton1; // "Invoice View"
    Boton *Boton2; // "Invoice"
    Boton *Boton3; // "Close"
    Boton *Boton4; // "Sale Report"
    Boton *Boton5; // "Master(Sale)"

    void Boton1_Click();
    void Boton2_Click();
    void Boton3_Click();
    void Boton4_Click();
    void Boton5_Click();

private:
    void Form_Load();
};
