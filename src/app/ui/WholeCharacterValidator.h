#pragma once
// Keeps a line edit's text in whole characters. An edit that cuts what is
// typed, pasted or set at its most characters (QLineEdit::setMaxLength) may
// keep the first half of a character beyond the Basic Multilingual Plane,
// which reads back as "?"; this drops such a half, so that the text ends
// before the character it cannot keep whole.
#include <QValidator>

namespace zb {

class WholeCharacterValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};

}  // namespace zb
