#include "ui/editor_colours.h"

#include "ui/editor_tokens.h"

#include <QScopedValueRollback>
#include <QTextBlock>
#include <array>

namespace {

const QColor UrlColour(0, 0, 255);
const QColor MailColour(0, 128, 128);
const QColor AlertColour(204, 0, 0);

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

QList<QTextLayout::FormatRange> LineFormats(const QString& line, const QStringList& alertWords) {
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
    for (const QString& word : alertWords) {
        if (line.contains(word)) {
            formats.append({0, static_cast<int>(line.size()), ColourFormat(AlertColour, false)});
            break;
        }
    }
    return formats;
}

TEditorDocumentLayout::TEditorDocumentLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document), FSettledRevision(document->revision()) {}

void TEditorDocumentLayout::ColourLine(const QTextBlock& block) const {
    QTextLayout* layout = block.layout();
    QList<QTextLayout::FormatRange> formats = LineFormats(block.text(), FAlertWords);
    if (layout->formats() == formats) {
        return;
    }
    // Without word wrap the line keeps its height, so dropping its layout is all a change of
    // colours needs.
    const bool laidOut = layout->lineCount() > 0;
    layout->setFormats(formats);
    if (laidOut) {
        layout->clearLayout();
    }
    SettleColourChange(block);
}

void TEditorDocumentLayout::SettleColourChange(const QTextBlock& block) const {
    // Left to the next edit, the lines coloured meanwhile would come back merged into one range
    // with it: the first key typed after going from the top of a long list to its end would
    // walk every line in between and lay out again all that had been drawn. Handed over now, the
    // range is this line alone, and the layout knows it has nothing to do for it. While the
    // layout follows a change it waits, so that no change starts inside another; while an edit
    // is under way it has to stay merged with the edit, or handing it over would take the edit
    // along unreported.
    if (FChanging > 0 || document()->revision() != FSettledRevision) {
        return;
    }
    const QScopedValueRollback<int> from(FOwnFrom, block.position());
    const QScopedValueRollback<int> length(FOwnLength, block.length());
    document()->markContentsDirty(FOwnFrom, FOwnLength);
}

void TEditorDocumentLayout::documentChanged(int from, int removed, int added) {
    // Only new colours: the line's layout has been dropped already where it had one.
    if (FOwnFrom >= 0 && from == FOwnFrom && removed == FOwnLength && added == FOwnLength) {
        return;
    }
    const QScopedValueRollback<int> changing(FChanging, FChanging + 1);
    QPlainTextDocumentLayout::documentChanged(from, removed, added);
    FSettledRevision = document()->revision();
}

QRectF TEditorDocumentLayout::blockBoundingRect(const QTextBlock& block) const {
    if (block.isValid() && block.layout()->lineCount() == 0) {
        ColourLine(block);
    }
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}
