/*
 * Filters every way text can enter a numeric line edit. Typed keys are checked one character at a
 * time by FilterTypedChar. Pasted, dropped, middle-clicked and input-method text is checked as a
 * whole by CheckWholeInsertion, which accepts or refuses the entire piece. Both checks use the
 * same options from FilterOptions, built from the field's flags and its decimal separator. A
 * refusal beeps and leaves the text as it was. The context menu's paste entry is rerouted to the
 * filtered paste, and losing the focus emits focusLost unless a popup took it.
 */
#include "physical/controls/CNumericEdit.h"

#include "common/numbertext/NumberText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <cmath>
#include <memory>

namespace {

// Wraps the QString's own UTF-16 buffer without copying, so the view is valid only while that
// string lives unchanged. A temporary such as text() lasts until the end of the full expression
// that uses the view.
std::u16string_view View(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

// Copies the UTF-16 units into a new QString; char16_t and QChar are both 16-bit units.
QString ToQString(const std::u16string& text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

}  // namespace

// No separator is fixed here, so DecimalSeparator follows the text service until
// SetDecimalSeparator is called.
CNumericEdit::CNumericEdit(zb::TextService texts, QWidget* parent) : QLineEdit(parent), m_texts(std::move(texts))
{ }

CNumericEdit::~CNumericEdit() = default;

char CNumericEdit::DecimalSeparator() const
{
    // A separator fixed for this field wins over the language of the text service.
    if (m_decimalSeparator)
        return *m_decimalSeparator;
    return m_texts.DecimalSeparator();
}

// setText does not pass through the key, paste or drop handlers, so text set by the program is not
// filtered.
void CNumericEdit::SetNumber(double value)
{
    // No number (a file's text that held none) leaves the field empty.
    setText(std::isnan(value) ? QString() : QString::fromStdString(ShownNumberText(value, DecimalSeparator())));
    // A number longer than the field shows its beginning, which tells its size.
    setCursorPosition(0);
}

NumericFilterOptions CNumericEdit::FilterOptions() const
{
    NumericFilterOptions options;
    // Going through unsigned char keeps a negative char from sign-extending into a code unit of
    // the form 0xFFxx.
    options.decimalSeparator = static_cast<char16_t>(static_cast<unsigned char>(DecimalSeparator()));
    // Any nonzero flag counts as set.
    options.acceptCommaAndPoint = m_acceptCommaAndPoint != 0;
    options.integerOnly = m_integerOnly != 0;
    options.maxLength = m_maxLength;
    return options;
}

// Gives the range that new text replaces. Without a selection the range is empty at the cursor,
// for example [3, 3) with the cursor at 3, which means a plain insertion.
void CNumericEdit::SelectionRange(int& start, int& end) const
{
    if (hasSelectedText()) {
        start = selectionStart();
        end = selectionEnd();
    } else {
        start = end = cursorPosition();
    }
}

// A read-only field ignores the text silently. An accepted text is inserted in the form the check
// returns (checked.inserted), which need not equal the text given. insert() replaces the
// selection.
void CNumericEdit::InsertWhole(const QString& text)
{
    if (isReadOnly())
        return;
    int start = 0;
    int end = 0;
    SelectionRange(start, end);
    const WholeInsertion checked = CheckWholeInsertion(View(this->text()), start, end, View(text), FilterOptions());
    if (!checked.accepted) {
        QApplication::beep();
        return;
    }
    insert(ToQString(checked.inserted));
}

void CNumericEdit::PasteFiltered()
{
    InsertWhole(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

void CNumericEdit::keyPressEvent(QKeyEvent* event)
{
    // Checked before the modifier pass-through below, which would otherwise let QLineEdit paste
    // unfiltered text.
    if (event->matches(QKeySequence::Paste)) {
        PasteFiltered();
        event->accept();
        return;
    }
    // Shortcuts and keys that type nothing edit as usual.
    const QString typed = event->text();
    // Ctrl and Meta combinations go to QLineEdit unchanged so that copy, undo, select-all and
    // similar shortcuts keep working.
    if (typed.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // A key event that carries several characters is checked like a paste, all or nothing.
    if (typed.size() > 1) {
        InsertWhole(typed);
        event->accept();
        return;
    }
    int start = 0;
    int end = 0;
    SelectionRange(start, end);
    // The filter sees the current text and the range being replaced, and answers Beep, Drop or
    // Insert. Insert may carry a character other than the one typed.
    const TypedCharResult result = FilterTypedChar(View(text()), start, end, typed.at(0).unicode(), FilterOptions());
    switch (result.verdict) {
    case TypedCharVerdict::Beep:
        QApplication::beep();
        event->accept();
        return;
    case TypedCharVerdict::Drop: event->accept(); return;
    case TypedCharVerdict::Insert: break;
    }
    // When the character is unchanged, the original event keeps QLineEdit's full default handling.
    if (result.character == typed.at(0).unicode()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Rebuilds the event with the replacement character while keeping its key code, modifiers,
    // auto-repeat and count.
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), QString(QChar(result.character)),
                       event->isAutoRepeat(), static_cast<quint16>(event->count()));
    QLineEdit::keyPressEvent(&replaced);
    // Copies the acceptance back so the original event propagates as QLineEdit decided.
    event->setAccepted(replaced.isAccepted());
}

void CNumericEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Pre-edit-only events and read-only fields need no check.
    if (event->commitString().isEmpty() || isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The commit replaces the selection (or the given range) like a paste.
    int start = 0;
    int end = 0;
    SelectionRange(start, end);
    // Qt gives replacementStart relative to the cursor. With the cursor at 5, start -2 and length
    // 2, the range becomes [3, 5).
    if (event->replacementLength() != 0) {
        start = cursorPosition() + event->replacementStart();
        end = start + event->replacementLength();
    }
    const WholeInsertion checked =
        CheckWholeInsertion(View(text()), start, end, View(event->commitString()), FilterOptions());
    if (!checked.accepted)
        QApplication::beep();
    // The rebuilt event keeps the pre-edit text and attributes. When the commit is refused, its
    // commit string stays empty, so nothing is inserted.
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    if (checked.accepted)
        replaced.setCommitString(ToQString(checked.inserted), event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&replaced);
}

void CNumericEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // This applies only on platforms whose clipboard has a selection mode.
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        // Deselecting makes the text go in at the cursor instead of replacing the selected text.
        deselect();
        InsertWhole(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void CNumericEdit::dropEvent(QDropEvent* event)
{
    if (isReadOnly() || !event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    int position = cursorPositionAt(event->position().toPoint());
    QString remaining = text();
    // A drag of selected text within this field counts as a move.
    const bool moveWithin = event->source() == this && event->dropAction() == Qt::MoveAction && hasSelectedText();
    if (moveWithin) {
        const int start = selectionStart();
        const int length = static_cast<int>(selectedText().size());
        // A drop inside the dragged selection or on its edges is ignored. With start 2 and length
        // 3, positions 2 to 5 are refused.
        if (position >= start && position <= start + length) {
            event->ignore();  // dropped onto itself
            return;
        }
        // Checks against the text as it will be once the selection is gone. For "12345" with "23"
        // selected (start 1, length 2), a drop at 5 is checked against "145" at position 3.
        remaining.remove(start, length);
        if (position > start)
            position -= length;
    }
    // Checked before anything moves, so that a refused drop loses nothing.
    if (!CheckWholeInsertion(View(remaining), position, position, View(event->mimeData()->text()), FilterOptions())
             .accepted) {
        QApplication::beep();
        event->ignore();
        return;
    }
    // del() removes the selected text, so the text now equals the checked remaining text and
    // InsertWhole accepts what was checked.
    if (moveWithin)
        del();
    deselect();
    setCursorPosition(position);
    InsertWhole(event->mimeData()->text());
    event->setDropAction(moveWithin ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void CNumericEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu is deleted when this method returns after exec.
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (QAction* paste = PasteAction(*menu)) {
        // disconnect() removes every connection of the action, including the standard paste,
        // before the filtered paste is connected.
        paste->disconnect();
        connect(paste, &QAction::triggered, this, &CNumericEdit::PasteFiltered);
    }
    menu->exec(event->globalPos());
}

// Found by its label, not by position. With no match the menu keeps its standard paste entry.
QAction* CNumericEdit::PasteAction(const QMenu& menu)
{
    // The standard menu names its paste entry with the line edit's own
    // translation of "&Paste", followed by the shortcut.
    const QString paste = QLineEdit::tr("&Paste");
    for (QAction* action : menu.actions())
        if (action->text() == paste || action->text().startsWith(paste + QLatin1Char('\t')))
            return action;
    return nullptr;
}

void CNumericEdit::focusOutEvent(QFocusEvent* event)
{
    // The base handler runs before the signal.
    QLineEdit::focusOutEvent(event);
    // A context menu borrows the focus without the field being left.
    if (event->reason() != Qt::PopupFocusReason)
        emit focusLost();
}
