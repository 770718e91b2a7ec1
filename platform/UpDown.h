#pragma once
// A spinner beside a box, its buddy: the spinner's value is the number that
// the box shows, kept within the spinner's limits, and a step writes the new
// number into the box. The spinner itself shows nothing and takes no typing.

#include <QAbstractSpinBox>

class QLineEdit;

class UpDown : public QAbstractSpinBox {
    Q_OBJECT
public:
    UpDown(QLineEdit *buddy, int minimum, int maximum, int step, QWidget *parent = nullptr);

    int Min() const { return m_min; }
    int Max() const { return m_max; }
    // The number the buddy shows, within the limits (an empty or non-numeric
    // text reads as 0 and so as the lower limit when that is above 0).
    int Value() const;

    void stepBy(int steps) override;

signals:
    // A step changed the number in the buddy box.
    void Change();

protected:
    StepEnabled stepEnabled() const override;

private:
    QLineEdit *m_buddy;
    int m_min, m_max, m_step;
};
