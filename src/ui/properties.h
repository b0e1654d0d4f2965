#pragma once

#include <string>
#include <string_view>

class QObject;
class QVariant;
class QWidget;

// Published properties by name, the way the settings store reads and writes them. A component
// publishes the properties its own classes declare (Value, Text, Checked, Caption, ...) and, for
// every control, Left, Top, Width, Height, Visible, Enabled, Hint and Name. Names are matched
// ignoring case. Texts are CP932:
//   integer     decimal text; written from a text that is no integer as 0
//   boolean     True or False; written from either identifier in any case
//   float       general notation; written from a text that is no number as 0
//   text        the text itself
//   text list   every line followed by CR LF; written from a text split into lines
//   enumeration the identifier of the value
// Anything else reads as an empty text and ignores writes.

bool HasPublishedProperty(const QObject* component, std::string_view name);
// Empty when the component publishes no such property.
std::string GetPropertyText(const QObject* component, std::string_view name);
// False when nothing was written: no such property, one that cannot be written, or an
// identifier that names no value of the enumeration.
bool SetPropertyText(QObject* component, std::string_view name, std::string_view text);

// For property types this layer has no text for, so that a caller can give them its own: the
// type a component's class declares for the property, as the declaration spells it ("int",
// "TPropGridItems*"), and its value. Empty and invalid when the class declares no such
// property; Left, Top and the other properties every control publishes have no declaration.
std::string DeclaredPropertyType(const QObject* component, std::string_view name);
QVariant DeclaredPropertyValue(const QObject* component, std::string_view name);

// A control's height as the user sees it: within a splitter, the share the splitter gives it.
int ControlHeight(const QWidget* control);
void SetControlHeight(QWidget* control, int height);
