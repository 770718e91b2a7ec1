#pragma once
// The list grid of every window: a small FlexGrid-like control over Qt's
// model/view.
//
// Rows and columns count from 0 and include the fixed (header) rows, as the
// windows address cells: row 0 is the header when FixedRows is 1, rows 1..n
// the data. Widths are in twips (15 twips a pixel on screen); a column of
// width 0 is hidden. Every cell holds a text. The grid holds any number of
// rows (a bulk fill of 100,000 rows is quick).
//
// Like the FlexGrid's "Subscript out of range" / "Invalid Row value" errors,
// a row or column outside the grid given to TextMatrix, setTextMatrix,
// CellFontBold, setCellFontBold, ColWidth, setColWidth, ColAlignment,
// setColAlignment, setRow (a fixed row included) or setCol throws
// std::out_of_range; so do negative Rows/Cols and FixedRows other than 0 or 1.
//
// The grid starts with FixedRows 1, Rows 1 and Cols 0. New columns are 1500
// twips wide (100 pixels) and General aligned (a text that reads as a number,
// such as "-1,234.50", to the right, any other text to the left). The fixed
// row is bold unless setCellFontBold says otherwise. RowColChange is raised
// whenever Row or Col changes (by the user or the program), but not when the
// grid loses its last data row (Row() becomes -1). Click is raised by a left
// mouse press on a data cell, after the current row moved there; DblClick by
// a left double click on a data cell. The grid is read-only; Tab leaves it.

#include <QString>
#include <QItemSelectionModel>
#include <QStringList>
#include <QTableView>
#include <vector>

class FlexGridModel;

class FlexGrid : public QTableView {
    Q_OBJECT
public:
    enum class Align { General, Left, Center, Right };

    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    int Rows() const;
    void setRows(int rows);         // adds empty rows or drops rows at the end
                                    // (below FixedRows: FixedRows drops too)
    int Cols() const;
    void setCols(int cols);         // adds empty columns or drops them at the end
    int FixedRows() const;
    void setFixedRows(int fixedRows); // 0 or 1: row 0 shown as the bold header

    // The current cell. Row() is the selected row (-1 when the grid has no
    // data rows); setRow selects that row and scrolls it into view.
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);

    int ColWidth(int col) const;              // twips, as set
    void setColWidth(int col, int twips);     // 0 hides; negative: the default
    Align ColAlignment(int col) const;
    void setColAlignment(int col, Align align);
    bool CellFontBold(int row, int col) const;
    void setCellFontBold(int row, int col, bool bold);

    // Empties every cell text and cell format, keeping Rows and Cols.
    void Clear();

    // Bulk fill: header texts become row 0 (bold, FixedRows = 1) and `cells`
    // (row-major, header.size() columns a row) rows 1..n. Replaces every text
    // and cell format; columns that remain keep their widths and alignments.
    // The current row becomes 1 (when there is one). A cell count that is not
    // a multiple of header.size() throws std::invalid_argument.
    void setContents(const QStringList &header, std::vector<QString> &&cells);
    // The same with the header as the first row of `rows` (row-major, `cols`
    // cells a row): nothing is moved to put the header in front. A cell count
    // that is not a whole number of rows, or no header row while there are
    // columns, throws std::invalid_argument.
    void setContents(int cols, std::vector<QString> &&rows);
    // Hands over every cell below the header (row-major, Cols() a row), for
    // a bulk fill to overwrite: each old text is freed as a new one takes its
    // place, so the grid's memory is never held twice. The grid keeps its
    // header, columns, widths, alignments and current column; it raises no
    // RowColChange.
    std::vector<QString> releaseContents();

signals:
    void Click();
    void DblClick();
    // A key pressed on the grid (Qt key code and its text); handlers may act
    // on it (Delete removes a line, Enter opens it).
    void KeyDown(int key, const QString &text);
    void RowColChange();
    // Raised before the grid scrolls to show data row `row` (grid rows, as
    // Row()): the current row moved or setRow was called. Rows whose height
    // follows their texts can be sized first, so the row lands whole in view.
    void aboutToShowRow(int row);

public:
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;
    void keyboardSearch(const QString &) override {} // no jump-to-text on typing
    void changeEvent(QEvent *e) override;

    void applyColWidth(int col);
    void applyRowHeight();
    int firstVisibleCol(int from) const;
    // Makes (row, col) current and selects the row, clamping into the data
    // rows; with autoCol a hidden column gives way to the first shown one.
    void placeCurrent(int row, int col, bool autoCol);
    void scrollToRow(int row);
    void notifyIfMoved();

    FlexGridModel *m_model;
    int m_col = 0;        // the current column, also while there is no data row
    int m_lastRow = -1;   // Row()/Col() as last reported by RowColChange
    int m_lastCol = 0;
    bool m_busy = false;  // inside a structural change: RowColChange waits
};
