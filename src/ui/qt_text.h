#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

// The one border where system texts (CP932 bytes) meet Qt (UTF-16). The conversion is lossless
// for every byte string, so a text that goes into a widget and comes back is unchanged.
QString ToQString(std::string_view cp932);
std::string FromQString(const QString& text);
// ToQString with every line break made one LF, as NormalizeLineBreaks makes them, in one pass.
QString ToQStringLines(std::string_view cp932);

// Qt keeps a document's lines apart; the system joins them with CR LF. Splitting accepts CR LF,
// a lone CR and a lone LF alike.
QStringList SplitLines(const QString& text);
QString NormalizeLineBreaks(const QString& text);
