#pragma once

#include <string>
#include <string_view>

class QObject;

// A published property of a component as text and back, by name, ignoring case. Integers,
// enumerations (Booleans too), floats, texts and text lists come from the user-interface
// layer; a property declared as TPropGridItems* stands for the component's own Items rows,
// all of them as blocks or, with a sub name, the one row of that name. Anything else, or no
// such property, reads as the empty text and ignores writes.
std::string GetPropText(const QObject* instance, std::string_view propName,
                        std::string_view subName);
void SetPropText(QObject* instance, std::string_view propName, std::string_view subName,
                 std::string_view text);
