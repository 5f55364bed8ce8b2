#pragma once
// The details list of the meters page: a key and a value on each row. The
// keys' column fits the keys and the values take the rest of the width; a
// value too long for it wraps at its blanks, and the list grows to show
// every line whole rather than cut a range or its unit.
#include <QTreeWidget>

namespace zb {

class DetailsList : public QTreeWidget {
    Q_OBJECT
public:
    explicit DetailsList(QWidget* parent);
    ~DetailsList() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Sizes the columns to the list's width and the list to its rows.
    void FitRows();
};

}  // namespace zb
