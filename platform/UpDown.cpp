/*
 * Keeps a read-only spinner in step with its buddy line edit: Value reads and clamps the buddy's
 * number, stepBy writes the stepped number back, and stepEnabled greys each arrow at its limit.
 */
#include "UpDown.h"

#include "NumberText.h"

#include <QLineEdit>
#include <algorithm>

UpDown::UpDown(QLineEdit *buddy, int minimum, int maximum, int step, QWidget *parent)
    : QAbstractSpinBox(parent), m_buddy(buddy), m_min(minimum), m_max(maximum), m_step(step)
{
    lineEdit()->setReadOnly(true);
    setButtonSymbols(UpDownArrows);
    setFixedWidth(18);
}

int UpDown::Value() const
{
    const Decimal shown = ReadNumber(m_buddy->text());
    const Decimal low(m_min), high(m_max);
    return (shown < low ? low : shown > high ? high : shown).toInt32(Rounding::HalfAwayFromZero);
}

void UpDown::stepBy(int steps)
{
    const QString before = m_buddy->text();
    m_buddy->setText(QString::number(std::clamp(Value() + steps * m_step, m_min, m_max)));
    // Only a real change signals: with limits 1..10 and "10" shown, a step up writes "10" again
    // and emits nothing, while "010" becomes "10" and emits.
    if (m_buddy->text() != before)
        emit Change();
}

QAbstractSpinBox::StepEnabled UpDown::stepEnabled() const
{
    StepEnabled e = StepNone;
    const int v = Value();
    if (v < m_max)
        e |= StepUpEnabled;
    if (v > m_min)
        e |= StepDownEnabled;
    return e;
}
