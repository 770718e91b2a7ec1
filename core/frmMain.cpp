/*
 * Builds and runs the launcher: a painted café background, the frame Shape4 and five Boton
 * buttons, all first placed from twip measures and then moved across the actual screen by
 * Form_Load. Boton paints its own rounded face, coloured by its state. The constructor wires each
 * button through ConnectAction and runs Form_Load through RunAction once every widget exists. The
 * load writes default print settings into Info rows NBR 4 and 5, pushes the resulting marks to
 * frmMD and applies the user's rights. The button handlers only forward to the openers registered
 * in Subsystems(), or end the program.
 */
#include "frmMain.h"

#include "ModUserRight.h"
#include "Module1.h"
#include "ReportLayout.h"
#include "Startup.h"
#include "ToolbarPictures.h"
#include "WindowAction.h"
#include "WindowHost.h"
#include "frmMD.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>
#include <QStyleOptionButton>

namespace {

// Measures of the window are in twips, 15 to a pixel on screen.
constexpr int TwipsPerPixel = 15;
// Rounds to the nearest pixel, so 1590 twips give 106 pixels and 1545 give 103.
int px(int twips)
{
    return qRound(double(twips) / TwipsPerPixel);
}

// Laid-out positions and sizes, in twips.
constexpr int shape4Width = 8250;
constexpr int shape4Height = 5460;
constexpr int shape4Top = 1080;
// The big size is used only by Boton2. The offsets are the buttons' left edges measured from
// Shape4's left edge, in Boton1 to Boton5 order, and the tops are their top edges, which never
// change.
constexpr int bigButton[2] = {1590, 1545};
constexpr int smallButton[2] = {1275, 1230};
constexpr int buttonOffset[5] = {855, 3330, 6165, 855, 6165};
constexpr int buttonTop[5] = {1755, 3038, 4860, 4860, 1755};

// The launcher's background: a café at dusk, painted here.
QPixmap backgroundPicture()
{
    // Draws at a fixed 960 by 600 pixels; the label that shows it stretches it to its own size.
    const QSize size(960, 600);
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient wall(0, 0, 0, size.height());
    wall.setColorAt(0, QColor(92, 54, 36));
    wall.setColorAt(0.55, QColor(196, 140, 90));
    wall.setColorAt(1, QColor(238, 208, 160));
    p.fillRect(pm.rect(), wall);

    // Hanging lamps with their glow.
    for (int i = 0; i < 4; ++i) {
        // Four lamps at x = 120, 360, 600 and 840, each with a glow of radius 150 centred 150
        // pixels down, a cord from the top to 110 and a shade whose rim is at 150.
        const qreal x = 120 + i * 240;
        QRadialGradient glow(QPointF(x, 150), 150);
        glow.setColorAt(0, QColor(255, 230, 150, 150));
        glow.setColorAt(1, QColor(255, 230, 150, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QPointF(x, 150), 150, 150);
        p.setPen(QPen(QColor(40, 25, 20), 3));
        p.drawLine(QPointF(x, 0), QPointF(x, 110));
        QPainterPath shade;
        shade.moveTo(x - 40, 150);
        shade.cubicTo(x - 36, 112, x + 36, 112, x + 40, 150);
        shade.closeSubpath();
        p.setBrush(QColor(60, 90, 70));
        p.setPen(QPen(QColor(30, 45, 35), 2));
        p.drawPath(shade);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 240, 180));
        p.drawEllipse(QPointF(x, 152), 12, 6);
    }

    // The counter and its wooden front.
    const int counterTop = size.height() * 7 / 10;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 40, 25));
    p.drawRect(0, counterTop, size.width(), 18);
    QLinearGradient wood(0, counterTop + 18, 0, size.height());
    wood.setColorAt(0, QColor(130, 78, 45));
    wood.setColorAt(1, QColor(86, 50, 30));
    p.setBrush(wood);
    p.drawRect(0, counterTop + 18, size.width(), size.height() - counterTop - 18);
    p.setPen(QPen(QColor(70, 40, 25, 160), 2));
    for (int x = 0; x < size.width(); x += 80)
        p.drawLine(x, counterTop + 18, x, size.height());

    // Cups on the counter.
    const int cups[][2] = {{60, 110}, {230, 80}, {650, 96}, {820, 120}};
    // Each pair is an x position and a number passed to ToolbarPictures::picture; the same number,
    // less 14, lifts the picture above the counter top, so {230, 80} is drawn at y = 420 - 80 + 14
    // = 354.
    for (const auto &c : cups)
        p.drawPixmap(c[0], counterTop - c[1] + 14, ToolbarPictures::picture(ToolbarPictures::SaleRelated, c[1]));
    return pm;
}

} // namespace

// ---------------------------------------------------------------- Boton --

Boton::Boton(const QString &caption, const QColor &back, QWidget *parent)
    : QPushButton(caption, parent), m_back(back)
{
    setCursor(Qt::PointingHandCursor);
    // The family goes through ReportFontFamily; the size stays 8.25 points whatever family
    // results.
    QFont f(ReportFontFamily(QStringLiteral("MS Sans Serif")));
    f.setPointSizeF(8.25);
    setFont(f);
}

void Boton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Each radius is half the rounding, capped at half the side of the face shrunk by one pixel
    // per side. With the default 100, an 85 by 82 button has an 83 by 80 face and gets radii 41.5
    // and 40, and the 106 by 103 button gets 50 and 50.
    const qreal rx = std::min<qreal>(m_round, r.width()) / 2;
    const qreal ry = std::min<qreal>(m_round, r.height()) / 2;

    // The colour is chosen in order: a disabled button is grey whether pressed or hovered, a
    // pressed one is darker, and a hovered one is lighter.
    QColor back = m_back;
    if (!isEnabled())
        back = QColor(200, 200, 200);
    else if (isDown())
        back = back.darker(125);
    else if (underMouse())
        back = back.lighter(112);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, back.lighter(125));
    g.setColorAt(0.5, back);
    g.setColorAt(1, back.darker(118));
    p.setPen(QPen(back.darker(170), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(r, rx, ry);
    // The focus mark is a dotted outline 4 pixels inside the face, with both radii reduced by 4
    // but never below zero.
    if (hasFocus()) {
        p.setPen(QPen(QColor(0, 0, 0, 140), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(4, 4, -4, -4), std::max<qreal>(rx - 4, 0), std::max<qreal>(ry - 4, 0));
    }
    p.setPen(isEnabled() ? m_fore : QColor(120, 120, 120));
    p.setFont(font());
    // The caption wraps inside a 6 by 4 pixel margin and shows its mnemonic underlined.
    p.drawText(r.adjusted(6, 4, -6, -4), Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, text());
}

// ---------------------------------------------------------------- frmMain --

frmMain::frmMain(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Main"));
    setWindowIcon(ToolbarPictures::icon(ToolbarPictures::Main));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowState(Qt::WindowMaximized);

    Img = new QLabel(this);
    Img->setObjectName(QStringLiteral("Img"));
    Img->setPixmap(backgroundPicture());
    Img->setScaledContents(true);
    // A first size only; Form_Load gives the label the whole screen.
    Img->setGeometry(0, 0, px(4605), px(5775));

    Shape4 = new QFrame(this);
    Shape4->setObjectName(QStringLiteral("Shape4"));
    Shape4->setStyleSheet(QStringLiteral("#Shape4 { border: 3px solid rgb(192, 64, 0); border-radius: 24px;"
                                         " background: transparent; }"));
    Shape4->setGeometry(px(3150), px(shape4Top), px(shape4Width), px(shape4Height));
    // Mouse events over the frame pass to whatever lies under it.
    Shape4->setAttribute(Qt::WA_TransparentForMouseEvents);

    Boton1 = new Boton(QStringLiteral("Invoice View"), QColor(255, 128, 0), this);
    Boton2 = new Boton(QStringLiteral("Invoice"), QColor(192, 192, 0), this);
    Boton3 = new Boton(QStringLiteral("Close"), QColor(0, 255, 0), this);
    Boton4 = new Boton(QStringLiteral("Sale Report"), QColor(128, 128, 255), this);
    Boton5 = new Boton(QStringLiteral("Master(Sale)"), QColor(255, 128, 255), this);
    Boton *buttons[5] = {Boton1, Boton2, Boton3, Boton4, Boton5};
    // These lefts equal Shape4's first left, 3150 twips, plus each buttonOffset (4005 = 3150 +
    // 855, 9315 = 3150 + 6165), so the group keeps its shape when Layout moves it.
    const int laidOutLeft[5] = {4005, 6480, 9315, 4005, 9315};
    for (int i = 0; i < 5; ++i) {
        buttons[i]->setObjectName(QStringLiteral("Boton%1").arg(i + 1));
        // Only the second button, Invoice, takes the big size.
        const int *size = i == 1 ? bigButton : smallButton;
        buttons[i]->setGeometry(px(laidOutLeft[i]), px(buttonTop[i]), px(size[0]), px(size[1]));
    }
    // Tab order starts at Invoice, then Invoice View, Close, Sale Report and Master(Sale), which
    // differs from the creation order.
    setTabOrder(Boton2, Boton1);
    setTabOrder(Boton1, Boton3);
    setTabOrder(Boton3, Boton4);
    setTabOrder(Boton4, Boton5);

    ConnectAction(Boton1, &QPushButton::clicked, this, &frmMain::Boton1_Click);
    ConnectAction(Boton2, &QPushButton::clicked, this, &frmMain::Boton2_Click);
    ConnectAction(Boton3, &QPushButton::clicked, this, &frmMain::Boton3_Click);
    ConnectAction(Boton4, &QPushButton::clicked, this, &frmMain::Boton4_Click);
    ConnectAction(Boton5, &QPushButton::clicked, this, &frmMain::Boton5_Click);

    // The load runs only after every widget above exists.
    RunAction(this, [this] { Form_Load(); });
}

frmMain::Placement frmMain::Layout(int screenWidth)
{
    Placement p{};
    // Centres the 8250-twip frame. A 1024-pixel screen is 15360 twips, giving Shape4 3555 and
    // Boton1 3555 + 855 = 4410, that is 237 and 294 pixels. A screen narrower than the frame gives
    // a negative left.
    p.shape4 = (screenWidth - shape4Width) / 2;
    for (int i = 0; i < 5; ++i)
        p.boton[i] = p.shape4 + buttonOffset[i];
    return p;
}

void frmMain::Form_Load()
{
    // Every step stands alone: one that fails is skipped and the next runs.
    const QScreen *s = screen();
    // Without a screen the load assumes 1024 by 768 pixels.
    const QSize screenSize = s ? s->geometry().size() : QSize(1024, 768);

    // 1. The background fills the screen.
    Img->setGeometry(0, 0, screenSize.width(), screenSize.height());
    // Lowering keeps the background behind the frame and the buttons, which it now covers.
    Img->lower();

    // 2. The group of buttons is centred across the screen.
    const Placement place = Layout(screenSize.width() * TwipsPerPixel);
    // Only the x positions change; the tops set in the constructor stay.
    Shape4->move(px(place.shape4), Shape4->y());
    Boton *buttons[5] = {Boton1, Boton2, Boton3, Boton4, Boton5};
    for (int i = 0; i < 5; ++i)
        buttons[i]->move(px(place.boton[i]), buttons[i]->y());

    // 3. and 4. The invoice layout: a missing value becomes laser.
    try {
        // Only a null Valu2 in row NBR 4 is replaced, so a stored choice survives; the default "1"
        // is then read back as laser.
        Conn.exec(QStringLiteral("UPDATE Info SET Des2=?, Valu2=? WHERE NBR=? AND Valu2 IS NULL"),
                  {"Inv Print Option", "1", 4});
    } catch (const std::exception &) {
    }
    try {
        // Any value other than 1 gives thermal; a failed lookup leaves the marks untouched.
        const bool laser = LookupValue(QStringLiteral("Info"), QStringLiteral("Valu2"), QStringLiteral("NBR=?"), {4})
                               .toDecimal() == Decimal(1);
        frmMD::SetInvoiceLayoutMarks(laser);
    } catch (const std::exception &) {
    }

    // 5. and 6. The print mode: a missing value becomes "view on screen".
    try {
        // Likewise only a null Valu1 in row NBR 5 receives the default "1".
        Conn.exec(QStringLiteral("UPDATE Info SET Des1=?, Valu1=? WHERE NBR=? AND Valu1 IS NULL"),
                  {"Inv Print Direct", "1", 5});
    } catch (const std::exception &) {
    }
    try {
        const bool view = LookupValue(QStringLiteral("Info"), QStringLiteral("Valu1"), QStringLiteral("NBR=?"), {5})
                              .toDecimal() == Decimal(1);
        // Here 1 means view on screen, so the mark passed is the opposite: a stored 1 checks
        // mnuPView, any other value mnuPDirect.
        frmMD::SetPrintModeMarks(!view);
    } catch (const std::exception &) {
    }

    // 7. The signed-in user's rights.
    Boton4->setEnabled(CurRights.Sect2Acc1);
    frmMD::SetSaleReportEntries(CurRights.Sect2Acc1);
    // Master(Sale) requires every master right, not just one.
    Boton5->setEnabled(CurRights.allMasterRights());
}

void frmMain::Boton1_Click()
{
    // Each launcher button does nothing when its subsystem has not registered an opener.
    if (Subsystems().InvoiceSummary)
        Subsystems().InvoiceSummary();
}

void frmMain::Boton2_Click()
{
    if (Subsystems().SaleInvoice)
        Subsystems().SaleInvoice();
}

void frmMain::Boton3_Click()
{
    Startup::EndProgram();
}

void frmMain::Boton4_Click()
{
    if (Subsystems().SaleReport)
        Subsystems().SaleReport();
}

void frmMain::Boton5_Click()
{
    if (Subsystems().MasterData)
        Subsystems().MasterData(MasterPage::Keep);
}
