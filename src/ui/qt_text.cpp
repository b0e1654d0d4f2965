/*
 * Converts between CP932 bytes and Qt strings; both decoders share Decode and differ just in the
 * line-break mode they pass.
 */
#include "ui/qt_text.h"

#include "platform/cp932.h"

namespace {

// Straight into the string's own units: a site list may be megabytes long.
QString Decode(std::string_view cp932, TLineBreaks breaks) {
    // One UTF-16 unit is reserved for each input byte, so the conversion must never yield more
    // units than bytes; truncate then cuts the uninitialized tail.
    QString text(static_cast<qsizetype>(cp932.size()), Qt::Uninitialized);
    const std::size_t units = Cp932ToUtf16(cp932, reinterpret_cast<char16_t*>(text.data()), breaks);
    text.truncate(static_cast<qsizetype>(units));
    return text;
}

} // namespace

QString ToQString(std::string_view cp932) {
    return Decode(cp932, TLineBreaks::Keep);
}

QString ToQStringLines(std::string_view cp932) {
    return Decode(cp932, TLineBreaks::AsLineFeeds);
}

std::string FromQString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToCp932(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString NormalizeLineBreaks(const QString& text) {
    if (!text.contains(QLatin1Char('\r'))) {
        return text;
    }
    QString result = text;
    // CR LF goes first: with the lone CR replaced earlier, one break would become two LFs.
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

QStringList SplitLines(const QString& text) {
    return NormalizeLineBreaks(text).split(QLatin1Char('\n'));
}
