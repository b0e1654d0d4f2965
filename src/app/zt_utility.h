#pragma once

#include <QPoint>
#include <QPointer>
#include <vector>

class TEditor;
struct TEditorMetrics;

// The behaviour every editor of the application gets on top of the editor control: a
// double-click opens the URL or mail address under it, the wheel scrolls one row per message,
// and the wrap width follows the visible width. The main window owns one.
class TZTUtility {
public:
    TZTUtility() = default;
    // Takes its handlers back from the editors that are still there.
    ~TZTUtility();
    TZTUtility(const TZTUtility&) = delete;
    TZTUtility& operator=(const TZTUtility&) = delete;

    // Every editor of every form of the application, in creation order.
    void SetupEditors();
    // An editor whose column width is still 0 keeps its wrap width and gets no handlers.
    void SetupEditor(TEditor* editor);
    void FitWrapWidth(TEditor* editor);

    void EditorDblClick(TEditor* sender);
    void EditorResize(TEditor* sender);
    // One row down for a negative delta, one row up otherwise; handled is left as it came.
    void EditorMouseWheel(TEditor* sender, Qt::KeyboardModifiers shift, int delta, QPoint position,
                          bool& handled);

private:
    std::vector<QPointer<TEditor>> FEditors;
};

// The wrap width that fits an editor of these metrics, before the editor's own 20 to 250 limit.
// Undefined for a column width of 0.
int FittingWrapWidth(const TEditorMetrics& metrics);
