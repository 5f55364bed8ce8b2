#pragma once
// The single-line field through which every number of the process data is
// typed. Typed characters pass the filter of NumericFilter.h with the
// current language's decimal separator (never the process locale); text
// that is pasted, dropped, middle-clicked in or committed by an input
// method is taken only when it is wholly a number in that form. Texts set by the program are
// taken as they are. Tells when it loses the focus, so that a page can
// recompute what depends on it. Only the text counts: a number the program
// shows through SetNumber is written so that its text reads back as it.
#include <QLineEdit>

class QAction;
class QMenu;

#include <cstdint>
#include <optional>

#include "common/text/TextService.h"
#include "physical/NumericFilter.h"

class CNumericEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CNumericEdit(zb::TextService texts, QWidget* parent = nullptr);
    ~CNumericEdit() override;

    void SetAcceptCommaAndPoint(int flag) { m_acceptCommaAndPoint = flag; }
    void SetIntegerOnly(int flag) { m_integerOnly = flag; }
    // The filter's own limit; 0 or less means none.
    void SetMaxLength(int length) { m_maxLength = length; }

    // A fixed separator for this field; without one the language of the
    // text service decides.
    void SetDecimalSeparator(char separator) { m_decimalSeparator = separator; }
    char DecimalSeparator() const;

    NumericFilterOptions FilterOptions() const;

    // Shows value as the program shows process values (ShownNumberText),
    // from its first digit.
    void SetNumber(double value);

    // Puts text that arrives whole in place of the selection when it is
    // wholly a number in the field's form; otherwise beeps and changes nothing.
    void InsertWhole(const QString& text);

    // The paste entry of a standard context menu; null when it has none.
    static QAction* PasteAction(const QMenu& menu);

signals:
    void focusLost();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void PasteFiltered();
    void SelectionRange(int& start, int& end) const;

    int32_t m_acceptCommaAndPoint = 1;
    int32_t m_integerOnly = 0;
    int32_t m_maxLength = 0;
    std::optional<char> m_decimalSeparator;
    zb::TextService m_texts;
};
