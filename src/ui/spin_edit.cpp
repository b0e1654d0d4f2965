/*
 * Keeps the number of a spin box solely as the text of its line edit and parses that text anew at
 * each read. Typing is filtered character by character, so the field can hold text that is no
 * integer, for which reads fall back to 1. Limits are applied when a number is set, when the
 * arrows step and when the focus leaves, but not while typing or when text is set directly.
 */
#include "ui/spin_edit.h"

#include "ui/qt_text.h"

#include <QLineEdit>
#include <algorithm>
#include <limits>

bool ParseInteger(const QString& text, int& value) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' ')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i == text.size()) {
        return false;
    }
    long long number = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
        number = number * 10 + (c.unicode() - u'0');
        // The bound is one above the int maximum because the sign is applied later: 2147483648
        // passes here, becomes a valid int with a minus and is refused below without one. Checking
        // after each digit also keeps a long digit string from overflowing number.
        if (number > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
            return false;
        }
    }
    number = negative ? -number : number;
    if (number > std::numeric_limits<int>::max()) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

TSpinEdit::TSpinEdit(QWidget* parent, const char* name) : QAbstractSpinBox(parent) {
    setObjectName(QString::fromLatin1(name));
    setKeyboardTracking(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    lineEdit()->setText(QStringLiteral("0"));
    connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::Changed);
}

int TSpinEdit::Value() const {
    // A half-typed field ("", "-") must still give the generator a usable count.
    int value = 0;
    return ParseInteger(lineEdit()->text(), value) ? value : 1;
}

int TSpinEdit::CheckValue(int value) const {
    if (FMaxValue == FMinValue) {
        return value;
    }
    // std::clamp needs its low bound not above the high one; with a maximum below the minimum the
    // result is the minimum.
    return std::clamp(value, FMinValue, std::max(FMinValue, FMaxValue));
}

void TSpinEdit::SetValue(int value) {
    lineEdit()->setText(QString::number(CheckValue(value)));
}

std::string TSpinEdit::Text() const {
    return FromQString(TextQ());
}

void TSpinEdit::SetText(std::string_view text) {
    SetTextQ(ToQString(text));
}

QString TSpinEdit::TextQ() const {
    return lineEdit()->text();
}

void TSpinEdit::SetTextQ(const QString& text) {
    lineEdit()->setText(text);
}

void TSpinEdit::stepBy(int steps) {
    // Computed in 64 bits, since steps times increment can exceed int.
    const long long next =
        static_cast<long long>(Value()) + static_cast<long long>(steps) * FIncrement;
    SetValue(static_cast<int>(std::clamp<long long>(next, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max())));
    lineEdit()->selectAll();
}

QValidator::State TSpinEdit::validate(QString& input, int& /*pos*/) const {
    // Only what can become a number may be typed; what it holds is read as it stands.
    for (const QChar c : input) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digit && c != QLatin1Char('-') && c != QLatin1Char('+') && c != QLatin1Char(' ')) {
            return QValidator::Invalid;
        }
    }
    return QValidator::Acceptable;
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
    const int value = Value();
    // With limits 5 to 10 an empty field reads as 1 and becomes 5; with 0 to 100 it stays empty.
    if (CheckValue(value) != value) {
        SetValue(value);
    }
    QAbstractSpinBox::focusOutEvent(event);
}
