#include "ui/editor_colours.h"

#include "ui/editor_tokens.h"

#include <QTextBlock>
#include <array>

namespace {

const QColor UrlColour(0, 0, 255);
const QColor MailColour(0, 128, 128);

QTextCharFormat ColourFormat(const QColor& colour, bool bold) {
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold) {
        format.setFontWeight(QFont::Bold);
    }
    return format;
}

// By pair index: "[" "]" olive bold, "(" ")" red, "▲▲▲" "△△△" blue, "▼▼▼" "▽▽▽" blue bold.
const std::array<QTextCharFormat, 4>& BracketFormats() {
    static const std::array<QTextCharFormat, 4> formats = {
        ColourFormat(QColor(128, 128, 0), true), ColourFormat(QColor(255, 0, 0), false),
        ColourFormat(QColor(0, 0, 255), false), ColourFormat(QColor(0, 0, 255), true)};
    return formats;
}

} // namespace

QList<QTextLayout::FormatRange> LineFormats(const QString& line) {
    QList<QTextLayout::FormatRange> formats;
    for (const TBracketSpan& span : FindBrackets(line)) {
        formats.append({span.Start, span.Length, BracketFormats()[span.Pair]});
    }
    // Links come after the brackets so that their colour wins where both meet.
    for (const TTokenSpan& link : FindLinks(line)) {
        formats.append(
            {link.Start, link.Length,
             ColourFormat(link.Kind == TTokenKind::Mail ? MailColour : UrlColour, false)});
    }
    return formats;
}

void ColourLine(const QTextBlock& block) {
    QTextLayout* layout = block.layout();
    QList<QTextLayout::FormatRange> formats = LineFormats(block.text());
    if (layout->formats() == formats) {
        return;
    }
    // Telling the document about the change would walk far more than this line; without word
    // wrap the line keeps its height, so dropping its layout is enough.
    const bool laidOut = layout->lineCount() > 0;
    layout->setFormats(formats);
    if (laidOut) {
        layout->clearLayout();
    }
}

QRectF TEditorDocumentLayout::blockBoundingRect(const QTextBlock& block) const {
    if (block.isValid() && block.layout()->lineCount() == 0) {
        ColourLine(block);
    }
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}
