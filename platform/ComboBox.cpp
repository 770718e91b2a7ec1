#include "ComboBox.h"

#include <stdexcept>
#include <string>

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    // `activated` comes only from the user (mouse or keyboard), also when the
    // chosen item was already selected; the program's setCurrentIndex does not
    // raise it.
    connect(this, &QComboBox::activated, this, [this](int) { emit Click(); });
}

void ComboBox::setListIndex(int i)
{
    if (i < -1 || i >= count())
        throw std::out_of_range("ComboBox::setListIndex: invalid index " + std::to_string(i)
                                + " (" + std::to_string(count()) + " items)");
    setCurrentIndex(i);
    if (i >= 0)
        emit Click();
}

void ComboBox::setText(const QString &text)
{
    const int i = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) {
        setCurrentIndex(i);
    } else if (isEditable()) {
        setCurrentIndex(-1);
        setEditText(text);
    } else {
        setCurrentIndex(-1);
    }
}
