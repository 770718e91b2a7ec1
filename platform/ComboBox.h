#pragma once
// The combo box of the windows: a drop-down list whose Click is raised both
// by the user's choice and when the program selects an item (setListIndex),
// as the windows rely on. Not editable unless setEditable(true). Changing
// the selection through QComboBox::setCurrentIndex does not raise Click.

#include <QComboBox>
#include <QString>

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent = nullptr);

    void AddItem(const QString &text) { addItem(text); }
    void Clear() { clear(); }
    int ListCount() const { return count(); }
    QString List(int i) const { return itemText(i); }
    int ListIndex() const { return currentIndex(); }
    // Selects item i (-1: none) and raises Click once when i is an item, also
    // when it was selected already. Another i throws std::out_of_range (VB's
    // "Invalid property value").
    void setListIndex(int i);
    // The shown text: the selected item's, or what is typed in an editable box.
    QString Text() const { return currentText(); }
    // Selects the item of exactly that text (no Click). Without one, an
    // editable box shows the text with no item selected; a drop-down list
    // selects none.
    void setText(const QString &text);

signals:
    void Click();
};
