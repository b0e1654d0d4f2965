#pragma once

#include <QList>
#include <QPlainTextDocumentLayout>
#include <QStringList>
#include <QTextLayout>

class QTextBlock;

// The colours of one line of an editor: bracket pairs, then links over them; a line holding an
// alert word is red all through.
QList<QTextLayout::FormatRange> LineFormats(const QString& line,
                                            const QStringList& alertWords = {});

// The editors' document layout. A line takes its colours just before its first layout: only the
// lines the editor shows or measures are ever coloured, and each is shaped once, so a text of
// 100,000 lines costs no more to colour than the screen it shows.
class TEditorDocumentLayout : public QPlainTextDocumentLayout {
    Q_OBJECT
public:
    explicit TEditorDocumentLayout(QTextDocument* document);
    QRectF blockBoundingRect(const QTextBlock& block) const override;
    // Gives a line its colours when they changed. A line already laid out is laid out again when
    // it is next measured or drawn.
    void ColourLine(const QTextBlock& block) const;
    // Lines coloured from now on take these into account.
    void SetAlertWords(QStringList words) { FAlertWords = std::move(words); }

protected:
    void documentChanged(int from, int removed, int added) override;

private:
    // Qt files new colours as a change of the line's text, held until the next edit.
    void SettleColourChange(const QTextBlock& block) const;

    // The document's revision when it last handed its changes over: another one means an edit
    // may be under way and not handed over yet.
    mutable int FSettledRevision = 0;
    // Depth of documentChanged: colours given while the layout follows a change wait for it.
    mutable int FChanging = 0;
    // The line whose colours are being handed over; -1 when none is.
    mutable int FOwnFrom = -1;
    mutable int FOwnLength = 0;
    QStringList FAlertWords;
};
