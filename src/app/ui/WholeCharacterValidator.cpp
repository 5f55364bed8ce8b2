/*
 * Removes each lone surrogate code unit from the input and keeps whole pairs. It moves the cursor
 * back once for each removal before it. The result is always accepted.
 */
#include "app/ui/WholeCharacterValidator.h"

namespace zb {

QValidator::State WholeCharacterValidator::validate(QString& input, int& pos) const
{
    qsizetype at = 0;
    while (at < input.size()) {
        const QChar unit = input.at(at);
        const bool paired = unit.isHighSurrogate() && at + 1 < input.size() && input.at(at + 1).isLowSurrogate();
        if (paired) {
            at += 2;
        } else if (unit.isSurrogate()) {
            input.remove(at, 1);
            if (at < pos)
                --pos;
        } else {
            ++at;
        }
    }
    return Acceptable;
}

}  // namespace zb
