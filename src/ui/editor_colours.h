#pragma once

#include <QList>
#include <QPlainTextDocumentLayout>
#include <QTextLayout>

class QTextBlock;

// The colours of one line of an editor: bracket pairs, then links over them.
QList<QTextLayout::FormatRange> LineFormats(const QString& line);

// Gives a line its colours when they changed. A line already laid out is laid out again when it
// is next measured or drawn.
void ColourLine(const QTextBlock& block);

// The editors' document layout. A line takes its colours just before its first layout: only the
// lines the editor shows or measures are ever coloured, and each is shaped once, so a text of
// 100,000 lines costs no more to colour than the screen it shows.
class TEditorDocumentLayout : public QPlainTextDocumentLayout {
    Q_OBJECT
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;
    QRectF blockBoundingRect(const QTextBlock& block) const override;
};
