/*
 * Reads and writes properties of Qt objects by name, as text. A name is looked up first among the
 * Qt properties declared by the component's own classes, then in a fixed table of common ones.
 * Declared values are converted by ValueText and TextValue according to their meta type, common
 * ones by CommonValue and SetCommon through direct widget calls. Names and texts cross to and from
 * CP932 at the public functions; inside, values are QString or QVariant. Heights take a detour
 * through the parent splitter when there is one.
 */
#include "ui/properties.h"

#include "platform/casefold.h"
#include "ui/controls.h"
#include "ui/qt_text.h"
#include "ui/spin_edit.h"

#include <QMetaProperty>
#include <QWidget>
#include <array>
#include <optional>

namespace {

// Only the classes of this layer publish properties; Qt's own (lower-case "height", read-only)
// would otherwise shadow them.
std::optional<QMetaProperty> FindDeclared(const QMetaObject* meta, std::string_view name) {
    // Starts at the most derived class and climbs while class names begin with T, so a derived
    // declaration wins over an inherited one. For TListView it sees ItemCount and ItemIndex and
    // stops at QTreeView. propertyOffset limits each step to what that class itself declares.
    for (; meta != nullptr && meta->className()[0] == 'T'; meta = meta->superClass()) {
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (SameTextIgnoreCase(property.name(), name)) {
                return property;
            }
        }
    }
    return std::nullopt;
}

enum class TCommon { Left, Top, Width, Height, Visible, Enabled, Hint, Name };

// An object that is no widget has only Name. CommonValue and SetCommon cast to QWidget for the
// other values without checking, so they may only be given what this function returned for the
// same component.
std::optional<TCommon> FindCommon(const QObject* component, std::string_view name) {
    static constexpr std::array<std::pair<const char*, TCommon>, 8> Names{{
        {"Left", TCommon::Left},
        {"Top", TCommon::Top},
        {"Width", TCommon::Width},
        {"Height", TCommon::Height},
        {"Visible", TCommon::Visible},
        {"Enabled", TCommon::Enabled},
        {"Hint", TCommon::Hint},
        {"Name", TCommon::Name},
    }};
    const bool isControl = component->isWidgetType();
    for (const auto& [text, which] : Names) {
        if (SameTextIgnoreCase(text, name) && (isControl || which == TCommon::Name)) {
            return which;
        }
    }
    return std::nullopt;
}

QString BoolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Ignores case but not spaces: "TRUE" is true, while " True" gives no value and the caller writes
// nothing.
std::optional<bool> ParseBool(const QString& text) {
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    return std::nullopt;
}

// Text that ParseInteger refuses counts as 0, so a bad number is still written, unlike a bad
// boolean.
int ParseIntOrZero(const QString& text) {
    int value = 0;
    return ParseInteger(text, value) ? value : 0;
}

QVariant CommonValue(const QObject* component, TCommon which) {
    if (which == TCommon::Name) {
        return component->objectName();
    }
    const auto* control = static_cast<const QWidget*>(component);
    switch (which) {
    case TCommon::Left:
        return control->x();
    case TCommon::Top:
        return control->y();
    case TCommon::Width:
        return control->width();
    case TCommon::Height:
        return ControlHeight(control);
    case TCommon::Visible:
        // isHidden tells the control's own setting. isVisible would also be false while a parent
        // is not shown, and a form read before it is shown would report its controls as invisible.
        return !control->isHidden();
    case TCommon::Enabled:
        return control->isEnabled();
    case TCommon::Hint:
        return control->toolTip();
    default:
        return {};
    }
}

bool SetCommon(QObject* component, TCommon which, const QString& text) {
    if (which == TCommon::Name) {
        component->setObjectName(text);
        return true;
    }
    auto* control = static_cast<QWidget*>(component);
    switch (which) {
    case TCommon::Left:
        control->move(ParseIntOrZero(text), control->y());
        return true;
    case TCommon::Top:
        control->move(control->x(), ParseIntOrZero(text));
        return true;
    case TCommon::Width:
        control->resize(ParseIntOrZero(text), control->height());
        return true;
    case TCommon::Height:
        SetControlHeight(control, ParseIntOrZero(text));
        return true;
    case TCommon::Hint:
        control->setToolTip(text);
        return true;
    // Visible and Enabled share this branch. The text is parsed before either setter runs, so a
    // bad one leaves the control as it was and gives false.
    default: {
        const std::optional<bool> flag = ParseBool(text);
        if (!flag) {
            return false;
        }
        if (which == TCommon::Visible) {
            control->setVisible(*flag);
        } else {
            control->setEnabled(*flag);
        }
        return true;
    }
    }
}

QString ValueText(const QMetaProperty& property, const QVariant& value) {
    // Enumerations are handled before the switch, as they are written by identifier rather than
    // number. A value without an identifier gives an empty text.
    if (property.isEnumType()) {
        const char* key = property.enumerator().valueToKey(value.toInt());
        return key != nullptr ? QString::fromLatin1(key) : QString();
    }
    switch (value.typeId()) {
    case QMetaType::Int:
        return QString::number(value.toInt());
    case QMetaType::Bool:
        return BoolText(value.toBool());
    case QMetaType::Double:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QStringList: {
        QString text;
        for (const QString& line : value.toStringList()) {
            // The last line gets its break too: the lines a and b give "a\r\nb\r\n".
            text += line + QLatin1String("\r\n");
        }
        return text;
    }
    default:
        return {};
    }
}

// No value means that nothing must be written. Numbers never end that way, since "abc" becomes 0
// for an integer or a float, but an unknown boolean or enumeration identifier does. Enumeration
// identifiers must match in case, although property names need not.
std::optional<QVariant> TextValue(const QMetaProperty& property, const QString& text) {
    if (property.isEnumType()) {
        bool ok = false;
        const int value = property.enumerator().keyToValue(text.toLatin1().constData(), &ok);
        return ok ? std::optional<QVariant>(value) : std::nullopt;
    }
    switch (property.typeId()) {
    case QMetaType::Int:
        return QVariant(ParseIntOrZero(text));
    case QMetaType::Bool: {
        const std::optional<bool> flag = ParseBool(text);
        return flag ? std::optional<QVariant>(*flag) : std::nullopt;
    }
    case QMetaType::Double: {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        return QVariant(ok ? value : 0.0);
    }
    case QMetaType::QString:
        return QVariant(text);
    case QMetaType::QStringList: {
        QStringList lines = SplitLines(text);
        // A final line break ends the last line; it does not start another.
        if (!lines.isEmpty() && lines.constLast().isEmpty()) {
            // Just one empty entry is dropped, so a list that really ends in an empty line keeps
            // it: a, empty, empty becomes a, empty.
            lines.removeLast();
        }
        return QVariant(lines);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

// A read-only declared property counts as published too, so true here does not promise that
// SetPropertyText succeeds.
bool HasPublishedProperty(const QObject* component, std::string_view name) {
    return component != nullptr &&
           (FindDeclared(component->metaObject(), name) || FindCommon(component, name));
}

std::string GetPropertyText(const QObject* component, std::string_view name) {
    if (component == nullptr) {
        return {};
    }
    // The declared property comes first, so a class can replace a common one such as Height with
    // its own.
    if (const auto property = FindDeclared(component->metaObject(), name)) {
        return FromQString(ValueText(*property, property->read(component)));
    }
    if (const auto common = FindCommon(component, name)) {
        const QVariant value = CommonValue(component, *common);
        // QVariant would spell a boolean "true"; BoolText keeps the spelling used for declared
        // booleans.
        return FromQString(value.typeId() == QMetaType::Bool ? BoolText(value.toBool())
                                                             : value.toString());
    }
    return {};
}

bool SetPropertyText(QObject* component, std::string_view name, std::string_view text) {
    if (component == nullptr) {
        return false;
    }
    const QString value = ToQString(text);
    if (const auto property = FindDeclared(component->metaObject(), name)) {
        // A read-only declared property ends the search here; the common property of the same name
        // is not tried.
        if (!property->isWritable()) {
            return false;
        }
        const std::optional<QVariant> converted = TextValue(*property, value);
        // False also when Qt itself refuses the write.
        return converted && property->write(component, *converted);
    }
    if (const auto common = FindCommon(component, name)) {
        return SetCommon(component, *common, value);
    }
    return false;
}

std::string DeclaredPropertyType(const QObject* component, std::string_view name) {
    if (component == nullptr) {
        return {};
    }
    // Looks at declarations alone, so Left or Name gives an empty type unless a class declares it
    // itself.
    const auto property = FindDeclared(component->metaObject(), name);
    return property ? std::string(property->typeName()) : std::string();
}

QVariant DeclaredPropertyValue(const QObject* component, std::string_view name) {
    if (component == nullptr) {
        return {};
    }
    const auto property = FindDeclared(component->metaObject(), name);
    // An invalid QVariant means no such declaration, which keeps it apart from a declared property
    // whose value is empty.
    return property ? property->read(component) : QVariant();
}

// Only a splitter that stacks its children vertically shares out height; under a horizontal one,
// another parent or none, the control's own height counts. The control itself must not be null.
int ControlHeight(const QWidget* control) {
    if (const auto* splitter = qobject_cast<const TSplitter*>(control->parentWidget())) {
        if (splitter->orientation() == Qt::Vertical) {
            return splitter->ChildHeight(const_cast<QWidget*>(control));
        }
    }
    return control->height();
}

// Takes the same path as ControlHeight, so a height that was read can be written back in the same
// terms. Outside a vertical splitter the width is kept.
void SetControlHeight(QWidget* control, int height) {
    if (auto* splitter = qobject_cast<TSplitter*>(control->parentWidget())) {
        if (splitter->orientation() == Qt::Vertical) {
            splitter->SetChildHeight(control, height);
            return;
        }
    }
    control->resize(control->width(), height);
}
