#pragma once

#include <QAbstractSpinBox>
#include <string>

// An integer field with arrows. Unlike QSpinBox it reads the number the field holds at the
// moment: a field that holds no integer reads as 1, and a number typed beyond the limits
// is used unchanged until the field loses the focus, when it is brought within them.
class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Increment READ Increment WRITE SetIncrement)
    Q_PROPERTY(QString Text READ TextQ WRITE SetTextQ)

public:
    TSpinEdit(QWidget* parent, const char* name);
    Q_DISABLE_COPY_MOVE(TSpinEdit)

    int Value() const;
    // Brought within the limits (unless both limits are equal, which means none).
    void SetValue(int value);
    int MinValue() const { return FMinValue; }
    void SetMinValue(int value) { FMinValue = value; }
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int value) { FMaxValue = value; }
    int Increment() const { return FIncrement; }
    void SetIncrement(int value) { FIncrement = value; }
    std::string Text() const;
    void SetText(std::string_view text);

    void stepBy(int steps) override;

signals:
    // The field's text changed, typed, stepped or set by the program.
    void Changed();

public:
    QValidator::State validate(QString& input, int& pos) const override;

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
    void focusOutEvent(QFocusEvent* event) override;

private:
    int CheckValue(int value) const;
    QString TextQ() const;
    void SetTextQ(const QString& text);

    int FMinValue = 0;
    int FMaxValue = 100;
    int FIncrement = 1;
};

// The integer a text holds as a whole (spaces before it allowed, a sign, decimal digits);
// false when it holds none or one beyond the int range.
bool ParseInteger(const QString& text, int& value);
